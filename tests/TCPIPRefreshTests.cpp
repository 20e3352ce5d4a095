// The TCP/IP inventory's refresh against stand-ins of the IP Helper functions, with
// the registry redirected to a scratch key.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "collector/TCPIP.h"
#include "common/Errors.h"
#include "tests/FakeIpHelper.h"
#include "tests/RegistryFixture.h"

// Reads the inventory's FIL list, which holds the interface lines a refresh builds.
class TTCPIPRefreshTestAccess {
public:
  static std::vector<std::wstring> InterfaceNames(const TOrvex_TCPIP& AInventory) { return AInventory.FIL->Items(); }
};

namespace {

// The key the refresh reads SearchList from; the fixture writes it through Registry.
const std::wstring kParameters = L"SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters";

// Differs from the first adapter in every field these tests check: index 9, type 71, its own
// address, gateway, alias, DNS suffix and two DNS servers, and only the NetBIOS and IPv6 flags.
TFakeAdapter SecondAdapter() {
  TFakeAdapter adapter;
  adapter.AdapterName = "{99999999-8888-7777-6666-555555555555}";
  adapter.Description = "Fake Wireless Adapter";
  adapter.HardwareAddress = {0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5};
  adapter.Index = 9;
  adapter.Type = 71;
  adapter.IpAddresses = {{"10.1.2.3", "255.255.0.0"}};
  adapter.Gateways = {{"10.1.0.1", "255.255.255.255"}};
  adapter.RowName = L"\\DEVICE\\TCPIP_{99999999-8888-7777-6666-555555555555}";
  adapter.Speed = 54000000;
  adapter.Mtu = 1400;
  adapter.OperStatus = 2;
  adapter.Alias = L"Wi-Fi";
  adapter.Flags = IP_ADAPTER_NETBIOS_OVER_TCPIP_ENABLED | IP_ADAPTER_IPV6_ENABLED;
  adapter.DnsSuffix = L"home.example";
  adapter.DnsServers = {"10.1.0.53", "10.1.0.54"};
  return adapter;
}

// Turns both list kinds into vectors, so expectations can be written as plain initializer lists.
std::vector<std::wstring> Lines(const TListRef& AList) { return AList.Items(); }
std::vector<std::wstring> Lines(const TStringList& AList) { return AList.Items(); }

// The parts of the inventory, each filled by its own stage of the refresh.
enum TPart { pInterfaces, pAdapters, pRow, pAlias, pAdapterFlags, pParams, pTable, pBest, pSuffixes };

class TCPIPRefreshTest : public ::testing::Test {
protected:
  // Every test starts with the SearchList "corp.example,example", so the suffix stage finds two
  // entries unless a test changes it.
  TCPIPRefreshTest() { SetSearchList(L"corp.example,example"); }

  void SetSearchList(const std::wstring& AValue) { Registry.SetString(kParameters, L"SearchList", AValue); }
  // Takes an int for loop counters and narrows it to GetAdapter's 16-bit index.
  TAdapter Adapter(int AIndex) const { return Inventory.GetAdapter(static_cast<std::uint16_t>(AIndex)); }
  std::vector<std::wstring> InterfaceNames() const { return TTCPIPRefreshTestAccess::InterfaceNames(Inventory); }

  // Which parts the last refresh left empty.
  std::set<TPart> EmptyParts() const {
    // A per-adapter part counts as filled if any adapter has it: the interface row by a nonzero
    // OperStatus or MTU, the alias by a non-empty Alias, the flags by DNSEnabled, a suffix or DNS
    // servers. The other parts are inventory-wide. Comparing the whole set names exactly which
    // stages left nothing.
    bool row = false, alias = false, flags = false;
    for (int i = 0; i < Inventory.AdapterCount(); ++i) {
      const TAdapter adapter = Adapter(i);
      row = row || adapter.OperStatus != 0 || adapter.MTU != 0;
      alias = alias || !adapter.Alias.empty();
      flags = flags || adapter.DNSEnabled || !adapter.DNSSuffix.empty() || adapter.DNSServers.Count() > 0;
    }
    std::set<TPart> empty;
    if (InterfaceNames().empty()) empty.insert(pInterfaces);
    if (Inventory.AdapterCount() == 0) empty.insert(pAdapters);
    if (!row) empty.insert(pRow);
    if (!alias) empty.insert(pAlias);
    if (!flags) empty.insert(pAdapterFlags);
    // Network parameters are judged by the host name alone, and the best interface by a nonzero
    // index.
    if (Inventory.HostName().empty()) empty.insert(pParams);
    if (Inventory.AddressRecordCount() == 0) empty.insert(pTable);
    if (Inventory.BestInterfaceIdx() == 0) empty.insert(pBest);
    if (Inventory.DNSSuffixes().Count() == 0) empty.insert(pSuffixes);
    return empty;
  }

