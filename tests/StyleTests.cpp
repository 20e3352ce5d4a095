/*
 * Checks the program's look through the process-wide style manager, the main form and its
 * owner-drawn controls. TDib gives each check a 32-bit top-down bitmap selected into a memory DC,
 * so painted pixels can be read back by coordinate. TStyleScope resets the manager, registers the
 * styles carried in the test module, applies one style and records every user message until it is
 * destroyed. Print makes a control paint into such a bitmap. The tests cover strict parsing of
 * style text, reporting an unknown style, the colours answered to WM_CTLCOLOR* and WM_ERASEBKGND,
 * the glow buttons in each state, and pictures drawn with their lower-left colour left
 * transparent.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GlowButton.h"
#include "app/Main.h"
#include "app/MessagePath.h"
#include "app/Picture.h"
#include "app/StyleManager.h"
#include "app/res/ResourceIds.h"
#include "common/TextConvert.h"
#include "common/UniqueHandle.h"
#include "tests/TestSupport.h"

namespace {

// A 32-bit top-down bitmap with a DC to draw into and pixels to read back.
class TDib {
public:
  // A negative biHeight makes the rows run from the top, so FBits[y * width + x] is pixel (x, y).
  // The object that the new DC held before is kept in FOld for the destructor.
  TDib(int AWidth, int AHeight) : FWidth(AWidth), FHeight(AHeight) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = AWidth;
    info.bmiHeader.biHeight = -AHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    FBitmap.Reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    FBits = static_cast<DWORD*>(bits);
    FDC = ::CreateCompatibleDC(nullptr);
    FOld = ::SelectObject(FDC, FBitmap.Get());
  }
  // The old object goes back into the DC before the DC is deleted. FBitmap is destroyed only after
  // this body runs, so by then the bitmap is no longer selected.
  ~TDib() {
    ::SelectObject(FDC, FOld);
    ::DeleteDC(FDC);
  }
  // Copies are refused because two objects would share one DC and both would restore and delete
  // it.
  TDib(const TDib&) = delete;
  TDib& operator=(const TDib&) = delete;

  HDC DC() const noexcept { return FDC; }
  int Width() const noexcept { return FWidth; }
  int Height() const noexcept { return FHeight; }
  // GdiFlush makes any GDI drawing still queued land in the bits before they are read. A DIB
  // stores 0x00RRGGBB, with blue in the low byte, while a COLORREF keeps red in the low byte, so
  // the channels are swapped back. For example, a stored 0x00102030 becomes RGB(0x10, 0x20, 0x30).
  COLORREF Pixel(int AX, int AY) const {
    ::GdiFlush();
    const DWORD p = FBits[AY * FWidth + AX];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // Uses the same packing as Pixel, in reverse. The flush comes first so that queued drawing
  // cannot land on top of the pixel written here.
  void SetPixel(int AX, int AY, COLORREF AColour) {
    ::GdiFlush();
    FBits[AY * FWidth + AX] = (static_cast<DWORD>(GetRValue(AColour)) << 16) |
                              (static_cast<DWORD>(GetGValue(AColour)) << 8) | GetBValue(AColour);
  }

private:
  int FWidth, FHeight;
  TGdiObject FBitmap;
  DWORD* FBits = nullptr;
  HDC FDC = nullptr;
  HGDIOBJ FOld = nullptr;
};

// Writes a colour as "#RRGGBB", so RGB(1, 2, 3) becomes "#010203". The 16-byte buffer holds these
// 7 characters and the terminator.
std::string Hex(COLORREF AColour) {
  char text[16];
  std::snprintf(text, sizeof(text), "#%02X%02X%02X", GetRValue(AColour), GetGValue(AColour), GetBValue(AColour));
  return text;
}

// Compares the colours as text, so a failure prints both colours readably instead of as raw
// numbers.
#define EXPECT_COLOUR(actual, expected) EXPECT_EQ(Hex(actual), Hex(expected))

// The pixels of a bitmap, rows from the top.
std::vector<COLORREF> BitmapPixels(HBITMAP ABitmap) {
  const SIZE size = BitmapSize(ABitmap);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  // One 32-bit value per pixel, width times height of them.
  std::vector<DWORD> bits(static_cast<std::size_t>(size.cx * size.cy));
  // GetDIBits needs some DC to work with; a 1x1 TDib supplies one. The negative height in info
  // asks for rows from the top, the same layout that TDib uses.
  TDib any(1, 1);
  // If fewer rows than the height are copied, an empty vector is returned; callers catch this by
  // checking the size.
  if (::GetDIBits(any.DC(), ABitmap, 0, static_cast<UINT>(size.cy), bits.data(), &info, DIB_RGB_COLORS) != size.cy)
    return {};
  std::vector<COLORREF> pixels;
  // Uses the same channel swap as TDib::Pixel.
  for (DWORD p : bits) pixels.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
  return pixels;
}

// Reads the brush's LOGBRUSH and answers its colour. If GetObjectW fails, the zeroed struct makes
// the answer black.
COLORREF BrushColour(HBRUSH ABrush) {
  LOGBRUSH brush{};
  ::GetObjectW(ABrush, sizeof(brush), &brush);
  return brush.lbColor;
}

// Built once, from a private TStyleManager, so that checks can compare against the Glow palette
// without disturbing the process-wide manager. The lambda's return type drops the reference, so
// the static holds its own TStyle that outlives the manager.
const TStyle& Glow() {
  static const TStyle style = [] {
    TStyleManager manager;
    manager.RegisterStylesFromModule(::GetModuleHandleW(nullptr));
    EXPECT_TRUE(manager.SetStyle(L"Glow"));
    return *manager.Active();
  }();
  return style;
}

// The process's style manager with the program's styles registered (the test program
// carries the program's resources) and AStyle applied; messages are recorded.
class TStyleScope {
public:
  // The sink is installed first, so messages raised by Reset, registration or SetStyle are all
  // recorded. With ARegister false the manager holds no styles, so every name is unknown. Found
  // keeps the answer of SetStyle.
  explicit TStyleScope(const wchar_t* AStyle, bool ARegister = true) {
    FPreviousSink = SetMessageSink([this](const TUserMessage& AMessage) { Messages.push_back(AMessage); });
    StyleManager().Reset();
    if (ARegister) StyleManager().RegisterStylesFromModule(::GetModuleHandleW(nullptr));
    Found = StyleManager().SetStyle(AStyle);
  }
  // Resetting here sends the next test back to the standard look. Only then is the earlier sink
  // put back.
  ~TStyleScope() {
    StyleManager().Reset();
    SetMessageSink(FPreviousSink);
  }
  TStyleScope(const TStyleScope&) = delete;
  TStyleScope& operator=(const TStyleScope&) = delete;

  bool Found = false;
  std::vector<TUserMessage> Messages;

private:
  TMessageSink FPreviousSink;
};

// Paints AControl the way it paints itself on screen, into a bitmap of its size.
std::unique_ptr<TDib> Print(HWND AControl) {
  // GetClientRect answers left and top as zero, so right and bottom give the size. PRF_CLIENT asks
  // the control to paint its client area into the bitmap's DC.
  RECT client;
  ::GetClientRect(AControl, &client);
  auto dib = std::make_unique<TDib>(client.right, client.bottom);
  ::SendMessageW(AControl, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib->DC()), PRF_CLIENT);
  return dib;
}

TEST(StyleText, IsReadStrictly) {
  // The lines end in both CRLF and LF, there is a comment line, and the hex digits appear in both
  // cases. All of this must be accepted.
  const std::wstring good =
      L"; comment\r\nName=Test\r\nWindow=#010203\r\nWindowText=#040506\nPanel=#070809\nPanelText=#0A0B0C\n"
      L"List=#0D0E0F\nListText=#101112\nButton=#131415\nButtonText=#161718\nButtonBorder=#191A1B\n"
      L"ButtonPressed=#1C1D1E\nGlow=#4fc3f7\nDisabledText=#202122\n";
  const auto style = ParseStyle(good);
  ASSERT_TRUE(style.has_value());
  EXPECT_EQ(style->Name, L"Test");
  EXPECT_COLOUR(style->Window, RGB(1, 2, 3));
  EXPECT_COLOUR(style->Glow, RGB(0x4F, 0xC3, 0xF7));
  EXPECT_COLOUR(style->DisabledText, RGB(0x20, 0x21, 0x22));

  // Copies the good text and replaces the first occurrence of AFrom. Each broken case changes one
  // thing: an empty or missing Name, a missing key, a five-digit colour, a colour without '#', a
  // non-hex digit, a misspelled key, or a missing '='.
  auto replaced = [&good](const std::wstring& AFrom, const std::wstring& ATo) {
    std::wstring text = good;
    text.replace(text.find(AFrom), AFrom.size(), ATo);
    return text;
  };
  const std::wstring broken[] = {
      replaced(L"Name=Test", L"Name="),          replaced(L"Name=Test", L"; no name"),
      replaced(L"Glow=#4fc3f7", L""),            replaced(L"Glow=#4fc3f7", L"Glow=#4fc3f"),
      replaced(L"Glow=#4fc3f7", L"Glow=4fc3f7"), replaced(L"Glow=#4fc3f7", L"Glow=#4fc3g7"),
      replaced(L"Glow=#4fc3f7", L"Glw=#4fc3f7"), replaced(L"Glow=#4fc3f7", L"Glow #4fc3f7"),
  };
  // The streamed text names the case that was wrongly accepted.
  for (const std::wstring& text : broken) EXPECT_FALSE(ParseStyle(text).has_value()) << WideToUtf8(text);
}

TEST(StyleManager, TheBuiltProgramCarriesGlow) {
  // The built program is opened only as a data and resource image, so none of its code runs. It
  // must carry exactly one style, Glow.
  const TModule program(
      ::LoadLibraryExW(ProgramFile().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  ASSERT_TRUE(program) << "cannot open the program file";
  TStyleManager manager;
  EXPECT_EQ(manager.RegisterStylesFromModule(program.Get()), 1);
  EXPECT_EQ(manager.StyleNames(), std::vector<std::wstring>{L"Glow"});
  // Any message fails the test, so a SetStyle that succeeds must stay silent. The earlier sink is
  // restored right after.
  const auto previous = SetMessageSink([](const TUserMessage&) { ADD_FAILURE() << "a message was shown"; });
  EXPECT_TRUE(manager.SetStyle(L"Glow"));
  SetMessageSink(previous);
  ASSERT_NE(manager.Active(), nullptr);
  EXPECT_EQ(manager.Active()->Name, L"Glow");
  // Compares against Glow() from the test module, so both resource copies must agree on the Window
  // colour.
  EXPECT_COLOUR(manager.Active()->Window, Glow().Window);
}

TEST(StyleManager, AnUnknownNameIsReportedExactlyAndLeavesTheStandardLook) {
  const struct {
    const wchar_t* Name;
    bool Registered;  // the program's styles
    const wchar_t* Message;
  } cases[] = {
      {L"Glow", false, L"Style 'Glow' not found"},
      {L"Nonexistent", true, L"Style 'Nonexistent' not found"},
      {L"", true, L"Style '' not found"},
  };
  for (const auto& c : cases) {
    // Each case builds its own scope and expects exactly one error message with exactly this text,
    // and no active style.
    TStyleScope scope(c.Name, c.Registered);
    EXPECT_FALSE(scope.Found);
    ASSERT_EQ(scope.Messages.size(), 1u);
    EXPECT_EQ(scope.Messages[0].Text, c.Message);
    EXPECT_EQ(scope.Messages[0].Kind, mkError);
    EXPECT_EQ(StyleManager().Active(), nullptr);

    // The window comes up in the system's colours with standard push buttons.
    TfrmMain form(nullptr);
    TDib dc(4, 4);
    // The form is sent WM_CTLCOLORSTATIC as if lblInfo had asked. With no style it must answer the
    // system's button-face brush, set the system window-text colour, and leave btnScan a plain
    // BS_PUSHBUTTON rather than owner-drawn.
    const auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(form.Handle(), WM_CTLCOLORSTATIC,
                                                               reinterpret_cast<WPARAM>(dc.DC()),
                                                               reinterpret_cast<LPARAM>(form.FindControl(L"lblInfo"))));
    EXPECT_COLOUR(BrushColour(brush), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_COLOUR(::GetTextColor(dc.DC()), ::GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(::GetWindowLongPtrW(form.FindControl(L"btnScan"), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  }
}

TEST(StyleManager, AFailedApplyAfterASuccessfulOneGoesBackToTheStandardLook) {
  TStyleScope scope(L"Glow");
  ASSERT_TRUE(scope.Found);
  EXPECT_TRUE(scope.Messages.empty());
  // A failed apply after a successful one must clear the active style instead of keeping Glow. It
  // must also raise exactly one message.
  EXPECT_FALSE(StyleManager().SetStyle(L"Missing"));
  EXPECT_EQ(StyleManager().Active(), nullptr);
  ASSERT_EQ(scope.Messages.size(), 1u);
  EXPECT_EQ(scope.Messages[0].Text, L"Style 'Missing' not found");
}

TEST(GlowLook, TheWindowsControlsTakeThePalettesColours) {
  TStyleScope scope(L"Glow");
  ASSERT_TRUE(scope.Found);
  const TStyle& glow = Glow();
  TfrmMain form(nullptr);
  const struct {
    const wchar_t* Control;
    UINT Message;
    COLORREF Background;
    COLORREF Text;
  } cases[] = {
      {L"lblInfo", WM_CTLCOLORSTATIC, glow.Window, glow.WindowText},
      {L"lblNetworkAdapters", WM_CTLCOLORSTATIC, glow.Window, glow.WindowText},
      {L"pnlVersionPanel", WM_CTLCOLORSTATIC, glow.Panel, glow.PanelText},
      {L"pnlCopyrightPanel", WM_CTLCOLORSTATIC, glow.Panel, glow.PanelText},
      {L"lstIPAddresses", WM_CTLCOLORLISTBOX, glow.List, glow.ListText},
      {L"lstNetworkAdapters", WM_CTLCOLORLISTBOX, glow.List, glow.ListText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.Control));
    TDib dc(4, 4);
    const auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(
        form.Handle(), c.Message, reinterpret_cast<WPARAM>(dc.DC()), reinterpret_cast<LPARAM>(form.FindControl(c.Control))));
    // Each control needs a brush in the background colour, with the same colour as the DC's
    // background for the text cells and the palette's text colour.
    ASSERT_NE(brush, nullptr);
    EXPECT_COLOUR(BrushColour(brush), c.Background);
    EXPECT_COLOUR(::GetBkColor(dc.DC()), c.Background);
    EXPECT_COLOUR(::GetTextColor(dc.DC()), c.Text);
  }

  // The window's own background.
  TDib background(8, 8);
  ::SendMessageW(form.Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(background.DC()), 0);
  EXPECT_COLOUR(background.Pixel(3, 3), glow.Window);
}

TEST(GlowLook, ButtonsStayStandardButtonsDrawnWithAGlowOnHoverAndFocus) {
  const TStyle& glow = Glow();
  // The colour expected in the outermost ring: the window colour blended toward Glow by
  // kGlowStrength[0].
  const COLORREF outerGlow = BlendColour(glow.Window, glow.Glow, kGlowStrength[0]);
  const struct {
    const char* State;
    std::function<void(HWND)> Set;
    COLORREF Outside;  // the outermost pixel column
    COLORREF Border;   // the face's frame
    COLORREF Face;
  } cases[] = {
      {"normal", [](HWND) {}, glow.Window, glow.ButtonBorder, glow.Button},
      {"focused", [](HWND b) { ::SendMessageW(b, WM_SETFOCUS, 0, 0); }, outerGlow, glow.Glow, glow.Button},
      {"hot", [](HWND b) { ::SendMessageW(b, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)); }, outerGlow, glow.Glow, glow.Button},
      {"pressed", [](HWND b) { ::SendMessageW(b, BM_SETSTATE, TRUE, 0); }, glow.Window, glow.ButtonBorder,
       glow.ButtonPressed},
      {"disabled", [](HWND b) { ::EnableWindow(b, FALSE); ::SendMessageW(b, WM_SETFOCUS, 0, 0); }, glow.Window,
       glow.ButtonBorder, glow.Button},
  };
  TStyleScope scope(L"Glow");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.State);
    // A fresh form for each state, so one state's messages cannot carry over into the next.
    TfrmMain form(nullptr);
    HWND button = form.FindControl(L"btnScan");
    wchar_t className[32] = {};
    ::GetClassNameW(button, className, 32);
    EXPECT_EQ(std::wstring(className), L"Button");
    // The button stays of class "Button", is owner-drawn, and keeps WS_TABSTOP, so keyboard
    // navigation still reaches it.
    EXPECT_EQ(::GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_TRUE(::GetWindowLongPtrW(button, GWL_STYLE) & WS_TABSTOP);
    c.Set(button);
    const auto pixels = Print(button);
    // Samples the middle row: both edge columns, the frame at column kGlowRings just inside the
    // glow rings, and the face three pixels further in. A point at the top centre, below the
    // rings, must also be the face.
    const int middle = pixels->Height() / 2;
    EXPECT_COLOUR(pixels->Pixel(0, middle), c.Outside);
    EXPECT_COLOUR(pixels->Pixel(pixels->Width() - 1, middle), c.Outside);
    EXPECT_COLOUR(pixels->Pixel(kGlowRings, middle), c.Border);
    EXPECT_COLOUR(pixels->Pixel(kGlowRings + 3, middle), c.Face);
    EXPECT_COLOUR(pixels->Pixel(pixels->Width() / 2, kGlowRings + 2), c.Face);
  }
}

TEST(GlowLook, TheGlowFadesOutwards) {
  const TStyle& glow = Glow();
  // Paints a focused button straight into a 40x20 bitmap. Column i of row 10 must be the window
  // colour blended toward Glow by kGlowStrength[i], so ring 0 is the outermost.
  TDib pixels(40, 20);
  TButtonLook look;
  look.Focused = true;
  PaintGlowButton(pixels.DC(), RECT{0, 0, 40, 20}, L"", look, glow);
  for (int i = 0; i < kGlowRings; ++i)
    EXPECT_COLOUR(pixels.Pixel(i, 10), BlendColour(glow.Window, glow.Glow, kGlowStrength[i])) << "ring " << i;
  // The ends of the blend: strength 0 gives the first colour unchanged, and 255 gives the second.
  EXPECT_COLOUR(BlendColour(RGB(0, 100, 200), RGB(255, 0, 100), 0), RGB(0, 100, 200));
  EXPECT_COLOUR(BlendColour(RGB(0, 100, 200), RGB(255, 0, 100), 255), RGB(255, 0, 100));
}

TEST(GlowLook, TheKeyboardStillPressesTheButtons) {
  const struct {
    const char* Way;
    std::function<void(HWND, HWND)> Press;  // window, button
  } ways[] = {
      {"Enter", [](HWND AWindow, HWND AButton) {
         MSG msg{AButton, WM_KEYDOWN, VK_RETURN, 0x001C0001, 0, {0, 0}};
         EXPECT_TRUE(::IsDialogMessageW(AWindow, &msg));
       }},
      {"Space", [](HWND, HWND AButton) {
         ::SendMessageW(AButton, WM_KEYDOWN, VK_SPACE, 0x00390001);
         ::SendMessageW(AButton, WM_KEYUP, VK_SPACE, 0xC0390001);
       }},
  };
  TStyleScope scope(L"Glow");
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Way);
    TfrmMain form(nullptr);
    HWND window = form.Handle();
    way.Press(window, form.FindControl(L"btnExit"));
    // Pressing Exit closes the form, so the check is that the form's window no longer exists.
    EXPECT_FALSE(::IsWindow(window)) << "Exit was not pressed";
  }
}

TEST(Picture, IsDrawnWithItsLowerLeftColourLeftOut) {
  // LR_CREATEDIBSECTION loads the bitmap as a DIB section; its size must be 64x64.
  const TGdiObject bitmap(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_IMGICON), IMAGE_BITMAP, 0, 0,
                                       LR_CREATEDIBSECTION));
  ASSERT_TRUE(bitmap);
  const SIZE size = BitmapSize(static_cast<HBITMAP>(bitmap.Get()));
  ASSERT_EQ(size.cx, 64);
  ASSERT_EQ(size.cy, 64);
  // Under the picture: a different colour at every pixel, so any pixel taken from the
  // wrong place shows.
  TDib target(70, 70);
  // Every pixel under the picture gets a different colour, RGB(x * 3, y * 3, 0x80). At most x = 69
  // this gives 207, which still fits a byte.
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 70; ++x) target.SetPixel(x, y, RGB(x * 3, y * 3, 0x80));
  // Drawn at (3, 4), so the picture covers x 3..66 and y 4..67.
  DrawTransparentBitmap(target.DC(), 3, 4, static_cast<HBITMAP>(bitmap.Get()));

  const std::vector<COLORREF> original = BitmapPixels(static_cast<HBITMAP>(bitmap.Get()));
  ASSERT_EQ(original.size(), 64u * 64u);
  // The pixels run from the top, so row 63, column 0 is the picture's lower-left pixel.
  const COLORREF key = original[63 * 64 + 0];
  int transparent = 0;
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 70; ++x) {
      const bool inside = x >= 3 && x < 67 && y >= 4 && y < 68;
      const COLORREF under = RGB(x * 3, y * 3, 0x80);
      COLORREF expected = under;
      // Outside the picture, own is set to the key so that the background is expected. For
      // example, target (3, 67) maps to picture (0, 63), which is the key, so RGB(9, 201, 0x80)
      // must remain there.
      const COLORREF own = inside ? original[static_cast<std::size_t>((y - 4) * 64 + (x - 3))] : key;
      if (own != key) expected = own;
      // Counts the picture pixels through which the background shows.
      if (inside && expected == under) ++transparent;
      ASSERT_EQ(Hex(target.Pixel(x, y)), Hex(expected)) << "at " << x << "," << y;
    }
  // More than 512 and fewer than 3584 of the 4096 picture pixels must be see-through.
  EXPECT_GT(transparent, 64 * 64 / 8);       // a good part is see-through...
  EXPECT_LT(transparent, 64 * 64 * 7 / 8);   // ...and a good part is picture
}

TEST(Picture, ImgIconShowsThePictureOverTheWindowsBackground) {
  const struct {
    const wchar_t* Style;
    bool Glowing;
  } cases[] = {{L"Glow", true}, {L"Missing", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.Style));
    TStyleScope scope(c.Style);
    const COLORREF background = c.Glowing ? Glow().Window : ::GetSysColor(COLOR_BTNFACE);
    TfrmMain form(nullptr);
    HWND image = form.FindControl(L"imgIcon");
    // imgIcon must be an owner-drawn static whose client area matches the 64x64 picture.
    EXPECT_EQ(::GetWindowLongPtrW(image, GWL_STYLE) & SS_TYPEMASK, SS_OWNERDRAW);
    const auto pixels = Print(image);
    ASSERT_EQ(pixels->Width(), 64);
    ASSERT_EQ(pixels->Height(), 64);
    EXPECT_COLOUR(pixels->Pixel(0, 63), background);  // the lower-left pixel is see-through by definition
    EXPECT_COLOUR(pixels->Pixel(0, 0), background);
    // The centre must be painted by the picture: neither the background nor RGB(255, 0, 255).
    EXPECT_NE(Hex(pixels->Pixel(32, 32)), Hex(background));
    EXPECT_NE(Hex(pixels->Pixel(32, 32)), Hex(RGB(255, 0, 255)));  // never the key colour itself
  }
}

}  // namespace
