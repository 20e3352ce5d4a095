/*
 * Stands in for the IP Helper functions in tests. The constructor registers the object through
 * UseIpHelperLibraryForTests, FindLoaded and Load hand back the test program's own module, and
 * Lookup maps each function name to a fake defined here. Each fake reads its scenario from the
 * current TFakeIpHelper's fields and calls Begin, which logs the offered size and runs any
 * scripted action or failure. It then builds its answer in a TImage and copies it out through
 * Answer, which follows the system's rules for probing the size. The fakes use whichever instance
 * was constructed last.
 */
#include "tests/FakeIpHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <utility>

namespace {

// Set by the constructor and cleared by the destructor. Fake dereferences it without a check, so a
// fake may be called only while an instance exists.
TFakeIpHelper* GCurrent = nullptr;

// Structures that live outside any answer, for links that lead there.
IP_ADAPTER_INFO GOutsideAdapter = {};
IP_ADDR_STRING GOutsideAddress = {nullptr, {"6.6.6.6"}, {"255.255.255.255"}, 0};

// An answer laid out as the system lays it out: structures one after another, 8-byte
// aligned, with links recorded as offsets and turned into real pointers into the
// caller's buffer when the answer is copied there.
class TImage {
public:
  template <typename T>
  std::size_t Add(const T& AValue) {
    // Copies the raw bytes of the value, so only plain structures belong here. Pointer fields
    // inside them are filled later through Link.
    return AddBytes(&AValue, sizeof(T));
  }
  std::size_t AddBytes(const void* AData, std::size_t ASize) {
    // Rounds the current end up to a multiple of 8. With 13 bytes present, (13 + 7) & ~7 = 16, so
    // the next structure starts at offset 16, and resize zero-fills the three-byte gap.
    const std::size_t at = (FBytes.size() + 7) & ~static_cast<std::size_t>(7);
    FBytes.resize(at + ASize);
    std::memcpy(FBytes.data() + at, AData, ASize);
    return at;
  }
  std::size_t AddText(const std::wstring& AText) {
    // The terminating null is copied as well, so size() + 1 characters are stored.
    return AddBytes(AText.c_str(), (AText.size() + 1) * sizeof(wchar_t));
  }
  std::size_t AddText(const std::string& AText) { return AddBytes(AText.c_str(), AText.size() + 1); }
  // The pointer at offset AField is to lead to offset ATarget of the answer.
  void Link(std::size_t AField, std::size_t ATarget) { FLinks.push_back({AField, ATarget, nullptr}); }
  // The pointer at offset AField is to lead to AAddress, outside the answer.
  void LinkOutside(std::size_t AField, const void* AAddress) { FLinks.push_back({AField, 0, AAddress}); }
  std::size_t Size() const { return FBytes.size(); }

