/*
 * Builds the crash dialog as an in-memory template and runs it modally. BuildTemplate lays out an
 * icon, two text lines, a row of five buttons and a report box without WS_VISIBLE that starts
 * exactly at the collapsed height. ShowCrashDialog passes the content's address through
 * DialogBoxIndirectParamW. WM_INITDIALOG stores it in DWLP_USER and fills the controls, and
 * WM_COMMAND reads it back to run Send, expand the report or end the dialog with a TCrashChoice. A
 * process-wide hook sees the dialog right after initialization.
 */
#include "app/CrashDialog.h"

#include <vector>

#include "app/MessagePath.h"

namespace {

// Sizes in dialog units.
constexpr short kWidth = 294;
// The report box starts at y 78, equal to this height, so ShowReport grows the window by 196 - 78
// = 118 units to reveal it.
constexpr short kCollapsedHeight = 78;
constexpr short kExpandedHeight = 196;
constexpr short kButtonTop = 56;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
// Five buttons 50 wide and 56 apart: the last starts at 10 + 4 * 56 = 234 and ends at 284, leaving
// 10 units to the 294 width.
constexpr short kButtonStep = 56;

// Empty until SetCrashDialogHook installs a function.
TCrashDialogHook& Hook() {
  static TCrashDialogHook hook;
  return hook;
}

// An in-memory dialog template: the dialog needs no resource of its own, so that it also
// works in a program whose resources are damaged.
class TDialogTemplate {
public:
  // Writes the DLGTEMPLATE header as 16-bit words: style, extended style, item count, position and
  // size, then menu, class and caption, then point size and font name, which DS_SHELLFONT
  // requires. FCountAt remembers the count's slot so that Item can raise it.
  TDialogTemplate(DWORD AStyle, short ACx, short ACy, const std::wstring& ACaption) {
    Dword(AStyle);
    Dword(0);  // extended style
    FCountAt = FWords.size();
    Word(0);  // number of items, counted as they come
    // x and y stay zero; DS_CENTER places the dialog.
    Word(0), Word(0), Word(static_cast<WORD>(ACx)), Word(static_cast<WORD>(ACy));
    Word(0), Word(0);  // no menu, the standard dialog class
    Text(ACaption);
    Word(8);
    Text(L"MS Shell Dlg");
  }

  void Item(WORD AClassAtom, int AId, const std::wstring& AText, DWORD AStyle, short AX, short AY, short ACx,
            short ACy) {
    // Each item template must start on a DWORD boundary, which here means an even number of words
    // before it.
    Align();
    Dword(AStyle | WS_CHILD);
    Dword(0);
    Word(static_cast<WORD>(AX)), Word(static_cast<WORD>(AY)), Word(static_cast<WORD>(ACx)),
        Word(static_cast<WORD>(ACy));
    Word(static_cast<WORD>(AId));
    // 0xFFFF followed by an atom names a predefined class in place of a class-name string.
    Word(0xFFFF), Word(AClassAtom);
    Text(AText);
    Word(0);  // no creation data
    ++FWords[FCountAt];
  }

  // Points into FWords, so it is valid only while this object lives and no further word is added.
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(FWords.data()); }

private:
  void Word(WORD AValue) { FWords.push_back(AValue); }
  void Dword(DWORD AValue) { Word(LOWORD(AValue)), Word(HIWORD(AValue)); }
  void Text(const std::wstring& AText) {
    for (wchar_t c : AText) Word(static_cast<WORD>(c));
    Word(0);
  }
  void Align() {
    if (FWords.size() % 2 != 0) Word(0);  // items start on a DWORD boundary
  }

  std::vector<WORD> FWords;
  std::size_t FCountAt = 0;
};

constexpr WORD kButton = 0x0080;
constexpr WORD kEdit = 0x0081;
constexpr WORD kStatic = 0x0082;

TDialogTemplate BuildTemplate() {
  using namespace CrashDialog;
  TDialogTemplate t(DS_SHELLFONT | DS_MODALFRAME | DS_CENTER | DS_SETFOREGROUND | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                    kWidth, kCollapsedHeight, ProgramCaption());
  t.Item(kStatic, idIcon, L"", SS_ICON | WS_VISIBLE, 10, 10, 21, 20);
  t.Item(kStatic, idMessage, kCrashDialogText, SS_LEFT | SS_NOPREFIX | WS_VISIBLE, 40, 10, 244, 10);
  t.Item(kStatic, idSavedTo, L"", SS_LEFT | SS_NOPREFIX | WS_VISIBLE, 40, 24, 244, 26);
  const struct {
    int Id;
    const wchar_t* Text;
  } buttons[] = {{idSend, L"&Send"}, {idShow, L"S&how"}, {idContinue, L"&Continue"}, {idRestart, L"&Restart"},
                 {idClose, L"C&lose"}};
  short x = 10;
  for (const auto& button : buttons) {
    t.Item(kButton, button.Id, button.Text, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, x, kButtonTop, kButtonWidth,
           kButtonHeight);
    x = static_cast<short>(x + kButtonStep);
  }
  t.Item(kEdit, idReport, L"",
         ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 10, 78, kWidth - 20,
         kExpandedHeight - 78 - 8);
  return t;
}

