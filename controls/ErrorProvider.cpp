/*
 * Draws a stock icon in a static control and turns mouse messages into an explanation of the
 * error. WindowProc receives the messages: in balloon mode a click or enough movement opens a
 * balloon, while in hover mode they start a timer whose tick opens the popup. Leaving the control
 * in hover mode stops the timer, closes the popup and lets the next visit open a new one. The
 * option bits steer this and are normalised in SetupWindow.
 */
#include "controls/ErrorProvider.h"

#include <cmath>

#include "controls/BalloonHelp.h"
#include "foundation/MonitorDpi.h"
#include "platform/win32/icons.h"

namespace WYKControls {

namespace {

// GetMonitorDpi packs the horizontal DPI in the low 32 bits and the vertical in the high 32.
int HorizontalDpi(HWND window) { return int(GetMonitorDpi(window) & 0xFFFFFFFFu); }
int VerticalDpi(HWND window) { return int(GetMonitorDpi(window) >> 32); }
// 12 pixels at 96 DPI, rounded down: 144 DPI gives 18.
int MarkSize(int dpi) { return int(dpi / 96.0 * 12); }

// Error, warning and information icons at s by s; null unless all three came.
HIMAGELIST MakeImages(int s) {
  HIMAGELIST list = ImageList_Create(s, s, ILC_COLOR32 | ILC_MASK, 3, 1);
  if (!list) return nullptr;
  int added = 0;
  // Paint picks an image by its position in this order, so a list with an icon missing could show
  // the wrong one and is discarded.
  for (SHSTOCKICONID id : {SIID_ERROR, SIID_WARNING, SIID_INFO}) {
    SHSTOCKICONINFO info{};
    info.cbSize = sizeof info;
    if (SUCCEEDED(SHGetStockIconInfo(id, SHGSI_ICON | SHGSI_SMALLICON, &info)) && info.hIcon) {
      if (ImageList_AddIcon(list, info.hIcon) >= 0) ++added;
      // The list keeps its own copy of the icon.
      DestroyIcon(info.hIcon);
    }
  }
  if (added == 3) return list;
  ImageList_Destroy(list);
  return nullptr;
}

UINT FirstOf(UINT options, std::initializer_list<UINT> order, UINT fallback) {
  for (UINT bit : order)
    if (options & bit) return bit;
  return fallback;
}

}  // namespace

// The order of each list decides, not the bit value: 0x5B has two icons and two modes and becomes
// 0x51, keeping warning, balloon and the link flag.
UINT ErrorProvider::NormaliseOptionGroup(UINT o) {
  constexpr UINT icons = ErrorIcon | WarningIcon | InfoIcon, modes = BalloonMode | HoverMode | IconOnly;
  UINT icon = FirstOf(o, {WarningIcon, ErrorIcon, InfoIcon}, ErrorIcon);
  UINT mode = FirstOf(o, {BalloonMode, HoverMode, IconOnly}, BalloonMode);
  return (o & ~(icons | modes)) | icon | mode;
}

ErrorProvider::ErrorProvider(OWL::TWindow* parent, int id) : OWL::TStatic(parent, id) {
  Attr.Style &= ~DWORD(WS_VISIBLE);
  Attr.ExStyle |= WS_EX_TRANSPARENT;
  // Before the window exists the DPI is the last one seen (or the screen's).
  iconSize_ = MarkSize(HorizontalDpi(nullptr));
  images_ = MakeImages(iconSize_);
}

ErrorProvider::~ErrorProvider() {
  StopHoverTimer();
  popup_.reset();
  if (images_) ImageList_Destroy(images_);
}

void ErrorProvider::SetText(const WYK::String& t) {
  text = t;
  if (GetHandle()) SetWindowTextW(GetHandle(), text.CStr());
}

void ErrorProvider::ShowWindow(int command) {
  if (GetHandle()) ::ShowWindow(GetHandle(), command);
}

void ErrorProvider::SetupWindow() {
  OWL::TStatic::SetupWindow();
  HWND self = GetHandle();
  ModifyStyle(WS_VISIBLE, SS_NOTIFY);
  SetWindowLongW(self, GWL_EXSTYLE, GetWindowLongW(self, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
  ::ShowWindow(self, SW_HIDE);
  options = NormaliseOptionGroup(options);
  RECT r{};
  ::GetWindowRect(self, &r);
  HWND parent = ::GetParent(self);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  const int w = MarkSize(HorizontalDpi(self)), h = MarkSize(VerticalDpi(self));
  // The bottom left corner of the control stays put: with its bottom at 40 and a height of 18, the
  // top goes to 22.
  MoveWindow(self, r.left, r.bottom - h, w, h, TRUE);
}

void ErrorProvider::Paint(HDC dc) {
  if (!images_) return;
  int index = (options & ErrorIcon) ? 0 : (options & WarningIcon) ? 1 : 2;
  RECT client{};
  GetClientRect(GetHandle(), &client);
  ImageList_DrawEx(images_, index, dc, 0, 0, client.right, client.bottom, CLR_NONE, CLR_NONE, ILD_NORMAL);
}

void ErrorProvider::ShowBalloon() {
  auto* balloon = new WTL::CBalloonHelp();  // deletes itself when its window goes
  if (HWND self = GetHandle()) {
    RECT r{};
    ::GetWindowRect(self, &r);
    balloon->anchorPoint = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    balloon->anchorWindow = nullptr;
  }
  balloon->Reposition();
  balloon->tolerance = 3;
  balloon->SetIconFromStock((options & InfoIcon) ? SIID_INFO : (options & ErrorIcon) ? SIID_ERROR : SIID_WARNING);
  UINT balloonOptions = 0x87E00;
  // A link needs the flag, a text and a callback; with one missing the balloon opens without it.
  if ((options & ShowLink) && !linkText.IsEmpty() && linkCallback) {
    balloonOptions = 0xE7E00;
    balloon->linkText = linkText.CStr();
    balloon->linkCallback = linkCallback;
    balloon->Reposition();
  }
  // Without a window the balloon never deletes itself, so it is deleted here.
  if (!balloon->Create(GetHandle(), title.CStr(), text.CStr(), nullptr, balloonOptions, nullptr, 0, 0x2111)) {
    delete balloon;
    return;
  }
  RECT client{};
  GetClientRect(GetHandle(), &client);
  POINT corner{0, 0};
  ClientToScreen(GetHandle(), &corner);
  balloon->keepOpenRect = RECT{corner.x, corner.y, corner.x + client.right, corner.y + client.bottom};
}

// Setting a running timer again restarts it, so each mouse move postpones the tick until the
// pointer has rested for 50 ms.
void ErrorProvider::StartHoverTimer() {
  if (popupShown_ || text.IsEmpty() || !GetHandle()) return;
  ::SetTimer(GetHandle(), kHoverTimer, kHoverInterval, nullptr);
  timerRunning_ = true;
}

void ErrorProvider::StopHoverTimer() {
  if (timerRunning_ && GetHandle()) ::KillTimer(GetHandle(), kHoverTimer);
  timerRunning_ = false;
}

void ErrorProvider::OnMouseMove(POINT point) {
  // A leave request serves once; OnMouseLeave clears the flag so that the next move asks again.
  if (!leaveTracking_) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, GetHandle(), 0};
    leaveTracking_ = TrackMouseEvent(&track) != FALSE;
  }
  if (options & BalloonMode) {
    const double dx = point.x - lastPoint_.x, dy = point.y - lastPoint_.y;
    // The distance is taken from the last point that passed this test, so slow drift adds up:
    // (10,10) to (12,12) is 2.8 and does nothing, to (13,11) is 3.2 and opens a balloon.
    if (std::sqrt(dx * dx + dy * dy) > 3) {
      lastPoint_ = point;
      ShowBalloon();
    }
  } else if (options & HoverMode) {
    StartHoverTimer();
  }
}

void ErrorProvider::OnTimer() {
  // Nothing to show: the timer stops rather than ticking on.
  if (text.IsEmpty()) {
    StopHoverTimer();
    return;
  }
  elapsed_ += kHoverInterval;
  // Counted from 0, tick 100 gives 5000, which is not over the limit, and tick 101 closes the
  // popup. popupShown_ stays true, so it does not reopen until the mouse has left.
  if (elapsed_ > kPopupLimit) {
    StopHoverTimer();
    elapsed_ = 0;
    popup_.reset();
    return;
  }
  if ((options & HoverMode) && !popupShown_) {
    popupShown_ = true;
    POINT cursor{};
    GetCursorPos(&cursor);
    popup_.reset();
    popup_ = std::make_unique<WYK::Popup>(this, POINT{cursor.x - 3, cursor.y + 19}, text);
  }
}

void ErrorProvider::OnMouseLeave() {
  if (options & HoverMode) {
    StopHoverTimer();
    popup_.reset();
    popupShown_ = false;
  }
  leaveTracking_ = false;
}

LRESULT ErrorProvider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = BeginPaint(GetHandle(), &ps);
      if (dc) Paint(dc);
      EndPaint(GetHandle(), &ps);
      return 0;
    }
    case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wParam)); return 0;
    // Claiming the background is erased leaves the parent's pixels behind the icon.
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE:
      OnMouseMove(point);
      return DefaultProcessing();
    case WM_LBUTTONDOWN:
      if (options & BalloonMode) ShowBalloon();
      else if (options & HoverMode) StartHoverTimer();
      // The callback runs on a left click in every mode, also when only the icon is shown.
      if (clickCallback) clickCallback();
      return 0;
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (options & BalloonMode) ShowBalloon();
      else if (options & HoverMode) StartHoverTimer();
      return 0;
    case WM_MOUSELEAVE: OnMouseLeave(); return 0;
    case WM_TIMER: OnTimer(); return 0;
    case WM_NCHITTEST: return HTCLIENT;  // the mark answers the mouse although transparent
    default: return OWL::TStatic::WindowProc(message, wParam, lParam);
  }
}

}  // namespace WYKControls
