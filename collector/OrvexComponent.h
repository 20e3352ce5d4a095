#pragma once
// The base of every information collector: it gathers one subject's data from the
// running system on request (RefreshData) and can drop it again (Clear).
#include <cstdint>

#include "collector/Component.h"
#include "collector/ScanObjects.h"

class TOrvex_Component : public TComponent {
public:
  explicit TOrvex_Component(TComponent* AOwner);

  // Every override calls this first. The set tells which subjects are wanted; nothing
  // here looks at it.
  virtual void RefreshData(TScanObjects AScanObjects);
  virtual void Clear() = 0;

  bool LiveData() const noexcept { return FLiveData; }
  bool DataAvailable() const noexcept { return FDA; }

protected:
  void SetDataAvailable() noexcept { FDA = true; }

private:
  bool FLiveData = true;
  bool FDA = false;
};
