/*
 * Shows a balloon window whose tail points at an anchor, with an optional icon, title, close
 * button, text and link, and takes it down on clicks, mouse movement, a timeout or a switch of
 * application. Create stores the content, makes the window and calls Reposition, which measures,
 * picks the tail's side, moves the window and sets its region. Header and Content both measure and
 * draw, so the two passes share one layout. The quadrant, rectangles and region left by Reposition
 * are used again by the non-client sizing, the painting and the hit tests. Theme calls that fail
 * raise XWYK, and the callers fall back to plain GDI or stored sizes.
 */
#include "controls/BalloonHelp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

#include "controls/OSInfo.h"
#include "foundation/MonitorDpi.h"
#include "foundation/WYKString.h"
#include "foundation/XWYK.h"
#include "platform/win32/icons.h"
#include "platform/win32/imagelist.h"
#include "platform/win32/monitor.h"
#include "platform/win32/shellexecute.h"
#include "platform/win32/themeparts.h"
#include "platform/win32/uxtheme.h"

namespace WTL {

namespace {

// Kept in closeState_ beside the hot or flat bit. It has the value of DFCS_PUSHED, so
// DrawFrameControl understands the combined state as it is.
constexpr UINT kClosePressed = 0x200;
constexpr UINT_PTR kTimeoutTimer = 1;
constexpr UINT_PTR kHoverTimer = 2;

// GetMonitorDpi packs the horizontal value in the low 32 bits and the vertical one in the high 32.
// The larger of them counts: 144 gives 1.5.
float DpiScale() {
  ULONGLONG dpi = GetMonitorDpi(nullptr);
  UINT x = static_cast<UINT>(dpi & 0xFFFFFFFFu), y = static_cast<UINT>(dpi >> 32);
  return static_cast<float>(std::max(x, y)) / 96.0f;
}

// Both flags start as FALSE, so a setting that can't be read counts as switched off.
bool FadeAllowed() {
  BOOL animation = FALSE, fade = FALSE;
  SystemParametersInfoW(SPI_GETTOOLTIPANIMATION, 0, &animation, 0);
  SystemParametersInfoW(SPI_GETTOOLTIPFADE, 0, &fade, 0);
  return animation && fade;
}

// Turns a failed result into an exception, so that a sequence of theme calls needs only one
// fallback, in the caller's catch.
void ThemeCall(HRESULT hr, const wchar_t* what) {
  if (FAILED(hr)) throw XWYK(WYK::String(what));
}

// Mixes two colours channel by channel without leaving 0 to 255. With shadow set only a counts: 0
// gives 170 and 255 gives 85 + 170 = 255. Otherwise a weighs two thirds and b one third: a 255 and
// b 0 give 170.
COLORREF Channels(COLORREF a, COLORREF b, bool shadow) {
  auto mix = [&](int ca, int cb) { return shadow ? ca / 3 + 170 : cb / 3 + 2 * (ca / 3); };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

}  // namespace

// Opens the theme on first use and keeps the handle until Close; throws when the class has no
// theme data.
HTHEME CBalloonHelp::ThemeHolder::Get(HWND window) {
  if (!theme) {
    theme = OpenThemeData(window, className.c_str());
    if (!theme) throw XWYK(WYK::String((L"Could not open theme data for the given class: " + className + L".").c_str()));
  }
  return theme;
}

void CBalloonHelp::ThemeHolder::Close() {
  if (!theme) return;
  HTHEME t = theme;
  // Cleared before the call that may throw, so a failed close leaves no stale handle and the next
  // Get opens a new one.
  theme = nullptr;
  if (FAILED(CloseThemeData(t))) throw XWYK(WYK::String(L"Failed to close theme data."));
}

// The sizes are rounded up to whole pixels: a scale of 1.25 gives a margin of 10 and a tail of 25.
// They are fixed here for the object's life.
CBalloonHelp::CBalloonHelp() {
  float s = DpiScale();
  margin_ = static_cast<int>(std::ceil(8 * s));
  tail_ = static_cast<int>(std::ceil(20 * s));
}

CBalloonHelp::~CBalloonHelp() {
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    HWND h = m_hWnd;
    // Destroying the window leads to OnFinalMessage, which would delete the object a second time
    // if this option were still set.
    options_ &= ~static_cast<UINT>(DeleteThisOnClose);
    ::DestroyWindow(h);
  }
  // Close can throw, and an exception must not leave a destructor.
  try {
    tooltipTheme_.Close();
    textTheme_.Close();
  } catch (const XWYK&) {
  }
  // The icon list, the region and the title font are owned here. contentFont_ is not deleted, as
  // Create may have filled it with a stock font.
  if (icon_) ImageList_Destroy(icon_);
  if (region_) DeleteObject(region_);
  if (titleFont_) DeleteObject(titleFont_);
}

// The flag lies on Create's stack and has to be set before the delete, since it is how Create
// learns that the object may be gone.
void CBalloonHelp::OnFinalMessage(HWND) {
  if (windowEnded_) *windowEnded_ = true;
  if (options_ & DeleteThisOnClose) delete this;
}

// Version 6.0 or later: 5.1 draws visual styles but not the balloon parts.
bool CBalloonHelp::Themed() const {
  return OSSupportsThemes() && GetOSInfo().version.dwMajorVersion > 5 && IsAppThemed();
}
COLORREF CBalloonHelp::TextColor() const { return GetSysColor(COLOR_INFOTEXT); }
COLORREF CBalloonHelp::BackColor() const { return GetSysColor(COLOR_INFOBK); }

// Makes the balloon, or gives an existing one new content, then places and shows it. Null strings
// count as empty, and a null anchor keeps the earlier anchor point or window. When it returns
// false for a balloon with DeleteThisOnClose, the object has been deleted and must not be touched.
bool CBalloonHelp::Create(HWND owner, LPCWSTR title, LPCWSTR content, const POINT* anchor, UINT options,
                          LPCWSTR address, UINT timeout, UINT layout) {
  content_ = content ? content : L"";
  options_ = options;
  layout_ = layout;
  address_ = address ? address : L"";
  timeout_ = timeout;
  if (anchor) {
    anchorPoint = *anchor;
    // With a window still set, Reposition would overwrite the point just given.
    anchorWindow = nullptr;
    anchorOffset = POINT{0, 0};
  }

  if (!contentFont_) contentFont_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // Made once from the content font, differing only in weight; a later call keeps it.
  if (!titleFont_) {
    LOGFONTW lf{};
    GetObjectW(contentFont_, sizeof lf, &lf);
    lf.lfWeight = 700;
    titleFont_ = CreateFontIndirectW(&lf);
  }

  if (m_hWnd) {
    ::SetWindowTextW(m_hWnd, title ? title : L"");
  } else {
    DWORD ex = WS_EX_TOOLWINDOW | ((options & ShowTopmost) ? WS_EX_TOPMOST : 0);
    RECT empty{0, 0, 0, 0};
    // A local, because the object itself may no longer exist when CWindowImpl::Create returns.
    bool windowEnded = false;
    windowEnded_ = &windowEnded;
    if (!CWindowImpl::Create(owner, &empty, title ? title : L"", WS_POPUP, ex)) {
      // A window that was made and destroyed has deleted a self-deleting
      // object through its final message already.
      const bool selfDeleting = (options & DeleteThisOnClose) != 0;
      // From here only locals and parameters may be read, as the members are gone in this case.
      if (windowEnded && selfDeleting) return false;
      windowEnded_ = nullptr;
      if (selfDeleting) delete this;
      return false;
    }
    // The pointer must not outlive the local it points to, or the final message would write to a
    // dead stack slot.
    windowEnded_ = nullptr;
  }
  // Handles opened earlier are dropped, and the next use opens them again for the present window.
  try {
    tooltipTheme_.Close();
    textTheme_.Close();
  } catch (const XWYK&) {
  }
  // The window was made with an empty rectangle, so it needs its size and region before it is
  // shown.
  Reposition();

  // The cursor position at creation is the centre of the area that IsInKeepOpenArea tolerates. The
  // capture then brings mouse messages from outside the balloon as well.
  GetCursorPos(&start_);
  ::SetCapture(m_hWnd);
  if (timeout_) ::SetTimer(m_hWnd, kTimeoutTimer, timeout_, nullptr);

  // A hidden balloon is already placed, holds the capture and has its timeout running.
  if (options_ & CreateHidden) return true;
  bool shown = false;
  if (!(options_ & DisableFadeIn) && FadeAllowed()) shown = ::AnimateWindow(m_hWnd, fadeTime_, AW_BLEND) != FALSE;
  // Also reached when the animation fails. SW_SHOWNA shows the balloon without taking the
  // activation from the user's window.
  if (!shown) ::ShowWindow(m_hWnd, SW_SHOWNA);
  ::UpdateWindow(m_hWnd);
  return true;
}

// Stores the theme's size in closeSize_, which CloseRectIn reads for drawing and hit tests. If the
// theme call fails, the last stored size stays in use.
SIZE CBalloonHelp::CloseSize() {
  if (Themed()) {
    try {
      SIZE s{};
      ThemeCall(GetThemePartSize(tooltipTheme_.Get(m_hWnd), nullptr, TTP_CLOSE, TTCS_NORMAL, nullptr, TS_TRUE, &s),
                L"Error calling UxThemeDLL::GetThemePartSize().");
      closeSize_ = s;
    } catch (const XWYK&) {
    }
  }
  return closeSize_;
}

SIZE CBalloonHelp::IconSize() const {
  int iw = 0, ih = 0;
  if (icon_) ImageList_GetIconSize(icon_, &iw, &ih);
  return SIZE{iw, ih};
}

// Takes the icon and one margin off the side where the icon stands: an icon 16 wide with a margin
// of 8 takes 24.
RECT CBalloonHelp::TitleArea(const RECT& client) const {
  RECT area = client;
  if (icon_) {
    const int iw = IconSize().cx;
    if (layout_ & IconRight) area.right -= iw + margin_;
    else if (layout_ & IconLeft) area.left += iw + margin_;
  }
  return area;
}

// Without CloseRight the button goes to the left end. It is placed beside the icon, not over it,
// because it starts from the title area.
RECT CBalloonHelp::CloseRectIn(const RECT& client) const {
  const RECT area = TitleArea(client);
  const int left = (layout_ & CloseRight) ? area.right - closeSize_.cx : area.left;
  return RECT{left, client.top, left + closeSize_.cx, client.top + closeSize_.cy};
}

// Lays out icon, close button and title in one row and returns the space they need. A measuring
// pass gives no client rectangle; area then starts at zero width and goes negative, which is
// harmless because only differences of its edges are used.
SIZE CBalloonHelp::Header(HDC dc, const RECT* client, bool draw) {
  SIZE size{0, 0};
  RECT area = client ? *client : RECT{0, 0, 0, 0};
  const LONG areaWidth = area.right - area.left;
  if (icon_) {
    const SIZE icon = IconSize();
    const int iw = icon.cx, ih = icon.cy;
    int x = area.left;
    if (layout_ & IconRight) x = area.right - iw;
    area = TitleArea(area);
    if (draw) {
      ULONGLONG dpi = GetMonitorDpi(m_hWnd);
      // Lowers the icon by 2 pixels at 96 dpi, 4 at 192.
      int y = area.top + static_cast<int>(2 * static_cast<double>(dpi >> 32) / 96);
      ImageList_SetBkColor(icon_, BackColor());
      ImageList_Draw(icon_, 0, dc, x, y, ILD_NORMAL);
    }
    size.cx += iw;
    size.cy = std::max<LONG>(size.cy, ih);
  }
  if (options_ & ShowCloseButton) {
    SIZE cs = CloseSize();
    size.cx += cs.cx;
    size.cy = std::max(size.cy, cs.cy);
    if (draw) DrawClose(dc, closeState_ ? closeState_ : DFCS_FLAT);
    if (layout_ & CloseLeft) {
      area.left += margin_ + cs.cx;
    } else if (layout_ & CloseRight) {
      area.right -= margin_ + cs.cx;
    }
  }
  wchar_t title[255] = {};
  // The title is kept as the window text, so it is empty before the window exists, and at most 254
  // characters of it are used.
  int len = m_hWnd ? ::GetWindowTextW(m_hWnd, title, 255) : 0;
  if (len > 0) {
    HGDIOBJ old = SelectObject(dc, titleFont_);
    UINT flags = DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX;
    if (layout_ & TitleCentered) flags |= DT_CENTER;
    else if (layout_ & TitleRight) flags |= DT_RIGHT;
    if (size.cx > 0) size.cx += margin_;
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, title, len, &r, flags | DT_CALCRECT);
    size.cx += r.right - r.left;
    size.cy = std::max(size.cy, r.bottom - r.top);
    // At least what the title takes where it is drawn, with every margin the
    // icon and the close button leave beside it.
    const LONG besideTitle = areaWidth - (area.right - area.left);
    // Example with an icon of 16 on the right, a close button of 13 on the left, a margin of 8 and
    // a title of 100: the running sum is 16 + 13 + 8 + 100 = 137, but two margins are taken beside
    // the title, so 45 + 100 = 145 is needed.
    size.cx = std::max(size.cx, besideTitle + (r.right - r.left));
    if (draw) {
      bool done = false;
      if (Themed()) {
        try {
          ThemeCall(DrawThemeText(tooltipTheme_.Get(m_hWnd), dc, TTP_BALLOONTITLE, 0, title, len, flags, 0, &area),
                    L"Error calling UxThemeDLL::DrawThemeText().");
          done = true;
        } catch (const XWYK&) {
        }
      }
      if (!done) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, TextColor());
        DrawTextW(dc, title, len, &area, flags);
      }
    }
    SelectObject(dc, old);
  }
  return size;
}

