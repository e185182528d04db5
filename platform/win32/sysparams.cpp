// The table of system colours and metrics: fixed defaults that tests may change.
#include "platform/win32/sysparams.h"

#include <cmath>
#include <map>

#include "platform/win32/display.h"
#include "platform/win32/gdi_internal.h"

namespace {

// Indexed by COLOR_ number, so the order matters: without the unused slot 25, COLOR_HOTLIGHT and
// all after it would shift by one.
const COLORREF kDefaultColors[OX_SYSCOLOR_COUNT] = {
    RGB(200, 200, 200),  // COLOR_SCROLLBAR
    RGB(0, 0, 0),        // COLOR_BACKGROUND
    RGB(153, 180, 209),  // COLOR_ACTIVECAPTION
    RGB(191, 205, 219),  // COLOR_INACTIVECAPTION
    RGB(240, 240, 240),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(100, 100, 100),  // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(0, 0, 0),        // COLOR_CAPTIONTEXT
    RGB(180, 180, 180),  // COLOR_ACTIVEBORDER
    RGB(244, 247, 252),  // COLOR_INACTIVEBORDER
    RGB(171, 171, 171),  // COLOR_APPWORKSPACE
    RGB(0, 120, 215),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240),  // COLOR_BTNFACE
    RGB(160, 160, 160),  // COLOR_BTNSHADOW
    RGB(109, 109, 109),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105),  // COLOR_3DDKSHADOW
    RGB(227, 227, 227),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(0, 0, 0),        // 25: unused
    RGB(0, 102, 204),    // COLOR_HOTLIGHT
    RGB(185, 209, 234),  // COLOR_GRADIENTACTIVECAPTION
    RGB(215, 228, 242),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 120, 215),    // COLOR_MENUHILIGHT
    RGB(240, 240, 240),  // COLOR_MENUBAR
};

// Made on first request by GetSysColorBrush and null until then.
HBRUSH g_brushes[OX_SYSCOLOR_COUNT] = {};
COLORREF kColors[OX_SYSCOLOR_COUNT];  // the colours in force
// Runs during static initialisation; until then kColors reads as zeros, which is black.
const bool g_colorsReady = [] {
  for (int i = 0; i < OX_SYSCOLOR_COUNT; ++i) kColors[i] = kDefaultColors[i];
  return true;
}();
std::map<int, int>& MetricOverrides() {
  static auto* m = new std::map<int, int>;  // lives as long as the process
  return *m;
}

// Metrics at 96 DPI; the ones that scale are marked.
struct Metric {
  int index;
  int value;
  bool scales;
};
const Metric kMetrics[] = {
    {SM_CXVSCROLL, 17, true},   {SM_CYHSCROLL, 17, true},   {SM_CYCAPTION, 23, true},  {SM_CXBORDER, 1, false},
    {SM_CYBORDER, 1, false},    {SM_CXDLGFRAME, 3, false},  {SM_CYDLGFRAME, 3, false}, {SM_CYVTHUMB, 17, true},
    {SM_CXHTHUMB, 17, true},    {SM_CXICON, 32, true},      {SM_CYICON, 32, true},     {SM_CXCURSOR, 32, true},
    {SM_CYCURSOR, 32, true},    {SM_CYMENU, 20, true},      {SM_CYVSCROLL, 17, true},  {SM_CXHSCROLL, 17, true},
    {SM_CXMIN, 136, true},      {SM_CYMIN, 39, true},       {SM_CXSIZE, 36, true},     {SM_CYSIZE, 22, true},
    {SM_CXFRAME, 4, true},      {SM_CYFRAME, 4, true},      {SM_CXMINTRACK, 136, true}, {SM_CYMINTRACK, 39, true},
    {SM_CXDOUBLECLK, 4, false}, {SM_CYDOUBLECLK, 4, false}, {SM_CXICONSPACING, 75, true}, {SM_CYICONSPACING, 75, true},
    {SM_CXEDGE, 2, false},      {SM_CYEDGE, 2, false},      {SM_CXSMICON, 16, true},   {SM_CYSMICON, 16, true},
    {SM_CYSMCAPTION, 22, true}, {SM_CXMENUCHECK, 15, true}, {SM_CYMENUCHECK, 15, true}, {SM_CXFOCUSBORDER, 1, false},
    {SM_CYFOCUSBORDER, 1, false}, {SM_CXPADDEDBORDER, 4, true},
};

}  // namespace

