/*
 * Hosts two grids over one client, a main one and an optional second one in a strip along the
 * bottom, and connects them to the host. Init stores the channel titles, gives the grids their
 * renderers and applies the options; Layout then divides the window between them. Events from the
 * grids arrive through the event table, are passed on to observers and the table view manager
 * where needed, and lead back to RefreshColumns, which rebuilds both grids from the client.
 * Printing makes one printout per grid concerned. Teardown undoes the registrations and must run
 * while the grids still exist.
 */
#include "tableview/TVF_TableView.h"

#include <algorithm>
#include <new>
#include <string>

#include "foundation/StringOutParam.h"
#include "platform/host/IDataPad.h"
#include "platform/host/ITarvikDocument.h"
#include "platform/host/NUXPrint.h"
#include "platform/win32/input.h"
#include "platform/win32/msgqueue.h"
#include "tableview/GridPane.h"
#include "tableview/GridPrintout.h"
#include "tableview/GridScrollBars.h"
#include "tableview/GridTitleBar.h"
#include "tableview/RowNumbersPane.h"
#include "tableview/SnapGadgetWindowBase.h"

using TVF_Grid::EventGridControl;
using TVF_Grid::GridIndex;

// Grid notifications and host document events arrive as observer events; copy and print requests
// arrive as messages. A grid event handled here also needs the Observe calls in SetupWindow to
// reach this window.
NUX_BEGIN_EVENT_TABLE(TVF_TableView)
  NUX_EV_OBSERVER(FixedIdClass<TVF_Grid::kGridFirstColumnChanged>::Get, OnGridFirstColumnChanged),
  NUX_EV_OBSERVER(FixedIdClass<TVF_Grid::kGridColumnWidthChanged>::Get, OnGridColumnWidthChanged),
  NUX_EV_OBSERVER(FixedIdClass<TVF_Grid::kGridColumnMoved>::Get, OnGridColumnMoved),
  NUX_EV_OBSERVER(FixedIdClass<TVF_Grid::kGridClearSelection>::Get, OnGridClearSelection),
  NUX_EV_OBSERVER((HostIdClass<&kHostDocEvent, 4>::Get), RefreshChannelTitles),
  NUX_EV_OBSERVER((HostIdClass<&kHostDocEvent, 0>::Get), OnHostDocChanged),
  NUX_EV_MESSAGE(FixedIdClass<kTableCopyMsg>::Get, 0xFFFF, OnCopy),
  NUX_EV_MESSAGE(FixedIdClass<kTablePrintMsg>::Get, 0xFFFF, OnPrint),
  NUX_EV_MESSAGE(FixedIdClass<kTablePrintoutMsg>::Get, 0xFFFF, OnPrintout),
NUX_END_EVENT_TABLE();

namespace {

template <class I>
ReleaseInterfacePtr<I> Query(IUnknown* object) {
  ReleaseInterfacePtr<I> out;
  if (object) object->QueryInterface(uuidof<I>(), reinterpret_cast<void**>(out.Out()));
  return out;
}

}  // namespace

TVF_TableView::TVF_TableView(OWL::TWindow* parent, ITableViewMgrInternal* manager, IDocument* context,
                             IMessageHandler* parentHandler)
    : OWL::TWindow(parent, L"", nullptr), manager_(manager), context_(context), parentHandler_(parentHandler) {
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  main_ = new EventGridControl(this);
  second_ = new EventGridControl(this);
  for (EventGridControl* g : {main_, second_}) g->columnsSizable = true;
  // Room for six characters of average width in the grid's font.
  main_->SetRowLabelWidth(6 * main_->GridFontObj().AverageCharWidth());
  if (main_->GetHandle()) {
    main_->Layout();
    main_->RepaintAll();
  }

  if (NUXProxyEventHandlerBase* proxy = GetProxy()) {
    ownHandler_ = Query<IMessageHandler>(static_cast<IObserver*>(proxy));
    // Registers the handler with the parent so that messages sent there reach the event table.
    // Teardown removes the same pointer, which is why it is kept in ownHandler_.
    if (ownHandler_ && parentHandler_) parentHandler_->AddListener(ownHandler_.Get());
  }
  // The host's document events (channel titles) come from the context.
  if (IObserver* observer = GetObserver()) {
    if (auto subject = Query<ISubject>(context_)) {
      // Only subjects that accepted the observer are kept, so Teardown detaches exactly those.
      if (SUCCEEDED(subject->Attach(observer))) documentSubjects_.push_back(subject);
    }
  }
}

