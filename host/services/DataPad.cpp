/*
 * Stores text in a map keyed by row and column that holds only non-empty cells. The interface
 * methods check the range and ignore the sheet and flags, so there is one sheet for all callers.
 * Reading, counting and writing out all rest on SetCell never leaving an empty entry.
 */
#include "host/services/DataPad.h"

#include "host/services/HostString.h"
#include "platform/win32/detail/utf8.h"

namespace host {

namespace {

bool Inside(int row, int column) {
  return row >= 0 && row < DataPad::kRows && column >= 0 && column < DataPad::kColumns;
}

}  // namespace

HRESULT DataPad::GetCellText(DWORD, DWORD, int row, int column, IWYKString** text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  if (!Inside(row, column)) return E_INVALIDARG;
  auto it = cells_.find({row, column});
  // An empty cell is a success with a null string, not an error.
  if (it != cells_.end()) *text = NewHostString(it->second);
  return S_OK;
}

HRESULT DataPad::SetCellText(DWORD, DWORD, int row, int column, IWYKString* text, VARIANT_BOOL) {
  if (!Inside(row, column)) return E_INVALIDARG;
  // A null string clears the cell, just as an empty one does.
  SetCell(row, column, text ? StringText(text) : std::wstring());
  return S_OK;
}

std::wstring DataPad::Cell(int row, int column) const {
  auto it = cells_.find({row, column});
  return it != cells_.end() ? it->second : std::wstring();
}

void DataPad::SetCell(int row, int column, const std::wstring& text) {
  if (text.empty())
    cells_.erase({row, column});
  else
    cells_[{row, column}] = text;
}

std::string DataPad::Utf8Text() const {
  std::string out;
  if (cells_.empty()) return out;
  // The map sorts by row and then column, so its last key carries the last row with text.
  const int lastRow = cells_.rbegin()->first.first;
  auto it = cells_.begin();
  for (int row = 0; row <= lastRow; ++row) {
    int column = 0;
    for (; it != cells_.end() && it->first.first == row; ++it) {
      // Tabs are written only on the way to the next filled cell. With "a" at (0,1) and "b" at
      // (2,0) the result is a tab, "a", a line feed, an empty line, then "b" and a line feed.
      for (; column < it->first.second; ++column) out += '\t';
      out += win32::detail::ToUtf8(it->second);
    }
    out += '\n';
  }
  return out;
}

}  // namespace host
