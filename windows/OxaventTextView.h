// The log window: the document's result table as a grid (one row per
// averaging window under a header row of names and units) through the table
// view manager, with an "Add to Data Pad" button below it. The table view
// copies and prints the grid; the window supplies the cells through
// OxaventTableViewData.
#pragma once

#include "engine/IOxaventChildDoc.h"
#include "engine/OxaventIds.h"
#include "foundation/InterfacePtr.h"
#include "foundation/SimpleUnknownImp.h"
#include "platform/owl/controls.h"
#include "tableview/ITableViewManager.h"
#include "windows/ViewBase.h"

namespace Oxavent {

class COxaventDoc;
class OxaventTextView;

inline constexpr int kAddToDataPadButtonId = 10;
inline constexpr unsigned kAddToDataPadTextId = 416;
inline constexpr DWORD kViewSizeEvent = 0x80080002;
// The options the log window gives its table view: row mode, movable columns,
// the row-label column and the header row in exports.
inline constexpr UINT kLogWindowTableOptions = 120;

// The log window's cells, counts and names for the table view manager.
class OxaventTableViewData final : public SimpleUnknownImp2<ITableDataManager, ITableStoredRowInfo> {
 public:
  // Count 0: the creator takes the first reference.
  explicit OxaventTableViewData(OxaventTextView* view) : view_(view) {}
  void ForgetView() { view_ = nullptr; }

  HRESULT STDMETHODCALLTYPE GetCellText(DWORD flags, PackedCell cell, IWYKString** text) override;
  HRESULT STDMETHODCALLTYPE GetCellFlags(DWORD flags, PackedCell cell, int* cellFlags) override;
  HRESULT STDMETHODCALLTYPE GetColumnCount(DWORD flags, int* count) override;
  HRESULT STDMETHODCALLTYPE GetTitle(DWORD flags, IWYKString** title) override;
  HRESULT STDMETHODCALLTYPE GetName(DWORD flags, IWYKString** name) override;
  HRESULT STDMETHODCALLTYPE GetStoredRowCount(DWORD flags, int* count) override;

 private:
  ITabulatedData* Table() const;
  OxaventTextView* view_;
};

class OxaventTextView : public ViewBase {
  NUX_DECLARE_EVENT_TABLE(OxaventTextView, ViewBase)

 public:
  using ViewClassId = ViewObjIdClass<kViewLogWindow>;
  static const WYK::String& GetViewName();

  OxaventTextView(OWL::TWindow* parent, IDocViewClass* viewClass, IDocView2* docView, IDocument* document,
                  OWL::TModule* module);
  ~OxaventTextView() override;

  void SetupWindow() override;
  void CleanupWindow() override;
  void Paint(OWL::TDC& dc, bool erase, OWL::TRect& rect) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  WYK::String GetCopyMenuText() override;
  WYK::String GetPrintMenuText() override;
  virtual int Refresh();

  // Event handlers.
  void OnTableEvent();
  void OnViewSizeQuery(NUXEventData out);
  void CeAlways(INUXCommandEnabler*& enabler);
  void CmAddToDataPad();

  ITableViewManager* Manager() const { return manager_.Get(); }
  IRecordData* RecordData() const { return recordData_.Get(); }
  OxaventTableViewData* TableData() const { return tableData_.Get(); }
  OWL::TButton& Button() { return button_; }
  // The button's and the table's rectangles of the last layout.
  const RECT& ButtonRect() const { return buttonRect_; }
  const RECT& TableRect() const { return tableRect_; }

 private:
  void EvSize(int width, int height);

  ReleaseInterfacePtr<IDocument> documentRef_;
  ReleaseInterfacePtr<IRecordData> recordData_;
  ReleaseInterfacePtr<ITableViewManager> manager_;
  ReleaseInterfacePtr<OxaventTableViewData> tableData_;
  OWL::TButton button_;
  COxaventDoc* moduleDocument_ = nullptr;
  ReleaseInterfacePtr<ISubject> hostServicesSubject_;
  RECT buttonRect_{};
  RECT tableRect_{};
};

}  // namespace Oxavent
