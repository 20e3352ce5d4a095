/*
 * Converts between UTF-16 and narrow encodings with the usual two-pass Win32 pattern: one call
 * without a buffer asks for the needed length, and a second call fills a string of exactly that
 * size. Empty input, input longer than INT_MAX units and any conversion the system refuses all
 * give an empty string.
 */
#include "common/TextConvert.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace {

std::wstring MultiByteToWide(UINT ACodePage, const char* AText, std::size_t ALength) {
  // The API counts in int, so longer input is refused instead of being cut short by the cast.
  if (ALength == 0 || ALength > static_cast<std::size_t>(INT_MAX)) return {};
  const int count = static_cast<int>(ALength);
  const int needed = ::MultiByteToWideChar(ACodePage, 0, AText, count, nullptr, 0);
  if (needed <= 0) return {};
  std::wstring result(static_cast<std::size_t>(needed), L'\0');
  ::MultiByteToWideChar(ACodePage, 0, AText, count, result.data(), needed);
  return result;
}

}  // namespace

std::string WideToUtf8(const std::wstring& AText) {
  if (AText.empty() || AText.size() > static_cast<std::size_t>(INT_MAX)) return {};
  const int count = static_cast<int>(AText.size());
  const int needed =
      ::WideCharToMultiByte(CP_UTF8, 0, AText.data(), count, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string result(static_cast<std::size_t>(needed), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, AText.data(), count, result.data(), needed, nullptr, nullptr);
  return result;
}

std::wstring Utf8ToWide(const std::string& AText) {
  return MultiByteToWide(CP_UTF8, AText.data(), AText.size());
}

std::wstring AnsiFieldToWide(const char* AField, std::size_t ASize) {
  const char* end = std::find(AField, AField + ASize, '\0');
  return MultiByteToWide(CP_ACP, AField, static_cast<std::size_t>(end - AField));
}

std::wstring WideField(const wchar_t* AField, std::size_t ASize) {
  const wchar_t* end = std::find(AField, AField + ASize, L'\0');
  return std::wstring(AField, end);
}

std::wstring Trim(const std::wstring& AText) {
  const auto isBlank = [](wchar_t c) { return c <= L' '; };
  const auto first = std::find_if_not(AText.begin(), AText.end(), isBlank);
  // base() gives the position just past the last non-blank unit; for L"  ab " first is 2 and last
  // is 4, giving L"ab".
  const auto last = std::find_if_not(AText.rbegin(), AText.rend(), isBlank).base();
  // All-blank text leaves first at or past last.
  return first < last ? std::wstring(first, last) : std::wstring();
}
