/*
 * Holds the TCP/IP inventory: the adapter records together with the list storage they reference, a
 * table of IPv4 address records, and host-wide settings such as host name, domain, DNS servers and
 * node type. RefreshData clears everything and hands this object to TTCPIPRefresh to fill. The
 * lookups by name, IP or interface index return the first match or -1, and the indexed reads raise
 * EKavrelError when the index is out of range.
 */
#include "collector/TCPIP.h"

#include <cerrno>
#include <cwchar>

#include "collector/TCPIPRefresh.h"
#include "common/Errors.h"

namespace {

wchar_t AsciiUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - (L'a' - L'A')) : c; }

bool SameAsciiText(const std::wstring& A, const std::wstring& B) {
  // Equal texts match at once, even when both are empty; an empty text matches no other text, and
  // only ASCII letters are folded.
  if (A == B) return true;
  if (A.empty() || B.empty() || A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (AsciiUpper(A[i]) != AsciiUpper(B[i])) return false;
  return true;
}

template <typename Records, typename Match>
int FindFirst(const Records& ARecords, Match AMatch) {
  for (std::size_t i = 0; i < ARecords.size(); ++i)
    if (AMatch(ARecords[i])) return static_cast<int>(i);
  return -1;
}

[[noreturn]] void IndexError(std::uint16_t AIndex) {
  throw EKavrelError(L"List index out of bounds (" + std::to_wstring(AIndex) + L")");
}

// A decimal integer with an optional sign; anything else (or out of range) is 0.
long ParseDecimalOrZero(const std::wstring& AText) {
  if (AText.empty()) return 0;
  // A lone sign, such as "-", gives 0.
  std::size_t i = (AText[0] == L'-' || AText[0] == L'+') ? 1 : 0;
  if (i == AText.size()) return 0;
  for (std::size_t j = i; j < AText.size(); ++j)
    if (AText[j] < L'0' || AText[j] > L'9') return 0;
  errno = 0;
  const long long value = std::wcstoll(AText.c_str(), nullptr, 10);
  // A value outside the signed 32-bit range, such as "3000000000", also gives 0.
  if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return 0;
  return static_cast<long>(value);
}

}  // namespace

TOrvex_TCPIP::TOrvex_TCPIP(TComponent* AOwner)
    : TOrvex_Component(AOwner),
      FDNSList(std::make_unique<TStringList>()),
      FIL(std::make_unique<TStringList>()),
      FDNSSuffix(std::make_unique<TStringList>()) {}

TOrvex_TCPIP::~TOrvex_TCPIP() { ClearAdapters(); }

// Resets every field to its starting value; the three owned lists are emptied rather than
// replaced, so references to them stay valid.
void TOrvex_TCPIP::Clear() {
  ClearAdapters();
  FAT.clear();
  FProxy = FRouting = FDNS = false;
  FHost.clear();
  FDomain.clear();
  FDNSList->Clear();
  FNode = ntUnknown;
  FDHCPScope.clear();
  FDNSSuf.clear();
  FBII = 0;
  FIL->Clear();
}

void TOrvex_TCPIP::ClearAdapters() noexcept {
  FAdapterLists.clear();  // frees the lists: every handed-out copy sees them released
  FAdapters.clear();
}

int TOrvex_TCPIP::AddAdapter(const TAdapter& ARecord, TAdapterLists&& ALists) {
  // Both vectors grow together, so FAdapterLists[i] owns the lists that FAdapters[i] refers to.
  FAdapterLists.push_back(std::move(ALists));
  FAdapters.push_back(ARecord);
  // Returns the new record's index, so the first adapter added gets 0.
  return static_cast<int>(FAdapters.size()) - 1;
}

TAdapter TOrvex_TCPIP::GetAdapter(std::uint16_t Index) const {
  if (Index >= FAdapters.size()) IndexError(Index);
  // Returns a copy whose list references stay shared with the inventory and turn invalid after
  // ClearAdapters.
  return FAdapters[Index];
}

TAddressRecord TOrvex_TCPIP::GetAddrRec(std::uint16_t Index) const {
  if (Index >= FAT.size()) IndexError(Index);
  return FAT[Index];
}

int TOrvex_TCPIP::FindAdapter(const std::wstring& AName) const {
  // When names repeat, the first match wins.
  return FindFirst(FAdapters, [&](const TAdapter& a) { return SameAsciiText(a.Name, AName); });
}

int TOrvex_TCPIP::FindAdapter(std::uint32_t AIntfIdx) const {
  return FindFirst(FAdapters, [&](const TAdapter& a) { return a.IntfIdx == AIntfIdx; });
}

int TOrvex_TCPIP::FindAddress(const std::wstring& AIP) const {
  return FindFirst(FAT, [&](const TAddressRecord& r) { return SameAsciiText(r.IP, AIP); });
}

int TOrvex_TCPIP::FindAddress(std::uint32_t AIntfIdx) const {
  return FindFirst(FAT, [&](const TAddressRecord& r) { return r.IntfIdx == AIntfIdx; });
}

std::wstring TOrvex_TCPIP::GetSubnetMask(const std::wstring& AIP) {
  const std::size_t dot = AIP.find(L'.');
  const std::wstring part = dot == std::wstring::npos ? std::wstring() : AIP.substr(0, dot);
  const unsigned first = static_cast<unsigned>(ParseDecimalOrZero(part)) & 0xFFu;
  if (first >= 1 && first <= 126) return L"255.0.0.0";
  if (first >= 128 && first <= 191) return L"255.255.0.0";
  if (first >= 192 && first <= 223) return L"255.255.255.0";
  return L"0.0.0.0";
}

void TOrvex_TCPIP::RefreshData(TScanObjects AScanObjects) {
  TOrvex_Component::RefreshData(AScanObjects);
  // Clear runs first, so a refresh never mixes old records with new ones, and copies of earlier
  // adapter records see their lists released.
  Clear();
  TTCPIPRefresh(*this).Run();
}
