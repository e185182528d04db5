// The table view window: one or two synchronised grids over a client's table
// (through the table view manager), its options and layout, the keyboard and
// wheel, and the host's Copy, Print and printout messages. It re-raises the
// grids' column width and move events to its own observers.
#pragma once

#include <vector>

#include "controls/ChannelTitleMap.h"
#include "foundation/ComObjectRoot.h"
#include "foundation/InterfacePtr.h"
#include "foundation/WYKString.h"
#include "framework/CppEventHandler.h"
#include "framework/EventTable.h"
#include "framework/NUXSubject.h"
#include "platform/host/NUXDocuments.h"
#include "platform/host/NUXMessages.h"
#include "platform/owl/window.h"
#include "tableview/EventGridControl.h"
#include "tableview/TVF_Renderer.h"
#include "tableview/TVF_TableViewPort.h"

struct IDataPad;

// Option bits of ITableViewManager::Create and SetOptions.
inline constexpr UINT kTableFreeTextEditing = 0x1;
inline constexpr UINT kTableShowSecondGrid = 0x2;
inline constexpr UINT kTableRowMode = 0x8;
inline constexpr UINT kTableMovableColumns = 0x10;
inline constexpr UINT kTableExportLeadingColumn = 0x20;
inline constexpr UINT kTableExportHeader = 0x40;
inline constexpr UINT kTableNoSecondHBar = 0x80;
inline constexpr UINT kTablePrintWholeTable = 0x100;
inline constexpr UINT kTableFollowLatestButton = 0x200;

// Host messages the table view answers.
inline constexpr DWORD kTableCopyMsg = 0x80010008;
inline constexpr DWORD kTablePrintMsg = 0x8001000B;
inline constexpr DWORD kTablePrintoutMsg = 0x8001000C;

inline constexpr DWORD kMainGridFlags = 8;
inline constexpr DWORD kSecondGridFlags = 16;

