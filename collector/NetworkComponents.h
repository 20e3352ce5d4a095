#pragma once
// The installed network components of one class ("NetTrans", "NetService", "NetClient").
#include <string>

#include "common/StringList.h"

// Appends the display texts of the installed components of class AClass to AList, in
// registry order; never empties or reorders AList.
void ReadNetworkComponents(const std::wstring& AClass, TStringList& AList);
