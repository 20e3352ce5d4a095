/*
 * Checks that Trim removes only code points up to U+0020, that fixed fields stop at the first NUL
 * or at their size, and that UTF-8 conversion round-trips.
 */
#include <gtest/gtest.h>

#include "common/TextConvert.h"

namespace {

TEST(TextConvert, TrimDropsBlanksAndControlsOnly) {
  EXPECT_EQ(Trim(L" \t\r\n name \x01"), L"name");
  // The length constructor keeps the NULs, which Trim removes as controls.
  EXPECT_EQ(Trim(std::wstring(L"\0x\0", 3)), L"x");
  EXPECT_EQ(Trim(L"  "), L"");
  EXPECT_EQ(Trim(L"\u00a0a\u00a0"), L"\u00a0a\u00a0");  // U+00A0 is above U+0020
}

TEST(TextConvert, FixedFieldsStopAtNulOrAtTheirSize) {
  const char ansi[4] = {'a', 'b', 'c', 'd'};  // no NUL inside the field
  EXPECT_EQ(AnsiFieldToWide(ansi, sizeof(ansi)), L"abcd");
  // The field is six bytes, but the conversion stops at the NUL after "ab".
  const char shortAnsi[6] = "ab\0cd";
  EXPECT_EQ(AnsiFieldToWide(shortAnsi, sizeof(shortAnsi)), L"ab");
  const wchar_t wide[3] = {L'x', L'y', L'z'};
  EXPECT_EQ(WideField(wide, 3), L"xyz");
  EXPECT_EQ(WideField(L"x\0y", 3), L"x");
}

TEST(TextConvert, Utf8RoundTrip) {
  const std::wstring text = L"r\u00e9seau \u00d4";
  EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
}

}  // namespace
