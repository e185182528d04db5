// The built-in flat theme: plain fills and one-pixel borders in fixed colours.
#include "platform/win32/uxtheme.h"

#include <atomic>
#include <cwctype>
#include <map>
#include <mutex>
#include <string>

#include "platform/win32/gdi_internal.h"
#include "platform/win32/testhooks/theme_hooks.h"

namespace {

// Hands out theme handles by class name and answers drawing, colour and size requests for them
// without any theme file. OpenThemeData stores a Theme in g_themes, and the calls that take a
// handle look it up there, so a pointer that is not in the map is refused and never dereferenced.
// LookFor turns class, part and state into colours for both the queries and the drawing, which
// keeps the two in agreement. g_mutex guards both maps; the on/off switch is atomic and is read
// without it.
enum class Cls { Button, Tooltip, TextStyle, Toolbar, Window, Tab, Other };

struct Theme {
  Cls cls;
  std::wstring name;
  int dpi;
};

std::atomic<bool> g_active{true};
std::mutex g_mutex;
// The key is the address that callers hold as their HTHEME; the value owns the object, so erasing
// an entry frees it.
std::map<const Theme*, std::unique_ptr<Theme>> g_themes;
std::map<HWND, DWORD> g_textures;

// The lock covers only the lookup, so the theme must stay open for as long as the caller uses the
// result.
Theme* AsTheme(HTHEME h) {
  std::lock_guard<std::mutex> g(g_mutex);
  auto it = g_themes.find(static_cast<const Theme*>(h));
  return it == g_themes.end() ? nullptr : it->second.get();
}

// Colour 0 is black, so a missing fill or border needs its own flag. Entries that give three
// colours leave both flags true.
struct Look {
  COLORREF fill, border, text;
  bool hasFill = true, hasBorder = true;
};

// Does not fail: a part or state without its own entry gets the default look of its class.
Look LookFor(const Theme& t, int part, int state) {
  switch (t.cls) {
    case Cls::Button:
      if (part == BP_PUSHBUTTON || part == BP_USERBUTTON) {
        switch (state) {
          case PBS_HOT: return {RGB(229, 241, 251), RGB(0, 120, 215), RGB(0, 0, 0)};
          case PBS_PRESSED: return {RGB(204, 228, 247), RGB(0, 84, 153), RGB(0, 0, 0)};
          case PBS_DISABLED: return {RGB(204, 204, 204), RGB(191, 191, 191), RGB(131, 131, 131)};
          case PBS_DEFAULTED: return {RGB(225, 225, 225), RGB(0, 120, 215), RGB(0, 0, 0)};
          default: return {RGB(225, 225, 225), RGB(173, 173, 173), RGB(0, 0, 0)};
        }
      }
      if (part == BP_GROUPBOX) return {0, RGB(220, 220, 220), RGB(0, 0, 0), false, true};
      return {RGB(255, 255, 255), RGB(51, 51, 51), RGB(0, 0, 0)};
    case Cls::Tooltip:
      // The close button has no border and gets a fill only once its state leaves TTCS_NORMAL. Its
      // text colour is used for the cross.
      if (part == TTP_CLOSE)
        return {state == TTCS_PRESSED ? RGB(204, 204, 204) : RGB(232, 232, 232), 0, RGB(64, 64, 64),
                state != TTCS_NORMAL, false};
      if (part == TTP_BALLOONTITLE || part == TTP_STANDARDTITLE) return {0, 0, RGB(0, 51, 153), false, false};
      return {RGB(255, 255, 255), RGB(118, 118, 118), part == TTP_BALLOON && state == TTBS_LINK ? RGB(0, 102, 204) : RGB(87, 87, 87)};
    case Cls::TextStyle:
      if (part == TEXT_HYPERLINKTEXT)
        return {0, 0, state == TS_HYPERLINK_DISABLED ? RGB(109, 109, 109) : RGB(0, 102, 204), false, false};
      if (part == TEXT_MAININSTRUCTION) return {0, 0, RGB(0, 51, 153), false, false};
      return {0, 0, RGB(0, 0, 0), false, false};
    case Cls::Toolbar:
      switch (state) {
        case TS_HOT: return {RGB(229, 243, 255), RGB(204, 232, 255), RGB(0, 0, 0)};
        case TS_PRESSED:
        case TS_HOTCHECKED: return {RGB(204, 232, 255), RGB(153, 209, 255), RGB(0, 0, 0)};
        case TS_CHECKED: return {RGB(204, 232, 255), RGB(153, 209, 255), RGB(0, 0, 0)};
        case TS_DISABLED: return {0, 0, RGB(131, 131, 131), false, false};
        default: return {0, 0, RGB(0, 0, 0), false, false};
      }
    case Cls::Tab: return {RGB(255, 255, 255), RGB(217, 217, 217), RGB(0, 0, 0)};
    // Cls::Window and Cls::Other end here. The system colours are read on each call, not stored
    // with the theme.
    default: return {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW), RGB(0, 0, 0)};
  }
}

