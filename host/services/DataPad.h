// The host's data pad: text cells by row and column, from 0, up to a fixed
// size; written out as UTF-8 tab-separated text, row by row.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "host/services/ComObject.h"
#include "platform/host/IDataPad.h"

namespace host {

class DataPad final : public ComObject<IDataPad> {
 public:
  static constexpr int kRows = 0x100000;
  static constexpr int kColumns = 256;

  // With count 1.
  static DataPad* Create() { return new DataPad; }

  HRESULT STDMETHODCALLTYPE GetCellText(DWORD sheet, DWORD flags, int row, int column, IWYKString** text) override;
  HRESULT STDMETHODCALLTYPE SetCellText(DWORD sheet, DWORD flags, int row, int column, IWYKString* text,
                                        VARIANT_BOOL redraw) override;

  std::wstring Cell(int row, int column) const;
  void SetCell(int row, int column, const std::wstring& text);
  // Non-empty cells.
  std::size_t CellCount() const { return cells_.size(); }
  // Every row from 0 to the last one holding text, each ended by a line feed,
  // its cells up to its last non-empty one separated by tabs.
  std::string Utf8Text() const;

 private:
  DataPad() = default;
  std::map<std::pair<int, int>, std::wstring> cells_;  // (row, column)
};

}  // namespace host
