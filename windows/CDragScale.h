// One axis of a plot view: a framework drag-scale control in a child window of
// the view, with its control id and orientation (0 horizontal, 1 vertical).
#pragma once

#include "foundation/InterfacePtr.h"
#include "platform/host/IDragScale.h"

namespace Oxavent {

inline constexpr int kXScaleId = 8787;
inline constexpr int kYScaleId = 8784;
// The two first arguments of the scale factory: the margins of the axis.
inline constexpr int kScaleMargin = -6;

// The framework's drag-scale factory, fetched once per process and kept
// without a reference; null when it cannot be had.
IDragScaleFactory* GetDragScaleFactory();

class CDragScale {
 public:
  CDragScale(int controlId, int orientation) : id_(controlId), orientation_(orientation) {}
  ~CDragScale();
  CDragScale(const CDragScale&) = delete;
  CDragScale& operator=(const CDragScale&) = delete;

  // Makes the control in parent, replacing one made before; false (and no
  // control) when the factory or the control cannot be had.
  bool Create(HWND parent);
  // The units text, with the control's own unit record.
  void SetUnits(IWYKString* units);

  IScale* Control() const { return control_.Get(); }
  HWND GetHandle() const { return window_; }
  int Id() const { return id_; }
  int Orientation() const { return orientation_; }

 private:
  ReleaseInterfacePtr<IScale> control_;
  HWND window_ = nullptr;
  int id_;
  int orientation_;
};

}  // namespace Oxavent
