#pragma once
// A borderless panel that shows one line of text, centred horizontally, either centred
// vertically or at the top, inside an inner padding. Its colours come from the parent's
// WM_CTLCOLORSTATIC answer, like a static control's.
#include <windows.h>

namespace Panel {

constexpr const wchar_t* kClassName = L"KavrelPanel";

// Registers the window class once per process; false when that fails.
bool RegisterClass(HINSTANCE AInstance);

// Panel settings, kept in the window's extra bytes.
constexpr int kAlignTop = 0x1;
void SetLayout(HWND APanel, int AFlags, int APaddingBottom);

}  // namespace Panel
