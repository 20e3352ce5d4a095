#pragma once
// Named looks for the program's windows. Styles are registered at start-up from the
// program's resources and one of them is applied by name; the windows then ask for the
// active style's colours in their colour and owner-draw messages. Every control stays a
// standard control: a style changes colours and painting only.
#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/UniqueHandle.h"

struct TStyle {
  std::wstring Name;
  COLORREF Window = 0;         // window background, labels' background
  COLORREF WindowText = 0;     // labels
  COLORREF Panel = 0;          // the bottom panels
  COLORREF PanelText = 0;
  COLORREF List = 0;           // list boxes
  COLORREF ListText = 0;
  COLORREF Button = 0;         // button face
  COLORREF ButtonText = 0;
  COLORREF ButtonBorder = 0;
  COLORREF ButtonPressed = 0;  // face while pressed
  COLORREF Glow = 0;           // the light around a hovered or focused button
  COLORREF DisabledText = 0;
};

// Reads a style from its text: "name=value" lines, ";" starts a comment line, colours as
// #RRGGBB. Empty when the name or any colour is missing or malformed.
std::optional<TStyle> ParseStyle(const std::wstring& AText);

// "Style '<name>' not found".
std::wstring StyleNotFoundText(const std::wstring& AName);

class TStyleManager {
public:
  // Adds AStyle, replacing a registered style of the same name.
  void RegisterStyle(const TStyle& AStyle);
  // Registers every well-formed style resource of AModule; returns how many.
  int RegisterStylesFromModule(HMODULE AModule);
  bool IsRegistered(const std::wstring& AName) const;
  std::vector<std::wstring> StyleNames() const;

  // Makes the named style (names compare without regard to case) the active one. When no
  // style has that name, the user is told "Style '<name>' not found" through the message
  // path, and the standard look is used. Answers whether the style was found.
  bool SetStyle(const std::wstring& AName);
  // The active style, or null for the standard look.
  const TStyle* Active() const noexcept { return FActive ? &*FActive : nullptr; }
  // A solid brush of that colour, kept for the manager's life.
  HBRUSH Brush(COLORREF AColour);

  // Forgets every style and goes back to the standard look.
  void Reset();

private:
  std::vector<TStyle> FStyles;
  std::optional<TStyle> FActive;
  std::map<COLORREF, TGdiObject> FBrushes;
};

// The one style manager of the process.
TStyleManager& StyleManager();
