/*
 * Turns 32-bit IPv4 values into dotted text, swapping the byte order first for values read
 * straight from their stored bytes.
 */
#include "common/IPv4Text.h"

std::uint32_t ReverseIPv4Bytes(std::uint32_t AValue) noexcept {
  return ((AValue & 0x000000FFu) << 24) | ((AValue & 0x0000FF00u) << 8) |
         ((AValue & 0x00FF0000u) >> 8) | ((AValue & 0xFF000000u) >> 24);
}

std::wstring IPv4ToText(std::uint32_t AValue) {
  std::wstring text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    if (shift != 24) text += L'.';
    text += std::to_wstring((AValue >> shift) & 0xFFu);
  }
  return text;
}

std::wstring StoredIPv4ToText(std::uint32_t AStored) { return IPv4ToText(ReverseIPv4Bytes(AStored)); }
