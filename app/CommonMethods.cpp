/*
 * Reads a file's fixed version record and formats it, and finds the running executable's path by
 * growing a buffer until the whole name fits.
 */
#include "app/CommonMethods.h"

#include <windows.h>

#include <vector>

#include "common/VersionReader.h"

namespace {

struct TFileVersion {
  unsigned Major = 0;
  unsigned Minor = 0;
  unsigned Release = 0;
};

// Any failure leaves all three parts zero, which formats as 0.0.0.
TFileVersion ReadFileVersion(const std::wstring& AFileName) {
  TFileVersion version;
  TVersionReader reader;  // lives for this call only
  if (!reader.Read(AFileName)) return version;
  const VS_FIXEDFILEINFO* fixed = reader.FixedInfo();
  if (fixed == nullptr) return version;
  version.Major = HIWORD(fixed->dwFileVersionMS);
  version.Minor = LOWORD(fixed->dwFileVersionMS);
  // The fourth part, in the low word of dwFileVersionLS, is dropped.
  version.Release = HIWORD(fixed->dwFileVersionLS);
  return version;
}

}  // namespace

std::wstring GetFileVersionString(const std::wstring& AFileName) {
  const TFileVersion v = ReadFileVersion(AFileName);
  return std::to_wstring(v.Major) + L"." + std::to_wstring(v.Minor) + L"." + std::to_wstring(v.Release);
}

std::wstring ExecutablePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    // A length equal to the buffer size means the name was truncated, so the buffer grows to 520,
    // then 1040 and so on, and the call is repeated.
    buffer.resize(buffer.size() * 2);  // the path was cut short
  }
}
