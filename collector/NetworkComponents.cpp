#include "collector/NetworkComponents.h"

void ReadNetworkComponents(const std::wstring&, TStringList&) {
  // Reading the component classes from the registry comes with the component lists.
}
