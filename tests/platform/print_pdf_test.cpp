// Printing to PDF pages, and the preview DC that scales a printer page.
#include <cstdio>
#include <fstream>
#include <regex>

#include "platform/win32/gdisurface.h"
#include "platform/win32/testhooks/gdi_hooks.h"
#include "tests/platform/gdi_fixture.h"

namespace {

// Runs a command through popen and returns what it printed. Only standard output is captured, so
// the callers add 2>&1 to bring a tool's error message into the text that a failed check prints.
// The exit status is not reported. If popen fails the result is empty and the callers' searches
// fail.
std::string Shell(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

// SetPrintSettings changes state that lives outside the test object, so the settings are put back
// after each test, even one that stopped at a failed assertion.
struct PrintTest : ::testing::Test {
  void TearDown() override { win32::testhooks::ResetPrintSettings(); }
};

// Prints the given number of pages to a PDF and returns what StartDocW answered. Each page carries
// a rectangle and its number counted from 1, which lets a test find a particular page in the
// extracted text.
int PrintPages(const std::string& path, int pages) {
  HDC dc = CreateDCW(L"WINSPOOL", L"Printer", nullptr, nullptr);
  // Widens byte by byte, which is right only for paths in plain ASCII.
  std::wstring wpath(path.begin(), path.end());
  // The third member names the output file. It points into wpath, which therefore has to live
  // until StartDocW has been called.
  DOCINFOW di{sizeof(DOCINFOW), L"job", wpath.c_str(), nullptr, 0};
  int job = StartDocW(dc, &di);
  for (int i = 0; i < pages; ++i) {
    StartPage(dc);
    Rectangle(dc, 300, 300, 900, 600);
    std::wstring t = L"Page " + std::to_wstring(i + 1);
    TextOutW(dc, 300, 700, t.c_str(), (int)t.size());
    EndPage(dc);
  }
  EndDoc(dc);
  DeleteDC(dc);
  return job;
}

TEST_F(PrintTest, ThreePagesOfA4) {
  std::string path = ::testing::TempDir() + "/ox_three_pages.pdf";
  // Removes the result of an earlier run, which could otherwise make the checks pass.
  std::remove(path.c_str());
  EXPECT_GT(PrintPages(path, 3), 0);
  EXPECT_EQ(win32::testhooks::LastPrintFile(), path);
  std::string info = Shell("pdfinfo '" + path + "' 2>&1");
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+3\\b"))) << info;
  // A4 is 210 x 297 mm. At 72 points to the inch, 210 / 25.4 * 72 = 595.28 and 297 / 25.4 * 72 =
  // 841.89; the pattern leaves the later decimals open.
  EXPECT_TRUE(std::regex_search(info, std::regex("Page size:\\s+595\\.2\\d* x 841\\.8\\d* pts"))) << info;
  std::string text = Shell("pdftotext '" + path + "' - 2>&1");
  EXPECT_NE(text.find("Page 3"), std::string::npos) << text;
}

TEST_F(PrintTest, SetPageSizeAndCapabilities) {
  win32::testhooks::PrintSettings s;
  s.widthMm = 100;
  s.heightMm = 50;
  s.dpi = 200;
  s.outputPath = ::testing::TempDir() + "/ox_small.pdf";
  win32::testhooks::SetPrintSettings(s);
  HDC dc = CreateDCW(L"WINSPOOL", L"Printer", nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 200);
  // 100 mm at 200 DPI is 787.4 dots and 50 mm is 393.7, so 787 and 394 also show that the size is
  // rounded to nearest, not cut off.
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 787);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 394);
  EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 100);
  // The same as the physical height: the printable area has no margin here.
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 394);
  // Pages need a document; the order of calls is checked.
  EXPECT_EQ(StartPage(dc), SP_ERROR);
  // No output name is given, so the document goes to the outputPath of the settings, the file that
  // pdfinfo reads below.
  DOCINFOW di{sizeof(DOCINFOW), L"job", nullptr, nullptr, 0};
  EXPECT_GT(StartDocW(dc, &di), 0);
  EXPECT_EQ(StartDocW(dc, &di), SP_ERROR);
  EXPECT_EQ(EndPage(dc), SP_ERROR);
  EXPECT_GT(StartPage(dc), 0);
  EXPECT_GT(EndPage(dc), 0);
  EXPECT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  std::string info = Shell("pdfinfo '" + s.outputPath + "' 2>&1");
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+1\\b"))) << info;
  // 100 mm is 283.46 points and 50 mm is 141.73. The size comes from the millimetres: 787 dots at
  // 200 DPI would give 283.32.
  EXPECT_TRUE(std::regex_search(info, std::regex("Page size:\\s+283\\.4\\d* x 141\\.7\\d* pts"))) << info;
}

