/*
 * Lays out window-less gadgets in a row inside one real window and acts as their message source.
 * WindowProc unpacks mouse messages and hands them to the gadget under the pointer, or to the one
 * holding the capture, in coordinates relative to that gadget. A completed button click is posted
 * as WM_COMMAND. CommandEnable works the other way: each button sends an enabler to the window and
 * takes over the answer.
 */
#include "platform/owl/gadget.h"

#include <algorithm>

#include "platform/win32/windows.h"

namespace OWL {
namespace {

// The casts to short keep the sign: a low word of 0xFFFB is x = -5, which occurs when a captured
// mouse is left of the window.
TPoint PointOf(LPARAM lp) { return TPoint(short(LOWORD(lp)), short(HIWORD(lp))); }

TPoint Relative(const TGadget& g, const TPoint& p) {
  return TPoint(p.x - g.GetBounds().left, p.y - g.GetBounds().top);
}

}  // namespace

TGadget::TGadget(int id) : id_(id) {}

void TGadget::SetEnabled(bool enabled) {
  // An unchanged state returns early, so repeated CommandEnable answers cause no repaint.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Invalidate();
}

void TGadget::GetDesiredSize(TSize& size) {
  // With the default border 1 and margin 2 this is 2 * 3 = 6. A direction that is not
  // shrink-wrapped keeps the size last given to SetBounds.
  const int edge = 2 * (BorderWidth + Margin);
  size = TSize(shrinkWrapWidth_ ? edge : bounds_.Width(), shrinkWrapHeight_ ? edge : bounds_.Height());
}

void TGadget::SetBounds(const TRect& bounds) { bounds_ = bounds; }

void TGadget::GetInnerRect(TRect& rect) {
  const int edge = BorderWidth + Margin;
  rect = TRect(bounds_.left + edge, bounds_.top + edge, bounds_.right - edge, bounds_.bottom - edge);
}

void TGadget::Paint(HDC dc) { PaintBorder(dc); }

void TGadget::PaintBorder(HDC dc) {
  if (BorderWidth <= 0) return;
  // A system colour brush belongs to the system, so it is not deleted here.
  HBRUSH frame = GetSysColorBrush(COLOR_BTNSHADOW);
  FrameRect(dc, &bounds_, frame);
}

void TGadget::MouseEnter(UINT, const TPoint&) { mouseOver_ = true; }
void TGadget::MouseLeave(UINT, const TPoint&) { mouseOver_ = false; }
void TGadget::LButtonDown(UINT, const TPoint&) { pressed_ = true; }
void TGadget::LButtonUp(UINT, const TPoint&) { pressed_ = false; }

void TGadget::Invalidate(bool erase) {
  // Bounds are in the window's client coordinates. Before insertion, or before the window exists,
  // there is nothing to redraw.
  if (window_ && window_->GetHandle()) InvalidateRect(window_->GetHandle(), &bounds_, erase);
}

TButtonGadget::TButtonGadget(UINT glyphResId, int id, TType type, bool enabled, TState state, bool)
    : TGadget(id), glyphResId_(glyphResId), type_(type), state_(state) {
  SetEnabled(enabled);
}

void TButtonGadget::SetButtonState(TState state) {
  if (state_ == state) return;
  state_ = state;
  Invalidate();
}

void TButtonGadget::LButtonUp(UINT modKeys, const TPoint& p) {
  // Saved first, because the base method clears pressed_.
  const bool wasPressed = pressed_;
  TGadget::LButtonUp(modKeys, p);
  if (!wasPressed || !GetEnabled()) return;
  // p is relative to the gadget, so it is moved back to window coordinates for the test. With left
  // 20, p.x = 5 becomes 25. Releasing outside the bounds cancels the click.
  const TPoint at(p.x + GetBounds().left, p.y + GetBounds().top);
  if (!GetBounds().Contains(at)) return;
  // The new state is set before the command is posted, so its handler can read it. Exclusive only
  // presses this button and does not release its neighbours.
  if (type_ == NonExclusive) SetButtonState(state_ == Down ? Up : Down);
  if (type_ == Exclusive) SetButtonState(Down);
  TGadgetWindow* w = GetGadgetWindow();
  if (!w || !w->GetHandle()) return;
  TWindow* parent = w->GetParentO();
  HWND to = parent && parent->GetHandle() ? parent->GetHandle() : w->GetHandle();
  // Posted rather than sent, so the mouse handling finishes before the command runs.
  PostMessageW(to, WM_COMMAND, WPARAM(UINT(GetId())), LPARAM(0));
}

void TButtonGadget::CommandEnable() {
  TGadgetWindow* w = GetGadgetWindow();
  if (!w || !w->GetHandle()) return;
  TCommandEnabler enabler(UINT(GetId()), w->GetHandle());
  // Must be sent, not posted: the enabler lives on this stack frame and its answer is read right
  // after. Without an answer the button keeps its state.
  SendMessageW(w->GetHandle(), WM_COMMAND_ENABLE, 0, reinterpret_cast<LPARAM>(&enabler));
  if (!enabler.GetHandled()) return;
  SetEnabled(enabler.GetEnabled());
}

TButtonTextGadget::TButtonTextGadget(int id, UINT glyphResId, TStyle style, TType type, bool enabled, TState state,
                                     bool sharedGlyph, int numChars)
    : TButtonGadget(glyphResId, id, type, enabled, state, sharedGlyph), style_(style), numChars_(numChars) {}

TGadgetWindow::TGadgetWindow(TWindow* parent, TModule* module) : TWindow(parent, nullptr, module) {
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPSIBLINGS;
}

TGadgetWindow::~TGadgetWindow() {
  // The window goes first, while the gadgets its messages could reach still exist.
  Destroy();
  for (TGadget* g : gadgets_) delete g;
}

// The gadget must come from new and be inserted only once, since the destructor deletes each
// entry. Its window pointer is set before Inserted, which may use it.
void TGadgetWindow::Insert(TGadget& gadget) {
  gadget.window_ = this;
  gadgets_.push_back(&gadget);
  gadget.Inserted();
  if (GetHandle()) LayoutSession();
}

TGadget* TGadgetWindow::GadgetFromPoint(const TPoint& p) const {
  for (TGadget* g : gadgets_)
    if (g->IsVisible() && g->GetBounds().Contains(p)) return g;
  return nullptr;
}

// Each gadget starts where the previous one ends: widths 6 and 20 cover x 0 to 6 and 6 to 26, the
// right edges excluded. Hidden gadgets still take up their room.
void TGadgetWindow::LayoutSession() {
  int x = 0;
  for (TGadget* g : gadgets_) {
    TSize s;
    g->GetDesiredSize(s);
    g->SetBounds(TRect(TPoint(x, 0), s));
    x += s.cx;
  }
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, TRUE);
}

