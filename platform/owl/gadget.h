// Gadgets: small window-less parts laid out in a row by a gadget window, which
// paints them and routes the mouse to them. Button gadgets send WM_COMMAND with
// their id to the gadget window's parent (or the window itself without one).
#pragma once

#include <string>
#include <vector>

#include "platform/owl/geometry.h"
#include "platform/owl/window.h"

namespace OWL {

class TGadgetWindow;

// Sent to a gadget window with the enabler as lParam: who handles it answers the
// command's state through the enabler.
constexpr UINT WM_COMMAND_ENABLE = WM_USER + 0x7F00;

class TCommandEnabler {
 public:
  TCommandEnabler(UINT id, HWND receiver = nullptr) : id_(id), receiver_(receiver) {}
  virtual ~TCommandEnabler() = default;
  virtual void Enable(bool enable = true) {
    enabled_ = enable;
    handled_ = true;
  }
  virtual void SetText(LPCWSTR) { handled_ = true; }
  virtual void SetCheck(int) { handled_ = true; }
  UINT GetId() const { return id_; }
  HWND GetReceiver() const { return receiver_; }
  bool GetHandled() const { return handled_; }
  bool GetEnabled() const { return enabled_; }
  enum { Unchecked = 0, Checked = 1, Indeterminate = 2 };

 private:
  UINT id_;
  HWND receiver_;
  bool handled_ = false;
  bool enabled_ = true;
};

class TGadget {
 public:
  explicit TGadget(int id = 0);
  virtual ~TGadget() = default;
  TGadget(const TGadget&) = delete;
  TGadget& operator=(const TGadget&) = delete;

  int GetId() const { return id_; }
  const TRect& GetBounds() const { return bounds_; }
  TGadgetWindow* GetGadgetWindow() const { return window_; }
  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool GetEnabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);
  void SetShrinkWrap(bool width, bool height) {
    shrinkWrapWidth_ = width;
    shrinkWrapHeight_ = height;
  }
  bool GetShrinkWrapWidth() const { return shrinkWrapWidth_; }
  bool GetShrinkWrapHeight() const { return shrinkWrapHeight_; }

  // The size the gadget wants: its border and margins.
  virtual void GetDesiredSize(TSize& size);
  virtual void SetBounds(const TRect& bounds);
  // The bounds less border and margins, relative to the window.
  virtual void GetInnerRect(TRect& rect);
  virtual void Paint(HDC dc);
  virtual void PaintBorder(HDC dc);
  virtual void MouseEnter(UINT modKeys, const TPoint& p);
  virtual void MouseLeave(UINT modKeys, const TPoint& p);
  virtual void MouseMove(UINT, const TPoint&) {}
  virtual void LButtonDown(UINT modKeys, const TPoint& p);
  virtual void LButtonUp(UINT modKeys, const TPoint& p);
  virtual void CommandEnable() {}
  // After the gadget went into a window (its window pointer set).
  virtual void Inserted() {}
  virtual void Removed() {}
  void Invalidate(bool erase = true);

  int BorderWidth = 1;
  int Margin = 2;

 protected:
  bool mouseOver_ = false;
  bool pressed_ = false;

 private:
  friend class TGadgetWindow;
  int id_;
  TRect bounds_;
  TGadgetWindow* window_ = nullptr;
  bool visible_ = true;
  bool enabled_ = true;
  bool shrinkWrapWidth_ = true;
  bool shrinkWrapHeight_ = true;
};

class TButtonGadget : public TGadget {
 public:
  enum TType { Command, Exclusive, NonExclusive, RepeatCmd };
  enum TState { Up, Down, Indeterminate };
  TButtonGadget(UINT glyphResId, int id, TType type = Command, bool enabled = true, TState state = Up,
                bool sharedGlyph = false);

  TType GetButtonType() const { return type_; }
  TState GetButtonState() const { return state_; }
  virtual void SetButtonState(TState state);
  UINT GetGlyphResId() const { return glyphResId_; }
  bool IsIgnoreCommandEnableSetCheck() const { return ignoreSetCheck_; }
  void SetIgnoreCommandEnableSetCheck(bool ignore) { ignoreSetCheck_ = ignore; }
  bool IsIgnoreCommandEnableSetText() const { return ignoreSetText_; }
  void SetIgnoreCommandEnableSetText(bool ignore) { ignoreSetText_ = ignore; }

  void LButtonUp(UINT modKeys, const TPoint& p) override;
  void CommandEnable() override;

 private:
  UINT glyphResId_;
  TType type_;
  TState state_;
  bool ignoreSetCheck_ = false;
  bool ignoreSetText_ = false;
};

class TButtonTextGadget : public TButtonGadget {
 public:
  enum TStyle { sNone = 0, sBitmap = 1, sText = 2, sBitmapText = 3 };
  TButtonTextGadget(int id, UINT glyphResId, TStyle style = sBitmapText, TType type = Command, bool enabled = true,
                    TState state = Up, bool sharedGlyph = false, int numChars = 4);
  TStyle GetStyle() const { return style_; }
  const std::wstring& GetText() const { return text_; }
  void SetText(const std::wstring& text) { text_ = text; }
  int GetNumChars() const { return numChars_; }

 private:
  TStyle style_;
  std::wstring text_;
  int numChars_;
};

class TGadgetWindow : public TWindow {
 public:
  explicit TGadgetWindow(TWindow* parent = nullptr, TModule* module = nullptr);
  ~TGadgetWindow() override;

  // Takes ownership of the gadget and lays the window out again.
  void Insert(TGadget& gadget);
  TGadget* GadgetFromPoint(const TPoint& p) const;
  const std::vector<TGadget*>& Gadgets() const { return gadgets_; }
  // Places the gadgets left to right from their desired sizes.
  virtual void LayoutSession();
  // The window's own desired size: the gadgets' extent.
  TSize GetDesiredSize();
  // Asks each gadget to update its state from whoever handles the commands.
  void CommandEnable();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Draw gadgets flat (no raised button face).
  bool FlatStyle = false;

 protected:
  virtual void PaintGadgets(HDC dc);
  virtual void EvMouseMove(UINT modKeys, const TPoint& p);
  virtual void EvLButtonDown(UINT modKeys, const TPoint& p);
  virtual void EvLButtonUp(UINT modKeys, const TPoint& p);
  // A command-enable request; unanswered by default.
  virtual void EvCommandEnable(TCommandEnabler&) {}
  TGadget* Capture() const { return capture_; }
  TGadget* AtMouse() const { return atMouse_; }
  void SetAtMouse(TGadget* g) { atMouse_ = g; }

 private:
  std::vector<TGadget*> gadgets_;
  TGadget* capture_ = nullptr;
  TGadget* atMouse_ = nullptr;
};

}  // namespace OWL
