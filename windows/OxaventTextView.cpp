/*
 * Shows the document's recorded results as a text grid above an export button.
 * OxaventTableViewData turns the grid's questions about cells, counts and titles into calls on the
 * record data's ITabulatedData and adds a header row of its own; each cell's text is read from the
 * table when asked for. The window creates the table manager, hands it that data object, and
 * answers table events, Refresh and Paint alike by calling ColumnCountChanged on it. The manager
 * has to exist before SetupWindow lays out the grid, and it is destroyed before the data object is
 * released.
 */
#include "windows/OxaventTextView.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "engine/COxaventDoc.h"
#include "engine/ModuleMessage.h"
#include "foundation/MonitorDpi.h"
#include "foundation/ResourceString.h"
#include "foundation/StringOutParam.h"
#include "platform/win32/sysparams.h"
#include "resources/resource.h"
#include "tableview/TVF_TableView.h"
#include "tableview/TVF_TableViewMgr.h"

namespace Oxavent {

// Seven of these events share OnTableEvent, which takes no event data: whatever changed, the
// answer is the same recount.
NUX_BEGIN_EVENT_TABLE(OxaventTextView)
  NUX_EV_OBSERVER(HostDocEvent<0>::Get, OnTableEvent),
  NUX_EV_OBSERVER(HostDocEvent<2>::Get, OnTableEvent),
  NUX_EV_OBSERVER(HostDocEvent<4>::Get, OnTableEvent),
  NUX_EV_OBSERVER(HostDocEvent<3>::Get, OnTableEvent),
  NUX_EV_OBSERVER(HostDocEvent<5>::Get, OnTableEvent),
  NUX_EV_OBSERVER(FixedIdClass<kViewSizeEvent>::Get, OnViewSizeQuery),
  NUX_EV_COMMAND_ENABLE(FixedIdClass<kCopyCommand>::Get, UpdateCopyCommand),
  NUX_EV_COMMAND_ENABLE(FixedIdClass<kPrintCommand>::Get, UpdatePrintCommand),
  NUX_EV_COMMAND_ENABLE(FixedIdClass<kViewCommand1>::Get, CeAlways),
  NUX_EV_COMMAND_ENABLE(FixedIdClass<0x80170002>::Get, CeAlways),
  NUX_EV_OBSERVER(DocObjIdClass<kResultsChangedEvent>::Get, OnTableEvent),
  NUX_EV_OBSERVER(ViewObjIdClass<1>::Get, OnTableEvent),
  NUX_EV_MESSAGE(FixedIdClass<kPrintCommandMsg>::Get, 0xFFFF, OnPrintCommandMsg),
NUX_END_EVENT_TABLE();

namespace {

// The caller gets a reference of its own to release. Without the AddRef the string could go with
// `text`, which is often a temporary here.
HRESULT GiveText(const WYK::String& text, IWYKString** out) {
  *out = text.Rep();
  (*out)->AddRef();
  return S_OK;
}

std::wstring Fixed(float value, int decimals) {
  wchar_t text[64];
  std::swprintf(text, 64, L"%.*f", decimals, double(value));
  return text;
}

const WYK::String& ButtonText() {
  static const WYK::String text = [] {
    WYK::String s;
    WYK::LoadResourceString(s, ModuleInstance(), kAddToDataPadTextId, true);
    if (s.IsEmpty()) s = L"Add to Data Pad";
    return s;
  }();
  return text;
}

HFONT ButtonFont(HWND window) {
  // Created once, at the first window's DPI, and shared by later windows. The upper half of the
  // DPI value is the vertical one: 96 gives a height of 13, and 144 gives 19, cut from 19.5.
  static const HFONT font = [window] {
    const int dpiY = int(GetMonitorDpi(window) >> 32);
    LOGFONTW lf{};
    lf.lfHeight = int(float(dpiY / 96.0) * 13);
    lf.lfWeight = 400;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::wcscpy(lf.lfFaceName, L"Tahoma");
    return CreateFontIndirectW(&lf);
  }();
  return font;
}

}  // namespace

// --- table data ---

ITabulatedData* OxaventTableViewData::Table() const {
  // The result is a borrowed pointer that callers must not release. Null covers a view that is
  // gone, absent record data and a refused interface alike.
  if (!view_ || !view_->RecordData()) return nullptr;
  ITabulatedData* table = nullptr;
  if (FAILED(view_->RecordData()->QueryInterface(uuidof<ITabulatedData>(), reinterpret_cast<void**>(&table))))
    return nullptr;
  if (table) table->Release();  // the record data holds it
  return table;
}

HRESULT OxaventTableViewData::GetCellText(DWORD, PackedCell cell, IWYKString** text) {
  if (!text || !view_) return E_POINTER;
  const int column = int(PackedCellColumn(cell));
  const int row = int(PackedCellRow(cell));
  ITabulatedData* table = Table();
  if (!table) return GiveText(WYK::String(), text);
  // Row 0 is the header: the name, with the units in brackets when both exist. Grid row 1 is the
  // table's value 0, hence the row - 1 below.
  if (row == 0) {
    WYK::String name, units;
    table->GetColumnName(column, WYK::StringOutParam(name));
    table->GetColumnUnits(column, WYK::StringOutParam(units));
    if (!name.IsEmpty() && !units.IsEmpty()) {
      name.Append(L" (");
      name.Append(units);
      name.Append(L")");
    }
    return GiveText(name, text);
  }
  float value = 0;
  int copied = 0;
  // Columns may differ in length while the row count follows the longest, so a value that is not
  // there gives an empty cell and success, not an error.
  if (FAILED(table->GetValues(column, row - 1, 1, &value, &copied)) || copied != 1)
    return GiveText(WYK::String(), text);
  // 12.3456 shows as 12 in column 0, as 12.3 in column 1 and as 12.346 from column 2 on.
  const int decimals = column == 0 ? 0 : (column == 1 ? 1 : 3);
  return GiveText(WYK::String(Fixed(value, decimals)), text);
}

HRESULT OxaventTableViewData::GetCellFlags(DWORD, PackedCell cell, int* cellFlags) {
  if (!cellFlags) return E_POINTER;
  const bool header = PackedCellRow(cell) == 0;
  *cellFlags = PackedCellColumn(cell) == 0 ? (header ? 48 : 32) : (header ? 16 : 0);
  return S_OK;
}

HRESULT OxaventTableViewData::GetColumnCount(DWORD, int* count) {
  if (!count) return E_POINTER;
  *count = 0;
  if (ITabulatedData* table = Table()) {
    int n = 0;
    if (SUCCEEDED(table->GetColumnCount(&n))) *count = std::max(0, n);
  }
  return S_OK;
}

HRESULT OxaventTableViewData::GetTitle(DWORD, IWYKString** title) {
  if (!title) return E_POINTER;
  WYK::String text;
  WYK::LoadResourceString(text, ModuleInstance(), IDS_MODULE_NAME, true);
  return GiveText(text, title);
}

HRESULT OxaventTableViewData::GetName(DWORD, IWYKString** name) {
  if (!name || !view_) return E_POINTER;
  return GiveText(OxaventTextView::GetViewName(), name);
}

HRESULT OxaventTableViewData::GetStoredRowCount(DWORD, int* count) {
  if (!count) return E_POINTER;
  *count = 0;
  if (ITabulatedData* table = Table()) {
    int longest = 0;
    // The extra row is the header: 10 values make 11 rows, and a table without values still has 1.
    // Without a table the count stays 0.
    if (SUCCEEDED(table->GetLongestColumn(&longest))) *count = std::max(0, longest) + 1;
  }
  return S_OK;
}

// --- the window ---

const WYK::String& OxaventTextView::GetViewName() {
  static const WYK::String name(kLogWindowName);
  return name;
}

OxaventTextView::OxaventTextView(OWL::TWindow* parent, IDocViewClass* viewClass, IDocView2* docView,
                                 IDocument* document, OWL::TModule* module)
    : ViewBase(parent, viewClass, docView, document, GetViewName(), module),
      documentRef_(document),
      button_(this, kAddToDataPadButtonId, module) {
  // Paint fills the whole client area, so clipping keeps it from drawing over the grid and the
  // button.
  Attr.Style |= WS_CLIPCHILDREN;
  ReleaseInterfacePtr<IOxaventChildDoc> child;
  if (document) document->QueryInterface(uuidof<IOxaventChildDoc>(), reinterpret_cast<void**>(child.Out()));
  if (child) child->GetRecordData(recordData_.Out());
  button_.Attr.Style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
  moduleDocument_ = dynamic_cast<COxaventDoc*>(child.Get());
  tableData_ = new OxaventTableViewData(this);
}

OxaventTextView::~OxaventTextView() {
  // The manager goes first, while the data object it was given is still alive. LogWindow is
  // cleared only if it still names this window, since another one may have taken its place.
  // ForgetView comes before the release because someone else may still hold the data object.
  if (manager_) manager_->Destroy();
  if (moduleDocument_ && moduleDocument_->LogWindow() == this) moduleDocument_->LogWindow() = nullptr;
  if (hostServicesSubject_) StopObserving(hostServicesSubject_.Get());
  hostServicesSubject_.Release();
  if (tableData_) tableData_->ForgetView();
  tableData_.Release();
  manager_.Release();
  recordData_.Release();
  documentRef_.Release();
}

void OxaventTextView::SetupWindow() {
  ReleaseInterfacePtr<ITableStoredRowInfo> rows;
  tableData_->QueryInterface(uuidof<ITableStoredRowInfo>(), reinterpret_cast<void**>(rows.Out()));
  ReleaseInterfacePtr<IMessageHandler> handler;
  if (NUXProxyEventHandlerBase* proxy = GetProxy())
    proxy->AsObserver()->QueryInterface(uuidof<IMessageHandler>(), reinterpret_cast<void**>(handler.Out()));
  // A manager left from an earlier setup is reused: CleanupWindow calls Destroy on it but keeps
  // the object.
  if (!manager_) manager_.Attach(new TVF_TableViewMgr(&TVF_TableView::Make));
  manager_->Create(kLogWindowTableOptions, GetHandle(), document, handler.Get(),
                   static_cast<ITableDataManager*>(tableData_.Get()), rows.Get(), nullptr, nullptr);
  ViewBase::SetupWindow();
  // The table view's window is made once this window exists.
  if (auto* mgr = static_cast<TVF_TableViewMgr*>(manager_.Get()))
    if (auto* view = dynamic_cast<TVF_TableView*>(mgr->View())) view->Create();
  button_.Create();
  button_.SetText(ButtonText().CStr());
  if (moduleDocument_) moduleDocument_->LogWindow() = this;
  if (document) {
    ReleaseInterfacePtr<IHostServices> services;
    document->GetHostServices(services.Out());
    ReleaseInterfacePtr<ISubject> subject;
    if (services) services->QueryInterface(uuidof<ISubject>(), reinterpret_cast<void**>(subject.Out()));
    if (subject) {
      hostServicesSubject_ = subject;
      Observe(subject.Get());
    }
  }
  if (button_.GetHandle()) ::SendMessageW(button_.GetHandle(), WM_SETFONT, WPARAM(ButtonFont(GetHandle())), TRUE);
  RECT client{};
  GetClientRect(GetHandle(), &client);
  // Any WM_SIZE that came before the button was made had no button to move, so the layout is done
  // once by hand.
  EvSize(client.right - client.left, client.bottom - client.top);
  manager_->ColumnCountChanged(0);
}

void OxaventTextView::CleanupWindow() {
  // The destructor calls Destroy again on the same object, so Destroy has to accept a second call.
  if (manager_) manager_->Destroy();
  ViewBase::CleanupWindow();
}

void OxaventTextView::EvSize(int w, int h) {
  const ULONGLONG dpi = GetMonitorDpi(GetHandle());
  const int dpiX = int(dpi & 0xFFFFFFFF), dpiY = int(dpi >> 32);
  // At 96 DPI the button is 112 wide (112.5 cut off) and 23 high, at 144 DPI 168 by 34. The
  // margins of 8 do not scale.
  const int bh = int(float(dpiY / 96.0) * 23);
  const int bw = int(int(float(dpiX / 96.0) * 75) * 1.5);
  buttonRect_ = RECT{8, h - bh - 8, bw + 8, h - 8};
  // The table gets the height above the button less 16 for the margins: at 96 DPI a client height
  // of 300 leaves 261, and 39 or less leaves 0.
  if (w == 0 && h == 0)
    tableRect_ = RECT{0, 0, 0, 0};
  else
    tableRect_ = RECT{0, 0, w, std::max(0, h - bh - 16)};
  if (manager_)
    manager_->SetBounds(0, tableRect_.left, tableRect_.top, tableRect_.right, tableRect_.bottom, 60, 100, 100);
  if (button_.GetHandle()) MoveWindow(button_.GetHandle(), buttonRect_.left, buttonRect_.top, bw, bh, TRUE);
}

LRESULT OxaventTextView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      const LRESULT result = ViewBase::WindowProc(message, wParam, lParam);
      EvSize(LOWORD(lParam), HIWORD(lParam));
      return result;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kAddToDataPadButtonId) {
        CmAddToDataPad();
        return 0;
      }
      return ViewBase::WindowProc(message, wParam, lParam);
    default: return ViewBase::WindowProc(message, wParam, lParam);
  }
}

