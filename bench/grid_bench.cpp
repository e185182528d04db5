// Painting one screen of the grid at the end of a table of 10^3 and 10^5 rows:
// the cost should not depend on the row count.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/WYKString.h"
#include "platform/owl/window.h"
#include "platform/win32/paint.h"
#include "tableview/EventGridControl.h"
#include "tableview/GridPane.h"
#include "tableview/TVF_Renderer.h"

namespace {

// Stands in for a table without storing anything: each cell's text is worked out when it is asked
// for. Row 0 holds the column headings and rows 1 to rows hold the data. The object lives on the
// benchmark's stack, so the reference counts are fixed numbers and Release never deletes it.
struct Table final : ITableDataManager, ITableStoredRowInfo {
  int rows = 0;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    if (iid == uuidof<ITableStoredRowInfo>()) *ppv = static_cast<ITableStoredRowInfo*>(this);
    else if (iid == uuidof<ITableDataManager>() || iid == uuidof<IUnknown>()) *ppv = static_cast<ITableDataManager*>(this);
    else *ppv = nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetCellText(DWORD, PackedCell cell, IWYKString** text) override {
    const unsigned row = PackedCellRow(cell), column = PackedCellColumn(cell);
    // Row 4, column 2 gives 4 * 0.25 + 2, which reads 3.000000. The AddRef below gives the caller
    // a reference of its own, which must be taken before s goes out of scope.
    WYK::String s(row == 0 ? L"Column " + std::to_wstring(column) : std::to_wstring(row * 0.25 + column));
    *text = s.Rep();
    (*text)->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCellFlags(DWORD, PackedCell cell, int* flags) override {
    *flags = PackedCellRow(cell) == 0 ? 0x10 : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetColumnCount(DWORD, int* count) override {
    *count = 8;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTitle(DWORD, IWYKString** t) override {
    *t = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetName(DWORD, IWYKString** n) override {
    *n = nullptr;
    return S_OK;
  }
  // The heading row counts too, so 1000 data rows are reported as 1001.
  HRESULT STDMETHODCALLTYPE GetStoredRowCount(DWORD, int* count) override {
    *count = rows + 1;
    return S_OK;
  }
};

struct Grid final : TVF_Grid::EventGridControl {
  using EventGridControl::EventGridControl;
  HRESULT STDMETHODCALLTYPE Notify(DWORD, void*) override { return S_OK; }
};

// Window, grid and renderer are built and scrolled once, outside the timed loop, so only the
// painting is measured.
void ScreenAtTheEnd(benchmark::State& state) {
  Table table;
  table.rows = int(state.range(0));
  OWL::TWindow frame(static_cast<OWL::TWindow*>(nullptr), L"bench");
  frame.Attr.Style = WS_POPUP | WS_VISIBLE;
  frame.Attr.W = 1000;
  frame.Attr.H = 700;
  frame.Create();
  auto* grid = new Grid(&frame);
  grid->SetRowLabelWidth(60);
  grid->Create();
  grid->Pane().SetRowHeight(grid->GridFontObj().Height() + 1);
  grid->SetClient(&table, &table, nullptr, nullptr, 8);
  grid->NewSelection();
  auto* renderer = new TVF_Renderer(*grid);
  renderer->Attach(nullptr, &table, static_cast<ITableDataManager*>(&table), 8);
  grid->Pane().SetRenderer(renderer);
  renderer->Refresh();
  MoveWindow(grid->GetHandle(), 0, 0, 1000, 700, TRUE);
  // One more than the last row index: 1001 for a table of 1000 data rows.
  grid->ScrollRowToTop({1 + table.rows, 1});
  UpdateWindow(frame.GetHandle());
  HWND pane = grid->Pane().GetHandle();
  for (auto _ : state) {
    // Marks the whole pane dirty, and UpdateWindow then paints it before returning, so the full
    // paint falls inside the iteration.
    InvalidateRect(pane, nullptr, FALSE);
    UpdateWindow(pane);
  }
  // These show whether both table sizes painted the same number of rows, and from which row on.
  state.counters["visible_rows"] = grid->VisibleRows();
  state.counters["top_row"] = grid->TopRow();
  renderer->Release();
  delete grid;
}

}  // namespace

BENCHMARK(ScreenAtTheEnd)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
