#pragma once
// Fills a TCP/IP inventory from the system: the IP Helper library (bound at run time)
// for interfaces, adapters, network parameters, addresses and the best interface, and
// the registry for the DNS suffix search list.
#include <cstdint>

class TOrvex_TCPIP;
class TIpHelperBuffer;
struct TAdapter;

class TTCPIPRefresh {
public:
  explicit TTCPIPRefresh(TOrvex_TCPIP& AInventory) noexcept : FInventory(AInventory) {}

  // Everything after the base refresh and Clear, in order; marks the inventory as
  // having data unless the address table says there is none.
  void Run();

private:
  void ReadInterfaceNames();
  void ReadAdapters();
  void AddAdapterAt(const TIpHelperBuffer& ABuffer, const unsigned char* AInfo);
  void ReadInterfaceRow(std::uint32_t AIndex, TAdapter& ARecord) const;
  std::uint32_t InterfaceIndexOf(std::uint32_t AIndex) const;
  void ReadAlias(TAdapter& ARecord) const;
  void ReadAdapterAddresses();
  void ReadNetworkParams();
  bool ReadAddressTable();
  void ReadBestInterface();
  void ReadSearchList();

  TOrvex_TCPIP& FInventory;
};
