/*
 * Tests how BindIpHelper fills the IpHelper binding from the library UseIpHelperLibraryForTests
 * installs, which is the system one when given null. Small libraries stand in for it: one forwards
 * to another and counts the find, load and lookup calls, one loads test DLLs placed beside the
 * program, one refuses to load until allowed, and one changes its exports between bindings. The
 * tests show that a library already in the process is taken without loading it, that each binding
 * repeats all nine lookups, and that binding succeeds with GetAdaptersInfo alone and fails without
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/IpHelper.h"
#include "tests/ModuleFiles.h"

namespace {

// The entry points in the binding's order, as plain addresses, for comparisons.
std::vector<FARPROC> EntryPoints(const TIpHelperBinding& ABinding) {
  // Casts each typed pointer through a plain function pointer to FARPROC, so entries of different
  // signatures compare inside one vector.
  const auto address = [](auto AEntry) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(AEntry));
  };
  return {address(ABinding.GetAdaptersInfo),      address(ABinding.GetNetworkParams),
          address(ABinding.GetInterfaceInfo),     address(ABinding.GetIfEntry),
          address(ABinding.GetIpAddrTable),       address(ABinding.GetBestInterface),
          address(ABinding.GetAdaptersAddresses), address(ABinding.ConvertInterfaceIndexToLuid),
          address(ABinding.ConvertInterfaceLuidToAlias)};
}

// Same order as EntryPoints, so ExportsOf's vector lines up element by element with the binding's.
const std::vector<const char*> kNames = {"GetAdaptersInfo",      "GetNetworkParams",
                                         "GetInterfaceInfo",     "GetIfEntry",
                                         "GetIpAddrTable",       "GetBestInterface",
                                         "GetAdaptersAddresses", "ConvertInterfaceIndexToLuid",
                                         "ConvertInterfaceLuidToAlias"};

// What the module itself exports under each name, in the binding's order.
std::vector<FARPROC> ExportsOf(HMODULE AModule) {
  std::vector<FARPROC> exports;
  // GetProcAddress gives null for a name the module does not export, which lines up with a binding
  // that left that entry empty.
  for (const char* name : kNames) exports.push_back(::GetProcAddress(AModule, name));
  return exports;
}

// Some function's address, to stand for an export.
FARPROC AnyEntryPoint() { return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&::GetTickCount)); }

// A library that forwards to another and counts what the binding asks of it.
class TCountingLibrary : public TIpHelperLibrary {
public:
  // Holds only a reference, so ATarget must outlive this library.
  explicit TCountingLibrary(TIpHelperLibrary& ATarget) : FTarget(ATarget) {}
  HMODULE FindLoaded() noexcept override {
    ++Finds;
    return FTarget.FindLoaded();
  }
  HMODULE Load() noexcept override {
    ++Loads;
    return FTarget.Load();
  }
  FARPROC Lookup(HMODULE AModule, const char* AName) noexcept override {
    // Records each name in the order asked, so a test can compare the whole sequence of lookups.
    LookedUp.push_back(AName);
    return FTarget.Lookup(AModule, AName);
  }

  int Finds = 0;
  int Loads = 0;
  std::vector<std::string> LookedUp;

private:
  TIpHelperLibrary& FTarget;
};

// One of the stand-in libraries the test build places beside the test program.
class TStandInLibrary : public TIpHelperLibrary {
public:
  // Builds the full path from the test program's directory so Load finds the DLL beside it, while
  // FindLoaded matches the bare file name.
  explicit TStandInLibrary(const wchar_t* AFileName) : FFileName(AFileName) {
    const std::wstring self = ModulePath(nullptr);
    FPath = self.substr(0, self.find_last_of(L"\\/") + 1) + AFileName;
  }
  HMODULE FindLoaded() noexcept override { return ::GetModuleHandleW(FFileName.c_str()); }
  HMODULE Load() noexcept override { return ::LoadLibraryExW(FPath.c_str(), nullptr, 0); }
  FARPROC Lookup(HMODULE AModule, const char* AName) noexcept override { return ::GetProcAddress(AModule, AName); }

private:
  std::wstring FFileName;
  std::wstring FPath;
};

// A library that cannot be had until the test says so.
class TUnavailableLibrary : public TIpHelperLibrary {
public:
  HMODULE FindLoaded() noexcept override { return nullptr; }
  // Counts every attempt, so a test can see that a failed load is not remembered. When allowed, it
  // hands back the test program's own module.
  HMODULE Load() noexcept override {
    ++Loads;
    return Available ? ::GetModuleHandleW(nullptr) : nullptr;
  }
  FARPROC Lookup(HMODULE, const char* AName) noexcept override {
    ++Lookups;
    // Only GetAdaptersInfo resolves and the other eight names give null, so a successful binding
    // here rests on that one entry.
    return std::string(AName) == "GetAdaptersInfo" ? AnyEntryPoint() : nullptr;
  }

  bool Available = false;
  int Loads = 0;
  int Lookups = 0;
};

class IpHelperBindingTest : public ::testing::Test {
protected:
  void Use(TIpHelperLibrary& ALibrary) { UseIpHelperLibraryForTests(&ALibrary); }
  void TearDown() override { UseIpHelperLibraryForTests(nullptr); }
};

TEST_F(IpHelperBindingTest, TakesTheSystemLibraryAlreadyInTheProcessAndLoadsNothing) {
  // Held for the rest of the process, as another component of the program would hold it.
  const HMODULE loaded = ::LoadLibraryExW(L"iphlpapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  ASSERT_NE(loaded, nullptr);
  TCountingLibrary library(SystemIpHelperLibrary());
  Use(library);

  ASSERT_TRUE(BindIpHelper());
  // FindLoaded already returned the module, so the binding never called Load.
  EXPECT_EQ(library.Loads, 0);
  EXPECT_EQ(IpHelper().Module, loaded);
  EXPECT_EQ(EntryPoints(IpHelper()), ExportsOf(loaded));
  EXPECT_NE(IpHelper().GetAdaptersInfo, nullptr);
}

TEST_F(IpHelperBindingTest, LoadsTheSystemLibraryFromTheSystemDirectory) {
  const HMODULE module = SystemIpHelperLibrary().Load();  // never released, like the binding's
  ASSERT_NE(module, nullptr);
  // Compared in lower case, since the loader and the system directory may spell the same path with
  // different letter case.
  EXPECT_EQ(Lower(ModulePath(module)), Lower(SystemDirectory() + L"\\iphlpapi.dll"));
  EXPECT_EQ(SystemIpHelperLibrary().FindLoaded(), module);
}

TEST_F(IpHelperBindingTest, WithoutAStandInBindsTheSystemLibrary) {
  UseIpHelperLibraryForTests(nullptr);
  ASSERT_TRUE(BindIpHelper());
  // With null installed, the binding uses the system library, so its module is the iphlpapi.dll in
  // this process.
  EXPECT_EQ(IpHelper().Module, ::GetModuleHandleW(L"iphlpapi.dll"));
  EXPECT_EQ(EntryPoints(IpHelper()), ExportsOf(IpHelper().Module));
}

TEST_F(IpHelperBindingTest, EveryCallRepeatsAllLookupsInOrderAndGivesTheSameEntryPoints) {
  TCountingLibrary library(SystemIpHelperLibrary());
  Use(library);
  ASSERT_TRUE(BindIpHelper());
  const TIpHelperBinding first = IpHelper();
  ASSERT_TRUE(BindIpHelper());

  EXPECT_EQ(IpHelper().Module, first.Module);
  EXPECT_EQ(EntryPoints(IpHelper()), EntryPoints(first));
  // Two finds: each binding first asks whether the library is already loaded.
  EXPECT_EQ(library.Finds, 2);
  EXPECT_LE(library.Loads, 1);  // at most the first call, when nothing had it loaded yet
  std::vector<std::string> twice(kNames.begin(), kNames.end());
  twice.insert(twice.end(), kNames.begin(), kNames.end());
  // The nine names twice, in the same order: the second binding looked everything up again rather
  // than keeping the first one's entries.
  EXPECT_EQ(library.LookedUp, twice);
}

TEST_F(IpHelperBindingTest, ALibraryWithoutGetAdaptersInfoFailsButBindsWhatItHas) {
  TStandInLibrary library(L"kavrel_iphlp_no_adapters_info.dll");
  Use(library);

  // Binding fails without GetAdaptersInfo, yet it still records the module and every other export
  // it found.
  EXPECT_FALSE(BindIpHelper());
  const HMODULE module = ::GetModuleHandleW(L"kavrel_iphlp_no_adapters_info.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(IpHelper().Module, module);
  EXPECT_EQ(IpHelper().GetAdaptersInfo, nullptr);
  const std::vector<FARPROC> exports = ExportsOf(module);
  EXPECT_EQ(EntryPoints(IpHelper()), exports);
  for (std::size_t i = 1; i < exports.size(); ++i) EXPECT_NE(exports[i], nullptr) << kNames[i];
  EXPECT_FALSE(BindIpHelper());  // and so it stays
}

TEST_F(IpHelperBindingTest, ALibraryWithoutTheOptionalFunctionsBindsWithThemAbsent) {
  TStandInLibrary library(L"kavrel_iphlp_required_only.dll");
  Use(library);

  // The five entries present are enough to succeed; the four later ones are left null.
  ASSERT_TRUE(BindIpHelper());
  const TIpHelperBinding& binding = IpHelper();
  EXPECT_EQ(binding.Module, ::GetModuleHandleW(L"kavrel_iphlp_required_only.dll"));
  EXPECT_NE(binding.GetAdaptersInfo, nullptr);
  EXPECT_NE(binding.GetNetworkParams, nullptr);
  EXPECT_NE(binding.GetInterfaceInfo, nullptr);
  EXPECT_NE(binding.GetIfEntry, nullptr);
  EXPECT_NE(binding.GetIpAddrTable, nullptr);
  EXPECT_EQ(binding.GetBestInterface, nullptr);
  EXPECT_EQ(binding.GetAdaptersAddresses, nullptr);
  EXPECT_EQ(binding.ConvertInterfaceIndexToLuid, nullptr);
  EXPECT_EQ(binding.ConvertInterfaceLuidToAlias, nullptr);
}

TEST_F(IpHelperBindingTest, AStandInAlreadyLoadedIsTakenAsItIs) {
  TStandInLibrary standIn(L"kavrel_iphlp_required_only.dll");
  const HMODULE loaded = standIn.Load();  // held for the rest of the process
  ASSERT_NE(loaded, nullptr);
  TCountingLibrary library(standIn);
  Use(library);

  ASSERT_TRUE(BindIpHelper());
  // This test loaded the module itself, so FindLoaded supplies it and Load is never called.
  EXPECT_EQ(library.Loads, 0);
  EXPECT_EQ(IpHelper().Module, loaded);
}

TEST_F(IpHelperBindingTest, ALibraryThatCannotBeHadBindsNothingAndIsTriedAgain) {
  TUnavailableLibrary library;
  Use(library);

  EXPECT_FALSE(BindIpHelper());
  EXPECT_EQ(IpHelper().Module, nullptr);
  for (const FARPROC entry : EntryPoints(IpHelper())) EXPECT_EQ(entry, nullptr);
  // Nothing is looked up when no module was had, and Loads reaching 2 shows that the second
  // binding tried to load again.
  EXPECT_EQ(library.Lookups, 0);
  EXPECT_FALSE(BindIpHelper());
  EXPECT_EQ(library.Loads, 2);

  library.Available = true;
  EXPECT_TRUE(BindIpHelper());
  EXPECT_EQ(IpHelper().Module, ::GetModuleHandleW(nullptr));
  EXPECT_EQ(library.Loads, 3);
  // One load per binding makes three. All nine names are looked up once the module is there,
  // though only one resolves.
  EXPECT_EQ(library.Lookups, 9);
}

// A library whose exports change between two bindings: the second binding must show
// the change rather than keep what the first found.
class TChangingLibrary : public TIpHelperLibrary {
public:
  // The test program's own module stands for an already loaded library, so Load is never reached.
  HMODULE FindLoaded() noexcept override { return ::GetModuleHandleW(nullptr); }
  HMODULE Load() noexcept override { return nullptr; }
  FARPROC Lookup(HMODULE, const char* AName) noexcept override {
    if (!HasBestInterface && std::string(AName) == "GetBestInterface") return nullptr;
    return AnyEntryPoint();
  }
  bool HasBestInterface = true;
};

TEST_F(IpHelperBindingTest, ALaterBindingOverwritesEveryEntryPoint) {
  TChangingLibrary library;
  Use(library);
  ASSERT_TRUE(BindIpHelper());
  ASSERT_NE(IpHelper().GetBestInterface, nullptr);

  // Removing one export between bindings must leave that entry null, not the address from the
  // first binding.
  library.HasBestInterface = false;
  ASSERT_TRUE(BindIpHelper());
  EXPECT_EQ(IpHelper().GetBestInterface, nullptr);
  EXPECT_NE(IpHelper().GetAdaptersAddresses, nullptr);
}

}  // namespace
