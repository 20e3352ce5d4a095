#include "binding/IpHelper.h"
#include "collector/TCPIPRefresh.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "collector/AdapterRecords.h"
#include "collector/TCPIP.h"
#include "common/IPv4Text.h"
#include "common/RegistryReader.h"
#include "common/TextConvert.h"

// A zero-filled buffer handed to an IP Helper call, and the one way the refresh reads
// what the call put there: every structure is copied out only when it lies inside the
// buffer, so a bad pointer or count in the answer can never make us read beyond it.
class TIpHelperBuffer {
public:
  explicit TIpHelperBuffer(ULONG ASize) : FBytes(ASize) {}

  BYTE* Data() noexcept { return FBytes.data(); }
  const BYTE* Data() const noexcept { return FBytes.data(); }
  ULONG Size() const noexcept { return static_cast<ULONG>(FBytes.size()); }
  // A new zero-filled buffer of ASize bytes; the old contents are dropped.
  void Renew(ULONG ASize) { std::vector<BYTE>(ASize).swap(FBytes); }

  // Whether the ALength bytes at APointer all lie inside the buffer.
  bool Holds(const void* APointer, std::size_t ALength) const noexcept {
    if (APointer == nullptr || FBytes.empty()) return false;
    const auto begin = reinterpret_cast<std::uintptr_t>(FBytes.data());
    const auto at = reinterpret_cast<std::uintptr_t>(APointer);
    return at >= begin && at - begin <= FBytes.size() && ALength <= FBytes.size() - (at - begin);
  }

  // Copies the T at APointer into AOut when at least its first ANeeded bytes lie inside
  // the buffer; any part of T beyond the buffer reads as zero. Copying also spares us
  // from trusting the alignment of a pointer the answer gave.
  template <typename T>
  bool CopyOut(const void* APointer, T& AOut, std::size_t ANeeded = sizeof(T)) const noexcept {
    if (!Holds(APointer, ANeeded)) return false;
    const auto offset = static_cast<std::size_t>(static_cast<const BYTE*>(APointer) - FBytes.data());
    std::memset(static_cast<void*>(&AOut), 0, sizeof(T));
    std::memcpy(static_cast<void*>(&AOut), APointer, std::min(sizeof(T), FBytes.size() - offset));
    return true;
  }

  // How many ASize-byte rows fit behind the first AOffset bytes.
  std::size_t RowsThatFit(std::size_t AOffset, std::size_t ASize) const noexcept {
    return FBytes.size() > AOffset ? (FBytes.size() - AOffset) / ASize : 0;
  }

  // UTF-16 text at APointer up to its first NUL, never beyond the buffer; empty when
  // the pointer is null or outside.
  std::wstring WideTextAt(const void* APointer) const {
    std::wstring text;
    for (const BYTE* at = static_cast<const BYTE*>(APointer); Holds(at, sizeof(wchar_t)); at += sizeof(wchar_t)) {
      wchar_t c;
      std::memcpy(&c, at, sizeof(c));
      if (c == L'\0') break;
      text += c;
    }
    return text;
  }

private:
  std::vector<BYTE> FBytes;
};

