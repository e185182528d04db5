// A non-activating popup with an optional icon, a bold title, a wrapped text and
// an optional link, in a rounded body whose tail points at an anchor on screen.
#pragma once

#include <string>

#include <boost/function.hpp>

#include "platform/atl/atlwin.h"
#include "platform/win32/imagelist.h"
#include "platform/win32/uxtheme.h"
#include "platform/win32/windows.h"

namespace WTL {

// The owner works through Create, Reposition, Hide and the public fields, while window messages
// arrive through the map below. CNullTraits supplies no window styles, so they have to be given
// when the window is created. The fields are plain data: assigning one neither moves nor redraws a
// balloon by itself.
class CBalloonHelp : public ATL::CWindowImpl<CBalloonHelp, ATL::CWindow, ATL::CNullTraits> {
 public:
  // Bits to be joined with | for the options argument. Both enums convert silently to UINT and
  // their values overlap: 0x1 is ShowCloseButton here but IconLeft in Layout, so swapped arguments
  // would still compile.
  enum Options : UINT {
    ShowCloseButton = 0x1,
    ShowInnerShadow = 0x2,
    ShowTopmost = 0x4,
    CloseOnLButtonDown = 0x8,
    CloseOnMButtonDown = 0x10,
    CloseOnRButtonDown = 0x20,
    CloseOnMouseMove = 0x200,
    CloseOnAppDeactivate = 0x800,
    DeleteThisOnClose = 0x1000,
    DisableFadeIn = 0x2000,
    DisableFadeOut = 0x4000,
    CreateHidden = 0x8000,
    MoveTipOnly = 0x10000,
    AcceptOwnRect = 0x20000,
    ShowLink = 0x40000,
    KeepOpenRectOnly = 0x80000,
  };
  enum Layout : UINT {
    IconLeft = 0x1,
    IconRight = 0x2,
    ContentCentered = 0x20,
    ContentRight = 0x40,
    TitleCentered = 0x200,
    TitleRight = 0x400,
    CloseLeft = 0x1000,
    CloseRight = 0x2000,
  };

  // A change of size invalidates the whole client area through CS_HREDRAW and CS_VREDRAW. With
  // CS_DBLCLKS the second press of a double click comes as WM_LBUTTONDBLCLK, which has no entry in
  // the map, so OnLButtonDown does not see it.
  DECLARE_WND_CLASS_EX(L"XPBalloonHelp", CS_SAVEBITS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, COLOR_WINDOW)

  CBalloonHelp();
  ~CBalloonHelp() override;
  // Not copyable, because a copy would share the window handle and the raw font, region, image
  // list and theme handles.
  CBalloonHelp(const CBalloonHelp&) = delete;
  CBalloonHelp& operator=(const CBalloonHelp&) = delete;

  // ATL calls this after the window's last message. Until then messages are still dispatched to
  // the object, so it must not be deleted earlier.
  void OnFinalMessage(HWND) override;

  // Hides the base class's Create overloads. The default layout 0x2111 holds CloseRight (0x2000)
  // and IconLeft (0x1); its bits 0x100 and 0x10 match no enumerator, and none of the centred or
  // right bits for title and content is set.
  virtual bool Create(HWND owner, LPCWSTR title, LPCWSTR content, const POINT* anchor, UINT options,
                      LPCWSTR address = nullptr, UINT timeout = 0, UINT layout = 0x2111);
  virtual SIZE GetBalloonSize();
  virtual bool IsInKeepOpenArea(POINT screenPoint);

  void SetIconFromStock(int stockIconId);
  void SetIconFromBitmap(HBITMAP bitmap, COLORREF mask);
  void Reposition();
  void Hide();
  int GetTailQuadrant() const;

  // Set by the owner.
  POINT anchorPoint{0, 0};
  // With an anchor window the tip points at its top-left corner plus the offset.
  HWND anchorWindow = nullptr;
  POINT anchorOffset{0, 0};
  int tolerance = 3;
  std::wstring linkText;
  // Empty until the owner assigns it. Calling an empty boost::function throws bad_function_call,
  // so it has to be tested first.
  boost::function<void()> linkCallback;
  RECT keepOpenRect{0, 0, 0, 0};
  int minimumWidth = 0;

