// Used by the run script: waits for Kavrel's main window, then presses its Scan button.
// SendMessage returns only after the click has been handled, so the Scan is over when
// this program ends. Argument: seconds to wait for the window (default 30).
#include <windows.h>

#include <cstdlib>

namespace {

BOOL CALLBACK FindScan(HWND AWnd, LPARAM AFound) {
  wchar_t text[16] = {};
  ::GetWindowTextW(AWnd, text, 16);
  if (::lstrcmpW(text, L"Scan") != 0) return TRUE;
  *reinterpret_cast<HWND*>(AFound) = AWnd;
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  for (int i = 0; i < seconds * 10; ++i) {
    HWND main = ::FindWindowW(L"TfrmMain", L"Kavrel");
    HWND scan = nullptr;
    if (main != nullptr) ::EnumChildWindows(main, FindScan, reinterpret_cast<LPARAM>(&scan));
    if (scan != nullptr) {
      ::SendMessageW(scan, BM_CLICK, 0, 0);
      return 0;
    }
    if (main != nullptr && i > 20) return 0;  // a window without Scan: nothing to press
    ::Sleep(100);
  }
  return 1;
}
