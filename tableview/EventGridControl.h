// The grid the table view uses: an event source that raises the grid's
// notifications as framework events and passes cell edits, clears and
// follow-latest changes to the client's action handler; and the grid's
// keyboard.
#pragma once

#include "foundation/ComObjectRoot.h"
#include "framework/NUXSubject.h"
#include "tableview/GridControl.h"

namespace TVF_Grid {

inline constexpr DWORD kGridColumnWidthChanged = 0x80140007;
inline constexpr DWORD kGridColumnMoved = 0x8014000A;
inline constexpr DWORD kGridFirstColumnChanged = 0x8014000B;
inline constexpr DWORD kGridClearSelection = 0x8014000D;

// Position codes of ClearCell.
inline constexpr unsigned kClearSingle = 1;
inline constexpr unsigned kClearMiddle = 8;
inline constexpr unsigned kClearFirst = 10;
inline constexpr unsigned kClearLast = 12;

class EventGridControl : public GridControl, public NUXSubject, public WYK::CComObjectRoot {
 public:
  explicit EventGridControl(OWL::TWindow* parent);
  ~EventGridControl() override;

  // The window owns the object: the count never deletes it.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  void OnFirstColumnChanged(const GridIndex& column) override;
  void OnColumnWidthChanged(const GridIndex& column, int width) override;
  void OnColumnMoved(const GridIndex& from, const GridIndex& to) override;
  void OnClearSelectionRequest() override;
  void SetCellText(const GridCell& cell, const WYK::String& text) override;
  void OnCellEdit(unsigned code, const GridCell& cell, int value) override;
  void ClearCell(unsigned position, const GridCell& cell) override;
  bool KeyDown(UINT key, UINT repeat, UINT flags) override;

 private:
  bool ForwardsActions() const { return actions && HasDataColumns(); }
};

}  // namespace TVF_Grid
