// The small icon a settings page keeps beside an edit field: hidden while the
// field is valid, shown by the field's validator with a title and a text that
// explain what is wrong. Pointing at it opens a balloon with both (or, in the
// hover mode, a popup with the text after 50 ms).
#pragma once

#include <memory>

#include <boost/function.hpp>

#include "controls/ErrorMark.h"
#include "controls/Popup.h"
#include "platform/owl/controls.h"
#include "platform/win32/imagelist.h"

namespace WYKControls {

class ErrorProvider : public OWL::TStatic, public ErrorMark {
 public:
  // Option bits: one icon, one mode, and the link flag.
  enum : UINT {
    BalloonMode = 0x01,
    HoverMode = 0x02,
    IconOnly = 0x04,
    ErrorIcon = 0x08,
    WarningIcon = 0x10,
    InfoIcon = 0x20,
    ShowLink = 0x40,
  };
  static constexpr UINT kHoverTimer = 1;
  static constexpr UINT kHoverInterval = 50;   // ms
  static constexpr UINT kPopupLimit = 5000;    // ms of hovering before the popup closes

  ErrorProvider(OWL::TWindow* parent, int id);
  ~ErrorProvider() override;

  void SetupWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc);
  void ShowBalloon();

  // ErrorMark. The text is also the control's window text, so that it can be
  // read out (the icon is all the control paints).
  void SetTitle(const WYK::String& title) override { this->title = title; }
  void SetText(const WYK::String& text) override;
  void ShowWindow(int command) override;

  // Keeps the first set bit of each group (icons 0x10, 0x08, 0x20; modes 0x01,
  // 0x02, 0x04), or the group's default; other bits stay.
  static UINT NormaliseOptionGroup(UINT options);

  UINT options = ErrorIcon | BalloonMode;
  WYK::String title;
  WYK::String text;
  WYK::String linkText;
  boost::function<void()> clickCallback;
  boost::function<void()> linkCallback;

  HIMAGELIST ImageList() const { return images_; }
  WYK::Popup* GetPopup() const { return popup_.get(); }
  UINT Elapsed() const { return elapsed_; }
  POINT LastPoint() const { return lastPoint_; }

 private:
  void StartHoverTimer();
  void StopHoverTimer();
  void OnMouseMove(POINT point);
  void OnTimer();
  void OnMouseLeave();

  HIMAGELIST images_ = nullptr;
  int iconSize_ = 12;
  POINT lastPoint_{0, 0};
  std::unique_ptr<WYK::Popup> popup_;
  bool popupShown_ = false;
  UINT elapsed_ = 0;
  bool leaveTracking_ = false;
  bool timerRunning_ = false;
};

}  // namespace WYKControls
