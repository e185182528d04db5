/*
 * Connects a view window to its host. The enabler handlers refresh the Copy and Print items from
 * virtual texts and states that derived views supply, and the print message is passed to the
 * document's print service, looked up afresh each time. WindowProc feeds painting and hit testing,
 * which share one grip rectangle and one maximised test, so the drawn grip and the area that
 * reacts to the mouse agree. Two separate flags switch the drawing and the hit test.
 */
#include "windows/ViewBase.h"

#include <algorithm>

#include "framework/FrameworkAccess.h"
#include "platform/host/IHostApplication.h"
#include "platform/win32/paint.h"
#include "platform/win32/sysparams.h"
#include "platform/win32/user.h"
#include "platform/win32/wingdi.h"

namespace Oxavent {

NUX_BEGIN_EVENT_TABLE(ViewBase)
  NUX_EV_COMMAND_ENABLE(FixedIdClass<kCopyCommand>::Get, UpdateCopyCommand),
  NUX_EV_COMMAND_ENABLE(FixedIdClass<kPrintCommand>::Get, UpdatePrintCommand),
  NUX_EV_COMMAND_ENABLE(FixedIdClass<kViewCommand1>::Get, UpdateViewCommand1),
  NUX_EV_MESSAGE(FixedIdClass<kPrintCommandMsg>::Get, 0xFFFF, OnPrintCommandMsg),
NUX_END_EVENT_TABLE();

ViewBase::ViewBase(OWL::TWindow* parent, IDocViewClass* viewClass, IDocView2* docView, IDocument* document,
                   const WYK::String& title, OWL::TModule* module)
    : OWL::TWindow(parent, title.CStr(), module),
      module(module),
      document(document),
      viewClass(viewClass),
      docView(docView) {}

ViewBase::~ViewBase() = default;

IHostPrintService* ViewBase::GetPrintInterface() const {
  if (!document) return nullptr;
  IHostServices* services = nullptr;
  if (FAILED(document->GetHostServices(&services)) || !services) return nullptr;
  IHostPrintService* print = nullptr;
  if (FAILED(services->GetPrintService(&print))) print = nullptr;
  services->Release();
  if (print) print->Release();  // the host keeps it alive
  return print;
}

bool ViewBase::CanPrint() {
  IHostPrintService* print = GetPrintInterface();
  if (!print) return false;
  VARIANT_BOOL can = VARIANT_FALSE;
  if (FAILED(print->CanPrint(&can))) return false;
  // VARIANT_TRUE is -1, not 1, so the test is against VARIANT_FALSE.
  return can != VARIANT_FALSE;
}

WYK::String LocalizePrintMenuText(const WYK::String& text) {
  static const WYK::String print(L"&Print");
  static const WYK::String imprimir(L"&Imprimir");
  IHostApplication* app = WYKCOM::GetHostApplication();
  if (!app) return text;
  LANGID language = 0;
  if (FAILED(app->GetUILanguage(&language))) return text;
  // The low byte holds the language without its regional variant: 0x0C0A and 0x080A both give 0x0A
  // and pass.
  if ((language & 0xFF) != 0x0A) return text;
  const std::wstring_view whole(text.CStr(), std::size_t(text.GetLength()));
  const std::wstring_view prefix(print.CStr(), std::size_t(print.GetLength()));
  // substr shortens itself to the text's length, so a text shorter than the prefix just compares
  // unequal and is returned unchanged.
  if (whole.substr(0, prefix.size()) != prefix) return text;
  WYK::String result(text);
  result.Replace(0, unsigned(prefix.size()), imprimir);
  return result;
}

void ViewBase::UpdateCopyCommand(INUXCommandEnabler*& enabler) {
  WYK::String text = GetCopyMenuText();
  if (!enabler) return;
  enabler->SetText(text.Rep());
  enabler->Enable(CanCopy() ? VARIANT_TRUE : VARIANT_FALSE);
}

void ViewBase::UpdatePrintCommand(INUXCommandEnabler*& enabler) {
  WYK::String text = LocalizePrintMenuText(GetPrintMenuText());
  if (!enabler) return;
  enabler->SetText(text.Rep());
  enabler->Enable(CanPrint() ? VARIANT_TRUE : VARIANT_FALSE);
}

void ViewBase::UpdateViewCommand1(INUXCommandEnabler*& enabler) {
  if (!enabler) return;
  enabler->Enable(IsViewCommand1Enabled() ? VARIANT_TRUE : VARIANT_FALSE);
}

bool ViewBase::OnPrintCommandMsg() {
  if (IHostPrintService* print = GetPrintInterface()) print->RunPrintCommand();
  return true;  // a failing print service is not reported
}

OWL::TRect ViewBase::GetSizeGripRect() const {
  // The larger of the two metrics keeps the grip square. With 17 pixels and a 400 by 300 client
  // area the result runs from (383, 283) to (400, 300).
  int side = std::max(GetSystemMetrics(SM_CYVSCROLL), GetSystemMetrics(SM_CXHSCROLL));
  RECT client{0, 0, 0, 0};
  if (GetHandle()) GetClientRect(GetHandle(), &client);
  int width = client.right - client.left, height = client.bottom - client.top;
  return OWL::TRect(width - side, height - side, width, height);
}

bool ViewBase::IsFrameMaximized() const {
  if (!GetHandle()) return false;
  HWND parent = ::GetParent(GetHandle());
  HWND frame = parent ? ::GetParent(parent) : nullptr;
  return frame && IsZoomed(frame);
}

void ViewBase::Paint(OWL::TDC& dc, bool, OWL::TRect&) {
  if (!drawSizeGrip) return;
  OWL::TRect grip = GetSizeGripRect();
  // A maximised frame offers no sizing, so the corner is filled with the plain face colour. The
  // system owns this brush; it must not be deleted.
  if (IsFrameMaximized())
    ::FillRect(dc, &grip, GetSysColorBrush(COLOR_BTNFACE));
  else
    DrawFrameControl(dc, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

UINT ViewBase::EvNCHitTest(const OWL::TPoint& screenPoint) {
  if (sizeGripHitTest && !IsFrameMaximized()) {
    POINT p = screenPoint;
    if (ScreenToClient(GetHandle(), &p) && GetSizeGripRect().Contains(OWL::TPoint(p))) return HTBOTTOMRIGHT;
  }
  // The default handler expects the screen point packed as in the message, 16 bits for each
  // coordinate.
  LPARAM lParam = LPARAM(MAKELONG(WORD(short(screenPoint.x)), WORD(short(screenPoint.y))));
  // Calls the base class directly; this class's own WindowProc would send WM_NCHITTEST back here
  // without end.
  return UINT(TWindow::WindowProc(WM_NCHITTEST, 0, lParam));
}

LRESULT ViewBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST: {
      // The casts to short restore the sign: left of the primary monitor, x = -5 arrives as 65531.
      OWL::TPoint point(short(LOWORD(lParam)), short(HIWORD(lParam)));
      return LRESULT(EvNCHitTest(point));
    }
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC hdc = BeginPaint(GetHandle(), &ps);
      if (hdc) {
        OWL::TDC dc(hdc);
        OWL::TRect rect(ps.rcPaint);
        Paint(dc, ps.fErase != FALSE, rect);
      }
      // BeginPaint marks the area as painted, without which WM_PAINT would keep coming, and needs
      // this matching call. The DC wrapper's scope has already ended here.
      EndPaint(GetHandle(), &ps);
      return 0;
    }
    default:
      return TWindow::WindowProc(message, wParam, lParam);
  }
}

}  // namespace Oxavent
