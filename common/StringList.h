#pragma once
// An ordered list of strings; duplicates are allowed unless the owner checks.
#include <string>
#include <vector>

class TStringList {
public:
  int Add(const std::wstring& S);
  void Clear() noexcept { FItems.clear(); }
  int Count() const noexcept { return static_cast<int>(FItems.size()); }
  // Index of the first item equal to S without regard to case, by the user's locale; -1 if none.
  int IndexOf(const std::wstring& S) const;
  const std::wstring& operator[](int Index) const { return FItems.at(static_cast<std::size_t>(Index)); }
  std::wstring& operator[](int Index) { return FItems.at(static_cast<std::size_t>(Index)); }

  // Items joined by commas; an item holding a blank, a control character, a comma or a
  // double quote is written in double quotes, inner quotes doubled.
  std::wstring GetCommaText() const;
  // Empties the list, then splits AText at commas and at unquoted blanks and control
  // characters; a double-quoted item loses its quotes; a trailing comma adds an empty item.
  void SetCommaText(const std::wstring& AText);

  const std::vector<std::wstring>& Items() const noexcept { return FItems; }

private:
  std::vector<std::wstring> FItems;
};
