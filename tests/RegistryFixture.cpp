/*
 * Gives each test its own registry: a key under HKEY_CURRENT_USER\Software\KavrelTests, named
 * after the process id and tick count, stands in for HKEY_LOCAL_MACHINE in this process until the
 * fixture ends. Open creates any missing key below it, and every setter writes through Open.
 * Failures are reported to gtest with ADD_FAILURE rather than thrown, so a test goes on and fails
 * at its own checks.
 */
#include "tests/RegistryFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr wchar_t kScratchParent[] = L"Software\\KavrelTests";

}  // namespace

TScratchRegistry::TScratchRegistry()
    : FScratchPath(std::wstring(kScratchParent) + L"\\" + std::to_wstring(::GetCurrentProcessId()) +
                   L"-" + std::to_wstring(::GetTickCount64())) {
  ::RegDeleteTreeW(HKEY_CURRENT_USER, FScratchPath.c_str());
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, FScratchPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        FScratch.Receive(), nullptr) != ERROR_SUCCESS)
    ADD_FAILURE() << "cannot create the scratch registry key";
  if (::RegOverridePredefKey(HKEY_LOCAL_MACHINE, FScratch.Get()) != ERROR_SUCCESS)
    ADD_FAILURE() << "cannot redirect HKEY_LOCAL_MACHINE";
}

TScratchRegistry::~TScratchRegistry() {
  ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  FScratch.Reset();
  ::RegDeleteTreeW(HKEY_CURRENT_USER, FScratchPath.c_str());
}

TRegKey TScratchRegistry::Open(const std::wstring& APath) {
  TRegKey key;
  // On failure the returned key holds no handle; a later RegSetValueExW on it fails too and adds a
  // second failure.
  if (::RegCreateKeyExW(FScratch.Get(), APath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Receive(),
                        nullptr) != ERROR_SUCCESS)
    ADD_FAILURE() << "cannot create scratch key";
  return key;
}

void TScratchRegistry::CreateKey(const std::wstring& APath) { Open(APath); }

void TScratchRegistry::DeleteKey(const std::wstring& APath) { ::RegDeleteTreeW(FScratch.Get(), APath.c_str()); }

void TScratchRegistry::SetString(const std::wstring& APath, const std::wstring& AName,
                                 const std::wstring& AValue) {
  const auto* bytes = reinterpret_cast<const BYTE*>(AValue.c_str());
  // The terminating NUL is stored too: "ab" is written as 6 bytes.
  SetRaw(APath, AName, REG_SZ, std::vector<BYTE>(bytes, bytes + (AValue.size() + 1) * sizeof(wchar_t)));
}

void TScratchRegistry::SetDword(const std::wstring& APath, const std::wstring& AName, std::uint32_t AValue) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&AValue);
  SetRaw(APath, AName, REG_DWORD, std::vector<BYTE>(bytes, bytes + sizeof(AValue)));
}

void TScratchRegistry::SetRaw(const std::wstring& APath, const std::wstring& AName, DWORD AType,
                              const std::vector<BYTE>& AData) {
  TRegKey key = Open(APath);
  if (::RegSetValueExW(key.Get(), AName.c_str(), 0, AType, AData.data(), static_cast<DWORD>(AData.size())) !=
      ERROR_SUCCESS)
    ADD_FAILURE() << "cannot write scratch value";
}
