/*
 * Paints owner-drawn push buttons with a light ring, and subclasses them so they track the mouse
 * and answer Enter. AttachGlowButton swaps in GlowButtonProc, which keeps the original procedure
 * and a hot flag as window properties and only invalidates. The parent's WM_DRAWITEM reaches
 * DrawGlowButton, which reads that flag and the item state into a TButtonLook for PaintGlowButton.
 */
#include "app/GlowButton.h"

#include <vector>

namespace {

constexpr wchar_t kPropProc[] = L"KavrelGlowButtonProc";
// Present only while the mouse is over the button; its value is never read.
constexpr wchar_t kPropHot[] = L"KavrelGlowButtonHot";
constexpr int kCornerDiameter = 8;

void RoundedFrame(HDC ADC, const RECT& ARect, COLORREF APenColour, HBRUSH AFill) {
  HPEN pen = ::CreatePen(PS_SOLID, 1, APenColour);
  const HGDIOBJ oldPen = ::SelectObject(ADC, pen);
  // A null fill selects the stock null brush, so only the outline is drawn.
  const HGDIOBJ oldBrush = ::SelectObject(ADC, AFill != nullptr ? AFill : ::GetStockObject(NULL_BRUSH));
  ::RoundRect(ADC, ARect.left, ARect.top, ARect.right, ARect.bottom, kCornerDiameter, kCornerDiameter);
  ::SelectObject(ADC, oldBrush);
  ::SelectObject(ADC, oldPen);
  ::DeleteObject(pen);
}

LRESULT CALLBACK GlowButtonProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  const auto original = reinterpret_cast<WNDPROC>(::GetPropW(AWnd, kPropProc));
  switch (AMsg) {
    case WM_MOUSEMOVE:
      // Only the first move after entering sets the flag. The leave request is one-shot, so it is
      // armed again each time the mouse comes back.
      if (::GetPropW(AWnd, kPropHot) == nullptr) {
        ::SetPropW(AWnd, kPropHot, reinterpret_cast<HANDLE>(1));
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, AWnd, 0};
        ::TrackMouseEvent(&track);
        ::InvalidateRect(AWnd, nullptr, FALSE);
      }
      break;
    case WM_MOUSELEAVE:
      ::RemovePropW(AWnd, kPropHot);
      ::InvalidateRect(AWnd, nullptr, FALSE);
      break;
    case WM_GETDLGCODE: {
      // Enter reaches the focused button, as it reaches a focused push button in a dialog.
      const auto* msg = reinterpret_cast<const MSG*>(ALParam);
      LRESULT code = ::CallWindowProcW(original, AWnd, AMsg, AWParam, ALParam);
      // DLGC_WANTMESSAGE makes the dialog manager deliver this WM_KEYDOWN to the button instead of
      // handling Enter itself.
      if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN:
      if (AWParam == VK_RETURN) {
        ::SendMessageW(::GetParent(AWnd), WM_COMMAND,
                       MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(AWnd)), BN_CLICKED),
                       reinterpret_cast<LPARAM>(AWnd));
        return 0;
      }
      break;
    case WM_NCDESTROY:
      ::SetWindowLongPtrW(AWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
      ::RemovePropW(AWnd, kPropProc);
      ::RemovePropW(AWnd, kPropHot);
      return ::CallWindowProcW(original, AWnd, AMsg, AWParam, ALParam);
    default:
      break;
  }
  return ::CallWindowProcW(original, AWnd, AMsg, AWParam, ALParam);
}

}  // namespace

COLORREF BlendColour(COLORREF ABase, COLORREF AColour, int AAmount) {
  auto mix = [AAmount](int ABaseChannel, int AChannel) {
    // The result is rounded: base 0, colour 255 and amount 128 give (32640 + 127) / 255 = 128.
    // Amount 0 returns the base and 255 the colour.
    return static_cast<BYTE>((ABaseChannel * (255 - AAmount) + AChannel * AAmount + 127) / 255);
  };
  return RGB(mix(GetRValue(ABase), GetRValue(AColour)), mix(GetGValue(ABase), GetGValue(AColour)),
             mix(GetBValue(ABase), GetBValue(AColour)));
}

void PaintGlowButton(HDC ADC, const RECT& ARect, const std::wstring& AText, const TButtonLook& ALook,
                     const TStyle& AStyle) {
  HBRUSH window = ::CreateSolidBrush(AStyle.Window);
  ::FillRect(ADC, &ARect, window);
  ::DeleteObject(window);

  const bool lit = (ALook.Hot || ALook.Focused) && !ALook.Disabled;
  RECT ring = ARect;
  // The rect shrinks one pixel per ring even when unlit, so the face sits three pixels inside
  // ARect and keeps its size whether hot or not.
  for (int i = 0; i < kGlowRings; ++i) {
    if (lit) RoundedFrame(ADC, ring, BlendColour(AStyle.Window, AStyle.Glow, kGlowStrength[i]), nullptr);
    ::InflateRect(&ring, -1, -1);
  }
  HBRUSH face = ::CreateSolidBrush(ALook.Pressed ? AStyle.ButtonPressed : AStyle.Button);
  RoundedFrame(ADC, ring, lit ? AStyle.Glow : AStyle.ButtonBorder, face);
  ::DeleteObject(face);

  RECT text = ring;
  if (ALook.Pressed) ::OffsetRect(&text, 1, 1);
  ::SetBkMode(ADC, TRANSPARENT);
  ::SetTextColor(ADC, ALook.Disabled ? AStyle.DisabledText : AStyle.ButtonText);
  ::DrawTextW(ADC, AText.c_str(), static_cast<int>(AText.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void AttachGlowButton(HWND AButton) {
  // Attaching twice would record GlowButtonProc as the original and make it call itself endlessly,
  // so an attached button is left alone.
  if (AButton == nullptr || ::GetPropW(AButton, kPropProc) != nullptr) return;
  const LONG_PTR original = ::GetWindowLongPtrW(AButton, GWLP_WNDPROC);
  ::SetPropW(AButton, kPropProc, reinterpret_cast<HANDLE>(original));
  ::SetWindowLongPtrW(AButton, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GlowButtonProc));
}

bool IsButtonHot(HWND AButton) { return ::GetPropW(AButton, kPropHot) != nullptr; }

void DrawGlowButton(const DRAWITEMSTRUCT& AItem, const TStyle& AStyle) {
  // One extra element holds the terminating null.
  std::vector<wchar_t> text(static_cast<std::size_t>(::GetWindowTextLengthW(AItem.hwndItem)) + 1);
  ::GetWindowTextW(AItem.hwndItem, text.data(), static_cast<int>(text.size()));
  TButtonLook look;
  look.Hot = IsButtonHot(AItem.hwndItem);
  look.Focused = (AItem.itemState & ODS_FOCUS) != 0;
  look.Pressed = (AItem.itemState & ODS_SELECTED) != 0;
  look.Disabled = (AItem.itemState & ODS_DISABLED) != 0;
  PaintGlowButton(AItem.hDC, AItem.rcItem, text.data(), look, AStyle);
}