// Lays out the text with the link below it, starting at top, and returns their joint size. The
// client rectangle may be null only when draw is false. linkRect_ changes only while drawing, so
// measuring does not disturb the link's hit test.
SIZE CBalloonHelp::Content(HDC dc, int top, const RECT* client, bool draw) {
  if (draw) SetRectEmpty(&linkRect_);
  if (content_.empty() && linkText.empty()) return SIZE{0, 0};
  UINT flags = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
  if (layout_ & ContentCentered) flags |= DT_CENTER;
  else if (layout_ & ContentRight) flags |= DT_RIGHT;
  // Text wraps at half the work area's width, 960 on a width of 1920. An empty work area gives a
  // limit so large that the text hardly wraps.
  int maxWidth = (workArea_.right - workArea_.left) / 2;
  if (maxWidth <= 0) maxWidth = 0x7FFF;
  HGDIOBJ old = SelectObject(dc, contentFont_);
  bool themed = draw && Themed();

  // Starts with no height, so without content the link begins right at top.
  RECT text{0, top, maxWidth, top};
  if (!content_.empty()) DrawTextW(dc, content_.c_str(), -1, &text, flags | DT_CALCRECT);
  if (draw && !content_.empty()) {
    RECT place{client->left, top, client->right, top + (text.bottom - text.top)};
    bool done = false;
    if (themed) {
      try {
        ThemeCall(DrawThemeText(tooltipTheme_.Get(m_hWnd), dc, TTP_BALLOON, TTBS_NORMAL, content_.c_str(), -1, flags,
                                0, &place),
                  L"Error calling UxThemeDLL::DrawThemeText().");
        done = true;
      } catch (const XWYK&) {
      }
    }
    if (!done) {
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, TextColor());
      DrawTextW(dc, content_.c_str(), -1, &place, flags);
    }
  }
  RECT all = text;
  if (!linkText.empty()) {
    RECT link{0, text.bottom, maxWidth, text.bottom};
    DrawTextW(dc, linkText.c_str(), -1, &link, flags | DT_CALCRECT);
    if (draw) {
      RECT place{client->left, link.top, client->left + (link.right - link.left), link.bottom};
      // The measured rectangle starts at the left edge and has to follow the alignment, since it
      // becomes the clickable area. A link of 80 centred in 200 moves by 60.
      if (flags & DT_CENTER) OffsetRect(&place, ((client->right - client->left) - (link.right - link.left)) / 2, 0);
      else if (flags & DT_RIGHT) OffsetRect(&place, client->right - place.right, 0);
      bool done = false;
      if (themed) {
        try {
          ThemeCall(DrawThemeText(textTheme_.Get(m_hWnd), dc, TEXT_HYPERLINKTEXT, 2, linkText.c_str(), -1, flags, 0,
                                  &place),
                    L"Error calling UxThemeDLL::DrawThemeText().");
          done = true;
        } catch (const XWYK&) {
        }
      }
      if (!done) {
        const COLORREF blue = RGB(0, 0, 132);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, blue);
        DrawTextW(dc, linkText.c_str(), -1, &place, flags);
        HPEN pen = CreatePen(PS_SOLID, 1, blue);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        MoveToEx(dc, place.left, place.bottom - 1, nullptr);
        // LineTo leaves out its end point, so the underline reaches place.right.
        LineTo(dc, place.right + 1, place.bottom - 1);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
      }
      linkRect_ = place;
    }
    // UnionRect ignores an empty rectangle. Without content, text has no height, so its full
    // maxWidth does not widen the balloon.
    UnionRect(&all, &text, &link);
  }
  SelectObject(dc, old);
  return SIZE{all.right - all.left, all.bottom - all.top};
}

