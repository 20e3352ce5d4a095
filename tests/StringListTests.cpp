/*
 * Checks TStringList: Add answers each new item's position and keeps order and duplicates, IndexOf
 * matches whole strings without regard to case (accented letters included) and answers the first
 * match, and indexing outside 0..Count()-1 throws std::out_of_range.
 */
#include <gtest/gtest.h>

#include "common/StringList.h"

namespace {

TEST(StringList, KeepsOrderAndDuplicates) {
  TStringList list;
  EXPECT_EQ(list.Add(L"b"), 0);
  EXPECT_EQ(list.Add(L"a"), 1);
  EXPECT_EQ(list.Add(L"b"), 2);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list[0], L"b");
  EXPECT_EQ(list[1], L"a");
  EXPECT_EQ(list[2], L"b");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, IndexOfIgnoresCaseByLocaleAndFindsTheFirst) {
  TStringList list;
  list.Add(L"Intel Gigabit");
  list.Add(L"r\u00e9seau \u00f4");  // réseau ô
  list.Add(L"INTEL gigabit");
  EXPECT_EQ(list.IndexOf(L"intel GIGABIT"), 0);
  EXPECT_EQ(list.IndexOf(L"R\u00c9SEAU \u00d4"), 1);  // beyond ASCII: Ô finds ô
  EXPECT_EQ(list.IndexOf(L"Intel"), -1);
  // An empty key finds nothing while no empty item exists; once one is added at position 3 it is
  // found like any other string.
  EXPECT_EQ(list.IndexOf(L""), -1);
  list.Add(L"");
  EXPECT_EQ(list.IndexOf(L""), 3);
}

TEST(StringList, ItemAccessOutsideTheListThrows) {
  TStringList list;
  list.Add(L"x");
  EXPECT_THROW(list[1], std::out_of_range);
  EXPECT_THROW(list[-1], std::out_of_range);
}

}  // namespace