namespace {

const wchar_t kTcpipParametersKey[] = L"SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters";

// A well-known public DNS resolver: only the route to it is asked for, nothing is sent.
const char kInternetHost[] = "8.8.8.8";

// Initial sizes of the buffers, and what each regrow adds to the size the system asks for.
constexpr ULONG kInterfaceInfoSize = 520;
constexpr ULONG kAdaptersInfoSize = 640;
constexpr ULONG kAdaptersAddressesSize = 376;
constexpr ULONG kNetworkParamsSize = 584;

// Calls ACall(buffer, size) and, while it answers AGrowCode, renews the buffer at the
// size written back plus AExtra and calls again. A "too small" answer that asks for no
// more than the buffer it was given cannot be met: the loop ends there instead of
// growing without end, and the step sees that answer as a failure.
template <typename Call>
DWORD CallGrowing(TIpHelperBuffer& ABuffer, ULONG AExtra, DWORD AGrowCode, Call ACall) {
  ULONG size = ABuffer.Size();
  DWORD answer = ACall(ABuffer.Data(), &size);
  while (answer == AGrowCode) {
    const unsigned long long wanted = static_cast<unsigned long long>(size) + AExtra;
    if (size <= ABuffer.Size() || wanted > ULONG_MAX) break;
    ABuffer.Renew(static_cast<ULONG>(wanted));
    size = ABuffer.Size();
    answer = ACall(ABuffer.Data(), &size);
  }
  return answer;
}

// Elements of a chain already read: a chain that leads back to any of them ends there.
class TChainWalk {
public:
  bool FirstVisit(const void* AElement) { return FSeen.insert(AElement).second; }

private:
  std::set<const void*> FSeen;
};

template <typename Field, std::size_t N>
std::wstring AnsiText(const Field (&AField)[N]) {
  return AnsiFieldToWide(AField, N);
}

TAdapterType AdapterTypeOf(UINT AType) {
  switch (AType) {
    case 6: return atEthernet;
    case 9: return atTokenRing;
    case 15: return atFDDI;
    case 23: return atPPP;
    case 24: return atLoopback;
    case 37: return atATM;
    case 71: return atIEEE80211;
    case 131: return atTunnel;
    case 144: return atIEEE1394;
    case 237: return atIEEE80216_WMAN;
    case 243: return atWWANPP;
    case 244: return atWWANPP2;
    default: return atOther;  // 1 and every code we do not know
  }
}

TNodeType NodeTypeOf(UINT ANodeType) {
  switch (ANodeType) {
    case 1: return ntBroadcast;
    case 2: return ntPeerToPeer;
    case 4: return ntMixed;
    case 8: return ntHybrid;
    default: return ntUnknown;
  }
}

// Two upper-case hex digits per byte, colon-separated. The field holds eight bytes, so
// a larger length than that is taken as eight.
std::wstring HardwareAddressText(const BYTE (&AAddress)[MAX_ADAPTER_ADDRESS_LENGTH], UINT ALength) {
  static const wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring text;
  const std::size_t count = std::min<std::size_t>(ALength, MAX_ADAPTER_ADDRESS_LENGTH);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += L':';
    text += kDigits[AAddress[i] >> 4];
    text += kDigits[AAddress[i] & 0x0F];
  }
  return text;
}

// One IP_ADDR_STRING chain, its first element inside the record at AFirst: each
// element's address and mask as the system wrote them, line for line.
void ReadAddressChain(const TIpHelperBuffer& ABuffer, const BYTE* AFirst, const TListRef& AAddresses,
                      const TListRef& AMasks) {
  TChainWalk walk;
  for (const void* at = AFirst; at != nullptr && walk.FirstVisit(at);) {
    IP_ADDR_STRING element;
    if (!ABuffer.CopyOut(at, element)) break;
    AAddresses.Add(AnsiText(element.IpAddress.String));
    AMasks.Add(AnsiText(element.IpMask.String));
    at = element.Next;
  }
}

// A decimal number of at most 32 bits and nothing else; false for anything else.
bool ParseIndex(const std::wstring& AText, std::uint32_t& AValue) {
  if (AText.empty() || AText.size() > 10) return false;
  unsigned long long value = 0;
  for (const wchar_t c : AText) {
    if (c < L'0' || c > L'9') return false;
    value = value * 10 + static_cast<unsigned>(c - L'0');
  }
  if (value > UINT32_MAX) return false;
  AValue = static_cast<std::uint32_t>(value);
  return true;
}

}  // namespace

void TTCPIPRefresh::Run() {
  if (!BindIpHelper()) {
    FInventory.SetDataAvailable();
    return;
  }
  ReadInterfaceNames();
  ReadAdapters();
  ReadAdapterAddresses();
  ReadNetworkParams();
  if (!ReadAddressTable()) return;
  ReadBestInterface();
  ReadSearchList();
  FInventory.SetDataAvailable();
}

// The interface table as "name=index" lines.
void TTCPIPRefresh::ReadInterfaceNames() {
  const auto getInterfaceInfo = IpHelper().GetInterfaceInfo;
  if (getInterfaceInfo == nullptr) return;
  TIpHelperBuffer buffer(kInterfaceInfoSize);
  const DWORD answer = CallGrowing(buffer, kInterfaceInfoSize, ERROR_INSUFFICIENT_BUFFER, [&](BYTE* AData, ULONG* ASize) {
    return getInterfaceInfo(reinterpret_cast<PIP_INTERFACE_INFO>(AData), ASize);
  });
  LONG count = 0;
  if (answer != NO_ERROR || !buffer.CopyOut(buffer.Data(), count) || count <= 0) return;
  constexpr std::size_t first = offsetof(IP_INTERFACE_INFO, Adapter);
  const std::size_t rows = std::min<std::size_t>(static_cast<std::size_t>(count),
                                                 buffer.RowsThatFit(first, sizeof(IP_ADAPTER_INDEX_MAP)));
  for (std::size_t i = 0; i < rows; ++i) {
    IP_ADAPTER_INDEX_MAP entry;
    buffer.CopyOut(buffer.Data() + first + i * sizeof(IP_ADAPTER_INDEX_MAP), entry);
    FInventory.FIL->Add(Trim(WideField(entry.Name, MAX_ADAPTER_NAME)) + L"=" + std::to_wstring(entry.Index));
  }
}

