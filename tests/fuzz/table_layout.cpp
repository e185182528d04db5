// The table view layout: a layout the manager loads saves back the bytes it
// loaded (an older version saves as the current one, which then loads and
// saves the same), and whatever layout it holds, the table view never hands
// its client a cell of a column the client doesn't have.
//
// Input: one byte for the client's column count (0 to 15), the layout's
// bytes, as the host's object stream holds them.
#include <cstdint>
#include <vector>

#include "foundation/WYKString.h"
#include "foundation/XWYK.h"
#include "host/services/ObjectStream.h"
#include "tableview/TVF_TableViewMgr.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// The client: `columns` columns; every cell it is asked for must be one of them.
struct Client final : ITableDataManager, ITableStoredRowInfo, ITableUserActionHandler {
  int columns = 0;

  void Check(PackedCell cell) const { FUZZ_CHECK(PackedCellColumn(cell) < std::uint32_t(columns)); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetCellText(DWORD, PackedCell cell, IWYKString** text) override {
    Check(cell);
    *text = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE GetCellFlags(DWORD, PackedCell cell, int* flags) override {
    Check(cell);
    *flags = 0;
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
    *count = 3;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SelectionChanged(DWORD, const TableSelectionItem*, UINT) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE CellClicked(DWORD, PackedCell cell, UINT) override {
    Check(cell);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetCellText(DWORD, PackedCell cell, IWYKString*) override {
    Check(cell);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CellEdit(DWORD, UINT, PackedCell cell, int) override {
    Check(cell);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE FollowLatestChanged(DWORD, VARIANT_BOOL) override { return S_OK; }
};

// A window of as many columns as the client has, which asks for each of them.
struct View final : TVF_TableViewPort {
  ITableDataManager* data = nullptr;
  const Client* client = nullptr;
  explicit View(const Client* c) : client(c) {}

  HRESULT Init(UINT, ITableDataManager* d, IDocument*, ITableStoredRowInfo*, ITableUserActionHandler*,
               ITableCellMenu*) override {
    data = d;
    return S_OK;
  }
  void Move(int, int, int, int) override {}
  void SetRowLabelWidth(int) override {}
  void SetDefaultColumnWidth(int) override {}
  void SetSpare(int) override {}
  void Layout() override {}
  HRESULT RefreshColumns(int) override { return S_OK; }
  int MainColumnCount() const override { return client->columns; }
  bool MainGridHasDataColumns() const override { return client->columns > 1; }
  void Teardown() override {}
  void ApplyOptions(UINT) override {}
  HRESULT ExportToDataPad() override { return S_OK; }
  HRESULT ExportCsv(IWYKString*) override { return S_OK; }
  HRESULT CreatePrintout(DWORD, INUXPrintout**) override { return E_NOTIMPL; }
  bool HasGrid(int grid) const override { return grid == kMainGrid; }
  bool GridShown(int grid) const override { return grid == kMainGrid; }
  int RowCount(int) const override { return 3; }
  int RowBase(int) const override { return 1; }
  void RedrawCell(int, int, int) override {}
  void ClearSelection(int) override {}
  void SelectRows(int, int, int) override {}
  void SelectColumnRows(int, int, int, int) override {}
  bool IsRowVisible(int, int) const override { return true; }
  void ScrollRowToTop(int, int, int) override {}
  void ScrollRowToBottom(int, int) override {}
  void ScrollToColumn(int, int) override {}
  void SetFollowLatest(bool) override {}

  // What the grid does when it paints and when the user works in it.
  void Exercise(ITableViewMgrInternal* manager) {
    auto* actions = dynamic_cast<ITableUserActionHandler*>(manager);
    for (int column = 0; column < client->columns; ++column) {
      const PackedCell cell = MakePackedCell(std::uint32_t(column), 1);
      IWYKString* text = nullptr;
      data->GetCellText(0, cell, &text);
      if (text) text->Release();
      int flags = 0;
      data->GetCellFlags(0, cell, &flags);
      int width = 0;
      manager->GetColumnWidth(0, UINT(column), &width);
      manager->SetColumnWidth(0, UINT(column), width);
      if (actions) {
        actions->CellClicked(0, cell, UINT(column));
        actions->SetCellText(0, cell, nullptr);
        actions->CellEdit(0, 0, cell, 0);
      }
    }
  }
};

const Client* g_client = nullptr;
View* g_view = nullptr;
TVF_TableViewPort* MakeView(HWND, ITableViewMgrInternal*, IDocument*, IMessageHandler*) {
  g_view = new View(g_client);
  return g_view;
}
const HWND kParent = reinterpret_cast<HWND>(static_cast<intptr_t>(0x1234));

std::vector<BYTE> Save(TVF_TableViewMgr* mgr) {
  host::ObjectOutStream* out = host::ObjectOutStream::Create();
  FUZZ_CHECK(mgr->SaveState(0, out) == S_OK);
  std::vector<BYTE> bytes = out->Bytes();
  out->Release();
  return bytes;
}

// S_OK and the bytes it read, or a failure.
HRESULT Load(TVF_TableViewMgr* mgr, const std::vector<BYTE>& bytes, std::size_t* used) {
  host::ObjectInStream* in = host::ObjectInStream::Create(bytes);
  HRESULT hr = E_FAIL;
  try {
    hr = mgr->LoadState(0, in);
  } catch (const XWYK&) {
    hr = E_FAIL;  // a newer layout: refused
  }
  *used = bytes.size() - in->Remaining();
  in->Release();
  return hr;
}

void CheckSavesBack(TVF_TableViewMgr* mgr, const std::vector<BYTE>& layout, std::size_t used) {
  const std::vector<BYTE> saved = Save(mgr);
  int version = -1;
  {
    host::ObjectInStream* in = host::ObjectInStream::Create(layout);
    in->ReadInt(&version);
    in->Release();
  }
  if (version == kTableStateVersion) FUZZ_CHECK(saved == std::vector<BYTE>(layout.begin(), layout.begin() + used));
  TVF_TableViewMgr* again = new TVF_TableViewMgr(&MakeView);
  std::size_t againUsed = 0;
  FUZZ_CHECK(Load(again, saved, &againUsed) == S_OK && againUsed == saved.size());
  FUZZ_CHECK(Save(again) == saved);
  again->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  Client client;
  client.columns = data[0] & 0x0F;
  g_client = &client;
  const std::vector<BYTE> layout(data + 1, data + size);

  // Loaded before the window is made, and while it stands.
  for (bool viewFirst : {false, true}) {
    TVF_TableViewMgr* mgr = new TVF_TableViewMgr(&MakeView);
    if (viewFirst) FUZZ_CHECK(mgr->Create(0, kParent, nullptr, nullptr, &client, &client, &client, nullptr) == S_OK);
    std::size_t used = 0;
    const HRESULT hr = Load(mgr, layout, &used);
    if (hr == S_OK) CheckSavesBack(mgr, layout, used);
    if (!viewFirst) FUZZ_CHECK(mgr->Create(0, kParent, nullptr, nullptr, &client, &client, &client, nullptr) == S_OK);
    g_view->Exercise(mgr);
    // The client's columns change under the window.
    client.columns = (client.columns * 7 + 3) & 0x0F;
    mgr->ColumnCountChanged(0);
    g_view->Exercise(mgr);
    if (client.columns > 1) mgr->MoveColumn(0, 0, UINT(client.columns - 1));
    g_view->Exercise(mgr);
    client.columns = data[0] & 0x0F;
    mgr->Release();
  }
  return 0;
}
