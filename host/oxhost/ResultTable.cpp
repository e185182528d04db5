/*
 * Copies the module's record data into a ResultTable and formats that table in two ways. Reading
 * goes channel by channel through an enumerator and hands over the table only when the last
 * channel has succeeded. Printing first formats all cells to find the column widths, while the CSV
 * is built in one pass. Both take their row count from Rows(), so longer columns are cut to the
 * shortest.
 */
#include "host/oxhost/ResultTable.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>

#include "host/services/ComPtr.h"
#include "host/services/HostString.h"
#include "platform/win32/return_if_failed.h"
#include "platform/win32/detail/utf8.h"

namespace oxhost {

namespace {

// Text without special characters passes unchanged; a"b becomes "a""b".
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::size_t Width(const std::wstring& text) { return text.size(); }

// The text, or the empty text for null; releases it.
std::wstring TakeText(IWYKString* text) {
  // The characters are copied out before Release, which may free them.
  std::wstring s = host::StringText(text);
  if (text) text->Release();
  return s;
}

// Appends the channel's samples in batches of up to 256 until a call delivers none. On a failure,
// values may already hold earlier batches.
HRESULT ReadColumn(IRecordData* data, int channel, std::vector<float>* values) {
  host::ComPtr<IEnumFloatEx> e;
  OX_RETURN_IF_FAILED(data->CreateEnumerator(kRecordDataFlags, channel, RecordPosition{0, 0}, INT_MAX, 0, e.Out()));
  if (!e) return E_UNEXPECTED;
  float buffer[256];
  for (;;) {
    int got = 0;
    OX_RETURN_IF_FAILED(e->Next(256, buffer, &got));
    if (got <= 0) return S_OK;
    // The clamp keeps the copy inside the buffer if a larger count is reported.
    values->insert(values->end(), buffer, buffer + std::min(got, 256));
  }
}

// Right-aligns by the characters shown, not by bytes: "é" is two bytes in UTF-8, but with shown 1
// and width 3 it gets two spaces.
void Pad(std::ostream& out, const std::string& text, std::size_t width, std::size_t shown) {
  for (std::size_t i = shown; i < width; ++i) out << ' ';
  out << text;
}

}  // namespace

HRESULT ReadResultTable(IRecordData* data, ResultTable* table) {
  if (!data || !table) return E_POINTER;
  ResultTable read;
  int columns = 0;
  OX_RETURN_IF_FAILED(data->GetChannelCount(0, &columns));
  for (int c = 0; c < columns; ++c) {
    IWYKString* text = nullptr;
    OX_RETURN_IF_FAILED(data->GetChannelName(kRecordDataFlags, c, &text));
    std::wstring name = TakeText(text);
    // From here table columns and channel numbers differ: if channel 0 is unnamed, channel 1
    // becomes column 0.
    if (name.empty()) continue;  // the row numbers
    // Cleared so that a call leaving it unset cannot make TakeText release the name a second time.
    text = nullptr;
    OX_RETURN_IF_FAILED(data->GetChannelUnits(kRecordDataFlags, 0, c, &text));
    std::wstring units = TakeText(text);
    std::vector<float> values;
    OX_RETURN_IF_FAILED(ReadColumn(data, c, &values));
    read.names.push_back(std::move(name));
    read.units.push_back(std::move(units));
    read.columns.push_back(std::move(values));
  }
  *table = std::move(read);
  return S_OK;
}

std::string Utf8(const std::wstring& text) { return win32::detail::ToUtf8(text); }

void PrintResultTable(std::ostream& out, const ResultTable& table) {
  const std::size_t n = table.Columns();
  const auto rows = std::size_t(table.Rows());
  std::vector<std::vector<std::string>> cells(n);
  std::vector<std::size_t> widths(n);
  for (std::size_t c = 0; c < n; ++c) {
    widths[c] = std::max(Width(table.names[c]), c < table.units.size() ? Width(table.units[c]) : 0);
    for (std::size_t r = 0; r < rows; ++r) {
      char text[64];
      // The longest finite float needs 39 digits, a sign, the point and three decimals: 44
      // characters, well within 64.
      std::snprintf(text, sizeof text, "%.3f", double(table.columns[c][r]));
      cells[c].push_back(text);
      widths[c] = std::max(widths[c], cells[c].back().size());
    }
  }
  auto line = [&](auto textOf) {
    for (std::size_t c = 0; c < n; ++c) {
      if (c) out << "  ";
      const auto [text, shown] = textOf(c);
      Pad(out, text, widths[c], shown);
    }
    out << '\n';
  };
  line([&](std::size_t c) { return std::pair(Utf8(table.names[c]), Width(table.names[c])); });
  line([&](std::size_t c) {
    const std::wstring units = c < table.units.size() ? table.units[c] : std::wstring();
    return std::pair(Utf8(units), Width(units));
  });
  for (int r = 0; r < table.Rows(); ++r)
    line([&](std::size_t c) {
      const std::string& text = cells[c][std::size_t(r)];
      return std::pair(text, text.size());
    });
}

std::string FormatCsv(const ResultTable& table) {
  std::string out;
  for (std::size_t c = 0; c < table.Columns(); ++c) {
    if (c) out += ',';
    std::string head = Utf8(table.names[c]);
    if (c < table.units.size() && !table.units[c].empty()) head += " (" + Utf8(table.units[c]) + ")";
    out += CsvField(head);
  }
  out += '\n';
  for (int r = 0; r < table.Rows(); ++r) {
    for (std::size_t c = 0; c < table.Columns(); ++c) {
      if (c) out += ',';
      char text[64];
      const auto res = std::to_chars(text, text + sizeof text, table.columns[c][std::size_t(r)]);
      // to_chars writes no terminator, so res.ptr marks the end: 0.5 appends three characters.
      out.append(text, res.ptr);
    }
    out += '\n';
  }
  return out;
}

}  // namespace oxhost
