/*
 * Tests the main form: its frame, font and centring, each control of Layout::kControls in place
 * with its text and font, the tab order, the version and notice panels, and what Scan and Exit do.
 * The fixture routes errors that escape a command into Errors through Application's error handler
 * and builds a fresh TfrmMain. In TearDown it destroys the form before restoring the earlier
 * handler. Scan fills the three list boxes from the form's network collector, whose adapter list
 * comes from the NetworkCards descriptions the tests write through Registry.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommonMethods.h"
#include "app/Layout.h"
#include "app/Main.h"
#include "app/ScreenCursor.h"
#include "collector/Network.h"
#include "tests/RegistryFixture.h"

namespace {

const std::wstring kCards = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards";

std::wstring TextOf(HWND AWnd) {
  // Text longer than 511 characters comes back cut short.
  wchar_t text[512] = {};
  ::GetWindowTextW(AWnd, text, 512);
  return text;
}

std::vector<std::wstring> ListBoxItems(HWND AList) {
  std::vector<std::wstring> items;
  const auto count = ::SendMessageW(AList, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // Sized from LB_GETTEXTLEN, so LB_GETTEXT writes the item straight into the string's own
    // buffer.
    std::wstring item(static_cast<std::size_t>(::SendMessageW(AList, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)), L'\0');
    ::SendMessageW(AList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
    items.push_back(item);
  }
  return items;
}

RECT ClientRectOf(HWND AControl) {
  RECT r;
  ::GetWindowRect(AControl, &r);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(AControl), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

LOGFONTW FontOf(HWND AWnd) {
  // Starts zeroed, so any field GetObjectW leaves unwritten reads as zero.
  LOGFONTW font{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(AWnd, WM_GETFONT, 0, 0)), sizeof(font), &font);
  return font;
}

class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Collects each error a command lets escape, in place of the usual handling, and keeps the old
    // handler so it can be restored.
    FPrevious = Application().SetErrorHandler([this](const TEscapedError& e) { Errors.push_back(e); });
    Form = std::make_unique<TfrmMain>(nullptr);
  }
  void TearDown() override {
    // The form goes first, so anything raised while it is destroyed still lands in Errors before
    // the old handler comes back.
    Form.reset();
    Application().SetErrorHandler(FPrevious);
  }
  HWND Control(const wchar_t* AName) const { return Form->FindControl(AName); }
  void Click(const wchar_t* AButton) const { ::SendMessageW(Control(AButton), BM_CLICK, 0, 0); }
  std::vector<std::wstring> Items(const wchar_t* AList) const { return ListBoxItems(Control(AList)); }

  // Declared before Form, so it exists before the form is built.
  TScratchRegistry Registry;
  std::vector<TEscapedError> Errors;
  std::unique_ptr<TfrmMain> Form;

private:
  TErrorHandler FPrevious;
};

TEST_F(MainWindowTest, WindowSettings) {
  HWND wnd = Form->Handle();
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(TextOf(wnd), L"Kavrel");
  RECT client;
  ::GetClientRect(wnd, &client);
  EXPECT_EQ(client.right - client.left, 593);
  EXPECT_EQ(client.bottom - client.top, 453);
  const auto style = static_cast<DWORD>(::GetWindowLongPtrW(wnd, GWL_STYLE));
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);  // fixed single border
  RECT frame;
  ::GetWindowRect(wnd, &frame);
  // Allows one pixel, since halving an odd width or height rounds.
  EXPECT_NEAR((frame.left + frame.right) / 2, ::GetSystemMetrics(SM_CXSCREEN) / 2, 1);
  EXPECT_NEAR((frame.top + frame.bottom) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2, 1);
  const LOGFONTW font = FontOf(wnd);
  EXPECT_EQ(std::wstring(font.lfFaceName), L"Segoe UI");
  EXPECT_EQ(font.lfHeight, -15);
  EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
  EXPECT_EQ(font.lfWeight, FW_NORMAL);
}

TEST_F(MainWindowTest, EveryControlOfTheLayoutInPlace) {
  // Creation order is the order of the layout's rows.
  HWND previous = nullptr;
  for (const TControlRow& row : Layout::kControls) {
    SCOPED_TRACE(::testing::Message() << "control " << std::string(row.Name, row.Name + wcslen(row.Name)));
    HWND control = Control(row.Name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(::GetParent(control), Form->Handle());
    const RECT r = ClientRectOf(control);
    EXPECT_EQ(r.left, row.Left);
    EXPECT_EQ(r.top, row.Top);
    EXPECT_EQ(r.right - r.left, row.Width);
    EXPECT_EQ(r.bottom - r.top, row.Height);
    // The control just before this one must be the previous row's, so creation follows the row
    // order; the first row has none before it.
    EXPECT_EQ(::GetWindow(control, GW_HWNDPREV), previous);
    previous = control;
    const LOGFONTW font = FontOf(control);
    // Panels use the smaller font, height -13, against -15 everywhere else.
    EXPECT_EQ(font.lfHeight, row.Kind == ckPanel ? -13 : -15);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"Segoe UI");
    if (row.Kind == ckLabel || row.Kind == ckButton) {
      EXPECT_EQ(TextOf(control), row.Text);
    }
    if (row.Kind == ckListBox) {
      // Not sorted, so the lists keep the collector's order.
      EXPECT_EQ(::SendMessageW(control, LB_GETITEMHEIGHT, 0, 0), 20);
      EXPECT_FALSE(::GetWindowLongPtrW(control, GWL_STYLE) & LBS_SORT);
    }
  }
  EXPECT_EQ(TextOf(Control(L"lblInfo")),
            L"This program will check your computer for IP Addresses, MAC Addresses and Network adapters.");
}

TEST_F(MainWindowTest, TabOrder) {
  const wchar_t* order[] = {L"btnScan", L"btnExit", L"lstIPAddresses", L"lstMACAddresses", L"lstNetworkAdapters"};
  HWND current = Control(order[0]);
  // Runs one step past the last name: when i equals the count it wraps to order[0], so tabbing
  // from the last stop must cycle back to btnScan.
  for (std::size_t i = 1; i <= std::size(order); ++i) {
    current = ::GetNextDlgTabItem(Form->Handle(), current, FALSE);
    EXPECT_EQ(current, Control(order[i % std::size(order)])) << "after tab stop " << i - 1;
  }
}

TEST_F(MainWindowTest, PanelsShowVersionAndLegalNotice) {
  EXPECT_EQ(TextOf(Control(L"pnlVersionPanel")), L"Version " + GetFileVersionString(ExecutablePath()));
  EXPECT_EQ(TextOf(Control(L"pnlVersionPanel")), L"Version 0.0.0");  // the test program has no version record
  const std::wstring notice = TextOf(Control(L"pnlCopyrightPanel"));
  EXPECT_EQ(notice, kLegalNotice);
  // The notice stays on a single line.
  EXPECT_EQ(notice.find(L'\n'), std::wstring::npos);
}

TEST_F(MainWindowTest, ListsAreEmptyBeforeTheFirstScan) {
  EXPECT_TRUE(Items(L"lstIPAddresses").empty());
  EXPECT_TRUE(Items(L"lstMACAddresses").empty());
  EXPECT_TRUE(Items(L"lstNetworkAdapters").empty());
}

TEST_F(MainWindowTest, ScanCopiesTheCollectorsListsInOrder) {
  Registry.SetString(kCards + L"\\0002", L"Description", L"Zeta Wireless");
  // Key 0002 comes before 0007 and Zeta before Alpha: the adapter list keeps registry order, not
  // alphabetical order.
  Registry.SetString(kCards + L"\\0007", L"Description", L"Alpha Ethernet");
  Click(L"btnScan");
  ASSERT_TRUE(Errors.empty());
  const TOrvex_Network& network = Form->Network();
  EXPECT_EQ(Items(L"lstIPAddresses"), network.IPAddresses().Items());
  EXPECT_EQ(Items(L"lstMACAddresses"), network.MACAddresses().Items());
  EXPECT_EQ(Items(L"lstNetworkAdapters"), (std::vector<std::wstring>{L"Zeta Wireless", L"Alpha Ethernet"}));
  // The hourglass shown during Scan is gone once the scan ends.
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

TEST_F(MainWindowTest, ScanTwiceShowsEachListOnce) {
  Registry.SetString(kCards + L"\\0001", L"Description", L"Ethernet");
  Click(L"btnScan");
  const auto addresses = Items(L"lstIPAddresses");
  const auto macs = Items(L"lstMACAddresses");
  // A second scan replaces the lists rather than adding to them.
  Click(L"btnScan");
  EXPECT_EQ(Items(L"lstIPAddresses"), addresses);
  EXPECT_EQ(Items(L"lstMACAddresses"), macs);
  EXPECT_EQ(Items(L"lstNetworkAdapters"), std::vector<std::wstring>{L"Ethernet"});
}

TEST_F(MainWindowTest, FailedScanHandsTheErrorOverAndRecovers) {
  Click(L"btnScan");  // fill the lists first: the failed Scan must empty them
  // A DWORD where the reader wants a string makes the next Scan throw.
  Registry.SetDword(kCards + L"\\0001", L"Description", 42);
  Click(L"btnScan");
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Message, L"Invalid data type for 'Description'");
  EXPECT_EQ(Errors[0].ClassName, L"ERegistryException");
  // The handler is told which command the error escaped from.
  EXPECT_EQ(Errors[0].Command, L"Scan");
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_TRUE(Items(L"lstIPAddresses").empty());
  EXPECT_TRUE(Items(L"lstMACAddresses").empty());
  EXPECT_TRUE(Items(L"lstNetworkAdapters").empty());
  // The error does not take the window down.
  EXPECT_TRUE(::IsWindow(Form->Handle()));

  Registry.SetString(kCards + L"\\0001", L"Description", L"Repaired");
  Click(L"btnScan");
  // Still one error: the repaired registry scans cleanly.
  EXPECT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Items(L"lstNetworkAdapters"), std::vector<std::wstring>{L"Repaired"});
  EXPECT_EQ(Items(L"lstIPAddresses"), Form->Network().IPAddresses().Items());
}

TEST_F(MainWindowTest, ExitClosesTheWindow) {
  HWND wnd = Form->Handle();
  Click(L"btnExit");
  EXPECT_FALSE(::IsWindow(wnd));
  // The form drops its handle once the window is destroyed.
  EXPECT_EQ(Form->Handle(), nullptr);
  EXPECT_TRUE(Errors.empty());
}

TEST(MainWindowExit, ClosingTheMainWindowEndsTheMessageLoop) {
  auto form = std::make_unique<TfrmMain>(nullptr);
  Application().SetMainWindow(form->Handle());
  ::PostMessageW(form->FindControl(L"btnExit"), BM_CLICK, 0, 0);
  EXPECT_EQ(Application().Run(), 0);  // returns: WM_QUIT came
  EXPECT_EQ(form->Handle(), nullptr);
  // Cleared so that no later test sees this destroyed window as the main one.
  Application().SetMainWindow(nullptr);
}

TEST(HourGlass, DefaultComesBackOnEveryPath) {
  try {
    const THourGlassScope hourglass;
    EXPECT_EQ(Screen().Cursor(), crHourGlass);
    // Leaving by an exception still runs the scope's destructor, which puts the default cursor
    // back.
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

}  // namespace
