// Keeps the test prefix's desktop alive between test processes: one hidden window, then
// it sleeps until the Wine server ends it. Creating the window starts the desktop; once it
// exists, the file named by the argument (if any) is created, so that the test script can
// wait for the desktop before any test starts and none of them starts it instead.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  ::CreateWindowExW(0, L"STATIC", L"kavrel-idle", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (argc > 1) {
    const HANDLE ready =
        ::CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready != INVALID_HANDLE_VALUE) ::CloseHandle(ready);
  }
  for (;;) ::Sleep(INFINITE);
}
