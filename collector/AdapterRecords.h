#pragma once
// Records of the TCP/IP inventory: one per adapter and one per IPv4 address.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "collector/ListRef.h"

enum TAdapterType : std::uint8_t {
  atOther, atEthernet, atTokenRing, atFDDI, atPPP, atLoopback, atATM, atIEEE80211,
  atTunnel, atIEEE1394, atIEEE80216_WMAN, atWWANPP, atWWANPP2
};

// The NetBIOS node type.
enum TNodeType : std::uint8_t { ntUnknown, ntBroadcast, ntPeerToPeer, ntMixed, ntHybrid };

// One adapter. Texts, numbers and flags are values; the eleven lists are references to
// lists the inventory owns, so every copy of a record shares them.
struct TAdapter {
  std::wstring Name;
  std::wstring Alias;
  std::wstring AdapterName;
  std::wstring Address;
  std::uint32_t MaxSpeed = 0;
  std::uint32_t MTU = 0;
  TAdapterType Typ = atOther;
  std::uint32_t AdminStatus = 0;
  std::uint32_t OperStatus = 0;
  bool EnableDHCP = false;
  bool HaveWINS = false;
  bool DNSEnabled = false;
  bool NETBIOSEnabled = false;
  bool IPv4Enabled = false;
  bool IPv6Enabled = false;
  TListRef IPAddress;
  TListRef IPAddressMask;
  TListRef Gateway_IPAddress;
  TListRef Gateway_IPAddressMask;
  TListRef DHCP_IPAddress;
  TListRef DHCP_IPAddressMask;
  TListRef PrimaryWINS_IPAddress;
  TListRef PrimaryWINS_IPAddressMask;
  TListRef SecondaryWINS_IPAddress;
  TListRef SecondaryWINS_IPAddressMask;
  TListRef DNSServers;
  std::wstring DNSSuffix;
  std::uint32_t IntfIdx = 0;
};

// The owning side of one adapter's eleven lists, in field order.
using TAdapterLists = std::array<std::shared_ptr<TStringList>, 11>;

// A fresh, empty work record: texts empty, numbers 0, flags false, Typ atOther, and
// eleven new empty lists, which ALists owns until the inventory takes them over.
TAdapter NewAdapterRecord(TAdapterLists& ALists);

// One IPv4 address of the computer.
struct TAddressRecord {
  std::wstring IP;
  std::wstring Mask;
  std::uint32_t IntfIdx = 0;
  std::uint16_t Typ = 0;
};

using TAdapterList = std::vector<TAdapter>;
using TAddressTable = std::vector<TAddressRecord>;
