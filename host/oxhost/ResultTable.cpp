#include "host/oxhost/ResultTable.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace oxhost {

namespace {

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

void Pad(std::ostream& out, const std::string& text, std::size_t width, std::size_t shown) {
  for (std::size_t i = shown; i < width; ++i) out << ' ';
  out << text;
}

}  // namespace

std::string Utf8(const std::wstring& text) {
  std::string out;
  for (wchar_t wc : text) {
    const auto c = std::uint32_t(wc);
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else if (c <= 0x10FFFF) {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += "\xEF\xBF\xBD";  // no character: the replacement mark
    }
  }
  return out;
}

void PrintResultTable(std::ostream& out, const ResultTable& table) {
  const std::size_t n = table.Columns();
  const auto rows = std::size_t(table.Rows());
  std::vector<std::vector<std::string>> cells(n);
  std::vector<std::size_t> widths(n);
  for (std::size_t c = 0; c < n; ++c) {
    widths[c] = std::max(Width(table.names[c]), c < table.units.size() ? Width(table.units[c]) : 0);
    for (std::size_t r = 0; r < rows; ++r) {
      char text[64];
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
      out.append(text, res.ptr);
    }
    out += '\n';
  }
  return out;
}

}  // namespace oxhost
