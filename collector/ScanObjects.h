/*
 * Wraps the TScanObject enumeration in a 32-bit set that supports construction from bits or from
 * one member, union, membership tests and equality. Every operation is constexpr, so sets can be
 * built and checked at compile time, as the assertions at the end do.
 */
#pragma once
// The subjects a refresh may be asked for, as a set held in 32 bits: bit n is member n.
#include <cstdint>

enum TScanObject : std::uint8_t {
  soCPU, soMachine, soDevices, soDisplay, soMonitor, soNetwork, soMedia, soMemory,
  soStorage, soUSB, soEngines, soAPM, soDisk, soOS, soPrinters, soSoftware,
  soStartup, soProcesses, soMSProduct, soBT, soEventLog, soAD, soSecurity, soWIFI,
  soNetCreds, soUSBHistory, soWLANC, soFirewall
};

class TScanObjects {
public:
  constexpr TScanObjects() noexcept = default;
  constexpr explicit TScanObjects(std::uint32_t ABits) noexcept : FBits(ABits) {}
  // Implicit, so a single member can be passed where a set is expected; soNetwork is 5, which
  // gives bit 5, value 32.
  constexpr TScanObjects(TScanObject AMember) noexcept : FBits(1u << AMember) {}

  // soFirewall is the last member, 27, so All sets bits 0 to 27: (1 << 28) - 1 = 0x0FFFFFFF.
  static constexpr TScanObjects All() noexcept { return TScanObjects((1u << (soFirewall + 1)) - 1u); }

  // Shifts the member's bit down to position 0 and tests that bit alone.
  constexpr bool Contains(TScanObject AMember) const noexcept { return (FBits >> AMember) & 1u; }
  constexpr std::uint32_t Bits() const noexcept { return FBits; }
  constexpr TScanObjects operator|(TScanObjects AOther) const noexcept {
    return TScanObjects(FBits | AOther.FBits);
  }
  constexpr bool operator==(TScanObjects AOther) const noexcept { return FBits == AOther.FBits; }

private:
  std::uint32_t FBits = 0;
};

// These fail to compile if the members are reordered or the set's width changes.
static_assert(TScanObjects(soNetwork).Bits() == 32u);
static_assert(TScanObjects::All().Bits() == 0x0FFFFFFFu);