// Every adapter of the chain, in chain order.
void TTCPIPRefresh::ReadAdapters() {
  const auto getAdaptersInfo = IpHelper().GetAdaptersInfo;
  TIpHelperBuffer buffer(kAdaptersInfoSize);
  const DWORD answer = CallGrowing(buffer, kAdaptersInfoSize, ERROR_BUFFER_OVERFLOW, [&](BYTE* AData, ULONG* ASize) {
    return getAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(AData), ASize);
  });
  if (answer != NO_ERROR) return;
  TChainWalk walk;
  for (const BYTE* at = buffer.Data(); at != nullptr && walk.FirstVisit(at);) {
    IP_ADAPTER_INFO info;
    if (!buffer.CopyOut(at, info)) break;
    AddAdapterAt(buffer, at);
    at = reinterpret_cast<const BYTE*>(info.Next);
  }
}

// One adapter, built in a fresh work record and then handed to the inventory.
void TTCPIPRefresh::AddAdapterAt(const TIpHelperBuffer& ABuffer, const BYTE* AInfo) {
  IP_ADAPTER_INFO info;
  ABuffer.CopyOut(AInfo, info);
  TAdapterLists lists;
  TAdapter record = NewAdapterRecord(lists);
  record.Name = Trim(AnsiText(info.Description));
  record.AdapterName = Trim(AnsiText(info.AdapterName));
  record.Typ = AdapterTypeOf(info.Type);
  record.Address = HardwareAddressText(info.Address, info.AddressLength);
  record.EnableDHCP = info.DhcpEnabled != 0;
  record.HaveWINS = info.HaveWins != 0;
  // The chains start inside the record as the system placed it, not in our copy, so
  // that a link back to the first element is seen as one.
  ReadAddressChain(ABuffer, AInfo + offsetof(IP_ADAPTER_INFO, IpAddressList), record.IPAddress, record.IPAddressMask);
  ReadAddressChain(ABuffer, AInfo + offsetof(IP_ADAPTER_INFO, GatewayList), record.Gateway_IPAddress,
                   record.Gateway_IPAddressMask);
  ReadAddressChain(ABuffer, AInfo + offsetof(IP_ADAPTER_INFO, DhcpServer), record.DHCP_IPAddress,
                   record.DHCP_IPAddressMask);
  ReadAddressChain(ABuffer, AInfo + offsetof(IP_ADAPTER_INFO, PrimaryWinsServer), record.PrimaryWINS_IPAddress,
                   record.PrimaryWINS_IPAddressMask);
  ReadAddressChain(ABuffer, AInfo + offsetof(IP_ADAPTER_INFO, SecondaryWinsServer),
                   record.SecondaryWINS_IPAddress, record.SecondaryWINS_IPAddressMask);
  ReadInterfaceRow(info.Index, record);
  record.IntfIdx = InterfaceIndexOf(info.Index);
  ReadAlias(record);
  FInventory.AddAdapter(record, std::move(lists));
}

// A fresh row for every adapter, so a failed read never shows another adapter's values.
void TTCPIPRefresh::ReadInterfaceRow(std::uint32_t AIndex, TAdapter& ARecord) const {
  const auto getIfEntry = IpHelper().GetIfEntry;
  if (getIfEntry == nullptr) return;
  MIB_IFROW row{};
  row.dwIndex = AIndex;
  if (getIfEntry(&row) != NO_ERROR) return;
  ARecord.AdapterName = Trim(WideField(row.wszName, MAX_INTERFACE_NAME_LEN));
  ARecord.MaxSpeed = row.dwSpeed;
  ARecord.MTU = row.dwMtu;
  ARecord.AdminStatus = row.dwAdminStatus;
  ARecord.OperStatus = row.dwOperStatus;
}

