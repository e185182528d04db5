/*
 * Counts the pages a grid needs and draws them one at a time onto a device context. GetNumPages
 * and DrawPage both hold the grid in its printing state through PrintScope, then call Measure,
 * which scales fonts and column widths to the device and fills the members the page arithmetic
 * relies on. LayOutStrips and CountPageRows do that arithmetic on plain numbers, without touching
 * the grid. DrawPage measures again for itself, so pages can be drawn in any order and without a
 * prior count. When Grid() returns null, the count is 0 and drawing does nothing.
 */
#include "tableview/GridPrintout.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/win32/paint.h"
#include "tableview/GridColumn.h"
#include "tableview/GridControl.h"
#include "tableview/GridPane.h"
#include "tableview/TVF_Renderer.h"

namespace TVF_Grid {

namespace {

constexpr int kCellInset = 9;
constexpr COLORREF kSeparatorColour = RGB(16, 16, 16);
constexpr int kSeparatorWidth = 4;

// A font and the DC it was measured on; deleted with the object.
class ScaledFont {
 public:
  // If the source is null or a GDI call fails, the handle stays null and the metrics stay zero;
  // for the grid font, Measure then gets a row height of 0 and reports that nothing can be
  // printed. A logical width of 0 remains 0 after scaling, which lets GDI pick the width from the
  // height.
  ScaledFont(HFONT source, HDC dc, double sx, double sy) {
    LOGFONTW lf{};
    if (!source || GetObjectW(source, sizeof lf, &lf) == 0) return;
    lf.lfWidth = LONG(double(lf.lfWidth) * sx);
    lf.lfHeight = LONG(double(lf.lfHeight) * sy);
    font_ = CreateFontIndirectW(&lf);
    if (!font_) return;
    HGDIOBJ old = SelectObject(dc, font_);
    GetTextMetricsW(dc, &metrics_);
    // The old font goes back at once, since the destructor must not delete a font that is still
    // selected into a DC.
    SelectObject(dc, old);
  }
  ~ScaledFont() {
    if (font_) DeleteObject(font_);
  }
  ScaledFont(const ScaledFont&) = delete;
  ScaledFont& operator=(const ScaledFont&) = delete;
  HFONT Handle() const { return font_; }
  const TEXTMETRICW& Metrics() const { return metrics_; }

