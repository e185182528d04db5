// The framework's drag scale: an axis with ticks, number labels and a title
// with units, as a child window or windowless. Its axis runs inside its
// rectangle with a margin at each end (the factory's two first arguments, as
// negative numbers); values map linearly onto it, the high end right or at the
// top. Double-clicking a control resets its range.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "host/framework/services.h"
#include "host/services/HostString.h"
#include "platform/host/IDragScale.h"
#include "platform/win32/paint.h"
#include "platform/win32/sysparams.h"
#include "platform/win32/user.h"
#include "platform/win32/wingdi.h"

namespace nux {

namespace {

constexpr wchar_t kScaleClass[] = L"NuxDragScale";
constexpr int kFontPoints = 8;
constexpr int kTickPoints96 = 4;  // tick length at 96 DPI
constexpr int kMaxTicks = 200;

// The last test refuses two finite ends whose difference overflows, such as 1e308 and -1e308,
// since every later calculation divides by or scales with that difference. A NaN end fails the
// first tests.
bool ValidRange(const ScaleRange& r) {
  return std::isfinite(r.high) && std::isfinite(r.low) && r.high > r.low && std::isfinite(r.high - r.low);
}

// The font of the scale's texts at the DC's resolution; angle in tenths of a degree.
HFONT ScaleFont(HDC metrics, int angle) {
  // The lower bound keeps the height usable when the device reports no resolution.
  const int dpi = std::max(1, GetDeviceCaps(metrics, LOGPIXELSY));
  // A negative height asks for the character height without internal leading: 8 points at 96 DPI
  // give -11. The caller owns the font and must delete it once it is no longer selected.
  return CreateFontW(-MulDiv(kFontPoints, dpi, 72), 0, angle, angle, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                     L"Arial");
}

// One object serves both forms: with window_ set it paints itself on WM_PAINT, without it the host
// calls Draw. Either way placement_ gives the axis its length, so SetPlacement has to come before
// a useful drawing. The window keeps a plain pointer to the object and no reference, so the
// destructor and WM_NCDESTROY each cut the link from their side.
class DragScale final : public IScale, public IDragScale, public IScaleStyle, public IOleWindow {
 public:
  // Margins arrive negated and are stored as pixels: -12 becomes 12, while a positive argument
  // becomes 0. An orientation other than 1 means horizontal.
  DragScale(int startMargin, int endMargin, int id, int orientation)
      : start_(std::max(0, -startMargin)), end_(std::max(0, -endMargin)), id_(id), vertical_(orientation == 1) {}

  // Makes the control window; false when it cannot be made.
  bool CreateWindowIn(HWND parent) {
    RegisterOnce();
    // The object travels as the creation parameter, which WindowProc stores during WM_NCCREATE.
    // The window starts with no size and gets one from SetPlacement.
    window_ = CreateWindowExW(0, kScaleClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                              reinterpret_cast<HMENU>(INT_PTR(id_)), nullptr, this);
    return window_ != nullptr;
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // IUnknown is answered with the IScale base each time, because COM compares objects by that
    // pointer and this class has four IUnknown bases. IOleWindow is offered only while there is a
    // window.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<IScale>()))
      *ppv = static_cast<IScale*>(this);
    else if (IsEqualIID(riid, uuidof<IDragScale>()))
      *ppv = static_cast<IDragScale*>(this);
    else if (IsEqualIID(riid, uuidof<IScaleStyle>()))
      *ppv = static_cast<IScaleStyle*>(this);
    else if (IsEqualIID(riid, uuidof<IOleWindow>()) && window_)
      *ppv = static_cast<IOleWindow*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because the member is gone after the delete.
    const LONG n = --refs_;
    if (n == 0) delete this;
    return ULONG(n);
  }

