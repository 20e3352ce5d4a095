#pragma once
// The program file's integrity: the build appends a checksum trailer to the program file
// (the SHA-256 of everything before it, as text), and start-up checks it.
#include <cstddef>
#include <string>

enum TIntegrity {
  inIntact,   // the checksum matches
  inDamaged,  // the checksum does not match, or the trailer is missing or garbled
  inUnknown,  // the file cannot be read or the checksum cannot be computed here
};

// The trailer: the tag, 64 lower-case hexadecimal digits, CR LF.
constexpr const char* kChecksumTag = "KAVREL-SHA256:";
constexpr std::size_t kChecksumTrailerSize = 14 + 64 + 2;

// SHA-256 of the bytes as 64 lower-case hexadecimal digits; empty when the system cannot
// compute it.
std::string Sha256Hex(const void* AData, std::size_t ASize);

// Checks the checksum trailer of the file at APath.
TIntegrity CheckFileIntegrity(const std::wstring& APath);

// What the user is told about a damaged program file.
std::wstring DamagedProgramText(const std::wstring& APath);
