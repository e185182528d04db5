// STATIC: text (left, centred, right, without wrapping), frames and rectangles,
// etched lines, icons and bitmaps. Without SS_NOTIFY it is transparent to the mouse.
#include "platform/win32/ctl_common.h"
#include "platform/win32/icons.h"

using namespace win32::windows;

namespace {

// Keeps an image handle and a font for each window and draws the control from these and the type
// bits of its style. StaticProc takes the messages: setting an image or the text, or enabling the
// window, only changes the state and invalidates, and the next WM_PAINT has Paint draw it all.
// Paint reads the style afresh each time, so nothing about the look is cached. Image handles are
// borrowed: the setters hand back the previous one and destroy nothing.
struct StaticState : WindowExtra {
  HFONT font = nullptr;
  HANDLE image = nullptr;
  // Says what kind of handle image is, so that STM_GETICON and STM_GETIMAGE give it out only when
  // the kind asked for matches.
  UINT imageType = IMAGE_ICON;
};

void Paint(HWND h, HDC hdc) {
  StaticState* s = ControlState<StaticState>(h);
  DWORD style = DWORD(GetWindowLongW(h, GWL_STYLE));
  // The types are numbers in a shared field, not separate flags: SS_ICON (3) has the same bits as
  // SS_CENTER (1) and SS_RIGHT (2) together. Compare t for equality, never test it with &.
  UINT t = style & SS_TYPEMASK;
  RECT r;
  GetClientRect(h, &r);
  HBRUSH bk = PrepareDc(h, hdc, WM_CTLCOLORSTATIC);
  switch (t) {
    case SS_BLACKRECT: FillRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME)); return;
    case SS_GRAYRECT: FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); return;
    case SS_WHITERECT: FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); return;
    case SS_BLACKFRAME: FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME)); return;
    case SS_GRAYFRAME: FrameRect(hdc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); return;
    case SS_WHITEFRAME: FrameRect(hdc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); return;
    // Only the top edge is drawn, so the line stays at the top however tall the control is.
    case SS_ETCHEDHORZ: DrawEdge(hdc, &r, EDGE_ETCHED, BF_TOP); return;
    case SS_ETCHEDVERT: DrawEdge(hdc, &r, EDGE_ETCHED, BF_LEFT); return;
    case SS_ETCHEDFRAME: DrawEdge(hdc, &r, EDGE_ETCHED, BF_RECT); return;
    default: break;
  }
  if (!(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TRANSPARENT)) FillRect(hdc, &r, bk);
  if (t == SS_BITMAP && s->image) {
    BITMAP bm{};
    GetObjectW(s->image, sizeof bm, &bm);
    HDC mem = CreateCompatibleDC(hdc);
    // BitBlt needs the bitmap selected into a memory DC. The old object goes back before DeleteDC,
    // so that the bitmap is no longer tied to a DC when its owner uses it again.
    HGDIOBJ old = SelectObject(mem, s->image);
    // A bitmap 40 wide in a control 100 wide starts at x = 30. One 140 wide starts at -20 and is
    // cropped equally on both sides.
    int x = (style & SS_CENTERIMAGE) ? (r.right - bm.bmWidth) / 2 : 0;
    int y = (style & SS_CENTERIMAGE) ? (r.bottom - bm.bmHeight) / 2 : 0;
    BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    return;
  }
  if (t == SS_ICON) {
    if (!s->image) return;
    // At the icon's own size, or centred in the control with SS_CENTERIMAGE.
    auto px = win32::gdi::GetIconPixels(static_cast<HICON>(s->image));
    int w = px.surface ? px.width : GetSystemMetrics(SM_CXICON), hgt = px.surface ? px.height : GetSystemMetrics(SM_CYICON);
    int x = (style & SS_CENTERIMAGE) ? (r.right - w) / 2 : 0, y = (style & SS_CENTERIMAGE) ? (r.bottom - hgt) / 2 : 0;
    DrawIconEx(hdc, x, y, static_cast<HICON>(s->image), w, hgt, 0, nullptr, DI_NORMAL);
    return;
  }
  // Holds 1023 characters and the terminator; longer text is drawn cut off.
  wchar_t text[1024] = {};
  GetWindowTextW(h, text, 1024);
  SetBkMode(hdc, TRANSPARENT);
  // Has to follow PrepareDc, so that grey wins over a text colour chosen there.
  if (!IsWindowEnabled(h)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  UINT fmt = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
  if (style & SS_ENDELLIPSIS) fmt |= DT_END_ELLIPSIS;
  switch (t) {
    case SS_CENTER: fmt |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: fmt |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP:
    case SS_SIMPLE: fmt |= DT_LEFT | DT_SINGLELINE; break;
    default: fmt |= DT_LEFT | DT_WORDBREAK; break;
  }
  // DrawTextW centres vertically only in single-line mode, so word breaking must go: SS_CENTER
  // ends up as DT_CENTER, DT_SINGLELINE and DT_VCENTER.
  if (style & SS_CENTERIMAGE) fmt = (fmt & ~UINT(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
  DrawTextW(hdc, text, -1, &r, fmt | DT_EXPANDTABS);
}

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  StaticState* s = ControlState<StaticState>(h);
  if (!s) return DefWindowProcW(h, msg, wp, lp);
  LRESULT result;
  if (FontMessage(h, s->font, msg, wp, lp, result)) return result;
  DWORD style = DWORD(GetWindowLongW(h, GWL_STYLE));
  switch (msg) {
    case WM_NCCREATE: {
      UINT t = style & SS_TYPEMASK;
      if (t == SS_ICON || t == SS_BITMAP) s->imageType = t == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP;
      return DefWindowProcW(h, msg, wp, lp);
    }
    case WM_PAINT: PaintWith(h, wp, [&](HDC hdc) { Paint(h, hdc); }); return 0;
    case WM_PRINTCLIENT: Paint(h, reinterpret_cast<HDC>(wp)); return 0;
    // Paint fills the background itself; claiming the erase as done avoids drawing it twice.
    case WM_ERASEBKGND: return 1;
    // HTTRANSPARENT passes the mouse on to the window underneath. The button cases test SS_NOTIFY
    // again because a message can also be sent to the control directly.
    case WM_NCHITTEST: return (style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_LBUTTONDOWN:
      if (style & SS_NOTIFY) NotifyParent(h, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (style & SS_NOTIFY) NotifyParent(h, STN_DBLCLK);
      return 0;
    case WM_SETTEXT: {
      // The new text must be stored before the repaint is requested, since Paint fetches it from
      // the window.
      LRESULT r = DefWindowProcW(h, msg, wp, lp);
      InvalidateRect(h, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case STM_SETICON: {
      HANDLE old = s->image;
      s->image = reinterpret_cast<HANDLE>(wp);
      s->imageType = IMAGE_ICON;
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON: return s->imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(s->image) : 0;
    // Here wp is the image type and lp the handle, whereas STM_SETICON carries the handle in wp.
    case STM_SETIMAGE: {
      HANDLE old = s->image;
      s->image = reinterpret_cast<HANDLE>(lp);
      s->imageType = UINT(wp);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE: return UINT(wp) == s->imageType ? reinterpret_cast<LRESULT>(s->image) : 0;
    default: return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace

namespace win32::windows {
// Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and STN_DBLCLK would not be sent.
void RegisterStaticClass() { RegisterControl(L"STATIC", StaticProc, CS_DBLCLKS | CS_PARENTDC); }
}  // namespace win32::windows