// Adds the widths and takes the greatest height: 6x6 and 20x16 give 26x16.
TSize TGadgetWindow::GetDesiredSize() {
  TSize total;
  for (TGadget* g : gadgets_) {
    TSize s;
    g->GetDesiredSize(s);
    total.cx += s.cx;
    total.cy = std::max(total.cy, s.cy);
  }
  return total;
}

void TGadgetWindow::CommandEnable() {
  for (TGadget* g : gadgets_) g->CommandEnable();
}

void TGadgetWindow::PaintGadgets(HDC dc) {
  for (TGadget* g : gadgets_)
    if (g->IsVisible()) g->Paint(dc);
}

void TGadgetWindow::EvMouseMove(UINT modKeys, const TPoint& p) {
  // While a button is held, moves go to the pressed gadget even when the pointer is over another.
  TGadget* target = capture_ ? capture_ : GadgetFromPoint(p);
  if (target) target->MouseMove(modKeys, Relative(*target, p));
}

void TGadgetWindow::EvLButtonDown(UINT modKeys, const TPoint& p) {
  TGadget* g = GadgetFromPoint(p);
  if (!g || !g->GetEnabled()) return;
  capture_ = g;
  // The Win32 capture also brings in moves and the release from outside the window, so EvLButtonUp
  // can end the press.
  SetCapture(GetHandle());
  g->LButtonDown(modKeys, Relative(*g, p));
}

void TGadgetWindow::EvLButtonUp(UINT modKeys, const TPoint& p) {
  TGadget* g = capture_;
  if (!g) return;
  // Both captures end before the gadget is called, so its handler starts with no press in
  // progress.
  capture_ = nullptr;
  ReleaseCapture();
  g->LButtonUp(modKeys, Relative(*g, p));
}

LRESULT TGadgetWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint validates the update region; without it, WM_PAINT would keep coming.
      HDC dc = BeginPaint(GetHandle(), &ps);
      PaintGadgets(dc);
      EndPaint(GetHandle(), &ps);
      return 0;
    }
    case WM_MOUSEMOVE:
      EvMouseMove(UINT(wParam), PointOf(lParam));
      return 0;
    case WM_LBUTTONDOWN:
      EvLButtonDown(UINT(wParam), PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      EvLButtonUp(UINT(wParam), PointOf(lParam));
      return 0;
    case WM_COMMAND_ENABLE:
      if (auto* e = reinterpret_cast<TCommandEnabler*>(lParam)) EvCommandEnable(*e);
      return 0;
    default:
      return TWindow::WindowProc(message, wParam, lParam);
  }
}

}  // namespace OWL
