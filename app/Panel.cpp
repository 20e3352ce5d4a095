/*
 * Keeps all of a panel's state in the window's extra bytes, so the window procedure needs no
 * object behind it. RegisterClass reserves the slots, SetLayout and WM_SETFONT fill them, and each
 * WM_PAINT reads them back, asks the parent for colours and draws the text.
 */
#include "app/Panel.h"

namespace {

// Three LONG_PTR slots, one after another: with an 8-byte LONG_PTR the offsets are 0, 8 and 16,
// and kExtraBytes is 24.
constexpr int kOffsetFont = 0;
constexpr int kOffsetFlags = kOffsetFont + static_cast<int>(sizeof(LONG_PTR));
constexpr int kOffsetPadding = kOffsetFlags + static_cast<int>(sizeof(LONG_PTR));
constexpr int kExtraBytes = kOffsetPadding + static_cast<int>(sizeof(LONG_PTR));

void Paint(HWND AWnd) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(AWnd, &ps);
  RECT rect;
  ::GetClientRect(AWnd, &rect);
  // Sending WM_CTLCOLORSTATIC lets the parent set the text colour on this DC and return the
  // background brush. A null answer falls back to the system window colour.
  auto brush = reinterpret_cast<HBRUSH>(
      ::SendMessageW(::GetParent(AWnd), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(AWnd)));
  ::FillRect(dc, &rect, brush != nullptr ? brush : ::GetSysColorBrush(COLOR_WINDOW));
  ::SetBkMode(dc, TRANSPARENT);
  auto font = reinterpret_cast<HFONT>(::GetWindowLongPtrW(AWnd, kOffsetFont));
  HGDIOBJ oldFont = font != nullptr ? ::SelectObject(dc, font) : nullptr;
  wchar_t text[256] = {};
  ::GetWindowTextW(AWnd, text, 256);
  const LONG_PTR flags = ::GetWindowLongPtrW(AWnd, kOffsetFlags);
  // The padding comes off the bottom only, so a vertically centred line moves up by half of it.
  rect.bottom -= static_cast<LONG>(::GetWindowLongPtrW(AWnd, kOffsetPadding));
  const UINT format = DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | ((flags & Panel::kAlignTop) ? DT_TOP : DT_VCENTER);
  ::DrawTextW(dc, text, -1, &rect, format);
  if (oldFont != nullptr) ::SelectObject(dc, oldFont);
  ::EndPaint(AWnd, &ps);
}

LRESULT CALLBACK PanelProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  switch (AMsg) {
    case WM_PAINT:
      Paint(AWnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
      ::SetWindowLongPtrW(AWnd, kOffsetFont, static_cast<LONG_PTR>(AWParam));
      if (LOWORD(ALParam)) ::InvalidateRect(AWnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return ::GetWindowLongPtrW(AWnd, kOffsetFont);
    case WM_SETTEXT: {
      const LRESULT result = ::DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
      ::InvalidateRect(AWnd, nullptr, TRUE);
      return result;
    }
    default:
      return ::DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
}

}  // namespace

bool Panel::RegisterClass(HINSTANCE AInstance) {
  WNDCLASSEXW wc{};
  if (::GetClassInfoExW(AInstance, kClassName, &wc)) return true;
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = PanelProc;
  wc.cbWndExtra = kExtraBytes;
  wc.hInstance = AInstance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  return ::RegisterClassExW(&wc) != 0;
}

void Panel::SetLayout(HWND APanel, int AFlags, int APaddingBottom) {
  ::SetWindowLongPtrW(APanel, kOffsetFlags, AFlags);
  ::SetWindowLongPtrW(APanel, kOffsetPadding, APaddingBottom);
  ::InvalidateRect(APanel, nullptr, TRUE);
}
