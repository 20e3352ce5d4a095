#pragma once
// Lets tests put records into an inventory without the system.
#include <utility>

#include "collector/TCPIP.h"

class TTCPIPTestAccess {
public:
  // Adds a fresh record, shaped by AShape, and returns its index.
  template <typename Shape>
  static int AddAdapter(TOrvex_TCPIP& AInventory, Shape&& AShape) {
    TAdapterLists lists;
    TAdapter record = NewAdapterRecord(lists);
    std::forward<Shape>(AShape)(record);
    return AInventory.AddAdapter(record, std::move(lists));
  }
  static void AddAddress(TOrvex_TCPIP& AInventory, const TAddressRecord& ARecord) {
    AInventory.FAT.push_back(ARecord);
  }
  static void SetParameters(TOrvex_TCPIP& AInventory, const std::wstring& AHost) {
    AInventory.FHost = AHost;
    AInventory.FDomain = L"example.test";
    AInventory.FDNSSuf = L"10.0.0.53";
    AInventory.FDNSList->Add(L"10.0.0.53");
    AInventory.FDNSSuffix->Add(L"corp.test");
    AInventory.FNode = ntHybrid;
    AInventory.FBII = 7;
    AInventory.FProxy = AInventory.FRouting = AInventory.FDNS = true;
    AInventory.FDHCPScope = L"scope";
  }
};
