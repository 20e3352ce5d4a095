/*
 * Checks that LoadSystemLibrary loads from SystemDirectory() and not from a search path, that
 * SystemDirectoryPath joins the directory and the name, and that an unknown name gives null.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "common/SystemLibrary.h"
#include "common/UniqueHandle.h"
#include "tests/ModuleFiles.h"

namespace {

TEST(SystemLibrary, LoadsFromTheSystemDirectory) {
  const TModule module(LoadSystemLibrary(L"version.dll"));
  ASSERT_TRUE(module);
  // Both sides are lowered before comparing, since paths may differ in letter case.
  EXPECT_EQ(Lower(ModulePath(module.Get())), Lower(SystemDirectory() + L"\\version.dll"));
  EXPECT_EQ(Lower(SystemDirectoryPath(L"version.dll")), Lower(SystemDirectory() + L"\\version.dll"));
}

TEST(SystemLibrary, AMissingLibraryIsNull) {
  EXPECT_EQ(LoadSystemLibrary(L"no-such-kavrel-library.dll"), nullptr);
}

}  // namespace