// The adapter's own line of the interface-name list is the one that carries its index:
// both lists report the system's IPv4 interface index, while their names are spelled
// differently (a device path against the bare GUID), so names are not compared.
std::uint32_t TTCPIPRefresh::InterfaceIndexOf(std::uint32_t AIndex) const {
  const TStringList& lines = *FInventory.FIL;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::wstring& line = lines[i];
    const std::size_t equals = line.rfind(L'=');
    std::uint32_t number = 0;
    if (equals != std::wstring::npos && ParseIndex(line.substr(equals + 1), number) && number == AIndex)
      return number;
  }
  return AIndex;
}

void TTCPIPRefresh::ReadAlias(TAdapter& ARecord) const {
  const TIpHelperBinding& api = IpHelper();
  if (api.ConvertInterfaceIndexToLuid == nullptr || api.ConvertInterfaceLuidToAlias == nullptr) return;
  NET_LUID luid{};
  if (api.ConvertInterfaceIndexToLuid(ARecord.IntfIdx, &luid) != NO_ERROR) return;
  constexpr std::size_t kAliasCapacity = 257;
  wchar_t alias[kAliasCapacity] = {};
  if (api.ConvertInterfaceLuidToAlias(&luid, alias, kAliasCapacity) != NO_ERROR) return;
  ARecord.Alias = WideField(alias, kAliasCapacity);
}

// Per-adapter flags, DNS suffix and DNS servers, for the adapters already listed.
void TTCPIPRefresh::ReadAdapterAddresses() {
  const auto getAdaptersAddresses = IpHelper().GetAdaptersAddresses;
  if (getAdaptersAddresses == nullptr) return;
  TIpHelperBuffer buffer(kAdaptersAddressesSize);
  const DWORD answer = CallGrowing(buffer, kAdaptersAddressesSize, ERROR_BUFFER_OVERFLOW, [&](BYTE* AData, ULONG* ASize) {
    return getAdaptersAddresses(AF_INET, GAA_FLAG_INCLUDE_PREFIX | GAA_FLAG_INCLUDE_ALL_INTERFACES, nullptr,
                                reinterpret_cast<PIP_ADAPTER_ADDRESSES>(AData), ASize);
  });
  if (answer != NO_ERROR) return;
  // Only the leading members up to Flags are read; older systems write shorter entries.
  constexpr std::size_t kNeeded = offsetof(IP_ADAPTER_ADDRESSES, Flags) + sizeof(ULONG);
  TChainWalk walk;
  for (const void* at = buffer.Data(); at != nullptr && walk.FirstVisit(at);) {
    IP_ADAPTER_ADDRESSES entry;
    if (!buffer.CopyOut(at, entry, kNeeded)) break;
    at = entry.Next;
    const int index = FInventory.FindAdapter(static_cast<std::uint32_t>(entry.IfIndex));
    if (index < 0) continue;
    TAdapter& adapter = FInventory.FAdapters[static_cast<std::size_t>(index)];
    adapter.DNSEnabled = (entry.Flags & IP_ADAPTER_DDNS_ENABLED) != 0;
    adapter.NETBIOSEnabled = (entry.Flags & IP_ADAPTER_NETBIOS_OVER_TCPIP_ENABLED) != 0;
    adapter.IPv4Enabled = (entry.Flags & IP_ADAPTER_IPV4_ENABLED) != 0;
    adapter.IPv6Enabled = (entry.Flags & IP_ADAPTER_IPV6_ENABLED) != 0;
    adapter.DNSSuffix = buffer.WideTextAt(entry.DnsSuffix);
    TChainWalk servers;
    for (const void* server = entry.FirstDnsServerAddress; server != nullptr && servers.FirstVisit(server);) {
      IP_ADAPTER_DNS_SERVER_ADDRESS element;
      if (!buffer.CopyOut(server, element)) break;
      server = element.Next;
      // Read as an IPv4 socket address: only its 32-bit address field is needed.
      sockaddr_in address{};
      if (buffer.CopyOut(element.Address.lpSockaddr, address, offsetof(sockaddr_in, sin_addr) + 4))
        adapter.DNSServers.Add(StoredIPv4ToText(address.sin_addr.s_addr));
    }
  }
}

