/*
 * Checks the program file against the SHA-256 trailer the build appends. CheckFileIntegrity reads
 * the whole file, checks the trailer's shape, hashes everything before it with Sha256Hex through
 * the system's CryptoAPI, and compares the digits. A read or hash failure gives inUnknown; a wrong
 * shape or digest gives inDamaged.
 */
#include "app/Integrity.h"

#include <windows.h>
#include <wincrypt.h>

#include <cstring>
#include <vector>

#include "common/UniqueHandle.h"

namespace {

struct TCryptProviderTraits {
  using handle_type = HCRYPTPROV;
  static HCRYPTPROV Invalid() noexcept { return 0; }
  static void Close(HCRYPTPROV AProvider) noexcept { ::CryptReleaseContext(AProvider, 0); }
};
using TCryptProvider = TUniqueHandle<TCryptProviderTraits>;

struct TCryptHashTraits {
  using handle_type = HCRYPTHASH;
  static HCRYPTHASH Invalid() noexcept { return 0; }
  static void Close(HCRYPTHASH AHash) noexcept { ::CryptDestroyHash(AHash); }
};
using TCryptHash = TUniqueHandle<TCryptHashTraits>;

bool ReadWholeFile(const std::wstring& APath, std::vector<char>& AContent) {
  const TFile file(::CreateFileW(APath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  LARGE_INTEGER size{};
  // Files above 512 MiB are refused, so the size fits the single DWORD-sized ReadFile. An empty
  // file succeeds without reading, and a short read fails.
  if (!file || !::GetFileSizeEx(file.Get(), &size) || size.QuadPart > 512 * 1024 * 1024) return false;
  AContent.resize(static_cast<std::size_t>(size.QuadPart));
  DWORD read = 0;
  return AContent.empty() ||
         (::ReadFile(file.Get(), AContent.data(), static_cast<DWORD>(AContent.size()), &read, nullptr) &&
          read == AContent.size());
}

bool IsLowerHex(const char* AText, std::size_t ALength) {
  for (std::size_t i = 0; i < ALength; ++i)
    if (!((AText[i] >= '0' && AText[i] <= '9') || (AText[i] >= 'a' && AText[i] <= 'f'))) return false;
  return true;
}

}  // namespace

std::string Sha256Hex(const void* AData, std::size_t ASize) {
  TCryptProvider provider;
  // A verify context needs no key container, and CRYPT_SILENT forbids any prompt; hashing needs
  // neither.
  if (!::CryptAcquireContextW(provider.Receive(), nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT | CRYPT_SILENT))
    return {};
  // Declared after the provider so it is destroyed first, while its provider is still held.
  TCryptHash hash;
  if (!::CryptCreateHash(provider.Get(), CALG_SHA_256, 0, 0, hash.Receive())) return {};
  const auto* bytes = static_cast<const BYTE*>(AData);
  while (ASize > 0) {
    // CryptHashData takes a DWORD length, so larger inputs go in pieces.
    const DWORD chunk = ASize > 0x10000000 ? 0x10000000 : static_cast<DWORD>(ASize);
    if (!::CryptHashData(hash.Get(), bytes, chunk, 0)) return {};
    bytes += chunk;
    ASize -= chunk;
  }
  BYTE digest[32];
  DWORD length = sizeof(digest);
  if (!::CryptGetHashParam(hash.Get(), HP_HASHVAL, digest, &length, 0) || length != sizeof(digest)) return {};
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (BYTE b : digest) {
    // The high half comes first: the byte 0x3A becomes "3a".
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
  }
  return text;
}

TIntegrity CheckFileIntegrity(const std::wstring& APath) {
  std::vector<char> content;
  if (!ReadWholeFile(APath, content)) return inUnknown;
  const std::size_t tagLength = std::strlen(kChecksumTag);
  if (content.size() < kChecksumTrailerSize) return inDamaged;
  // The trailer is the last 80 bytes. For a 1000-byte file it starts at byte 920, and the hash
  // covers bytes 0 to 919.
  const char* trailer = content.data() + content.size() - kChecksumTrailerSize;
  if (std::memcmp(trailer, kChecksumTag, tagLength) != 0 || !IsLowerHex(trailer + tagLength, 64) ||
      trailer[kChecksumTrailerSize - 2] != '\r' || trailer[kChecksumTrailerSize - 1] != '\n')
    return inDamaged;
  const std::string actual = Sha256Hex(content.data(), content.size() - kChecksumTrailerSize);
  // A failed hash says nothing about the file, so the result is unknown, not damaged.
  if (actual.empty()) return inUnknown;
  return actual.compare(0, 64, trailer + tagLength, 64) == 0 ? inIntact : inDamaged;
}

std::wstring DamagedProgramText(const std::wstring& APath) {
  return L"The program file is damaged: its contents do not match the checksum it was built with.\n\n" + APath +
         L"\n\nThe program may not work correctly. Please install Kavrel again.";
}