  // Read-outs for owners and tests.
  int Margin() const { return margin_; }
  int TailHeight() const { return tail_; }
  UINT GetOptions() const { return options_; }
  const RECT& LinkRect() const { return linkRect_; }
  // Points at the three elements inside the object, so the pointer is good only while the balloon
  // lives.
  const POINT* TailPoints() const { return tailPoints_; }
  HIMAGELIST IconList() const { return icon_; }
  bool Themed() const;

  // A handler counts as having dealt with its message unless it sets its BOOL& argument to FALSE,
  // which passes the message on to default handling.
  BEGIN_MSG_MAP(CBalloonHelp)
    MESSAGE_HANDLER(WM_NCCALCSIZE, OnNcCalcSize)
    MESSAGE_HANDLER(WM_NCPAINT, OnNcPaint)
    MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
    MESSAGE_HANDLER(WM_PAINT, OnPaint)
    MESSAGE_HANDLER(WM_PRINT, OnPrint)
    MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMoveMsg)
    MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
    MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
    MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
    MESSAGE_HANDLER(WM_TIMER, OnTimer)
    MESSAGE_HANDLER(WM_MOUSEACTIVATE, OnMouseActivate)
    MESSAGE_HANDLER(WM_ACTIVATEAPP, OnActivateApp)
    MESSAGE_HANDLER(WM_SYSCOLORCHANGE, OnThemeChanged)
    MESSAGE_HANDLER(WM_THEMECHANGED, OnThemeChanged)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
  END_MSG_MAP()

 private:
  // Has no destructor, so an open theme handle is not released until Close is called. The
  // aggregate initialisers further down set className alone and leave theme null.
  struct ThemeHolder {
    std::wstring className;
    HTHEME theme = nullptr;
    HTHEME Get(HWND window);
    void Close();
  };

  LRESULT OnNcCalcSize(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnNcPaint(UINT, WPARAM, LPARAM, BOOL&);
  // Returning 1 tells Windows that the background is done, so painting has to cover the whole
  // client area itself.
  LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
  LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnPrint(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnMouseMoveMsg(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&);
  // The click is still delivered, but the balloon does not take activation from the window in use.
  LRESULT OnMouseActivate(UINT, WPARAM, LPARAM, BOOL&) { return MA_NOACTIVATE; }
  LRESULT OnActivateApp(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnThemeChanged(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);

  void OnMouseMove(POINT client);
  SIZE Header(HDC dc, const RECT* client, bool draw);
  SIZE Content(HDC dc, int top, const RECT* client, bool draw);
  SIZE CloseSize();
  SIZE IconSize() const;
  // The header's room for the title: the client less the icon beside it.
  RECT TitleArea(const RECT& client) const;
  // Where the close button is drawn and hit.
  RECT CloseRectIn(const RECT& client) const;
  RECT CloseRect() const;
  // Whether a client point lies on the balloon's own shape.
  bool IsOverBalloon(POINT client) const;
  static bool IsWebAddress(const std::wstring& address);
  void DrawClose(HDC dc, UINT state);
  void DrawNonClient(HDC dc);
  void DrawClient(HDC dc);
  RECT ClientInWindow() const;
  HRGN MakeRegion(int w, int h, int quadrant);
  COLORREF TextColor() const;
  COLORREF BackColor() const;

  // This and tail_ have no default here, so the constructor has to set both before Margin or
  // TailHeight is read.
  int margin_;
  int tail_;
  UINT fadeTime_ = 200;
  // 3 is ShowCloseButton | ShowInnerShadow.
  UINT options_ = 3;
  UINT timeout_ = 0;
  HFONT titleFont_ = nullptr;
  HFONT contentFont_ = nullptr;
  bool ownContentFont_ = false;
  std::wstring content_;
  std::wstring address_;
  RECT workArea_{0, 0, 0, 0};
  HIMAGELIST icon_ = nullptr;
  POINT start_{0, 0};
  UINT closeState_ = 0;
  HRGN region_ = nullptr;
  UINT layout_ = 0x2111;
  RECT linkRect_{0, 0, 0, 0};
  ThemeHolder tooltipTheme_{L"TOOLTIP"};
  ThemeHolder textTheme_{L"TEXTSTYLE"};
  SIZE closeSize_{14, 14};
  POINT tailPoints_[3]{};
  int quadrant_ = 0;
  int bodyTop_ = 0;
  int bodyBottom_ = 0;
  RECT bodyRect_{0, 0, 0, 0};
  RECT stemRect_{0, 0, 0, 0};
  // Told while Create makes the window whether its final message came.
  bool* windowEnded_ = nullptr;
};

}  // namespace WTL
