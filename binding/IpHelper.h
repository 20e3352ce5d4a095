#pragma once
// The IP Helper library, bound at run time: one process-wide record with the module
// and one entry point per function the TCP/IP inventory calls. An entry point the
// library does not export stays null and is never called.
#include <winsock2.h>
#include <iphlpapi.h>

struct TIpHelperBinding {
  HMODULE Module = nullptr;  // once held, kept until the process ends
  decltype(&::GetAdaptersInfo) GetAdaptersInfo = nullptr;  // required
  decltype(&::GetNetworkParams) GetNetworkParams = nullptr;
  decltype(&::GetInterfaceInfo) GetInterfaceInfo = nullptr;
  decltype(&::GetIfEntry) GetIfEntry = nullptr;
  decltype(&::GetIpAddrTable) GetIpAddrTable = nullptr;
  decltype(&::GetBestInterface) GetBestInterface = nullptr;
  decltype(&::GetAdaptersAddresses) GetAdaptersAddresses = nullptr;
  decltype(&::ConvertInterfaceIndexToLuid) ConvertInterfaceIndexToLuid = nullptr;
  decltype(&::ConvertInterfaceLuidToAlias) ConvertInterfaceLuidToAlias = nullptr;
};

// The process-wide binding, read-only to its users.
const TIpHelperBinding& IpHelper() noexcept;

// Takes the copy of iphlpapi.dll already in the process, else loads it from the system
// directory, then looks every entry point up again. True when the module is held and
// GetAdaptersInfo is bound. The module is never released.
bool BindIpHelper() noexcept;

// Where the binding finds its library: the system's iphlpapi.dll, unless a test has put
// a stand-in in its place.
class TIpHelperLibrary {
public:
  virtual ~TIpHelperLibrary() = default;
  // The copy already loaded in the process, or null.
  virtual HMODULE FindLoaded() noexcept = 0;
  // Loads the library; null when it cannot be had.
  virtual HMODULE Load() noexcept = 0;
  // The export of that name, or null.
  virtual FARPROC Lookup(HMODULE AModule, const char* AName) noexcept = 0;
};

// The system's iphlpapi.dll, from the system directory only.
TIpHelperLibrary& SystemIpHelperLibrary() noexcept;

// For tests only: binds from ALibrary from now on (null: the system's library again)
// and forgets the current binding, so the next BindIpHelper starts unbound. The caller
// keeps ALibrary alive until it puts another one in place.
void UseIpHelperLibraryForTests(TIpHelperLibrary* ALibrary) noexcept;
