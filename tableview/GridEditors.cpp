/*
 * Paints cells, makes their in-place editors and ends an edit on certain keys or on focus loss. A
 * factory paints a value or creates the control that borrows it; Transfer then copies the value
 * between control and cell data, doing nothing if the data is of another type. ControlAlias puts
 * its own procedure in front of the editor's window and tells the pane when to commit.
 */
#include "tableview/GridEditors.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/win32/input.h"
#include "tableview/GridPane.h"

namespace TVF_Grid {
namespace {

// The window procedure is static and receives only a window handle; this map leads it back to the
// alias.
std::map<HWND, ControlAlias*>& Aliases() {
  static std::map<HWND, ControlAlias*> aliases;
  return aliases;
}

}  // namespace

void GridControlClass::PaintCell(const CellData& data, HDC dc, const RECT& rect) {
  WYK::String text = data.GetText();
  ExtTextOutW(dc, rect.left, rect.top, ETO_OPAQUE | ETO_CLIPPED, &rect, text.CStr(), UINT(text.GetLength()), nullptr);
}

std::unique_ptr<GridItemControl> GridText::CreateEditor(OWL::TWindow& parent, CellData& data) {
  return std::make_unique<GridEditCtrl>(parent, data);
}

// Keys {3, 7, 9} give position 1 for 7 and -1 for 5; of duplicate keys the first counts.
int GridStringList::PositionOfKey(int key) const {
  auto it = std::find(keys.begin(), keys.end(), key);
  return it == keys.end() ? -1 : int(it - keys.begin());
}

void GridStringList::PaintCell(const CellData& data, HDC dc, const RECT& rect) {
  if (texts.empty()) return;  // an empty list draws no entry
  const auto* choice = dynamic_cast<const TVF_CellUint32Data*>(&data);
  int position = choice ? PositionOfKey(choice->GetValue()) : -1;
  // An unknown key, or data that is not a choice, shows the first entry. The position found in
  // keys indexes texts, so both lists must run in parallel.
  if (position < 0) position = 0;
  const std::wstring& text = texts[std::size_t(position)];
  ExtTextOutW(dc, rect.left, rect.top, ETO_OPAQUE | ETO_CLIPPED, &rect, text.c_str(), UINT(text.size()), nullptr);
}

std::unique_ptr<GridItemControl> GridStringList::CreateEditor(OWL::TWindow& parent, CellData& data) {
  return std::make_unique<StringComboBox>(parent, data, *this);
}

GridEditCtrl::GridEditCtrl(OWL::TWindow& parent, CellData& data)
    : OWL::TEdit(&parent, 100, L"", 0, 0, 0, 0, 0, false), GridItemControl(data) {}

void GridEditCtrl::Transfer(bool toData) {
  auto* text = dynamic_cast<TVF_CellStringData*>(&Data());
  if (!text) return;
  if (toData) {
    std::wstring value = GetText();
    // Longer text is cut, not refused: of 600 characters the first 512 are stored.
    if (value.size() > std::size_t(kEditTextMax)) value.resize(std::size_t(kEditTextMax));
    text->SetText(WYK::String(value));
  } else {
    SetText(text->GetText().CStr());
  }
}

StringComboBox::StringComboBox(OWL::TWindow& parent, CellData& data, const GridStringList& list)
    : OWL::TComboBox(&parent, 100, 0, 0, 0, 0, CBS_DROPDOWNLIST, 32), GridItemControl(data), list_(list) {
  Attr.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
  Attr.Style = 0x50230043;
}

void StringComboBox::SetupWindow() {
  OWL::TComboBox::SetupWindow();
  // Entries can be added only once the window exists. They must keep the order of texts, because
  // Transfer uses the selected position as an index into keys.
  for (const std::wstring& text : list_.texts) AddString(text);
}

void StringComboBox::Transfer(bool toData) {
  auto* choice = dynamic_cast<TVF_CellUint32Data*>(&Data());
  if (!choice) return;
  if (toData) {
    const int position = GetSelIndex();
    if (position < 0 || position >= int(list_.keys.size())) return;  // nothing chosen: nothing stored
    choice->SetValue(list_.keys[std::size_t(position)]);
  } else {
    // A key not in the list gives -1, which leaves the box without a selection; Transfer(true)
    // then stores nothing.
    SetSelIndex(list_.PositionOfKey(choice->GetValue()));
  }
}

ControlAlias::ControlAlias(HWND editor, GridPane& pane, int column, int row)
    : window_(editor), oldProc_(nullptr), pane_(pane), column_(column), row_(row) {
  // Registered before the procedure is swapped, so that Proc finds the alias from its first
  // message on.
  Aliases()[editor] = this;
  oldProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
}

ControlAlias::~ControlAlias() {
  // The old procedure goes back only while Proc is still the window's current one; otherwise a
  // later subclass would be cut off.
  if (IsWindow(window_) &&
      reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window_, GWLP_WNDPROC)) == reinterpret_cast<WNDPROC>(&Proc))
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc_));
  auto it = Aliases().find(window_);
  if (it != Aliases().end() && it->second == this) Aliases().erase(it);
}

LRESULT ControlAlias::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Aliases().find(window);
  if (it == Aliases().end()) return DefWindowProcW(window, message, wParam, lParam);
  ControlAlias* self = it->second;
  GridPane& pane = self->pane_;
  // This is the window's last message. The old procedure is copied out to finish it, and clearing
  // window_ makes the destructor leave the dead handle alone.
  if (message == WM_NCDESTROY) {
    WNDPROC old = self->oldProc_;
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    Aliases().erase(it);
    self->window_ = nullptr;
    return CallWindowProcW(old, window, message, wParam, lParam);
  }
  // Nothing the handler ends goes before it returns.
  pane.EnterEditorHandler();
  LRESULT result = self->Handle(message, wParam, lParam);
  pane.LeaveEditorHandler();
  return result;
}

LRESULT ControlAlias::Default(UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcW(oldProc_, window_, message, wParam, lParam);
}

LRESULT ControlAlias::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_TAB || wParam == VK_RETURN) {
        if (pane_.IsEditing()) pane_.Editor()->Transfer(true);
        pane_.CommitEdit();
        return 0;
      }
      // Escape skips Transfer, so what was typed is not copied into the cell data before the edit
      // ends.
      if (wParam == VK_ESCAPE) {
        pane_.CommitEdit();
        return 0;
      }
      return Default(message, wParam, lParam);
    case WM_CHAR:
      // The Tab key press also produces a character message, which must not reach the control as
      // text.
      if (wParam == L'\t') return 0;
      return Default(message, wParam, lParam);
    case WM_KILLFOCUS: {
      // The control handles the focus loss first, then its value is read. The IsEditing test
      // covers a focus loss that comes after the edit has ended.
      LRESULT r = Default(message, wParam, lParam);
      if (pane_.IsEditing()) {
        pane_.Editor()->Transfer(true);
        pane_.CommitEdit();
      }
      return r;
    }
    case WM_LBUTTONDBLCLK:
      pane_.MoveEdit(row_, column_);
      return 0;
    default: return Default(message, wParam, lParam);
  }
}

}  // namespace TVF_Grid
