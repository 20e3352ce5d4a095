#include "app/Picture.h"

#include "common/UniqueHandle.h"

namespace {

struct TDCTraits {
  using handle_type = HDC;
  static HDC Invalid() noexcept { return nullptr; }
  static void Close(HDC ADC) noexcept { ::DeleteDC(ADC); }
};
using TMemoryDC = TUniqueHandle<TDCTraits>;

// Selects an object into a DC for the scope's life.
class TSelection {
public:
  TSelection(HDC ADC, HGDIOBJ AObject) : FDC(ADC), FOld(::SelectObject(ADC, AObject)) {}
  ~TSelection() { ::SelectObject(FDC, FOld); }
  TSelection(const TSelection&) = delete;
  TSelection& operator=(const TSelection&) = delete;

private:
  HDC FDC;
  HGDIOBJ FOld;
};

}  // namespace

SIZE BitmapSize(HBITMAP ABitmap) {
  BITMAP info{};
  if (ABitmap == nullptr || ::GetObjectW(ABitmap, sizeof(info), &info) == 0) return {0, 0};
  return {info.bmWidth, info.bmHeight};
}

void DrawTransparentBitmap(HDC ADC, int ALeft, int ATop, HBITMAP ABitmap) {
  const SIZE size = BitmapSize(ABitmap);
  if (size.cx <= 0 || size.cy <= 0) return;
  TMemoryDC picture(::CreateCompatibleDC(ADC));
  TMemoryDC maskDC(::CreateCompatibleDC(ADC));
  TGdiObject mask(::CreateBitmap(size.cx, size.cy, 1, 1, nullptr));
  if (!picture || !maskDC || !mask) return;
  const TSelection pictureSelection(picture.Get(), ABitmap);
  const TSelection maskSelection(maskDC.Get(), mask.Get());

  // The mask: white where the picture has the transparent colour, black elsewhere.
  ::SetBkColor(picture.Get(), ::GetPixel(picture.Get(), 0, size.cy - 1));
  ::BitBlt(maskDC.Get(), 0, 0, size.cx, size.cy, picture.Get(), 0, 0, SRCCOPY);

  // dest ^ picture, then cleared where the picture is opaque, then ^ picture again:
  // the picture where it is opaque, the untouched destination elsewhere.
  const COLORREF oldBack = ::SetBkColor(ADC, RGB(255, 255, 255));
  const COLORREF oldText = ::SetTextColor(ADC, RGB(0, 0, 0));
  ::BitBlt(ADC, ALeft, ATop, size.cx, size.cy, picture.Get(), 0, 0, SRCINVERT);
  ::BitBlt(ADC, ALeft, ATop, size.cx, size.cy, maskDC.Get(), 0, 0, SRCAND);
  ::BitBlt(ADC, ALeft, ATop, size.cx, size.cy, picture.Get(), 0, 0, SRCINVERT);
  ::SetBkColor(ADC, oldBack);
  ::SetTextColor(ADC, oldText);
}
