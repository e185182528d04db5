// Printer DCs writing PDF pages, and the preview DC that draws on a raster
// surface while a printer DC answers for the device.
#include <cairo-pdf.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>

#include "platform/win32/display.h"
#include "platform/win32/gdi_internal.h"
#include "platform/win32/gdisurface.h"
#include "platform/win32/testhooks/gdi_hooks.h"

namespace win32::testhooks {
namespace {
// Printing works by swapping the surface under a DC: a 1x1 raster while no document is open, a PDF
// surface from StartDocW until EndDoc or AbortDoc. Paper size and resolution come from shared
// settings behind one mutex, read when the DC is created and again when a document starts. The
// calls must run StartDocW, StartPage, EndPage, EndDoc; inDoc and inPage reject most other orders
// with SP_ERROR. Preview and page view DCs draw on another DC's surface but scale it to their own
// resolution.
std::mutex g_printMutex;
PrintSettings g_print;
std::string g_lastFile;
}  // namespace
void SetPrintSettings(const PrintSettings& s) {
  std::lock_guard<std::mutex> g(g_printMutex);
  g_print = s;
}
PrintSettings GetPrintSettings() {
  std::lock_guard<std::mutex> g(g_printMutex);
  return g_print;
}
void ResetPrintSettings() {
  std::lock_guard<std::mutex> g(g_printMutex);
  g_print = PrintSettings{};
  g_lastFile.clear();
}
std::string LastPrintFile() {
  std::lock_guard<std::mutex> g(g_printMutex);
  return g_lastFile;
}
static void SetLastFile(const std::string& f) {
  std::lock_guard<std::mutex> g(g_printMutex);
  g_lastFile = f;
}
}  // namespace win32::testhooks

namespace win32::gdi {

// Turns millimetres into whole printer dots: 210 mm at 300 dpi is 2480.3, so 2480. A dpi of zero
// or less counts as 300, which also keeps later divisions by dpiX valid.
static void PageGeometry(DC* dc, const win32::testhooks::PrintSettings& s) {
  dc->dpiX = dc->dpiY = s.dpi > 0 ? s.dpi : 300;
  dc->physical = {(LONG)std::lround(s.widthMm / 25.4 * dc->dpiX), (LONG)std::lround(s.heightMm / 25.4 * dc->dpiY)};
}

HDC CreatePrinterDC() {
  EnsureStockObjects();
  auto* dc = new DC;
  dc->dcKind = DcKind::Print;
  dc->technology = DT_RASPRINTER;
  PageGeometry(dc, win32::testhooks::GetPrintSettings());
  dc->st.pen = (HPEN)GetStockObject(BLACK_PEN);
  dc->st.brush = (HBRUSH)GetStockObject(WHITE_BRUSH);
  dc->st.font = (HFONT)GetStockObject(SYSTEM_FONT);
  // Until a document starts, drawing goes nowhere; metrics already answer.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  SetDcSurface(dc, s, false, 1, 1, 1);
  cairo_surface_destroy(s);
  return reinterpret_cast<HDC>(Register(dc));
}

HDC CreatePreviewDC(HDC drawOn, HDC attrib, double scaleX, double scaleY) {
  DC* target = AsDc(drawOn);
  DC* a = AsDc(attrib);
  if (!target || !a) return nullptr;
  HDC hdc = CreateSurfaceDC(target->surface, target->origin, nullptr, a->dpiX);
  DC* dc = AsDc(hdc);
  // CreateSurfaceDC is given neither the vector flag nor the surface scale, so a vector target
  // needs its surface set again with both.
  if (target->vector) SetDcSurface(dc, target->surface, true, target->surfaceScale, target->bounds.right, target->bounds.bottom);
  dc->bounds = target->bounds;
  dc->baseClip = EffectiveClip(target);
  dc->dpiX = a->dpiX;
  dc->dpiY = a->dpiY;
  dc->attrib = attrib;
  // Without a positive scale, one inch stays one inch: a 96 dpi target and a 300 dpi printer give
  // 0.32, so 300 dots cover 96 pixels.
  dc->st.playSx = scaleX > 0 ? scaleX : (double)target->dpiX / a->dpiX;
  dc->st.playSy = scaleY > 0 ? scaleY : (double)target->dpiY / a->dpiY;
  ApplyClip(dc);
  return hdc;
}

HDC CreatePageViewDC(HDC printer) {
  DC* p = AsDc(printer);
  if (!p || !p->inDoc || !p->surface || p->dpiX <= 0 || p->dpiY <= 0) return nullptr;
  const int dpi = (int)win32::display::SystemDpi();
  HDC hdc = CreateSurfaceDC(p->surface, POINT{0, 0}, nullptr, dpi);
  DC* dc = AsDc(hdc);
  if (!dc) return nullptr;
  // The page keeps its physical size in screen pixels: 2480 dots at 300 dpi become 793.6, so 794
  // at 96 dpi.
  const int w = (int)std::lround((double)p->physical.cx * dpi / p->dpiX);
  const int h = (int)std::lround((double)p->physical.cy * dpi / p->dpiY);
  // The scale is surface units per DC pixel. A PDF at 72/300 points per dot, seen at 96 dpi, gives
  // 0.24 * 300 / 96 = 0.75 points per pixel.
  SetDcSurface(dc, p->surface, p->vector, p->surfaceScale * p->dpiX / dpi, w, h);
  dc->dpiX = dc->dpiY = dpi;
  dc->physical = {w, h};
  return hdc;
}

}  // namespace win32::gdi

