#include "app/CommonMethods.h"

#include <windows.h>

#include <vector>

namespace {

struct TFileVersion {
  unsigned Major = 0;
  unsigned Minor = 0;
  unsigned Release = 0;
};

TFileVersion ReadFileVersion(const std::wstring& AFileName) {
  TFileVersion version;
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(AFileName.c_str(), &ignored);
  if (size == 0) return version;
  std::vector<BYTE> data(size);
  if (!::GetFileVersionInfoW(AFileName.c_str(), 0, size, data.data())) return version;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || fixed == nullptr ||
      length < sizeof(VS_FIXEDFILEINFO))
    return version;
  version.Major = HIWORD(fixed->dwFileVersionMS);
  version.Minor = LOWORD(fixed->dwFileVersionMS);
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
    buffer.resize(buffer.size() * 2);  // the path was cut short
  }
}