  // Pointers can be set only once the destination is known. The bytes are therefore copied first,
  // and then each recorded link overwrites its field with an absolute address. ADest must hold at
  // least Size() bytes.
  void CopyTo(BYTE* ADest) const {
    std::memcpy(ADest, FBytes.data(), FBytes.size());
    for (const TLink& link : FLinks) {
      // A null Outside marks a link inside the answer, so LinkOutside cannot be used to write a
      // null pointer. Fields without a link keep the zeros they had when their structure was
      // added.
      const void* target = link.Outside != nullptr ? link.Outside : ADest + link.Target;
      std::memcpy(ADest + link.Field, &target, sizeof(target));
    }
  }

private:
  struct TLink {
    std::size_t Field;
    std::size_t Target;
    const void* Outside;
  };
  std::vector<BYTE> FBytes;
  std::vector<TLink> FLinks;
};

TFakeIpHelper& Fake() { return *GCurrent; }

// The system's way of answering into a caller's buffer.
DWORD Answer(const char* AName, const TImage& AImage, void* ABuffer, PULONG ASize, DWORD ATooSmall) {
  // Without a size pointer the call fails before anything is logged.
  if (ASize == nullptr) return ERROR_INVALID_PARAMETER;
  // A null buffer or a too-small size is the probing case: the needed size is written back and
  // logged, and ATooSmall is returned. On success *ASize keeps the value the caller passed.
  if (ABuffer == nullptr || *ASize < AImage.Size()) {
    *ASize = static_cast<ULONG>(AImage.Size());
    Fake().NoteRequested(AName, *ASize);
    return ATooSmall;
  }
  AImage.CopyTo(static_cast<BYTE*>(ABuffer));
  return NO_ERROR;
}

template <std::size_t N>
void PutText(char (&AField)[N], const std::string& AText) {
  // Zero-fills the whole field and then copies at most N - 1 characters, so the text always ends
  // in a terminator. For a 16-character field, a 20-character text keeps its first 15 characters.
  std::memset(AField, 0, N);
  std::memcpy(AField, AText.data(), std::min(AText.size(), N - 1));
}

template <std::size_t N>
void PutText(wchar_t (&AField)[N], const std::wstring& AText) {
  std::wmemset(AField, L'\0', N);
  std::wmemcpy(AField, AText.data(), std::min(AText.size(), N - 1));
}

IP_ADDR_STRING AddressString(const TFakeAddress& AAddress) {
  IP_ADDR_STRING element{};
  PutText(element.IpAddress.String, AAddress.Address);
  PutText(element.IpMask.String, AAddress.Mask);
  return element;
}

// One IP_ADDR_STRING chain whose first element sits at AFirst (inside a record already
// in the image); the others follow in the image.
void AddAddressChain(TImage& AImage, std::size_t AFirst, const std::vector<TFakeAddress>& AAddresses, int ALoopTo) {
  // The first element is embedded in the record, so only elements from index 1 on are appended.
  // ALoopTo, when not negative, indexes this list: with three addresses and ALoopTo 1, the third
  // element's Next points back to the second.
  std::vector<std::size_t> at = {AFirst};
  for (std::size_t k = 1; k < AAddresses.size(); ++k) at.push_back(AImage.Add(AddressString(AAddresses[k])));
  for (std::size_t k = 0; k + 1 < at.size(); ++k) AImage.Link(at[k] + offsetof(IP_ADDR_STRING, Next), at[k + 1]);
  if (ALoopTo >= 0)
    AImage.Link(at.back() + offsetof(IP_ADDR_STRING, Next), at[static_cast<std::size_t>(ALoopTo)]);
}

IP_ADDR_STRING FirstOf(const std::vector<TFakeAddress>& AAddresses) {
  // An empty list gives an all-zero embedded element, with empty address and mask text.
  return AAddresses.empty() ? IP_ADDR_STRING{} : AddressString(AAddresses.front());
}

// Stand-ins raise nothing: an error in building an answer fails the test and the call.
template <typename Body>
DWORD Guarded(Body ABody) noexcept {
  // Being noexcept, the function would end the process if an exception escaped. Instead, the
  // exception is recorded as a test failure and the call returns ERROR_NOT_ENOUGH_MEMORY.
  try {
    return ABody();
  } catch (...) {
    ADD_FAILURE() << "the IP Helper stand-in could not answer";
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

DWORD WINAPI FakeGetAdaptersInfo(PIP_ADAPTER_INFO AInfo, PULONG ASize) {
  return Guarded([&]() -> DWORD {
    TFakeIpHelper& fake = Fake();
    DWORD code = 0;
    // Begin comes before everything else and is given the offered size, or 0 without a size
    // pointer. Every call, probing or not, is therefore counted and can be failed by script before
    // any answer is built.
    if (fake.Begin("GetAdaptersInfo", ASize ? *ASize : 0, code)) return code;
    std::vector<const TFakeAdapter*> listed;
    for (const TFakeAdapter& adapter : fake.Adapters)
      if (adapter.InAdaptersInfo) listed.push_back(&adapter);
    // With no listed adapter the answer is ERROR_NO_DATA, even on a size probe.
    if (listed.empty()) return ERROR_NO_DATA;
    TImage image;
    std::vector<std::size_t> at;
    // All records are added before any chain element, so the records lie back to back from offset
    // 0.
    for (const TFakeAdapter* adapter : listed) {
      IP_ADAPTER_INFO info{};
      PutText(info.AdapterName, adapter->AdapterName);
      PutText(info.Description, adapter->Description);
      // A negative AddressLength means the hardware address's size is reported. A non-negative one
      // is reported as given, even when it differs from the bytes copied, which are capped at the
      // field's size.
      info.AddressLength = adapter->AddressLength >= 0 ? static_cast<UINT>(adapter->AddressLength)
                                                       : static_cast<UINT>(adapter->HardwareAddress.size());
      std::memcpy(info.Address, adapter->HardwareAddress.data(),
                  std::min<std::size_t>(adapter->HardwareAddress.size(), sizeof(info.Address)));
      info.Index = adapter->Index;
      info.Type = adapter->Type;
      info.DhcpEnabled = adapter->DhcpEnabled;
      info.HaveWins = adapter->HaveWins;
      info.IpAddressList = FirstOf(adapter->IpAddresses);
      info.GatewayList = FirstOf(adapter->Gateways);
      info.DhcpServer = FirstOf(adapter->DhcpServers);
      info.PrimaryWinsServer = FirstOf(adapter->PrimaryWins);
      info.SecondaryWinsServer = FirstOf(adapter->SecondaryWins);
      at.push_back(image.Add(info));
    }
    // Links are added in a second pass because a record's Next needs the offset of the following
    // record.
    for (std::size_t i = 0; i < listed.size(); ++i) {
      const TFakeAdapter& adapter = *listed[i];
      AddAddressChain(image, at[i] + offsetof(IP_ADAPTER_INFO, IpAddressList), adapter.IpAddresses,
                      adapter.IpAddressesLoopTo);
      AddAddressChain(image, at[i] + offsetof(IP_ADAPTER_INFO, GatewayList), adapter.Gateways, -1);
      AddAddressChain(image, at[i] + offsetof(IP_ADAPTER_INFO, DhcpServer), adapter.DhcpServers, -1);
      AddAddressChain(image, at[i] + offsetof(IP_ADAPTER_INFO, PrimaryWinsServer), adapter.PrimaryWins, -1);
      AddAddressChain(image, at[i] + offsetof(IP_ADAPTER_INFO, SecondaryWinsServer), adapter.SecondaryWins, -1);
      const std::size_t next = at[i] + offsetof(IP_ADAPTER_INFO, Next);
      // The last record's Next stays null unless the scenario loops it back to an earlier record
      // or sends it to GOutsideAdapter. The loop wins when both are set.
      if (i + 1 < listed.size())
        image.Link(next, at[i + 1]);
      else if (fake.AdapterChainLoopTo >= 0)
        image.Link(next, at[static_cast<std::size_t>(fake.AdapterChainLoopTo)]);
      else if (fake.LastAdapterLinksOutside)
        image.LinkOutside(next, &GOutsideAdapter);
    }
    return Answer("GetAdaptersInfo", image, AInfo, ASize, ERROR_BUFFER_OVERFLOW);
  });
}

DWORD WINAPI FakeGetNetworkParams(PFIXED_INFO AInfo, PULONG ASize) {
  return Guarded([&]() -> DWORD {
    TFakeIpHelper& fake = Fake();
    DWORD code = 0;
    if (fake.Begin("GetNetworkParams", ASize ? *ASize : 0, code)) return code;
    const TFakeNetworkParams& params = fake.Params;
    std::vector<TFakeAddress> servers;
    // DNS servers carry no mask, so each becomes an address with empty mask text.
    for (const std::string& server : params.DnsServers) servers.push_back({server, ""});
    FIXED_INFO info{};
    PutText(info.HostName, params.HostName);
    PutText(info.DomainName, params.DomainName);
    info.DnsServerList = FirstOf(servers);
    info.NodeType = params.NodeType;
    PutText(info.ScopeId, params.ScopeId);
    info.EnableRouting = params.EnableRouting;
    info.EnableProxy = params.EnableProxy;
    info.EnableDns = params.EnableDns;
    TImage image;
    const std::size_t at = image.Add(info);
    const std::size_t first = at + offsetof(FIXED_INFO, DnsServerList);
    // The chain's elements beyond the first follow the record; find their offsets.
    std::vector<std::size_t> elements = {first};
    for (std::size_t k = 1; k < servers.size(); ++k) elements.push_back(image.Add(AddressString(servers[k])));
    for (std::size_t k = 0; k + 1 < elements.size(); ++k)
      image.Link(elements[k] + offsetof(IP_ADDR_STRING, Next), elements[k + 1]);
    // When DnsServersLoopTo is not negative, the last element's Next points back to the element
    // with that index, which makes the chain a cycle.
    if (params.DnsServersLoopTo >= 0)
      image.Link(elements.back() + offsetof(IP_ADDR_STRING, Next),
                 elements[static_cast<std::size_t>(params.DnsServersLoopTo)]);
    // CurrentDnsServer stays null unless it points at GOutsideAddress or at the chain element with
    // the given index. The outside choice wins when both are set.
    const std::size_t current = at + offsetof(FIXED_INFO, CurrentDnsServer);
    if (params.CurrentDnsServerOutside)
      image.LinkOutside(current, &GOutsideAddress);
    else if (params.CurrentDnsServer >= 0)
      image.Link(current, elements[static_cast<std::size_t>(params.CurrentDnsServer)]);
    return Answer("GetNetworkParams", image, AInfo, ASize, ERROR_BUFFER_OVERFLOW);
  });
}

DWORD WINAPI FakeGetInterfaceInfo(PIP_INTERFACE_INFO AInfo, PULONG ASize) {
  return Guarded([&]() -> DWORD {
    TFakeIpHelper& fake = Fake();
    DWORD code = 0;
    if (fake.Begin("GetInterfaceInfo", ASize ? *ASize : 0, code)) return code;
    const LONG count = static_cast<LONG>(fake.Interfaces.size());
    // A non-negative NumInterfacesClaimed replaces the count written in the header, while the
    // entries laid out are still those in Interfaces.
    const LONG claimed = fake.NumInterfacesClaimed >= 0 ? fake.NumInterfacesClaimed : count;
    // Never shorter than the declared structure, as the system answers.
    TImage answer;
    // With no interfaces this is sizeof(IP_INTERFACE_INFO), whose one declared entry stays zero.
    // With three, it is the entries' offset plus three entry sizes.
    std::vector<BYTE> bytes(std::max(sizeof(IP_INTERFACE_INFO), offsetof(IP_INTERFACE_INFO, Adapter) +
                                                                    fake.Interfaces.size() * sizeof(IP_ADAPTER_INDEX_MAP)));
    std::memcpy(bytes.data(), &claimed, sizeof(claimed));
    for (std::size_t i = 0; i < fake.Interfaces.size(); ++i) {
      IP_ADAPTER_INDEX_MAP map{};
      map.Index = fake.Interfaces[i].Index;
      PutText(map.Name, fake.Interfaces[i].Name);
      std::memcpy(bytes.data() + offsetof(IP_INTERFACE_INFO, Adapter) + i * sizeof(map), &map, sizeof(map));
    }
    // This answer holds no pointers, so it needs no links.
    answer.AddBytes(bytes.data(), bytes.size());
    return Answer("GetInterfaceInfo", answer, AInfo, ASize, ERROR_INSUFFICIENT_BUFFER);
  });
}

DWORD WINAPI FakeGetIfEntry(PMIB_IFROW ARow) {
  return Guarded([&]() -> DWORD {
    TFakeIpHelper& fake = Fake();
    DWORD code = 0;
    // The call has no buffer size, so 0 is logged as the offered size.
    if (fake.Begin("GetIfEntry", 0, code)) return code;
    for (const TFakeAdapter& adapter : fake.Adapters) {
      // The caller's dwIndex selects the adapter, and the first match decides. A match without
      // HasRow fails in the same way as an unknown index.
      if (adapter.Index != ARow->dwIndex) continue;
      if (!adapter.HasRow) return ERROR_INVALID_DATA;
      PutText(ARow->wszName, adapter.RowName);
      ARow->dwType = adapter.Type;
      ARow->dwMtu = adapter.Mtu;
      ARow->dwSpeed = adapter.Speed;
      // At most 8 bytes of the hardware address are reported and copied.
      ARow->dwPhysAddrLen = static_cast<DWORD>(std::min<std::size_t>(adapter.HardwareAddress.size(), 8));
      std::memcpy(ARow->bPhysAddr, adapter.HardwareAddress.data(), ARow->dwPhysAddrLen);
      ARow->dwAdminStatus = adapter.AdminStatus;
      ARow->dwOperStatus = adapter.OperStatus;
      return NO_ERROR;
    }
    return ERROR_INVALID_DATA;
  });
}

DWORD WINAPI FakeGetIpAddrTable(PMIB_IPADDRTABLE ATable, PULONG ASize, BOOL AOrder) {
  return Guarded([&]() -> DWORD {
    TFakeIpHelper& fake = Fake();
    DWORD code = 0;
    if (fake.Begin("GetIpAddrTable", ASize ? *ASize : 0, code)) return code;
    // A request for sorted output is recorded as a test failure but is still answered, in the
    // stored order.
    if (AOrder) ADD_FAILURE() << "the address table is to come in the system's order";
    if (fake.AddressRows.empty()) return ERROR_NO_DATA;
    // A non-negative NumAddressRowsClaimed replaces the row count in the header, while every
    // stored row is still laid out.
    const DWORD claimed = fake.NumAddressRowsClaimed >= 0 ? static_cast<DWORD>(fake.NumAddressRowsClaimed)
                                                          : static_cast<DWORD>(fake.AddressRows.size());
    std::vector<BYTE> bytes(offsetof(MIB_IPADDRTABLE, table) + fake.AddressRows.size() * sizeof(MIB_IPADDRROW));
    std::memcpy(bytes.data(), &claimed, sizeof(claimed));
    std::memcpy(bytes.data() + offsetof(MIB_IPADDRTABLE, table), fake.AddressRows.data(),
                fake.AddressRows.size() * sizeof(MIB_IPADDRROW));
    TImage image;
    image.AddBytes(bytes.data(), bytes.size());
    return Answer("GetIpAddrTable", image, ATable, ASize, ERROR_INSUFFICIENT_BUFFER);
  });
}

DWORD WINAPI FakeGetBestInterface(IPAddr ADestination, PDWORD AIndex) {
  return Guarded([&]() -> DWORD {
    TFakeIpHelper& fake = Fake();
    DWORD code = 0;
    // The destination is recorded before Begin, so it is kept even when the call is scripted to
    // fail.
    fake.LastDestination = ADestination;
    if (fake.Begin("GetBestInterface", 0, code)) return code;
    *AIndex = fake.BestInterface;
    return NO_ERROR;
  });
}

ULONG WINAPI FakeGetAdaptersAddresses(ULONG AFamily, ULONG AFlags, PVOID AReserved, PIP_ADAPTER_ADDRESSES AAddresses,
                                      PULONG ASize) {
  return Guarded([&]() -> DWORD {
    TFakeIpHelper& fake = Fake();
    // Family, flags and whether the reserved pointer was null are recorded before Begin, so tests
    // can check them on failed calls too.
    fake.LastFamily = AFamily;
    fake.LastFlags = AFlags;
    fake.LastReservedWasNull = AReserved == nullptr;
    DWORD code = 0;
    if (fake.Begin("GetAdaptersAddresses", ASize ? *ASize : 0, code)) return code;
    std::vector<const TFakeAdapter*> listed;
    for (const TFakeAdapter& adapter : fake.Adapters)
      if (adapter.InAdaptersAddresses) listed.push_back(&adapter);
    if (listed.empty()) return ERROR_NO_DATA;
    TImage image;
    std::vector<std::size_t> at;
    for (const TFakeAdapter* adapter : listed) {
      IP_ADAPTER_ADDRESSES entry{};
      entry.Length = sizeof(IP_ADAPTER_ADDRESSES);
      entry.IfIndex = adapter->Index;
      entry.Flags = adapter->Flags;
      entry.Mtu = adapter->Mtu;
      entry.IfType = adapter->Type;
      // Only an OperStatus of 5 is reported as up; every other value is reported as down.
      entry.OperStatus = adapter->OperStatus == 5 ? IfOperStatusUp : IfOperStatusDown;
      entry.PhysicalAddressLength = static_cast<ULONG>(std::min<std::size_t>(adapter->HardwareAddress.size(), 8));
      std::memcpy(entry.PhysicalAddress, adapter->HardwareAddress.data(), entry.PhysicalAddressLength);
      at.push_back(image.Add(entry));
    }
    // Each record's texts and DNS elements are appended after all the records. AdapterName is
    // stored as narrow text and the other three as wide text. Description is widened one char to
    // one wchar_t, with no code-page conversion.
    for (std::size_t i = 0; i < listed.size(); ++i) {
      const TFakeAdapter& adapter = *listed[i];
      image.Link(at[i] + offsetof(IP_ADAPTER_ADDRESSES, AdapterName), image.AddText(adapter.AdapterName));
      image.Link(at[i] + offsetof(IP_ADAPTER_ADDRESSES, DnsSuffix), image.AddText(adapter.DnsSuffix));
      image.Link(at[i] + offsetof(IP_ADAPTER_ADDRESSES, Description),
                 image.AddText(std::wstring(adapter.Description.begin(), adapter.Description.end())));
      image.Link(at[i] + offsetof(IP_ADAPTER_ADDRESSES, FriendlyName), image.AddText(adapter.Alias));
      std::vector<std::size_t> servers;
      // Each server adds a sockaddr_in parsed by inet_addr, followed by its list element, whose
      // embedded SOCKET_ADDRESS is linked back to that sockaddr.
      for (const std::string& server : adapter.DnsServers) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = ::inet_addr(server.c_str());
        const std::size_t socketAt = image.Add(address);
        IP_ADAPTER_DNS_SERVER_ADDRESS element{};
        element.Length = sizeof(element);
        element.Address.iSockaddrLength = sizeof(sockaddr_in);
        servers.push_back(image.Add(element));
        image.Link(servers.back() + offsetof(IP_ADAPTER_DNS_SERVER_ADDRESS, Address) + offsetof(SOCKET_ADDRESS, lpSockaddr),
                   socketAt);
      }
      for (std::size_t k = 0; k + 1 < servers.size(); ++k)
        image.Link(servers[k] + offsetof(IP_ADAPTER_DNS_SERVER_ADDRESS, Next), servers[k + 1]);
      // FirstDnsServerAddress stays null for an adapter with no servers, and the loop option
      // applies only when there is at least one server.
      if (!servers.empty()) {
        image.Link(at[i] + offsetof(IP_ADAPTER_ADDRESSES, FirstDnsServerAddress), servers.front());
        if (adapter.DnsServersLoopTo >= 0)
          image.Link(servers.back() + offsetof(IP_ADAPTER_DNS_SERVER_ADDRESS, Next),
                     servers[static_cast<std::size_t>(adapter.DnsServersLoopTo)]);
      }
      // Unlike GetAdaptersInfo, the last record here can only loop or end in null, never point
      // outside.
      const std::size_t next = at[i] + offsetof(IP_ADAPTER_ADDRESSES, Next);
      if (i + 1 < listed.size())
        image.Link(next, at[i + 1]);
      else if (fake.AddressesChainLoopTo >= 0)
        image.Link(next, at[static_cast<std::size_t>(fake.AddressesChainLoopTo)]);
    }
    return Answer("GetAdaptersAddresses", image, AAddresses, ASize, ERROR_BUFFER_OVERFLOW);
  });
}

NET_LUID LuidOf(NET_IFINDEX AIndex) {
  NET_LUID luid{};
  // The LUID is derived from the index alone, so ConvertInterfaceLuidToAlias can match it by
  // recomputing. Index 3 gives (3 << 24) | 0x6 = 0x3000006.
  luid.Value = (static_cast<ULONG64>(AIndex) << 24) | 0x6;
  return luid;
}

NETIO_STATUS WINAPI FakeConvertInterfaceIndexToLuid(NET_IFINDEX AIndex, PNET_LUID ALuid) {
  return Guarded([&]() -> DWORD {
    TFakeIpHelper& fake = Fake();
    // Each requested index is logged, even when the call is then failed by script.
    fake.AliasIndexes.push_back(AIndex);
    DWORD code = 0;
    if (fake.Begin("ConvertInterfaceIndexToLuid", 0, code)) return code;
    for (const TFakeAdapter& adapter : fake.Adapters)
      if (adapter.Index == AIndex) {
        *ALuid = LuidOf(AIndex);
        return NO_ERROR;
      }
    return ERROR_FILE_NOT_FOUND;
  });
}

NETIO_STATUS WINAPI FakeConvertInterfaceLuidToAlias(const NET_LUID* ALuid, PWSTR AAlias, SIZE_T ALength) {
  return Guarded([&]() -> DWORD {
    TFakeIpHelper& fake = Fake();
    // The capacity is recorded before Begin, so tests can check the buffer length that was passed
    // even when the call fails.
    fake.LastAliasCapacity = ALength;
    DWORD code = 0;
    if (fake.Begin("ConvertInterfaceLuidToAlias", 0, code)) return code;
    for (const TFakeAdapter& adapter : fake.Adapters) {
      if (LuidOf(adapter.Index).Value != ALuid->Value) continue;
      if (!adapter.HasAlias) return ERROR_FILE_NOT_FOUND;
      // ALength counts characters including the terminator. A 4-character alias needs an ALength
      // of at least 5; otherwise nothing is written.
      if (adapter.Alias.size() + 1 > ALength) return ERROR_NOT_ENOUGH_MEMORY;
      std::wmemcpy(AAlias, adapter.Alias.c_str(), adapter.Alias.size() + 1);
      return NO_ERROR;
    }
    return ERROR_FILE_NOT_FOUND;
  });
}

template <typename Fn>
FARPROC AsFarProc(Fn AFunction) {
  // Casting through a plain function-pointer type turns each fake's distinct signature into the
  // single FARPROC type kept in Lookup's table.
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(AFunction));
}

}  // namespace

