/*
 * One process-wide TScreenCursor remembers the chosen cursor. SetCursor shows it at once, and
 * Apply shows the hourglass again on WM_SETCURSOR.
 */
#include "app/ScreenCursor.h"

#include <windows.h>

TScreenCursor& Screen() {
  static TScreenCursor screen;
  return screen;
}

void TScreenCursor::SetCursor(TCursor ACursor) noexcept {
  FCursor = ACursor;
  ::SetCursor(::LoadCursorW(nullptr, ACursor == crHourGlass ? IDC_WAIT : IDC_ARROW));
}

bool TScreenCursor::Apply() const noexcept {
  if (FCursor == crDefault) return false;
  ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  return true;
}
