/*
 * Binds the IP Helper entry points at run time through a replaceable library source. BindIpHelper
 * asks the current TIpHelperLibrary for a module already in the process, loads one only if none is
 * found, and then fills the single process-wide TIpHelperBinding by looking up each export by
 * name. GLibrary points at the system source unless a test swaps it, and swapping also empties the
 * binding. Callers reach the binding only through IpHelper(), as a const reference.
 */
#include "binding/IpHelper.h"

#include "common/SystemLibrary.h"

namespace {

class TSystemIpHelperLibrary final : public TIpHelperLibrary {
public:
  // GetModuleHandleW adds no reference to the module, so a module found this way stays loaded only
  // as long as its other holders keep it.
  HMODULE FindLoaded() noexcept override { return ::GetModuleHandleW(kName); }
  // Never by the default search path: a planted copy beside the program must not win.
  HMODULE Load() noexcept override {
    return LoadSystemLibrary(kName);
  }
  FARPROC Lookup(HMODULE AModule, const char* AName) noexcept override {
    return ::GetProcAddress(AModule, AName);
  }

private:
  static constexpr const wchar_t* kName = L"iphlpapi.dll";
};

TSystemIpHelperLibrary GSystemLibrary;
// Starts at the static system source, so BindIpHelper works without any setup call.
TIpHelperLibrary* GLibrary = &GSystemLibrary;
TIpHelperBinding GBinding;

// The SDK declaration gives the type; the cast goes through a plain function pointer
// because a direct FARPROC cast draws a warning.
template <typename Fn>
void Bind(Fn& AEntry, HMODULE AModule, const char* AName) noexcept {
  AEntry = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GLibrary->Lookup(AModule, AName)));
}

}  // namespace

const TIpHelperBinding& IpHelper() noexcept { return GBinding; }

TIpHelperLibrary& SystemIpHelperLibrary() noexcept { return GSystemLibrary; }

bool BindIpHelper() noexcept {
  HMODULE module = GLibrary->FindLoaded();
  if (module == nullptr) module = GLibrary->Load();
  // When neither step yields a module, GBinding is left exactly as it was, so the result below
  // reflects whatever an earlier call bound.
  if (module != nullptr) {
    GBinding.Module = module;
    Bind(GBinding.GetAdaptersInfo, module, "GetAdaptersInfo");
    Bind(GBinding.GetNetworkParams, module, "GetNetworkParams");
    Bind(GBinding.GetInterfaceInfo, module, "GetInterfaceInfo");
    Bind(GBinding.GetIfEntry, module, "GetIfEntry");
    Bind(GBinding.GetIpAddrTable, module, "GetIpAddrTable");
    Bind(GBinding.GetBestInterface, module, "GetBestInterface");
    Bind(GBinding.GetAdaptersAddresses, module, "GetAdaptersAddresses");
    Bind(GBinding.ConvertInterfaceIndexToLuid, module, "ConvertInterfaceIndexToLuid");
    Bind(GBinding.ConvertInterfaceLuidToAlias, module, "ConvertInterfaceLuidToAlias");
  }
  // Only GetAdaptersInfo decides success; any other entry point may stay null when it is not
  // exported, so each must be checked before it is called.
  return GBinding.Module != nullptr && GBinding.GetAdaptersInfo != nullptr;
}

void UseIpHelperLibraryForTests(TIpHelperLibrary* ALibrary) noexcept {
  // A null argument puts the system source back in place, for example when a test ends.
  GLibrary = ALibrary != nullptr ? ALibrary : &GSystemLibrary;
  GBinding = TIpHelperBinding();
}