class TVF_TableView : public OWL::TWindow,
                      public NUXSubject,
                      public NUXCppEventHandler,
                      public WYK::CComObjectRoot,
                      public TVF_TableViewPort {
  NUX_DECLARE_EVENT_TABLE(TVF_TableView, NUXEventHandlerBase)

 public:
  // parentHandler must be given; manager, context and parentHandler are borrowed.
  TVF_TableView(OWL::TWindow* parent, ITableViewMgrInternal* manager, IDocument* context,
                IMessageHandler* parentHandler);
  ~TVF_TableView() override;

  // The manager's window maker: null without a parent window or handler.
  static TVF_TableViewPort* Make(HWND parent, ITableViewMgrInternal* manager, IDocument* context,
                                 IMessageHandler* parentHandler);

  // ISubject's IUnknown; the manager owns the window, the count never deletes it.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  LPCWSTR GetClassName() override { return L"TVF_TableView"; }
  void SetupWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Keys for the grid, the rest as a dialog's; true when the message was used.
  bool PreProcessMsg(MSG& msg);

  virtual TVF_Renderer* CreateMainRenderer();
  virtual TVF_Renderer* CreateSecondRenderer();

  // TVF_TableViewPort
  HRESULT Init(UINT options, ITableDataManager* data, IDocument* context, ITableStoredRowInfo* rows,
               ITableUserActionHandler* actions, ITableCellMenu* cellMenu) override;
  void Move(int x, int y, int width, int height) override;
  void SetRowLabelWidth(int width) override;
  void SetDefaultColumnWidth(int width) override;
  void SetSpare(int spare) override { spare_ = spare; }
  void Layout() override;
  HRESULT RefreshColumns(int count) override;
  int MainColumnCount() const override;
  bool MainGridHasDataColumns() const override;
  void Teardown() override;
  void ApplyOptions(UINT options) override;
  HRESULT ExportToDataPad() override;
  HRESULT ExportCsv(IWYKString* path) override;
  HRESULT CreatePrintout(DWORD dataFlags, INUXPrintout** printout) override;
  bool HasGrid(int grid) const override { return Grid(grid) != nullptr; }
  bool GridShown(int grid) const override { return grid == kMainGrid || showSecondGrid_; }
  int RowCount(int grid) const override;
  int RowBase(int grid) const override;
  void RedrawCell(int grid, int row, int column) override;
  void ClearSelection(int grid) override;
  void SelectRows(int grid, int first, int end) override;
  void SelectColumnRows(int grid, int column, int first, int end) override;
  bool IsRowVisible(int grid, int row) const override;
  void ScrollRowToTop(int grid, int row, int rowBase) override;
  void ScrollRowToBottom(int grid, int row) override;
  void ScrollToColumn(int grid, int column) override;
  void SetFollowLatest(bool on) override;

  // The text of the view: the selected rows of each grid, or all rows; each
  // cell followed by the separator, the last of a line by CR LF.
  WYK::String GetText(const WYK::String& separator, bool quoting = false);

  // Event handlers.
  void OnGridFirstColumnChanged(DWORD column);
  void OnGridColumnWidthChanged(DWORD column, DWORD width);
  void OnGridColumnMoved(DWORD from, DWORD to);
  void OnGridClearSelection();
  void RefreshChannelTitles();
  void OnHostDocChanged() {}
  bool OnCopy();
  bool OnPrint();
  bool OnPrintout();
  void EvMouseWheel(UINT keys, int delta);

  TVF_Grid::EventGridControl* MainGrid() const { return main_; }
  TVF_Grid::EventGridControl* SecondGrid() const { return second_; }
  TVF_Renderer* MainRenderer() const { return mainRenderer_; }
  TVF_Renderer* SecondRenderer() const { return secondRenderer_; }
  UINT Options() const { return options_; }
  bool ShowSecondGrid() const { return showSecondGrid_; }
  bool ExportLeadingColumn() const { return exportLeadingColumn_; }
  bool ExportHeader() const { return exportHeader_; }
  bool PrintWholeTable() const { return printWholeTable_; }
  int Spare() const { return spare_; }
  const ChannelTitleMap& ChannelTitles() const { return channelTitles_; }
  // The host's data pad of the context's document, or null.
  ReleaseInterfacePtr<IDataPad> FindDataPad() const;

 private:
  TVF_Grid::EventGridControl* Grid(int grid) const { return grid == kMainGrid ? main_ : second_; }
  void AttachRenderers(ITableDataManager* data, ITableStoredRowInfo* rows, ITableUserActionHandler* actions,
                       ITableCellMenu* cellMenu);
  void DetachRenderers();
  void BuildChannelTitles();
  void RefreshGrid(TVF_Grid::EventGridControl& grid, TVF_Renderer* renderer, bool restore, int position);
  void PrintWith(bool submit);
  // The host document object behind the context, or null.
  ReleaseInterfacePtr<IUnknown> HostDocumentObject() const;

  TVF_Grid::EventGridControl* main_ = nullptr;
  TVF_Grid::EventGridControl* second_ = nullptr;
  bool showSecondGrid_ = true;
  bool columnsShrunk_ = false;
  bool exportLeadingColumn_ = false;
  bool exportHeader_ = true;
  bool printWholeTable_ = false;
  UINT options_ = 0;
  int spare_ = 100;
  ChannelTitleMap channelTitles_;
  TVF_Renderer* mainRenderer_ = nullptr;
  TVF_Renderer* secondRenderer_ = nullptr;
  ITableViewMgrInternal* manager_;
  IDocument* context_;
  IMessageHandler* parentHandler_;
  ReleaseInterfacePtr<IMessageHandler> ownHandler_;   // added to the parent handler
  std::vector<ReleaseInterfacePtr<ISubject>> documentSubjects_;
  bool tornDown_ = false;
};
