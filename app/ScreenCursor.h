#pragma once
// The screen cursor of the program: the default one, or the hourglass while a command
// keeps the user-interface thread busy.
enum TCursor { crDefault, crHourGlass };

class TScreenCursor {
public:
  TCursor Cursor() const noexcept { return FCursor; }
  void SetCursor(TCursor ACursor) noexcept;
  // Shows the current cursor (for WM_SETCURSOR); false when the default should be used.
  bool Apply() const noexcept;

private:
  TCursor FCursor = crDefault;
};

TScreenCursor& Screen();

// Shows the hourglass for the scope's life; the default comes back on every path out.
class THourGlassScope {
public:
  THourGlassScope() noexcept { Screen().SetCursor(crHourGlass); }
  ~THourGlassScope() { Screen().SetCursor(crDefault); }
  THourGlassScope(const THourGlassScope&) = delete;
  THourGlassScope& operator=(const THourGlassScope&) = delete;
};