void OxaventTextView::Paint(OWL::TDC& dc, bool, OWL::TRect&) {
  RECT client{};
  GetClientRect(GetHandle(), &client);
  FillRect(dc.GetHDC(), &client, GetSysColorBrush(COLOR_BTNFACE));
  // Recounts rows and columns; the table view repaints its grids, not this window.
  if (manager_) manager_->ColumnCountChanged(0);
  if (button_.GetHandle()) InvalidateRect(button_.GetHandle(), nullptr, TRUE);
}

WYK::String OxaventTextView::GetCopyMenuText() { return WYK::String(L"&Copy Log Window"); }

WYK::String OxaventTextView::GetPrintMenuText() { return LocalizePrintMenuText(WYK::String(L"&Print Log Window")); }

int OxaventTextView::Refresh() {
  if (manager_) manager_->ColumnCountChanged(0);
  return 0;
}

void OxaventTextView::OnTableEvent() {
  if (manager_) manager_->ColumnCountChanged(0);
}

void OxaventTextView::OnViewSizeQuery(NUXEventData out) {
  // The sender's buffer must have room for two ints; 200 is written first, then 150.
  if (!out.data) return;
  const int size[2] = {200, 150};
  std::memcpy(out.data, size, sizeof size);
}

void OxaventTextView::CeAlways(INUXCommandEnabler*& enabler) {
  // Enables the command whatever the view holds, even when the table is empty.
  if (enabler) enabler->Enable(VARIANT_TRUE);
}

void OxaventTextView::CmAddToDataPad() {
  if (manager_) manager_->ExportToDataPad(0, 0, 0);
}

}  // namespace Oxavent
