#pragma once
// Conversions between the system's text forms and the program's UTF-16 strings.
#include <cstddef>
#include <string>

// UTF-16 to UTF-8 (for narrow interfaces such as std::exception::what).
std::string WideToUtf8(const std::wstring& AText);
// UTF-8 to UTF-16.
std::wstring Utf8ToWide(const std::string& AText);

// A fixed-size 8-bit text field of the system, read up to its first NUL but never
// beyond ASize bytes, converted from the ANSI code page.
std::wstring AnsiFieldToWide(const char* AField, std::size_t ASize);
// A fixed-size UTF-16 field, read up to its first NUL but never beyond ASize units.
std::wstring WideField(const wchar_t* AField, std::size_t ASize);

// Drops leading and trailing characters U+0000 to U+0020.
std::wstring Trim(const std::wstring& AText);