  TScratchRegistry Registry;
  TFakeIpHelper Fake;
  TOrvex_TCPIP Inventory{nullptr};
};

TEST_F(TCPIPRefreshTest, AConnectedEthernetAdapterFillsItsWholeRecord) {
  // Blanks around the description, adapter name and row name must all be trimmed. The WINS chain
  // gets one entry.
  Fake.Adapters[0].Description = "  Fake Ethernet Adapter \t";
  Fake.Adapters[0].AdapterName = " {A} ";
  Fake.Adapters[0].RowName = L"  \\DEVICE\\TCPIP_{A}  ";
  Fake.Adapters[0].PrimaryWins = {{"192.168.0.2", "255.255.255.255"}};
  Fake.Adapters[0].HaveWins = 1;
  Inventory.RefreshData(TScanObjects::All());

  ASSERT_EQ(Inventory.AdapterCount(), 1);
  const TAdapter adapter = Adapter(0);
  EXPECT_EQ(adapter.Name, L"Fake Ethernet Adapter");
  // AdapterName comes from the interface row's name, not from the adapter record's own name.
  EXPECT_EQ(adapter.AdapterName, L"\\DEVICE\\TCPIP_{A}");
  EXPECT_EQ(adapter.Alias, L"Ethernet");
  EXPECT_EQ(adapter.Address, L"00:1A:2B:3C:4D:5E");
  EXPECT_EQ(adapter.Typ, atEthernet);
  EXPECT_EQ(adapter.MaxSpeed, 1000000000u);
  EXPECT_EQ(adapter.MTU, 1500u);
  EXPECT_EQ(adapter.AdminStatus, 1u);
  EXPECT_EQ(adapter.OperStatus, 5u);
  EXPECT_TRUE(adapter.EnableDHCP);
  EXPECT_TRUE(adapter.HaveWINS);
  EXPECT_EQ(adapter.IntfIdx, 7u);
  EXPECT_EQ(Lines(adapter.IPAddress), std::vector<std::wstring>{L"192.168.0.10"});
  EXPECT_EQ(Lines(adapter.IPAddressMask), std::vector<std::wstring>{L"255.255.255.0"});
  EXPECT_EQ(Lines(adapter.Gateway_IPAddress), std::vector<std::wstring>{L"192.168.0.1"});
  EXPECT_EQ(Lines(adapter.Gateway_IPAddressMask), std::vector<std::wstring>{L"255.255.255.255"});
  EXPECT_EQ(Lines(adapter.PrimaryWINS_IPAddress), std::vector<std::wstring>{L"192.168.0.2"});
  EXPECT_EQ(Lines(adapter.PrimaryWINS_IPAddressMask), std::vector<std::wstring>{L"255.255.255.255"});
  EXPECT_TRUE(adapter.DNSEnabled);
  EXPECT_FALSE(adapter.NETBIOSEnabled);
  EXPECT_TRUE(adapter.IPv4Enabled);
  EXPECT_FALSE(adapter.IPv6Enabled);
  EXPECT_EQ(adapter.DNSSuffix, L"corp.example");
  EXPECT_EQ(Lines(adapter.DNSServers), std::vector<std::wstring>{L"192.168.0.53"});
  EXPECT_TRUE(Inventory.DataAvailable());
}

// The adapters keep the order of the Fake.Adapters chain, and each keeps its own lists. The last
// check shows the two IPAddress lists are different objects.
TEST_F(TCPIPRefreshTest, TwoAdaptersComeInChainOrderEachWithItsOwnData) {
  Fake.Adapters.push_back(SecondAdapter());
  Fake.Interfaces.push_back({L"\\DEVICE\\TCPIP_{99999999-8888-7777-6666-555555555555}", 9});
  Inventory.RefreshData(TScanObjects::All());

  ASSERT_EQ(Inventory.AdapterCount(), 2);
  const TAdapter second = Adapter(1);
  EXPECT_EQ(Adapter(0).Name, L"Fake Ethernet Adapter");
  EXPECT_EQ(second.Name, L"Fake Wireless Adapter");
  EXPECT_EQ(second.Address, L"A0:B1:C2:D3:E4:F5");
  EXPECT_EQ(second.Typ, atIEEE80211);
  EXPECT_EQ(second.IntfIdx, 9u);
  EXPECT_EQ(second.OperStatus, 2u);
  EXPECT_EQ(second.Alias, L"Wi-Fi");
  EXPECT_EQ(Lines(second.IPAddress), std::vector<std::wstring>{L"10.1.2.3"});
  EXPECT_FALSE(second.DNSEnabled);
  EXPECT_TRUE(second.NETBIOSEnabled);
  EXPECT_FALSE(second.IPv4Enabled);
  EXPECT_TRUE(second.IPv6Enabled);
  EXPECT_EQ(second.DNSSuffix, L"home.example");
  EXPECT_EQ(Lines(second.DNSServers), (std::vector<std::wstring>{L"10.1.0.53", L"10.1.0.54"}));
  EXPECT_EQ(Lines(Adapter(0).DNSServers), std::vector<std::wstring>{L"192.168.0.53"});
  EXPECT_FALSE(second.IPAddress.SameList(Adapter(0).IPAddress));
}

TEST_F(TCPIPRefreshTest, InterfaceNamesAreTrimmedNameEqualsIndexLines) {
  // Each line is the trimmed name, then '=', then the index in unsigned decimal, so even the
  // 32-bit maximum prints in full.
  Fake.Interfaces = {{L" \\DEVICE\\TCPIP_{A} ", 7}, {L"\\DEVICE\\TCPIP_{B}", 4294967295u}};
  Inventory.RefreshData(TScanObjects::All());
  EXPECT_EQ(InterfaceNames(), (std::vector<std::wstring>{L"\\DEVICE\\TCPIP_{A}=7", L"\\DEVICE\\TCPIP_{B}=4294967295"}));
}

TEST_F(TCPIPRefreshTest, TheInterfaceIndexIsTheAdaptersOwnWithOrWithoutItsInterfaceLine) {
  Fake.Adapters.push_back(SecondAdapter());
  // Only the second adapter has a line, and the first adapter's number appears in a
  // name: neither may lend an adapter another's index.
  Fake.Interfaces = {{L"\\DEVICE\\TCPIP_7=", 3}, {L"\\DEVICE\\TCPIP_{B}", 9}};
  Inventory.RefreshData(TScanObjects::All());
  ASSERT_EQ(Inventory.AdapterCount(), 2);
  EXPECT_EQ(Adapter(0).IntfIdx, 7u);
  EXPECT_EQ(Adapter(1).IntfIdx, 9u);
  EXPECT_EQ(Fake.AliasIndexes, (std::vector<NET_IFINDEX>{7, 9}));
  EXPECT_EQ(Fake.LastAliasCapacity, 257u);
}

TEST_F(TCPIPRefreshTest, TheInterfaceRowsNameReplacesTheAdapterNameEvenWhenEmpty) {
  // An empty row name still replaces the adapter's name; there is no fallback.
  Fake.Adapters[0].RowName = L"";
  Inventory.RefreshData(TScanObjects::All());
  EXPECT_EQ(Adapter(0).AdapterName, L"");
}

TEST_F(TCPIPRefreshTest, AFailedInterfaceRowForTheSecondAdapterLeavesItsValuesZero) {
  Fake.Adapters.push_back(SecondAdapter());
  Fake.Adapters[1].AdapterName = "  {second}  ";
  // Only the second GetIfEntry call, the one for the second adapter, fails. Its row values stay
  // zero and its AdapterName is its own name, trimmed.
  Fake.Fail("GetIfEntry", 2, ERROR_INVALID_DATA);
  Inventory.RefreshData(TScanObjects::All());

  ASSERT_EQ(Inventory.AdapterCount(), 2);
  EXPECT_EQ(Adapter(0).OperStatus, 5u);
  EXPECT_EQ(Adapter(0).MTU, 1500u);
  const TAdapter second = Adapter(1);
  EXPECT_EQ(second.MaxSpeed, 0u);
  EXPECT_EQ(second.MTU, 0u);
  EXPECT_EQ(second.AdminStatus, 0u);
  EXPECT_EQ(second.OperStatus, 0u);
  EXPECT_EQ(second.AdapterName, L"{second}");
  EXPECT_EQ(second.Alias, L"Wi-Fi");  // the rest of the adapter is still read
}

TEST_F(TCPIPRefreshTest, AnAliasThatCannotBeReadIsEmptyForThatAdapterOnly) {
  Fake.Adapters.push_back(SecondAdapter());
  // The first adapter's alias cannot be read; the second adapter's alias must still come through.
  Fake.Adapters[0].HasAlias = false;
  Inventory.RefreshData(TScanObjects::All());
  EXPECT_EQ(Adapter(0).Alias, L"");
  EXPECT_EQ(Adapter(1).Alias, L"Wi-Fi");
}

struct THardwareAddressCase {
  std::vector<BYTE> Bytes;
  int Length;
  std::wstring Expected;
};

void PrintTo(const THardwareAddressCase& ACase, std::ostream* AOut) { *AOut << "length " << ACase.Length; }

class HardwareAddressTest : public TCPIPRefreshTest, public ::testing::WithParamInterface<THardwareAddressCase> {};

TEST_P(HardwareAddressTest, IsTwoUpperCaseDigitsPerByteJoinedByColons) {
  // Each byte becomes two upper-case hex digits, joined by ':', so {0x0a, 0xbc} reads "0A:BC". A
  // length of 0 gives an empty text even when bytes exist, and any length above 8 reads only 8
  // bytes.
  Fake.Adapters[0].HardwareAddress = GetParam().Bytes;
  Fake.Adapters[0].AddressLength = GetParam().Length;
  Inventory.RefreshData(TScanObjects::All());
  EXPECT_EQ(Adapter(0).Address, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, HardwareAddressTest,
    ::testing::Values(THardwareAddressCase{{}, 0, L""},
                      THardwareAddressCase{{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, 0, L""},
                      THardwareAddressCase{{0x0a, 0xbc, 0x00, 0x01, 0xfe, 0xff}, 6, L"0A:BC:00:01:FE:FF"},
                      THardwareAddressCase{{0x7f}, 1, L"7F"},
                      THardwareAddressCase{{1, 2, 3, 4, 5, 6, 7, 8}, 8, L"01:02:03:04:05:06:07:08"},
                      // More than the field holds: never read past its eight bytes.
                      THardwareAddressCase{{1, 2, 3, 4, 5, 6, 7, 8}, 200, L"01:02:03:04:05:06:07:08"}));

struct TTypeCase {
  UINT Code;
  TAdapterType Expected;
};

void PrintTo(const TTypeCase& ACase, std::ostream* AOut) { *AOut << "type " << ACase.Code; }

class AdapterTypeTest : public TCPIPRefreshTest, public ::testing::WithParamInterface<TTypeCase> {};

TEST_P(AdapterTypeTest, MapsTheInterfaceTypeCode) {
  // Codes outside the mapped set, such as 0, 53 and 245, become atOther.
  Fake.Adapters[0].Type = GetParam().Code;
  Inventory.RefreshData(TScanObjects::All());
  EXPECT_EQ(Adapter(0).Typ, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, AdapterTypeTest,
    ::testing::Values(TTypeCase{1, atOther}, TTypeCase{6, atEthernet}, TTypeCase{9, atTokenRing},
                      TTypeCase{15, atFDDI}, TTypeCase{23, atPPP}, TTypeCase{24, atLoopback}, TTypeCase{37, atATM},
                      TTypeCase{71, atIEEE80211}, TTypeCase{131, atTunnel}, TTypeCase{144, atIEEE1394},
                      TTypeCase{237, atIEEE80216_WMAN}, TTypeCase{243, atWWANPP}, TTypeCase{244, atWWANPP2},
                      TTypeCase{53, atOther}, TTypeCase{0, atOther}, TTypeCase{245, atOther}));

// An empty chain still leaves one empty line in both the address list and the mask list. An entry
// with an empty address keeps its mask, so the lists never come out empty after a refresh.
TEST_F(TCPIPRefreshTest, AddressListsWithNothingInThemHoldTheEmptyFirstElement) {
  TFakeAdapter& adapter = Fake.Adapters[0];
  adapter.Gateways.clear();
  adapter.DhcpServers.clear();
  adapter.PrimaryWins.clear();
  adapter.SecondaryWins = {{"", "0.0.0.0"}};
  Inventory.RefreshData(TScanObjects::All());

  const TAdapter record = Adapter(0);
  const std::vector<std::wstring> empty = {L""};
  EXPECT_EQ(Lines(record.Gateway_IPAddress), empty);
  EXPECT_EQ(Lines(record.Gateway_IPAddressMask), empty);
  EXPECT_EQ(Lines(record.DHCP_IPAddress), empty);
  EXPECT_EQ(Lines(record.DHCP_IPAddressMask), empty);
  EXPECT_EQ(Lines(record.PrimaryWINS_IPAddress), empty);
  EXPECT_EQ(Lines(record.PrimaryWINS_IPAddressMask), empty);
  EXPECT_EQ(Lines(record.SecondaryWINS_IPAddress), empty);
  EXPECT_EQ(Lines(record.SecondaryWINS_IPAddressMask), std::vector<std::wstring>{L"0.0.0.0"});
}

TEST_F(TCPIPRefreshTest, EveryAddressOfAChainComesWithItsMaskLineForLine) {
  // Every address entry adds one line to the address list and one to the mask list, even when the
  // mask is empty, so line i of each belongs together.
  Fake.Adapters[0].IpAddresses = {{"192.168.0.10", "255.255.255.0"}, {"10.0.0.5", "255.0.0.0"}, {"172.16.1.1", ""}};
  Fake.Adapters[0].DhcpServers = {{"192.168.0.1", "255.255.255.255"}, {"192.168.0.2", "255.255.255.254"}};
  Inventory.RefreshData(TScanObjects::All());

  const TAdapter record = Adapter(0);
  EXPECT_EQ(Lines(record.IPAddress), (std::vector<std::wstring>{L"192.168.0.10", L"10.0.0.5", L"172.16.1.1"}));
  EXPECT_EQ(Lines(record.IPAddressMask), (std::vector<std::wstring>{L"255.255.255.0", L"255.0.0.0", L""}));
  EXPECT_EQ(Lines(record.DHCP_IPAddress), (std::vector<std::wstring>{L"192.168.0.1", L"192.168.0.2"}));
  EXPECT_EQ(Lines(record.DHCP_IPAddressMask), (std::vector<std::wstring>{L"255.255.255.255", L"255.255.255.254"}));
}

TEST_F(TCPIPRefreshTest, NetworkParametersAreTakenUntrimmed) {
  Fake.Params.HostName = " workstation ";
  Fake.Params.DomainName = "corp.example ";
  Fake.Params.ScopeId = " scope";
  // Link 1 selects the second entry of the DNS chain; that server's address becomes
  // PrimaryDNSSuffix. The network parameter texts are copied untrimmed.
  Fake.Params.CurrentDnsServer = 1;
  Inventory.RefreshData(TScanObjects::All());

  EXPECT_EQ(Inventory.HostName(), L" workstation ");
  EXPECT_EQ(Inventory.DomainName(), L"corp.example ");
  EXPECT_EQ(Inventory.DHCPScopeName(), L" scope");
  EXPECT_EQ(Inventory.PrimaryDNSSuffix(), L"192.168.0.54");
  EXPECT_EQ(Lines(Inventory.DNSServers()), (std::vector<std::wstring>{L"192.168.0.53", L"192.168.0.54", L"10.0.0.53"}));
  EXPECT_EQ(Inventory.NodeType(), ntHybrid);
  EXPECT_TRUE(Inventory.EnableRouting());
  EXPECT_FALSE(Inventory.EnableProxy());
  EXPECT_TRUE(Inventory.EnableDNS());
}

TEST_F(TCPIPRefreshTest, ACurrentDnsServerLinkToNoneOrOutsideTheAnswerGivesNoText) {
  // -1 links to no entry, and CurrentDnsServerOutside links outside the returned buffer. Both give
  // an empty text, while the other parameters are still read.
  Fake.Params.CurrentDnsServer = -1;
  Inventory.RefreshData(TScanObjects::All());
  EXPECT_EQ(Inventory.PrimaryDNSSuffix(), L"");

  Fake.Params.CurrentDnsServerOutside = true;
  Inventory.RefreshData(TScanObjects::All());
  EXPECT_EQ(Inventory.PrimaryDNSSuffix(), L"");
  EXPECT_EQ(Inventory.HostName(), L"workstation");
}

struct TNodeCase {
  UINT Code;
  TNodeType Expected;
};

void PrintTo(const TNodeCase& ACase, std::ostream* AOut) { *AOut << "node type " << ACase.Code; }

class NodeTypeTest : public TCPIPRefreshTest, public ::testing::WithParamInterface<TNodeCase> {};

TEST_P(NodeTypeTest, MapsTheNetBiosNodeType) {
  // Only the single codes 1, 2, 4 and 8 map to a node type; combinations such as 3, and any other
  // value, give ntUnknown.
  Fake.Params.NodeType = GetParam().Code;
  Inventory.RefreshData(TScanObjects::All());
  EXPECT_EQ(Inventory.NodeType(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Codes, NodeTypeTest,
                         ::testing::Values(TNodeCase{1, ntBroadcast}, TNodeCase{2, ntPeerToPeer}, TNodeCase{4, ntMixed},
                                           TNodeCase{8, ntHybrid}, TNodeCase{0, ntUnknown}, TNodeCase{3, ntUnknown},
                                           TNodeCase{16, ntUnknown}));

struct TDnsListCase {
  std::vector<std::string> Chain;
  std::vector<std::wstring> Expected;
};

void PrintTo(const TDnsListCase& ACase, std::ostream* AOut) {
  for (const std::string& server : ACase.Chain) *AOut << server << " ";
}

class DnsServerListTest : public TCPIPRefreshTest, public ::testing::WithParamInterface<TDnsListCase> {};

TEST_P(DnsServerListTest, EndsAtTheFirstServerRepeatedInARow) {
  // The chain stops at a server equal to the one just before it, so {1, 2, 2, 3} keeps {1, 2}.
  // Repeats that are not adjacent are kept, and an empty chain still gives one empty line.
  Fake.Params.DnsServers = GetParam().Chain;
  Inventory.RefreshData(TScanObjects::All());
  EXPECT_EQ(Lines(Inventory.DNSServers()), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, DnsServerListTest,
    ::testing::Values(TDnsListCase{{}, {L""}}, TDnsListCase{{"10.0.0.1"}, {L"10.0.0.1"}},
                      TDnsListCase{{"10.0.0.1", "10.0.0.1", "10.0.0.2"}, {L"10.0.0.1"}},
                      TDnsListCase{{"10.0.0.1", "10.0.0.2", "10.0.0.2", "10.0.0.3"}, {L"10.0.0.1", L"10.0.0.2"}},
                      TDnsListCase{{"10.0.0.1", "10.0.0.2", "10.0.0.1"}, {L"10.0.0.1", L"10.0.0.2", L"10.0.0.1"}}));

TEST_F(TCPIPRefreshTest, TheAddressTableComesInTheSystemsOrder) {
  // The rows are kept in the order the table gives them, and each row's type is copied raw.
  Fake.AddressRows = {TFakeIpHelper::Row("192.168.0.10", "255.255.255.0", 7, 1),
                      TFakeIpHelper::Row("10.0.0.5", "255.0.0.0", 9, 0x0C),
                      TFakeIpHelper::Row("127.0.0.1", "255.0.0.0", 1, 1)};
  Inventory.RefreshData(TScanObjects::All());

  ASSERT_EQ(Inventory.AddressRecordCount(), 3);
  const TAddressRecord second = Inventory.GetAddrRec(1);
  EXPECT_EQ(Inventory.GetAddrRec(0).IP, L"192.168.0.10");
  EXPECT_EQ(second.IP, L"10.0.0.5");
  EXPECT_EQ(second.Mask, L"255.0.0.0");
  EXPECT_EQ(second.IntfIdx, 9u);
  EXPECT_EQ(second.Typ, 0x0C);
  EXPECT_EQ(Inventory.GetAddrRec(2).IP, L"127.0.0.1");
}

TEST_F(TCPIPRefreshTest, TheBestInterfaceIsAskedForOneFixedPublicAddress) {
  // The destination passed in is read byte by byte as stored. It must not be zero, INADDR_NONE, a
  // 10/8, 127/8, 192.168/16 or 172.16/12 address, nor 224 or above. A second refresh must ask for
  // the same one.
  Fake.BestInterface = 9;
  Inventory.RefreshData(TScanObjects::All());
  EXPECT_EQ(Inventory.BestInterfaceIdx(), 9u);
  const IPAddr first = Fake.LastDestination;
  const BYTE* octets = reinterpret_cast<const BYTE*>(&first);
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, INADDR_NONE);
  EXPECT_NE(octets[0], 10);
  EXPECT_NE(octets[0], 127);
  EXPECT_FALSE(octets[0] == 192 && octets[1] == 168);
  EXPECT_FALSE(octets[0] == 172 && octets[1] >= 16 && octets[1] < 32);
  EXPECT_LT(octets[0], 224);

  Inventory.RefreshData(TScanObjects::All());
  EXPECT_EQ(Fake.LastDestination, first);
}

TEST_F(TCPIPRefreshTest, AdapterFlagsGoToTheAdapterWithTheSameIndexAndOthersAreIgnored) {
  Fake.Adapters.push_back(SecondAdapter());
  TFakeAdapter onlyThere = SecondAdapter();
  // onlyThere exists only in the flags' source, with index 1, and matches no adapter, so its
  // suffix must reach none. After the insert and the swap, Fake.Adapters holds onlyThere, the
  // second adapter, then the first.
  onlyThere.InAdaptersInfo = false;
  onlyThere.Index = 1;
  onlyThere.DnsSuffix = L"loopback.example";
  // The flags' source lists the interfaces in another order, with one more.
  Fake.Adapters.insert(Fake.Adapters.begin(), onlyThere);
  std::swap(Fake.Adapters[1], Fake.Adapters[2]);
  Inventory.RefreshData(TScanObjects::All());

  ASSERT_EQ(Inventory.AdapterCount(), 2);
  EXPECT_EQ(Adapter(0).IntfIdx, 9u);
  EXPECT_EQ(Adapter(0).DNSSuffix, L"home.example");
  EXPECT_EQ(Adapter(1).IntfIdx, 7u);
  EXPECT_EQ(Adapter(1).DNSSuffix, L"corp.example");
  // The arguments of the last flags call are recorded and checked: family, flags, and a null
  // reserved pointer.
  EXPECT_EQ(Fake.LastFamily, 2u);
  EXPECT_EQ(Fake.LastFlags, 0x110u);
  EXPECT_TRUE(Fake.LastReservedWasNull);
}

struct TSearchListCase {
  const char* Name;
  bool HasKey;
  bool HasValue;
  std::wstring Value;
  std::vector<std::wstring> Expected;
};

void PrintTo(const TSearchListCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class SearchListTest : public TCPIPRefreshTest, public ::testing::WithParamInterface<TSearchListCase> {};

TEST_P(SearchListTest, IsSplitAtEveryCommaKeepingPiecesAsTheyAre) {
  // The Parameters key is deleted first, so the missing-key and missing-value cases really lack
  // them. Splitting happens at every comma, with no trimming or quote handling. For example,
  // "one,two," gives three pieces, the last one empty. A missing or empty value gives one empty
  // entry.
  Registry.DeleteKey(kParameters);
  if (GetParam().HasKey) Registry.CreateKey(kParameters);
  if (GetParam().HasValue) SetSearchList(GetParam().Value);
  Inventory.RefreshData(TScanObjects::All());
  EXPECT_EQ(Lines(Inventory.DNSSuffixes()), GetParam().Expected);
  EXPECT_TRUE(Inventory.DataAvailable());
}

INSTANTIATE_TEST_SUITE_P(
    Values, SearchListTest,
    ::testing::Values(TSearchListCase{"MissingKey", false, false, L"", {L""}},
                      TSearchListCase{"MissingValue", true, false, L"", {L""}},
                      TSearchListCase{"Empty", true, true, L"", {L""}},
                      TSearchListCase{"One", true, true, L"corp.example", {L"corp.example"}},
                      TSearchListCase{"Two", true, true, L"one,two", {L"one", L"two"}},
                      TSearchListCase{"BlankAfterComma", true, true, L"one, two", {L"one", L" two"}},
                      TSearchListCase{"BlanksKept", true, true, L" a ,\tb ", {L" a ", L"\tb "}},
                      TSearchListCase{"TrailingComma", true, true, L"one,two,", {L"one", L"two", L""}},
                      TSearchListCase{"OnlyCommas", true, true, L",,", {L"", L"", L""}},
                      TSearchListCase{"Quotes", true, true, L"\"a b\",c", {L"\"a b\"", L"c"}}),
    [](const ::testing::TestParamInfo<TSearchListCase>& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TCPIPRefreshTest, ASearchListThatIsNoStringLeavesTheRefreshWithTheSuffixesEmpty) {
  const std::vector<BYTE> number = {1, 0, 0, 0};
  // A REG_DWORD where a string is expected makes RefreshData throw ERegistryException. The
  // suffixes end up empty and DataAvailable false, while the adapter and best interface 7 read by
  // earlier stages stay in place, so the suffix stage runs after them.
  Registry.SetRaw(kParameters, L"SearchList", REG_DWORD, number);
  EXPECT_THROW(Inventory.RefreshData(TScanObjects::All()), ERegistryException);
  EXPECT_EQ(Inventory.DNSSuffixes().Count(), 0);
  EXPECT_FALSE(Inventory.DataAvailable());
  EXPECT_EQ(Inventory.AdapterCount(), 1);  // what came before is in place
  EXPECT_EQ(Inventory.BestInterfaceIdx(), 7u);
}

TEST_F(TCPIPRefreshTest, NoAddressTableEndsTheRefreshBeforeTheBestInterfaceAndSuffixes) {
  Inventory.RefreshData(TScanObjects::All());
  ASSERT_TRUE(Inventory.DataAvailable());
  SetSearchList(L"changed");
  // In the second refresh every GetIpAddrTable call fails, so only its size query is made. The
  // table empties, GetBestInterface is not called, and the suffixes keep the first refresh's
  // values despite "changed". DataAvailable stays true from before.
  Fake.Fail("GetIpAddrTable", 0, ERROR_NO_DATA);
  Inventory.RefreshData(TScanObjects::All());

  EXPECT_EQ(Inventory.AddressRecordCount(), 0);
  EXPECT_EQ(Inventory.BestInterfaceIdx(), 0u);
  EXPECT_EQ(Fake.Calls("GetBestInterface"), 1);  // the first refresh's only
  EXPECT_EQ(Fake.Calls("GetIpAddrTable"), 3);    // two, then the size query alone
  EXPECT_EQ(Lines(Inventory.DNSSuffixes()), (std::vector<std::wstring>{L"corp.example", L"example"}));
  EXPECT_TRUE(Inventory.DataAvailable());
  EXPECT_EQ(Inventory.AdapterCount(), 1);
  EXPECT_EQ(Inventory.HostName(), L"workstation");
}

TEST_F(TCPIPRefreshTest, NoAddressTableLeavesANewInventoryWithoutData) {
  // Here the size query of the first refresh fails: the adapters are already read, but no suffixes
  // are, and DataAvailable stays false.
  Fake.Fail("GetIpAddrTable", 1, ERROR_NO_DATA);
  Inventory.RefreshData(TScanObjects::All());
  EXPECT_FALSE(Inventory.DataAvailable());
  EXPECT_EQ(Inventory.DNSSuffixes().Count(), 0);
  EXPECT_EQ(Inventory.AdapterCount(), 1);
}

TEST_F(TCPIPRefreshTest, AnAddressTableThatGrowsAfterTheSizeQueryIsLeftEmptyAndTheRefreshGoesOn) {
  // The hook adds a row during the second call, the one that fills the buffer sized by the first.
  // The table is then left empty with no third call, and every other part still fills.
  Fake.OnCall("GetIpAddrTable", 2, [this] { Fake.AddressRows.push_back(TFakeIpHelper::Row("10.9.9.9", "255.0.0.0", 7, 1)); });
  Inventory.RefreshData(TScanObjects::All());

  EXPECT_EQ(Fake.Calls("GetIpAddrTable"), 2);
  EXPECT_EQ(EmptyParts(), std::set<TPart>{pTable});
  EXPECT_TRUE(Inventory.DataAvailable());
}

struct TGrowCase {
  const char* Name;
  ULONG First;
  ULONG Extra;
  std::function<void(TFakeIpHelper&)> Enlarge;  // makes the answer need more room
};

void PrintTo(const TGrowCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class BufferGrowthTest : public TCPIPRefreshTest, public ::testing::WithParamInterface<TGrowCase> {
protected:
  // The extra adapter and interface lines make each answer bigger than the size its stage starts
  // with.
  BufferGrowthTest() {
    Fake.Adapters.push_back(SecondAdapter());
    Fake.Interfaces.push_back({L"\\DEVICE\\TCPIP_{B}", 9});
    Fake.Interfaces.push_back({L"\\DEVICE\\TCPIP_{C}", 11});
  }
};

// Each stage first offers First bytes and is told it needs asked[0], which is more. The next offer
// is asked[0] + Extra; GetNetworkParams has an Extra of 0, so it offers exactly the size it was
// told.
TEST_P(BufferGrowthTest, StartsAtItsSizeAndGrowsFromEachAnswer) {
  const TGrowCase& growth = GetParam();
  Inventory.RefreshData(TScanObjects::All());

  const std::vector<ULONG> asked = Fake.RequestedSizes(growth.Name);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_GT(asked[0], growth.First);
  EXPECT_EQ(Fake.OfferedSizes(growth.Name), (std::vector<ULONG>{growth.First, asked[0] + growth.Extra}));
  EXPECT_EQ(EmptyParts(), std::set<TPart>{});
}

TEST_P(BufferGrowthTest, GrowsAgainWhenTheNeedChangesBetweenTwoCalls) {
  const TGrowCase& growth = GetParam();
  // The hook grows the need during the second call, so that offer falls short again. A third offer
  // is made of the new answer plus Extra, and every part still fills.
  Fake.OnCall(growth.Name, 2, [&] { growth.Enlarge(Fake); });
  Inventory.RefreshData(TScanObjects::All());

  const std::vector<ULONG> asked = Fake.RequestedSizes(growth.Name);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_GT(asked[1], asked[0] + growth.Extra);
  EXPECT_EQ(Fake.OfferedSizes(growth.Name),
            (std::vector<ULONG>{growth.First, asked[0] + growth.Extra, asked[1] + growth.Extra}));
  EXPECT_EQ(EmptyParts(), std::set<TPart>{});
}

TEST_P(BufferGrowthTest, ATooSmallAnswerThatAsksForNoMoreRoomEndsTheStep) {
  // Every call fails with the too-small code but asks for no larger size. The stage gives up after
  // one call and the refresh goes on. GetInterfaceInfo reports this case with
  // ERROR_INSUFFICIENT_BUFFER; the others use ERROR_BUFFER_OVERFLOW.
  Fake.Fail(GetParam().Name, 0, std::string(GetParam().Name) == "GetInterfaceInfo" ? ERROR_INSUFFICIENT_BUFFER
                                                                                  : ERROR_BUFFER_OVERFLOW);
  Inventory.RefreshData(TScanObjects::All());
  EXPECT_EQ(Fake.Calls(GetParam().Name), 1);
  EXPECT_TRUE(Inventory.DataAvailable());
}

TFakeAdapter ThirdAdapter() {
  // A copy of the second adapter with its own index, description and two addresses.
  TFakeAdapter adapter = SecondAdapter();
  adapter.Index = 11;
  adapter.Description = "Fake Third Adapter";
  adapter.IpAddresses = {{"10.3.0.1", "255.255.0.0"}, {"10.3.0.2", "255.255.0.0"}};
  return adapter;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, BufferGrowthTest,
    ::testing::Values(TGrowCase{"GetInterfaceInfo", 520, 520,
                                [](TFakeIpHelper& AFake) {
                                  // Four more interfaces, with indexes 20 to 23, enlarge the
                                  // answer.
                                  for (ULONG i = 20; i < 24; ++i) AFake.Interfaces.push_back({L"\\DEVICE\\TCPIP_{X}", i});
                                }},
                      TGrowCase{"GetAdaptersInfo", 640, 640,
                                [](TFakeIpHelper& AFake) { AFake.Adapters.push_back(ThirdAdapter()); }},
                      TGrowCase{"GetAdaptersAddresses", 376, 376,
                                [](TFakeIpHelper& AFake) {
                                  // Present only in the flags' source, so it grows that answer
                                  // without adding an adapter to the inventory.
                                  TFakeAdapter hidden = ThirdAdapter();
                                  hidden.InAdaptersInfo = false;
                                  AFake.Adapters.push_back(hidden);
                                }},
                      TGrowCase{"GetNetworkParams", 584, 0,
                                [](TFakeIpHelper& AFake) { AFake.Params.DnsServers.push_back("10.0.0.99"); }}),
    [](const ::testing::TestParamInfo<TGrowCase>& AInfo) { return std::string(AInfo.param.Name); });

struct TChainCase {
  const char* Name;
  std::function<void(TFakeIpHelper&)> Shape;
  std::function<void(const TOrvex_TCPIP&)> Check;
};

void PrintTo(const TChainCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class BrokenChainTest : public TCPIPRefreshTest, public ::testing::WithParamInterface<TChainCase> {
protected:
  // Three adapters, so each chain has a first, a middle and a last element to loop back to.
  BrokenChainTest() {
    Fake.Adapters.push_back(SecondAdapter());
    Fake.Adapters.push_back(ThirdAdapter());
  }
};

// Whether a chain links back to itself, to an earlier element, or outside the returned buffer, the
// walk ends there and keeps every element once. For example, with three adapters looping from 2
// back to 0, the walk reads 0, 1, 2, sees 0 again and stops with three names.
TEST_P(BrokenChainTest, EndsTheWalkAtTheFirstElementSeenBefore) {
  GetParam().Shape(Fake);
  Inventory.RefreshData(TScanObjects::All());
  GetParam().Check(Inventory);
  EXPECT_TRUE(Inventory.DataAvailable());
}

std::vector<std::wstring> AdapterNames(const TOrvex_TCPIP& AInventory) {
  std::vector<std::wstring> names;
  for (std::uint16_t i = 0; i < AInventory.AdapterCount(); ++i) names.push_back(AInventory.GetAdapter(i).Name);
  return names;
}

const std::vector<std::wstring> kThreeAdapters = {L"Fake Ethernet Adapter", L"Fake Wireless Adapter", L"Fake Third Adapter"};

INSTANTIATE_TEST_SUITE_P(
    Chains, BrokenChainTest,
    ::testing::Values(
        TChainCase{"AdaptersSelfLinked", [](TFakeIpHelper& AFake) { AFake.AdapterChainLoopTo = 2; },
                   [](const TOrvex_TCPIP& AInventory) { EXPECT_EQ(AdapterNames(AInventory), kThreeAdapters); }},
        TChainCase{"AdaptersLoopToFirst", [](TFakeIpHelper& AFake) { AFake.AdapterChainLoopTo = 0; },
                   [](const TOrvex_TCPIP& AInventory) { EXPECT_EQ(AdapterNames(AInventory), kThreeAdapters); }},
        TChainCase{"AdaptersLinkOutsideTheAnswer", [](TFakeIpHelper& AFake) { AFake.LastAdapterLinksOutside = true; },
                   [](const TOrvex_TCPIP& AInventory) { EXPECT_EQ(AdapterNames(AInventory), kThreeAdapters); }},
        TChainCase{"AddressesSelfLinked",
                   [](TFakeIpHelper& AFake) {
                     AFake.Adapters[0].IpAddresses = {{"192.168.0.10", "255.255.255.0"}};
                     AFake.Adapters[0].IpAddressesLoopTo = 0;
                   },
                   [](const TOrvex_TCPIP& AInventory) {
                     EXPECT_EQ(Lines(AInventory.GetAdapter(0).IPAddress), std::vector<std::wstring>{L"192.168.0.10"});
                   }},
        TChainCase{"AddressesLoopToFirst",
                   [](TFakeIpHelper& AFake) {
                     AFake.Adapters[2].IpAddresses = {{"10.3.0.1", "255.255.0.0"}, {"10.3.0.2", "255.255.0.0"},
                                                      {"10.3.0.3", "255.255.0.0"}};
                     AFake.Adapters[2].IpAddressesLoopTo = 0;
                   },
                   [](const TOrvex_TCPIP& AInventory) {
                     EXPECT_EQ(Lines(AInventory.GetAdapter(2).IPAddress),
                               (std::vector<std::wstring>{L"10.3.0.1", L"10.3.0.2", L"10.3.0.3"}));
                     // The mask list stops at the same place as the address list, keeping one mask
                     // per address.
                     EXPECT_EQ(AInventory.GetAdapter(2).IPAddressMask.Count(), 3);
                   }},
        TChainCase{"DnsServersLoopToFirst",
                   [](TFakeIpHelper& AFake) {
                     AFake.Params.DnsServers = {"10.0.0.1", "10.0.0.2", "10.0.0.3"};
                     AFake.Params.DnsServersLoopTo = 0;
                   },
                   [](const TOrvex_TCPIP& AInventory) {
                     EXPECT_EQ(Lines(AInventory.DNSServers()),
                               (std::vector<std::wstring>{L"10.0.0.1", L"10.0.0.2", L"10.0.0.3"}));
                   }},
        TChainCase{"DnsServersLoopToSecond",
                   [](TFakeIpHelper& AFake) {
                     AFake.Params.DnsServers = {"10.0.0.1", "10.0.0.2", "10.0.0.3"};
                     AFake.Params.DnsServersLoopTo = 1;
                   },
                   [](const TOrvex_TCPIP& AInventory) {
                     EXPECT_EQ(Lines(AInventory.DNSServers()),
                               (std::vector<std::wstring>{L"10.0.0.1", L"10.0.0.2", L"10.0.0.3"}));
                   }},
        TChainCase{"FlagEntriesLoopToFirst", [](TFakeIpHelper& AFake) { AFake.AddressesChainLoopTo = 0; },
                   [](const TOrvex_TCPIP& AInventory) {
                     // A loop in the flags' chain still leaves each adapter with its own DNS
                     // servers.
                     EXPECT_EQ(Lines(AInventory.GetAdapter(0).DNSServers), std::vector<std::wstring>{L"192.168.0.53"});
                     EXPECT_EQ(Lines(AInventory.GetAdapter(2).DNSServers),
                               (std::vector<std::wstring>{L"10.1.0.53", L"10.1.0.54"}));
                   }},
        TChainCase{"AdapterDnsServersSelfLinked", [](TFakeIpHelper& AFake) { AFake.Adapters[0].DnsServersLoopTo = 0; },
                   [](const TOrvex_TCPIP& AInventory) {
                     EXPECT_EQ(Lines(AInventory.GetAdapter(0).DNSServers), std::vector<std::wstring>{L"192.168.0.53"});
                   }},
        TChainCase{"AdapterDnsServersLoopToFirst",
                   [](TFakeIpHelper& AFake) {
                     AFake.Adapters[1].DnsServers = {"10.1.0.53", "10.1.0.54", "10.1.0.55"};
                     AFake.Adapters[1].DnsServersLoopTo = 0;
                   },
                   [](const TOrvex_TCPIP& AInventory) {
                     EXPECT_EQ(Lines(AInventory.GetAdapter(1).DNSServers),
                               (std::vector<std::wstring>{L"10.1.0.53", L"10.1.0.54", L"10.1.0.55"}));
                   }}),
    [](const ::testing::TestParamInfo<TChainCase>& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TCPIPRefreshTest, AnInterfaceCountBeyondTheAnswerReadsOnlyWhatTheBufferHolds) {
  Fake.Interfaces = {{L"\\DEVICE\\TCPIP_{A}", 7}, {L"\\DEVICE\\TCPIP_{B}", 9}, {L"\\DEVICE\\TCPIP_{C}", 11}};
  // The claimed count far exceeds the rows that fit, so reading is limited by the offered buffer.
  // Rows past the three real ones are the zero-filled extra room and read as "=0".
  Fake.NumInterfacesClaimed = 100000;
  Inventory.RefreshData(TScanObjects::All());

  const std::vector<std::wstring> names = InterfaceNames();
  // The buffer holds the three lines and the zero-filled room added to the system's size.
  const std::size_t rowsInBuffer = (Fake.OfferedSizes("GetInterfaceInfo").back() - offsetof(IP_INTERFACE_INFO, Adapter)) /
                                   sizeof(IP_ADAPTER_INDEX_MAP);
  ASSERT_EQ(names.size(), rowsInBuffer);
  EXPECT_EQ(std::vector<std::wstring>(names.begin(), names.begin() + 3),
            (std::vector<std::wstring>{L"\\DEVICE\\TCPIP_{A}=7", L"\\DEVICE\\TCPIP_{B}=9", L"\\DEVICE\\TCPIP_{C}=11"}));
  for (std::size_t i = 3; i < names.size(); ++i) EXPECT_EQ(names[i], L"=0");
}

TEST_F(TCPIPRefreshTest, AnAddressRowCountBeyondTheAnswerReadsOnlyTheRowsThere) {
  // The claimed count is ignored in favour of the rows actually present: the two default rows, the
  // second being 127.0.0.1.
  Fake.NumAddressRowsClaimed = 1000000;
  Inventory.RefreshData(TScanObjects::All());
  ASSERT_EQ(Inventory.AddressRecordCount(), 2);
  EXPECT_EQ(Inventory.GetAddrRec(1).IP, L"127.0.0.1");
}

struct TStepCase {
  const char* Name;       // the IP Helper function
  bool Absent;            // not exported, else every call fails
  std::set<TPart> Empty;  // what stays empty
  const char* NotCalled;  // a function that must then not be called at all, or null
};

void PrintTo(const TStepCase& ACase, std::ostream* AOut) { *AOut << (ACase.Absent ? "absent " : "failing ") << ACase.Name; }

class StepFailureTest : public TCPIPRefreshTest, public ::testing::WithParamInterface<TStepCase> {};

TEST_P(StepFailureTest, LeavesOnlyItsOwnPartEmpty) {
  // An absent function is never called. A failing GetIpAddrTable fails only on its second call, so
  // its size query succeeds. If index-to-LUID fails, LUID-to-alias is never called. If
  // GetAdaptersInfo fails, every per-adapter part stays empty and GetIfEntry is skipped. In every
  // case DataAvailable stays true.
  const TStepCase& step = GetParam();
  if (step.Absent)
    Fake.Absent.insert(step.Name);
  else
    Fake.Fail(step.Name, step.Name == std::string("GetIpAddrTable") ? 2 : 0, ERROR_NOT_SUPPORTED);
  Inventory.RefreshData(TScanObjects::All());

  EXPECT_EQ(EmptyParts(), step.Empty);
  EXPECT_TRUE(Inventory.DataAvailable());
  if (step.Absent) {
    EXPECT_EQ(Fake.Calls(step.Name), 0);
  }
  if (step.NotCalled != nullptr) {
    EXPECT_EQ(Fake.Calls(step.NotCalled), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepFailureTest,
    ::testing::Values(
        TStepCase{"GetInterfaceInfo", true, {pInterfaces}, nullptr},
        TStepCase{"GetIfEntry", true, {pRow}, nullptr},
        TStepCase{"ConvertInterfaceIndexToLuid", true, {pAlias}, "ConvertInterfaceLuidToAlias"},
        TStepCase{"ConvertInterfaceLuidToAlias", true, {pAlias}, nullptr},
        TStepCase{"GetAdaptersAddresses", true, {pAdapterFlags}, nullptr},
        TStepCase{"GetNetworkParams", true, {pParams}, nullptr},
        TStepCase{"GetIpAddrTable", true, {pTable}, nullptr},
        TStepCase{"GetBestInterface", true, {pBest}, nullptr},
        TStepCase{"GetInterfaceInfo", false, {pInterfaces}, nullptr},
        TStepCase{"GetAdaptersInfo", false, {pAdapters, pRow, pAlias, pAdapterFlags}, "GetIfEntry"},
        TStepCase{"GetIfEntry", false, {pRow}, nullptr},
        TStepCase{"ConvertInterfaceIndexToLuid", false, {pAlias}, "ConvertInterfaceLuidToAlias"},
        TStepCase{"ConvertInterfaceLuidToAlias", false, {pAlias}, nullptr},
        TStepCase{"GetAdaptersAddresses", false, {pAdapterFlags}, nullptr},
        TStepCase{"GetNetworkParams", false, {pParams}, nullptr},
        TStepCase{"GetIpAddrTable", false, {pTable}, nullptr},
        TStepCase{"GetBestInterface", false, {pBest}, nullptr}),
    [](const ::testing::TestParamInfo<TStepCase>& AInfo) {
      return std::string(AInfo.param.Absent ? "Absent" : "Failing") + AInfo.param.Name;
    });

TEST_F(TCPIPRefreshTest, WithoutGetAdaptersAddressesTheAdaptersKeepTheirFlagsFalse) {
  // Even with every flag bit set, the flags stay false and the suffix and DNS servers stay empty
  // when GetAdaptersAddresses is missing. The hardware address, which comes from the adapters
  // list, is still read.
  Fake.Adapters[0].Flags = 0xFFFFFFFF;
  Fake.Absent.insert("GetAdaptersAddresses");
  Inventory.RefreshData(TScanObjects::All());
  const TAdapter adapter = Adapter(0);
  EXPECT_FALSE(adapter.DNSEnabled || adapter.NETBIOSEnabled || adapter.IPv4Enabled || adapter.IPv6Enabled);
  EXPECT_EQ(adapter.DNSSuffix, L"");
  EXPECT_EQ(adapter.DNSServers.Count(), 0);
  EXPECT_EQ(adapter.Address, L"00:1A:2B:3C:4D:5E");
}

struct TBindingCase {
  const char* Name;
  std::function<void(TFakeIpHelper&)> Break;
};

void PrintTo(const TBindingCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class FailedBindingTest : public TCPIPRefreshTest, public ::testing::WithParamInterface<TBindingCase> {};

TEST_P(FailedBindingTest, LeavesTheInventoryEmptyButForTheSuffixesAndMarksItAsHavingData) {
  // The first refresh binds and fills the inventory, and the call counts are saved. After the
  // break and a rebind, the second refresh calls no IP Helper function at all. It clears
  // everything but the suffixes, which keep the old values instead of "changed", and it still
  // marks the inventory as having data.
  Inventory.RefreshData(TScanObjects::All());
  ASSERT_EQ(Inventory.AdapterCount(), 1);
  std::map<std::string, int> calls;
  for (const std::string& name : TFakeIpHelper::Names()) calls[name] = Fake.Calls(name);
  GetParam().Break(Fake);
  UseIpHelperLibraryForTests(&Fake);  // forget the working binding
  SetSearchList(L"changed");
  Inventory.RefreshData(TScanObjects::All());

  EXPECT_EQ(EmptyParts(), (std::set<TPart>{pInterfaces, pAdapters, pRow, pAlias, pAdapterFlags, pParams, pTable, pBest}));
  EXPECT_EQ(Lines(Inventory.DNSSuffixes()), (std::vector<std::wstring>{L"corp.example", L"example"}));
  EXPECT_EQ(Inventory.DNSServers().Count(), 0);
  EXPECT_TRUE(Inventory.DataAvailable());
  for (const std::string& name : TFakeIpHelper::Names()) EXPECT_EQ(Fake.Calls(name), calls[name]) << name;
}

TEST_P(FailedBindingTest, MarksANewInventoryAsHavingData) {
  // On a new inventory a failed binding still sets DataAvailable, while the adapters and suffixes
  // stay empty.
  GetParam().Break(Fake);
  Inventory.RefreshData(TScanObjects::All());
  EXPECT_TRUE(Inventory.DataAvailable());
  EXPECT_EQ(Inventory.AdapterCount(), 0);
  EXPECT_EQ(Inventory.DNSSuffixes().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedBindingTest,
    ::testing::Values(TBindingCase{"NoLibrary", [](TFakeIpHelper& AFake) { AFake.Missing = true; }},
                      TBindingCase{"NoGetAdaptersInfo",
                                   [](TFakeIpHelper& AFake) { AFake.Absent.insert("GetAdaptersInfo"); }}),
    [](const ::testing::TestParamInfo<TBindingCase>& AInfo) { return std::string(AInfo.param.Name); });

// A second refresh replaces the content instead of appending to it: the counts of interface lines,
// address records, DNS servers and suffixes match those of a single refresh.
TEST_F(TCPIPRefreshTest, TwoRefreshesInARowGiveTheSameContent) {
  Fake.Adapters.push_back(SecondAdapter());
  Fake.Interfaces.push_back({L"\\DEVICE\\TCPIP_{B}", 9});
  Inventory.RefreshData(TScanObjects::All());
  const std::vector<std::wstring> names = InterfaceNames();
  const std::vector<std::wstring> servers = Lines(Adapter(1).DNSServers);
  const std::vector<std::wstring> addresses = Lines(Adapter(1).IPAddress);
  Inventory.RefreshData(TScanObjects::All());

  ASSERT_EQ(Inventory.AdapterCount(), 2);
  EXPECT_EQ(InterfaceNames(), names);
  EXPECT_EQ(names.size(), 2u);
  EXPECT_EQ(Lines(Adapter(1).DNSServers), servers);
  EXPECT_EQ(Lines(Adapter(1).IPAddress), addresses);
  EXPECT_EQ(Inventory.AddressRecordCount(), 2);
  EXPECT_EQ(Inventory.DNSServers().Count(), 3);
  EXPECT_EQ(Lines(Inventory.DNSSuffixes()), (std::vector<std::wstring>{L"corp.example", L"example"}));
}

TEST_F(TCPIPRefreshTest, ABindingIsMadeOnEveryRefresh) {
  // The binding is made again on each refresh. Once GetBestInterface is absent, the second refresh
  // does not call it (the count stays 1) and the best index falls back to 0.
  Inventory.RefreshData(TScanObjects::All());
  Fake.Absent.insert("GetBestInterface");
  Inventory.RefreshData(TScanObjects::All());
  EXPECT_EQ(Inventory.BestInterfaceIdx(), 0u);
  EXPECT_EQ(Fake.Calls("GetBestInterface"), 1);
}
}  // namespace
