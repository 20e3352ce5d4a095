#include <windows.h>

#include <gtest/gtest.h>

#include <cwctype>

#include "common/SystemLibrary.h"
#include "common/UniqueHandle.h"

namespace {

std::wstring Lower(std::wstring AText) {
  for (wchar_t& c : AText) c = static_cast<wchar_t>(std::towlower(c));
  return AText;
}

std::wstring ModulePath(HMODULE AModule) {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(AModule, path, MAX_PATH);
  return path;
}

TEST(SystemLibrary, LoadsFromTheSystemDirectory) {
  const TModule module(LoadSystemLibrary(L"version.dll"));
  ASSERT_TRUE(module);
  EXPECT_EQ(Lower(ModulePath(module.Get())), Lower(SystemDirectoryPath(L"version.dll")));
}

TEST(SystemLibrary, AMissingLibraryIsNull) {
  EXPECT_EQ(LoadSystemLibrary(L"no-such-kavrel-library.dll"), nullptr);
}

}  // namespace