// Teardown comes first because it stops observing the grids, which must still be alive then. The
// second DetachRenderers finds the pointers already null and does nothing.
TVF_TableView::~TVF_TableView() {
  Teardown();
  DetachRenderers();
  channelTitles_.clear();
  delete second_;
  second_ = nullptr;
  delete main_;
  main_ = nullptr;
}

// Gives null when the handle doesn't belong to an OWL window or when there is no parent handler.
TVF_TableViewPort* TVF_TableView::Make(HWND parent, ITableViewMgrInternal* manager, IDocument* context,
                                       IMessageHandler* parentHandler) {
  OWL::TWindow* owner = OWL::GetWindowPtr(parent);
  if (!owner || !parentHandler) return nullptr;
  return new TVF_TableView(owner, manager, context, parentHandler);
}

// Answers only IUnknown and ISubject, both with the same pointer.
HRESULT TVF_TableView::QueryInterface(REFIID iid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = (iid == uuidof<IUnknown>() || iid == uuidof<ISubject>()) ? static_cast<ISubject*>(this) : nullptr;
  if (!*ppv) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG TVF_TableView::AddRef() { return ULONG(InternalAddRef()); }
ULONG TVF_TableView::Release() { return ULONG(InternalRelease()); }

TVF_Renderer* TVF_TableView::CreateMainRenderer() { return new TVF_Renderer(*main_); }
TVF_Renderer* TVF_TableView::CreateSecondRenderer() { return new TVF_Renderer(*second_); }

// Empty when the view has no context; Query accepts that, so callers can pass the result straight
// on.
ReleaseInterfacePtr<IUnknown> TVF_TableView::HostDocumentObject() const {
  ReleaseInterfacePtr<IUnknown> owner;
  if (context_) context_->GetMessageOwner(owner.Out());
  return owner;
}

void TVF_TableView::BuildChannelTitles() {
  auto owner = HostDocumentObject();
  auto document = Query<ITarvikDocument>(owner.Get());
  std::unique_ptr<ChannelTitleMap> made = MakeChannelTitleMap(document.Get(), 0);
  // When no map can be made, the old titles are dropped and not kept.
  channelTitles_ = made ? *made : ChannelTitleMap();
}

HRESULT TVF_TableView::Init(UINT options, ITableDataManager* data, IDocument* context, ITableStoredRowInfo* rows,
                            ITableUserActionHandler* actions, ITableCellMenu* cellMenu) {
  // A null context leaves the one given to the constructor in place.
  if (context) context_ = context;
  BuildChannelTitles();
  main_->SetChannelTitles(channelTitles_);
  second_->SetChannelTitles(channelTitles_);
  // The follow-latest button exists only when asked for before the grid is made.
  main_->followLatestWanted = (options & kTableFollowLatestButton) != 0;
  AttachRenderers(data, rows, actions, cellMenu);
  ApplyOptions(options);
  main_->NewSelection();
  second_->NewSelection();
  return S_OK;
}

// Goes through the addresses of the members so that each is set to null. This makes repeated calls
// harmless, and AttachRenderers, Teardown and the destructor rely on it.
void TVF_TableView::DetachRenderers() {
  for (TVF_Renderer** r : {&mainRenderer_, &secondRenderer_}) {
    if (!*r) continue;
    (*r)->Detach();
    (*r)->Release();
    *r = nullptr;
  }
}

void TVF_TableView::AttachRenderers(ITableDataManager* data, ITableStoredRowInfo* rows,
                                    ITableUserActionHandler* actions, ITableCellMenu* cellMenu) {
  DetachRenderers();
  // Without data the view stays without renderers, and RefreshGrid skips a grid that has none.
  if (!data) return;
  if (actions) {
    // The flags go along with each request to the client and tell it which of the two grids is
    // asking.
    main_->SetClient(data, rows, actions, cellMenu, kMainGridFlags);
    second_->SetClient(data, rows, actions, cellMenu, kSecondGridFlags);
  }
  mainRenderer_ = CreateMainRenderer();
  // The renderer gets its data before the pane gets the renderer, so the pane never holds one that
  // isn't attached. The reference from its creation belongs to this view until DetachRenderers.
  mainRenderer_->Attach(manager_, data, rows, kMainGridFlags);
  main_->Pane().SetRenderer(mainRenderer_);
  if (showSecondGrid_) {
    secondRenderer_ = CreateSecondRenderer();
    secondRenderer_->Attach(manager_, data, rows, kSecondGridFlags);
    second_->Pane().SetRenderer(secondRenderer_);
  }
}

// Copies the option bits into the grids and into this view's own flags. It can be called again
// later, so each flag is set both ways except followLatestWanted, which is only ever turned on
// here.
void TVF_TableView::ApplyOptions(UINT options) {
  options_ = options;
  for (EventGridControl* g : {main_, second_}) {
    g->freeTextEditing = (options & kTableFreeTextEditing) != 0;
    g->rowMode = (options & kTableRowMode) != 0;
    g->columnsMovable = (options & kTableMovableColumns) != 0;
    g->wholeTablePrinting = (options & kTablePrintWholeTable) != 0;
  }
  second_->hBarAllowed = (options & kTableNoSecondHBar) == 0;
  if (options & kTableFollowLatestButton) main_->followLatestWanted = true;
  exportLeadingColumn_ = (options & kTableExportLeadingColumn) != 0;
  exportHeader_ = (options & kTableExportHeader) != 0;
  printWholeTable_ = (options & kTablePrintWholeTable) != 0;
  showSecondGrid_ = (options & kTableShowSecondGrid) != 0;
  // A hidden grid keeps no selection.
  if (!showSecondGrid_) second_->Selection().Clear();
  // Needed because showSecondGrid_ decides how the window is divided and which grid may have a
  // horizontal scroll bar.
  Layout();
}

void TVF_TableView::SetupWindow() {
  // The base setup runs first, then the grids are created as children of this window. Layout comes
  // last because it moves only grids that have a handle.
  OWL::TWindow::SetupWindow();
  for (EventGridControl* g : {main_, second_}) {
    g->Create();
    g->rendererLabels = true;
    // rendererLabels is set after Create, so a row-number pane that already exists is made to draw
    // again.
    if (g->RowNumbers().GetHandle()) InvalidateRect(g->RowNumbers().GetHandle(), nullptr, TRUE);
  }
  Observe(static_cast<ISubject*>(main_));
  Observe(static_cast<ISubject*>(second_));
  Layout();
}

// Runs from the destructor but can also be called earlier, and more than once: tornDown_ guards
// the grids, and the other steps work on members that are emptied here.
void TVF_TableView::Teardown() {
  DetachRenderers();
  if (!tornDown_) {
    tornDown_ = true;
    StopObserving(static_cast<ISubject*>(main_));
    StopObserving(static_cast<ISubject*>(second_));
  }
  if (IObserver* observer = GetObserver())
    for (auto& subject : documentSubjects_) subject->Detach(observer);
  documentSubjects_.clear();
  // The listener is removed before our reference to it is released, so that the parent's handler
  // isn't left with a pointer to it.
  if (ownHandler_ && parentHandler_) parentHandler_->RemoveListener(ownHandler_.Get());
  ownHandler_.Release();
}

void TVF_TableView::Move(int x, int y, int width, int height) {
  // Negative sizes become 0. The window isn't repainted by the move itself.
  if (GetHandle()) MoveWindow(GetHandle(), x, y, std::max(0, width), std::max(0, height), FALSE);
}

// Applies only to a grid whose width is still −1; a width already set stays.
void TVF_TableView::SetRowLabelWidth(int width) {
  for (EventGridControl* g : {main_, second_})
    if (g->RowNumbers().Width() < 0) g->SetRowLabelWidth(width);
}

// Affects columns built afterwards, and only where the manager supplies no stored width. Existing
// columns keep theirs until the next refresh.
void TVF_TableView::SetDefaultColumnWidth(int width) {
  if (mainRenderer_) mainRenderer_->SetDefaultColumnWidth(width);
  if (showSecondGrid_ && secondRenderer_) secondRenderer_->SetDefaultColumnWidth(width);
}

// Gives the second grid a strip at the bottom and the main grid the rest. Before the window exists
// the sizes are all 0, and only the flags and row heights take effect.
void TVF_TableView::Layout() {
  RECT client{};
  if (GetHandle()) GetClientRect(GetHandle(), &client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  // While the second grid is shown, the main grid has no horizontal scroll bar of its own;
  // OnGridFirstColumnChanged scrolls both grids to the same column.
  main_->hBarAllowed = !showSecondGrid_;
  const int f = main_->GridFontObj().Height();
  main_->Pane().SetRowHeight(f + 1);
  second_->Pane().SetRowHeight(f + 1);
  int strip = 0;
  // With a font height of 15, one header row and 10 data rows the strip is 15 × 11 + 32 = 197
  // pixels, so a window 600 high leaves 403 for the main grid. In a window 100 high the strip
  // takes all 100 and the main grid gets 0.
  if (showSecondGrid_) strip = std::clamp(f * (second_->RowBase() + second_->RowCount()) + 32, 0, std::max(0, h));
  if (main_->GetHandle()) MoveWindow(main_->GetHandle(), 0, 0, w, std::max(0, h - strip), TRUE);
  if (second_->GetHandle()) {
    ShowWindow(second_->GetHandle(), showSecondGrid_ ? SW_SHOW : SW_HIDE);
    if (showSecondGrid_) MoveWindow(second_->GetHandle(), 0, h - strip, w, strip, TRUE);
  }
}

// The order matters: Refresh rebuilds the columns, the grid then takes over the new range, and
// only then are the scroll bars updated. The old position is put back last, once the bar fits the
// new columns.
void TVF_TableView::RefreshGrid(EventGridControl& grid, TVF_Renderer* renderer, bool restore, int position) {
  if (!renderer) return;
  renderer->Refresh();
  grid.columnRange = renderer->ColumnRange();
  grid.UpdateScrollBars(true);
  if (grid.GetHandle()) grid.RepaintAll();
  if (restore && grid.HBar().GetHandle()) grid.HBar().SetPosition(position);
}

// Rebuilds the shown grids from the client. The count given here only decides whether the table
// has shrunk; the real count is read again by the renderer's Refresh.
HRESULT TVF_TableView::RefreshColumns(int count) {
  // Read before anything is rebuilt, since the refresh below removes all columns.
  const int mainPosition = main_->HBar().GetHandle() ? main_->HBar().GetPosition() : 0;
  const int secondPosition = second_->HBar().GetHandle() ? second_->HBar().GetPosition() : 0;
  bool shrunk = false;
  // Going from 8 columns to 5 counts as shrinking. The old scroll position may then lie past the
  // last column, so the grids are sent back to column 0 and the position isn't restored.
  if (mainRenderer_ && mainRenderer_->ColumnRange().IsValid() && count < mainRenderer_->ColumnRange().value) {
    columnsShrunk_ = true;
    const GridIndex range{count, main_->RowBase()};
    mainRenderer_->SetColumnRange(range);
    if (secondRenderer_) secondRenderer_->SetColumnRange(range);
    OnGridFirstColumnChanged(0);
    shrunk = true;
  }
  RefreshGrid(*main_, mainRenderer_, !shrunk, mainPosition);
  if (showSecondGrid_) RefreshGrid(*second_, secondRenderer_, !shrunk, secondPosition);
  columnsShrunk_ = false;
  return S_OK;
}

int TVF_TableView::MainColumnCount() const { return mainRenderer_ ? mainRenderer_->ColumnRange().value : 0; }

// The range's value includes the leading columns, so {1, 1} means no data columns.
bool TVF_TableView::MainGridHasDataColumns() const {
  if (!mainRenderer_) return false;
  const GridIndex& r = mainRenderer_->ColumnRange();
  return r.value != r.base;
}

int TVF_TableView::RowCount(int grid) const { return Grid(grid)->RowCount(); }
int TVF_TableView::RowBase(int grid) const { return Grid(grid)->RowBase(); }

void TVF_TableView::RedrawCell(int grid, int row, int column) {
  EventGridControl* g = Grid(grid);
  g->RedrawCell({{row, g->RowBase()}, {column, g->ColumnBase()}});
}

void TVF_TableView::ClearSelection(int grid) { Grid(grid)->Selection().Clear(); }

// Selects whole rows over all columns. The end is exclusive: 3 and 6 select rows 3, 4 and 5.
void TVF_TableView::SelectRows(int grid, int first, int end) {
  EventGridControl* g = Grid(grid);
  const int base = g->RowBase();
  g->Selection().Set({{first, base}, {end, base}, {g->ColumnBase(), g->ColumnBase()},
                      {g->ColumnBase() + g->ColumnCount(), g->ColumnBase()}});
}

void TVF_TableView::SelectColumnRows(int grid, int column, int first, int end) {
  EventGridControl* g = Grid(grid);
  const int base = g->RowBase();
  // The column end is exclusive too, so column + 1 selects just this one column.
  g->Selection().Set({{first, base}, {end, base}, {column, g->ColumnBase()}, {column + 1, g->ColumnBase()}});
}

bool TVF_TableView::IsRowVisible(int grid, int row) const {
  EventGridControl* g = Grid(grid);
  return g->IsRowVisible({row, g->RowBase()});
}

void TVF_TableView::ScrollRowToTop(int grid, int row, int rowBase) { Grid(grid)->ScrollRowToTop({row, rowBase}); }

void TVF_TableView::ScrollRowToBottom(int grid, int row) {
  EventGridControl* g = Grid(grid);
  g->ScrollRowToBottom({row, g->RowBase()});
}

void TVF_TableView::ScrollToColumn(int grid, int column) {
  EventGridControl* g = Grid(grid);
  g->ScrollToColumn({column, g->ColumnBase()});
}

// The flag is set even when the button doesn't exist; the button only shows it.
void TVF_TableView::SetFollowLatest(bool on) {
  main_->followLatest = on;
  if (TVF_Grid::SnapGadgetWindowBase* button = main_->FollowLatestWindow()) button->SetPressed(on);
}

// --- events ---

void TVF_TableView::OnGridFirstColumnChanged(DWORD column) {
  const GridIndex target{int(column), main_->ColumnBase()};
  main_->ScrollToColumn(target);
  if (showSecondGrid_) second_->ScrollToColumn(target);
}

void TVF_TableView::OnGridColumnWidthChanged(DWORD column, DWORD width) {
  // The array lives on the stack, so observers must read it during the call and not keep the
  // pointer.
  DWORD payload[2] = {column, width};
  Notify(TVF_Grid::kGridColumnWidthChanged, payload);
  // The new width must be stored before RefreshColumns, because the columns are rebuilt there with
  // the widths the manager returns. In the other order the user's change would be undone.
  if (manager_) manager_->SetColumnWidth(0, column, int(width));
  RefreshColumns(MainColumnCount());
}

void TVF_TableView::OnGridColumnMoved(DWORD from, DWORD to) {
  DWORD payload[2] = {from, to};
  Notify(TVF_Grid::kGridColumnMoved, payload);
  // Observers hear of the move in any case, but the stored column order changes only when the
  // option allows it. As with widths, the manager is told before the rebuild.
  if ((options_ & kTableMovableColumns) && manager_) {
    manager_->MoveColumn(0, from, to);
    RefreshColumns(MainColumnCount());
  }
}

void TVF_TableView::OnGridClearSelection() {
  main_->Selection().Clear();
  second_->Selection().Clear();
}

// Runs on a host document event. The grids are given the new titles before they repaint.
void TVF_TableView::RefreshChannelTitles() {
  BuildChannelTitles();
  main_->SetChannelTitles(channelTitles_);
  if (main_->GetHandle()) main_->RepaintAll();
  if (showSecondGrid_) {
    second_->SetChannelTitles(channelTitles_);
    if (second_->GetHandle()) second_->RepaintAll();
  }
}

void TVF_TableView::EvMouseWheel(UINT, int delta) {
  const int base = main_->RowBase();
  // One wheel notch is 120 and moves one row. With top row 5, base 1 and delta 240, the target is
  // 5 − 2 + 1 = 4. The division drops fractions of a notch, and a target above the first row is
  // ignored.
  const int top = main_->TopRow() - delta / 120 + base;
  if (top >= base) main_->ScrollRowToTop({top, base});
}

LRESULT TVF_TableView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      const LRESULT result = OWL::TWindow::WindowProc(message, wParam, lParam);
      // Comes after the base class has handled the new size, since Layout reads the client area.
      Layout();
      return result;
    }
    // Reports the background as erased, so Windows doesn't clear it before the grids paint.
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEWHEEL:
      // The high word is signed: 0xFF88 must become −120, or turning the wheel down would scroll
      // far up.
      EvMouseWheel(LOWORD(wParam), short(HIWORD(wParam)));
      return 0;
    default: return OWL::TWindow::WindowProc(message, wParam, lParam);
  }
}