const std::vector<std::string>& TFakeIpHelper::Names() {
  // Lists the same nine names that are keys of Lookup's table.
  static const std::vector<std::string> names = {
      "GetAdaptersInfo",  "GetNetworkParams",     "GetInterfaceInfo",
      "GetIfEntry",       "GetIpAddrTable",       "GetBestInterface",
      "GetAdaptersAddresses", "ConvertInterfaceIndexToLuid", "ConvertInterfaceLuidToAlias"};
  return names;
}

TFakeIpHelper::TFakeIpHelper() {
  GCurrent = this;
  UseIpHelperLibraryForTests(this);
}

TFakeIpHelper::~TFakeIpHelper() {
  // Detaches the fake from the library before clearing GCurrent.
  UseIpHelperLibraryForTests(nullptr);
  GCurrent = nullptr;
}

// Calls to AName are counted from 1. Call 0 makes every call fail that has no entry of its own,
// because Begin checks the exact call number before 0.
void TFakeIpHelper::Fail(const std::string& AName, int ACall, DWORD ACode) { FFailures[AName][ACall] = ACode; }

void TFakeIpHelper::OnCall(const std::string& AName, int ACall, std::function<void()> AAction) {
  // The action runs inside Begin for that call, before any scripted failure applies, so it can
  // change the scenario that the same call then answers from.
  FActions[AName][ACall] = std::move(AAction);
}