using namespace win32::gdi;

int StartDocW(HDC hdc, const DOCINFOW* info) {
  DC* dc = AsDc(hdc);
  if (!dc || dc->dcKind != DcKind::Print || dc->inDoc) return SP_ERROR;
  auto settings = win32::testhooks::GetPrintSettings();
  // Settings changed since the DC was created take effect here, before the surface is sized from
  // them.
  PageGeometry(dc, settings);
  static std::atomic<int> jobs{0};
  int job = ++jobs;
  std::string path;
  if (info && info->lpszOutput) path = Utf8(info->lpszOutput);
  else if (!settings.outputPath.empty()) path = settings.outputPath;
  else {
    const char* tmp = std::getenv("TMPDIR");
    path = std::string(tmp && *tmp ? tmp : "/tmp") + "/oxprint-" + std::to_string(getpid()) + "-" +
           std::to_string(job) + ".pdf";
  }
  // The page has the set size exactly; device pixels are whole printer dots.
  double wPt = settings.widthMm / 25.4 * 72.0, hPt = settings.heightMm / 25.4 * 72.0;
  // PDF surfaces are measured in points, 72 to the inch. On failure the DC keeps its 1x1 surface
  // and stays outside a document.
  cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), wPt, hPt);
  if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(pdf);
    return SP_ERROR;
  }
  SetDcSurface(dc, pdf, true, 72.0 / dc->dpiX, dc->physical.cx, dc->physical.cy);
  cairo_surface_destroy(pdf);
  dc->pdfPath = path;
  dc->inDoc = true;
  dc->pages = 0;
  return job;
}

int StartPage(HDC hdc) {
  DC* dc = AsDc(hdc);
  if (!dc || !dc->inDoc || dc->inPage) return SP_ERROR;
  dc->inPage = true;
  if (dc->shadowCr) {
    // The clip is lifted so that white covers the whole shadow surface, whatever the last page
    // left; the restore brings clip and source back.
    cairo_save(dc->shadowCr);
    cairo_reset_clip(dc->shadowCr);
    cairo_set_source_rgb(dc->shadowCr, 1, 1, 1);
    cairo_paint(dc->shadowCr);
    cairo_restore(dc->shadowCr);
  }
  return 1;
}

int EndPage(HDC hdc) {
  DC* dc = AsDc(hdc);
  if (!dc || !dc->inPage) return SP_ERROR;
  cairo_show_page(dc->cr);
  dc->inPage = false;
  ++dc->pages;
  return 1;
}

static void CloseDoc(DC* dc) {
  // Finishing writes out the rest of the PDF, so it must come before the surface is replaced.
  cairo_surface_finish(dc->surface);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  SetDcSurface(dc, s, false, 1, 1, 1);
  cairo_surface_destroy(s);
  dc->inDoc = dc->inPage = false;
}

int EndDoc(HDC hdc) {
  DC* dc = AsDc(hdc);
  if (!dc || !dc->inDoc) return SP_ERROR;
  // A page left open is ended first, so that it is emitted and counted.
  if (dc->inPage) EndPage(hdc);
  CloseDoc(dc);
  win32::testhooks::SetLastFile(dc->pdfPath);
  return 1;
}

int AbortDoc(HDC hdc) {
  DC* dc = AsDc(hdc);
  if (!dc || !dc->inDoc) return SP_ERROR;
  CloseDoc(dc);
  // The file goes only after CloseDoc, because finishing the surface still writes to it.
  std::remove(dc->pdfPath.c_str());
  return 1;
}
