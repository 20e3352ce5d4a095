#pragma once
// The network summary: owns the resource collector, the Winsock summary and the TCP/IP
// inventory, refreshes them all, and builds six lists of its own.
#include <memory>
#include <string>

#include "collector/OrvexComponent.h"
#include "common/StringList.h"

class TOrvex_NetResources;
class TOrvex_Winsock;
class TOrvex_TCPIP;
struct hostent;

class TOrvex_Network : public TOrvex_Component {
public:
  explicit TOrvex_Network(TComponent* AOwner);
  ~TOrvex_Network() override;

  void RefreshData(TScanObjects AScanObjects) override;
  void Clear() override;

  const TStringList& IPAddresses() const noexcept { return *FIPAddress; }
  const TStringList& MACAddresses() const noexcept { return *FMACAddress; }
  const TStringList& PhysicalAdapters() const noexcept { return *FPhysAdapter; }
  const TStringList& Protocols() const noexcept { return *FProto; }
  const TStringList& Services() const noexcept { return *FServ; }
  const TStringList& Clients() const noexcept { return *FCli; }
  TOrvex_Winsock& WinSock() const noexcept { return *FWinsock; }
  TOrvex_NetResources& Resources() const noexcept { return *FNetResources; }
  TOrvex_TCPIP& TCPIP() const noexcept { return *FTCPIP; }

  // The addresses of a resolver answer as one comma-joined text, in list order.
  static std::wstring HostAddressText(const hostent* AHost);

private:
  std::wstring GetHostIPAddresses() const;
  void ReadNetworkCards();
  void ReadOperationalMACAddresses();

  // The three sub-collectors are components owned by this one; it frees them itself,
  // in a fixed order, in its destructor.
  std::unique_ptr<TStringList> FPhysAdapter;
  TOrvex_Winsock* FWinsock = nullptr;
  std::unique_ptr<TStringList> FIPAddress;
  std::unique_ptr<TStringList> FMACAddress;
  std::unique_ptr<TStringList> FCli;
  std::unique_ptr<TStringList> FServ;
  std::unique_ptr<TStringList> FProto;
  TOrvex_TCPIP* FTCPIP = nullptr;
  TOrvex_NetResources* FNetResources = nullptr;
};
