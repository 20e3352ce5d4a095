/*
 * Checks TOrvex_TCPIP's records without any refresh. TTCPIPTestAccess puts adapters and address
 * records straight into the inventory, and the fixture's Add and AddAddress wrap it. The tests
 * cover the empty state, the index that Add answers, name and index lookups with their case rule
 * and first-match rule, the class-based subnet mask, adapter copies whose lists stay tied to the
 * inventory, bounds on indexes, and what Clear and ClearAdapters each leave behind.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <ostream>

#include "collector/TCPIP.h"
#include "common/Errors.h"
#include "tests/TCPIPTestAccess.h"

namespace {

class TCPIPRecordsTest : public ::testing::Test {
protected:
  int Add(const std::wstring& AName, std::uint32_t AIntfIdx) {
    // The lambda fills in the new adapter's name and interface index; Add answers the position
    // where it landed.
    return TTCPIPTestAccess::AddAdapter(Inventory, [&](TAdapter& a) {
      a.Name = AName;
      a.IntfIdx = AIntfIdx;
    });
  }
  void AddAddress(const std::wstring& AIP, std::uint32_t AIntfIdx) {
    // Only the IP and the interface index matter to these tests; the mask and the last field are
    // fixed.
    TTCPIPTestAccess::AddAddress(Inventory, {AIP, L"255.0.0.0", AIntfIdx, 1});
  }

  TOrvex_TCPIP Inventory{nullptr};
};

TEST_F(TCPIPRecordsTest, NewInventoryIsEmpty) {
  EXPECT_EQ(Inventory.AdapterCount(), 0);
  EXPECT_EQ(Inventory.AddressRecordCount(), 0);
  EXPECT_EQ(Inventory.FindAdapter(L""), -1);
  EXPECT_EQ(Inventory.FindAdapter(0u), -1);
  EXPECT_EQ(Inventory.FindAddress(L""), -1);
  EXPECT_EQ(Inventory.FindAddress(0u), -1);
  EXPECT_EQ(Inventory.NodeType(), ntUnknown);
  EXPECT_EQ(Inventory.BestInterfaceIdx(), 0u);
  EXPECT_EQ(Inventory.DNSServers().Count(), 0);
  EXPECT_EQ(Inventory.DNSSuffixes().Count(), 0);
  // A new inventory reports LiveData but no DataAvailable until a refresh fills it.
  EXPECT_TRUE(Inventory.LiveData());
  EXPECT_FALSE(Inventory.DataAvailable());
}

TEST_F(TCPIPRecordsTest, AddAdapterAnswersTheNewIndex) {
  EXPECT_EQ(Add(L"first", 1), 0);
  EXPECT_EQ(Add(L"second", 2), 1);
  EXPECT_EQ(Inventory.AdapterCount(), 2);
  EXPECT_EQ(Inventory.Adapter(1).Name, L"second");
}

// Unlike TStringList::IndexOf, only the ASCII letters are folded here, so É and é stay different.
// The whole name must match.
TEST_F(TCPIPRecordsTest, NameLookupFoldsAsciiLettersOnly) {
  Add(L"intel ethernet", 1);
  Add(L"r\u00e9seau", 2);  // réseau
  Add(L"", 3);
  EXPECT_EQ(Inventory.FindAdapter(L"INTEL ETHERNET"), 0);
  EXPECT_EQ(Inventory.FindAdapter(L"intel ethernet"), 0);
  EXPECT_EQ(Inventory.FindAdapter(L"R\u00e9SEAU"), 1);   // ASCII folded, é kept
  EXPECT_EQ(Inventory.FindAdapter(L"R\u00c9SEAU"), -1);  // É is not folded to é
  EXPECT_EQ(Inventory.FindAdapter(L""), 2);              // empty finds only empty
  EXPECT_EQ(Inventory.FindAdapter(L"intel"), -1);
}

TEST_F(TCPIPRecordsTest, NonEmptyNameNeverMatchesAnEmptyOne) {
  Add(L"", 1);
  EXPECT_EQ(Inventory.FindAdapter(L" "), -1);
  EXPECT_EQ(Inventory.FindAdapter(L"x"), -1);
}

// Lookups by name and by index both answer the first of the duplicates. FindAddress(5u) answers 1
// because only the second record has index 5.
TEST_F(TCPIPRecordsTest, LookupsAnswerTheFirstOfDuplicates) {
  Add(L"dup", 7);
  Add(L"DUP", 7);
  AddAddress(L"10.0.0.1", 4);
  AddAddress(L"10.0.0.1", 5);
  EXPECT_EQ(Inventory.FindAdapter(L"Dup"), 0);
  EXPECT_EQ(Inventory.FindAdapter(7u), 0);
  EXPECT_EQ(Inventory.FindAddress(L"10.0.0.1"), 0);
  EXPECT_EQ(Inventory.FindAddress(5u), 1);
  EXPECT_EQ(Inventory.FindAddress(6u), -1);
}

TEST_F(TCPIPRecordsTest, AddressLookupUsesTheSameTextRule) {
  AddAddress(L"fe80::a", 1);
  AddAddress(L"", 2);
  EXPECT_EQ(Inventory.FindAddress(L"FE80::A"), 0);
  EXPECT_EQ(Inventory.FindAddress(L""), 1);
}

struct TMaskCase {
  const wchar_t* IP;
  const wchar_t* Mask;
};

// Names each parameter case by its IP in gtest output. Every wchar_t is narrowed to one char,
// which works because all the IPs here are ASCII.
void PrintTo(const TMaskCase& ACase, std::ostream* AOut) {
  *AOut << std::string(ACase.IP, ACase.IP + wcslen(ACase.IP));
}

class SubnetMask : public ::testing::TestWithParam<TMaskCase> {};

TEST_P(SubnetMask, FollowsTheAddressClass) {
  EXPECT_EQ(TOrvex_TCPIP::GetSubnetMask(GetParam().IP), GetParam().Mask);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubnetMask,
    ::testing::Values(TMaskCase{L"10.1.2.3", L"255.0.0.0"}, TMaskCase{L"1.0.0.0", L"255.0.0.0"},
                      TMaskCase{L"126.9.9.9", L"255.0.0.0"}, TMaskCase{L"172.16.5.4", L"255.255.0.0"},
                      TMaskCase{L"128.0.0.1", L"255.255.0.0"}, TMaskCase{L"191.1.1.1", L"255.255.0.0"},
                      TMaskCase{L"192.168.1.7", L"255.255.255.0"}, TMaskCase{L"223.1.1.1", L"255.255.255.0"},
                      TMaskCase{L"127.0.0.1", L"0.0.0.0"}, TMaskCase{L"0.1.2.3", L"0.0.0.0"},
                      TMaskCase{L"224.0.0.1", L"0.0.0.0"}, TMaskCase{L"255.255.255.255", L"0.0.0.0"},
                      TMaskCase{L"10", L"0.0.0.0"},             // no dot: the part is empty
                      TMaskCase{L"", L"0.0.0.0"}, TMaskCase{L"abc.1.1.1", L"0.0.0.0"},
                      TMaskCase{L"1x.1.1.1", L"0.0.0.0"}, TMaskCase{L".1.1.1", L"0.0.0.0"},
                      TMaskCase{L"300.1.1.1", L"255.0.0.0"},    // 300 mod 256 = 44
                      TMaskCase{L"448.1.1.1", L"255.255.255.0"},  // 448 mod 256 = 192
                      TMaskCase{L"99999999999.1", L"0.0.0.0"},  // not a valid integer
                      TMaskCase{L"10.garbage", L"255.0.0.0"}));  // the rest is not read

// The copy is const, yet Add still works: its lists refer to the inventory's own lists, so an
// address added through the copy shows up in the inventory. Each list field is a list of its own.
TEST_F(TCPIPRecordsTest, ACopySharesTheInventorysLists) {
  Add(L"eth", 1);
  const TAdapter copy = Inventory.Adapter(0);
  copy.IPAddress.Add(L"192.168.0.2");
  EXPECT_EQ(Inventory.Adapter(0).IPAddress.Items(), std::vector<std::wstring>{L"192.168.0.2"});
  EXPECT_TRUE(copy.IPAddress.SameList(Inventory.GetAdapter(0).IPAddress));
  EXPECT_FALSE(copy.IPAddress.SameList(copy.IPAddressMask));
}

// After ClearAdapters the copy's list references are no longer Valid, and any use of them throws
// EKavrelError. Plain value fields such as Name stay with the copy.
TEST_F(TCPIPRecordsTest, ACopyUsedAfterClearAdaptersRaisesInsteadOfTouchingFreedLists) {
  Add(L"eth", 1);
  const TAdapter copy = Inventory.Adapter(0);
  copy.DNSServers.Add(L"10.0.0.53");
  Inventory.ClearAdapters();
  EXPECT_FALSE(copy.DNSServers.Valid());
  EXPECT_THROW(copy.DNSServers.Count(), EKavrelError);
  EXPECT_THROW(copy.IPAddress.Add(L"x"), EKavrelError);
  EXPECT_EQ(copy.Name, L"eth");  // values stay with the copy
}

// The same holds when the inventory itself is destroyed while a copy still exists.
TEST_F(TCPIPRecordsTest, ACopyOutlivingTheInventoryIsStillSafe) {
  TAdapter copy;
  {
    TOrvex_TCPIP inventory(nullptr);
    TTCPIPTestAccess::AddAdapter(inventory, [](TAdapter&) {});
    copy = inventory.Adapter(0);
  }
  EXPECT_THROW(copy.Gateway_IPAddress.Count(), EKavrelError);
}

// Valid indexes run from 0 to Count()-1; GetAdapter takes a 16-bit index, so 65535 is the largest
// that can be asked for.
TEST_F(TCPIPRecordsTest, IndexAtOrBeyondTheCountIsRefused) {
  Add(L"eth", 1);
  AddAddress(L"10.0.0.1", 1);
  EXPECT_NO_THROW(Inventory.Adapter(0));
  EXPECT_THROW(Inventory.Adapter(1), EKavrelError);
  EXPECT_THROW(Inventory.GetAdapter(65535), EKavrelError);
  EXPECT_THROW(Inventory.AddressRecord(1), EKavrelError);
}

// SetParameters fills the host name, one DNS server, a hybrid node type and best interface 7, as
// the checks show. ClearAdapters empties the adapters only.
TEST_F(TCPIPRecordsTest, ClearAdaptersLeavesEverythingElse) {
  TTCPIPTestAccess::SetParameters(Inventory, L"host");
  Add(L"eth", 1);
  AddAddress(L"10.0.0.1", 1);
  Inventory.ClearAdapters();
  EXPECT_EQ(Inventory.AdapterCount(), 0);
  EXPECT_EQ(Inventory.AddressRecordCount(), 1);
  EXPECT_EQ(Inventory.HostName(), L"host");
  EXPECT_EQ(Inventory.DNSServers().Count(), 1);
  EXPECT_EQ(Inventory.NodeType(), ntHybrid);
  EXPECT_EQ(Inventory.BestInterfaceIdx(), 7u);
}

// Clear resets every inventory-wide value, but the suffix list that SetParameters filled survives.
TEST_F(TCPIPRecordsTest, ClearEmptiesAllButTheSuffixes) {
  TTCPIPTestAccess::SetParameters(Inventory, L"host");
  Add(L"eth", 1);
  AddAddress(L"10.0.0.1", 1);
  Inventory.Clear();
  EXPECT_EQ(Inventory.AdapterCount(), 0);
  EXPECT_EQ(Inventory.AddressRecordCount(), 0);
  EXPECT_EQ(Inventory.HostName(), L"");
  EXPECT_EQ(Inventory.DomainName(), L"");
  EXPECT_EQ(Inventory.PrimaryDNSSuffix(), L"");
  EXPECT_EQ(Inventory.DHCPScopeName(), L"");
  EXPECT_EQ(Inventory.DNSServers().Count(), 0);
  EXPECT_EQ(Inventory.NodeType(), ntUnknown);
  EXPECT_EQ(Inventory.BestInterfaceIdx(), 0u);
  EXPECT_FALSE(Inventory.EnableProxy() || Inventory.EnableRouting() || Inventory.EnableDNS());
  EXPECT_EQ(Inventory.DNSSuffixes().Items(), std::vector<std::wstring>{L"corp.test"});
}

}  // namespace