// Size of the inside, without the outer margins and the tail, which Reposition adds. A header of
// 145 by 16 over content of 200 by 40 with a margin of 8 gives 200 by 64.
SIZE CBalloonHelp::GetBalloonSize() {
  HDC dc = ::GetDC(m_hWnd);
  SIZE header = Header(dc, nullptr, false);
  SIZE content = Content(dc, 0, nullptr, false);
  ::ReleaseDC(m_hWnd, dc);
  LONG width = std::max(header.cx, content.cx);
  if (minimumWidth > 0 && minimumWidth >= width) width = minimumWidth;
  return SIZE{width, margin_ + header.cy + content.cy};
}

// Tells in which quarter of the work area the anchor lies: 0 top right, 1 top left, 2 bottom left,
// 3 bottom right. Below 2 the tail is on the balloon's upper edge, otherwise on its lower edge. An
// anchor exactly in the middle counts as bottom right.
int CBalloonHelp::GetTailQuadrant() const {
  int midX = workArea_.left + (workArea_.right - workArea_.left) / 2;
  int midY = workArea_.top + (workArea_.bottom - workArea_.top) / 2;
  bool top = anchorPoint.y < midY;
  bool left = anchorPoint.x < midX;
  if (top) return left ? 1 : 0;
  return left ? 2 : 3;
}

