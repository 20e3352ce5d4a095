/*
 * Tests the crash reporter end to end. CrashReporterTest installs a reporter that saves into a
 * scratch folder. It sets a dialog hook that records what each crash dialog shows and then presses
 * its buttons, and a message sink that collects what the user would be told. TearDown restores
 * both and uninstalls. Errors are raised through Application().RunCommand, either directly by Fail
 * or through the main form's Scan button against a scratch registry. Settings tests call the
 * parsing functions directly, and CrashProbeTest starts the probe as a child process to watch its
 * dialog and exit code from outside.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Application.h"
#include "app/CrashReporter.h"
#include "app/Main.h"
#include "app/MessagePath.h"
#include "app/ReportFile.h"
#include "app/ScreenCursor.h"
#include "app/res/ResourceIds.h"
#include "collector/Network.h"
#include "common/Errors.h"
#include "common/TextConvert.h"
#include "tests/RegistryFixture.h"
#include "tests/TestSupport.h"

namespace {

// Scan reads network cards under this key; the first test puts a DWORD where Description should be
// a string, and the reported message shows that this makes Scan fail with ERegistryException.
const std::wstring kCards = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards";

// What one crash dialog showed when it came up.
struct TShownDialog {
  std::wstring Caption;
  std::wstring Message;
  std::wstring SavedTo;
  std::wstring Report;
  // Read before Drive runs, so these describe the dialog as it first came up, before Show or any
  // other press.
  bool ContinueEnabled = false;
  bool ReportVisible = false;
};

std::wstring ItemText(HWND ADialog, int AId) { return WindowText(::GetDlgItem(ADialog, AId)); }

// A mail transport that sends nothing: it records each owner window and message and returns the
// result it was built with, so each send outcome can be tested without a mail program.
class TRecordingTransport : public TMailTransport {
public:
  explicit TRecordingTransport(TSendResult AResult) : FResult(AResult) {}
  TSendResult Send(HWND AOwner, const TMailMessage& AMessage) override {
    Owners.push_back(AOwner);
    Sent.push_back(AMessage);
    return FResult;
  }
  std::vector<HWND> Owners;
  std::vector<TMailMessage> Sent;

private:
  TSendResult FResult;
};

// A crash reporter installed for one test, saving into a scratch folder. Each dialog is
// recorded and then driven by Drive, which by default presses Continue.
class CrashReporterTest : public ::testing::Test {
protected:
  void SetUp() override {
    Reporter.SetReportFolder(Folder.Path());
    Reporter.Install(::GetModuleHandleW(nullptr));  // the test program carries the program's resources
    // The hook is called with each crash dialog while it is up; the previous hook and sink are
    // kept so TearDown can put them back before Uninstall.
    FPreviousHook = SetCrashDialogHook([this](HWND ADialog) { OnDialog(ADialog); });
    FPreviousSink = SetMessageSink([this](const TUserMessage& AMessage) { Messages.push_back(AMessage); });
  }
  void TearDown() override {
    SetCrashDialogHook(FPreviousHook);
    SetMessageSink(FPreviousSink);
    Reporter.Uninstall();
  }

  void OnDialog(HWND ADialog) {
    TShownDialog shown;
    shown.Caption = WindowText(ADialog);
    shown.Message = ItemText(ADialog, CrashDialog::idMessage);
    shown.SavedTo = ItemText(ADialog, CrashDialog::idSavedTo);
    shown.Report = ItemText(ADialog, CrashDialog::idReport);
    shown.ContinueEnabled = ::IsWindowEnabled(::GetDlgItem(ADialog, CrashDialog::idContinue)) != FALSE;
    shown.ReportVisible = ::IsWindowVisible(::GetDlgItem(ADialog, CrashDialog::idReport)) != FALSE;
    Dialogs.push_back(shown);
    // A test's Drive replaces the default press entirely, so it must close the dialog itself.
    if (Drive) Drive(ADialog);
    // Continue; a dialog without it means the test process itself failed: end it at once.
    else PressDialogButton(ADialog, shown.ContinueEnabled ? CrashDialog::idContinue : CrashDialog::idClose);
  }

  // Raises EKavrelError inside the named command, so the reporter sees the command name and
  // message the test chose.
  static void Fail(const wchar_t* ACommand, const std::wstring& AMessage) {
    Application().RunCommand(ACommand, [&] { throw EKavrelError(AMessage); });
  }
  std::wstring ReportPath() const { return Folder / kReportFileName; }
  // Counts reports by splitting the file's bytes at report boundaries, so it measures the file and
  // not the dialogs.
  std::size_t ReportsInFile() const { return SplitReports(ReadFileBytes(ReportPath())).size(); }

  TTempFolder Folder;
  TCrashReporter Reporter;
  std::vector<TShownDialog> Dialogs;
  std::vector<TUserMessage> Messages;
  std::function<void(HWND)> Drive;

private:
  TCrashDialogHook FPreviousHook;
  TMessageSink FPreviousSink;
};

// The real form and its Scan button are used, so the error takes the whole path from the registry
// read through the command to the reporter.
TEST_F(CrashReporterTest, AnErrorEscapingScanIsReportedWithItsExactMessageAndTheProgramGoesOn) {
  TScratchRegistry registry;
  TfrmMain form(nullptr);
  HWND scan = form.FindControl(L"btnScan");
  registry.SetDword(kCards + L"\\0001", L"Description", 42);

  ::SendMessageW(scan, BM_CLICK, 0, 0);

  ASSERT_EQ(Dialogs.size(), 1u);
  const TShownDialog& dialog = Dialogs[0];
  EXPECT_EQ(dialog.Message, L"An error occurred in the application.");
  EXPECT_EQ(dialog.Caption, L"Kavrel");
  EXPECT_TRUE(dialog.ContinueEnabled);
  EXPECT_FALSE(dialog.ReportVisible);  // until Show
  EXPECT_NE(dialog.Report.find(L"\r\nMessage: Invalid data type for 'Description'\r\n"), std::wstring::npos);
  EXPECT_NE(dialog.Report.find(L"\r\nError class: ERegistryException\r\n"), std::wstring::npos);
  EXPECT_NE(dialog.Report.find(L"\r\nCommand: Scan\r\n"), std::wstring::npos);
  EXPECT_EQ(dialog.SavedTo, L"The report is saved in:\n" + ReportPath());
  // What was shown is what was saved.
  EXPECT_EQ(ReadFileBytes(ReportPath()), WideToUtf8(dialog.Report));

  // Continue: the window is still there, the Scan ended cleanly, and Scan works again.
  ASSERT_TRUE(::IsWindow(form.Handle()));
  // After Continue the cursor is back to its default and the adapter list is empty, since Scan
  // failed before listing anything.
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_EQ(::SendMessageW(form.FindControl(L"lstNetworkAdapters"), LB_GETCOUNT, 0, 0), 0);
  const std::string saved = ReadFileBytes(ReportPath());
  ::SendMessageW(scan, BM_CLICK, 0, 0);  // the same error again: not saved, not shown
  EXPECT_EQ(Dialogs.size(), 1u);
  EXPECT_EQ(ReadFileBytes(ReportPath()), saved);

  // Once the value is a string Scan succeeds: no new dialog, one adapter listed and no message to
  // the user.
  registry.SetString(kCards + L"\\0001", L"Description", L"Repaired Ethernet");
  ::SendMessageW(scan, BM_CLICK, 0, 0);
  EXPECT_EQ(Dialogs.size(), 1u);
  ASSERT_EQ(::SendMessageW(form.FindControl(L"lstNetworkAdapters"), LB_GETCOUNT, 0, 0), 1);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(CrashReporterTest, NewErrorsAreAppendedAndRepeatsOfThisRunAreNot) {
  struct TStep {
    const wchar_t* Command;
    const wchar_t* Message;
    std::size_t Reports;  // in the file afterwards, and dialogs shown so far
  };
  // A repeat means the same message in the same command within this run, and it is neither saved
  // nor shown, so the expected count is both the reports in the file and the dialogs so far; the
  // same message under Exit is new.
  const TStep steps[] = {
      {L"Scan", L"first error", 1},
      {L"Scan", L"second error", 2},
      {L"Scan", L"first error", 2},   // the same error at the same place
      {L"Exit", L"first error", 3},   // the same error elsewhere
      {L"Scan", L"second error", 3},
      {L"Exit", L"first error", 3},
  };
  std::string before;
  for (const TStep& step : steps) {
    SCOPED_TRACE(::testing::Message() << WideToUtf8(step.Command) << " / " << WideToUtf8(step.Message));
    Fail(step.Command, step.Message);
    const std::string after = ReadFileBytes(ReportPath());
    EXPECT_EQ(ReportsInFile(), step.Reports);
    EXPECT_EQ(Dialogs.size(), step.Reports);
    // Every earlier report must stay unchanged as the start of the file, so new reports are only
    // appended.
    EXPECT_EQ(after.compare(0, before.size(), before), 0) << "the earlier reports changed";
    before = after;
  }
}

TEST_F(CrashReporterTest, TheReportFileStaysWithinItsLimitHoweverManyErrorsCome) {
  constexpr int kErrors = 55;  // about 4 kB each: past the limit
  for (int i = 0; i < kErrors; ++i) {
    Fail(L"Scan", L"error " + std::to_wstring(i) + L" " + std::wstring(4000, L'x'));
    ASSERT_LE(ReadFileBytes(ReportPath()).size(), kReportFileLimit) << "after error " << i;
  }
  EXPECT_EQ(Dialogs.size(), static_cast<std::size_t>(kErrors));
  const std::string content = ReadFileBytes(ReportPath());
  // The file stays within about one report of the limit, so older reports are dropped only as far
  // as needed rather than the whole file being emptied.
  EXPECT_GT(content.size(), kReportFileLimit - 5000);
  const std::vector<std::string> reports = SplitReports(content);
  // Fewer reports than errors remain, and each remaining one is whole: it starts with the begin
  // marker and ends with the end marker and CRLF.
  ASSERT_LT(reports.size(), static_cast<std::size_t>(kErrors));
  for (const std::string& report : reports) {
    EXPECT_EQ(report.rfind(WideToUtf8(kReportBegin), 0), 0u);
    // The fixed 27 must equal the byte length of the end marker in UTF-8 plus its CRLF.
    EXPECT_EQ(report.substr(report.size() - 27), WideToUtf8(kReportEnd) + "\r\n");
  }
  // The newest error is kept and the oldest is gone, so trimming removes reports from the front of
  // the file.
  EXPECT_NE(reports.back().find("Message: error 54 "), std::string::npos);
  EXPECT_EQ(content.find("Message: error 0 "), std::string::npos);
}

TEST_F(CrashReporterTest, ShowDisplaysTheReportText) {
  struct TAfterShow {
    bool Visible = false;
    std::wstring Text;
    LONG HeightBefore = 0;
    LONG HeightAfter = 0;
  } seen;
  // Joined after Fail returns; the thread captures seen by reference, which stays alive because of
  // that join.
  std::thread driver;
  Drive = [&](HWND ADialog) {
    // Pressed from another thread, so the dialog can be looked at between the two presses.
    driver = std::thread([&seen, ADialog] {
      RECT frame;
      ::GetWindowRect(ADialog, &frame);
      seen.HeightBefore = frame.bottom - frame.top;
      ::SendMessageW(::GetDlgItem(ADialog, CrashDialog::idShow), BM_CLICK, 0, 0);
      HWND report = ::GetDlgItem(ADialog, CrashDialog::idReport);
      seen.Visible = ::IsWindowVisible(report) != FALSE;
      seen.Text = WindowText(report);
      ::GetWindowRect(ADialog, &frame);
      seen.HeightAfter = frame.bottom - frame.top;
      ::SendMessageW(::GetDlgItem(ADialog, CrashDialog::idContinue), BM_CLICK, 0, 0);
    });
  };
  Fail(L"Scan", L"shown error");
  driver.join();
  ASSERT_EQ(Dialogs.size(), 1u);
  EXPECT_TRUE(seen.Visible);
  EXPECT_EQ(seen.Text, Dialogs[0].Report);
  EXPECT_NE(seen.Text.find(L"Message: shown error\r\n"), std::wstring::npos);
  // Show enlarges the dialog to make room for the report, so its outer height must grow.
  EXPECT_GT(seen.HeightAfter, seen.HeightBefore);
}

TEST_F(CrashReporterTest, EscapeAndTheCloseBoxContinueAndContinueIsTheDefault) {
  const struct {
    UINT Message;
    WPARAM WParam;
  } ways[] = {{WM_COMMAND, IDCANCEL}, {WM_CLOSE, 0}};
  for (const auto& way : ways) {
    LRESULT defaultId = 0;
    // Posting rather than sending lets the dialog handle the close from its own loop after the
    // hook has returned.
    Drive = [&defaultId, way](HWND ADialog) {
      // DM_GETDEFID puts the default button's id in the low word and DC_HASDEFID in the high word,
      // so only LOWORD is compared.
      defaultId = LOWORD(::SendMessageW(ADialog, DM_GETDEFID, 0, 0));
      ::PostMessageW(ADialog, way.Message, way.WParam, 0);
    };
    // Each way uses its own message text, so the second error is not a repeat and a second dialog
    // appears.
    Fail(L"Scan", L"escaped " + std::to_wstring(way.Message));
    EXPECT_EQ(defaultId, CrashDialog::idContinue);
  }
  EXPECT_EQ(Dialogs.size(), 2u);  // and we are here: both dialogs returned
}

TEST_F(CrashReporterTest, SendHandsTheReportToTheTransportOrSaysPlainlyWhyNot) {
  struct TCase {
    bool HasTransport;
    TSendResult Result;
    const wchar_t* Says;  // start of what the user is told; null: nothing
  };
  // A handed-over or cancelled send tells the user nothing; no mail program and no transport each
  // give one message, followed by where the report is saved.
  const TCase cases[] = {
      {true, srHandedOver, nullptr},
      {true, srCancelled, nullptr},
      {true, srNoMailProgram, L"No mail program is available on this computer, so the report was not sent."},
      {false, srNotConfigured, L"Sending error reports is not set up, so the report was not sent."},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << n);
    Messages.clear();
    auto transport = std::make_unique<TRecordingTransport>(c.Result);
    TRecordingTransport* recorder = transport.get();
    // Without a transport the recorder is built but never handed over, so its lists are not
    // checked in that case.
    Reporter.SetMailTransport(c.HasTransport ? std::move(transport) : nullptr);
    HWND shownDialog = nullptr;
    Drive = [&shownDialog](HWND ADialog) {
      shownDialog = ADialog;
      PressDialogButton(ADialog, CrashDialog::idSend);
      PressDialogButton(ADialog, CrashDialog::idContinue);
    };
    // n++ gives each case its own message, so no case is a repeat of an earlier one.
    Fail(L"Scan", L"sent error " + std::to_wstring(n++));
    const std::wstring report = Dialogs.back().Report;
    if (c.HasTransport) {
      ASSERT_EQ(recorder->Sent.size(), 1u);
      const TMailMessage& mail = recorder->Sent[0];
      EXPECT_EQ(mail.To, L"support@kavrel.example");
      EXPECT_EQ(mail.Subject, L"Kavrel error report");
      // The body is the configured text, a blank line, and then the report exactly as the dialog
      // showed it.
      EXPECT_EQ(mail.Body, Reporter.MailSettings().Body + L"\r\n\r\n" + report);
      EXPECT_EQ(recorder->Owners[0], shownDialog);  // the mail program's window belongs over the dialog
    }
    if (c.Says == nullptr) {
      EXPECT_TRUE(Messages.empty());
    } else {
      ASSERT_EQ(Messages.size(), 1u);
      EXPECT_EQ(Messages[0].Text, std::wstring(c.Says) + L"\n\nThe report is saved in:\n" + ReportPath());
      EXPECT_EQ(Messages[0].Owner, shownDialog);
    }
    EXPECT_NE(WideToUtf8(report).size(), 0u);
    // Sending, or failing to send, leaves the saved report in the file.
    EXPECT_NE(ReadFileBytes(ReportPath()).find(WideToUtf8(report)), std::string::npos) << "the saved report stays";
  }
}

TEST_F(CrashReporterTest, WhenTheReportCannotBeSavedTheDialogSaysSo) {
  // A plain file stands where a folder is needed, so the report folder below it cannot be created
  // and nothing can be saved.
  WriteFileBytes(Folder / L"file", "x");
  Reporter.SetReportFolder(Folder / L"file\\folder");
  Fail(L"Scan", L"unsaved error");
  ASSERT_EQ(Dialogs.size(), 1u);
  EXPECT_EQ(Dialogs[0].SavedTo, L"The report could not be saved.");
  Fail(L"Scan", L"unsaved error");  // still a repeat of this run
  EXPECT_EQ(Dialogs.size(), 1u);
}

TEST_F(CrashReporterTest, InstallingTakesOverTheErrorHandlerAndGivesItBack) {
  // SetUp has already installed the reporter; it is uninstalled first so that the recording
  // handler becomes the one Install takes over.
  Reporter.Uninstall();
  std::vector<TEscapedError> seen;
  const TErrorHandler before = Application().SetErrorHandler([&seen](const TEscapedError& e) { seen.push_back(e); });
  Reporter.Install(::GetModuleHandleW(nullptr));
  Fail(L"Scan", L"to the reporter");
  EXPECT_EQ(Dialogs.size(), 1u);
  EXPECT_TRUE(seen.empty());
  // Uninstall restores the handler that was current at Install, so the next error reaches the
  // recording handler and no dialog appears.
  Reporter.Uninstall();
  Fail(L"Scan", L"to the previous handler");
  EXPECT_EQ(Dialogs.size(), 1u);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Message, L"to the previous handler");
  Application().SetErrorHandler(before);
  Reporter.Install(::GetModuleHandleW(nullptr));  // for TearDown
}

// Reads the settings bundled as an RCDATA resource of the test program, checks their fields, and
// then checks in lower case that no password key appears in the raw text.
TEST(CrashReporterSettings, ComeFromTheProgramsResourcesAndHoldNoPassword) {
  const TMailSettings settings = LoadMailSettings(::GetModuleHandleW(nullptr));
  EXPECT_EQ(settings.Transport, L"MailProgram");
  EXPECT_EQ(settings.To, L"support@kavrel.example");
  EXPECT_EQ(settings.Subject, L"Kavrel error report");
  EXPECT_FALSE(settings.Body.empty());
  EXPECT_NE(MailTransportFor(settings), nullptr);

  HRSRC info = ::FindResourceW(nullptr, MAKEINTRESOURCEW(IDR_CRASH_SETTINGS), RT_RCDATA);
  ASSERT_NE(info, nullptr);
  // The resource is raw bytes with no terminating NUL, so its length comes from SizeofResource.
  std::string text(static_cast<const char*>(::LockResource(::LoadResource(nullptr, info))), ::SizeofResource(nullptr, info));
  for (char& c : text) c = static_cast<char>(::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(text.find("password="), std::string::npos);
}

TEST(CrashReporterSettings, TurningSendingOffOrNamingNoAddressLeavesNoTransport) {
  const struct {
    const wchar_t* Text;
    bool Transport;
  } cases[] = {
      {L"Transport=MailProgram\nTo=a@b.example\n", true},
      {L"Transport=mailprogram\r\nTo=a@b.example\r\n", true},
      {L"Transport=None\nTo=a@b.example\n", false},
      {L"Transport=MailProgram\nTo=\n", false},
      {L"; Transport=MailProgram\nTo=a@b.example\n", false},
  };
  // Keys are matched regardless of case and lines may end in CRLF; a line starting with a
  // semicolon is ignored, so the commented-out Transport leaves none, and Transport=None or an
  // empty To also leave no transport.
  for (const auto& c : cases) EXPECT_EQ(MailTransportFor(ParseMailSettings(c.Text)) != nullptr, c.Transport) << WideToUtf8(c.Text);
}

TEST(CrashReporterSettings, APasswordInTheSettingsIsIgnored) {
  // Server, port and account are kept, but the password is carried into no field of the composed
  // mail.
  const TMailSettings settings =
      ParseMailSettings(L"Server=mail.example\nPort=587\nAccount=reports\nPassword=secret\nTo=a@b.example\n");
  EXPECT_EQ(settings.Server, L"mail.example");
  EXPECT_EQ(settings.Port, L"587");
  EXPECT_EQ(settings.Account, L"reports");
  const TMailMessage mail = ComposeReportMail(settings, L"report");
  for (const std::wstring* field : {&mail.From, &mail.To, &mail.Subject, &mail.Body})
    EXPECT_EQ(field->find(L"secret"), std::wstring::npos);
}

// The crash probe, started for one test with its own report folder.
class CrashProbeTest : public ::testing::Test {
protected:
  // The folder is quoted so that a path with blanks stays one argument for the probe.
  std::wstring ProbeArguments(const wchar_t* AMode) const { return L"\"" + Folder.Path() + L"\" " + AMode; }
  static std::wstring Probe() { return TestProgramFolder() + L"\\kavrel_crash_probe.exe"; }
  std::string Reports() const { return ReadFileBytes(Folder / kReportFileName); }
  // The process ids the probe's starts wrote, waiting until there are ACount of them.
  std::vector<DWORD> Starts(std::size_t ACount) const {
    // Polls every 20 ms for up to 60 seconds; on timeout it returns the ids found so far, so
    // callers check the count themselves.
    const ULONGLONG until = ::GetTickCount64() + 60000;
    for (;;) {
      std::vector<DWORD> ids;
      const std::string text = ReadFileBytes(Folder / L"starts.txt");
      // Only lines ended by a newline are read, so a last line without its newline is not counted
      // yet.
      for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        ids.push_back(static_cast<DWORD>(std::stoul(text.substr(at, end - at))));
      if (ids.size() >= ACount || ::GetTickCount64() > until) return ids;
      ::Sleep(20);
    }
  }
  TTempFolder Folder;
};

TEST_F(CrashProbeTest, ContinueGoesOnAndCloseEndsTheProgram) {
  // Continue lets the probe go on and return 0; Close ends it with kExitCodeAfterError.
  const struct {
    int Button;
    DWORD ExitCode;
  } cases[] = {{CrashDialog::idContinue, 0}, {CrashDialog::idClose, kExitCodeAfterError}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "button " << c.Button);
    // A fresh folder for each case, so the report check sees only this run's report.
    TTempFolder folder;
    TChildProcess probe(Probe(), L"\"" + folder.Path() + L"\" escaped");
    ASSERT_TRUE(probe.Started());
    HWND dialog = probe.WaitForWindow(L"#32770", kCrashDialogText);
    ASSERT_NE(dialog, nullptr) << "no crash dialog";
    EXPECT_NE(ReadFileBytes(folder / kReportFileName).find("Message: Invalid data type for 'Description'\r\n"),
              std::string::npos);
    PressDialogButton(dialog, c.Button);
    EXPECT_EQ(probe.WaitForExit(), std::optional<DWORD>(c.ExitCode));
  }
}

TEST_F(CrashProbeTest, RestartStartsANewInstanceAndEndsThisOne) {
  TChildProcess first(Probe(), ProbeArguments(L"escaped"));
  ASSERT_TRUE(first.Started());
  HWND dialog = first.WaitForWindow(L"#32770", kCrashDialogText);
  ASSERT_NE(dialog, nullptr);
  PressDialogButton(dialog, CrashDialog::idRestart);
  EXPECT_EQ(first.WaitForExit(), std::optional<DWORD>(kExitCodeAfterError));

  // The first line is the first probe's own start; the second is written by the instance Restart
  // launched, which this test can find only through the file.
  const std::vector<DWORD> starts = Starts(2);
  ASSERT_EQ(starts.size(), 2u) << "no new instance";
  EXPECT_EQ(starts[0], first.Id());
  TChildProcess second(starts[1]);
  ASSERT_TRUE(second.Started());
  HWND again = second.WaitForWindow(L"#32770", kCrashDialogText);
  ASSERT_NE(again, nullptr) << "the new instance did not run as the first did";
  PressDialogButton(again, CrashDialog::idClose);
  EXPECT_EQ(second.WaitForExit(), std::optional<DWORD>(kExitCodeAfterError));
  EXPECT_EQ(SplitReports(Reports()).size(), 2u);  // one per run: repeats count within a run only
}

TEST_F(CrashProbeTest, AnAccessViolationIsCaughtAndReported) {
  TChildProcess probe(Probe(), ProbeArguments(L"access-violation"));
  ASSERT_TRUE(probe.Started());
  HWND dialog = probe.WaitForWindow(L"#32770", kCrashDialogText);
  ASSERT_NE(dialog, nullptr) << "the process died without a word";
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, CrashDialog::idContinue)));  // nothing to go back to

  const std::string report = Reports();
  ASSERT_EQ(SplitReports(report).size(), 1u);
  for (const char* line : {"\r\nCommand: Scan\r\n", "\r\nError class: EXCEPTION_ACCESS_VIOLATION\r\n",
                           "\r\nException code: 0xC0000005\r\n", "\r\nException address: kavrel_crash_probe.exe+0x"})
    EXPECT_NE(report.find(line), std::string::npos) << line;
  // A null pointer is printed as 0x followed by two zeros per pointer byte: 16 zeros in a 64-bit
  // build, 8 in a 32-bit one.
  const std::string nullAddress = "Access violation writing address 0x" + std::string(sizeof(void*) * 2, '0') + ".";
  EXPECT_NE(report.find("\r\nMessage: " + nullAddress + "\r\n"), std::string::npos) << report;

  PressDialogButton(dialog, CrashDialog::idClose);
  // After Close the process ends with the exception code as its exit code, not with
  // kExitCodeAfterError.
  EXPECT_EQ(probe.WaitForExit(), std::optional<DWORD>(EXCEPTION_ACCESS_VIOLATION));
}

}  // namespace
