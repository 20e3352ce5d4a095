#include "resources/NetResources.h"

void TOrvex_NetResources::RefreshData(TScanObjects AScanObjects) {
  TOrvex_Component::RefreshData(AScanObjects);
  Clear();
  // The enumeration of shares, sessions, open files and connections goes here, with the
  // network-management binding.
}

void TOrvex_NetResources::Clear() {}
