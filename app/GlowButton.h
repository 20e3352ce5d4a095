#pragma once
// The push buttons of a style: standard BUTTON controls drawn by their parent (owner-draw)
// with a soft light around them while the mouse is over them or they have the focus.
#include <windows.h>

#include <string>

#include "app/StyleManager.h"

struct TButtonLook {
  bool Hot = false;       // the mouse is over it
  bool Focused = false;
  bool Pressed = false;
  bool Disabled = false;
};

// Widths of the light around the face, from the outside in, and how strongly each ring
// mixes the glow colour into the window colour (0..255).
constexpr int kGlowRings = 3;
constexpr int kGlowStrength[kGlowRings] = {64, 128, 200};

// Mixes AAmount/255 of AColour into ABase.
COLORREF BlendColour(COLORREF ABase, COLORREF AColour, int AAmount);

// Paints one button into ARect of ADC with the text in the DC's current font.
void PaintGlowButton(HDC ADC, const RECT& ARect, const std::wstring& AText, const TButtonLook& ALook,
                     const TStyle& AStyle);

// Makes AButton remember whether the mouse is over it, and answer Enter like a push button
// does in a dialog (an owner-drawn button cannot be the dialog manager's default button).
void AttachGlowButton(HWND AButton);
bool IsButtonHot(HWND AButton);

// Paints the button of a WM_DRAWITEM message with AStyle.
void DrawGlowButton(const DRAWITEMSTRUCT& AItem, const TStyle& AStyle);
