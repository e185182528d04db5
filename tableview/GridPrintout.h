// The printout of one grid of a table view: the column headers, the row
// numbers and the cells, scaled from the screen to the printer, cut into
// horizontal strips when the columns are wider than a page and into pages
// down the rows. The grid's renderer paints the cells.
//
// It holds a reference to the manager's data and to the renderer; the grid is
// a weak link (when it goes, the renderer forgets it and nothing is printed).
// The grid is put into its printing state (no highlight, the selected rows
// only) while a page is counted or drawn, and back right after.
#pragma once

#include <vector>

#include "foundation/InterfacePtr.h"
#include "framework/NUXPrintout.h"
#include "tableview/ITableDataManager.h"

class TVF_Renderer;

namespace TVF_Grid {

class GridControl;

inline constexpr int kGridPrintoutKind = 3;

// How columns fall into strips of width W: the row-number width opens strip
// 0; a column that does not fit begins the next strip; a column wider than a
// page runs on into the following strips.
struct StripLayout {
  int strips = 1;
  std::vector<int> left;  // each column's left edge, strip k starting at k * W
};
StripLayout LayOutStrips(const std::vector<int>& widths, int rowNumberWidth, int pageWidth);

// The rows of a printout: the first page below the header band, the later
// ones full. pageHeight, rowHeight > 0.
struct PageRows {
  int onFirstPage = 0;
  int perPage = 0;
  int pagesDown = 0;  // 0 when no row fits a page
  // The first row of page v and how many it holds (of rowCount).
  int First(int v) const { return v == 0 ? 0 : onFirstPage + perPage * (v - 1); }
  int Count(int v, int rowCount) const;
};
PageRows CountPageRows(int rowCount, int pageHeight, int rowHeight, int headerBand);

class GridPrintout : public NUXPrintout {
 public:
  // Count 0: the creator takes the first reference.
  GridPrintout(IUnknown* owner, ITableDataManager* data, DWORD dataFlags, GridControl* grid, const WYK::String& title,
               bool printRowNumbers, bool printHeaders);
  ~GridPrintout() override;

  int GetNumPages() override;
  void DrawPage(int page, PrintoutDC& dc, const RECT* rect) override;

  // Of the last count or page, in printer pixels.
  int RowHeight() const { return rowHeight_; }
  int Strips() const { return strips_; }
  int PagesDown() const { return pagesDown_; }
  int RowsOnFirstPage() const { return rows_.onFirstPage; }
  int RowsPerPage() const { return rows_.perPage; }
  int HeaderBand() const { return headerBand_; }
  int LineWidth() const { return lineWidth_; }
  const std::vector<int>& ColumnWidths() const { return columnWidths_; }
  // The rows (from 0, of the printed rows) drawn on the last page drawn.
  int LastFirstRow() const { return lastFirstRow_; }
  int LastRowCount() const { return lastRowCount_; }

 private:
  class PrintScope;
  GridControl* Grid() const;
  // Fonts, widths, row height and page rows for the DC; false when nothing
  // can be printed.
  bool Measure(HDC dc, HFONT* gridFont, HFONT* titleFont);
  int PrintedRowCount() const;

  ReleaseInterfacePtr<ITableDataManager> data_;
  DWORD dataFlags_;
  TVF_Renderer* renderer_ = nullptr;  // one reference
  int rowHeight_ = 0;
  PageRows rows_;
  int strips_ = 1;
  std::vector<int> columnWidths_;
  int pagesDown_ = 0;
  bool stripMode_ = true;
  bool printRowNumbers_;
  bool printHeaders_;
  int rowNumberWidth_ = 0;
  int headerBand_ = 0;
  int lineWidth_ = 0;
  int rowCount_ = 0;
  int lastFirstRow_ = 0;
  int lastRowCount_ = 0;
};

}  // namespace TVF_Grid