// Null until WM_INITDIALOG: the controls may notify before it.
const TCrashDialogContent* ContentOf(HWND ADialog) {
  return reinterpret_cast<const TCrashDialogContent*>(::GetWindowLongPtrW(ADialog, DWLP_USER));
}

void ShowReport(HWND ADialog) {
  HWND report = ::GetDlgItem(ADialog, CrashDialog::idReport);
  // Grows the window only the first time; later presses of Show just move the focus to the report.
  if (!::IsWindowVisible(report)) {
    // Converts the 118-unit growth to pixels with the dialog's own font metrics; only bottom is
    // used.
    RECT grow{0, 0, 0, kExpandedHeight - kCollapsedHeight};
    ::MapDialogRect(ADialog, &grow);
    RECT frame;
    ::GetWindowRect(ADialog, &frame);
    ::SetWindowPos(ADialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + grow.bottom,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(report, SW_SHOW);
  }
  ::SendMessageW(ADialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(report), TRUE);
}

void Initialize(HWND ADialog, const TCrashDialogContent& AContent) {
  using namespace CrashDialog;
  ::SetWindowLongPtrW(ADialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&AContent));
  ::SendDlgItemMessageW(ADialog, idIcon, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconW(nullptr, IDI_ERROR)), 0);
  // An empty SavedTo means SaveReport could not write the file.
  const std::wstring savedTo = AContent.SavedTo.empty() ? std::wstring(L"The report could not be saved.")
                                                        : L"The report is saved in:\n" + AContent.SavedTo;
  ::SetDlgItemTextW(ADialog, idSavedTo, savedTo.c_str());
  ::SetDlgItemTextW(ADialog, idReport, AContent.ReportText.c_str());
  ::EnableWindow(::GetDlgItem(ADialog, idContinue), AContent.CanContinue);
  // When continuing is not allowed, the Continue button is disabled and Close becomes the button
  // Enter presses.
  const int defaultButton = AContent.CanContinue ? idContinue : idClose;
  ::SendMessageW(ADialog, DM_SETDEFID, static_cast<WPARAM>(defaultButton), 0);
  ::SetFocus(::GetDlgItem(ADialog, defaultButton));
}

INT_PTR CALLBACK DialogProc(HWND ADialog, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  using namespace CrashDialog;
  try {
    switch (AMsg) {
      case WM_INITDIALOG:
        // ALParam is the content address that ShowCrashDialog gave to DialogBoxIndirectParamW.
        Initialize(ADialog, *reinterpret_cast<const TCrashDialogContent*>(ALParam));
        if (Hook()) Hook()(ADialog);
        return FALSE;  // the focus is set
      case WM_COMMAND: {
        const TCrashDialogContent* found = ContentOf(ADialog);
        // Controls may send WM_COMMAND before WM_INITDIALOG has stored the content; those commands
        // are ignored.
        if (found == nullptr) return FALSE;
        const TCrashDialogContent& content = *found;
        switch (LOWORD(AWParam)) {
          case idSend:
            if (content.Send) content.Send(ADialog);
            return TRUE;
          case idShow:
            ShowReport(ADialog);
            return TRUE;
          case idContinue:
            // Ignored when continuing is not allowed, whatever sent the command.
            if (content.CanContinue) ::EndDialog(ADialog, ccContinue);
            return TRUE;
          case idRestart:
            ::EndDialog(ADialog, ccRestart);
            return TRUE;
          case idClose:
            ::EndDialog(ADialog, ccClose);
            return TRUE;
          case IDCANCEL:  // Esc and the close box leave things as they are, where possible
            ::EndDialog(ADialog, content.CanContinue ? ccContinue : ccClose);
            return TRUE;
          default:
            return FALSE;
        }
      }
      default:
        return FALSE;
    }
  } catch (...) {
    // Nothing unwinds through the dialog manager; the dialog simply stays as it is.
    return FALSE;
  }
}

}  // namespace

TCrashChoice ShowCrashDialog(HWND AOwner, const TCrashDialogContent& AContent) noexcept {
  // Any result other than the three choices, such as -1 from a failed DialogBoxIndirectParamW, or
  // an exception while building the template, ends here.
  const TCrashChoice fallback = AContent.CanContinue ? ccContinue : ccClose;
  try {
    const TDialogTemplate dialog = BuildTemplate();
    const INT_PTR result = ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), dialog.Get(), AOwner, DialogProc,
                                                     reinterpret_cast<LPARAM>(&AContent));
    // ccContinue, ccRestart and ccClose are 0, 1 and 2, the same values that DialogProc passes to
    // EndDialog.
    if (result == ccContinue || result == ccRestart || result == ccClose) return static_cast<TCrashChoice>(result);
  } catch (...) {
  }
  return fallback;
}

TCrashDialogHook SetCrashDialogHook(TCrashDialogHook AHook) {
  // Passing an empty function removes the hook.
  TCrashDialogHook previous = std::move(Hook());
  Hook() = std::move(AHook);
  return previous;
}
