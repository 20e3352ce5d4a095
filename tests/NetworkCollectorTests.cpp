/*
 * Tests the network collector TOrvex_Network and the pieces around it. These are the TScanObjects
 * set, component ownership and naming, the order of sub-collectors, and the adapter descriptions
 * read from the NetworkCards registry keys. Further tests cover what a failing registry read
 * leaves behind, what Clear empties, the Winsock summary and the formatting of resolver answers.
 * The fixture writes cards into a TScratchRegistry and creates a TOrvex_Network owned by Owner,
 * which frees it. RefreshData(soNetwork) runs the sub-collectors first, then the adapter list,
 * then the IP and MAC lists.
 */
#include <winsock2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "collector/Network.h"
#include "collector/TCPIP.h"
#include "collector/Winsock.h"
#include "common/Errors.h"
#include "resources/NetResources.h"
#include "tests/RegistryFixture.h"
#include "tests/TCPIPTestAccess.h"

namespace {

const std::wstring kCards = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards";

class NetworkCollectorTest : public ::testing::Test {
protected:
  void Card(const wchar_t* AKey, const wchar_t* ADescription) {
    Registry.SetString(kCards + L"\\" + AKey, L"Description", ADescription);
  }

  TScratchRegistry Registry;
  // Declared before Network, so it already exists when Network is created with it as owner.
  TComponent Owner{nullptr};
  TOrvex_Network* Network = new TOrvex_Network(&Owner);  // owned by Owner
};

TEST(ScanObjects, SetValues) {
  // soNetwork is bit 5, since 1 << 5 is 32. All sets the 28 bits 0 to 27, so soFirewall at 27 is
  // the highest one in it.
  EXPECT_EQ(TScanObjects(soNetwork).Bits(), 32u);
  EXPECT_EQ(TScanObjects::All().Bits(), 0x0FFFFFFFu);
  EXPECT_EQ(static_cast<int>(soFirewall), 27);
  EXPECT_TRUE(TScanObjects::All().Contains(soFirewall));
  EXPECT_FALSE(TScanObjects(soNetwork).Contains(soCPU));
}

TEST(Component, OwnerDestroysWhatItOwnsAndNamesAreUnique) {
  auto owner = std::make_unique<TComponent>(nullptr);
  auto* winsock = new TOrvex_Winsock(owner.get());
  winsock->SetName(L"Winsock");
  auto* other = new TOrvex_Winsock(owner.get());
  // Names are unique regardless of case: WINSOCK clashes with Winsock.
  EXPECT_THROW(other->SetName(L"WINSOCK"), EKavrelError);
  // Lookup by name ignores case as well.
  EXPECT_EQ(owner->FindComponent(L"winsock"), winsock);
  delete other;  // leaves its owner's list
  EXPECT_EQ(owner->ComponentCount(), 1);
  owner.reset();  // and the owner frees the rest: no leak, no double free
}

TEST_F(NetworkCollectorTest, ConstructionBuildsNamedSubCollectors) {
  EXPECT_EQ(Network->ComponentCount(), 3);
  EXPECT_EQ(Network->Components(0)->Name(), L"NetResources");
  EXPECT_EQ(Network->Components(1)->Name(), L"Winsock");
  EXPECT_EQ(Network->Components(2)->Name(), L"TCPIP");
  // Each accessor returns the very component at its index.
  EXPECT_EQ(&Network->Resources(), Network->Components(0));
  EXPECT_EQ(&Network->WinSock(), Network->Components(1));
  EXPECT_EQ(&Network->TCPIP(), Network->Components(2));
  EXPECT_TRUE(Network->LiveData());
  // There is no data until the first refresh.
  EXPECT_FALSE(Network->DataAvailable());
  EXPECT_EQ(Network->IPAddresses().Count() + Network->MACAddresses().Count() +
                Network->PhysicalAdapters().Count() + Network->Protocols().Count() +
                Network->Services().Count() + Network->Clients().Count(),
            0);
}

TEST_F(NetworkCollectorTest, RefreshMarksDataAvailable) {
  Network->RefreshData(soNetwork);
  EXPECT_TRUE(Network->LiveData());
  EXPECT_TRUE(Network->DataAvailable());
  EXPECT_TRUE(Network->WinSock().DataAvailable());
}

TEST_F(NetworkCollectorTest, CardsInRegistryOrderWithCaseInsensitiveDuplicatesDropped) {
  Card(L"0001", L"Realtek PCIe GbE");
  Card(L"0002", L"Wireless Adapter");
  Card(L"0003", L"REALTEK pcie gbe");
  Card(L"0004", L"R\u00e9seau \u00f4");
  Card(L"0005", L"r\u00e9seau \u00d4");  // the locale folds beyond ASCII too
  Network->RefreshData(soNetwork);
  EXPECT_EQ(Network->PhysicalAdapters().Items(),
            (std::vector<std::wstring>{L"Realtek PCIe GbE", L"Wireless Adapter", L"R\u00e9seau \u00f4"}));
}

TEST_F(NetworkCollectorTest, MissingDescriptionGivesOneEmptyItem) {
  Registry.CreateKey(kCards + L"\\0001");
  Card(L"0002", L"Ethernet");
  Registry.CreateKey(kCards + L"\\0003");
  Network->RefreshData(soNetwork);
  // Keys 0001 and 0003 both give an empty description, and the second is dropped as a duplicate of
  // the first, so only one empty item remains.
  EXPECT_EQ(Network->PhysicalAdapters().Items(), (std::vector<std::wstring>{L"", L"Ethernet"}));
}

TEST_F(NetworkCollectorTest, MissingCardsKeyLeavesTheListEmpty) {
  Network->RefreshData(soNetwork);
  EXPECT_EQ(Network->PhysicalAdapters().Count(), 0);
  // A missing key is not an error, and the refresh still completes.
  EXPECT_TRUE(Network->DataAvailable());
}

TEST_F(NetworkCollectorTest, RefreshingTwiceGivesTheSameLists) {
  Card(L"0001", L"Ethernet");
  Network->RefreshData(soNetwork);
  const auto cards = Network->PhysicalAdapters().Items();
  const auto addresses = Network->IPAddresses().Items();
  const auto macs = Network->MACAddresses().Items();
  Network->RefreshData(soNetwork);
  EXPECT_EQ(Network->PhysicalAdapters().Items(), cards);
  EXPECT_EQ(Network->IPAddresses().Items(), addresses);
  EXPECT_EQ(Network->MACAddresses().Items(), macs);
}

TEST_F(NetworkCollectorTest, NonStringDescriptionStopsTheRefreshWithTheReadersError) {
  Card(L"0001", L"Ethernet");
  Registry.SetDword(kCards + L"\\0002", L"Description", 1);
  Card(L"0003", L"Never reached");
  try {
    Network->RefreshData(soNetwork);
    FAIL() << "no error raised";
  } catch (const ERegistryException& e) {
    // The reader's own exception class and message come through unchanged.
    EXPECT_EQ(e.Message(), L"Invalid data type for 'Description'");
  }
  // Gathered up to the failing key; the later steps' lists stay empty.
  EXPECT_EQ(Network->PhysicalAdapters().Items(), std::vector<std::wstring>{L"Ethernet"});
  EXPECT_EQ(Network->IPAddresses().Count(), 0);
  EXPECT_EQ(Network->MACAddresses().Count(), 0);
  // The refresh did not complete, so no data is marked available.
  EXPECT_FALSE(Network->DataAvailable());
  // The earlier steps ran.
  EXPECT_TRUE(Network->WinSock().DataAvailable());
  EXPECT_TRUE(Network->TCPIP().DataAvailable());
}

TEST_F(NetworkCollectorTest, ClearEmptiesOnlyTheInventorysAdapters) {
  TOrvex_TCPIP& inventory = Network->TCPIP();
  TTCPIPTestAccess::SetParameters(inventory, L"host");
  TTCPIPTestAccess::AddAdapter(inventory, [](TAdapter& a) { a.OperStatus = 5; });
  TTCPIPTestAccess::AddAddress(inventory, {L"10.0.0.1", L"255.0.0.0", 1, 1});
  Network->Clear();
  EXPECT_EQ(inventory.AdapterCount(), 0);
  // The host name, DNS servers and address records all survive Clear.
  EXPECT_EQ(inventory.HostName(), L"host");
  EXPECT_EQ(inventory.DNSServers().Count(), 1);
  EXPECT_EQ(inventory.AddressRecordCount(), 1);
}

TEST_F(NetworkCollectorTest, WinsockSummaryReadsTheImplementation) {
  TOrvex_Winsock& winsock = Network->WinSock();
  // The status is empty before any refresh.
  EXPECT_EQ(winsock.Status(), L"");
  EXPECT_FALSE(winsock.DataAvailable());
  winsock.RefreshData(TScanObjects::All());
  EXPECT_TRUE(winsock.DataAvailable());
  // Any status other than the failure text shows that Winsock started.
  EXPECT_NE(winsock.Status(), L"Winsock cannot be initialized.");
  EXPECT_GE(winsock.MajorVersion(), 1);
  EXPECT_FALSE(winsock.Description().empty());
}

// A resolver answer as gethostbyname gives it.
class HostAnswer {
public:
  explicit HostAnswer(std::vector<std::vector<unsigned char>> AAddresses) : FBytes(std::move(AAddresses)) {
    // Pointers into FBytes, ending with null as gethostbyname's list does; they stay valid only
    // while this object holds its bytes.
    for (auto& bytes : FBytes) FEntries.push_back(reinterpret_cast<char*>(bytes.data()));
    FEntries.push_back(nullptr);
    FHost.h_name = const_cast<char*>("host");
    FHost.h_addrtype = AF_INET;
    FHost.h_length = 4;
    FHost.h_addr_list = FEntries.data();
  }
  const hostent* Get() const { return &FHost; }

private:
  std::vector<std::vector<unsigned char>> FBytes;
  std::vector<char*> FEntries;
  hostent FHost{};
};

TEST(HostAddresses, ThreeAddressesInResolverOrderWithoutLeadingZeros) {
  const HostAnswer answer({{192, 168, 0, 10}, {10, 0, 0, 5}, {1, 2, 3, 4}});
  // Dotted decimal without padding, joined by commas in the resolver's order.
  EXPECT_EQ(TOrvex_Network::HostAddressText(answer.Get()), L"192.168.0.10,10.0.0.5,1.2.3.4");
  TStringList list;
  list.SetCommaText(TOrvex_Network::HostAddressText(answer.Get()));
  // The comma text splits back into exactly the three addresses.
  EXPECT_EQ(list.Items(), (std::vector<std::wstring>{L"192.168.0.10", L"10.0.0.5", L"1.2.3.4"}));
}

TEST(HostAddresses, EmptyOrMissingAnswerGivesEmptyText) {
  const HostAnswer empty({});
  EXPECT_EQ(TOrvex_Network::HostAddressText(empty.Get()), L"");
  // A null answer is handled like an empty one.
  EXPECT_EQ(TOrvex_Network::HostAddressText(nullptr), L"");
}

TEST_F(NetworkCollectorTest, HostAddressesAreWhatTheResolverAnswersForTheHostName) {
  Network->RefreshData(soNetwork);
  WSADATA data;
  // The expected list comes straight from the resolver, with Winsock started before the query and
  // cleaned up after it.
  ASSERT_EQ(::WSAStartup(MAKEWORD(2, 2), &data), 0);
  char name[256] = {};
  ASSERT_EQ(::gethostname(name, sizeof(name)), 0);
  std::vector<std::wstring> expected;
  // A failed lookup leaves the expected list empty.
  if (const hostent* host = ::gethostbyname(name)) {
    for (char** entry = host->h_addr_list; *entry != nullptr; ++entry) {
      const auto* b = reinterpret_cast<const unsigned char*>(*entry);
      // Each entry holds the address's four bytes in network order, printed first to last.
      expected.push_back(std::to_wstring(b[0]) + L"." + std::to_wstring(b[1]) + L"." + std::to_wstring(b[2]) +
                         L"." + std::to_wstring(b[3]));
    }
  }
  ::WSACleanup();
  EXPECT_EQ(Network->IPAddresses().Items(), expected);
}

}  // namespace
