// The module's result table as the host program reads it (names, units and
// float columns), printed for a person and written as CSV.
#pragma once

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host/IRecordData.h"

namespace oxhost {

struct ResultTable {
  std::vector<std::wstring> names;
  std::vector<std::wstring> units;
  std::vector<std::vector<float>> columns;  // one per name, all of one length

  // Columns shown: those with a name. Rows: the shortest of their lengths.
  std::size_t Columns() const { return std::min(names.size(), columns.size()); }
  int Rows() const {
    std::size_t rows = Columns() ? columns.front().size() : 0;
    for (std::size_t c = 0; c < Columns(); ++c) rows = std::min(rows, columns[c].size());
    return int(rows);
  }
};

// Reads the table from the module's record data: every named channel, with
// its units and all its samples in block 0 (an unnamed channel, the row
// numbers, is left out). The first failure of the data is the answer, and
// *table is then left as it was.
HRESULT ReadResultTable(IRecordData* data, ResultTable* table);

// Aligned columns: a line of names, a line of units, then one line per row
// with three decimals.
void PrintResultTable(std::ostream& out, const ResultTable& table);

// CSV, UTF-8, lines ended by LF: a header of "NAME (UNITS)" (just NAME when the
// units are empty), then the rows; each value is the shortest text that reads
// back as the same float. Fields holding a comma, a quote or a line break are
// quoted, with quotes doubled.
std::string FormatCsv(const ResultTable& table);

// UTF-8 of a wide text.
std::string Utf8(const std::wstring& text);

}  // namespace oxhost
