/*
 * Sizes a static control to its bitmap when the window is set up, then paints the bitmap in place
 * of the static's own drawing. SetupWindow stores the client area in m_imageRect, which Paint uses
 * for both target and source size, so it has to run before the first useful paint. WindowProc
 * keeps WM_PAINT for Paint and hands other messages to the base class.
 */
#include "controls/BitmapWindow.h"

#include "platform/win32/paint.h"
#include "platform/win32/sysparams.h"
#include "platform/win32/wingdi.h"

namespace WYKControls {

BitmapWindow::BitmapWindow(OWL::TWindow* parent, int id, OWL::TBitmap* bitmap)
    : OWL::TStatic(parent, id), m_bitmap(bitmap) {}

BitmapWindow::~BitmapWindow() = default;

void BitmapWindow::SetupWindow() {
  OWL::TStatic::SetupWindow();
  // Without SS_NOTIFY a static control does not report clicks to its parent.
  ModifyStyle(0, SS_NOTIFY);
  int width = 0, height = 0;
  if (m_bitmap && m_bitmap->IsValid()) {
    width = m_bitmap->Width();
    height = m_bitmap->Height();
  }
  SetWindowPos(GetHandle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  RECT client{};
  GetClientRect(GetHandle(), &client);
  m_imageRect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
}

LRESULT BitmapWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(GetHandle(), &ps);
    if (dc) Paint(dc, ps.fErase != FALSE, ps.rcPaint);
    EndPaint(GetHandle(), &ps);
    return 0;
  }
  return OWL::TStatic::WindowProc(message, wParam, lParam);
}

void BitmapWindow::Paint(HDC dc, bool, const RECT& painted) {
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_3DFACE));
  FillRect(dc, &painted, face);
  DeleteObject(face);
  if (!m_bitmap || !m_bitmap->IsValid()) return;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  HGDIOBJ old = SelectObject(memory, *m_bitmap);
  COLORREF transparent = GetPixel(memory, 0, 0);
  // Always the whole image at its place: a partial repaint is clipped, not squeezed.
  const RECT& to = m_imageRect;
  int w = to.right - to.left, h = to.bottom - to.top;
  // Both sizes are equal, so nothing is scaled; if the call fails, the image is copied opaque.
  if (!TransparentBlt(dc, to.left, to.top, w, h, memory, 0, 0, m_imageRect.right, m_imageRect.bottom, transparent))
    BitBlt(dc, to.left, to.top, w, h, memory, 0, 0, SRCCOPY);
  // Deselected first, since a bitmap can be in only one DC at a time.
  SelectObject(memory, old);
  DeleteDC(memory);
}

}  // namespace WYKControls
