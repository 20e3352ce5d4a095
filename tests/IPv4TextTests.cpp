/*
 * Checks the IPv4 text helpers: byte reversal, text built from the bytes in storage order, and
 * text built from an integer read most significant byte first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "common/IPv4Text.h"

namespace {

// Returns an integer whose bytes lie in memory in the order given, whatever number that makes on
// this machine.
std::uint32_t Stored(unsigned char A, unsigned char B, unsigned char C, unsigned char D) {
  const unsigned char bytes[4] = {A, B, C, D};
  std::uint32_t value;
  std::memcpy(&value, bytes, sizeof(value));
  return value;
}

TEST(IPv4Text, ReverseSwapsAllFourBytes) {
  EXPECT_EQ(ReverseIPv4Bytes(0x12345678u), 0x78563412u);
  EXPECT_EQ(ReverseIPv4Bytes(ReverseIPv4Bytes(0xC0A80001u)), 0xC0A80001u);
}

TEST(IPv4Text, WritesStoredBytesInStorageOrder) {
  EXPECT_EQ(StoredIPv4ToText(Stored(192, 168, 0, 1)), L"192.168.0.1");
  EXPECT_EQ(IPv4ToText(ReverseIPv4Bytes(Stored(10, 0, 0, 5))), L"10.0.0.5");
}

TEST(IPv4Text, ExtremesHaveNoPaddingAndNoSign) {
  EXPECT_EQ(IPv4ToText(0u), L"0.0.0.0");
  EXPECT_EQ(IPv4ToText(0xFFFFFFFFu), L"255.255.255.255");
  EXPECT_EQ(IPv4ToText(0x0A000105u), L"10.0.1.5");
}

}  // namespace
