// Recorded pictures: playback equals direct drawing, and the SVG form renders
// back close to it at the picture's frame size.
#include <librsvg/rsvg.h>

#include <cmath>

#include "platform/win32/emfsvg.h"
#include "tests/platform/gdi_fixture.h"

namespace {

constexpr int W = 96, H = 48;  // 2540 x 1270 hundredths of a millimetre at 96 DPI

// A scene touching pens, brushes, text, clipping, mapping and XOR.
void DrawScene(HDC dc, HDC cursor) {
  // The same calls draw on a plain canvas and into a recording, so that the tests can compare the
  // results byte for byte. Each object created here is deleted here too, which a recording has to
  // survive.
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 160));
  HBRUSH brush = CreateSolidBrush(RGB(255, 200, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  EXPECT_FALSE(DeleteObject(pen));  // still selected
  Rectangle(dc, 2, 2, 40, 30);
  Ellipse(dc, 44, 4, 70, 30);
  HPEN dots = CreatePen(PS_DOT, 1, RGB(0, 128, 0));
  SelectObject(dc, dots);
  SetBkMode(dc, TRANSPARENT);
  MoveToEx(dc, 0, 40, nullptr);
  LineTo(dc, 96, 40);
  // Puts the original pen back so that neither new pen is selected any more; a selected pen cannot
  // be deleted, as checked above.
  SelectObject(dc, oldPen);
  DeleteObject(dots);
  DeleteObject(pen);  // the picture keeps its own copy
  HFONT font = CreateFontW(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetTextColor(dc, RGB(128, 0, 0));
  RECT tr{4, 8, 40, 28};
  DrawTextW(dc, L"Pic", -1, &tr, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  // Saves the clip region and the viewport origin together, so one RestoreDC undoes both before
  // the drawing below.
  int saved = SaveDC(dc);
  HRGN clip = CreateRectRgn(72, 0, 90, 20);
  SelectClipRgn(dc, clip);
  // Selecting a clip region copies it, so the handle can go at once.
  DeleteObject(clip);
  // Moving the origin by 70 puts the 40 wide red rectangle at x 70 to 109. The clip, already fixed
  // in device units, leaves x 72 to 89 and y 0 to 19 of it.
  SetViewportOrgEx(dc, 70, 0, nullptr);
  HBRUSH red = CreateSolidBrush(RGB(220, 0, 0));
  RECT all{0, 0, 40, 40};
  FillRect(dc, &all, red);
  DeleteObject(red);
  RestoreDC(dc, saved);
  // XOR inverts the target where the cursor is white and leaves it alone where it is black.
  BitBlt(dc, 30, 20, 8, 8, cursor, 0, 0, SRCINVERT);
  // The last pixel of the 96 by 48 canvas, so an error of one at the right or bottom edge would
  // show.
  SetPixel(dc, 95, 47, RGB(1, 2, 3));
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
}

// An 8 by 8 black square with a white cross, its arms two pixels thick in columns and rows 3 and
// 4.
struct Cursor : GdiCanvas {
  Cursor() : GdiCanvas(8, 8) {
    Clear(RGB(0, 0, 0));
    RECT bar{3, 0, 5, 8};
    HBRUSH white = (HBRUSH)GetStockObject(WHITE_BRUSH);
    FillRect(dc, &bar, white);
    bar = {0, 3, 8, 5};
    FillRect(dc, &bar, white);
  }
};

// Records DrawScene with a fixed frame that matches W by H, so playing into a W by H rectangle
// needs no scaling. The caller must delete the returned picture.
HENHMETAFILE RecordScene(HDC cursor) {
  RECT frame{0, 0, 2540, 1270};
  HDC rec = CreateEnhMetaFileW(nullptr, nullptr, &frame, L"scene");
  EXPECT_NE(rec, nullptr);
  EXPECT_EQ(GetObjectType(rec), (DWORD)OBJ_ENHMETADC);
  DrawScene(rec, cursor);
  return CloseEnhMetaFile(rec);
}

TEST(EmfPicture, PlaybackEqualsDirectDrawing) {
  Cursor cursor;
  GdiCanvas direct(W, H), played(W, H);
  DrawScene(direct.dc, cursor.dc);
  HENHMETAFILE emf = RecordScene(cursor.dc);
  ASSERT_NE(emf, nullptr);
  // The cursor changes after recording: the picture keeps its snapshot.
  cursor.Clear(RGB(0, 0, 0));
  RECT all{0, 0, W, H};
  ASSERT_TRUE(PlayEnhMetaFile(played.dc, emf, &all));
  EXPECT_EQ(played.Bytes(), direct.Bytes());
  // Playing leaves the target's state as it was.
  EXPECT_EQ(GetTextColor(played.dc), RGB(0, 0, 0));
  EXPECT_EQ(GetCurrentObject(played.dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  ENHMETAHEADER hdr{};
  ASSERT_EQ(GetEnhMetaFileHeader(emf, sizeof(hdr), &hdr), (UINT)sizeof(hdr));
  EXPECT_EQ(hdr.rclFrame.right, 2540);
  EXPECT_EQ(hdr.rclFrame.bottom, 1270);
  EXPECT_GT(hdr.nRecords, 10u);
  // A copy plays the same, after the original is gone.
  HENHMETAFILE copy = CopyEnhMetaFileW(emf, nullptr);
  EXPECT_TRUE(DeleteEnhMetaFile(emf));
  GdiCanvas again(W, H);
  PlayEnhMetaFile(again.dc, copy, &all);
  // Playing the copy after deleting the original shows that the two share no data.
  EXPECT_EQ(again.Bytes(), direct.Bytes());
  EXPECT_TRUE(DeleteEnhMetaFile(copy));
  EXPECT_FALSE(DeleteEnhMetaFile(copy));
}

TEST(EmfPicture, PlaybackScalesIntoTheTargetRectangle) {
  RECT frame{0, 0, 2540, 1270};
  HDC rec = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
  HBRUSH ink = CreateSolidBrush(RGB(0, 0, 0));
  RECT r{0, 0, 48, 24};  // the top-left quarter
  FillRect(rec, &r, ink);
  DeleteObject(ink);
  HENHMETAFILE emf = CloseEnhMetaFile(rec);
  GdiCanvas c(40, 20);
  RECT target{10, 10, 30, 20};  // half size
  PlayEnhMetaFile(c.dc, emf, &target);
  // The 96 by 48 frame shrinks to 20 by 10, so the 48 by 24 block becomes 10 by 5: x 10 to 19 and
  // y 10 to 14. The probes sit on both sides of those edges.
  EXPECT_EQ(c.At(10, 10), RGB(0, 0, 0));
  EXPECT_EQ(c.At(19, 14), RGB(0, 0, 0));
  EXPECT_EQ(c.At(20, 14), RGB(255, 255, 255));
  EXPECT_EQ(c.At(19, 15), RGB(255, 255, 255));
  EXPECT_EQ(c.At(9, 10), RGB(255, 255, 255));
  DeleteEnhMetaFile(emf);
}

TEST(EmfPicture, FrameDefaultsToWhatWasDrawn) {
  HDC rec = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
  Rectangle(rec, 0, 0, 96, 96);
  HENHMETAFILE emf = CloseEnhMetaFile(rec);
  ENHMETAHEADER hdr{};
  GetEnhMetaFileHeader(emf, sizeof(hdr), &hdr);
  // 96 pixels at 96 DPI are one inch, or 2540 hundredths of a millimetre.
  EXPECT_EQ(hdr.rclFrame.right - hdr.rclFrame.left, 2540);
  DeleteEnhMetaFile(emf);
}

TEST(EmfPicture, SvgRendersBackCloseToTheRaster) {
  Cursor cursor;
  GdiCanvas direct(W, H);
  DrawScene(direct.dc, cursor.dc);
  HENHMETAFILE emf = RecordScene(cursor.dc);
  std::string svg;
  ASSERT_TRUE(OxEnhMetaFileToSvg(emf, svg));
  DeleteEnhMetaFile(emf);
  // The closing quote is left out so that decimals or a unit after the number still match.
  EXPECT_NE(svg.find("width=\"96"), std::string::npos);
  EXPECT_NE(svg.find("height=\"48"), std::string::npos);

  // GLib requires an error pointer to be null before a call may fill it in.
  GError* err = nullptr;
  RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
  ASSERT_NE(h, nullptr) << (err ? err->message : "");
  gdouble sw = 0, sh = 0;
  ASSERT_TRUE(rsvg_handle_get_intrinsic_size_in_pixels(h, &sw, &sh));
  EXPECT_DOUBLE_EQ(sw, W);
  EXPECT_DOUBLE_EQ(sh, H);
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
  cairo_t* cr = cairo_create(img);
  // The canvas starts white, so the SVG needs the same background or each untouched pixel would
  // count as a difference.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  RsvgRectangle vp{0, 0, W, H};
  ASSERT_TRUE(rsvg_handle_render_document(h, cr, &vp, &err));
  cairo_destroy(cr);
  g_object_unref(h);
  // Cairo must finish pending drawing before its pixels are read directly.
  cairo_surface_flush(img);
  const unsigned char* data = cairo_image_surface_get_data(img);
  int stride = cairo_image_surface_get_stride(img);
  std::vector<BYTE> raster = direct.Bytes();
  long total = 0;
  int far = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      for (int c = 0; c < 3; ++c) {
        // Cairo's rows are a stride apart and may be padded, while the canvas rows are packed at W
        // * 4 bytes. The fourth byte of a pixel holds no colour and is skipped.
        int d = std::abs((int)data[y * stride + x * 4 + c] - (int)raster[(size_t)(y * W + x) * 4 + c]);
        total += d;
        if (d > 96) ++far;
      }
  cairo_surface_destroy(img);
  double mean = (double)total / (W * H * 3);
  EXPECT_LT(mean, 4.0);
  // There are 96 * 48 * 3 = 13824 colour values, so fewer than 276 may differ by more than 96.
  EXPECT_LT(far, W * H * 3 / 50);  // edges may differ by antialiasing, not whole areas
}

TEST(EmfPicture, PlayingIntoAnotherRecordingNests) {
  RECT frame{0, 0, 2540, 1270};
  HDC inner = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
  RECT r{0, 0, 10, 10};
  FillRect(inner, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
  HENHMETAFILE a = CloseEnhMetaFile(inner);
  HDC outer = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
  RECT all{0, 0, W, H};
  PlayEnhMetaFile(outer, a, &all);
  // The second playing must land exactly on the first; a mapping left behind by the first would
  // shift or scale it.
  PlayEnhMetaFile(outer, a, &all);
  HENHMETAFILE b = CloseEnhMetaFile(outer);
  // The outer recording holds its own copy of the records, so the inner picture can go before b is
  // played.
  DeleteEnhMetaFile(a);
  GdiCanvas c(W, H);
  PlayEnhMetaFile(c.dc, b, &all);
  EXPECT_EQ(c.At(9, 9), RGB(0, 0, 0));
  EXPECT_EQ(c.At(10, 10), RGB(255, 255, 255));
  DeleteEnhMetaFile(b);
}

TEST(EmfPicture, RecordingAnswersForItsReferenceDevice) {
  HDC printer = CreateDCW(L"WINSPOOL", nullptr, nullptr, nullptr);
  HDC rec = CreateEnhMetaFileW(printer, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(rec, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetDeviceCaps(rec, LOGPIXELSX), 300);
  DeleteDC(printer);
  EXPECT_EQ(GetDeviceCaps(rec, LOGPIXELSX), 300);  // kept after the reference is gone
  // Closing is what ends the recording DC, and the picture it returns still has to be deleted.
  DeleteEnhMetaFile(CloseEnhMetaFile(rec));
}

TEST(EmfPicture, BadHandlesFailCleanly) {
  RECT r{0, 0, 1, 1};
  GdiCanvas c(2, 2);
  EXPECT_FALSE(PlayEnhMetaFile(c.dc, nullptr, &r));
  // This is a plain canvas and not a recording, so there is no picture to return.
  EXPECT_EQ(CloseEnhMetaFile(c.dc), nullptr);
  std::string svg;
  EXPECT_FALSE(OxEnhMetaFileToSvg(nullptr, svg));
}

}  // namespace