// Builds the outline in window coordinates; the caller owns the returned region. tailPoints_,
// bodyTop_ and bodyBottom_ must be set first. The themed way also replaces bodyRect_ and
// stemRect_, from which DrawNonClient paints.
HRGN CBalloonHelp::MakeRegion(int w, int h, int quadrant) {
  if (Themed()) {
    HRGN body = nullptr, stem = nullptr;
    try {
      HTHEME theme = tooltipTheme_.Get(m_hWnd);
      SIZE stemSize{};
      if (FAILED(GetThemePartSize(theme, nullptr, TTP_BALLOONSTEM, 1, nullptr, TS_TRUE, &stemSize)) ||
          stemSize.cx <= 0 || stemSize.cy <= 0)
        stemSize = SIZE{21, 21};
      bool topTail = quadrant < 2;
      RECT bodyRect{0, 0, w, h};
      if (topTail) bodyRect.top += stemSize.cy;
      else bodyRect.bottom -= stemSize.cy;
      POINT tip = tailPoints_[1];
      RECT stemRect;
      stemRect.top = topTail ? tip.y : tip.y - tail_;
      stemRect.left = (quadrant == 1 || quadrant == 2) ? tip.x : tip.x - stemSize.cx;
      stemRect.right = stemRect.left + stemSize.cx;
      stemRect.bottom = stemRect.top + stemSize.cy;
      // Indexed by quadrant. DrawNonClient has the same table, and the two must change together,
      // or the painted stem would not fit the region.
      static const int kStemStates[4] = {3, 1, 6, 4};
      ThemeCall(GetThemeBackgroundRegion(theme, nullptr, TTP_BALLOON, TTBS_NORMAL, &bodyRect, &body),
                L"Error calling UxThemeDLL::GetThemeBackgroundRegion().");
      ThemeCall(GetThemeBackgroundRegion(theme, nullptr, TTP_BALLOONSTEM, kStemStates[quadrant], &stemRect, &stem),
                L"Error calling UxThemeDLL::GetThemeBackgroundRegion().");
      CombineRgn(body, body, stem, RGN_OR);
      DeleteObject(stem);
      // Stored only once both regions exist, so after a failure the rectangles for the plain shape
      // remain.
      bodyRect_ = bodyRect;
      stemRect_ = stemRect;
      return body;
    } catch (const XWYK&) {
      if (body) DeleteObject(body);
      if (stem) DeleteObject(stem);
    }
  }
  HRGN tail = CreatePolygonRgn(tailPoints_, 3, ALTERNATE);
  HRGN round = CreateRoundRectRgn(0, bodyTop_, w, bodyBottom_, 3 * margin_, 3 * margin_);
  CombineRgn(round, round, tail, RGN_OR);
  DeleteObject(tail);
  return round;
}

