// The table view manager: column order and widths, their saved layout, the
// mapping of cells between the grids and the client, and the window calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/WYKString.h"
#include "foundation/XWYK.h"
#include "host/services/ObjectStream.h"
#include "tableview/TVF_TableViewMgr.h"

namespace {

using Map = std::vector<std::uint32_t>;
using Widths = std::vector<std::int32_t>;

// The client's data source: `columns` columns; remembers the last cell asked for.
struct Client final : ITableDataManager, ITableStoredRowInfo, ITableUserActionHandler {
  int columns = 8;
  // All bits set, so a cell that was never asked for can't be mistaken for column 0, row 0.
  PackedCell lastCell = ~PackedCell(0);
  DWORD lastFlags = 0;
  UINT lastGridColumn = 0;
  std::vector<TableSelectionItem> lastSelection;
  int actions = 0;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The client is a member of the fixture, so the counts are constants and a Release from the
  // manager never deletes it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  // S_FALSE differs from the S_OK the manager gives when it answers by itself, so a test can tell
  // whose answer came back.
  HRESULT STDMETHODCALLTYPE GetCellText(DWORD flags, PackedCell cell, IWYKString** text) override {
    lastFlags = flags;
    lastCell = cell;
    *text = nullptr;
    return S_FALSE;
  }
  // The value 4 marks the client's answer; the manager's own answer is 1.
  HRESULT STDMETHODCALLTYPE GetCellFlags(DWORD, PackedCell cell, int* cellFlags) override {
    lastCell = cell;
    *cellFlags = 4;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetColumnCount(DWORD, int* count) override {
    *count = columns;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTitle(DWORD, IWYKString** title) override {
    *title = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetName(DWORD, IWYKString** name) override {
    *name = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetStoredRowCount(DWORD, int* count) override {
    *count = 1;
    return S_OK;
  }
  // Copies the items, so a test can look at them after the call without relying on the caller's
  // array.
  HRESULT STDMETHODCALLTYPE SelectionChanged(DWORD, const TableSelectionItem* items, UINT count) override {
    ++actions;
    lastSelection.assign(items, items + count);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CellClicked(DWORD, PackedCell cell, UINT gridColumn) override {
    ++actions;
    lastCell = cell;
    lastGridColumn = gridColumn;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE SetCellText(DWORD, PackedCell cell, IWYKString*) override {
    ++actions;
    lastCell = cell;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CellEdit(DWORD, UINT, PackedCell cell, int) override {
    ++actions;
    lastCell = cell;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE FollowLatestChanged(DWORD, VARIANT_BOOL) override {
    ++actions;
    return S_OK;
  }
};

// What the windows saw; outlives the views, which the manager deletes.
struct ViewLog {
  int made = 0;
  int torn = 0;
  int deleted = 0;
  // Stays -1 until RefreshColumns runs. MainColumnCount hands the same value back to the manager.
  int refreshedColumns = -1;
  bool secondShown = false;
  // Existing and shown are separate states: a call for a second grid that exists but is hidden
  // succeeds and does nothing, while one for a missing grid fails.
  bool secondExists = true;
  bool hasDataColumns = true;
  int rows = 50;
  bool followLatest = false;
  std::vector<std::string> calls;
  ITableDataManager* initData = nullptr;
  ITableUserActionHandler* initActions = nullptr;
};

struct FakeView final : TVF_TableViewPort {
  ViewLog& log;
  // The constructor and destructor count into the log, so TearDown can compare windows made with
  // windows deleted.
  explicit FakeView(ViewLog& l) : log(l) { ++log.made; }
  ~FakeView() override { ++log.deleted; }

  // Writes the grid and three numbers, with zeros for those a call doesn't use: ScrollRowToTop(0,
  // 2, 1) becomes "top 0 2 1 0". Expected strings need all four numbers.
  void Add(const std::string& what, int grid, int a = 0, int b = 0, int c = 0) {
    log.calls.push_back(what + " " + std::to_string(grid) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                        std::to_string(c));
  }

  HRESULT Init(UINT, ITableDataManager* data, IDocument*, ITableStoredRowInfo*, ITableUserActionHandler* actions,
               ITableCellMenu*) override {
    log.initData = data;
    log.initActions = actions;
    return S_OK;
  }
  void Move(int, int, int, int) override {}
  void SetRowLabelWidth(int) override {}
  void SetDefaultColumnWidth(int) override {}
  void SetSpare(int) override {}
  void Layout() override {}
  HRESULT RefreshColumns(int count) override {
    log.refreshedColumns = count;
    return S_OK;
  }
  int MainColumnCount() const override { return log.refreshedColumns; }
  bool MainGridHasDataColumns() const override { return log.hasDataColumns; }
  void Teardown() override { ++log.torn; }
  void ApplyOptions(UINT) override {}
  HRESULT ExportToDataPad() override { return S_OK; }
  HRESULT ExportCsv(IWYKString*) override { return S_OK; }
  HRESULT CreatePrintout(DWORD, INUXPrintout**) override { return E_NOTIMPL; }
  bool HasGrid(int grid) const override { return grid == kMainGrid || log.secondExists; }
  bool GridShown(int grid) const override { return grid == kMainGrid || log.secondShown; }
  int RowCount(int) const override { return log.rows; }
  int RowBase(int) const override { return 1; }
  void RedrawCell(int grid, int row, int column) override { Add("redraw", grid, row, column); }
  void ClearSelection(int grid) override { Add("clear", grid); }
  void SelectRows(int grid, int first, int end) override { Add("rows", grid, first, end); }
  void SelectColumnRows(int grid, int column, int first, int end) override { Add("cells", grid, column, first, end); }
  // Rows up to 19 count as visible. A range ending at 5 therefore needs no scroll to the bottom,
  // and one ending at 25 or 30 does.
  bool IsRowVisible(int, int row) const override { return row < 20; }
  void ScrollRowToTop(int grid, int row, int base) override { Add("top", grid, row, base); }
  void ScrollRowToBottom(int grid, int row) override { Add("bottom", grid, row); }
  void ScrollToColumn(int grid, int column) override { Add("column", grid, column); }
  void SetFollowLatest(bool on) override { log.followLatest = on; }
};

// The factory is a plain function without a context argument, so it finds the current test's log
// here. While this is null, MakeView returns null and stands for a window that can't be made.
ViewLog* g_log = nullptr;
TVF_TableViewPort* MakeView(HWND, ITableViewMgrInternal*, IDocument*, IMessageHandler*) {
  return g_log ? new FakeView(*g_log) : nullptr;
}
// Only has to be non-null: the fake view never uses a window handle.
const HWND kParent = reinterpret_cast<HWND>(static_cast<intptr_t>(0x1234));

Map Iota(unsigned n) {
  Map m;
  for (unsigned i = 0; i < n; ++i) m.push_back(i);
  return m;
}

class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = &log;
    mgr = new TVF_TableViewMgr(&MakeView);
  }
  // The order matters. Releasing the last reference deletes the manager together with its view,
  // and only then can the two counts agree. A reference leaked by a test shows up here as a
  // missing deletion.
  void TearDown() override {
    mgr->Release();
    EXPECT_EQ(log.deleted, log.made) << "every window is destroyed";
    g_log = nullptr;
  }
  HRESULT CreateView(ITableUserActionHandler* actions = nullptr) {
    return mgr->Create(120, kParent, nullptr, nullptr, &client, &client, actions, nullptr);
  }
  std::vector<BYTE> Save() {
    host::ObjectOutStream* out = host::ObjectOutStream::Create();
    EXPECT_EQ(mgr->SaveState(0, out), S_OK);
    std::vector<BYTE> bytes = out->Bytes();
    out->Release();
    return bytes;
  }
  // Writes through the same stream class as SaveState, so results can be compared byte for byte
  // whatever the stream puts around each int.
  static std::vector<BYTE> Ints(const std::vector<int>& values) {
    host::ObjectOutStream* out = host::ObjectOutStream::Create();
    for (int v : values) out->WriteInt(v);
    std::vector<BYTE> bytes = out->Bytes();
    out->Release();
    return bytes;
  }
  // Releases the stream on both ways out. The exception is passed on because a refused version
  // arrives as a thrown XWYK, not as a result code.
  HRESULT Load(const std::vector<BYTE>& bytes) {
    host::ObjectInStream* in = host::ObjectInStream::Create(bytes);
    try {
      HRESULT hr = mgr->LoadState(0, in);
      in->Release();
      return hr;
    } catch (...) {
      in->Release();
      throw;
    }
  }
  int Width(UINT column) {
    int w = -1;
    EXPECT_EQ(mgr->GetColumnWidth(0, column, &w), S_OK);
    return w;
  }

  // The manager is handed pointers to the client, and the fake views refer to the log. Both stay
  // valid because TearDown releases the manager before the members are destroyed.
  Client client;
  ViewLog log;
  TVF_TableViewMgr* mgr = nullptr;
};

TEST_F(ManagerTest, AnswersItsFiveInterfacesAndNothingElse) {
  void* p = nullptr;
  ASSERT_EQ(mgr->QueryInterface(uuidof<IUnknown>(), &p), S_OK);
  // The manager inherits several interfaces, each with its own base pointer, so IUnknown has to
  // come from one fixed base, here ITableViewManager.
  EXPECT_EQ(p, static_cast<ITableViewManager*>(mgr));
  mgr->Release();
  struct Case {
    GUID iid;
    void* expected;
  } cases[] = {
      {uuidof<ITableViewManager>(), static_cast<ITableViewManager*>(mgr)},
      {uuidof<ITableViewManagerMac>(), static_cast<ITableViewManagerMac*>(mgr)},
      {uuidof<ITableViewMgrInternal>(), static_cast<ITableViewMgrInternal*>(mgr)},
      {uuidof<ITableUserActionHandler>(), static_cast<ITableUserActionHandler*>(mgr)},
      {uuidof<ITableDataManager>(), static_cast<ITableDataManager*>(mgr)},
  };
  for (const Case& c : cases) {
    p = nullptr;
    ASSERT_EQ(mgr->QueryInterface(c.iid, &p), S_OK);
    EXPECT_EQ(p, c.expected);
    EXPECT_EQ(mgr->Release(), 1u) << "the query added one reference";
  }
  // Starts as a non-null pointer, so the check below proves that a failed query clears it.
  p = &p;
  EXPECT_EQ(mgr->QueryInterface(uuidof<IPersistObject>(), &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
}

TEST_F(ManagerTest, FreshLayoutHasDefaultWidthsAndStoresWidthPlusTen) {
  ASSERT_EQ(CreateView(), S_OK);
  EXPECT_EQ(mgr->ColumnMap(), Iota(8));
  EXPECT_EQ(mgr->WidthList(), Widths(8, 100));
  // The stored width is ten more than the one handed out: the default 100 reads as 90, and setting
  // 120 stores 130.
  for (UINT c = 0; c < 8; ++c) EXPECT_EQ(Width(c), 90);
  EXPECT_EQ(mgr->SetColumnWidth(0, 2, 120), S_OK);
  EXPECT_EQ(mgr->WidthList()[2], 130);
  EXPECT_EQ(Width(2), 120);

  int w = 0;
  // A column beyond the map fails but still fills in the default width, and that one is given
  // whole, without taking off ten.
  EXPECT_EQ(mgr->GetColumnWidth(0, 8, &w), E_FAIL);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(mgr->SetColumnWidth(0, 8, 50), E_FAIL);
}

TEST_F(ManagerTest, WidthsAtTheIntRangeEndsSaturateAndStoredOnesStayAsLoaded) {
  ASSERT_EQ(CreateView(), S_OK);
  // Taking ten off INT32_MIN or INT32_MIN + 9 would overflow, so both read as INT32_MIN. Only
  // reading saturates: Save below writes the loaded values back unchanged.
  ASSERT_EQ(Load(Ints({2, 3, 0, 1, 2, INT32_MIN, INT32_MIN + 9, INT32_MAX, 1337})), S_OK);
  EXPECT_EQ(Width(0), INT32_MIN);
  EXPECT_EQ(Width(1), INT32_MIN);
  EXPECT_EQ(Width(2), INT32_MAX - 10);
  EXPECT_EQ(Save(), Ints({2, 3, 0, 1, 2, INT32_MIN, INT32_MIN + 9, INT32_MAX, 1337}));
  // Adding ten to INT32_MAX - 5 would overflow, so INT32_MAX is stored. INT32_MIN + 10 fits and is
  // stored exactly.
  EXPECT_EQ(mgr->SetColumnWidth(0, 0, INT32_MAX - 5), S_OK);
  EXPECT_EQ(mgr->SetColumnWidth(0, 1, INT32_MIN), S_OK);
  EXPECT_EQ(mgr->WidthList(), (Widths{INT32_MAX, INT32_MIN + 10, INT32_MAX}));
}

TEST_F(ManagerTest, ViewTalksToTheManagerNotTheClient) {
  ASSERT_EQ(CreateView(&client), S_OK);
  // The manager puts itself between view and client, so that display columns can be turned into
  // data columns on the way.
  EXPECT_EQ(log.initData, static_cast<ITableDataManager*>(mgr));
  EXPECT_EQ(log.initActions, static_cast<ITableUserActionHandler*>(mgr));
}

TEST_F(ManagerTest, MovedColumnMapsCellsAndWidths) {
  ASSERT_EQ(CreateView(), S_OK);
  mgr->SetColumnWidth(0, 1, 40);  // data column 1
  // The target is an index into the list after the column was taken out: removing 1 leaves 0 2 3 4
  // 5 6 7, and inserting at index 3 puts it between 3 and 4.
  ASSERT_EQ(mgr->MoveColumn(0, 1, 3), S_OK);
  EXPECT_EQ(mgr->ColumnMap(), (Map{0, 2, 3, 1, 4, 5, 6, 7}));
  IWYKString* text = nullptr;
  EXPECT_EQ(mgr->GetCellText(8, MakePackedCell(3, 5), &text), S_FALSE) << "the client's answer";
  EXPECT_EQ(client.lastCell, MakePackedCell(1, 5));
  EXPECT_EQ(client.lastFlags, 8u);
  // Widths are kept by data column but asked for by display position, so the 40 set for data
  // column 1 follows it to position 3.
  EXPECT_EQ(Width(3), 40);

  int flags = 0;
  EXPECT_EQ(mgr->GetCellFlags(16, MakePackedCell(1, 2), &flags), S_OK);
  EXPECT_EQ(client.lastCell, MakePackedCell(2, 2));
  EXPECT_EQ(flags, 4);

  PackedCell out = 0;
  mgr->DisplayToDataCell(0, MakePackedCell(3, 7), &out);
  EXPECT_EQ(out, MakePackedCell(1, 7));
  mgr->DisplayToDataCell(0, MakePackedCell(9, 7), &out);
  EXPECT_EQ(out, MakePackedCell(9, 7)) << "beyond the map: unchanged";
  mgr->DataToDisplayCell(0, MakePackedCell(1, 7), &out);
  EXPECT_EQ(out, MakePackedCell(3, 7));
  // Preset to a non-zero value to show that the call writes 0 for a data column missing from the
  // map. The other direction passes an unknown column through unchanged.
  out = 5;
  mgr->DataToDisplayCell(0, MakePackedCell(12, 7), &out);
  EXPECT_EQ(out, 0u);
}

TEST_F(ManagerTest, MoveColumnEnds) {
  ASSERT_EQ(CreateView(), S_OK);
  // Seven columns remain once the first is taken out, so 7 is the last valid target and 8 is out
  // of range. A refused move must leave the map whole, with the column still in it.
  EXPECT_EQ(mgr->MoveColumn(0, 0, 7), S_OK) << "to the remaining length appends";
  EXPECT_EQ(mgr->ColumnMap(), (Map{1, 2, 3, 4, 5, 6, 7, 0}));
  EXPECT_EQ(mgr->MoveColumn(0, 7, 0), S_OK);
  EXPECT_EQ(mgr->ColumnMap(), Iota(8));
  EXPECT_EQ(mgr->MoveColumn(0, 8, 0), E_FAIL);
  EXPECT_TRUE(FAILED(mgr->MoveColumn(0, 2, 8))) << "no room there";
  EXPECT_EQ(mgr->ColumnMap(), Iota(8));
}

TEST_F(ManagerTest, SavedLayoutIsVersionMapWidthsEnd) {
  ASSERT_EQ(CreateView(), S_OK);
  mgr->SetColumnWidth(0, 2, 120);
  mgr->MoveColumn(0, 1, 3);
  host::ObjectInStream* in = host::ObjectInStream::Create(Save());
  std::vector<int> read;
  int v = 0;
  while (SUCCEEDED(in->ReadInt(&v))) read.push_back(v);
  EXPECT_EQ(in->Remaining(), 0u);
  in->Release();
  // The version 2 and the count 8 come first, then the map in display order, then the stored
  // widths in data order, then 1337. The 130 stands third because it belongs to data column 2,
  // although that column is now shown second.
  EXPECT_EQ(read, (std::vector<int>{2, 8, 0, 2, 3, 1, 4, 5, 6, 7, 100, 100, 130, 100, 100, 100, 100, 100, 1337}));
}

TEST_F(ManagerTest, EmptyLayoutHasNoWidths) {
  // Before any view exists there are no columns, so only the version, a zero count and the closing
  // value are written.
  EXPECT_EQ(Save(), Ints({2, 0, 1337}));
}

TEST_F(ManagerTest, LayoutRoundTripsIntoAnotherManagerAndSurvivesANewView) {
  ASSERT_EQ(CreateView(), S_OK);
  mgr->SetColumnWidth(0, 5, 33);
  mgr->MoveColumn(0, 5, 1);
  std::vector<BYTE> saved = Save();
  Map map = mgr->ColumnMap();
  Widths widths = mgr->WidthList();

  TVF_TableViewMgr* other = new TVF_TableViewMgr(&MakeView);
  host::ObjectInStream* in = host::ObjectInStream::Create(saved);
  // The layout is loaded before this manager has a view. Create then finds that it fits the
  // client's eight columns and keeps it.
  EXPECT_EQ(other->LoadState(0, in), S_OK);
  EXPECT_EQ(in->Remaining(), 0u);
  in->Release();
  EXPECT_EQ(other->ColumnMap(), map);
  EXPECT_EQ(other->WidthList(), widths);
  EXPECT_EQ(other->Create(0, kParent, nullptr, nullptr, &client, &client, nullptr, nullptr), S_OK);
  EXPECT_EQ(other->ColumnMap(), map) << "same column count: kept";
  other->Release();

  // The layout belongs to the manager, not the window, so it outlasts Destroy. A second Destroy
  // has nothing left to do and still succeeds.
  EXPECT_EQ(mgr->Destroy(), S_OK);
  EXPECT_EQ(mgr->Destroy(), S_OK);
  ASSERT_EQ(CreateView(), S_OK);
  EXPECT_EQ(mgr->ColumnMap(), map);
  EXPECT_EQ(mgr->WidthList(), widths);
}

TEST_F(ManagerTest, OlderLayoutsLoadNewerOnesAreRefused) {
  ASSERT_EQ(CreateView(), S_OK);
  // Versions 0 and 1 carry a map but no widths. The width list ends up empty, so even column 0
  // fails and reports the default.
  for (int version : {0, 1}) {
    ASSERT_EQ(Load(Ints({version, 3, 2, 0, 1, 1337})), S_OK) << version;
    EXPECT_EQ(mgr->ColumnMap(), (Map{2, 0, 1}));
    EXPECT_TRUE(mgr->WidthList().empty());
    int w = 0;
    EXPECT_EQ(mgr->GetColumnWidth(0, 0, &w), E_FAIL);
    EXPECT_EQ(w, 100);
  }
  // Saving such a layout writes default widths rather than reading past the list.
  EXPECT_EQ(Save(), Ints({2, 3, 2, 0, 1, 100, 100, 100, 1337}));

  ASSERT_EQ(Load(Ints({2, 2, 1, 0, 55, 66, 1337})), S_OK);
  Map map = mgr->ColumnMap();
  Widths widths = mgr->WidthList();
  // An unknown version is refused by exception, unlike a damaged layout, which returns E_FAIL. In
  // both cases nothing may be stored before the check has passed, or the old map and widths would
  // be lost.
  for (int version : {3, -1}) {
    try {
      Load(Ints({version, 1, 0, 10, 1337}));
      ADD_FAILURE() << "version " << version << " loaded";
    } catch (const XWYK& x) {
      EXPECT_EQ(x.GetHResult(), WYK_E_OLDDLL);
    }
    EXPECT_EQ(mgr->ColumnMap(), map);
    EXPECT_EQ(mgr->WidthList(), widths);
  }
}

TEST_F(ManagerTest, BadLayoutFailsAndKeepsTheOldOne) {
  ASSERT_EQ(CreateView(), S_OK);
  mgr->MoveColumn(0, 1, 3);
  mgr->SetColumnWidth(0, 4, 77);
  Map map = mgr->ColumnMap();
  Widths widths = mgr->WidthList();
  std::vector<int> good{2, 3, 2, 0, 1, 11, 22, 33, 1337};

  // The huge count has to end in E_FAIL too. Reserving memory for it up front could throw instead,
  // and Load would pass that exception on to the test.
  std::vector<std::vector<BYTE>> bad{
      Ints({2, 3, 2, 0, 1, 11, 22, 33, 1336}),  // wrong closing value
      Ints({2, -1, 1337}),                      // negative count
      Ints({2, 0x7FFFFFFF, 1, 2, 3, 1337}),     // count far beyond the stream
      Ints({}),                                 // nothing at all
  };
  std::vector<BYTE> whole = Ints(good);
  // Stops one byte short of the whole stream, so each piece lacks at least part of the closing
  // value. That covers cuts inside the map and widths as well as between two ints.
  for (std::size_t cut = 0; cut < whole.size(); ++cut)  // every truncation
    bad.emplace_back(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
  {
    host::ObjectOutStream* out = host::ObjectOutStream::Create();  // a short where an int belongs
    out->WriteInt(2);
    out->WriteInt(1);
    out->WriteShort(0);
    out->WriteInt(100);
    out->WriteInt(1337);
    bad.push_back(out->Bytes());
    out->Release();
  }
  for (std::size_t i = 0; i < bad.size(); ++i) {
    EXPECT_EQ(Load(bad[i]), E_FAIL) << "case " << i;
    EXPECT_EQ(mgr->ColumnMap(), map) << "case " << i;
    EXPECT_EQ(mgr->WidthList(), widths) << "case " << i;
  }
  // The untouched bytes still load, so the truncated cases failed because of the cut, and the
  // refusals left the manager usable.
  EXPECT_EQ(Load(Ints(good)), S_OK);
  EXPECT_EQ(mgr->ColumnMap(), (Map{2, 0, 1}));
  EXPECT_EQ(mgr->WidthList(), (Widths{11, 22, 33}));
}

TEST_F(ManagerTest, ColumnCountChangedAppendsOrRebuilds) {
  EXPECT_EQ(mgr->ColumnCountChanged(0), E_FAIL) << "no view";
  ASSERT_EQ(CreateView(), S_OK);
  mgr->MoveColumn(0, 1, 3);
  mgr->SetColumnWidth(0, 3, 50);  // data column 1
  client.columns = 10;
  // Growing from 8 to 10 keeps the moved order and adds 8 and 9 at the end with default widths.
  // Data column 1 keeps its stored 50 + 10 = 60.
  EXPECT_EQ(mgr->ColumnCountChanged(0), S_OK);
  EXPECT_EQ(mgr->ColumnMap(), (Map{0, 2, 3, 1, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(mgr->WidthList()[1], 60);
  EXPECT_EQ(mgr->WidthList().size(), 10u);
  EXPECT_EQ(log.refreshedColumns, 10);

  client.columns = 6;
  // With six columns the map would still name 6 to 9, so order and widths are both rebuilt from
  // the defaults.
  EXPECT_EQ(mgr->ColumnCountChanged(0), S_OK);
  EXPECT_EQ(mgr->ColumnMap(), Iota(6));
  EXPECT_EQ(mgr->WidthList(), Widths(6, 100));
  EXPECT_EQ(log.refreshedColumns, 6);

  // After a layout without widths the new columns can be sized again.
  ASSERT_EQ(Load(Ints({1, 2, 1, 0, 1337})), S_OK);
  // The client still has six columns while the loaded map has two and no widths. Columns 2 to 5
  // are appended, and the width list is filled for all six, not just the new ones.
  EXPECT_EQ(mgr->ColumnCountChanged(0), S_OK);
  EXPECT_EQ(mgr->ColumnMap(), (Map{1, 0, 2, 3, 4, 5}));
  EXPECT_EQ(mgr->WidthList(), Widths(6, 100));
}

// A saved map naming columns the client doesn't have, or one twice, never
// reaches the client: the layout starts afresh.
TEST_F(ManagerTest, LoadedMapThatDoesNotFitTheClientIsRebuilt) {
  // The first map names column 50; the second names 1 twice and leaves out 2. Both have the right
  // length, so comparing counts alone would let them through.
  const std::vector<std::vector<int>> layouts{
      {2, 8, 0, 1, 2, 3, 4, 5, 6, 50, 1, 1, 1, 1, 1, 1, 1, 1, 1337},
      {2, 8, 0, 1, 1, 3, 4, 5, 6, 7, 1, 1, 1, 1, 1, 1, 1, 1, 1337},
  };
  for (const std::vector<int>& layout : layouts) {
    // Each layout is tried on both ways in: here Create has to fit it to the client, and further
    // down ColumnCountChanged does, with the view already standing.
    ASSERT_EQ(Load(Ints(layout)), S_OK);
    ASSERT_EQ(CreateView(), S_OK);
    EXPECT_EQ(mgr->ColumnMap(), Iota(8));
    EXPECT_EQ(mgr->WidthList(), Widths(8, 100));
    ASSERT_EQ(Load(Ints(layout)), S_OK);
    EXPECT_EQ(mgr->ColumnCountChanged(0), S_OK);
    EXPECT_EQ(mgr->ColumnMap(), Iota(8));
  }
  ASSERT_EQ(Load(Ints({2, 3, 2, 0, 1, 11, 22, 33, 1337})), S_OK);
  client.columns = 5;
  EXPECT_EQ(mgr->ColumnCountChanged(0), S_OK);
  EXPECT_EQ(mgr->ColumnMap(), (Map{2, 0, 1, 3, 4})) << "a fitting map grows and keeps its order";
  EXPECT_EQ(mgr->WidthList(), (Widths{11, 22, 33, 100, 100}));
}

// A layout loaded while the window stands is fitted to the client only when the
// column count changes; until then a column the client doesn't have is never
// asked for nor handed on.
TEST_F(ManagerTest, LoadedLayoutNeverHandsTheClientAColumnItDoesNotHave) {
  ASSERT_EQ(CreateView(&client), S_OK);
  // Display column 0 now leads to data column 9, and the client has only eight.
  ASSERT_EQ(Load(Ints({2, 3, 9, 0, 1, 11, 22, 33, 1337})), S_OK);
  const PackedCell untouched = client.lastCell;
  IWYKString* text = nullptr;
  // The manager answers by itself with an empty string rather than null, so the caller has an
  // object to release. The flags answer below is its own value 1.
  EXPECT_EQ(mgr->GetCellText(0, MakePackedCell(0, 1), &text), S_OK);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Length(), 0);
  text->Release();
  int flags = 0;
  EXPECT_EQ(mgr->GetCellFlags(0, MakePackedCell(0, 1), &flags), S_OK);
  EXPECT_EQ(flags, 1);
  // The three actions report success although nothing is passed on; the client's action count and
  // last cell prove that.
  EXPECT_EQ(mgr->CellClicked(0, MakePackedCell(0, 1), 0), S_OK);
  EXPECT_EQ(mgr->SetCellText(0, MakePackedCell(0, 1), nullptr), S_OK);
  EXPECT_EQ(mgr->CellEdit(0, 0, MakePackedCell(0, 1), 0), S_OK);
  EXPECT_EQ(client.actions, 0);
  EXPECT_EQ(client.lastCell, untouched);

  EXPECT_EQ(mgr->GetCellText(0, MakePackedCell(2, 1), &text), S_FALSE) << "a column the client has";
  EXPECT_EQ(client.lastCell, MakePackedCell(1, 1));
}

TEST_F(ManagerTest, NewDefaultWidthResetsTheLayout) {
  ASSERT_EQ(CreateView(), S_OK);
  mgr->MoveColumn(0, 1, 3);
  EXPECT_EQ(mgr->SetBounds(0, 0, 0, 300, 200, 60, 100, 100), S_OK);
  EXPECT_EQ(mgr->ColumnMap(), (Map{0, 2, 3, 1, 4, 5, 6, 7})) << "same default: kept";
  // The seventh argument is the default column width. Changing it from 100 to 80 discards both the
  // order and the widths, while repeating the current value keeps them.
  EXPECT_EQ(mgr->SetBounds(0, 0, 0, 300, 200, 60, 80, 100), S_OK);
  EXPECT_EQ(mgr->ColumnMap(), Iota(8));
  EXPECT_EQ(mgr->WidthList(), Widths(8, 80));
  EXPECT_EQ(Width(4), 70);
}

TEST_F(ManagerTest, CreateNeedsParentDataAndRowsAndReplacesTheView) {
  // Parent, data source and row info are each required. They are checked before the factory is
  // called, so no window has been made after three failures.
  EXPECT_EQ(mgr->Create(0, nullptr, nullptr, nullptr, &client, &client, nullptr, nullptr), E_FAIL);
  EXPECT_EQ(mgr->Create(0, kParent, nullptr, nullptr, nullptr, &client, nullptr, nullptr), E_FAIL);
  EXPECT_EQ(mgr->Create(0, kParent, nullptr, nullptr, &client, nullptr, nullptr, nullptr), E_FAIL);
  EXPECT_EQ(log.made, 0);
  ASSERT_EQ(CreateView(), S_OK);
  TVF_TableViewPort* first = mgr->View();
  ASSERT_EQ(CreateView(), S_OK);
  EXPECT_NE(mgr->View(), nullptr);
  EXPECT_NE(mgr->View(), first);
  EXPECT_EQ(log.made, 2);
  // Creating again tears down and deletes the earlier view, so a manager holds one view at a time.
  EXPECT_EQ(log.torn, 1);
  EXPECT_EQ(log.deleted, 1);
  EXPECT_EQ(mgr->Destroy(), S_OK);
  EXPECT_EQ(mgr->View(), nullptr);
  EXPECT_EQ(log.torn, 2);

  g_log = nullptr;  // the window can't be made
  EXPECT_EQ(CreateView(), E_FAIL);
  g_log = &log;
}

TEST_F(ManagerTest, ViewOperationsFailWithoutAView) {
  // A well-formed range, so SelectCell can fail only because there is no view.
  TableColumnRange range{1, 1, 3};
  INUXPrintout* printout = nullptr;
  EXPECT_EQ(mgr->SetBounds(0, 0, 0, 1, 1, 60, 100, 100), E_FAIL);
  EXPECT_EQ(mgr->RefreshCell(0, 0), E_FAIL);
  EXPECT_EQ(mgr->SelectCells(0, 1, 3), E_FAIL);
  EXPECT_EQ(mgr->SelectCell(0, &range), E_FAIL);
  EXPECT_EQ(mgr->SetOptions(0), E_FAIL);
  EXPECT_EQ(mgr->ExportToDataPad(0, 0, 0), E_FAIL);
  EXPECT_EQ(mgr->ShowRow(0, 3), E_FAIL);
  EXPECT_EQ(mgr->ExportCsv(nullptr), E_FAIL);
  EXPECT_EQ(mgr->CreatePrintout(0, &printout), E_FAIL);
  EXPECT_EQ(mgr->Reserved(), E_NOTIMPL);
}

TEST_F(ManagerTest, SelectCellsRanges) {
  ASSERT_EQ(CreateView(), S_OK);
  // An empty or reversed range, or one starting at row 0, below the row base of 1, only clears the
  // selection. Otherwise the first row is scrolled to the top, and the end to the bottom if it
  // isn't visible. Flag 0x10 picks the second grid.
  struct Case {
    UINT flags, first, end;
    bool shown;
    std::vector<std::string> calls;
  } cases[] = {
      {0, 5, 5, false, {"clear 0 0 0 0"}},
      {0, 0, 1, false, {"clear 0 0 0 0"}},
      {0, 6, 2, false, {"clear 0 0 0 0"}},
      {0, 0xFFFFFFFFu, 3, false, {"clear 0 0 0 0"}},
      {0, 2, 5, false, {"rows 0 2 5 0", "top 0 2 1 0"}},
      {0, 2, 30, false, {"rows 0 2 30 0", "top 0 2 1 0", "bottom 0 30 0 0"}},
      {0x10, 2, 5, false, {}},
      {0x10, 2, 5, true, {"rows 1 2 5 0", "top 1 2 1 0"}},
  };
  for (const Case& c : cases) {
    log.calls.clear();
    log.secondShown = c.shown;
    EXPECT_EQ(mgr->SelectCells(c.flags, c.first, c.end), S_OK);
    EXPECT_EQ(log.calls, c.calls) << c.flags << " " << c.first << " " << c.end;
  }
  log.secondExists = false;
  EXPECT_EQ(mgr->SelectCells(0x10, 2, 5), E_FAIL);
}

TEST_F(ManagerTest, SelectCellUsesTheDisplayPosition) {
  ASSERT_EQ(CreateView(), S_OK);
  mgr->MoveColumn(0, 1, 3);
  TableColumnRange range{1, 4, 25};
  // Data column 1 is shown at position 3, so that position is selected and scrolled to. Row 25
  // isn't visible, which adds the scroll to the bottom.
  EXPECT_EQ(mgr->SelectCell(0, &range), S_OK);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"cells 0 3 4 25", "bottom 0 25 0 0", "column 0 3 0 0"}));
  log.calls.clear();
  // An empty row range clears the selection, and a column missing from the map falls back to
  // display position 0.
  range = {42, 4, 4};
  EXPECT_EQ(mgr->SelectCell(0, &range), S_OK);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"clear 0 0 0 0", "column 0 0 0 0"}));
  log.calls.clear();
  EXPECT_EQ(mgr->SelectCell(0x10, &range), S_OK);
  EXPECT_TRUE(log.calls.empty()) << "second grid hidden";
}

TEST_F(ManagerTest, RefreshCellRedrawsAtTheDisplayPosition) {
  ASSERT_EQ(CreateView(), S_OK);
  mgr->MoveColumn(0, 1, 3);
  log.secondShown = true;
  EXPECT_EQ(mgr->RefreshCell(0, MakePackedCell(1, 9)), S_OK);
  // Column 30 isn't in the map, so the mapping gives the cell 0 and row 0, column 0 is redrawn
  // instead of row 9. Both grids are redrawn because the second one is shown.
  EXPECT_EQ(mgr->RefreshCell(0, MakePackedCell(30, 9)), S_OK);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"redraw 0 9 3 0", "redraw 1 9 3 0", "redraw 0 0 0 0",
                                                 "redraw 1 0 0 0"}));
}

TEST_F(ManagerTest, ShowRowAndFollowLatest) {
  ASSERT_EQ(CreateView(), S_OK);
  // The grid has 50 rows. Row 0 does nothing, -1 and anything from 50 on go to the bottom, and 49
  // is the last row scrolled to the top.
  struct Case {
    int row;
    std::vector<std::string> calls;
  } cases[] = {
      {7, {"top 0 7 1 0"}}, {0, {}}, {-1, {"bottom 0 50 0 0"}}, {50, {"bottom 0 50 0 0"}}, {49, {"top 0 49 1 0"}},
  };
  for (const Case& c : cases) {
    log.calls.clear();
    EXPECT_EQ(mgr->ShowRow(0, c.row), S_OK);
    EXPECT_EQ(log.calls, c.calls) << c.row;
  }
  // Neither VARIANT_TRUE nor non-zero in its low byte, so the flag has to be tested against zero
  // as a whole: narrowing it to a byte would read it as off.
  EXPECT_EQ(mgr->SetFollowLatest(VARIANT_BOOL(0x0100)), S_OK);
  EXPECT_TRUE(mgr->FollowLatest());
  EXPECT_TRUE(log.followLatest);
  log.calls.clear();
  // While the latest row is followed, ShowRow succeeds without scrolling, so it can't pull the
  // grid away from the end.
  EXPECT_EQ(mgr->ShowRow(0, 7), S_OK);
  EXPECT_EQ(mgr->ShowRow(0, -1), S_OK);
  EXPECT_TRUE(log.calls.empty());
  mgr->SetFollowLatest(VARIANT_FALSE);
  EXPECT_FALSE(log.followLatest);
}

TEST_F(ManagerTest, UserActionsReachTheClientWithDataColumns) {
  ASSERT_EQ(CreateView(&client), S_OK);
  mgr->MoveColumn(0, 1, 3);
  // Display column 3 becomes data column 1 and 0 stays 0. Column 20 is beyond the map and goes
  // through unchanged.
  TableSelectionItem items[] = {{3, 1, 4}, {0, 2, 3}, {20, 1, 2}};
  EXPECT_EQ(mgr->SelectionChanged(8, items, 3), S_OK);
  ASSERT_EQ(client.lastSelection.size(), 3u);
  EXPECT_EQ(client.lastSelection[0].column, 1u);
  EXPECT_EQ(client.lastSelection[1].column, 0u);
  EXPECT_EQ(client.lastSelection[2].column, 20u);
  // The columns are translated in a copy, because the array belongs to the caller.
  EXPECT_EQ(items[0].column, 3u) << "the grid's items stay as they were";

  // The cell is translated, but the grid column handed on is the display position 3, not the 0
  // passed in.
  EXPECT_EQ(mgr->CellClicked(8, MakePackedCell(3, 6), 0), S_FALSE);
  EXPECT_EQ(client.lastCell, MakePackedCell(1, 6));
  EXPECT_EQ(client.lastGridColumn, 3u);
  mgr->CellEdit(8, 1, MakePackedCell(2, 6), 0);
  EXPECT_EQ(client.lastCell, MakePackedCell(3, 6));
  EXPECT_EQ(client.actions, 3);

  log.hasDataColumns = false;  // only the leading column: nothing reaches the client
  EXPECT_EQ(mgr->CellClicked(8, MakePackedCell(3, 6), 0), S_OK);
  EXPECT_EQ(mgr->FollowLatestChanged(8, VARIANT_TRUE), S_OK);
  EXPECT_EQ(client.actions, 3);
}

TEST_F(ManagerTest, WithoutDataColumnsTheManagerAnswersItself) {
  ASSERT_EQ(CreateView(), S_OK);
  log.hasDataColumns = false;
  // Differs from the packed form of column 1, row 1, so a call that did reach the client would
  // show.
  client.lastCell = 0;
  IWYKString* text = nullptr;
  ASSERT_EQ(mgr->GetCellText(8, MakePackedCell(1, 1), &text), S_OK);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Length(), 0);
  text->Release();
  int flags = 0;
  EXPECT_EQ(mgr->GetCellFlags(8, MakePackedCell(1, 1), &flags), S_OK);
  EXPECT_EQ(flags, 1);
  EXPECT_EQ(client.lastCell, 0u) << "the client was not asked";
  // Without data columns a width change is ignored, and any column, even 99, succeeds with the
  // default of 100. With data columns the same index would fail.
  mgr->SetColumnWidth(0, 1, 5);
  EXPECT_EQ(mgr->WidthList(), Widths(8, 100));
  int w = 0;
  EXPECT_EQ(mgr->GetColumnWidth(0, 99, &w), S_OK);
  EXPECT_EQ(w, 100);
  int count = 0;
  // The column count is still the client's own, eight, although the grid shows no data columns.
  EXPECT_EQ(mgr->GetColumnCount(8, &count), S_OK);
  EXPECT_EQ(count, 8);
}

}  // namespace
