#pragma once
// A stand-in for the IP Helper library. While one exists, the binding takes its entry
// points from it: each answers like the system does, from a model the test sets up,
// building the system's own structures in the caller's buffer with every link pointing
// into that buffer, answering "too small" with the size it needs, and failing any one
// call on request. It records how it was called.
#include <winsock2.h>
#include <iphlpapi.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "binding/IpHelper.h"

struct TFakeAddress {
  std::string Address;
  std::string Mask;
};

struct TFakeAdapter {
  // From GetAdaptersInfo.
  bool InAdaptersInfo = true;
  std::string AdapterName = "{11111111-2222-3333-4444-555555555555}";
  std::string Description = "Fake Ethernet Adapter";
  std::vector<BYTE> HardwareAddress = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  int AddressLength = -1;  // -1: the size of HardwareAddress
  DWORD Index = 7;
  UINT Type = 6;
  UINT DhcpEnabled = 1;
  BOOL HaveWins = 0;
  // Each chain's first element lives in the record; an empty list leaves it zeroed.
  std::vector<TFakeAddress> IpAddresses = {{"192.168.0.10", "255.255.255.0"}};
  std::vector<TFakeAddress> Gateways = {{"192.168.0.1", "255.255.255.255"}};
  std::vector<TFakeAddress> DhcpServers;
  std::vector<TFakeAddress> PrimaryWins;
  std::vector<TFakeAddress> SecondaryWins;
  int IpAddressesLoopTo = -1;  // >= 0: the last element links back to this one

  // From GetIfEntry.
  bool HasRow = true;
  std::wstring RowName = L"\\DEVICE\\TCPIP_{11111111-2222-3333-4444-555555555555}";
  DWORD Speed = 1000000000;
  DWORD Mtu = 1500;
  DWORD AdminStatus = 1;
  DWORD OperStatus = 5;

  // From ConvertInterfaceIndexToLuid and ConvertInterfaceLuidToAlias.
  bool HasAlias = true;
  std::wstring Alias = L"Ethernet";

  // From GetAdaptersAddresses.
  bool InAdaptersAddresses = true;
  ULONG Flags = IP_ADAPTER_DDNS_ENABLED | IP_ADAPTER_IPV4_ENABLED;
  std::wstring DnsSuffix = L"corp.example";
  std::vector<std::string> DnsServers = {"192.168.0.53"};
  int DnsServersLoopTo = -1;
};

struct TFakeInterface {
  std::wstring Name;
  ULONG Index;
};

struct TFakeNetworkParams {
  std::string HostName = "workstation";
  std::string DomainName = "corp.example";
  std::vector<std::string> DnsServers = {"192.168.0.53", "192.168.0.54", "10.0.0.53"};
  int CurrentDnsServer = 0;  // index into DnsServers; -1: no link
  bool CurrentDnsServerOutside = false;  // the link leads outside the answer
  int DnsServersLoopTo = -1;
  UINT NodeType = 8;
  std::string ScopeId = "scope";
  UINT EnableRouting = 1;
  UINT EnableProxy = 0;
  UINT EnableDns = 1;
};

class TFakeIpHelper final : public TIpHelperLibrary {
public:
  // The nine names in the order the binding looks them up.
  static const std::vector<std::string>& Names();

  // Puts itself in place of the system's library; the destructor puts that back.
  TFakeIpHelper();
  ~TFakeIpHelper() override;
  TFakeIpHelper(const TFakeIpHelper&) = delete;
  TFakeIpHelper& operator=(const TFakeIpHelper&) = delete;

  // The model. By default: one connected Ethernet adapter, its interface, the network
  // parameters, two addresses and a best interface.
  std::vector<TFakeAdapter> Adapters = {TFakeAdapter()};
  std::vector<TFakeInterface> Interfaces = {{L"\\DEVICE\\TCPIP_{11111111-2222-3333-4444-555555555555}", 7}};
  TFakeNetworkParams Params;
  std::vector<MIB_IPADDRROW> AddressRows = {Row("192.168.0.10", "255.255.255.0", 7, 1),
                                            Row("127.0.0.1", "255.0.0.0", 1, 1)};
  DWORD BestInterface = 7;
  // Chain shapes the system would never give.
  int AdapterChainLoopTo = -1;          // >= 0: the last adapter links back to this one
  bool LastAdapterLinksOutside = false;  // the last adapter links to one outside the answer
  int AddressesChainLoopTo = -1;        // the same for GetAdaptersAddresses' entries
  // Counts larger than the answer holds; negative: the true count.
  LONG NumInterfacesClaimed = -1;
  long long NumAddressRowsClaimed = -1;

  // The library as the binding sees it.
  bool Missing = false;                // neither loaded nor loadable
  std::set<std::string> Absent;        // names it does not export

  // Call ACall (1-based; 0: every call) of AName answers ACode and writes nothing.
  void Fail(const std::string& AName, int ACall, DWORD ACode);
  // Runs AAction when call ACall of AName comes in, before it is answered: the system
  // changing under the program.
  void OnCall(const std::string& AName, int ACall, std::function<void()> AAction);

  // What was asked.
  int Calls(const std::string& AName) const;
  // The buffer size offered by each call of AName, in order.
  std::vector<ULONG> OfferedSizes(const std::string& AName) const;
  // The size asked for by each "too small" answer of AName, in order.
  std::vector<ULONG> RequestedSizes(const std::string& AName) const;
  ULONG LastFamily = 0;
  ULONG LastFlags = 0;
  bool LastReservedWasNull = true;
  IPAddr LastDestination = 0;
  std::vector<NET_IFINDEX> AliasIndexes;  // indexes given to ConvertInterfaceIndexToLuid
  SIZE_T LastAliasCapacity = 0;
  int Loads = 0;

  // TIpHelperLibrary
  HMODULE FindLoaded() noexcept override;
  HMODULE Load() noexcept override;
  FARPROC Lookup(HMODULE AModule, const char* AName) noexcept override;

  static MIB_IPADDRROW Row(const char* AAddress, const char* AMask, DWORD AIndex, unsigned short AType);

  // For the stand-in functions: counts the call, runs its action, and tells whether it
  // is to fail (with ACode).
  bool Begin(const std::string& AName, ULONG AOffered, DWORD& ACode);
  void NoteRequested(const std::string& AName, ULONG ASize);

private:
  std::map<std::string, std::vector<ULONG>> FOffered;
  std::map<std::string, std::vector<ULONG>> FRequested;
  std::map<std::string, std::map<int, DWORD>> FFailures;
  std::map<std::string, std::map<int, std::function<void()>>> FActions;
};
