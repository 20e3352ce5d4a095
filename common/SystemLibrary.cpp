#include "common/SystemLibrary.h"

#include <vector>

std::wstring SystemDirectoryPath(const wchar_t* AName) {
  std::vector<wchar_t> buffer(MAX_PATH);
  UINT length = ::GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
  if (length >= buffer.size()) {
    buffer.resize(length + 1);
    length = ::GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
  }
  if (length == 0 || length >= buffer.size()) return {};
  return std::wstring(buffer.data(), length) + L"\\" + AName;
}

HMODULE LoadSystemLibrary(const wchar_t* AName) noexcept {
  HMODULE module = ::LoadLibraryExW(AName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module != nullptr || ::GetLastError() != ERROR_INVALID_PARAMETER) return module;
  // Systems without the search flags (Vista and 7 before their loader update) refuse
  // the flag; the full path gives the same guarantee there.
  try {
    const std::wstring path = SystemDirectoryPath(AName);
    return path.empty() ? nullptr : ::LoadLibraryExW(path.c_str(), nullptr, 0);
  } catch (...) {
    return nullptr;
  }
}
