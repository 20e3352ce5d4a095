#pragma once
// Loads a library of Windows itself from the system directory, never through the
// default search path, so that a copy planted beside the program is never taken.
#include <windows.h>

#include <string>

HMODULE LoadSystemLibrary(const wchar_t* AName) noexcept;

// The full path of a file in the system directory; empty when it cannot be told.
std::wstring SystemDirectoryPath(const wchar_t* AName);
