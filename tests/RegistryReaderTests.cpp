/*
 * Checks TRegistryReader against keys and values written into the scratch registry. Most tests
 * write with TScratchRegistry, then open with OpenKeyReadOnly and read with ReadString or
 * GetKeyNames. Each test gets a fresh fixture, so no value written in one test is seen in another.
 */
#include <gtest/gtest.h>

#include "common/Errors.h"
#include "common/RegistryReader.h"
#include "tests/RegistryFixture.h"

namespace {

const std::wstring kKey = L"SOFTWARE\\Kavrel\\Reader";

class RegistryReaderTest : public ::testing::Test {
protected:
  TScratchRegistry Registry;
  TRegistryReader Reader;
};

TEST_F(RegistryReaderTest, OpensFromTheRootWithOrWithoutLeadingBackslash) {
  Registry.SetString(kKey, L"Name", L"value");
  ASSERT_TRUE(Reader.OpenKeyReadOnly(kKey));
  EXPECT_EQ(Reader.ReadString(L"Name"), L"value");
  // The same key opened again with a leading backslash must give the same value.
  ASSERT_TRUE(Reader.OpenKeyReadOnly(L"\\" + kKey));
  EXPECT_EQ(Reader.ReadString(L"Name"), L"value");
}

TEST_F(RegistryReaderTest, MissingKeyIsAFailedOpenAndIsNotCreated) {
  EXPECT_FALSE(Reader.OpenKeyReadOnly(L"\\SOFTWARE\\Kavrel\\Missing"));
  EXPECT_FALSE(Reader.HasOpenKey());
  // A second failed open shows that the first one created nothing.
  EXPECT_FALSE(Reader.OpenKeyReadOnly(L"\\SOFTWARE\\Kavrel\\Missing"));  // still not there
  EXPECT_EQ(Reader.ReadString(L"Anything"), L"");
  EXPECT_TRUE(Reader.GetKeyNames().empty());
}

TEST_F(RegistryReaderTest, AFailedOpenClosesThePreviousKey) {
  Registry.SetString(kKey, L"Name", L"value");
  ASSERT_TRUE(Reader.OpenKeyReadOnly(kKey));
  // After a failed open, reads must not fall back to the key that was open before.
  EXPECT_FALSE(Reader.OpenKeyReadOnly(L"SOFTWARE\\Kavrel\\Missing"));
  EXPECT_EQ(Reader.ReadString(L"Name"), L"");
}

TEST_F(RegistryReaderTest, MissingValueReadsAsEmpty) {
  Registry.CreateKey(kKey);
  ASSERT_TRUE(Reader.OpenKeyReadOnly(kKey));
  EXPECT_EQ(Reader.ReadString(L"Description"), L"");
}

TEST_F(RegistryReaderTest, ExpandableStringIsAString) {
  const std::wstring text = L"%SystemRoot%\\x";
  const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
  // The byte count covers the text and its NUL, two bytes per character.
  Registry.SetRaw(kKey, L"Path", REG_EXPAND_SZ, {bytes, bytes + (text.size() + 1) * 2});
  ASSERT_TRUE(Reader.OpenKeyReadOnly(kKey));
  EXPECT_EQ(Reader.ReadString(L"Path"), text);
}

TEST_F(RegistryReaderTest, NonStringValueRaisesWithTheValueName) {
  Registry.SetDword(kKey, L"Description", 7);
  // An empty UTF-16 multi-string, "a" followed by two NULs, is a string type that ReadString must
  // still refuse.
  Registry.SetRaw(kKey, L"Multi", REG_MULTI_SZ, {'a', 0, 0, 0, 0, 0});
  ASSERT_TRUE(Reader.OpenKeyReadOnly(kKey));
  try {
    Reader.ReadString(L"Description");
    FAIL() << "no error raised";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), L"Invalid data type for 'Description'");
  }
  EXPECT_THROW(Reader.ReadString(L"Multi"), ERegistryException);
}

TEST_F(RegistryReaderTest, UnterminatedAndOddSizedStringsAreReadSafely) {
  // "abc" with no NUL, then "abc" with a stray odd byte, then text with an inner NUL.
  Registry.SetRaw(kKey, L"NoNul", REG_SZ, {'a', 0, 'b', 0, 'c', 0});
  // Seven bytes: the last odd byte does not make a whole character and is dropped.
  Registry.SetRaw(kKey, L"Odd", REG_SZ, {'a', 0, 'b', 0, 'c', 0, 'd'});
  // Reading stops at the first NUL, so only "a" comes back.
  Registry.SetRaw(kKey, L"Inner", REG_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0});
  Registry.SetRaw(kKey, L"Empty", REG_SZ, {});
  ASSERT_TRUE(Reader.OpenKeyReadOnly(kKey));
  EXPECT_EQ(Reader.ReadString(L"NoNul"), L"abc");
  EXPECT_EQ(Reader.ReadString(L"Odd"), L"abc");
  EXPECT_EQ(Reader.ReadString(L"Inner"), L"a");
  EXPECT_EQ(Reader.ReadString(L"Empty"), L"");
}

TEST_F(RegistryReaderTest, KeyNamesComeInRegistryOrder) {
  // The long name checks that GetKeyNames is not limited to the length of the short names.
  for (const wchar_t* name : {L"0001", L"0000", L"0010", L"A-very-long-subkey-name-beyond-the-others"})
    Registry.CreateKey(kKey + L"\\" + name);
  ASSERT_TRUE(Reader.OpenKeyReadOnly(kKey));
  const std::vector<std::wstring> names = Reader.GetKeyNames();
  // The order RegEnumKeyExW gives, whatever it is.
  std::vector<std::wstring> expected;
  TRegKey key;
  // HKEY_LOCAL_MACHINE here is the redirected scratch key, so this reads the same keys the reader
  // sees.
  ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey.c_str(), 0, KEY_READ, key.Receive()), ERROR_SUCCESS);
  wchar_t buffer[256];
  for (DWORD i = 0;; ++i) {
    DWORD length = 256;
    if (::RegEnumKeyExW(key.Get(), i, buffer, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    expected.emplace_back(buffer, length);
  }
  EXPECT_EQ(expected.size(), 4u);
  EXPECT_EQ(names, expected);
}

TEST_F(RegistryReaderTest, AccessMaskIsReadOnly) {
  // A 64-bit process is never under WOW64, so the plain read mask applies.
  EXPECT_EQ(TRegistryReader::AccessMask(), static_cast<REGSAM>(0x20019));
}

}  // namespace
