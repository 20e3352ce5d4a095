/*
 * Gathers the network summary. RefreshData clears everything and refreshes the resource, Winsock
 * and TCP/IP sub-collectors. It then fills its own lists from the registry's network cards, the
 * addresses the host name resolves to, three classes of network components, and the MAC addresses
 * of operational adapters. That last step reads the TCP/IP inventory, so it must run after the
 * TCP/IP refresh. Sub-collectors are created as named, owned components.
 */
#include "collector/Network.h"

#include <winsock2.h>

#include <cstring>

#include "collector/NetworkComponents.h"
#include "collector/TCPIP.h"
#include "collector/Winsock.h"
#include "common/IPv4Text.h"
#include "common/RegistryReader.h"
#include "common/WinsockSession.h"
#include "resources/NetResources.h"

namespace {

const wchar_t kNetworkCardsKey[] = L"\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards";

template <typename T>
T* CreateSubCollector(TComponent* AOwner, const wchar_t* AName) {
  // If SetName throws, for example because the owner already has a component of that name, the
  // unique_ptr deletes the new collector, and its destructor takes it back out of the owner's
  // list.
  auto collector = std::make_unique<T>(AOwner);
  collector->SetName(AName);
  return collector.release();  // the owner holds it from now on
}

}  // namespace

TOrvex_Network::TOrvex_Network(TComponent* AOwner) : TOrvex_Component(AOwner) {
  FNetResources = CreateSubCollector<TOrvex_NetResources>(this, L"NetResources");
  FWinsock = CreateSubCollector<TOrvex_Winsock>(this, L"Winsock");
  FTCPIP = CreateSubCollector<TOrvex_TCPIP>(this, L"TCPIP");
  FPhysAdapter = std::make_unique<TStringList>();
  FIPAddress = std::make_unique<TStringList>();
  FMACAddress = std::make_unique<TStringList>();
  FCli = std::make_unique<TStringList>();
  FServ = std::make_unique<TStringList>();
  FProto = std::make_unique<TStringList>();
}

TOrvex_Network::~TOrvex_Network() {
  // Deleting a sub-collector also removes it from this component's owned list, so the base
  // destructor no longer finds it and does not free it a second time.
  delete FNetResources;
  delete FWinsock;
  delete FTCPIP;
  FPhysAdapter.reset();
  FIPAddress.reset();
  FMACAddress.reset();
  FCli.reset();
  FServ.reset();
  FProto.reset();
}

void TOrvex_Network::Clear() {
  FPhysAdapter->Clear();
  FIPAddress->Clear();
  FMACAddress->Clear();
  FCli->Clear();
  FServ->Clear();
  FProto->Clear();
  FNetResources->Clear();
  FWinsock->Clear();
  // Only the adapters are dropped here; the rest of the TCP/IP data is cleared by that collector's
  // own RefreshData.
  FTCPIP->ClearAdapters();
}

void TOrvex_Network::RefreshData(TScanObjects AScanObjects) {
  TOrvex_Component::RefreshData(AScanObjects);
  Clear();
  // Each sub-collector is asked for every subject, whatever set this call received.
  FNetResources->RefreshData(TScanObjects::All());
  FWinsock->RefreshData(TScanObjects::All());
  FTCPIP->RefreshData(TScanObjects::All());
  ReadNetworkCards();
  // GetHostIPAddresses gives one comma-joined text, which becomes this list's content.
  FIPAddress->SetCommaText(GetHostIPAddresses());
  ReadNetworkComponents(L"NetTrans", *FProto);
  ReadNetworkComponents(L"NetService", *FServ);
  ReadNetworkComponents(L"NetClient", *FCli);
  // Must follow FTCPIP->RefreshData, because it reads that inventory's adapters.
  ReadOperationalMACAddresses();
  SetDataAvailable();
}

void TOrvex_Network::ReadNetworkCards() {
  TRegistryReader reader;
  // A missing key leaves the list empty and raises nothing.
  if (!reader.OpenKeyReadOnly(kNetworkCardsKey)) return;
  // The subkey names are read before the key is closed, because the same reader then opens each
  // card's own subkey.
  const std::vector<std::wstring> cards = reader.GetKeyNames();
  reader.CloseKey();
  for (const std::wstring& card : cards) {
    if (!reader.OpenKeyReadOnly(std::wstring(kNetworkCardsKey) + L"\\" + card)) continue;
    const std::wstring description = reader.ReadString(L"Description");
    // A description that IndexOf already finds is not added again, so two cards with the same
    // description give one entry.
    if (FPhysAdapter->IndexOf(description) < 0) FPhysAdapter->Add(description);
    reader.CloseKey();
  }
}

void TOrvex_Network::ReadOperationalMACAddresses() {
  constexpr std::uint32_t kOperational = 5;  // IF_OPER_STATUS_OPERATIONAL
  for (std::uint16_t i = 0; i < FTCPIP->AdapterCount(); ++i) {
    const TAdapter adapter = FTCPIP->GetAdapter(i);
    // Each operational adapter adds its Address text, and duplicates are kept.
    if (adapter.OperStatus == kOperational) FMACAddress->Add(adapter.Address);
  }
}

std::wstring TOrvex_Network::GetHostIPAddresses() const {
  const TWinsockSession session;
  // Without a started Winsock session, or when the host name cannot be read, the result is empty.
  if (!session.Started()) return {};
  // A name that does not fit in this buffer makes gethostname fail, which also gives an empty
  // result.
  char name[64] = {};
  if (::gethostname(name, sizeof(name)) != 0) return {};
  name[sizeof(name) - 1] = '\0';  // never read past the buffer, whatever was written
  return HostAddressText(::gethostbyname(name));
}

std::wstring TOrvex_Network::HostAddressText(const hostent* AHost) {
  std::wstring result;
  // Only IPv4 answers with at least four address bytes are read; anything else gives an empty
  // text.
  if (AHost == nullptr || AHost->h_addr_list == nullptr || AHost->h_addrtype != AF_INET ||
      AHost->h_length < 4)
    return result;
  for (char** entry = AHost->h_addr_list; *entry != nullptr; ++entry) {
    std::uint32_t stored;
    // memcpy copies the four address bytes without relying on alignment and passes them unchanged,
    // in their stored order, to StoredIPv4ToText.
    std::memcpy(&stored, *entry, sizeof(stored));
    result += StoredIPv4ToText(stored) + L",";
  }
  // Drops the trailing comma, so two addresses give "a,b" rather than "a,b,"; an answer with no
  // addresses stays empty.
  if (!result.empty()) result.pop_back();
  return result;
}