// The stem triangle for a stem state, inside the rectangle.
void StemPoints(int state, const RECT& r, POINT out[3]) {
  // Relies on the numeric order of the stem states: those pointing up come first and end with
  // TTBSS_POINTINGUPRIGHTWALL. The base lies on the side opposite the tip.
  bool up = state <= TTBSS_POINTINGUPRIGHTWALL;
  int base = up ? r.bottom : r.top, tip = up ? r.top : r.bottom;
  switch (state) {
    case TTBSS_POINTINGUPLEFTWALL:
    case TTBSS_POINTINGDOWNLEFTWALL:
      // The tip stands over a corner of the base. For the rectangle 0, 0, 20, 10 pointing up this
      // gives (0,0), (0,10), (20,10); the centred case moves the tip to (10,0).
      out[0] = {r.left, tip};
      out[1] = {r.left, base};
      out[2] = {r.right, base};
      break;
    case TTBSS_POINTINGUPRIGHTWALL:
    case TTBSS_POINTINGDOWNRIGHTWALL:
      out[0] = {r.right, tip};
      out[1] = {r.left, base};
      out[2] = {r.right, base};
      break;
    default:
      out[0] = {(r.left + r.right) / 2, tip};
      out[1] = {r.left, base};
      out[2] = {r.right, base};
      break;
  }
}

// The device's resolution wins over the theme's, and 96 is the fallback. MulDiv rounds to nearest:
// 13 at 144 dpi is 19.5 and becomes 20.
int Scale(int v, HDC hdc, const Theme& t) {
  int dpi = hdc ? GetDeviceCaps(hdc, LOGPIXELSY) : t.dpi;
  return MulDiv(v, dpi > 0 ? dpi : 96, 96);
}

}  // namespace

// Switching off stops new handles only; those already open still draw and answer queries.
void win32::testhooks::SetThemesActive(bool active) { g_active = active; }
// Leaves g_themes alone, so handles opened earlier stay valid.
void win32::testhooks::ResetTheme() {
  g_active = true;
  std::lock_guard<std::mutex> g(g_mutex);
  g_textures.clear();
}

BOOL IsAppThemed() { return g_active ? TRUE : FALSE; }
BOOL IsThemeActive() { return g_active ? TRUE : FALSE; }

