/*
 * Sizes, places and paints a small text window. The constructor measures the wrapped text with the
 * window's font and leaves position and size in Attr, then creates the window. SetupWindow moves
 * it inside the monitor's work area before Create shows it, so it does not jump on screen. Paint
 * must use the same font and wrapping as the measurement, or lines would be cut off.
 */
#include "controls/Popup.h"

#include <algorithm>
#include <mutex>

#include "framework/FrameworkAccess.h"
#include "platform/host/IApplicationProperties.h"
#include "platform/host/IHostApplication.h"
#include "platform/win32/monitor.h"

namespace WYK {

const COLORREF PopupBackground = RGB(255, 255, 225);

namespace {
constexpr int kMeasureWidth = 300;

// The host's property store, cached without a reference for the process.
IApplicationProperties* PropertyStore() {
  static IApplicationProperties* store = nullptr;
  static std::once_flag once;
  // The lambda catches its own exceptions, so call_once counts a failed attempt as done and a
  // missing store is not asked for again.
  std::call_once(once, [] {
    try {
      if (IHostApplication* host = WYKCOM::GetHostApplication()) {
        IApplicationProperties* got = nullptr;
        if (SUCCEEDED(host->GetPropertyStore(&got)) && got) {
          store = got;
          got->Release();  // the host keeps it for the process
        }
      }
    } catch (...) {
      store = nullptr;  // the host is away: no store
    }
  });
  return store;
}
}  // namespace

bool PopupsVisible() {
  // This value stands when there is no store.
  VARIANT_BOOL visible = VARIANT_TRUE;
  if (IApplicationProperties* store = PropertyStore()) {
    const WYK::String name(L"wyk\\application\\visible");
    store->GetBool(name.Rep(), &visible);
  }
  return visible != VARIANT_FALSE;
}

Popup::Popup(OWL::TWindow* parent, POINT point, const WYK::String& text)
    : OWL::TWindow(parent, nullptr), text_(text), font_(std::make_unique<OWL::TGadgetWindowFont2>()),
      anchor_{point.x + 2, point.y + 2} {
  Attr.Style = WS_POPUP | WS_DISABLED | WS_BORDER;
  RECT measure{0, 0, kMeasureWidth, 0};
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, *font_);
  // DT_CALCRECT draws nothing: it sets the bottom to the wrapped height and, for a single line,
  // pulls the right edge in to the text.
  DrawTextW(screen, text_.CStr(), -1, &measure, DT_CALCRECT | DT_WORDBREAK);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  Attr.X = anchor_.x;
  Attr.Y = anchor_.y;
  // The extra pixels hold the border and the 1-pixel left inset of Paint: text of 120 by 16 gives
  // a window of 125 by 18.
  Attr.W = (measure.right - measure.left) + 5;
  Attr.H = (measure.bottom - measure.top) + 2;
  Create();
}

Popup::~Popup() { Destroy(); }

bool Popup::Create() {
  if (!OWL::TWindow::Create()) return false;
  if (PopupsVisible()) ::ShowWindow(GetHandle(), SW_SHOWNOACTIVATE);
  return true;
}

void Popup::SetupWindow() {
  OWL::TWindow::SetupWindow();
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromPoint(anchor_, MONITOR_DEFAULTTONEAREST), &info);
  const RECT& work = info.rcWork;
  const int w = Attr.W, h = Attr.H;
  int x = std::min<int>(anchor_.x, work.right - w - 10);
  // Flips above the anchor when the bottom would not fit: anchor 1000, height 40 and work bottom
  // 1030 give 957.
  int y = anchor_.y + h > work.bottom ? anchor_.y - h - 3 : anchor_.y;
  MoveWindow(GetHandle(), x, y, w, h, TRUE);
}

void Popup::Paint(HDC dc) {
  RECT client{};
  GetClientRect(GetHandle(), &client);
  HBRUSH ground = CreateSolidBrush(PopupBackground);
  FillRect(dc, &client, ground);
  DeleteObject(ground);
  OffsetRect(&client, 1, 0);
  HGDIOBJ old = SelectObject(dc, *font_);
  SetBkColor(dc, PopupBackground);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  DrawTextW(dc, text_.CStr(), -1, &client, DT_WORDBREAK);
  SelectObject(dc, old);
}

LRESULT Popup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = BeginPaint(GetHandle(), &ps);
      Paint(dc);
      EndPaint(GetHandle(), &ps);
      return 0;
    }
    case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wParam)); return 0;
    // Paint fills the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    default: return OWL::TWindow::WindowProc(message, wParam, lParam);
  }
}

}  // namespace WYK