  // IScale
  HRESULT STDMETHODCALLTYPE GetTransform(double* factor, double* offset) override {
    // The transform is pixel = (value + offset) * factor, counted from the start of the axis and
    // not from the rectangle's edge. For 0 to 10 on 100 pixels, a horizontal scale gets factor 10
    // and offset 0. A vertical one gets factor -10 and offset -10, so that 10 lands on pixel 0 and
    // 0 on pixel 100.
    if (!factor || !offset) return E_POINTER;
    const double length = AxisLength();
    const double span = range_.high - range_.low;
    if (vertical_) {
      *factor = -length / span;
      *offset = -range_.high;
    } else {
      *factor = length / span;
      *offset = -range_.low;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetRange(ScaleRange* range) override {
    if (!range) return E_POINTER;
    *range = range_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTickLayout(double* firstTick, double* spacing) override {
    if (!firstTick || !spacing) return E_POINTER;
    // Unlike GetTransform, the first tick's position includes the start margin. Spacing is
    // negative on a vertical scale: with margin 12, length 200 and range 0 to 10 at 96 DPI the
    // step is 2, the first tick is at 212 and the spacing is -40.
    const double step = TickStep();
    const double first = FirstTick(step);
    double factor = 0, offset = 0;
    GetTransform(&factor, &offset);
    *firstTick = AxisStart() + (first + offset) * factor;
    *spacing = step * factor;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPixelExtent(int* lowest, int* highest) override {
    // Both ends are inclusive, so the axis covers one pixel more than its length.
    if (!lowest || !highest) return E_POINTER;
    *lowest = AxisStart();
    *highest = AxisStart() + int(AxisLength());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PixelToValue(int pixel, double* value) override {
    // Inverts GetTransform, so the pixel counts from the start of the axis, without the margin.
    // The test for a zero factor guards the division.
    if (!value) return E_POINTER;
    double factor = 0, offset = 0;
    GetTransform(&factor, &offset);
    *value = factor != 0 ? pixel / factor - offset : range_.low;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetRange(const ScaleRange* range) override {
    if (!range) return E_POINTER;
    // An invalid range leaves the old one in force and tells nobody.
    if (!ValidRange(*range)) return E_INVALIDARG;
    // An unchanged range ends here, without a repaint or notification.
    if (range->high == range_.high && range->low == range_.low) return S_OK;
    // Observers hear 1 while GetRange still answers the old range, and 2 once the new one is in
    // place. A range that an observer sets during the first call is overwritten by the assignment
    // that follows.
    Notify(1);
    range_ = *range;
    Changed();
    Notify(2);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetTitle(IWYKString* title) override {
    title_ = host::StringText(title);
    Changed();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetUnits(const ScaleUnitRecord* record, IWYKString* units) override {
    // A null record keeps the previous one, whereas the text is replaced on each call.
    if (record) record_ = *record;
    units_ = host::StringText(units);
    Changed();
    Notify(3);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetUnits(ScaleUnitRecord* record, IWYKString** units) override {
    if (record) *record = record_;
    // Either output may be null. Empty units are answered with a null string, still with S_OK.
    if (units) *units = units_.empty() ? nullptr : host::HostStringRep::Create(units_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetPlacement(const RECT* rect) override {
    if (!rect) return E_POINTER;
    // Kept for a window too: DrawInto takes its rectangle from the client area but its axis length
    // from here, so the two must be changed together.
    placement_ = *rect;
    if (window_)
      MoveWindow(window_, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
    // Sent on every call, even when the rectangle is the same.
    Notify(5);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetParts(DWORD parts) override {
    parts_ = parts;
    Changed();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Draw(HDC hdc, HDC measure, VARIANT_BOOL erase) override {
    if (!hdc) return E_INVALIDARG;
    RECT r = placement_;
    // Drawing goes to hdc while the resolution for fonts, ticks and spacing comes from the
    // measuring DC, or from hdc when there is none.
    DrawInto(hdc, measure ? measure : hdc, r, erase != VARIANT_FALSE);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE MeasureExtent(int digits, HDC hdc, HDC measure, int* extent) override {
    if (!extent) return E_POINTER;
    *extent = 0;
    HDC metrics = measure ? measure : hdc;
    if (!metrics) return E_INVALIDARG;
    // This also changes the tick spacing that GetTickLayout reports, since TickStep works with the
    // stored resolution.
    dpi_ = std::max(1, GetDeviceCaps(metrics, LOGPIXELSY));
    HFONT font = ScaleFont(metrics, 0);
    HGDIOBJ old = SelectObject(metrics, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(metrics, &tm);
    SIZE digit{};
    GetTextExtentPoint32W(metrics, L"0", 1, &digit);
    // The font has to be out of the DC before it can be deleted.
    SelectObject(metrics, old);
    DeleteObject(font);
    const int tick = TickLength(metrics), gap = std::max(1, tick / 2), line = int(tm.tmHeight);
    // The thickness across the axis is the sum of what DrawInto stacks: tick, gap, labels, gap,
    // title line, gap. At 96 DPI with a 14 pixel line, a horizontal scale needs 4 + 2 + 14 + 2 +
    // 14 + 2 = 38. The digit count matters only for a vertical scale, whose labels lie across its
    // width.
    if (vertical_)
      *extent = tick + gap + std::max(1, digits) * int(digit.cx) * 6 / 10 + gap + line + gap;
    else
      *extent = tick + gap + line + gap + line + gap;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AddObserver(IDragScaleObserver* observer) override {
    if (!observer) return E_INVALIDARG;
    // The list owns this reference until RemoveObserver or the destructor gives it back. An
    // observer added twice is told twice and must be removed twice.
    observer->AddRef();
    observers_.push_back(observer);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RemoveObserver(IDragScaleObserver* observer) override {
    auto it = std::find(observers_.begin(), observers_.end(), observer);
    // An observer that is not in the list, null included, is answered with S_FALSE and not
    // released.
    if (it == observers_.end()) return S_FALSE;
    observers_.erase(it);
    observer->Release();
    return S_OK;
  }

  // IDragScale
  HRESULT STDMETHODCALLTYPE SetResetRange(const ScaleRange* range) override {
    if (!range) return E_POINTER;
    if (!ValidRange(*range)) return E_INVALIDARG;
    reset_ = *range;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetResetRange(ScaleRange* range) override {
    if (!range) return E_POINTER;
    *range = reset_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ResetRange() override {
    // Needs no check, because SetResetRange admits only valid ranges. Observers hear 4 instead of
    // the pair 1 and 2, even when the range was already the reset range.
    range_ = reset_;
    Changed();
    Notify(4);
    return S_OK;
  }

  // IScaleStyle
  HRESULT STDMETHODCALLTYPE SetStyle(DWORD style) override {
    style_ = style;
    Changed();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetStyle(DWORD* style) override {
    if (!style) return E_POINTER;
    *style = style_;
    return S_OK;
  }

  // IOleWindow
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = window_;
    return window_ ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

 private:
  // Private, so that the object can go only through Release.
  ~DragScale() {
    for (IDragScaleObserver* o : observers_) o->Release();
    if (window_ && IsWindow(window_)) {
      // Cleared first, so that the messages sent by DestroyWindow go to the default procedure and
      // not to an object being destroyed.
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      DestroyWindow(window_);
    }
  }

  // Registered again whenever it is missing (the window registry may have been reset).
  static void RegisterOnce() {
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    // Asking before registering makes the call cheap to repeat for each control.
    if (GetClassInfoExW(nullptr, kScaleClass, &info)) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // Without CS_DBLCLKS no WM_LBUTTONDBLCLK would arrive and the reset would not work. The redraw
    // styles repaint the whole window on a resize, since every tick may move.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &DragScale::WindowProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kScaleClass;
    RegisterClassExW(&wc);
  }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
      // Messages that come before this one find no object and get default handling.
      SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<DragScale*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
      switch (message) {
        case WM_PAINT: {
          PAINTSTRUCT ps{};
          HDC hdc = BeginPaint(window, &ps);
          if (hdc) {
            RECT client{};
            GetClientRect(window, &client);
            self->DrawInto(hdc, hdc, client, true);
          }
          // EndPaint closes the update region's paint cycle even when nothing was drawn.
          EndPaint(window, &ps);
          return 0;
        }
        case WM_ERASEBKGND:
          // Claims the erasing as done, because DrawInto fills the background itself during
          // WM_PAINT; erasing here as well would flicker.
          return 1;
        case WM_LBUTTONDBLCLK:
          self->ResetRange();
          return 0;
        case WM_NCDESTROY:
          // The window can go before the object, for instance with its parent. Forgetting the
          // handle keeps later calls from using a dead one.
          if (self->window_ == window) self->window_ = nullptr;
          break;
        default:
          break;
      }
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  // The scale's own size along and across its axis.
  int Along() const {
    return vertical_ ? placement_.bottom - placement_.top : placement_.right - placement_.left;
  }
  int AxisStart() const { return start_; }
  // The last axis pixel is inclusive, hence the 1: a width of 200 with margins of 10 gives length
  // 179, from pixel 10 to 189. At least 1 is answered, so the transform also works before any
  // placement.
  double AxisLength() const { return std::max(1, Along() - start_ - end_ - 1); }

  // Picks a round step, 1, 2, 2.5, 5 or 10 times a power of ten, that is no finer than the wanted
  // spacing. For 0 to 100 on 420 horizontal pixels at 96 DPI, 6 intervals are wanted, raw is
  // 16.67, the magnitude is 10 and the step becomes 20.
  double TickStep() const {
    const double span = range_.high - range_.low;
    // Ticks about as far apart as on a screen, whatever the device's resolution.
    const double spacing = (vertical_ ? 40.0 : 70.0) * dpi_ / 96.0;
    const double wanted = std::max(2.0, AxisLength() / spacing);
    const double raw = span / wanted;
    // Written as a negation so that NaN is caught along with zero, before the logarithm.
    if (!(raw > 0) || !std::isfinite(raw)) return span > 0 ? span : 1;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // The small tolerance keeps a raw step that is a round number but for rounding error from
    // moving up to the next size.
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
      if (raw <= m * magnitude * 1.0000001) return m * magnitude;
    return 10 * magnitude;
  }
  // The first multiple of the step at or above the low end: low 13 with step 5 gives 15. The 1e-9
  // keeps a quotient like 3.0000000001 from being rounded up to 4, which would lose the tick at
  // the low end.
  double FirstTick(double step) const { return std::ceil(range_.low / step - 1e-9) * step; }

  int Decimals(double step) const {
    // Looks for the fewest decimals that show the step exactly: 20 needs 0, 2.5 needs 1 and 0.25
    // needs 2.
    int d = 0;
    while (d < 6 && std::fabs(step * std::pow(10.0, d) - std::round(step * std::pow(10.0, d))) > 1e-6) ++d;
    return d;
  }

  static int TickLength(HDC metrics) {
    return std::max(2, MulDiv(kTickPoints96, std::max(1, GetDeviceCaps(metrics, LOGPIXELSY)), 96));
  }

  std::wstring Label(double value, int decimals) const {
    // Repeated adding can leave a tiny remainder where zero is meant, which would print as "-0".
    if (std::fabs(value) < 1e-12) value = 0;
    wchar_t text[64];
    std::swprintf(text, 64, L"%.*f", decimals, value);
    return text;
  }

  std::wstring Caption() const {
    // With both parts set the result reads like "Length (mm)"; with one of them it is that part
    // alone, without brackets.
    if (units_.empty()) return title_;
    if (title_.empty()) return units_;
    return title_ + L" (" + units_ + L")";
  }

  void DrawInto(HDC hdc, HDC metrics, const RECT& r, bool erase) {
    dpi_ = std::max(1, GetDeviceCaps(metrics, LOGPIXELSY));
    if (erase && !(style_ & kScaleStyleTransparent)) FillRect(hdc, &r, GetSysColorBrush(COLOR_WINDOW));
    // Everything selected or set from here on is undone by the RestoreDC at the end, so the
    // caller's DC comes back unchanged.
    const int saved = SaveDC(hdc);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    // Width 0 draws one pixel wide on any device.
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    SelectObject(hdc, pen);
    HFONT font = ScaleFont(metrics, 0);
    // 900 tenths of a degree turn the text to read upwards, for the vertical scale's title.
    HFONT turned = ScaleFont(metrics, 900);
    SelectObject(hdc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(metrics, &tm);
    const int tick = TickLength(metrics), gap = std::max(1, tick / 2), line = int(tm.tmHeight);

    double factor = 0, offset = 0;
    GetTransform(&factor, &offset);
    const int length = int(AxisLength());
    const double step = TickStep();
    const int decimals = Decimals(step);
    std::vector<double> ticks;
    // The tolerance at the high end keeps the last tick when the added-up value slightly
    // overshoots it. The cap bounds the work and also ends the loop if the step is too small to
    // change v.
    for (double v = FirstTick(step); v <= range_.high + step * 1e-6 && int(ticks.size()) < kMaxTicks; v += step)
      ticks.push_back(v);
    // Counts from the start of the axis; the callers add the rectangle's edge and the margin.
    auto pixel = [&](double v) { return int(std::lround((v + offset) * factor)); };

    if (!vertical_) {
      const int y = r.top, x0 = r.left + start_;
      if (parts_ & kScalePartAxis) {
        MoveToEx(hdc, x0, y, nullptr);
        // LineTo leaves out its end point, so one more pixel is needed to reach the last one.
        LineTo(hdc, x0 + length + 1, y);
      }
      // From here the x given to TextOutW is the middle of the text, which the clamping below
      // relies on.
      SetTextAlign(hdc, TA_CENTER | TA_TOP);
      for (double v : ticks) {
        const int x = x0 + pixel(v);
        if (parts_ & kScalePartTicks) {
          MoveToEx(hdc, x, y, nullptr);
          LineTo(hdc, x, y + tick);
        }
        if (parts_ & kScalePartLabels) {
          // Kept whole inside the scale's rectangle at its two ends.
          const std::wstring label = Label(v, decimals);
          SIZE size{};
          GetTextExtentPoint32W(hdc, label.c_str(), int(label.size()), &size);
          const int half = int(size.cx) / 2;
          // In a rectangle from 0 to 200, a label 20 wide at x 195 moves to 189. If the label is
          // wider than the rectangle, the left bound wins and its beginning stays visible.
          const int at = std::max<int>(r.left + half, std::min<int>(x, r.right - 1 - half));
          TextOutW(hdc, at, y + tick + gap, label.c_str(), int(label.size()));
        }
      }
      const std::wstring caption = Caption();
      if ((parts_ & kScalePartTitle) && !caption.empty())
        TextOutW(hdc, (r.left + r.right) / 2, y + tick + gap + line + gap, caption.c_str(), int(caption.size()));
    } else {
      // The vertical axis runs down the right edge, with ticks, labels and title in turn to its
      // left.
      const int x = r.right - 1, y0 = r.top + start_;
      if (parts_ & kScalePartAxis) {
        MoveToEx(hdc, x, y0, nullptr);
        LineTo(hdc, x, y0 + length + 1);
      }
      SetTextAlign(hdc, TA_RIGHT | TA_TOP);
      for (double v : ticks) {
        const int y = y0 + pixel(v);
        if (parts_ & kScalePartTicks) {
          MoveToEx(hdc, x, y, nullptr);
          LineTo(hdc, x - tick, y);
        }
        if (parts_ & kScalePartLabels) {
          const std::wstring label = Label(v, decimals);
          // Half a line up centres the label on its tick; unlike the horizontal labels, it is not
          // kept inside the rectangle.
          TextOutW(hdc, x - tick - gap, y - line / 2, label.c_str(), int(label.size()));
        }
      }
      const std::wstring caption = Caption();
      if ((parts_ & kScalePartTitle) && !caption.empty()) {
        SelectObject(hdc, turned);
        // For turned text the top side faces left, so the x given is the left edge of the title
        // and the y its middle.
        SetTextAlign(hdc, TA_CENTER | TA_TOP);
        TextOutW(hdc, r.left + gap, (r.top + r.bottom) / 2, caption.c_str(), int(caption.size()));
      }
    }
    // Must come before the deletions, since GDI objects should not be deleted while selected.
    RestoreDC(hdc, saved);
    DeleteObject(pen);
    DeleteObject(font);
    DeleteObject(turned);
  }

  void Changed() {
    // A windowless scale has nothing to invalidate; its change shows at the next Draw.
    if (window_) InvalidateRect(window_, nullptr, TRUE);
  }

  // Observers hear of a change once: a change made while they are being told
  // (an observer that sets the range again) tells nobody.
  void Notify(int which) {
    if (notifying_ || observers_.empty()) return;
    notifying_ = true;
    // Observers may add or remove observers while being called, which would upset a loop over the
    // member itself. One removed during the round is still told, and the reference taken below
    // keeps it alive until then.
    std::vector<IDragScaleObserver*> snapshot = observers_;
    for (IDragScaleObserver* o : snapshot) o->AddRef();
    // An observer may drop the last outside reference to the scale, so the scale holds itself
    // until the round is over.
    AddRef();
    for (IDragScaleObserver* o : snapshot) {
      IScale* self = static_cast<IScale*>(this);
      switch (which) {
        case 1: o->OnNotify1(self, 0); break;
        case 2: o->OnNotify2(self, 0); break;
        case 3: o->OnNotify3(self, 0); break;
        case 4: o->OnNotify4(self, 0); break;
        case 5: o->OnNotify5(self, 0); break;
        default: o->OnNotify6(self, 0); break;
      }
    }
    for (IDragScaleObserver* o : snapshot) o->Release();
    notifying_ = false;
    // Has to be the last step, because it may delete the object.
    Release();
  }

  std::atomic<LONG> refs_{1};
  int start_, end_;
  int id_;
  bool vertical_;
  HWND window_ = nullptr;
  RECT placement_{0, 0, 0, 0};
  ScaleRange range_{1, 0};
  ScaleRange reset_{1, 0};
  std::wstring title_, units_;
  ScaleUnitRecord record_{0, 0};
  DWORD parts_ = 0xFFFF;
  DWORD style_ = 0;
  std::vector<IDragScaleObserver*> observers_;  // one reference each
  bool notifying_ = false;
  int dpi_ = 96;  // of the device last drawn on or measured for
};

// Makes both kinds of scale. CreateScale is given no orientation, so it relies on an earlier
// CreateControl having recorded one for the same id.
class Factory final : public IDragScaleFactory {
 public:
  NUX_STATIC_IUNKNOWN(IDragScaleFactory)

  HRESULT STDMETHODCALLTYPE CreateControl(HWND parent, int a, int b, int id, int orientation,
                                          IScale** scale) override {
    if (!scale) return E_POINTER;
    *scale = nullptr;
    if (!parent || !IsWindow(parent)) return E_INVALIDARG;
    auto* made = new (std::nothrow) DragScale(a, b, id, orientation);
    if (!made) return E_OUTOFMEMORY;
    if (!made->CreateWindowIn(parent)) {
      // Drops the only reference and so deletes the object.
      made->Release();
      return E_FAIL;
    }
    Remember(id, orientation);
    *scale = made;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreateScale(int a, int b, int id, IScale** scale) override {
    if (!scale) return E_POINTER;
    // Zero, and so horizontal, for an id no control was made with.
    const int orientation = OrientationOf(id);
    *scale = new (std::nothrow) DragScale(a, b, id, orientation);
    return *scale ? S_OK : E_OUTOFMEMORY;
  }

 private:
  // A few ids are ever used: a small table, so that the factory holds no
  // memory of its own when the library goes.
  struct IdOrientation {
    int id;
    int orientation;
  };
  void Remember(int id, int orientation) {
    std::lock_guard<std::mutex> g(lock_);
    // A known id takes the newest orientation instead of a second entry.
    for (int i = 0; i < count_; ++i)
      if (orientations_[i].id == id) {
        orientations_[i].orientation = orientation;
        return;
      }
    // Once all 64 places are taken, further ids are not recorded and OrientationOf answers 0 for
    // them.
    if (count_ < kIds) orientations_[count_++] = {id, orientation};
  }
  int OrientationOf(int id) {
    std::lock_guard<std::mutex> g(lock_);
    for (int i = 0; i < count_; ++i)
      if (orientations_[i].id == id) return orientations_[i].orientation;
    return 0;
  }
  static constexpr int kIds = 64;
  std::mutex lock_;
  IdOrientation orientations_[kIds] = {};
  int count_ = 0;
};

}  // namespace

IDragScaleFactory* DragScaleFactory() {
  static Factory factory;  // lives as long as the library, like the other services
  return &factory;
}

}  // namespace nux
