// The grid's own scroll bars: requests move the first visible row or column.
#pragma once

#include "platform/owl/controls.h"

namespace TVF_Grid {

class GridControl;

class GridVScrollBar final : public OWL::TScrollBar {
 public:
  static constexpr int kId = 100;
  explicit GridVScrollBar(GridControl& grid);
  void EvScroll(UINT code, int thumbPos) override;

 private:
  GridControl& grid_;
};

class GridHScrollBar final : public OWL::TScrollBar {
 public:
  static constexpr int kId = 101;
  explicit GridHScrollBar(GridControl& grid);
  void EvScroll(UINT code, int thumbPos) override;

 private:
  GridControl& grid_;
};

}  // namespace TVF_Grid
