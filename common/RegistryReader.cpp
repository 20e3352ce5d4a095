/*
 * Reads string values and subkey names through the one HKEY_LOCAL_MACHINE key the reader holds
 * open; with none open, ReadString gives empty text and GetKeyNames an empty list. Both ask for a
 * size first, then retry while the data outgrows the buffer.
 */
#include "common/RegistryReader.h"

#include <algorithm>

#include "common/Errors.h"
#include "common/Wow64.h"

REGSAM TRegistryReader::AccessMask() {
  // KEY_WOW64_64KEY makes a 32-bit process under WOW64 read the 64-bit view.
  return KEY_READ | (ProcessRunsUnderWow64() ? KEY_WOW64_64KEY : 0);
}

bool TRegistryReader::OpenKeyReadOnly(const std::wstring& APath) {
  CloseKey();
  // RegOpenKeyExW wants a subkey path without a leading backslash, so \SYSTEM is opened as SYSTEM.
  const std::size_t start = APath.find_first_not_of(L'\\');
  const std::wstring relative = start == std::wstring::npos ? std::wstring() : APath.substr(start);
  return ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, relative.c_str(), 0, AccessMask(), FKey.Receive()) ==
         ERROR_SUCCESS;
}

std::wstring TRegistryReader::ReadString(const std::wstring& AName) const {
  if (!FKey) return {};
  DWORD type = 0;
  DWORD size = 0;
  if (::RegQueryValueExW(FKey.Get(), AName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return {};
  if (type != REG_SZ && type != REG_EXPAND_SZ)
    throw ERegistryException(L"Invalid data type for '" + AName + L"'");

  // The stored data is outside input: it may lack its NUL, have an odd byte count, or
  // change between the two calls. Read into a zeroed buffer with room for a NUL.
  std::vector<wchar_t> buffer;
  LONG status = ERROR_MORE_DATA;
  while (status == ERROR_MORE_DATA) {
    // One extra unit covers an odd byte count and one stays outside the bytes offered, so a NUL
    // always follows: 10 bytes give 7 units, with 12 bytes offered.
    buffer.assign(size / sizeof(wchar_t) + 2, L'\0');
    DWORD bytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
    status = ::RegQueryValueExW(FKey.Get(), AName.c_str(), nullptr, &type,
                                reinterpret_cast<BYTE*>(buffer.data()), &bytes);
    // After ERROR_MORE_DATA the call has written back the size it now needs, which sizes the next
    // pass.
    size = bytes;
  }
  if (status != ERROR_SUCCESS) return {};
  if (type != REG_SZ && type != REG_EXPAND_SZ)
    throw ERegistryException(L"Invalid data type for '" + AName + L"'");
  // The text ends at the reported byte count or the first NUL, whichever comes first.
  const std::size_t units = std::min<std::size_t>(size / sizeof(wchar_t), buffer.size() - 1);
  const auto end = std::find(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(units), L'\0');
  return std::wstring(buffer.begin(), end);
}

std::vector<std::wstring> TRegistryReader::GetKeyNames() const {
  std::vector<std::wstring> names;
  if (!FKey) return names;
  DWORD count = 0;
  DWORD maxLength = 0;
  if (::RegQueryInfoKeyW(FKey.Get(), nullptr, nullptr, nullptr, &count, &maxLength, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return names;
  std::vector<wchar_t> buffer(maxLength + 1);
  for (DWORD index = 0;;) {
    // Reset on each pass, since RegEnumKeyExW overwrites it with the name's length.
    DWORD length = static_cast<DWORD>(buffer.size());
    const LONG status =
        ::RegEnumKeyExW(FKey.Get(), index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_MORE_DATA) {
      buffer.resize(buffer.size() * 2);  // a key added since the size query
      continue;
    }
    if (status != ERROR_SUCCESS) break;
    names.emplace_back(buffer.data(), length);
    ++index;
  }
  return names;
}