TEST_F(PrintTest, XorOnAPageIsRasterisedOverItsRectangle) {
  std::string path = ::testing::TempDir() + "/ox_xor.pdf";
  HDC dc = CreateDCW(L"WINSPOOL", nullptr, nullptr, nullptr);
  std::wstring wpath(path.begin(), path.end());
  DOCINFOW di{sizeof(DOCINFOW), L"job", wpath.c_str(), nullptr, 0};
  StartDocW(dc, &di);
  StartPage(dc);
  RECT r{100, 100, 400, 400};
  FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
  // DSTINVERT depends on what is already on the page. The black square spans 100 to 400 and the
  // inverted part 200 to 300, so (250, 250) turns white and (150, 150) stays black.
  EXPECT_TRUE(PatBlt(dc, 200, 200, 100, 100, DSTINVERT));
  EXPECT_EQ(GetPixel(dc, 250, 250), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 150, 150), RGB(0, 0, 0));
  EndPage(dc);
  EndDoc(dc);
  DeleteDC(dc);
  EXPECT_TRUE(std::regex_search(Shell("pdfinfo '" + path + "' 2>&1"), std::regex("Pages:\\s+1\\b")));
}

TEST_F(PrintTest, PreviewScalesAPrinterPage) {
  HDC printer = CreateDCW(L"WINSPOOL", nullptr, nullptr, nullptr);  // 300 DPI
  GdiCanvas screen(300, 300);                                          // 96 DPI
  HDC preview = win32::gdi::CreatePreviewDC(screen.dc, printer);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(GetDeviceCaps(preview, LOGPIXELSY), 300);
  EXPECT_EQ(GetDeviceCaps(preview, TECHNOLOGY), DT_RASPRINTER);
  // 210 mm at 300 DPI is 2480.3 dots.
  EXPECT_EQ(GetDeviceCaps(preview, PHYSICALWIDTH), 2480);
  HBRUSH ink = CreateSolidBrush(RGB(0, 0, 0));
  RECT inch{300, 300, 600, 600};  // one printer inch: 96 preview pixels
  FillRect(preview, &inch, ink);
  DeleteObject(ink);
  // Preview pixels are printer dots * 96 / 300, so 300 becomes 96 and 600 becomes 192. The right
  // and bottom edges are exclusive: 96 to 191 is inked, 95 and 192 stay white.
  EXPECT_EQ(screen.At(96, 96), RGB(0, 0, 0));
  EXPECT_EQ(screen.At(191, 191), RGB(0, 0, 0));
  EXPECT_EQ(screen.At(95, 96), RGB(255, 255, 255));
  EXPECT_EQ(screen.At(192, 191), RGB(255, 255, 255));
  // Text metrics are the printer's.
  HFONT f = CreateFontW(-MulDiv(10, 300, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  HGDIOBJ o1 = SelectObject(preview, f);
  HGDIOBJ o2 = SelectObject(printer, f);
  TEXTMETRICW a{}, b{};
  GetTextMetricsW(preview, &a);
  GetTextMetricsW(printer, &b);
  EXPECT_EQ(a.tmHeight, b.tmHeight);
  EXPECT_EQ(a.tmAveCharWidth, b.tmAveCharWidth);
  SIZE sa, sb;
  GetTextExtentPoint32W(preview, L"Oxygen uptake", 13, &sa);
  GetTextExtentPoint32W(printer, L"Oxygen uptake", 13, &sb);
  EXPECT_EQ(sa.cx, sb.cx);
  // Text is laid out as on the printer and lands scaled.
  const wchar_t* para = L"Oxygen uptake and carbon dioxide output, breath by breath";
  RECT pr{0, 0, 1200, 0}, vr{0, 0, 1200, 0};
  // DT_CALCRECT only measures: it wraps at the width of 1200 and writes the extent back into the
  // rectangle.
  int ph = DrawTextW(printer, para, -1, &pr, DT_WORDBREAK | DT_CALCRECT);
  int vh = DrawTextW(preview, para, -1, &vr, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(ph, vh);
  EXPECT_EQ(pr.right, vr.right);
  // The black square drawn earlier covers the same pixels and has to go first.
  screen.Clear(RGB(255, 255, 255));
  // An opaque background fills the whole text cell, so its corner can be checked whatever the
  // shape of the first glyph.
  SetBkMode(preview, OPAQUE);
  SetBkColor(preview, RGB(0, 0, 255));
  RECT box{300, 300, 1500, 900};
  DrawTextW(preview, L"Peak", -1, &box, DT_SINGLELINE);
  EXPECT_EQ(screen.At(96, 96), RGB(0, 0, 255));  // the cell's corner at a printer inch
  EXPECT_EQ(screen.At(95, 96), RGB(255, 255, 255));
  // The font must be out of both DCs before it is deleted.
  SelectObject(preview, o1);
  SelectObject(printer, o2);
  DeleteObject(f);
  DeleteDC(preview);
  DeleteDC(printer);
}

}  // namespace
