// Keeps the test prefix's desktop alive between test processes: one hidden window, then
// it sleeps until the Wine server ends it.
#include <windows.h>

int main() {
  ::CreateWindowExW(0, L"STATIC", L"kavrel-idle", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  for (;;) ::Sleep(INFINITE);
}
