/*
 * Path helpers that ask the system directly, each into a MAX_PATH buffer that cuts longer paths
 * short.
 */
#include "tests/ModuleFiles.h"

#include <cwctype>

std::wstring Lower(std::wstring AText) {
  // Folds each character with towlower under the current C locale.
  for (wchar_t& c : AText) c = static_cast<wchar_t>(std::towlower(c));
  return AText;
}

std::wstring ModulePath(HMODULE AModule) {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(AModule, path, MAX_PATH);
  return path;
}

std::wstring SystemDirectory() {
  wchar_t path[MAX_PATH] = {};
  ::GetSystemDirectoryW(path, MAX_PATH);
  return path;
}
