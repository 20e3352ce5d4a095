#pragma once
// The TCP/IP adapter inventory: one record per adapter the system reports for TCP/IP,
// one per IPv4 address, and the computer's network parameters.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "collector/AdapterRecords.h"
#include "collector/OrvexComponent.h"
#include "common/StringList.h"

class TOrvex_Network;

class TOrvex_TCPIP : public TOrvex_Component {
public:
  explicit TOrvex_TCPIP(TComponent* AOwner);
  ~TOrvex_TCPIP() override;

  void RefreshData(TScanObjects AScanObjects) override;
  void Clear() override;

  // Frees every adapter's lists and empties the adapters; nothing else changes.
  void ClearAdapters() noexcept;

  std::uint16_t AdapterCount() const noexcept { return static_cast<std::uint16_t>(FAdapters.size()); }
  std::uint16_t AddressRecordCount() const noexcept { return static_cast<std::uint16_t>(FAT.size()); }
  // Copies; an adapter copy shares the inventory's lists. An index at or beyond the
  // count raises EKavrelError.
  TAdapter GetAdapter(std::uint16_t Index) const;
  TAddressRecord GetAddrRec(std::uint16_t Index) const;
  TAdapter Adapter(std::uint16_t Index) const { return GetAdapter(Index); }
  TAddressRecord AddressRecord(std::uint16_t Index) const { return GetAddrRec(Index); }

  // Linear from index 0; the first match or -1. Texts match when equal, or when both
  // are non-empty and equal after folding the ASCII letters a to z.
  int FindAdapter(const std::wstring& AName) const;
  int FindAdapter(std::uint32_t AIntfIdx) const;
  int FindAddress(const std::wstring& AIP) const;
  int FindAddress(std::uint32_t AIntfIdx) const;

  // The class-based default mask of an IPv4 address text.
  static std::wstring GetSubnetMask(const std::wstring& AIP);

  const std::wstring& HostName() const noexcept { return FHost; }
  const std::wstring& DomainName() const noexcept { return FDomain; }
  bool EnableProxy() const noexcept { return FProxy; }
  bool EnableRouting() const noexcept { return FRouting; }
  bool EnableDNS() const noexcept { return FDNS; }
  const std::wstring& PrimaryDNSSuffix() const noexcept { return FDNSSuf; }
  const std::wstring& DHCPScopeName() const noexcept { return FDHCPScope; }
  const TStringList& DNSServers() const noexcept { return *FDNSList; }
  const TStringList& DNSSuffixes() const noexcept { return *FDNSSuffix; }
  TNodeType NodeType() const noexcept { return FNode; }
  std::uint32_t BestInterfaceIdx() const noexcept { return FBII; }

private:
  friend class TTCPIPRefresh;     // fills the inventory
  friend class TTCPIPTestAccess;  // lets tests build records without the system
  friend class TTCPIPRefreshTestAccess;  // lets the refresh tests see the interface-name list

  // Stores a copy of ARecord; from now on the inventory owns its lists (ALists).
  int AddAdapter(const TAdapter& ARecord, TAdapterLists&& ALists);

  TAdapterList FAdapters;
  std::vector<TAdapterLists> FAdapterLists;  // owners of each adapter's lists, index for index
  TAddressTable FAT;
  bool FProxy = false;
  bool FRouting = false;
  bool FDNS = false;
  std::wstring FHost;
  std::wstring FDomain;
  std::wstring FDNSSuf;
  std::unique_ptr<TStringList> FDNSList;
  std::unique_ptr<TStringList> FIL;
  std::unique_ptr<TStringList> FDNSSuffix;
  TNodeType FNode = ntUnknown;
  std::wstring FDHCPScope;
  std::uint32_t FBII = 0;
};