// Computer-wide values. The texts are taken as they are, not trimmed.
void TTCPIPRefresh::ReadNetworkParams() {
  const auto getNetworkParams = IpHelper().GetNetworkParams;
  if (getNetworkParams == nullptr) return;
  TIpHelperBuffer buffer(kNetworkParamsSize);
  const DWORD answer = CallGrowing(buffer, 0, ERROR_BUFFER_OVERFLOW, [&](BYTE* AData, ULONG* ASize) {
    return getNetworkParams(reinterpret_cast<PFIXED_INFO>(AData), ASize);
  });
  FIXED_INFO info;
  if (answer != NO_ERROR || !buffer.CopyOut(buffer.Data(), info)) return;
  FInventory.FNode = NodeTypeOf(info.NodeType);
  FInventory.FDHCPScope = AnsiText(info.ScopeId);
  // A current-server link that leads outside the answer counts as none.
  IP_ADDR_STRING current;
  if (info.CurrentDnsServer != nullptr && buffer.CopyOut(info.CurrentDnsServer, current))
    FInventory.FDNSSuf = AnsiText(current.IpAddress.String);
  TStringList& servers = *FInventory.FDNSList;
  servers.Clear();
  TChainWalk walk;
  const void* at = buffer.Data() + offsetof(FIXED_INFO, DnsServerList);
  walk.FirstVisit(at);
  std::wstring last = AnsiText(info.DnsServerList.IpAddress.String);
  servers.Add(last);
  // A server listed twice in a row ends the list, as does a link back to any earlier one.
  for (at = info.DnsServerList.Next; at != nullptr && walk.FirstVisit(at);) {
    IP_ADDR_STRING element;
    if (!buffer.CopyOut(at, element)) break;
    std::wstring text = AnsiText(element.IpAddress.String);
    if (text == last) break;
    servers.Add(text);
    last = std::move(text);
    at = element.Next;
  }
  FInventory.FHost = AnsiText(info.HostName);
  FInventory.FDomain = AnsiText(info.DomainName);
  FInventory.FProxy = info.EnableProxy != 0;
  FInventory.FRouting = info.EnableRouting != 0;
  FInventory.FDNS = info.EnableDns != 0;
}

// The IPv4 address table in the system's order. False when the system says there is
// no table at all: the refresh ends there.
bool TTCPIPRefresh::ReadAddressTable() {
  const auto getIpAddrTable = IpHelper().GetIpAddrTable;
  if (getIpAddrTable == nullptr) return true;
  ULONG size = 0;
  if (getIpAddrTable(nullptr, &size, FALSE) == ERROR_NO_DATA) return false;
  TIpHelperBuffer buffer(size);
  ULONG given = buffer.Size();
  DWORD numEntries = 0;
  if (getIpAddrTable(reinterpret_cast<PMIB_IPADDRTABLE>(buffer.Data()), &given, FALSE) != NO_ERROR ||
      !buffer.CopyOut(buffer.Data(), numEntries) || numEntries == 0)
    return true;
  constexpr std::size_t first = offsetof(MIB_IPADDRTABLE, table);
  const std::size_t rows = std::min<std::size_t>(numEntries, buffer.RowsThatFit(first, sizeof(MIB_IPADDRROW)));
  FInventory.FAT.resize(rows);
  for (std::size_t i = 0; i < rows; ++i) {
    MIB_IPADDRROW row;
    buffer.CopyOut(buffer.Data() + first + i * sizeof(MIB_IPADDRROW), row);
    TAddressRecord& record = FInventory.FAT[i];
    record.IP = StoredIPv4ToText(row.dwAddr);
    record.Mask = StoredIPv4ToText(row.dwMask);
    record.IntfIdx = row.dwIndex;
    record.Typ = row.wType;
  }
  return true;
}

void TTCPIPRefresh::ReadBestInterface() {
  const auto getBestInterface = IpHelper().GetBestInterface;
  if (getBestInterface == nullptr) return;
  DWORD index = 0;
  if (getBestInterface(::inet_addr(kInternetHost), &index) == NO_ERROR) FInventory.FBII = index;
}

// The search list is split at every comma; pieces are kept as they are, empty ones too.
void TTCPIPRefresh::ReadSearchList() {
  TStringList& suffixes = *FInventory.FDNSSuffix;
  suffixes.Clear();
  std::wstring text;
  TRegistryReader reader;
  if (reader.OpenKeyReadOnly(kTcpipParametersKey)) text = reader.ReadString(L"SearchList");
  for (std::size_t comma = text.find(L','); comma != std::wstring::npos; comma = text.find(L',')) {
    suffixes.Add(text.substr(0, comma));
    text.erase(0, comma + 1);
  }
  suffixes.Add(text);
}
