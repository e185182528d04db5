// Vector pictures: the recording DC keeps the GDI calls themselves, playback
// runs them through the same layer on any DC, and SVG comes from playing the
// picture onto a Cairo SVG surface.
#include <cairo-svg.h>

#include <cmath>
#include <cstring>

#include "platform/win32/codepage.h"
#include "platform/win32/emfsvg.h"
#include "platform/win32/gdi_internal.h"

namespace win32::gdi {

// Appends the replay closure to the picture and returns true when hdc is a recording DC; an
// invalid handle or an ordinary DC gives false and drops the closure. devBox is in device pixels
// and widens the picture's bounds; null leaves them as they were.
bool Recorded(HDC hdc, std::function<void(HDC)> replay, const RECT* devBox) {
  DC* dc = AsDc(hdc);
  if (!dc || !dc->recording) return false;
  dc->recording->body->records.push_back(std::move(replay));
  if (devBox) NoteBounds(dc, *devBox);
  return true;
}

// Empty boxes are skipped so they can't stretch the bounds towards their corner. recordAny marks
// whether recordBounds holds a real box yet: {10,10,20,20} followed by {15,5,30,12} gives
// {10,5,30,20}.
void NoteBounds(DC* dc, const RECT& box) {
  if (!dc->recording || IsRectEmpty(&box)) return;
  if (!dc->recordAny) dc->recordBounds = box;
  else UnionRect(&dc->recordBounds, &dc->recordBounds, &box);
  dc->recordAny = true;
}

// Hands o over to the picture being recorded: the body lists it as owned and unregisters it in its
// destructor, so closures may refer to it for as long as the body lives. The DC must be recording,
// since dc->recording is used unchecked.
void* KeepForPicture(DC* dc, Object* o) {
  if (!o) return nullptr;
  o->stock = false;
  Register(o);
  dc->recording->body->owned.push_back(o);
  return o;
}

namespace {

Emf* AsEmf(HENHMETAFILE h) { return As<Emf>(h, Kind::Emf); }

}  // namespace

EmfBody::~EmfBody() {
  for (Object* o : owned) Unregister(o);
}

namespace {

// The frame is kept in hundredths of a millimetre, 2540 to the inch. At 96 dpi a right edge of
// 5080 becomes 192 pixels.
RECT FramePixels(const Emf* e) {
  return RECT{(LONG)std::lround(e->frame.left * e->refDpiX / 2540.0), (LONG)std::lround(e->frame.top * e->refDpiY / 2540.0),
              (LONG)std::lround(e->frame.right * e->refDpiX / 2540.0),
              (LONG)std::lround(e->frame.bottom * e->refDpiY / 2540.0)};
}

}  // namespace

bool WriteSvg(HENHMETAFILE h, cairo_write_func_t write, void* closure) {
  Emf* e = AsEmf(h);
  if (!e) return false;
  RECT f = FramePixels(e);
  // An empty or inverted frame still gets a surface of at least 1 by 1.
  int w = std::max<LONG>(1, f.right - f.left), ht = std::max<LONG>(1, f.bottom - f.top);
  cairo_surface_t* svg = cairo_svg_surface_create_for_stream(write, closure, w, ht);
  cairo_svg_surface_set_document_unit(svg, CAIRO_SVG_UNIT_PX);
  HDC hdc = CreateSurfaceDC(svg, POINT{0, 0}, nullptr, e->refDpiX);
  DC* dc = AsDc(hdc);
  SetDcSurface(dc, svg, true, 1, w, ht);
  RECT all{0, 0, w, ht};
  // Going through the ordinary playback call maps the frame onto the whole surface, so the SVG
  // follows the same scaling rules as any other target.
  PlayEnhMetaFile(hdc, h, &all);
  DeleteDC(hdc);
  // Finishing flushes the remaining output through the write callback, and errors met there show
  // up in the surface status. The status therefore has to be read after this call and before the
  // surface is destroyed.
  cairo_surface_finish(svg);
  bool ok = cairo_surface_status(svg) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(svg);
  return ok;
}

}  // namespace win32::gdi

using namespace win32::gdi;

