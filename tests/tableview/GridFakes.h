// A small table client for the grid tests: a data source with a header row of
// titles and units, cells "r<row>c<col>" unless set, per-cell flags, and an
// action handler and cell menu that write down what they hear. And a grid
// that keeps the events it raises.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/WYKString.h"
#include "platform/owl/window.h"
#include "tableview/EventGridControl.h"
#include "tableview/GridPane.h"
#include "tableview/ITableCellMenu.h"
#include "tableview/ITableDataManager.h"
#include "tableview/ITableStoredRowInfo.h"
#include "tableview/ITableUserActionHandler.h"
#include "tableview/TVF_Renderer.h"

namespace gridtest {

// The local string gives up its own reference when the function returns, so the extra AddRef is
// the one handed to the caller, who must release it. GetCellText and GetItemText pass it straight
// on as their out value.
inline IWYKString* NewText(const std::wstring& text) {
  WYK::String s(text);
  IWYKString* rep = s.Rep();
  rep->AddRef();
  return rep;
}

// Only borrows the caller's string: the AddRef pays for the reference that s takes over with
// Attach and drops at the end, so the caller's own count is unchanged. Null reads as empty text.
inline std::wstring TextOf(IWYKString* rep) {
  if (!rep) return {};
  WYK::String s;
  rep->AddRef();
  s.Attach(rep);
  return s.CStr();
}

struct Table final : ITableDataManager, ITableStoredRowInfo, ITableUserActionHandler, ITableCellMenu {
  // Row 0 is the header, so 11 stored rows give ten data rows, numbered 1 to 10.
  int storedRows = 11;  // the header row included
  int columns = 4;      // the leading column included
  std::map<std::pair<int, int>, std::wstring> texts;  // (row, column)
  std::map<std::pair<int, int>, int> flags;
  int defaultFlags = 4;  // editable
  // Returned by CellEdit after the edit is recorded. In the Delete test S_FALSE lets the grid
  // clear the cells, while S_OK and a failure leave them alone.
  HRESULT cellEditAnswer = S_OK;
  std::vector<std::wstring> menuItems;

  // One SelectionChanged call. The items are copied, because the call passes only a pointer and a
  // count.
  struct Selection {
    DWORD flags;
    std::vector<TableSelectionItem> items;
  };
  std::vector<Selection> selections;
  std::vector<std::pair<DWORD, PackedCell>> clicks;
  std::vector<std::pair<PackedCell, std::wstring>> setTexts;
  struct Edit {
    DWORD flags;
    UINT code;
    PackedCell cell;
    int value;
  };
  std::vector<Edit> edits;
  std::vector<std::pair<DWORD, VARIANT_BOOL>> follows;
  std::vector<PackedCell> menuCells;

  // Titles are set for columns 1 to 7 although only four columns exist by default, so a test can
  // raise columns to 8 and still have named headers. Entry 0 of the array is skipped, and the
  // corner cell falls through to its row number, "0".
  Table() {
    const wchar_t* titles[] = {L"", L"Time (s)", L"VO2 (L/min)", L"RER", L"MET", L"REE", L"VE", L"VCO2"};
    for (int c = 1; c < 8; ++c) {
      texts[{0, c}] = titles[c];
      flags[{0, c}] = 0x10;
    }
  }

  // A text set by the test wins, even in column 0, which is how the wide label test replaces a row
  // number. Otherwise (3, 0) reads "3" and (3, 2) reads "r3c2".
  std::wstring Text(int row, int column) const {
    auto it = texts.find({row, column});
    if (it != texts.end()) return it->second;
    if (column == 0) return std::to_wstring(row);
    return L"r" + std::to_wstring(row) + L"c" + std::to_wstring(column);
  }
  // The bounds come first, so an entry in flags is not seen while its row or column is outside the
  // table. With the default size, (11, 0) and (0, 4) both give 1, though the constructor stored
  // 0x10 for the latter.
  int Flags(int row, int column) const {
    if (row >= storedRows || column >= columns) return 1;
    auto it = flags.find({row, column});
    return it != flags.end() ? it->second : defaultFlags;
  }