int TFakeIpHelper::Calls(const std::string& AName) const {
  const auto found = FOffered.find(AName);
  // Begin adds one offered-size entry per call, so the size of that log is the number of calls.
  return found == FOffered.end() ? 0 : static_cast<int>(found->second.size());
}

// Answer calls this on its too-small path, so the log holds the sizes a fake asked for, not one
// entry per call.
void TFakeIpHelper::NoteRequested(const std::string& AName, ULONG ASize) { FRequested[AName].push_back(ASize); }

std::vector<ULONG> TFakeIpHelper::RequestedSizes(const std::string& AName) const {
  const auto found = FRequested.find(AName);
  return found == FRequested.end() ? std::vector<ULONG>() : found->second;
}

std::vector<ULONG> TFakeIpHelper::OfferedSizes(const std::string& AName) const {
  const auto found = FOffered.find(AName);
  return found == FOffered.end() ? std::vector<ULONG>() : found->second;
}

// Returns true with ACode set when the call is to fail, and the fake then returns ACode at once.
// Fail("GetIfEntry", 2, X) fails only the second call, while an entry for 0 fails every call
// without an exact entry.
bool TFakeIpHelper::Begin(const std::string& AName, ULONG AOffered, DWORD& ACode) {
  std::vector<ULONG>& offered = FOffered[AName];
  offered.push_back(AOffered);
  // The count is taken after the push, so the first call is number 1.
  const int call = static_cast<int>(offered.size());
  const auto actions = FActions.find(AName);
  if (actions != FActions.end()) {
    const auto action = actions->second.find(call);
    if (action != actions->second.end()) action->second();
  }
  const auto failures = FFailures.find(AName);
  if (failures == FFailures.end()) return false;
  for (const int which : {call, 0}) {
    const auto failure = failures->second.find(which);
    if (failure != failures->second.end()) {
      ACode = failure->second;
      return true;
    }
  }
  return false;
}

