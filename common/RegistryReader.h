#pragma once
// Read-only access to keys under HKEY_LOCAL_MACHINE. A 32-bit process running under
// WOW64 reads the 64-bit view. Keys are never created; the open key is closed when
// another is opened, on CloseKey and on destruction.
#include <string>
#include <vector>

#include "common/UniqueHandle.h"

class TRegistryReader {
public:
  TRegistryReader() = default;

  // Opens a key by its path from the root (a leading backslash is allowed). A missing
  // key is no error: the result is false and no key is open.
  bool OpenKeyReadOnly(const std::wstring& APath);
  void CloseKey() noexcept { FKey.Reset(); }
  bool HasOpenKey() const noexcept { return static_cast<bool>(FKey); }

  // The string value AName of the open key; a missing value (or no open key) reads as
  // the empty text. A value of a non-string type raises ERegistryException.
  std::wstring ReadString(const std::wstring& AName) const;
  // Names of the open key's subkeys, in the order the registry lists them.
  std::vector<std::wstring> GetKeyNames() const;

  // The access mask used for every open: KEY_READ, plus KEY_WOW64_64KEY under WOW64.
  static REGSAM AccessMask();

private:
  TRegKey FKey;
};
