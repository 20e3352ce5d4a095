#include "common/Wow64.h"

#include <windows.h>

#include "common/ProcAddress.h"

namespace {

bool AskSystem() {
  // Looked up at run time: systems without it have no WOW64.
  const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  const auto isWow64Process = GetProcAddressAs<decltype(&::IsWow64Process)>(kernel, "IsWow64Process");
  if (isWow64Process == nullptr) return false;
  BOOL wow64 = FALSE;
  return isWow64Process(::GetCurrentProcess(), &wow64) && wow64;
}

}  // namespace

bool ProcessRunsUnderWow64() {
  static const bool wow64 = AskSystem();
  return wow64;
}
