// Text format: the font description SetFont makes, and what TextOut, DrawText
// and MeasureText leave on the DC.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "graph/TextFormat.h"
#include "platform/win32/testhooks/gdi_hooks.h"
#include "tests/platform/gdi_fixture.h"

using namespace GUILib;
using OWL::TPoint;
using OWL::TRect;

namespace {

// The box around every pixel that is not the background, or an empty one.
TRect InkBox(const GdiCanvas& c, COLORREF background = RGB(255, 255, 255)) {
  // A canvas with no ink returns the default TRect, which the tests compare with TRect() or ask
  // IsEmpty.
  TRect box;
  bool any = false;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      if (c.At(x, y) != background) {
        // The first pixel found becomes the box by itself, because joining it to the initial box
        // would mix in a rectangle that stands for nothing. Right and bottom are exclusive, hence
        // the + 1: a lone pixel at (3, 4) gives (3, 4, 4, 5).
        box = any ? box | TRect(x, y, x + 1, y + 1) : TRect(x, y, x + 1, y + 1);
        any = true;
      }
  return box;
}

}  // namespace

TEST(TextFormat, StartsAsBlackTextBottomCentredOnAnOpaqueWindowColour) {
  TextFormat f;
  LOGFONTW zero{};
  // Comparing the raw bytes covers every field of the description at once, so a new format carries
  // no font until SetFont is called.
  EXPECT_EQ(std::memcmp(&f.font, &zero, sizeof zero), 0);
  EXPECT_EQ(f.orientation, 0);
  // 14 is TA_BOTTOM (8) together with TA_CENTER (6).
  EXPECT_EQ(f.textAlign, 14u);
  EXPECT_EQ(f.bkMode, OPAQUE);
  EXPECT_EQ(f.textColour, RGB(0, 0, 0));
  EXPECT_EQ(f.backColour, COLORREF(GetSysColor(COLOR_WINDOW)));
}

TEST(TextFormat, SetFontGivesANinePointCharacterHeightOnTheDevice) {
  struct Case {
    const char* device;
    int dpi;
    int mapMode;
    LONG height;
  };
  // Nine points are 9/72, or 1/8, of an inch. That makes 96 / 8 = 12 and 600 / 8 = 75 units, while
  // 300 / 8 = 37.5 loses its half and gives 37. In MM_TWIPS an inch is 1440 units, so the eighth
  // is 180. The sign is negative because GDI reads a negative lfHeight as the height of the
  // characters and a positive one as that of the whole cell.
  const Case cases[] = {
      {"screen", 96, MM_TEXT, -12},
      {"printer", 600, MM_TEXT, -75},
      {"printer", 300, MM_TEXT, -37},
      {"screen", 96, MM_TWIPS, -180},  // 12 pixels are 1/8 inch
  };
  for (const Case& k : cases) {
    HDC hdc = nullptr;
    // Wrapping the name in std::string compares the text; two const char pointers would be
    // compared by address.
    if (std::string(k.device) == "screen") {
      hdc = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    } else {
      win32::testhooks::PrintSettings settings;
      settings.dpi = k.dpi;
      // The resolution has to be in place before CreateDCW makes the printer context that SetFont
      // will measure.
      win32::testhooks::SetPrintSettings(settings);
      hdc = CreateDCW(L"WINSPOOL", L"Printer", nullptr, nullptr);
    }
    ASSERT_NE(hdc, nullptr);
    // The mapping mode comes before SetFont because the expected height is in logical units: the
    // same screen gives -12 in MM_TEXT and -180 in MM_TWIPS.
    SetMapMode(hdc, k.mapMode);
    {
      // The inner scope ends the wrapper's life before DeleteDC destroys the handle it wraps.
      OWL::TDC dc(hdc);
      TextFormat f;
      f.SetFont(dc, L"Arial", 12345, false);
      EXPECT_EQ(f.font.lfHeight, k.height) << k.device << " " << k.dpi << " " << k.mapMode;
    }
    DeleteDC(hdc);
    win32::testhooks::ResetPrintSettings();
  }
}

