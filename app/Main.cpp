/*
 * Builds and runs the main window. The constructor registers the window and panel classes, creates
 * the frame with this object as its create parameter, then makes one child per row of
 * Layout::kControls. The children are kept in FControls in row order, so FindControl can look up a
 * row's name by index. StaticWndProc routes each message to WndProc, which paints with the active
 * style's colours or the system's and runs the Scan and Exit buttons through
 * Application().RunCommand. Scan fills the three list boxes from the network collector.
 */
#include "app/Main.h"

#include <memory>

#include "app/Application.h"
#include "app/CommonMethods.h"
#include "app/GlowButton.h"
#include "app/Layout.h"
#include "app/Panel.h"
#include "app/Picture.h"
#include "app/ScreenCursor.h"
#include "app/StyleManager.h"
#include "app/res/ResourceIds.h"
#include "collector/Network.h"
#include "common/Errors.h"

const wchar_t* const kLegalNotice = L"Copyright \u00a9 2026 The Kavrel authors. All rights reserved.";

namespace {

HINSTANCE ModuleInstance() {
  HINSTANCE instance = Application().Instance();
  // Falls back to the executable's module when the application has no instance yet.
  return instance != nullptr ? instance : ::GetModuleHandleW(nullptr);
}

void RegisterWindowClass(HINSTANCE AInstance, WNDPROC AProc) {
  WNDCLASSEXW wc{};
  // An already registered class is kept, so a second form does not fail here.
  if (::GetClassInfoExW(AInstance, TfrmMain::kClassName, &wc)) return;
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = AProc;
  wc.hInstance = AInstance;
  wc.hIcon = ::LoadIconW(AInstance, MAKEINTRESOURCEW(IDI_KAVREL));
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // The system colour index plus one is the form a class background takes.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = TfrmMain::kClassName;
  if (!::RegisterClassExW(&wc)) throw EKavrelError(L"The main window class cannot be registered.");
}

HFONT CreateUiFont(int AHeight) {
  // A negative height asks for the character height, so 15 gives 15-pixel characters, not cells.
  return ::CreateFontW(-AHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Layout::kFontFace);
}

struct TWindowClass {
  const wchar_t* ClassName;
  DWORD Style;
  DWORD ExStyle;
};

TWindowClass WindowClassOf(const TControlRow& AControl) {
  switch (AControl.Kind) {
    case ckLabel:
      return {L"STATIC", static_cast<DWORD>(SS_NOPREFIX | (AControl.WordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP)), 0};
    case ckPicture:
      return {L"STATIC", SS_OWNERDRAW, 0};
    case ckButton: {
      // A style paints the buttons itself; the standard look leaves them to the system.
      const auto kind = static_cast<DWORD>(StyleManager().Active() != nullptr ? BS_OWNERDRAW : BS_PUSHBUTTON);
      return {L"BUTTON", WS_TABSTOP | kind, 0};
    }
    case ckListBox:
      return {L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, WS_EX_CLIENTEDGE};
    case ckPanel:
      return {Panel::kClassName, 0, 0};
  }
  // Reached only for a kind the switch does not name.
  return {L"STATIC", 0, 0};
}

}  // namespace

TfrmMain::TfrmMain(TComponent* AOwner) : TComponent(AOwner) {
  const HINSTANCE instance = ModuleInstance();
  RegisterWindowClass(instance, StaticWndProc);
  if (!Panel::RegisterClass(instance)) throw EKavrelError(L"The panel class cannot be registered.");

  RECT frame{0, 0, Layout::kClientWidth, Layout::kClientHeight};
  DWORD exStyle = Layout::kWindowExStyle;
  if (Application().MainFormOnTaskbar()) exStyle |= WS_EX_APPWINDOW;
  ::AdjustWindowRectEx(&frame, Layout::kWindowStyle, FALSE, exStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const int left = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int top = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;

  FNetwork = new TOrvex_Network(this);  // owned by this window as a component
  FNetwork->SetName(L"Network");

  FFont.Reset(CreateUiFont(Layout::kFontHeight));
  FPanelFont.Reset(CreateUiFont(13));
  ::CreateWindowExW(exStyle, kClassName, Layout::kCaption, Layout::kWindowStyle, left, top, width, height,
                    nullptr, nullptr, instance, this);
  // Passing this to CreateWindowExW lets StaticWndProc set FHandle at WM_NCCREATE, which is why
  // FHandle is tested here.
  if (FHandle == nullptr) throw EKavrelError(L"The main window cannot be created.");
  try {
    ::SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.Get()), FALSE);
    CreateControls();
    FormCreate();
  } catch (...) {
    ::DestroyWindow(FHandle);  // no window may outlive the object it points to
    throw;
  }
}

