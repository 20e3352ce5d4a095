/*
 * Checks that GetFileVersionString gives the first three parts of a file's version record, and
 * gives 0.0.0 both for a file without one and for a file that does not exist; also checks that
 * ExecutablePath names the running test program.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <ostream>

#include "app/CommonMethods.h"

namespace {

// Joins AName to the running program's directory. If that path has no backslash, find_last_of
// gives npos, npos + 1 wraps to 0, and AName is returned alone.
std::wstring Fixture(const wchar_t* AName) {
  std::wstring path = ExecutablePath();
  return path.substr(0, path.find_last_of(L'\\') + 1) + AName;
}

struct TVersionCase {
  const wchar_t* File;
  const wchar_t* Expected;
};

void PrintTo(const TVersionCase& ACase, std::ostream* AOut) {
  *AOut << std::string(ACase.File, ACase.File + wcslen(ACase.File));
}

class FileVersion : public ::testing::TestWithParam<TVersionCase> {};

TEST_P(FileVersion, GivesMajorMinorRelease) {
  EXPECT_EQ(GetFileVersionString(Fixture(GetParam().File)), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FileVersion,
                         ::testing::Values(TVersionCase{L"version_1_0_0_0.dll", L"1.0.0"},
                                           TVersionCase{L"version_10_2_345_6.dll", L"10.2.345"},
                                           TVersionCase{L"no_version.dll", L"0.0.0"},
                                           TVersionCase{L"missing-file.dll", L"0.0.0"}));

TEST(ExecutablePath, NamesTheRunningProgram) {
  const std::wstring path = ExecutablePath();
  EXPECT_NE(path.find(L"kavrel_app_tests.exe"), std::wstring::npos);
}

}  // namespace
