#pragma once
// The computer's shares, sessions, open files and connections.
#include "collector/OrvexComponent.h"

class TOrvex_NetResources : public TOrvex_Component {
public:
  using TOrvex_Component::TOrvex_Component;

  void RefreshData(TScanObjects AScanObjects) override;
  void Clear() override;
};
