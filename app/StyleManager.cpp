/*
 * Parses style texts of name and #RRGGBB lines and keeps the registered styles in one process-wide
 * manager. Styles arrive through RegisterStyle or from resources walked by
 * RegisterStylesFromModule. SetStyle copies one into the active slot, which windows read for
 * colours, and Brush hands out one cached solid brush per colour. Names match by ordinal
 * comparison that ignores case.
 */
#include "app/StyleManager.h"

#include <cwctype>

#include "app/MessagePath.h"
#include "app/res/ResourceIds.h"
#include "common/TextConvert.h"

namespace {

// The final TRUE tells CompareStringOrdinal to ignore case, so "Dark" and "DARK" name the same
// style.
bool SameName(const std::wstring& A, const std::wstring& B) {
  return ::CompareStringOrdinal(A.c_str(), static_cast<int>(A.size()), B.c_str(), static_cast<int>(B.size()),
                                TRUE) == CSTR_EQUAL;
}

std::optional<COLORREF> ParseColour(const std::wstring& AText) {
  if (AText.size() != 7 || AText[0] != L'#') return std::nullopt;
  unsigned value = 0;
  // Six hex digits, in either case: "#1A2B3C" builds 0x1A2B3C, giving red 0x1A, green 0x2B and
  // blue 0x3C. Any other length or character rejects the value.
  for (std::size_t i = 1; i < 7; ++i) {
    const wchar_t c = AText[i];
    unsigned digit = 0;
    if (c >= L'0' && c <= L'9') digit = static_cast<unsigned>(c - L'0');
    else if (c >= L'a' && c <= L'f') digit = static_cast<unsigned>(c - L'a' + 10);
    else if (c >= L'A' && c <= L'F') digit = static_cast<unsigned>(c - L'A' + 10);
    else return std::nullopt;
    value = value * 16 + digit;
  }
  return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

struct TColourField {
  const wchar_t* Key;
  COLORREF TStyle::*Field;
};

// Maps each key to a TStyle member pointer. ParseStyle's seen array uses the same indexes, so
// every row here is a required key.
constexpr TColourField kColourFields[] = {
    {L"Window", &TStyle::Window},         {L"WindowText", &TStyle::WindowText},
    {L"Panel", &TStyle::Panel},           {L"PanelText", &TStyle::PanelText},
    {L"List", &TStyle::List},             {L"ListText", &TStyle::ListText},
    {L"Button", &TStyle::Button},         {L"ButtonText", &TStyle::ButtonText},
    {L"ButtonBorder", &TStyle::ButtonBorder}, {L"ButtonPressed", &TStyle::ButtonPressed},
    {L"Glow", &TStyle::Glow},             {L"DisabledText", &TStyle::DisabledText},
};

BOOL CALLBACK CollectStyle(HMODULE AModule, LPCWSTR AType, LPWSTR AName, LONG_PTR AFound) noexcept {
  try {
    auto& found = *reinterpret_cast<std::vector<TStyle>*>(AFound);
    HRSRC info = ::FindResourceW(AModule, AName, AType);
    HGLOBAL data = info != nullptr ? ::LoadResource(AModule, info) : nullptr;
    const void* bytes = data != nullptr ? ::LockResource(data) : nullptr;
    // A resource that cannot be loaded is skipped. Returning TRUE keeps the walk going over the
    // remaining names.
    if (bytes == nullptr) return TRUE;
    const std::string text(static_cast<const char*>(bytes), ::SizeofResource(AModule, info));
    if (auto style = ParseStyle(Utf8ToWide(text))) found.push_back(std::move(*style));
  } catch (...) {
    // A style that cannot be read is simply not there; the walk must not unwind the system.
  }
  return TRUE;
}

}  // namespace

std::optional<TStyle> ParseStyle(const std::wstring& AText) {
  TStyle style;
  bool seen[std::size(kColourFields)] = {};
  std::size_t start = 0;
  // Using <= lets the text after the last newline, or an empty text, still be read as a line.
  while (start <= AText.size()) {
    std::size_t end = AText.find(L'\n', start);
    if (end == std::wstring::npos) end = AText.size();
    const std::wstring line = Trim(AText.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == L';') continue;
    const std::size_t equals = line.find(L'=');
    // A line without "=", or one with an unknown key, rejects the whole style instead of being
    // skipped.
    if (equals == std::wstring::npos) return std::nullopt;
    const std::wstring key = Trim(line.substr(0, equals));
    const std::wstring value = Trim(line.substr(equals + 1));
    if (key == L"Name") {
      // A repeated Name or colour key is accepted, and the last one wins.
      style.Name = value;
      continue;
    }
    bool known = false;
    for (std::size_t i = 0; i < std::size(kColourFields); ++i) {
      if (key != kColourFields[i].Key) continue;
      const auto colour = ParseColour(value);
      if (!colour) return std::nullopt;
      style.*kColourFields[i].Field = *colour;
      seen[i] = known = true;
    }
    if (!known) return std::nullopt;
  }
  if (style.Name.empty()) return std::nullopt;
  for (bool s : seen)
    if (!s) return std::nullopt;
  return style;
}

std::wstring StyleNotFoundText(const std::wstring& AName) { return L"Style '" + AName + L"' not found"; }

void TStyleManager::RegisterStyle(const TStyle& AStyle) {
  for (TStyle& style : FStyles)
    if (SameName(style.Name, AStyle.Name)) {
      style = AStyle;
      return;
    }
  FStyles.push_back(AStyle);
}

int TStyleManager::RegisterStylesFromModule(HMODULE AModule) {
  std::vector<TStyle> found;
  ::EnumResourceNamesW(AModule, RT_KAVREL_STYLE, CollectStyle, reinterpret_cast<LONG_PTR>(&found));
  for (const TStyle& style : found) RegisterStyle(style);
  // The count also includes styles that replaced a registered one of the same name.
  return static_cast<int>(found.size());
}

bool TStyleManager::IsRegistered(const std::wstring& AName) const {
  for (const TStyle& style : FStyles)
    if (SameName(style.Name, AName)) return true;
  return false;
}

std::vector<std::wstring> TStyleManager::StyleNames() const {
  std::vector<std::wstring> names;
  for (const TStyle& style : FStyles) names.push_back(style.Name);
  return names;
}

bool TStyleManager::SetStyle(const std::wstring& AName) {
  for (const TStyle& style : FStyles)
    if (SameName(style.Name, AName)) {
      // The active style is a copy, so registering a same-named style later leaves it unchanged
      // until SetStyle runs again.
      FActive = style;
      return true;
    }
  FActive.reset();
  ShowUserMessage(nullptr, StyleNotFoundText(AName), mkError);
  return false;
}

HBRUSH TStyleManager::Brush(COLORREF AColour) {
  TGdiObject& brush = FBrushes[AColour];
  // Each colour's brush is created on its first request. If creation fails, the slot stays empty
  // and is tried again on the next call.
  if (!brush) brush.Reset(::CreateSolidBrush(AColour));
  return static_cast<HBRUSH>(brush.Get());
}

void TStyleManager::Reset() {
  FStyles.clear();
  FActive.reset();
  FBrushes.clear();
}

TStyleManager& StyleManager() {
  static TStyleManager manager;
  return manager;
}