bool OxEnhMetaFileToSvg(HENHMETAFILE emf, std::string& out) {
  // The callback only appends, so text left from an earlier use of the string must go first.
  out.clear();
  return WriteSvg(
      emf,
      [](void* c, const unsigned char* data, unsigned int n) {
        static_cast<std::string*>(c)->append(reinterpret_cast<const char*>(data), n);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
}

bool OxWriteEnhMetaFileSvg(HENHMETAFILE emf, const char* path) {
  std::string svg;
  // The whole SVG is built in memory before the file is opened, so a picture that can't be
  // converted leaves an existing file untouched.
  if (!path || !OxEnhMetaFileToSvg(emf, svg)) return false;
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  bool ok = std::fwrite(svg.data(), 1, svg.size(), f) == svg.size();
  // fclose stands on the left so that it runs even after a short write. Its result counts too,
  // because buffered data may fail to reach the disk only at this point.
  return std::fclose(f) == 0 && ok;
}

HDC CreateEnhMetaFileW(HDC reference, LPCWSTR fileName, const RECT* frame, LPCWSTR description) {
  DC* ref = reference ? AsDc(reference) : nullptr;
  // Only a null reference falls back to the screen; a handle that isn't a DC fails.
  if (reference && !ref) return nullptr;
  HDC screen = nullptr;
  if (!ref) {
    screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    ref = AsDc(screen);
  }
  auto* e = new Emf;
  e->refDpiX = ref->dpiX;
  e->refDpiY = ref->dpiY;
  e->refPixels = {GetDeviceCaps(reference ? reference : screen, HORZRES),
                  GetDeviceCaps(reference ? reference : screen, VERTRES)};
  // Without a frame the picture's size isn't known yet, and CloseEnhMetaFile derives it from the
  // recorded bounds.
  if (frame) e->frame = *frame;
  if (description) e->description = description;
  Register(e);
  HDC hdc = CreateCompatibleDC(reference ? reference : screen);
  DC* dc = AsDc(hdc);
  dc->technology = ref->technology;
  // Resolution, size and technology have been copied by now, so the temporary screen DC is no
  // longer needed. attrib is null in that case.
  if (screen) DeleteDC(screen);
  dc->dcKind = DcKind::Record;
  dc->recording = e;
  dc->attrib = reference;  // capabilities and metrics of the reference device, while it lives
  dc->dpiX = e->refDpiX;
  dc->dpiY = e->refDpiY;
  // Clipping and bounds of the recording DC span the reference device.
  dc->bounds = {0, 0, e->refPixels.cx, e->refPixels.cy};
  if (fileName) {
    std::wstring name = fileName;
    // The file name travels at the end of the description behind a "\nfile:" marker until
    // CloseEnhMetaFile splits it off again.
    e->description += L'\n';
    e->description += L"file:" + name;
  }
  return hdc;
}

HENHMETAFILE CloseEnhMetaFile(HDC hdc) {
  DC* dc = AsDc(hdc);
  if (!dc || !dc->recording) return nullptr;
  Emf* e = dc->recording;
  e->bounds = dc->recordAny ? dc->recordBounds : RECT{0, 0, 0, 0};
  // An empty frame is filled in from the bounds, the reverse of the conversion used for playback:
  // 192 pixels at 96 dpi become 5080.
  if (IsRectEmpty(&e->frame)) {
    e->frame = {(LONG)std::lround(e->bounds.left * 2540.0 / e->refDpiX), (LONG)std::lround(e->bounds.top * 2540.0 / e->refDpiY),
                (LONG)std::lround(e->bounds.right * 2540.0 / e->refDpiX),
                (LONG)std::lround(e->bounds.bottom * 2540.0 / e->refDpiY)};
  }
  // The picture outlives the DC, so it is detached before the DC is deleted.
  dc->recording = nullptr;
  DeleteDC(hdc);
  // A file name given at creation receives the picture as SVG.
  size_t at = e->description.find(L"\nfile:");
  if (at != std::wstring::npos) {
    // The marker is six characters long, newline included; what follows it is the file name.
    std::wstring name = e->description.substr(at + 6);
    e->description.resize(at);
    std::string path = Utf8(name);
    OxWriteEnhMetaFileSvg(reinterpret_cast<HENHMETAFILE>(e), path.c_str());
  }
  return reinterpret_cast<HENHMETAFILE>(e);
}

BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE emf, const RECT* rc) {
  DC* dc = AsDc(hdc);
  Emf* e = As<Emf>(emf, Kind::Emf);
  if (!dc || !e || !rc) return FALSE;
  RECT dev = ToDevice(dc, *rc);
  RECT f;
  f = {(LONG)std::lround(e->frame.left * e->refDpiX / 2540.0), (LONG)std::lround(e->frame.top * e->refDpiY / 2540.0),
       (LONG)std::lround(e->frame.right * e->refDpiX / 2540.0), (LONG)std::lround(e->frame.bottom * e->refDpiY / 2540.0)};
  double fw = f.right - f.left, fh = f.bottom - f.top;
  // A frame without area has no scale, and dividing by it must be avoided. Playing it draws
  // nothing and still counts as success.
  if (fw <= 0 || fh <= 0) return TRUE;
  int saved = SaveDC(hdc);
  DcState& s = dc->st;
  // Scale and origin carry the frame's pixels onto the target. A frame from 0 to 96 played onto
  // device columns 10 to 202 gives a scale of 2 and an origin of 10, so pixel 48 lands on 106.
  double sx = (dev.right - dev.left) / fw, sy = (dev.bottom - dev.top) / fh;
  s.playSx = sx;
  s.playSy = sy;
  s.playOx = dev.left - f.left * sx;
  s.playOy = dev.top - f.top * sy;
  // The picture starts from the default state, inside the caller's clip.
  s.mapMode = MM_TEXT;
  s.winOrg = s.vpOrg = {0, 0};
  s.winExt = s.vpExt = {1, 1};
  Reselect(dc, (HPEN)GetStockObject(BLACK_PEN), (HBRUSH)GetStockObject(WHITE_BRUSH),
           (HFONT)GetStockObject(SYSTEM_FONT));
  s.textColor = 0;
  s.bkColor = 0xFFFFFF;
  s.bkMode = OPAQUE;
  s.textAlign = 0;
  s.rop2 = R2_COPYPEN;
  s.cur = {0, 0};
  // Copied before the first record runs, so it holds the clip the caller had set.
  s.playClip = s.clip;
  size_t depth = dc->saved.size();
  auto body = e->body;  // the picture may be deleted while it plays
  // Played from a copy, so nothing a record does can change the list under it.
  std::vector<std::function<void(HDC)>> records = body->records;
  for (auto& r : records) r(hdc);
  // Unbalanced SaveDCs of the picture are dropped with the playback state.
  (void)depth;
  RestoreDC(hdc, saved);
  return TRUE;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE emf) {
  Emf* e = As<Emf>(emf, Kind::Emf);
  if (!e) return FALSE;
  Unregister(e);
  return TRUE;
}

HENHMETAFILE CopyEnhMetaFileW(HENHMETAFILE emf, LPCWSTR fileName) {
  Emf* e = As<Emf>(emf, Kind::Emf);
  if (!e) return nullptr;
  if (fileName) {
    std::string path = Utf8(fileName);
    // The export comes first, so a failed write returns null without creating a copy. A null file
    // name skips it.
    if (!OxWriteEnhMetaFileSvg(emf, path.c_str())) return nullptr;
  }
  // Copying the Emf copies its body pointer, so both pictures share one list of records.
  auto* c = new Emf(*e);
  return reinterpret_cast<HENHMETAFILE>(Register(c));
}

UINT GetEnhMetaFileHeader(HENHMETAFILE emf, UINT size, ENHMETAHEADER* out) {
  Emf* e = As<Emf>(emf, Kind::Emf);
  if (!e) return 0;
  // A null buffer asks for the size needed. A buffer that is too small gets 0 and isn't written
  // to.
  if (!out) return sizeof(ENHMETAHEADER);
  if (size < sizeof(ENHMETAHEADER)) return 0;
  std::memset(out, 0, sizeof(*out));
  out->iType = 1;
  out->nSize = sizeof(ENHMETAHEADER);
  // The header's bounds include their last pixel, while the stored box ends one past it: 0 to 100
  // is reported as 0 to 99, and a picture without bounds as 0 to -1.
  out->rclBounds = {e->bounds.left, e->bounds.top, e->bounds.right - 1, e->bounds.bottom - 1};
  out->rclFrame = {e->frame.left, e->frame.top, e->frame.right, e->frame.bottom};
  out->dSignature = 0x464D4520;
  out->nVersion = 0x10000;
  out->nRecords = (DWORD)e->body->records.size();
  out->szlDevice = e->refPixels;
  // Pixels become millimetres through the resolution: 1920 pixels at 96 dpi are 508 mm.
  out->szlMillimeters = {(LONG)std::lround(e->refPixels.cx * 25.4 / e->refDpiX),
                         (LONG)std::lround(e->refPixels.cy * 25.4 / e->refDpiY)};
  return sizeof(ENHMETAHEADER);
}
