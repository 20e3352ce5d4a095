#pragma once
// Where loaded modules come from, told independently of the code under test.
#include <windows.h>

#include <string>

// The text with its letters in lower case, for comparing file paths.
std::wstring Lower(std::wstring AText);
// The file a loaded module was loaded from.
std::wstring ModulePath(HMODULE AModule);
// The system directory, as the system itself gives it.
std::wstring SystemDirectory();
