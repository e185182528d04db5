/*
 * Turns scroll requests into a new first visible row or column, or a pixel offset, and hands it to
 * the grid, which does the scrolling. Both bars work with zero-based positions taken from the pane
 * and add the grid's base just before the call. The vertical bar moves by whole rows; the
 * horizontal one moves by columns for buttons and by pixels for the thumb.
 */
#include "tableview/GridScrollBars.h"

#include <algorithm>

#include "tableview/GridControl.h"
#include "tableview/GridPane.h"

namespace TVF_Grid {

GridVScrollBar::GridVScrollBar(GridControl& grid)
    : OWL::TScrollBar(&grid, kId, 0, 0, 0, 0, false), grid_(grid) {}

void GridVScrollBar::EvScroll(UINT code, int) {
  const int first = grid_.Pane().FirstRow();
  int next;
  switch (code) {
    case SB_LINEUP: next = first - 1; break;
    case SB_LINEDOWN: next = first + 1; break;
    case SB_PAGEUP: next = first - 1; break;    // one row up
    case SB_PAGEDOWN: next = first + 2; break;  // two rows down
    case SB_THUMBPOSITION: {
      // The thumb position is queried because scroll messages carry just 16 bits of it.
      SCROLLINFO info{};
      info.fMask = SIF_POS;
      GetScrollInfo(info);
      next = info.nPos;
      break;
    }
    case SB_THUMBTRACK: {
      SCROLLINFO info{};
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(info);
      next = info.nTrackPos;
      break;
    }
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = grid_.Pane().RowCount(); break;
    default: return;
  }
  // Stepping up from row 0 gives -1, which is dropped here.
  if (next < 0) return;
  grid_.ScrollRowToTop({grid_.RowBase() + next, grid_.RowBase()});
}

GridHScrollBar::GridHScrollBar(GridControl& grid)
    : OWL::TScrollBar(&grid, kId, 0, 0, 0, 0, true), grid_(grid) {}

void GridHScrollBar::EvScroll(UINT code, int) {
  GridPane& pane = grid_.Pane();
  const int first = pane.FirstColumn();
  // An empty pane gives 0 instead of -1, keeping the upper limit valid.
  const int last = std::max(pane.ColumnCount() - 1, 0);
  int next = first;
  switch (code) {
    case SB_LINELEFT:
    case SB_PAGELEFT: next = std::max(first - 1, 0); break;
    case SB_LINERIGHT: {
      SCROLLINFO info{};
      info.fMask = SIF_POS | SIF_PAGE | SIF_RANGE;
      GetScrollInfo(info);
      // Stops once the view reaches the end: with nMax 1000 and nPage 400, nothing moves from nPos
      // 600 on.
      if (info.nPos + int(info.nPage) >= info.nMax) return;
      next = std::min(first + 1, last);
      break;
    }
    case SB_PAGERIGHT: next = std::min(first + 1, last); break;
    case SB_THUMBPOSITION: {
      SCROLLINFO info{};
      info.fMask = SIF_POS;
      GetScrollInfo(info);
      // The flag tells a released thumb (true) from one still being dragged (false).
      grid_.ScrollToPixel(info.nPos, true);
      return;
    }
    case SB_THUMBTRACK: {
      SCROLLINFO info{};
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(info);
      grid_.ScrollToPixel(info.nTrackPos, false);
      return;
    }
    case SB_LEFT: next = 0; break;
    case SB_RIGHT: next = pane.LastFirstColumn(); break;
    default: return;
  }
  if (next == first) return;
  grid_.ScrollToColumn({grid_.ColumnBase() + next, grid_.ColumnBase()});
}

}  // namespace TVF_Grid