// Sees messages before they are dispatched; true means the message is used up. Key presses and
// releases go to the main grid, whichever window has the focus.
bool TVF_TableView::PreProcessMsg(MSG& msg) {
  // The range covers the keyboard messages from WM_KEYDOWN on, including WM_CHAR and the system
  // keys.
  if (msg.message >= WM_KEYDOWN && msg.message <= WM_KEYDOWN + 9) {
    if (GetKeyState(VK_CONTROL) < 0) return false;  // the host's accelerators
    // Characters go on to the window with the focus; without this line the dialog handling below
    // could take them.
    if (msg.message == WM_CHAR) return false;
    // The low word of lParam is the repeat count, the high word the scan code with its flags.
    if (msg.message == WM_KEYDOWN)
      return main_->KeyDown(UINT(msg.wParam), LOWORD(msg.lParam), HIWORD(msg.lParam));
    if (msg.message == WM_KEYUP) return main_->KeyUp(UINT(msg.wParam));
  }
  // What is left gets dialog treatment, which provides keyboard navigation among the child
  // windows.
  return GetHandle() && IsDialogMessageW(GetHandle(), &msg);
}

// --- printing ---

void TVF_TableView::PrintWith(bool submit) {
  // Without a context or a print service there is nothing to print to, and the request ends
  // quietly.
  ReleaseInterfacePtr<IHostServices> services;
  if (context_) context_->GetHostServices(services.Out());
  ReleaseInterfacePtr<IHostPrintService> print;
  if (services) services->GetPrintService(print.Out());
  if (!print) return;
  // Makes a printout for one grid and hands it to the service, either submitted or printed
  // directly. The reference is dropped on return, and a printout that can't be made is skipped.
  auto hand = [&](DWORD flags) {
    ReleaseInterfacePtr<INUXPrintout> printout;
    if (FAILED(CreatePrintout(flags, printout.Out())) || !printout) return;
    if (submit)
      print->SubmitPrintout(printout.Get());
    else
      print->PrintPrintout(printout.Get(), 1);
  };
  // Unless the whole table is asked for, grids with a selection print alone: a selection only in
  // the second grid prints only that one, and selections in both print both. With no selection, or
  // for the whole table, every shown grid prints.
  bool printed = false;
  if (!printWholeTable_ && main_->Selection().Range().IsValid()) {
    hand(kMainGridFlags);
    printed = true;
  }
  if (!printWholeTable_ && showSecondGrid_ && second_->Selection().Range().IsValid()) {
    hand(kSecondGridFlags);
    return;
  }
  if (!printed) {
    hand(kMainGridFlags);
    if (showSecondGrid_) hand(kSecondGridFlags);
  }
}

