#pragma once
// What the Windows Sockets implementation says about itself.
#include <cstdint>
#include <string>

#include "collector/OrvexComponent.h"

class TOrvex_Winsock : public TOrvex_Component {
public:
  using TOrvex_Component::TOrvex_Component;

  void RefreshData(TScanObjects AScanObjects) override;
  // Keeps the four values: they stay until a refresh overwrites them.
  void Clear() override {}

  const std::wstring& Description() const noexcept { return FDesc; }
  std::uint16_t MajorVersion() const noexcept { return FMajVer; }
  std::uint16_t MinorVersion() const noexcept { return FMinVer; }
  const std::wstring& Status() const noexcept { return FStat; }

private:
  std::wstring FDesc;
  std::wstring FStat;
  std::uint16_t FMajVer = 0;
  std::uint16_t FMinVer = 0;
};