// An index outside the table gives 0, the same value as black.
DWORD GetSysColor(int index) {
  if (index < 0 || index >= OX_SYSCOLOR_COUNT) return 0;
  return kColors[index];
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= OX_SYSCOLOR_COUNT) return nullptr;
  // Held over both test and creation, so two threads cannot each make a brush for one index.
  std::lock_guard<std::recursive_mutex> g(win32::gdi::Lock());
  if (!g_brushes[index]) {
    auto* b = new win32::gdi::Brush;
    b->lb = {BS_SOLID, kColors[index], 0};
    b->stock = true;
    g_brushes[index] = reinterpret_cast<HBRUSH>(win32::gdi::Register(b));
  }
  return g_brushes[index];
}

// Looks in three places in turn: screen sizes and the monitor count from the display table, then
// the overrides, then kMetrics. Overrides therefore cannot change the screen metrics, and they are
// returned as set, without scaling to dpi. An unknown index gives 0.
int GetSystemMetricsForDpi(int index, UINT dpi) {
  auto mons = win32::display::Monitors();
  RECT area = mons.empty() ? RECT{0, 0, 1920, 1080} : mons[0].area;
  RECT virt = area;
  // Grows to the rectangle around all monitors: two of 1920 by 1080 side by side make a virtual
  // screen 3840 wide.
  for (auto& m : mons) UnionRect(&virt, &virt, &m.area);
  switch (index) {
    case SM_CXSCREEN: return area.right - area.left;
    case SM_CYSCREEN: return area.bottom - area.top;
    case SM_CXFULLSCREEN: return mons.empty() ? 1920 : mons[0].workArea.right - mons[0].workArea.left;
    case SM_CYFULLSCREEN:
      // The caption height comes from a call to this same function, so its scaling and any
      // override count: a work area 1040 high at 96 DPI gives 1040 - 23 = 1017.
      return (mons.empty() ? 1040 : mons[0].workArea.bottom - mons[0].workArea.top) - GetSystemMetricsForDpi(SM_CYCAPTION, dpi);
    case SM_CXVIRTUALSCREEN: return virt.right - virt.left;
    case SM_CYVIRTUALSCREEN: return virt.bottom - virt.top;
    case SM_CMONITORS: return (int)mons.size();
    default: break;
  }
  if (auto it = MetricOverrides().find(index); it != MetricOverrides().end()) return it->second;
  for (const Metric& m : kMetrics)
    if (m.index == index) return m.scales ? MulDiv(m.value, (int)dpi, 96) : m.value;
  return 0;
}

int GetSystemMetrics(int index) { return GetSystemMetricsForDpi(index, win32::display::SystemDpi()); }

LONG OleTranslateColor(OLE_COLOR color, HPALETTE, COLORREF* out) {
  COLORREF c;
  // The top byte selects the form. 0x80 means a system colour with its index in the low 16 bits,
  // so 0x80000005 is COLOR_WINDOW; 0 is a plain colour, 1 and 2 are palette forms, and the rest
  // are refused.
  if ((color & 0xFF000000u) == 0x80000000u) {
    int index = (int)(color & 0xFFFF);
    if (index >= OX_SYSCOLOR_COUNT) return (LONG)0x80070057;  // E_INVALIDARG
    c = kColors[index];
  } else if ((color & 0xFF000000u) == 0) {
    c = color;
  } else if ((color & 0xFF000000u) == 0x01000000u || (color & 0xFF000000u) == 0x02000000u) {
    c = color & 0x00FFFFFFu;  // palette forms: taken as plain colours
  } else {
    return (LONG)0x80070057;
  }
  // A null out is allowed and leaves just the check of the colour. On failure out is not written.
  if (out) *out = c;
  return 0;
}

namespace win32::sysparams {
void SetColor(int index, COLORREF color) {
  if (index < 0 || index >= OX_SYSCOLOR_COUNT) return;
  std::lock_guard<std::recursive_mutex> g(win32::gdi::Lock());
  kColors[index] = color;
  // Changing the brush in place lets handles already given out paint the new colour. A brush not
  // made yet takes it from kColors when it is created.
  if (auto* b = win32::gdi::AsBrush(g_brushes[index])) b->lb.lbColor = color;  // the stock brush follows
}
// The value applies at every DPI until ClearMetric or ResetTable removes it.
void SetMetric(int index, int value) { MetricOverrides()[index] = value; }
void ClearMetric(int index) { MetricOverrides().erase(index); }
void ResetTable() {
  // Goes through SetColor so that existing brushes return to the defaults as well. Unlike
  // SetSysColors, this sends no WM_SYSCOLORCHANGE and repaints nothing.
  for (int i = 0; i < OX_SYSCOLOR_COUNT; ++i) SetColor(i, kDefaultColors[i]);
  MetricOverrides().clear();
}
}  // namespace win32::sysparams
