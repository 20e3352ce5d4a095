#pragma once
// Typed look-up of an exported function. The type comes from the SDK declaration
// (decltype(&::Name)), so the calling convention is always the declared one.
#include <windows.h>

template <typename Fn>
Fn GetProcAddressAs(HMODULE AModule, const char* AName) noexcept {
  if (AModule == nullptr) return nullptr;
  // Through a plain function pointer: casting FARPROC straight to Fn draws a warning.
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(::GetProcAddress(AModule, AName)));
}
