#pragma once
// IPv4 address text. An address as the system stores it (network order, first octet at
// the lowest address) is read as a 32-bit number, reversed with ReverseIPv4Bytes and
// written with IPv4ToText: the stored bytes 192, 168, 0, 1 give "192.168.0.1".
#include <cstdint>
#include <string>

std::uint32_t ReverseIPv4Bytes(std::uint32_t AValue) noexcept;
// The four bytes from the most significant down, as "%d.%d.%d.%d".
std::wstring IPv4ToText(std::uint32_t AValue);
// The text of an address read as a 32-bit number straight from its stored bytes.
std::wstring StoredIPv4ToText(std::uint32_t AStored);
