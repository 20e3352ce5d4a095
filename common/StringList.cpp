/*
 * Adds, finds and converts items to and from comma text. Items holding blanks, control characters,
 * commas or quotes are written quoted, with each inner quote doubled, and the parser reads that
 * form back.
 */
#include "common/StringList.h"

#include <windows.h>

#include <climits>

namespace {

constexpr wchar_t kDelimiter = L',';
constexpr wchar_t kQuote = L'"';

// Characters 1 to space count as blanks; NUL is left out so scans stop at the text's end.
bool IsBlankOrControl(wchar_t c) { return c >= 1 && c <= L' '; }

bool SameTextByLocale(const std::wstring& A, const std::wstring& B) {
  // CompareStringW takes int lengths, so longer texts are reported unequal.
  if (A.size() > static_cast<std::size_t>(INT_MAX) || B.size() > static_cast<std::size_t>(INT_MAX))
    return false;
  return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, A.data(), static_cast<int>(A.size()),
                          B.data(), static_cast<int>(B.size())) == CSTR_EQUAL;
}

// Reads a double-quoted item starting at P (on the opening quote); a doubled quote stands
// for one quote, and a missing closing quote takes the rest of the text.
std::wstring ExtractQuoted(const wchar_t*& P) {
  std::wstring item;
  ++P;
  while (*P != L'\0') {
    if (*P == kQuote) {
      if (P[1] != kQuote) {
        ++P;
        break;
      }
      ++P;
    }
    item += *P++;
  }
  return item;
}

void SkipBlanks(const wchar_t*& P) {
  while (IsBlankOrControl(*P)) ++P;
}

bool NeedsQuotes(const std::wstring& S) {
  for (wchar_t c : S)
    if (c <= L' ' || c == kDelimiter || c == kQuote) return true;
  return false;
}

}  // namespace

int TStringList::Add(const std::wstring& S) {
  FItems.push_back(S);
  return Count() - 1;
}

int TStringList::IndexOf(const std::wstring& S) const {
  for (int i = 0; i < Count(); ++i)
    if (SameTextByLocale(FItems[static_cast<std::size_t>(i)], S)) return i;
  return -1;
}

std::wstring TStringList::GetCommaText() const {
  // A lone empty item is written as "" because an empty text reads back as no items at all.
  if (FItems.size() == 1 && FItems.front().empty()) return L"\"\"";
  std::wstring result;
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    if (i > 0) result += kDelimiter;
    const std::wstring& item = FItems[i];
    if (!NeedsQuotes(item)) {
      result += item;
      continue;
    }
    result += kQuote;
    for (wchar_t c : item) {
      if (c == kQuote) result += kQuote;
      result += c;
    }
    result += kQuote;
  }
  return result;
}

void TStringList::SetCommaText(const std::wstring& AText) {
  Clear();
  const wchar_t* P = AText.c_str();
  SkipBlanks(P);
  while (*P != L'\0') {
    if (*P == kQuote) {
      Add(ExtractQuoted(P));
    } else {
      const wchar_t* start = P;
      while (*P > L' ' && *P != kDelimiter) ++P;
      Add(std::wstring(start, P));
    }
    SkipBlanks(P);
    if (*P == kDelimiter) {
      // Only a comma that is the text's last character adds a final empty item: "a," gives "a" and
      // "", while "a, " gives only "a".
      if (P[1] == L'\0') Add(std::wstring());
      do {
        ++P;
      } while (IsBlankOrControl(*P));
    }
  }
}
