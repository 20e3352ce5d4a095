#pragma once
// The main window described as data: one row per control, in creation order (which is
// also the tab order of the controls that take focus).
#include <windows.h>

#include <cstddef>

enum TControlKind { ckLabel, ckPicture, ckButton, ckListBox, ckPanel };

enum TTextAlign { taNone, taCentreMiddle, taCentreTop };

struct TControlRow {
  const wchar_t* Name;
  TControlKind Kind;
  int Left, Top, Width, Height;
  const wchar_t* Text;
  int Id;              // command identifier (WM_COMMAND) and control ID
  bool WordWrap;       // labels
  int ItemHeight;      // list boxes
  int FontHeight;      // character height in pixels; 0 takes the window's font
  TTextAlign Align;    // panels
  int PaddingBottom;   // panels
};

namespace Layout {

constexpr const wchar_t* kCaption = L"Kavrel";
constexpr int kClientWidth = 593;
constexpr int kClientHeight = 453;
constexpr const wchar_t* kFontFace = L"Segoe UI";
constexpr int kFontHeight = 15;

constexpr int idScan = 100;
constexpr int idExit = 101;

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;

// clang-format off
constexpr TControlRow kControls[] = {
  {L"lblInfo",            ckLabel,     8,   8, 481,  40,
   L"This program will check your computer for IP Addresses, MAC Addresses and Network adapters.",
   0, true, 0, 0, taNone, 0},
  {L"lblIPAddresses",     ckLabel,     8,  80,  83,  20, L"IP Addresses",     0, false, 0, 0, taNone, 0},
  {L"lblMACAddresses",    ckLabel,   248,  80, 103,  20, L"MAC Addresses",    0, false, 0, 0, taNone, 0},
  {L"lblNetworkAdapters", ckLabel,     8, 232, 120,  20, L"Network Adapters", 0, false, 0, 0, taNone, 0},
  {L"imgIcon",            ckPicture, 504, 321,  64,  64, L"",                 0, false, 0, 0, taNone, 0},
  {L"btnScan",            ckButton,  495,   8,  90,  30, L"Scan",         idScan, false, 0, 0, taNone, 0},
  {L"btnExit",            ckButton,  495,  44,  90,  30, L"Exit",         idExit, false, 0, 0, taNone, 0},
  {L"lstIPAddresses",     ckListBox,   8, 102, 225, 123, L"",                 0, false, 20, 0, taNone, 0},
  {L"lstMACAddresses",    ckListBox, 248, 102, 225, 123, L"",                 0, false, 20, 0, taNone, 0},
  {L"lstNetworkAdapters", ckListBox,   8, 254, 465, 131, L"",                 0, false, 20, 0, taNone, 0},
  {L"pnlVersionPanel",    ckPanel,     0, 395, 593,  29, L"",                 0, false, 0, 13, taCentreMiddle, 0},
  {L"pnlCopyrightPanel",  ckPanel,     0, 424, 593,  29, L"",                 0, false, 0, 13, taCentreTop, 2},
};
// clang-format on

constexpr std::size_t kControlCount = sizeof(kControls) / sizeof(kControls[0]);

}  // namespace Layout