// Works out place, size and shape anew from the anchor and the present content. Anything that
// changes the measured size, such as a new icon, has to be followed by this call.
void CBalloonHelp::Reposition() {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return;
  SetRectEmpty(&workArea_);
  // A living anchor window is followed to where it is now; once it is gone, the last point remains
  // in use.
  if (anchorWindow && ::IsWindow(anchorWindow)) {
    RECT r{};
    ::GetWindowRect(anchorWindow, &r);
    anchorPoint = POINT{r.left + anchorOffset.x, r.top + anchorOffset.y};
  }
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromPoint(anchorPoint, MONITOR_DEFAULTTONEAREST), &info);
  workArea_ = info.rcWork;

  SIZE inner = GetBalloonSize();
  const int M = margin_, T = tail_;
  const int W = inner.cx + 2 * M;
  const int H = inner.cy + 2 * M + T;
  quadrant_ = GetTailQuadrant();
  // With an inside of 200 by 64, a margin of 8 and a tail of 20, W is 216, H is 100 and q is 49.
  // In quadrant 1 the tip is then at (49, 1) and the body runs from 20 to 100.
  const int q = (W - T) / 4;
  switch (quadrant_) {
    case 0:
      tailPoints_[0] = {3 * q, T + 1}, tailPoints_[1] = {3 * q + T, 1}, tailPoints_[2] = {3 * q + T, T + 1};
      bodyTop_ = T, bodyBottom_ = H;
      break;
    case 1:
      tailPoints_[0] = {q + T, T + 1}, tailPoints_[1] = {q, 1}, tailPoints_[2] = {q, T + 1};
      bodyTop_ = T, bodyBottom_ = H;
      break;
    case 2:
      tailPoints_[0] = {q + T, H - T - 2}, tailPoints_[1] = {q, H - 2}, tailPoints_[2] = {q, H - T - 2};
      bodyTop_ = 0, bodyBottom_ = H - T;
      break;
    default:
      tailPoints_[0] = {3 * q, H - T - 2}, tailPoints_[1] = {3 * q + T, H - 2}, tailPoints_[2] = {3 * q + T, H - T - 2};
      bodyTop_ = 0, bodyBottom_ = H - T;
      break;
  }
  // Keeps the tail clear of the rounded corners' outer margin; the inner max ensures that clamp's
  // upper bound is not below its lower one.
  for (POINT& p : tailPoints_) p.x = std::clamp(static_cast<int>(p.x), M, std::max(M, W - M));
  bodyRect_ = RECT{0, bodyTop_, W, bodyBottom_};
  SetRectEmpty(&stemRect_);

  // Puts the tip on the anchor, then shifts the window back into the work area. With W 216, the
  // tip at 167, the anchor at x 1900 and a right edge of 1920, x goes from 1733 to 1704, so dx is
  // -29.
  int x = anchorPoint.x - tailPoints_[1].x;
  int y = anchorPoint.y - tailPoints_[1].y;
  int dx = 0;
  if (x < workArea_.left) dx = workArea_.left - x;
  else if (x + W >= workArea_.right) dx = workArea_.right - W - x;
  x += dx;
  if (y + T < workArea_.top) y = workArea_.top - T;
  else if (y + H - T >= workArea_.bottom) y -= (y + H - T) - workArea_.bottom;
  // The tip moves against the window's shift and so stays on the anchor: 167 + 29 = 196, and 1704
  // + 196 = 1900. With MoveTipOnly the two base corners go along and the tail keeps its form;
  // otherwise it slants.
  tailPoints_[1].x -= dx;
  if (options_ & MoveTipOnly) {
    tailPoints_[0].x -= dx;
    tailPoints_[2].x -= dx;
  }

  ::MoveWindow(m_hWnd, x, y, W, H, TRUE);
  // A rectangle of zero width is filled from the first placement; later placements leave it as it
  // is.
  if (keepOpenRect.right - keepOpenRect.left == 0) ::GetWindowRect(m_hWnd, &keepOpenRect);

  HRGN region = MakeRegion(W, H, quadrant_);
  // An unchanged outline is not set again, which saves a redraw.
  if (!region_ || !EqualRgn(region, region_)) {
    if (region_) DeleteObject(region_);
    region_ = region;
    // The system owns a region once SetWindowRgn has taken it, so it gets a copy and region_ stays
    // ours for framing and hit tests.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(copy, region_, nullptr, RGN_COPY);
    ::SetWindowRgn(m_hWnd, copy, TRUE);
    ::UpdateWindow(m_hWnd);
  } else {
    DeleteObject(region);
  }
}

