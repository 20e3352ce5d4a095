#pragma once
// Reads the version record of a file. The version library is not one of the DLLs Windows
// always takes from its own directory, so it is bound at run time from the system
// directory instead of being imported by name.
#include <windows.h>

#include <string>
#include <vector>

class TVersionReader {
public:
  // Reads AFileName's version record; false when the file has none (or cannot be read).
  bool Read(const std::wstring& AFileName);

  // The fixed part of the record read last, or null when there is none.
  const VS_FIXEDFILEINFO* FixedInfo() const;
  // A value of the record read last, such as "\StringFileInfo\040904B0\FileDescription";
  // empty when there is none.
  std::wstring StringValue(const std::wstring& APath) const;

private:
  std::vector<BYTE> FData;
};
