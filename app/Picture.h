#pragma once
// Pictures drawn transparent: the colour of the bitmap's lower-left pixel is left out, so
// whatever is under the picture shows through there.
#include <windows.h>

// Size of a bitmap; {0, 0} when it is not one.
SIZE BitmapSize(HBITMAP ABitmap);

// Draws ABitmap with its top-left corner at (ALeft, ATop) of ADC, leaving out every pixel
// of the lower-left pixel's colour.
void DrawTransparentBitmap(HDC ADC, int ALeft, int ATop, HBITMAP ABitmap);
