// End to end under Wine, with the real IP Helper library: what a Scan gathers is
// compared with what the Linux host itself says about its interfaces, read from
// /sys/class/net through Wine's Z: drive.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "binding/IpHelper.h"
#include "collector/Network.h"
#include "collector/TCPIP.h"
#include "common/TextConvert.h"
#include "tests/RegistryFixture.h"

namespace {

const std::wstring kHostNet = L"Z:\\sys\\class\\net\\";

struct THostInterface {
  std::wstring Name;
  unsigned long Index = 0;
  std::wstring Address;  // upper case, as the program writes it
  std::string State;     // "up", "down", "unknown", ...
};

// A small text file of the host, its trailing line end removed; empty if unreadable.
std::string ReadHostFile(const std::wstring& APath) {
  TKernelHandle file(::CreateFileW(APath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE) {
    file.Release();
    return {};
  }
  char buffer[256];
  DWORD read = 0;
  if (!::ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr)) return {};
  std::string text(buffer, read);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// The host's interfaces in the order of their interface index.
std::vector<THostInterface> HostInterfaces() {
  std::vector<THostInterface> interfaces;
  WIN32_FIND_DATAW found;
  const HANDLE first = ::FindFirstFileW((kHostNet + L"*").c_str(), &found);
  if (first == INVALID_HANDLE_VALUE) return interfaces;
  const std::unique_ptr<void, decltype(&::FindClose)> search(first, &::FindClose);
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    THostInterface entry;
    entry.Name = name;
    const std::string index = ReadHostFile(kHostNet + name + L"\\ifindex");
    const std::string address = ReadHostFile(kHostNet + name + L"\\address");
    entry.State = ReadHostFile(kHostNet + name + L"\\operstate");
    if (index.empty() || entry.State.empty()) continue;  // not an interface folder
    entry.Index = std::stoul(index);
    for (const char c : address) entry.Address += static_cast<wchar_t>(std::toupper(static_cast<unsigned char>(c)));
    interfaces.push_back(entry);
  } while (::FindNextFileW(search.get(), &found));
  std::sort(interfaces.begin(), interfaces.end(),
            [](const THostInterface& A, const THostInterface& B) { return A.Index < B.Index; });
  return interfaces;
}

bool IsMacAddressText(const std::wstring& AText) {
  if (AText.size() != 17) return false;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    const wchar_t c = AText[i];
    const bool ok = i % 3 == 2 ? c == L':' : (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F');
    if (!ok) return false;
  }
  return true;
}

bool Contains(const std::vector<std::wstring>& AList, const std::wstring& AText) {
  return std::find(AList.begin(), AList.end(), AText) != AList.end();
}

class NetworkMacAddressTest : public ::testing::Test {
protected:
  void SetUp() override {
    UseIpHelperLibraryForTests(nullptr);  // the system's library, as the program uses it
    Host = HostInterfaces();
    if (Host.empty()) GTEST_SKIP() << "the host's interfaces cannot be read here (not under Wine?)";
  }

  TScratchRegistry Registry;  // the refresh reads the registry; never the machine's own
  std::vector<THostInterface> Host;
};

TEST_F(NetworkMacAddressTest, AScanListsTheAddressesOfTheInterfacesTheHostReportsUp) {
  TOrvex_Network network(nullptr);
  network.RefreshData(TScanObjects(soNetwork));
  const std::vector<std::wstring> listed = network.MACAddresses().Items();

  std::vector<std::wstring> up;
  std::vector<std::wstring> undecided;  // neither up nor down (the loopback, some tunnels)
  for (const THostInterface& entry : Host) {
    if (entry.State == "up")
      up.push_back(entry.Address);
    else if (entry.State != "down")
      undecided.push_back(entry.Address);
  }
  std::vector<std::wstring> decided;
  for (const std::wstring& address : listed)
    if (Contains(up, address) || !Contains(undecided, address)) decided.push_back(address);

  EXPECT_EQ(decided, up);
  for (const std::wstring& address : listed) EXPECT_TRUE(IsMacAddressText(address)) << WideToUtf8(address);
  for (const THostInterface& entry : Host) {
    if (entry.State == "down") {
      EXPECT_FALSE(Contains(listed, entry.Address)) << WideToUtf8(entry.Name) << " is down";
    }
  }
}

TEST_F(NetworkMacAddressTest, TheInventoryHasEveryHostInterfaceThatIsUpOrDownWithItsState) {
  TOrvex_TCPIP inventory(nullptr);
  inventory.RefreshData(TScanObjects::All());
  ASSERT_TRUE(inventory.DataAvailable());

  for (const THostInterface& entry : Host) {
    if (entry.State != "up" && entry.State != "down") continue;
    int found = -1;
    for (std::uint16_t i = 0; i < inventory.AdapterCount(); ++i)
      if (inventory.GetAdapter(i).Address == entry.Address) found = i;
    ASSERT_GE(found, 0) << WideToUtf8(entry.Name) << " is missing";
    const TAdapter adapter = inventory.GetAdapter(static_cast<std::uint16_t>(found));
    EXPECT_EQ(adapter.OperStatus == 5, entry.State == "up") << WideToUtf8(entry.Name);
    EXPECT_EQ(adapter.IntfIdx, entry.Index) << WideToUtf8(entry.Name);
  }
}

}  // namespace
