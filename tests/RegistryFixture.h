#pragma once
// A scratch registry for one test: HKEY_LOCAL_MACHINE is redirected to a fresh key of
// the test's own for the fixture's life, then the key is deleted. No test touches the
// machine's real keys.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/UniqueHandle.h"

class TScratchRegistry {
public:
  TScratchRegistry();
  ~TScratchRegistry();
  TScratchRegistry(const TScratchRegistry&) = delete;
  TScratchRegistry& operator=(const TScratchRegistry&) = delete;

  // Paths are relative to the redirected HKEY_LOCAL_MACHINE; missing keys are created.
  void CreateKey(const std::wstring& APath);
  void DeleteKey(const std::wstring& APath);
  void SetString(const std::wstring& APath, const std::wstring& AName, const std::wstring& AValue);
  void SetDword(const std::wstring& APath, const std::wstring& AName, std::uint32_t AValue);
  // Raw data of any type, for values that are not well-formed.
  void SetRaw(const std::wstring& APath, const std::wstring& AName, DWORD AType,
              const std::vector<BYTE>& AData);

private:
  TRegKey Open(const std::wstring& APath);

  std::wstring FScratchPath;
  TRegKey FScratch;
};