// Missing makes the library look absent. Otherwise the test program's own module serves as the
// handle, which Lookup ignores.
HMODULE TFakeIpHelper::FindLoaded() noexcept { return Missing ? nullptr : ::GetModuleHandleW(nullptr); }

HMODULE TFakeIpHelper::Load() noexcept {
  // Loads counts every attempt, including those that Missing makes fail.
  ++Loads;
  return Missing ? nullptr : ::GetModuleHandleW(nullptr);
}

FARPROC TFakeIpHelper::Lookup(HMODULE, const char* AName) noexcept try {
  const std::string name = AName;
  // A name in Absent looks unexported, so tests can withhold single functions.
  if (Absent.count(name) != 0) return nullptr;
  // The table is built on the first lookup; a failure while building it is caught below and
  // reported as a test failure.
  static const std::map<std::string, FARPROC> entries = {
      {"GetAdaptersInfo", AsFarProc(&FakeGetAdaptersInfo)},
      {"GetNetworkParams", AsFarProc(&FakeGetNetworkParams)},
      {"GetInterfaceInfo", AsFarProc(&FakeGetInterfaceInfo)},
      {"GetIfEntry", AsFarProc(&FakeGetIfEntry)},
      {"GetIpAddrTable", AsFarProc(&FakeGetIpAddrTable)},
      {"GetBestInterface", AsFarProc(&FakeGetBestInterface)},
      {"GetAdaptersAddresses", AsFarProc(&FakeGetAdaptersAddresses)},
      {"ConvertInterfaceIndexToLuid", AsFarProc(&FakeConvertInterfaceIndexToLuid)},
      {"ConvertInterfaceLuidToAlias", AsFarProc(&FakeConvertInterfaceLuidToAlias)}};
  const auto found = entries.find(name);
  return found == entries.end() ? nullptr : found->second;
} catch (...) {
  ADD_FAILURE() << "the IP Helper stand-in could not look up " << AName;
  return nullptr;
}

MIB_IPADDRROW TFakeIpHelper::Row(const char* AAddress, const char* AMask, DWORD AIndex, unsigned short AType) {
  MIB_IPADDRROW row{};
  // inet_addr returns the address in network byte order, the order in which the table stores it.
  row.dwAddr = ::inet_addr(AAddress);
  row.dwMask = ::inet_addr(AMask);
  row.dwIndex = AIndex;
  row.wType = AType;
  return row;
}