// The client area in window coordinates, by the same arithmetic as OnNcCalcSize; the two must
// agree. A window of 216 by 100 with the tail on top gives (8, 28) to (208, 92), the 200 by 64
// measured.
RECT CBalloonHelp::ClientInWindow() const {
  RECT w{};
  ::GetWindowRect(m_hWnd, &w);
  RECT r{margin_, margin_, (w.right - w.left) - margin_, (w.bottom - w.top) - margin_};
  if (quadrant_ < 2) r.top += tail_;
  else r.bottom -= tail_;
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

RECT CBalloonHelp::CloseRect() const {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  return CloseRectIn(client);
}

// Pressed takes precedence over hot in the themed drawing; the plain one passes all the bits on.
void CBalloonHelp::DrawClose(HDC dc, UINT state) {
  RECT r = CloseRect();
  if (Themed()) {
    try {
      int themeState = (state & kClosePressed) ? TTCS_PRESSED : (state & DFCS_HOT) ? TTCS_HOT : TTCS_NORMAL;
      ThemeCall(DrawThemeBackground(tooltipTheme_.Get(m_hWnd), dc, TTP_CLOSE, themeState, &r, nullptr),
                L"Error calling UxThemeDLL::DrawThemeBackground().");
      return;
    } catch (const XWYK&) {
    }
  }
  DrawFrameControl(dc, &r, DFC_CAPTION, DFCS_CAPTIONCLOSE | state);
}

// Paints body, tail and frame in window coordinates, so the device context's origin must be the
// window's corner.
void CBalloonHelp::DrawNonClient(HDC dc) {
  RECT w{};
  ::GetWindowRect(m_hWnd, &w);
  RECT all{0, 0, w.right - w.left, w.bottom - w.top};
  RECT client = ClientInWindow();
  int saved = SaveDC(dc);
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  if (Themed()) {
    try {
      HTHEME theme = tooltipTheme_.Get(m_hWnd);
      static const int kStemStates[4] = {3, 1, 6, 4};
      // Lifts the exclusion of the client area: the themed body has to lie under it too, because
      // DrawClient paints no background of its own when themed.
      RestoreDC(dc, saved);
      saved = SaveDC(dc);
      ThemeCall(DrawThemeBackground(theme, dc, TTP_BALLOON, TTBS_NORMAL, &bodyRect_, nullptr),
                L"Error calling UxThemeDLL::DrawThemeBackground().");
      if (!IsRectEmpty(&stemRect_))
        ThemeCall(DrawThemeBackground(theme, dc, TTP_BALLOONSTEM, kStemStates[quadrant_], &stemRect_, nullptr),
                  L"Error calling UxThemeDLL::DrawThemeBackground().");
      RestoreDC(dc, saved);
      return;
    } catch (const XWYK&) {
    }
  }
  HBRUSH back = CreateSolidBrush(BackColor());
  FillRect(dc, &all, back);
  DeleteObject(back);
  if (region_) {
    HBRUSH frame = CreateSolidBrush(TextColor());
    FrameRgn(dc, region_, frame, 1, 1);
    DeleteObject(frame);
    if (options_ & ShowInnerShadow) {
      // The copy is moved by 1 to the lower right for the light ring, then back by 2, so the dark
      // ring lies 1 to the upper left of the outline.
      HRGN moved = CreateRectRgn(0, 0, 0, 0);
      CombineRgn(moved, region_, nullptr, RGN_COPY);
      OffsetRgn(moved, 1, 1);
      HBRUSH light = CreateSolidBrush(Channels(BackColor(), TextColor(), true));
      FrameRgn(dc, moved, light, 2, 2);
      DeleteObject(light);
      OffsetRgn(moved, -2, -2);
      HBRUSH dark = CreateSolidBrush(Channels(BackColor(), TextColor(), false));
      FrameRgn(dc, moved, dark, 2, 2);
      DeleteObject(dark);
      DeleteObject(moved);
    }
  }
  RestoreDC(dc, saved);
}

// Themed text goes straight onto the body already painted. The plain way puts background and text
// together in a bitmap and copies it in one step, which avoids flicker.
void CBalloonHelp::DrawClient(HDC dc) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  if (Themed()) {
    SIZE header = Header(dc, &client, true);
    Content(dc, header.cy + margin_, &client, true);
    return;
  }
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
  HGDIOBJ old = SelectObject(mem, bitmap);
  HBRUSH back = CreateSolidBrush(BackColor());
  FillRect(mem, &client, back);
  DeleteObject(back);
  SIZE header = Header(mem, &client, true);
  Content(mem, header.cy + margin_, &client, true);
  BitBlt(dc, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
  // The bitmap has to be out of the device context before it can be deleted.
  SelectObject(mem, old);
  DeleteObject(bitmap);
  DeleteDC(mem);
}

// Reserves the margins and the tail's strip as non-client area. It depends on quadrant_, which
// Reposition sets before it moves the window. With a nonzero wParam the rectangle is the first one
// in NCCALCSIZE_PARAMS.
LRESULT CBalloonHelp::OnNcCalcSize(UINT, WPARAM wParam, LPARAM lParam, BOOL&) {
  RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  r->left += margin_;
  r->right -= margin_;
  r->top += margin_;
  r->bottom -= margin_;
  if (quadrant_ < 2) r->top += tail_;
  else r->bottom -= tail_;
  // The window starts out empty, so taking the margins off would turn the rectangle inside out.
  if (r->right < r->left) r->right = r->left;
  if (r->bottom < r->top) r->bottom = r->top;
  return 0;
}

LRESULT CBalloonHelp::OnNcPaint(UINT, WPARAM, LPARAM, BOOL&) {
  HDC dc = ::GetWindowDC(m_hWnd);
  DrawNonClient(dc);
  ::ReleaseDC(m_hWnd, dc);
  return 0;
}

LRESULT CBalloonHelp::OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&) {
  // A device context handed over by the sender is drawn on directly, without BeginPaint.
  if (wParam) {
    DrawClient(reinterpret_cast<HDC>(wParam));
    return 0;
  }
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  DrawClient(dc);
  ::EndPaint(m_hWnd, &ps);
  return 0;
}