bool TVF_TableView::OnPrint() {
  PrintWith(false);
  return true;
}

bool TVF_TableView::OnPrintout() {
  PrintWith(true);
  return true;
}

HRESULT TVF_TableView::CreatePrintout(DWORD dataFlags, INUXPrintout** printout) {
  if (!printout) return E_POINTER;
  *printout = nullptr;
  // Any value other than the second grid's flags means the main grid.
  EventGridControl* grid = dataFlags == kSecondGridFlags ? second_ : main_;
  ITableDataManager* data = nullptr;
  ReleaseInterfacePtr<ITableDataManager> held;
  if (manager_) {
    // held keeps the data manager alive until the printout has been made with it.
    manager_->QueryInterface(uuidof<ITableDataManager>(), reinterpret_cast<void**>(held.Out()));
    data = held.Get();
  }
  WYK::String name;
  if (data) data->GetName(0, WYK::StringOutParam(name));
  auto owner = HostDocumentObject();
  std::wstring title;
  if (auto document = Query<ICustomDocument2>(owner.Get())) {
    BSTR text = nullptr;
    if (SUCCEEDED(document->GetName(&text)) && text) title.assign(text, SysStringLen(text));
    // Freed whether or not the call succeeded; freeing a null BSTR does nothing.
    SysFreeString(text);
  }
  // A document "Run 1" and a table "Results" give "Run 1: Results"; without a document name the
  // title is just "Results".
  if (!title.empty()) title += L": ";
  title += name.CStr();
  auto* made = new (std::nothrow) TVF_Grid::GridPrintout(owner.Get(), data, dataFlags, grid, WYK::String(title),
                                                         exportLeadingColumn_, exportHeader_);
  if (!made) return E_OUTOFMEMORY;
  // This reference goes to the caller, who must release it; PrintWith does so through its smart
  // pointer.
  made->AddRef();
  *printout = static_cast<INUXPrintout*>(static_cast<INUXPrintoutEx*>(made));
  return S_OK;
}
