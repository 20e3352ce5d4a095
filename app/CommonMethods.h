#pragma once
#include <string>

// The file version of the named file as major.minor.release ("1.0.0" for 1.0.0.0);
// "0.0.0" when the file has no version record or the record has no fixed part.
std::wstring GetFileVersionString(const std::wstring& AFileName);

// The full path of the running executable.
std::wstring ExecutablePath();
