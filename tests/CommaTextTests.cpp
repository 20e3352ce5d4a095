/*
 * Checks TStringList's comma text in both directions. A table of texts lists the items
 * SetCommaText should produce, and a round trip writes items that need quoting with GetCommaText
 * and reads them back into a fresh list. Each table row carries a name that PrintTo and the name
 * generator use, so a failure shows the case name instead of raw bytes.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/StringList.h"

namespace {

struct TCommaCase {
  const char* Name;
  const wchar_t* Text;
  std::vector<std::wstring> Items;
};

void PrintTo(const TCommaCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class SetCommaText : public ::testing::TestWithParam<TCommaCase> {};

TEST_P(SetCommaText, SplitsAsDescribed) {
  TStringList list;
  list.Add(L"left over");  // setting always starts from an empty list
  list.SetCommaText(GetParam().Text);
  EXPECT_EQ(list.Items(), GetParam().Items);
}

// Empty and blank-only texts give no items at all, while a lone quoted empty string gives one
// empty item; this difference is what lets an empty list and a list holding one empty item be told
// apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetCommaText,
    ::testing::Values(TCommaCase{"Empty", L"", {}}, TCommaCase{"OnlyBlanks", L"   ", {}},
                      TCommaCase{"TwoAddresses", L"192.168.0.10,10.0.0.5", {L"192.168.0.10", L"10.0.0.5"}},
                      TCommaCase{"BlankSplits", L"a b", {L"a", L"b"}},              // unquoted blank splits
                      TCommaCase{"ControlsSplit", L"a\tb\r\nc", {L"a", L"b", L"c"}},  // so do control characters
                      TCommaCase{"BlanksAroundCommas", L"  a , b  ", {L"a", L"b"}},
                      TCommaCase{"TrailingComma", L"a,", {L"a", L""}},  // trailing comma adds an empty item
                      TCommaCase{"EmptyMiddle", L"a,,b", {L"a", L"", L"b"}},
                      TCommaCase{"LeadingComma", L",a", {L"", L"a"}},
                      TCommaCase{"QuotedBlank", L"\"a b\",c", {L"a b", L"c"}},  // quotes keep blanks, then go
                      TCommaCase{"QuotedComma", L"\"a,b\"", {L"a,b"}},
                      TCommaCase{"DoubledQuote", L"\"say \"\"hi\"\"\"", {L"say \"hi\""}},  // doubled quote
                      TCommaCase{"UnterminatedQuote", L"\"open", {L"open"}},                 // unterminated quote
                      TCommaCase{"QuotedEmpty", L"\"\"", {L""}}),
    [](const ::testing::TestParamInfo<TCommaCase>& AInfo) { return std::string(AInfo.param.Name); });

TEST(CommaText, RoundTripsItemsThatNeedQuotes) {
  TStringList list;
  for (const wchar_t* item : {L"plain", L"with blank", L"a,b", L"q\"q", L""}) list.Add(item);
  // An empty item is written bare: the trailing comma brings it back.
  EXPECT_EQ(list.GetCommaText(), L"plain,\"with blank\",\"a,b\",\"q\"\"q\",");
  TStringList copy;
  copy.SetCommaText(list.GetCommaText());
  EXPECT_EQ(copy.Items(), list.Items());
}

// Written bare, a single empty item would be the empty text, which reads back as no items, so
// GetCommaText must quote it; an empty list gives the empty text.
TEST(CommaText, SingleEmptyItemIsQuoted) {
  TStringList list;
  list.Add(L"");
  EXPECT_EQ(list.GetCommaText(), L"\"\"");
  TStringList none;
  EXPECT_EQ(none.GetCommaText(), L"");
}

}  // namespace