LRESULT CBalloonHelp::OnPrint(UINT, WPARAM wParam, LPARAM lParam, BOOL&) {
  HDC dc = reinterpret_cast<HDC>(wParam);
  if (lParam & PRF_NONCLIENT) {
    RECT client = ClientInWindow();
    POINT old;
    // The given origin is the client's corner, while DrawNonClient counts from the window's, so
    // the origin moves up and left for that part and is put back before the client is drawn.
    OffsetViewportOrgEx(dc, -client.left, -client.top, &old);
    DrawNonClient(dc);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
  }
  if (lParam & PRF_CLIENT) DrawClient(dc);
  return 0;
}

// With the capture held, points from anywhere arrive. The region test also rules out the corners
// and the empty strip beside the tail.
bool CBalloonHelp::IsOverBalloon(POINT client) const {
  POINT screen = client;
  ::ClientToScreen(m_hWnd, &screen);
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  if (!PtInRect(&window, screen)) return false;
  return !region_ || PtInRegion(region_, screen.x - window.left, screen.y - window.top);
}

// Accepts the two schemes in upper or lower case, and only with at least one character after them.
bool CBalloonHelp::IsWebAddress(const std::wstring& address) {
  auto startsWith = [&](const wchar_t* scheme) {
    const std::size_t n = std::wcslen(scheme);
    if (address.size() <= n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (std::towlower(wint_t(address[i])) != wint_t(scheme[i])) return false;
    return true;
  };
  return startsWith(L"http://") || startsWith(L"https://");
}

// Takes screen coordinates. KeepOpenRectOnly decides alone; otherwise the balloon's own rectangle
// may count, and last a square around the starting cursor position. With a tolerance of 4 and a
// start at x 100, 96 to 104 pass.
bool CBalloonHelp::IsInKeepOpenArea(POINT pt) {
  if (options_ & KeepOpenRectOnly) return !IsRectEmpty(&keepOpenRect) && PtInRect(&keepOpenRect, pt);
  if (options_ & AcceptOwnRect) {
    RECT r{};
    ::GetWindowRect(m_hWnd, &r);
    InflateRect(&r, tolerance, tolerance);
    // Stretches the rectangle to the height where the cursor started, so that it can travel to the
    // balloon without closing it. PtInRect leaves out the bottom edge, hence the + 1.
    r.top = std::min<LONG>(r.top, start_.y);
    r.bottom = std::max<LONG>(r.bottom, start_.y + 1);
    if (PtInRect(&r, pt)) return true;
  }
  return std::abs(pt.x - start_.x) <= tolerance && std::abs(pt.y - start_.y) <= tolerance;
}

// Also called by the button handler and the hover timer, so the close button and the pointer shape
// are brought up to date in one place.
void CBalloonHelp::OnMouseMove(POINT client) {
  if (options_ & CloseOnMouseMove) {
    POINT cursor;
    GetCursorPos(&cursor);
    if (!IsInKeepOpenArea(cursor)) {
      Hide();
      return;
    }
  }
  if (options_ & ShowCloseButton) {
    RECT r = CloseRect();
    // Kept while the pointer strays off the button, so returning to it before the release still
    // closes the balloon.
    UINT pressed = closeState_ & kClosePressed;
    HDC dc = ::GetDC(m_hWnd);
    if (PtInRect(&r, client)) {
      closeState_ = DFCS_HOT | pressed;
      DrawClose(dc, closeState_);
      ::SetTimer(m_hWnd, kHoverTimer, 100, nullptr);
    } else {
      closeState_ = DFCS_FLAT | pressed;
      DrawClose(dc, DFCS_FLAT);
    }
    ::ReleaseDC(m_hWnd, dc);
  }
  if (options_ & ShowLink) {
    bool over = !IsRectEmpty(&linkRect_) && PtInRect(&linkRect_, client);
    SetCursor(LoadCursorW(nullptr, over ? IDC_HAND : IDC_ARROW));
  }
}

LRESULT CBalloonHelp::OnMouseMoveMsg(UINT, WPARAM, LPARAM lParam, BOOL&) {
  OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  return 0;
}

// Pressing the close button only arms it; OnLButtonUp acts on it. The capture ensures that the
// release arrives even outside the window.
LRESULT CBalloonHelp::OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&) {
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (options_ & (CloseOnLButtonDown | CloseOnMButtonDown | CloseOnRButtonDown)) {
    Hide();
    return 0;
  }
  RECT close = CloseRect();
  if ((options_ & ShowCloseButton) && PtInRect(&close, pt)) {
    closeState_ |= kClosePressed;
    ::SetCapture(m_hWnd);
    OnMouseMove(pt);
  } else if ((options_ & ShowLink) && PtInRect(&linkRect_, pt)) {
    ::SetCapture(m_hWnd);
    OnMouseMove(pt);
  }
  return 0;
}