HTHEME OpenThemeData(HWND, LPCWSTR classList) {
  if (!g_active || !classList) return nullptr;
  static const std::pair<const wchar_t*, Cls> known[] = {
      {L"BUTTON", Cls::Button},   {L"TOOLTIP", Cls::Tooltip}, {L"TEXTSTYLE", Cls::TextStyle},
      {L"TOOLBAR", Cls::Toolbar}, {L"WINDOW", Cls::Window},   {L"TAB", Cls::Tab},
      {L"SCROLLBAR", Cls::Other}, {L"EDIT", Cls::Other},      {L"COMBOBOX", Cls::Other},
      {L"HEADER", Cls::Other},    {L"REBAR", Cls::Other},     {L"STATUS", Cls::Other},
  };
  std::wstring list = classList;
  size_t start = 0;
  // <= lets the empty piece after a final semicolon through: for "A;" start reaches 2, the size,
  // where substr still gives an empty string.
  while (start <= list.size()) {
    size_t end = list.find(L';', start);
    std::wstring name = list.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    std::wstring upper;
    // Drops spaces and ignores case, so " Button" matches BUTTON.
    for (wchar_t c : name)
      if (c != L' ') upper += (wchar_t)std::towupper(c);
    for (auto& [n, cls] : known)
      if (upper == n) {
        // The first known name in the list wins: "Foo;Toolbar;Button" opens the toolbar theme.
        // Each call makes a new object, so each handle needs its own CloseThemeData.
        auto t = std::make_unique<Theme>(Theme{cls, upper, 96});
        // Taken before the move, which leaves t empty.
        Theme* raw = t.get();
        std::lock_guard<std::mutex> g(g_mutex);
        g_themes[raw] = std::move(t);
        return raw;
      }
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  // Set only when no name in the list matched; the early return above leaves the last error as it
  // was.
  SetLastError(1168);  // not found
  return nullptr;
}

HRESULT CloseThemeData(HTHEME theme) {
  std::lock_guard<std::mutex> g(g_mutex);
  return g_themes.erase(static_cast<const Theme*>(theme)) ? S_OK : E_HANDLE;
}

BOOL IsThemePartDefined(HTHEME theme, int part, int) { return AsTheme(theme) && part > 0; }

HRESULT GetThemeColor(HTHEME theme, int part, int state, int prop, COLORREF* out) {
  Theme* t = AsTheme(theme);
  if (!t || !out) return E_INVALIDARG;
  Look l = LookFor(*t, part, state);
  switch (prop) {
    // The colour is written even when the answer is E_FAIL, so callers must check the result and
    // not the value.
    case TMT_FILLCOLOR: *out = l.fill; return l.hasFill ? S_OK : E_FAIL;
    case TMT_BORDERCOLOR: *out = l.border; return l.hasBorder ? S_OK : E_FAIL;
    case TMT_TEXTCOLOR: *out = l.text; return S_OK;
    default: return E_INVALIDARG;
  }
}

HRESULT DrawThemeBackground(HTHEME theme, HDC hdc, int part, int state, const RECT* rc, const RECT* clip) {
  Theme* t = AsTheme(theme);
  if (!t || !rc || !win32::gdi::AsDc(hdc)) return E_INVALIDARG;
  // Saved before clipping, so that RestoreDC also removes the clip and the caller's DC comes back
  // unchanged.
  int saved = SaveDC(hdc);
  if (clip) IntersectClipRect(hdc, clip->left, clip->top, clip->right, clip->bottom);
  Look l = LookFor(*t, part, state);
  if (t->cls == Cls::Tooltip && part == TTP_BALLOONSTEM) {
    POINT pts[3];
    StemPoints(state, *rc, pts);
    HBRUSH b = CreateSolidBrush(l.fill);
    HPEN p = CreatePen(PS_SOLID, 1, l.border);
    HGDIOBJ ob = SelectObject(hdc, b), op = SelectObject(hdc, p);
    Polygon(hdc, pts, 3);
    // The old objects go back first, because GDI objects should not be deleted while selected into
    // a DC.
    SelectObject(hdc, ob);
    SelectObject(hdc, op);
    DeleteObject(b);
    DeleteObject(p);
  } else if (t->cls == Cls::Tooltip && part == TTP_CLOSE) {
    if (l.hasFill) {
      HBRUSH b = CreateSolidBrush(l.fill);
      FillRect(hdc, rc, b);
      DeleteObject(b);
    }
    HPEN p = CreatePen(PS_SOLID, 1, l.text);
    HGDIOBJ op = SelectObject(hdc, p);
    // Each arm of the cross is a quarter of the shorter side, at least 2. A 16 by 16 rectangle at
    // the origin gives k = 4 around (8,8).
    int k = std::max<LONG>(2, std::min(rc->right - rc->left, rc->bottom - rc->top) / 4);
    int cx = (rc->left + rc->right) / 2, cy = (rc->top + rc->bottom) / 2;
    MoveToEx(hdc, cx - k, cy - k, nullptr);
    // LineTo leaves out its end point, hence the extra 1: with k = 4 around (8,8) the line to
    // (13,13) colours 4 to 12.
    LineTo(hdc, cx + k + 1, cy + k + 1);
    MoveToEx(hdc, cx + k, cy - k, nullptr);
    LineTo(hdc, cx - k - 1, cy + k + 1);
    SelectObject(hdc, op);
    DeleteObject(p);
  } else {
    if (l.hasFill) {
      HBRUSH b = CreateSolidBrush(l.fill);
      FillRect(hdc, rc, b);
      DeleteObject(b);
    }
    // Drawn after the fill, which covers the whole rectangle and would otherwise hide the border.
    if (l.hasBorder) {
      HBRUSH b = CreateSolidBrush(l.border);
      FrameRect(hdc, rc, b);
      DeleteObject(b);
    }
  }
  RestoreDC(hdc, saved);
  return S_OK;
}

HRESULT DrawThemeText(HTHEME theme, HDC hdc, int part, int state, LPCWSTR text, int count, DWORD flags, DWORD,
                      const RECT* rc) {
  Theme* t = AsTheme(theme);
  if (!t || !rc || !text || !win32::gdi::AsDc(hdc)) return E_INVALIDARG;
  Look l = LookFor(*t, part, state);
  int saved = SaveDC(hdc);
  SetTextColor(hdc, l.text);
  SetBkMode(hdc, TRANSPARENT);
  RECT r = *rc;
  // DT_CALCRECT is removed because with it DrawTextW would measure and draw nothing.
  DrawTextW(hdc, text, count, &r, flags & ~(DWORD)DT_CALCRECT);
  if (t->cls == Cls::TextStyle && part == TEXT_HYPERLINKTEXT && state == TS_HYPERLINK_HOT) {
    RECT calc = *rc;
    DrawTextW(hdc, text, count, &calc, flags | DT_CALCRECT);
    // Underlines a hot link with the last pixel row of the measured text: a measured bottom of 20
    // fills row 19.
    RECT line{calc.left, calc.bottom - 1, calc.right, calc.bottom};
    HBRUSH b = CreateSolidBrush(l.text);
    FillRect(hdc, &line, b);
    DeleteObject(b);
  }
  RestoreDC(hdc, saved);
  return S_OK;
}

HRESULT GetThemeTextExtent(HTHEME theme, HDC hdc, int, int, LPCWSTR text, int count, DWORD flags,
                           const RECT* bounding, RECT* out) {
  if (!AsTheme(theme) || !text || !out || !win32::gdi::AsDc(hdc)) return E_INVALIDARG;
  RECT r = bounding ? *bounding : RECT{0, 0, 0x7FFF, 0x7FFF};
  // Without a bounding rectangle there is no width to wrap at, so wrapping is turned off and the
  // text is measured against a very large area.
  if (!bounding) flags &= ~(DWORD)DT_WORDBREAK;
  DrawTextW(hdc, text, count, &r, flags | DT_CALCRECT);
  *out = r;
  return S_OK;
}

HRESULT GetThemePartSize(HTHEME theme, HDC hdc, int part, int, const RECT* rc, THEMESIZE kind, SIZE* out) {
  Theme* t = AsTheme(theme);
  if (!t || !out) return E_INVALIDARG;
  int w = 0, h = 0;
  switch (t->cls) {
    case Cls::Tooltip:
      if (part == TTP_CLOSE) w = h = 10;
      else if (part == TTP_BALLOONSTEM) w = h = 21;
      else return E_NOTIMPL;
      break;
    case Cls::Button:
      if (part == BP_CHECKBOX || part == BP_RADIOBUTTON) w = h = 13;
      else w = h = 1;
      break;
    default:
      w = h = 1;
      break;
  }
  w = Scale(w, hdc, *t);
  h = Scale(h, hdc, *t);
  // The limit applies after scaling: the tooltip close button is 10, becomes 15 at 144 dpi, and a
  // rectangle 12 wide cuts it to 12.
  if (kind == TS_DRAW && rc) {
    w = std::min<LONG>(w, rc->right - rc->left);
    h = std::min<LONG>(h, rc->bottom - rc->top);
  }
  *out = {w, h};
  return S_OK;
}

// The caller owns the new region and must delete it. The stem uses the same StemPoints as the
// drawing, so both have the same outline.
HRESULT GetThemeBackgroundRegion(HTHEME theme, HDC, int part, int state, const RECT* rc, HRGN* out) {
  Theme* t = AsTheme(theme);
  if (!t || !rc || !out) return E_INVALIDARG;
  if (t->cls == Cls::Tooltip && part == TTP_BALLOONSTEM) {
    POINT pts[3];
    StemPoints(state, *rc, pts);
    *out = CreatePolygonRgn(pts, 3, WINDING);
  } else if (t->cls == Cls::Tooltip && part == TTP_BALLOON) {
    *out = CreateRoundRectRgn(rc->left, rc->top, rc->right + 1, rc->bottom + 1, 6, 6);
  } else {
    *out = CreateRectRgnIndirect(rc);
  }
  return *out ? S_OK : E_FAIL;
}

HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC, int, int, const RECT* bounds, RECT* out) {
  if (!AsTheme(theme) || !bounds || !out) return E_INVALIDARG;
  *out = *bounds;
  // Takes 2 pixels off each side at any resolution: 0, 0, 100, 20 becomes 2, 2, 98, 18.
  InflateRect(out, -2, -2);
  return S_OK;
}

HRESULT DrawThemeParentBackground(HWND, HDC hdc, const RECT* rc) {
  if (!win32::gdi::AsDc(hdc)) return E_INVALIDARG;
  RECT r;
  // Without a rectangle, the fill covers the current clip box.
  if (rc) r = *rc;
  else GetClipBox(hdc, &r);
  FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
  return S_OK;
}

HRESULT EnableThemeDialogTexture(HWND hwnd, DWORD flags) {
  if (!hwnd) return E_INVALIDARG;
  std::lock_guard<std::mutex> g(g_mutex);
  // Replaces the earlier flags of the window and does not add to them.
  g_textures[hwnd] = flags;
  return S_OK;
}

BOOL IsThemeDialogTextureEnabled(HWND hwnd) {
  std::lock_guard<std::mutex> g(g_mutex);
  auto it = g_textures.find(hwnd);
  // ETDT_DISABLE wins when both bits are set; a window without an entry counts as not enabled.
  return it != g_textures.end() && (it->second & ETDT_ENABLE) && !(it->second & ETDT_DISABLE);
}

// Accepts any names and stores nothing, so a window's looks stay as they were.
HRESULT SetWindowTheme(HWND, LPCWSTR, LPCWSTR) { return S_OK; }
