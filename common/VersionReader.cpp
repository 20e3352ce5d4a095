/*
 * Reads a file's version record into a private byte copy and answers queries on that copy through
 * version.dll functions bound at run time. Read must succeed before FixedInfo or StringValue
 * return anything. A failed Read leaves the copy empty, so both of them then answer null or empty.
 * The three function pointers are looked up once per process, and the library module is never
 * freed.
 */
#include "common/VersionReader.h"

#include <algorithm>

#include "common/ProcAddress.h"
#include "common/SystemLibrary.h"

namespace {

struct TVersionLibrary {
  decltype(&::GetFileVersionInfoSizeW) GetFileVersionInfoSizeW = nullptr;
  decltype(&::GetFileVersionInfoW) GetFileVersionInfoW = nullptr;
  decltype(&::VerQueryValueW) VerQueryValueW = nullptr;
};

// Bound once and kept for the life of the process.
const TVersionLibrary& VersionLibrary() {
  // A function-local static is initialised once, even when the first calls come at the same time,
  // so the lookups run a single time.
  static const TVersionLibrary library = [] {
    TVersionLibrary l;
    const HMODULE module = LoadSystemLibrary(L"version.dll");
    l.GetFileVersionInfoSizeW = GetProcAddressAs<decltype(&::GetFileVersionInfoSizeW)>(module, "GetFileVersionInfoSizeW");
    l.GetFileVersionInfoW = GetProcAddressAs<decltype(&::GetFileVersionInfoW)>(module, "GetFileVersionInfoW");
    l.VerQueryValueW = GetProcAddressAs<decltype(&::VerQueryValueW)>(module, "VerQueryValueW");
    return l;
  }();
  return library;
}

}  // namespace

bool TVersionReader::Read(const std::wstring& AFileName) {
  FData.clear();
  const TVersionLibrary& api = VersionLibrary();
  // If the library or any function is not found, Read fails and FData stays empty; that empty copy
  // is what keeps FixedInfo and StringValue from calling through a null pointer.
  if (api.GetFileVersionInfoSizeW == nullptr || api.GetFileVersionInfoW == nullptr || api.VerQueryValueW == nullptr)
    return false;
  DWORD ignored = 0;
  const DWORD size = api.GetFileVersionInfoSizeW(AFileName.c_str(), &ignored);
  if (size == 0) return false;
  std::vector<BYTE> data(size);
  if (!api.GetFileVersionInfoW(AFileName.c_str(), 0, size, data.data())) return false;
  FData = std::move(data);
  return true;
}

const VS_FIXEDFILEINFO* TVersionReader::FixedInfo() const {
  if (FData.empty()) return nullptr;
  void* value = nullptr;
  UINT length = 0;
  if (!VersionLibrary().VerQueryValueW(FData.data(), L"\\", &value, &length) || value == nullptr ||
      length < sizeof(VS_FIXEDFILEINFO))
    return nullptr;
  return static_cast<const VS_FIXEDFILEINFO*>(value);
}

std::wstring TVersionReader::StringValue(const std::wstring& APath) const {
  if (FData.empty()) return {};
  void* value = nullptr;
  UINT length = 0;
  if (!VersionLibrary().VerQueryValueW(FData.data(), APath.c_str(), &value, &length) || value == nullptr ||
      length == 0)
    return {};
  // The value lies inside our copy of the record; never read past the length it gives.
  const auto* text = static_cast<const wchar_t*>(value);
  return std::wstring(text, std::find(text, text + length, L'\0'));
}