  // Each of the four bases has its own IUnknown, so the cast through ITableDataManager fixes which
  // one is the object's identity. No reference is added, which fits the constant counts below. The
  // action handler and the cell menu are not answered here; the fixture passes those directly to
  // SetClient.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    if (iid == uuidof<ITableStoredRowInfo>()) *ppv = static_cast<ITableStoredRowInfo*>(this);
    else if (iid == uuidof<ITableDataManager>() || iid == uuidof<IUnknown>()) *ppv = static_cast<ITableDataManager*>(this);
    else *ppv = nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  // Constant counts: the table belongs to its fixture or test, and no Release may delete it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE GetCellText(DWORD, PackedCell cell, IWYKString** text) override {
    *text = NewText(Text(int(PackedCellRow(cell)), int(PackedCellColumn(cell))));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCellFlags(DWORD, PackedCell cell, int* f) override {
    *f = Flags(int(PackedCellRow(cell)), int(PackedCellColumn(cell)));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetColumnCount(DWORD, int* count) override {
    *count = columns;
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
  HRESULT STDMETHODCALLTYPE GetStoredRowCount(DWORD, int* count) override {
    *count = storedRows;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SelectionChanged(DWORD f, const TableSelectionItem* items, UINT count) override {
    selections.push_back({f, std::vector<TableSelectionItem>(items, items + count)});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CellClicked(DWORD f, PackedCell cell, UINT) override {
    clicks.push_back({f, cell});
    return S_OK;
  }
  // The new text is only written down and does not go into texts, so the cell still reads as
  // before.
  HRESULT STDMETHODCALLTYPE SetCellText(DWORD, PackedCell cell, IWYKString* text) override {
    setTexts.push_back({cell, TextOf(text)});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CellEdit(DWORD f, UINT code, PackedCell cell, int value) override {
    edits.push_back({f, code, cell, value});
    return cellEditAnswer;
  }
  HRESULT STDMETHODCALLTYPE FollowLatestChanged(DWORD f, VARIANT_BOOL on) override {
    follows.push_back({f, on});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetItemCount(DWORD, PackedCell cell, int* count) override {
    menuCells.push_back(cell);
    *count = int(menuItems.size());
    return S_OK;
  }
  // An index past the end makes at() throw.
  HRESULT STDMETHODCALLTYPE GetItemText(DWORD, PackedCell, int index, IWYKString** text) override {
    *text = NewText(menuItems.at(std::size_t(index)));
    return S_OK;
  }
};

// Keeps every event the grid raises.
class RecordingGrid final : public TVF_Grid::EventGridControl {
 public:
  using EventGridControl::EventGridControl;
  struct Event {
    DWORD id;
    DWORD a;
    DWORD b;
  };
  std::vector<Event> events;
  // Data, when given, is read as two DWORDs, so an event must supply both; null is kept as zeros.
  // A column resize, for example, arrives as a = 2 (the column number) and b = 130 (the new
  // width).
  HRESULT STDMETHODCALLTYPE Notify(DWORD id, void* data) override {
    const DWORD* p = static_cast<const DWORD*>(data);
    events.push_back({id, p ? p[0] : 0, p ? p[1] : 0});
    return S_OK;
  }
};

class Frame : public OWL::TWindow {
 public:
  Frame(int w, int h) : OWL::TWindow(static_cast<OWL::TWindow*>(nullptr), L"grid") {
    // A popup without border or caption has a client area of the full size asked for. It must be
    // visible, since IsWindowVisible on a child is false while its parent is hidden.
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.W = w;
    Attr.H = h;
  }
};

// A grid over the table in a frame of the given size, its renderer attached
// and refreshed, row height 17.
struct GridOverTable {
  // Members are destroyed in reverse order after the destructor's body, so the grid goes first,
  // then its parent frame, and the table they read from last.
  Table table;
  Frame frame;
  RecordingGrid* grid;
  TVF_Renderer* renderer;

  explicit GridOverTable(int w = 420, int h = 240, std::function<void(Table&)> setUp = nullptr,
                         std::function<void(RecordingGrid&)> options = nullptr)
      : frame(w, h) {
    // The table is filled before the grid first reads it, and options run before Create, so
    // settings that matter at creation are already in place.
    if (setUp) setUp(table);
    frame.Create();
    grid = new RecordingGrid(&frame);
    grid->Attr.X = 0;
    grid->Attr.Y = 0;
    grid->Attr.W = w;
    grid->Attr.H = h;
    grid->SetRowLabelWidth(40);
    if (options) options(*grid);
    grid->Create();
    grid->Pane().SetRowHeight(grid->GridFontObj().Height() + 1);
    grid->SetClient(&table, &table, &table, &table, 8);
    grid->NewSelection();
    renderer = new TVF_Renderer(*grid);
    renderer->Attach(nullptr, &table, static_cast<ITableDataManager*>(&table), 8);
    grid->Pane().SetRenderer(renderer);
    renderer->Refresh();
    // The grid gets its column range by hand after each renderer refresh; without this copy it
    // would keep the range from before.
    grid->columnRange = renderer->ColumnRange();
    MoveWindow(grid->GetHandle(), 0, 0, w, h, TRUE);
    UpdateWindow(frame.GetHandle());
  }
  // The renderer was made over the grid, so it is released while the grid still exists.
  ~GridOverTable() {
    renderer->Release();
    delete grid;
  }
  TVF_Grid::GridPane& Pane() { return grid->Pane(); }
  // Client point of a pane cell's middle (pane row and column indices).
  POINT CellPoint(int row, int column) {
    RECT r{};
    Pane().GetCellRect(row, column, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // To be called after a test changes the table's size, so that the grid takes in the new rows and
  // columns.
  void Refresh() {
    renderer->Refresh();
    grid->columnRange = renderer->ColumnRange();
  }
};

}  // namespace gridtest