 private:
  HFONT font_ = nullptr;
  TEXTMETRICW metrics_{};
};

// An outline of width w around r (no fill).
void Outline(HDC dc, const RECT& r, int w) {
  // Measure can truncate the line width to 0 at low resolutions, hence the minimum of one pixel.
  HPEN pen = CreatePen(PS_SOLID, std::max(1, w), RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void Line(HDC dc, HPEN pen, int x1, int y1, int x2, int y2) {
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
}

}  // namespace

// Strips are counted in a running offset a within the current strip. With W = 800, a row-number
// width of 100 and columns 300, 500, 400, the left edges are 100, 800 and 1600, giving three
// strips: 400 + 500 and 500 + 400 both exceed 800. A single 2000-wide column after the same row
// numbers moves to strip 1, since 100 is under half a page, and runs through strip 3, where it
// leaves a = 400 for the next column.
StripLayout LayOutStrips(const std::vector<int>& widths, int rowNumberWidth, int pageWidth) {
  StripLayout layout;
  layout.left.reserve(widths.size());
  if (pageWidth <= 0) {
    layout.left.assign(widths.size(), 0);
    return layout;
  }
  const long long W = pageWidth;
  long long strip = 0;
  long long a = std::max(0, rowNumberWidth);
  for (int width : widths) {
    const long long b = std::max(0, width);
    if (b > W) {
      // A wide column begins a new strip while the current one is less than half used.
      if (a > 0 && a < W / 2) {
        ++strip;
        a = 0;
      }
      layout.left.push_back(int(strip * W + a));
      a += b;
      // A column that ends exactly on a page edge leaves a equal to W, so no empty strip is
      // counted after it.
      while (a > W) {
        a -= W;
        ++strip;
      }
    } else {
      if (a + b > W && a > 0) {
        ++strip;
        a = 0;
      }
      layout.left.push_back(int(strip * W + a));
      a += b;
    }
  }
  layout.strips = int(strip + 1);
  return layout;
}

// The clamp handles both the partly filled last page and pages past the end, which hold 0 rows.
int PageRows::Count(int v, int rowCount) const {
  if (v < 0 || pagesDown == 0) return 0;
  const int first = First(v);
  const int room = v == 0 ? onFirstPage : perPage;
  return std::clamp(rowCount - first, 0, room);
}

// With a page of 1000, rows of 30, a header band of 100 and 100 rows, the first page holds 900 /
// 30 = 30 and later ones 33. The remaining 70 rows need (70 + 32) / 33 = 3 more pages, so
// pagesDown is 4 and the last page holds 4 rows. A table without rows still gets one page, which
// can carry the headers.
PageRows CountPageRows(int rowCount, int pageHeight, int rowHeight, int headerBand) {
  PageRows rows;
  if (pageHeight <= 0 || rowHeight <= 0) return rows;
  rows.onFirstPage = std::max(0, pageHeight - std::max(0, headerBand)) / rowHeight;
  rows.perPage = pageHeight / rowHeight;
  if (rows.perPage <= 0) return rows;
  const long long rest = std::max(0LL, (long long)rowCount - rows.onFirstPage);
  rows.pagesDown = int(1 + (rest + rows.perPage - 1) / rows.perPage);
  return rows;
}

// The grid's printing state for as long as it lives.
class GridPrintout::PrintScope {
 public:
  // Opened before Measure in both callers, so rows are counted and painted in the same grid state.
  // The renderer is not tested because a non-null grid was obtained through it. The destructor
  // undoes the steps in reverse order and restores the saved flags rather than clearing them.
  PrintScope(GridControl* grid, TVF_Renderer* renderer) : grid_(grid), renderer_(renderer) {
    if (!grid_) return;
    printing_ = grid_->printing;
    noHighlight_ = grid_->noHighlight;
    grid_->printing = true;
    grid_->noHighlight = true;
    renderer_->BeginPrintRange();
  }
  ~PrintScope() {
    if (!grid_) return;
    renderer_->EndPrintRange();
    grid_->printing = printing_;
    grid_->noHighlight = noHighlight_;
  }
  PrintScope(const PrintScope&) = delete;
  PrintScope& operator=(const PrintScope&) = delete;

 private:
  GridControl* grid_;
  TVF_Renderer* renderer_;
  bool printing_ = false;
  bool noHighlight_ = false;
};

GridPrintout::GridPrintout(IUnknown* owner, ITableDataManager* data, DWORD dataFlags, GridControl* grid,
                           const WYK::String& title, bool printRowNumbers, bool printHeaders)
    : NUXPrintout(owner, title, kGridPrintoutKind, WYK::Bitset()),
      data_(data),
      dataFlags_(dataFlags),
      printRowNumbers_(printRowNumbers),
      printHeaders_(printHeaders) {
  // The grid pointer is not kept: it is later reached through the renderer. A renderer of another
  // type makes the cast null, and the printout then has no pages.
  if (grid) renderer_ = dynamic_cast<TVF_Renderer*>(grid->Pane().Renderer());
  if (renderer_) renderer_->AddRef();
}

GridPrintout::~GridPrintout() {
  if (renderer_) renderer_->Release();
}

GridControl* GridPrintout::Grid() const { return renderer_ ? renderer_->Grid() : nullptr; }

// Trailing rows are dropped while the cell in their first column is a placeholder: of 10 rows
// whose last two are placeholders, 8 remain. A placeholder row between real ones is kept, because
// the scan stops at the first real row from the end.
int GridPrintout::PrintedRowCount() const {
  GridControl* grid = Grid();
  if (!grid) return 0;
  int rows = grid->RowCount();
  const GridRange& selection = grid->Selection().Range();
  const bool selected = selection.IsValid() && !grid->wholeTablePrinting;
  const int base = grid->RowBase();
  auto flagsOf = [&](int k) {
    int flags = 1;
    const int row = selected ? selection.firstRow.value + k : base + k;
    // A missing data source or a failed query yields 1, which lacks the placeholder bit, so the
    // row is kept and the trimming ends.
    if (!data_ || FAILED(data_->GetCellFlags(dataFlags_, MakePackedCell(std::uint32_t(grid->ColumnBase()),
                                                                        std::uint32_t(row)),
                                             &flags)))
      return 1;
    return flags;
  };
  while (rows > 0 && (flagsOf(rows - 1) & kCellPlaceholder)) --rows;
  return rows;
}

// Fills the members in dependency order: the fonts give row height and header band, and these with
// the row count give the pages down. Callers must hold a PrintScope.
bool GridPrintout::Measure(HDC dc, HFONT* gridFont, HFONT* titleFont) {
  (void)gridFont;
  (void)titleFont;
  GridControl* grid = Grid();
  if (!grid || !dc) return false;
  HDC screen = GetDC(nullptr);
  const int sX = screen ? std::max(1, GetDeviceCaps(screen, LOGPIXELSX)) : 96;
  const int sY = screen ? std::max(1, GetDeviceCaps(screen, LOGPIXELSY)) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  // Screen pixels become device pixels by the ratio of resolutions: from 96 to 600 dpi the factor
  // is 6.25, so an 80-pixel column becomes 500 wide.
  const double fx = double(dpiX) / sX, fy = double(dpiY) / sY;
  ScaledFont gridScaled(grid->GridFontObj().Handle(), dc, fx, fy);
  ScaledFont titleScaled(grid->TitleFont().Handle(), dc, fx, fy);
  columnWidths_.clear();
  for (int i = 0; i < grid->Pane().ColumnCount(); ++i)
    columnWidths_.push_back(int(float(grid->Pane().Column(i)->width) * float(dpiX) / float(sX)));
  rowHeight_ = int(1.4 * gridScaled.Metrics().tmHeight);
  rowNumberWidth_ = printRowNumbers_ ? (grid->MaxRowLabelLength() + 6) * gridScaled.Metrics().tmAveCharWidth : 0;
  // About half a millimetre: at 600 dpi, 600 / 25.4 truncates to 23 and half of that to 11.
  lineWidth_ = int(int(dpiX / 25.4) * 0.5);
  headerBand_ = printHeaders_ ? 2 * titleScaled.Metrics().tmHeight : 0;
  const RECT& page = PageRect();
  const int W = page.right - page.left, H = page.bottom - page.top;
  rowCount_ = PrintedRowCount();
  rows_ = CountPageRows(rowCount_, H, rowHeight_, headerBand_);
  strips_ = W > 0 ? LayOutStrips(columnWidths_, rowNumberWidth_, W).strips : 0;
  pagesDown_ = rows_.pagesDown;
  return W > 0 && rows_.pagesDown > 0;
}

int GridPrintout::GetNumPages() {
  GridControl* grid = Grid();
  if (!grid) return 0;
  PrintScope scope(grid, renderer_);
  HDC dc = PrintDC() ? PrintDC()->GetHDC() : nullptr;
  HDC screen = nullptr;
  // Without a print DC the screen serves for measuring, and just that borrowed DC is released
  // below.
  if (!dc) dc = screen = GetDC(nullptr);
  const bool ok = Measure(dc, nullptr, nullptr);
  if (screen) ReleaseDC(nullptr, screen);
  // Every strip is repeated for each page down, so 3 strips and 4 pages down make 12 pages.
  return ok ? strips_ * pagesDown_ : 0;
}

void GridPrintout::DrawPage(int page, PrintoutDC& target, const RECT* clip) {
  GridControl* grid = Grid();
  if (!grid || page < 0) return;
  PrintScope scope(grid, renderer_);
  HDC dc = target.GetHDC();
  // Measuring uses the print DC even when the target is another DC, so page breaks agree with
  // GetNumPages.
  HDC metricsDC = PrintDC() ? PrintDC()->GetHDC() : dc;
  if (!Measure(metricsDC, nullptr, nullptr) || strips_ <= 0) return;
  const int dpiX = GetDeviceCaps(metricsDC, LOGPIXELSX), dpiY = GetDeviceCaps(metricsDC, LOGPIXELSY);
  HDC screen = GetDC(nullptr);
  const int sX = screen ? std::max(1, GetDeviceCaps(screen, LOGPIXELSX)) : 96;
  const int sY = screen ? std::max(1, GetDeviceCaps(screen, LOGPIXELSY)) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  // The fonts made in Measure are gone when it returns, so they are created again with the same
  // scale for drawing.
  ScaledFont gridFont(grid->GridFontObj().Handle(), metricsDC, double(dpiX) / sX, double(dpiY) / sY);
  ScaledFont titleFont(grid->TitleFont().Handle(), metricsDC, double(dpiX) / sX, double(dpiY) / sY);

  const RECT& pageRect = PageRect();
  const int left = pageRect.left, top = pageRect.top, right = pageRect.right, bottom = pageRect.bottom;
  const int W = right - left;
  // Pages run across the strips before moving down: with 3 strips, page 7 is the second strip (s =
  // 1) of the third page down (v = 2).
  const int v = page / strips_, s = page % strips_;
  const int firstRow = rows_.First(v);
  const int rowCount = rows_.Count(v, rowCount_);
  lastFirstRow_ = firstRow;
  lastRowCount_ = rowCount;
  const int band = v == 0 ? headerBand_ : 0;
  const int y = top + band;
  const int base = grid->RowBase();
  const StripLayout layout = LayOutStrips(columnWidths_, rowNumberWidth_, W);

  // The columns printed: trailing placeholder columns are dropped, the first of them printed after all.
  const int columnCount = int(columnWidths_.size());
  auto placeholder = [&](int i) {
    int flags = 1;
    if (!data_ || FAILED(data_->GetCellFlags(dataFlags_, MakePackedCell(std::uint32_t(i + grid->ColumnBase()), 1),
                                             &flags)))
      return false;
    return (flags & kCellPlaceholder) != 0;
  };
  // If columns 4 and 5 of 0 to 5 are placeholders, last falls to 3 and then rises to 4. Column 4
  // is painted, but gets no right separator, and the row lines stop at its left edge.
  int last = columnCount - 1;
  while (last >= 0 && placeholder(last)) --last;
  if (last < columnCount - 1) ++last;
  const bool lastIsPlaceholder = last >= 0 && placeholder(last);

  // The saved state brings back the clip region, text colour, alignment and background mode at the
  // end.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, left, top, right, bottom);
  if (clip) IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
  SetBkMode(dc, TRANSPARENT);
  HPEN separator = CreatePen(PS_DOT, kSeparatorWidth, kSeparatorColour);
  const int rowsBottom = std::min<long long>(bottom, (long long)y + (long long)rowCount * rowHeight_);
  int lineRight = left;
  for (int i = 0; i <= last && i < columnCount; ++i) {
    // Shifts the column from strip coordinates to this page. With left = 50 and W = 800, a
    // 2000-wide column at 800 spans -750 to 1250 on strip 2, and clipping leaves its middle part.
    const long long x = (long long)left + layout.left[std::size_t(i)] - (long long)s * W;
    const long long xr = x + columnWidths_[std::size_t(i)];
    if (xr <= left || x >= right) continue;
    const int colLeft = int(x), colRight = int(std::min<long long>(xr, (long long)right + W));
    if (band > 0 && printHeaders_) {
      RECT cell{std::max(colLeft, left), top, std::min(colRight, right), top + band - lineWidth_ / 2};
      const WYK::String title = renderer_->GetColumnTitle(i);
      HGDIOBJ old = SelectObject(dc, titleFont.Handle());
      SetTextAlign(dc, TA_BASELINE | TA_LEFT);
      SetTextColor(dc, RGB(0, 0, 0));
      // The text starts from the column's true left edge, not the clipped cell, so a title
      // crossing a page edge continues on the next strip. As the band is two text heights, the
      // baseline lies one height below the top.
      ExtTextOutW(dc, colLeft + lineWidth_, top + band / 2, ETO_CLIPPED, &cell, title.CStr(), UINT(title.GetLength()),
                  nullptr);
      SelectObject(dc, old);
      Outline(dc, cell, lineWidth_);
    }
    if (rowCount > 0) {
      HGDIOBJ old = SelectObject(dc, gridFont.Handle());
      // The cursor's third argument is the row value at which it stops, not a number of rows: base
      // 1, firstRow 30 and 33 rows walk from 31 up to but not including 64.
      UniformRowPosCursor cursor(y, base + firstRow, base + firstRow + rowCount, rowHeight_);
      GridIndex endRow{base + firstRow + rowCount, base};
      int widest = 0, lowest = 0;
      renderer_->PaintColumn(dc, ColumnPlacement{i, colLeft + kCellInset, colRight - kCellInset, 0,
                                                 columnWidths_[std::size_t(i)]},
                             cursor, &endRow, &widest, &lowest);
      SelectObject(dc, old);
      Line(dc, separator, colLeft, y, colLeft, rowsBottom);
      // A column that runs on into the next strip gets its right line there, on the page where it
      // ends.
      if (xr <= right && !(i == last && lastIsPlaceholder)) Line(dc, separator, colRight, y, colRight, rowsBottom);
    }
    lineRight = std::max(lineRight, (i == last && lastIsPlaceholder) ? colLeft : std::min(colRight, right));
  }
  // Only strip 0 has space reserved for row numbers in the layout.
  const bool numbers = printRowNumbers_ && s == 0;
  for (int k = 0; k < rowCount; ++k) {
    const int rowTop = y + k * rowHeight_;
    if (rowTop >= bottom) break;
    Line(dc, separator, left + (printRowNumbers_ ? rowNumberWidth_ : 0), rowTop, lineRight, rowTop);
    if (!numbers) continue;
    const GridRange& selection = grid->Selection().Range();
    const bool selected = selection.IsValid() && !grid->wholeTablePrinting;
    // Labels keep the table's own numbering: for a selection starting at row 5, the third row of a
    // page with firstRow 30 is labelled as row 37.
    const int row = (selected ? selection.firstRow.value : base) + firstRow + k;
    std::wostringstream label;
    renderer_->WriteRowLabel(GridIndex{row, base}, label);
    std::wstring text = label.str();
    // TextOutW draws by length, so anything after an embedded null would otherwise be printed too.
    if (const std::size_t nul = text.find(L'\0'); nul != std::wstring::npos) text.resize(nul);
    HGDIOBJ old = SelectObject(dc, gridFont.Handle());
    SetTextAlign(dc, TA_CENTER | TA_BOTTOM);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutW(dc, left + rowNumberWidth_ / 2, rowTop + rowHeight_, text.c_str(), int(text.size()));
    SelectObject(dc, old);
    Outline(dc, RECT{left + 1, rowTop + 1, left + rowNumberWidth_ - 1, rowTop + rowHeight_ - 2}, lineWidth_);
  }
  DeleteObject(separator);
  RestoreDC(dc, saved);
}

}  // namespace TVF_Grid
