// In-place editing: the editor factories that decide how a cell is edited, the
// editor controls with their common mix-in, and the alias that intercepts the
// editor's keys and focus for the pane.
#pragma once

#include <string>
#include <vector>

#include "platform/owl/controls.h"
#include "tableview/GridCellData.h"

namespace TVF_Grid {

class GridPane;
class GridItemControl;

// Edited text is cut at this many characters.
inline constexpr int kEditTextMax = 512;

class GridControlClass {
 public:
  virtual ~GridControlClass() = default;
  virtual void PaintCell(const CellData& data, HDC dc, const RECT& rect);
  // A new editor (not yet created) for the cell data, which it borrows.
  virtual std::unique_ptr<GridItemControl> CreateEditor(OWL::TWindow& parent, CellData& data) = 0;
};

class GridStaticText : public GridControlClass {};

class GridText final : public GridStaticText {
 public:
  std::unique_ptr<GridItemControl> CreateEditor(OWL::TWindow& parent, CellData& data) override;
};

class GridStringList final : public GridControlClass {
 public:
  void PaintCell(const CellData& data, HDC dc, const RECT& rect) override;
  std::unique_ptr<GridItemControl> CreateEditor(OWL::TWindow& parent, CellData& data) override;
  // The choices by list position, and the key (choice index) of each.
  std::vector<std::wstring> texts;
  std::vector<int> keys;
  // The list position of a key, -1 when it has none.
  int PositionOfKey(int key) const;
};

// What every editor control is besides its window.
class GridItemControl {
 public:
  explicit GridItemControl(CellData& data) : data_(data) {}
  virtual ~GridItemControl() = default;
  // toData: the control's value into the cell data; else the other way.
  virtual void Transfer(bool toData) = 0;
  virtual OWL::TControl& Control() = 0;
  virtual bool IsComboBox() const { return false; }
  HWND Window() { return Control().GetHandle(); }
  CellData& Data() const { return data_; }

 private:
  CellData& data_;
};

class GridEditCtrl final : public OWL::TEdit, public GridItemControl {
 public:
  GridEditCtrl(OWL::TWindow& parent, CellData& data);
  void Transfer(bool toData) override;
  OWL::TControl& Control() override { return *this; }
};

class StringComboBox final : public OWL::TComboBox, public GridItemControl {
 public:
  StringComboBox(OWL::TWindow& parent, CellData& data, const GridStringList& list);
  void SetupWindow() override;
  void Transfer(bool toData) override;
  OWL::TControl& Control() override { return *this; }
  bool IsComboBox() const override { return true; }

 private:
  const GridStringList& list_;
};

// Subclasses the editor's window: Tab, Enter and Escape end the edit, focus
// loss commits it, a double click opens it again. Removes its subclass when it
// goes.
class ControlAlias {
 public:
  ControlAlias(HWND editor, GridPane& pane, int column, int row);
  ~ControlAlias();
  ControlAlias(const ControlAlias&) = delete;
  ControlAlias& operator=(const ControlAlias&) = delete;
  HWND Window() const { return window_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_;
  WNDPROC oldProc_;
  GridPane& pane_;
  int column_;
  int row_;
};

}  // namespace TVF_Grid