TEST(TextFormat, SetFontDescribesFaceWeightAndRotation) {
  struct Case {
    int orientation;
    bool bold;
    LONG escapement;
    LONG weight;
  };
  // Escapement is in tenths of a degree, counted counterclockwise: orientation 1 is a quarter turn
  // up (900), 2 a quarter turn down (-900) and 3 upside down (1800). A number outside these, such
  // as 7, gives level text.
  const Case cases[] = {
      {0, false, 0, FW_DONTCARE},
      {1, true, 900, FW_BOLD},
      {2, false, -900, FW_DONTCARE},
      {3, true, 1800, FW_BOLD},
      {7, false, 0, FW_DONTCARE},
  };
  GdiCanvas c(4, 4);
  OWL::TDC dc(c.dc);
  for (const Case& k : cases) {
    TextFormat f;
    f.orientation = k.orientation;
    // Italic and width are filled in first so that the zeros expected below can only come from
    // SetFont.
    f.font.lfItalic = 1;
    f.font.lfWidth = 9;
    f.SetFont(dc, L"Arial", 0, k.bold);
    EXPECT_EQ(f.font.lfEscapement, k.escapement);
    EXPECT_EQ(f.font.lfOrientation, k.escapement);
    EXPECT_EQ(f.font.lfWeight, k.weight);
    EXPECT_EQ(f.font.lfItalic, 0);
    EXPECT_EQ(f.font.lfUnderline, 0);
    EXPECT_EQ(f.font.lfWidth, 0);  // the whole description is cleared first
    EXPECT_EQ(f.font.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(std::wstring(f.font.lfFaceName), L"Arial");
    EXPECT_EQ(f.orientation, k.orientation);  // unchanged
  }
}

TEST(TextFormat, SetFontCutsALongFaceNameToTheDescriptionsField) {
  GdiCanvas c(4, 4);
  OWL::TDC dc(c.dc);
  TextFormat f;
  // lfFaceName holds 32 characters with its terminator, so 31 of these 40 can stay.
  const std::wstring longName(40, L'x');
  f.SetFont(dc, longName.c_str(), 0, false);
  EXPECT_EQ(std::wstring(f.font.lfFaceName), std::wstring(31, L'x'));
  // The same format is used again, so an empty name also shows that a null face does not keep the
  // previous one.
  f.SetFont(dc, nullptr, 0, false);
  EXPECT_EQ(f.font.lfFaceName[0], L'\0');
}

TEST(TextFormat, TextOutRestoresTheColoursButLeavesModeAndAlignment) {
  GdiCanvas c(80, 30);
  OWL::TDC dc(c.dc);
  // These colours differ from the format's own, so finding them again after the call proves that
  // they were put back.
  SetTextColor(c.dc, RGB(1, 2, 3));
  SetBkColor(c.dc, RGB(4, 5, 6));
  // The format still has its default OPAQUE mode; starting from TRANSPARENT makes the mode left
  // behind visible.
  SetBkMode(c.dc, TRANSPARENT);
  TextFormat f;
  f.SetFont(dc, L"Arial", 0, false);
  f.textColour = RGB(200, 0, 0);
  f.backColour = RGB(0, 200, 0);
  f.textAlign = TA_LEFT | TA_TOP;
  EXPECT_TRUE(f.TextOut(dc, TPoint(2, 2), L"Wg"));
  EXPECT_EQ(GetTextColor(c.dc), RGB(1, 2, 3));
  EXPECT_EQ(GetBkColor(c.dc), RGB(4, 5, 6));
  EXPECT_EQ(GetBkMode(c.dc), OPAQUE);
  EXPECT_EQ(GetTextAlign(c.dc), UINT(TA_LEFT | TA_TOP));
  // Drawn opaque with the format's colours.
  EXPECT_EQ(c.At(2, 2), RGB(0, 200, 0));
  // With an opaque background the filled text cell counts as ink too, so the box starts exactly at
  // the drawing point, whatever the shape of the first letter.
  TRect ink = InkBox(c);
  EXPECT_EQ(ink.left, 2);
  EXPECT_EQ(ink.top, 2);
  // Smoothed glyph edges blend both colours, so a pixel counts as text when red outweighs green.
  // The background (0, 200, 0) and the white canvas both fail that test.
  bool red = false;
  for (int y = ink.top; y < ink.bottom; ++y)
    for (int x = ink.left; x < ink.right; ++x) red = red || GetRValue(c.At(x, y)) > GetGValue(c.At(x, y));
  EXPECT_TRUE(red) << ink.left << "," << ink.top << " " << ink.right << "," << ink.bottom;
  // The DC's own font is selected again.
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
}

TEST(TextFormat, DrawTextLeavesTheColoursChangedAndAlignmentZero) {
  GdiCanvas c(80, 30);
  OWL::TDC dc(c.dc);
  // A non-zero alignment at the start shows that the zero found afterwards was set by DrawText.
  SetTextAlign(c.dc, TA_BOTTOM | TA_RIGHT);
  TextFormat f;
  f.SetFont(dc, L"Arial", 0, true);
  f.textColour = RGB(0, 0, 200);
  f.backColour = RGB(250, 250, 0);
  f.bkMode = TRANSPARENT;
  EXPECT_TRUE(f.DrawText(dc, TRect(0, 0, 80, 30), L"Ab", DT_LEFT | DT_TOP));
  EXPECT_EQ(GetTextColor(c.dc), RGB(0, 0, 200));
  EXPECT_EQ(GetBkColor(c.dc), RGB(250, 250, 0));
  EXPECT_EQ(GetTextAlign(c.dc), 0u);
  EXPECT_EQ(GetBkMode(c.dc), TRANSPARENT);
  EXPECT_EQ(c.At(0, 0), RGB(255, 255, 255));  // transparent: no background box
  EXPECT_FALSE(InkBox(c).IsEmpty());
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
}

TEST(TextFormat, MeasureTextGivesTheExtentDrawTextCoversAndDrawsNothing) {
  GdiCanvas c(200, 60);
  OWL::TDC dc(c.dc);
  TextFormat f;
  f.SetFont(dc, L"Arial", 0, false);
  f.bkMode = TRANSPARENT;
  // The rectangle goes in as the space available and comes back as the text's extent: left and top
  // stay, right and bottom move.
  TRect measured(10, 5, 200, 60);
  EXPECT_TRUE(f.MeasureText(dc, measured, L"Oxygen uptake", DT_LEFT | DT_SINGLELINE));
  // This has to be checked before DrawText below puts real ink on the same canvas.
  EXPECT_EQ(InkBox(c), TRect());
  EXPECT_EQ(measured.left, 10);
  EXPECT_EQ(measured.top, 5);
  EXPECT_GT(measured.Width(), 40);
  // A nine-point font is 12 pixels high at 96 dpi; the upper bound leaves room for the rest of the
  // line's cell.
  EXPECT_GE(measured.Height(), 12);
  EXPECT_LE(measured.Height(), 16);
  f.DrawText(dc, TRect(10, 5, 200, 60), L"Oxygen uptake", DT_LEFT | DT_SINGLELINE);
  TRect ink = InkBox(c);
  EXPECT_GE(ink.left, measured.left);
  // The last glyph may reach one pixel past the measured width.
  EXPECT_LE(ink.right, measured.right + 1);
  EXPECT_GE(ink.top, measured.top);
  EXPECT_LE(ink.bottom, measured.bottom);
}