TfrmMain::~TfrmMain() {
  // DestroyWindow runs WM_NCDESTROY, which clears FHandle and the user data, so no later message
  // reaches the freed object.
  if (FHandle != nullptr) ::DestroyWindow(FHandle);
}

void TfrmMain::CreateControls() {
  const HINSTANCE instance = ModuleInstance();
  FPicture.Reset(::LoadImageW(instance, MAKEINTRESOURCEW(IDB_IMGICON), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  for (const TControlRow& row : Layout::kControls) {
    const TWindowClass wc = WindowClassOf(row);
    // Rows without a command get 1000 plus their index: lblInfo is 1000, and lstIPAddresses, row
    // 7, is 1007.
    const auto id = static_cast<INT_PTR>(row.Id != 0 ? row.Id : 1000 + static_cast<int>(FControls.size()));
    HWND control = ::CreateWindowExW(wc.ExStyle, wc.ClassName, row.Text, WS_CHILD | WS_VISIBLE | wc.Style,
                                     row.Left, row.Top, row.Width, row.Height, FHandle,
                                     reinterpret_cast<HMENU>(id), instance, nullptr);
    if (control == nullptr) throw EKavrelError(std::wstring(L"The control ") + row.Name + L" cannot be created.");
    // Only the panel rows carry 13; every other row takes the window font.
    const HGDIOBJ font = row.FontHeight == 13 ? FPanelFont.Get() : FFont.Get();
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (row.Kind == ckListBox) ::SendMessageW(control, LB_SETITEMHEIGHT, 0, row.ItemHeight);
    // Buttons are subclassed only under a style, matching the owner-draw choice in WindowClassOf.
    if (row.Kind == ckButton && StyleManager().Active() != nullptr) AttachGlowButton(control);
    if (row.Kind == ckPanel)
      Panel::SetLayout(control, row.Align == taCentreTop ? Panel::kAlignTop : 0, row.PaddingBottom);
    FControls.push_back(control);
  }
}

HWND TfrmMain::FindControl(const std::wstring& AName) const {
  for (std::size_t i = 0; i < FControls.size(); ++i)
    if (AName == Layout::kControls[i].Name) return FControls[i];
  return nullptr;
}

void TfrmMain::FormCreate() {
  SetLegalNoticeText();
  SetVersionText();
}

void TfrmMain::SetLegalNoticeText() { ::SetWindowTextW(FindControl(L"pnlCopyrightPanel"), kLegalNotice); }

void TfrmMain::SetVersionText() {
  const std::wstring text = L"Version " + GetFileVersionString(ExecutablePath());
  ::SetWindowTextW(FindControl(L"pnlVersionPanel"), text.c_str());
}

void TfrmMain::btnScanClick() { PerformScan(); }

// Destroying the main window leads to WM_DESTROY, which posts the quit message.
void TfrmMain::btnExitClick() { ::DestroyWindow(FHandle); }

void TfrmMain::PerformScan() {
  const THourGlassScope hourglass;
  for (const wchar_t* name : {L"lstIPAddresses", L"lstMACAddresses", L"lstNetworkAdapters"})
    ::SendMessageW(FindControl(name), LB_RESETCONTENT, 0, 0);
  FNetwork->RefreshData(soNetwork);
  AppendToListBox(L"lstIPAddresses", FNetwork->IPAddresses().Items());
  AppendToListBox(L"lstMACAddresses", FNetwork->MACAddresses().Items());
  AppendToListBox(L"lstNetworkAdapters", FNetwork->PhysicalAdapters().Items());
}

void TfrmMain::AppendToListBox(const wchar_t* AListBox, const std::vector<std::wstring>& AItems) const {
  HWND list = FindControl(AListBox);
  for (const std::wstring& item : AItems)
    ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

LRESULT TfrmMain::OnCtlColorStatic(HDC ADC, HWND AControl) const {
  // The two panels get the panel colours; every other static, labels included, gets the window's.
  const bool panel = AControl == FindControl(L"pnlVersionPanel") || AControl == FindControl(L"pnlCopyrightPanel");
  if (const TStyle* style = StyleManager().Active()) {
    const COLORREF background = panel ? style->Panel : style->Window;
    ::SetTextColor(ADC, panel ? style->PanelText : style->WindowText);
    ::SetBkColor(ADC, background);
    return reinterpret_cast<LRESULT>(StyleManager().Brush(background));
  }
  const int background = panel ? COLOR_WINDOW : COLOR_BTNFACE;
  ::SetTextColor(ADC, ::GetSysColor(COLOR_WINDOWTEXT));
  ::SetBkColor(ADC, ::GetSysColor(background));
  // System colour brushes belong to the system and need no freeing.
  return reinterpret_cast<LRESULT>(::GetSysColorBrush(background));
}

bool TfrmMain::OnDrawItem(const DRAWITEMSTRUCT& AItem) const {
  const TStyle* style = StyleManager().Active();
  if (AItem.CtlType == ODT_BUTTON && style != nullptr) {
    DrawGlowButton(AItem, *style);
    return true;
  }
  if (AItem.CtlType == ODT_STATIC && AItem.hwndItem == FindControl(L"imgIcon")) {
    ::FillRect(AItem.hDC, &AItem.rcItem,
               style != nullptr ? StyleManager().Brush(style->Window) : ::GetSysColorBrush(COLOR_BTNFACE));
    DrawTransparentBitmap(AItem.hDC, AItem.rcItem.left, AItem.rcItem.top, static_cast<HBITMAP>(FPicture.Get()));
    return true;
  }
  // False lets WndProc pass the message on to DefWindowProcW.
  return false;
}

LRESULT TfrmMain::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  switch (AMsg) {
    case WM_COMMAND:
      // Only clicks reach the handlers; other notifications fall through to the default procedure.
      if (HIWORD(AWParam) == BN_CLICKED && LOWORD(AWParam) == Layout::idScan) {
        Application().RunCommand(L"Scan", [this] { btnScanClick(); });
        return 0;
      }
      if (HIWORD(AWParam) == BN_CLICKED && LOWORD(AWParam) == Layout::idExit) {
        Application().RunCommand(L"Exit", [this] { btnExitClick(); });
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC:
      return OnCtlColorStatic(reinterpret_cast<HDC>(AWParam), reinterpret_cast<HWND>(ALParam));
    case WM_CTLCOLORLISTBOX:
      if (const TStyle* style = StyleManager().Active()) {
        ::SetTextColor(reinterpret_cast<HDC>(AWParam), style->ListText);
        ::SetBkColor(reinterpret_cast<HDC>(AWParam), style->List);
        return reinterpret_cast<LRESULT>(StyleManager().Brush(style->List));
      }
      break;
    case WM_ERASEBKGND:
      if (const TStyle* style = StyleManager().Active()) {
        RECT client;
        ::GetClientRect(FHandle, &client);
        ::FillRect(reinterpret_cast<HDC>(AWParam), &client, StyleManager().Brush(style->Window));
        // Returning 1 tells the system the background is erased.
        return 1;
      }
      break;
    case WM_DRAWITEM:
      if (OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(ALParam))) return TRUE;
      break;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(FFont.Get());
    case WM_SETCURSOR:
      // When Apply returns true, returning TRUE stops the default procedure from setting the class
      // cursor.
      if (Screen().Apply()) return TRUE;
      break;
    case WM_DESTROY:
      // Only the main window ends the message loop.
      if (Application().MainWindow() == FHandle) ::PostQuitMessage(0);
      break;
    case WM_NCDESTROY: {
      // The handle is kept locally because FHandle is cleared before the default procedure needs
      // it. Clearing the user data makes any later message go straight to DefWindowProcW.
      const HWND wnd = FHandle;
      ::SetWindowLongPtrW(wnd, GWLP_USERDATA, 0);
      FHandle = nullptr;
      FControls.clear();
      return ::DefWindowProcW(wnd, AMsg, AWParam, ALParam);
    }
    default:
      break;
  }
  return ::DefWindowProcW(FHandle, AMsg, AWParam, ALParam);
}

LRESULT CALLBACK TfrmMain::StaticWndProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  // WM_NCCREATE is the first message carrying lpCreateParams; messages before it find no form and
  // get default handling.
  if (AMsg == WM_NCCREATE) {
    auto* form = static_cast<TfrmMain*>(reinterpret_cast<CREATESTRUCTW*>(ALParam)->lpCreateParams);
    form->FHandle = AWnd;
    ::SetWindowLongPtrW(AWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TfrmMain*>(::GetWindowLongPtrW(AWnd, GWLP_USERDATA));
  if (form == nullptr) return ::DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  try {
    return form->WndProc(AMsg, AWParam, ALParam);
  } catch (...) {
    // Nothing may unwind through the system's code that called us.
    Application().HandleException(std::current_exception(), L"");
    return 0;
  }
}