LRESULT CBalloonHelp::OnLButtonUp(UINT, WPARAM, LPARAM lParam, BOOL&) {
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if ((options_ & ShowCloseButton) && (closeState_ & kClosePressed)) {
    RECT close = CloseRect();
    // Closing needs both the press and the release on the button; a release elsewhere cancels it.
    bool over = PtInRect(&close, pt) != FALSE;
    ReleaseCapture();
    closeState_ = 0;
    if (over) Hide();
  } else if ((options_ & ShowLink) && !IsRectEmpty(&linkRect_)) {
    bool inside = PtInRect(&linkRect_, pt) != FALSE;
    ReleaseCapture();
    if (inside) {
      // Hide only posts WM_CLOSE, so the callback member can still be read after it.
      Hide();
      if (linkCallback) linkCallback();
    }
  } else if (!address_.empty() && IsOverBalloon(pt)) {
    // The balloon holds the capture: only a release over it opens the address,
    // and only a web address is handed to the shell.
    const bool web = IsWebAddress(address_);
    Hide();
    if (web) ShellExecuteW(m_hWnd, nullptr, address_.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
  return 0;
}

// Losing the capture ends a press in progress, so a later release no longer closes the balloon.
LRESULT CBalloonHelp::OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&) {
  if (options_ & ShowCloseButton) {
    closeState_ = 0;
    HDC dc = ::GetDC(m_hWnd);
    DrawClose(dc, DFCS_FLAT);
    ::ReleaseDC(m_hWnd, dc);
  }
  return 0;
}

// The hover timer runs once and looks up the cursor itself, so the button loses its highlight even
// if no mouse message reports the leaving; OnMouseMove starts it again while the pointer stays on
// the button.
LRESULT CBalloonHelp::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
  if (wParam == kHoverTimer) {
    ::KillTimer(m_hWnd, kHoverTimer);
    POINT pt;
    GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    OnMouseMove(pt);
  } else if (wParam == kTimeoutTimer) {
    ::KillTimer(m_hWnd, kTimeoutTimer);
    Hide();
  } else {
    handled = FALSE;
  }
  return 0;
}

LRESULT CBalloonHelp::OnActivateApp(UINT, WPARAM wParam, LPARAM, BOOL&) {
  // A zero wParam means that the application is being deactivated.
  if (!wParam && (options_ & CloseOnAppDeactivate)) Hide();
  return 0;
}

// The cached handles belong to the former theme; the next Get opens new ones.
LRESULT CBalloonHelp::OnThemeChanged(UINT, WPARAM, LPARAM, BOOL&) {
  try {
    tooltipTheme_.Close();
    textTheme_.Close();
  } catch (const XWYK&) {
  }
  return 0;
}

LRESULT CBalloonHelp::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
  if (GetCapture() == m_hWnd) ReleaseCapture();
  handled = FALSE;
  return 0;
}

// Takes the window off the screen at once but leaves its destruction to the posted WM_CLOSE.
// Destroying it here could delete the object while a calling handler still uses its members.
void CBalloonHelp::Hide() {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return;
  bool done = false;
  if (!(options_ & DisableFadeOut) && FadeAllowed())
    done = ::AnimateWindow(m_hWnd, fadeTime_, AW_HIDE | AW_BLEND) != FALSE;
  if (!done) ::ShowWindow(m_hWnd, SW_HIDE);
  ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

// Pixels in the mask colour become transparent. The image list takes a copy, so the caller still
// owns the bitmap. A null bitmap removes the icon, and the balloon is laid out again either way.
void CBalloonHelp::SetIconFromBitmap(HBITMAP bitmap, COLORREF mask) {
  if (icon_) ImageList_Destroy(icon_);
  icon_ = nullptr;
  BITMAP info{};
  if (bitmap && GetObjectW(bitmap, sizeof info, &info)) {
    icon_ = ImageList_Create(info.bmWidth, info.bmHeight, ILC_COLOR24 | ILC_MASK, 1, 0);
    if (icon_) ImageList_AddMasked(icon_, bitmap, mask);
  }
  Reposition();
}

void CBalloonHelp::SetIconFromStock(int stockIconId) {
  if (icon_) ImageList_Destroy(icon_);
  icon_ = nullptr;
  SHSTOCKICONINFO sii{};
  sii.cbSize = sizeof sii;
  if (FAILED(SHGetStockIconInfo(static_cast<SHSTOCKICONID>(stockIconId), SHGSI_ICON, &sii)) || !sii.hIcon) {
    Reposition();
    return;
  }
  ULONGLONG dpi = GetMonitorDpi(m_hWnd);
  // 16 pixels at 96 dpi; 144 dpi gives 24.
  int w = static_cast<int>(16 * (dpi & 0xFFFFFFFFu) / 96), h = static_cast<int>(16 * (dpi >> 32) / 96);
  HDC screen = ::GetDC(nullptr);
  HDC big = CreateCompatibleDC(screen), small = CreateCompatibleDC(screen);
  HBITMAP bigBitmap = CreateCompatibleBitmap(screen, 32, 32);
  HBITMAP smallBitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ oldBig = SelectObject(big, bigBitmap), oldSmall = SelectObject(small, smallBitmap);
  RECT all{0, 0, 32, 32};
  // The icon is drawn over the balloon's colour, which is then passed as the mask colour, so its
  // surroundings turn transparent.
  HBRUSH back = CreateSolidBrush(BackColor());
  FillRect(big, &all, back);
  DeleteObject(back);
  DrawIconEx(big, 0, 0, sii.hIcon, 32, 32, 0, nullptr, DI_NORMAL);
  SetStretchBltMode(small, HALFTONE);
  StretchBlt(small, 0, 0, w, h, big, 0, 0, 32, 32, SRCCOPY);
  // Both bitmaps must leave their device contexts before they are used in an image list or
  // deleted.
  SelectObject(big, oldBig);
  SelectObject(small, oldSmall);
  DeleteDC(big);
  DeleteDC(small);
  ::ReleaseDC(nullptr, screen);
  // An icon obtained with SHGSI_ICON belongs to the caller.
  DestroyIcon(sii.hIcon);
  DeleteObject(bigBitmap);
  SetIconFromBitmap(smallBitmap, BackColor());
  DeleteObject(smallBitmap);
}

}  // namespace WTL
