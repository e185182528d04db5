/*
 * Turns stored objects into the text form of a saved document and back. Formatting writes the
 * header line and then one line per object. Reading loads the whole file into memory and hands it
 * to the parser, which checks the header and then splits each line into class, number and bytes.
 * The first malformed line ends the parse with an exception, so a caller gets the whole list or
 * nothing.
 */
#include "host/services/HostDocumentFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace host {

namespace {

// Gives -1 for anything but a hex digit, so callers must check the sign before they shift or add
// the value.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The words are views into the caller's text and hold only as long as it does. A line of blanks
// and tabs gives an empty vector.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Blanks at the end of a line leave i equal to start; without this test they would add an
    // empty word.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

}  // namespace

namespace {
std::string ErrorText(const std::string& file, int line, const std::string& message) {
  std::ostringstream text;
  text << file;
  if (line > 0) text << ':' << line;
  text << ": " << message;
  return text.str();
}
}  // namespace

HostDocumentFileError::HostDocumentFileError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(ErrorText(file, line, message)) {}

std::string GuidText(const GUID& g) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(g.Data1),
                unsigned(g.Data2), unsigned(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

bool ParseGuidText(std::string_view t, GUID& guid) {
  if (t.size() != 38 || t.front() != '{' || t.back() != '}') return false;
  for (std::size_t i = 1; i < 37; ++i) {
    // The brace is at 0, so groups of 8, 4, 4 and 4 digits put the dashes at 9, 14, 19 and 24.
    const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    if (dash ? t[i] != '-' : HexValue(t[i]) < 0) return false;
  }
  // Every digit position was checked above, so HexValue can't return -1 here, and guid stays
  // untouched when the text is refused.
  auto hex = [&](std::size_t at, int n) {
    unsigned long long v = 0;
    for (int i = 0; i < n; ++i) v = (v << 4) | unsigned(HexValue(t[at + std::size_t(i)]));
    return v;
  };
  guid.Data1 = DWORD(hex(1, 8));
  guid.Data2 = WORD(hex(10, 4));
  guid.Data3 = WORD(hex(15, 4));
  guid.Data4[0] = BYTE(hex(20, 2));
  guid.Data4[1] = BYTE(hex(22, 2));
  // The last byte (i = 5) reads positions 35 and 36, just before the closing brace at 37.
  for (int i = 0; i < 6; ++i) guid.Data4[2 + i] = BYTE(hex(25 + 2 * std::size_t(i), 2));
  return true;
}

std::string FormatHostDocumentFile(const std::vector<StoredObject>& objects) {
  static const char digits[] = "0123456789abcdef";
  std::string out(kHostDocumentFileHeader);
  out += '\n';
  for (const StoredObject& o : objects) {
    // An empty stream leaves a blank at the end of the line; Words drops it, and the parser then
    // sees three words.
    out += "object " + GuidText(o.family) + ' ' + std::to_string(o.number) + ' ';
    for (BYTE b : o.stream) {
      out += digits[b >> 4];
      out += digits[b & 15];
    }
    out += '\n';
  }
  return out;
}

std::vector<StoredObject> ParseHostDocumentFile(std::string_view text, const std::string& name) {
  std::vector<StoredObject> objects;
  int line = 0;
  bool header = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // A last line without LF still counts; at then passes the end of the text and the loop stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(at, end - at);
    at = end + 1;
    ++line;
    // The CR of a CRLF file must go before the header comparison, which is exact.
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    if (!header) {
      if (l != kHostDocumentFileHeader)
        throw HostDocumentFileError(name, line, "not a host document (it must start with the line " +
                                                    std::string(kHostDocumentFileHeader) + ")");
      header = true;
      continue;
    }
    const std::vector<std::string_view> words = Words(l);
    // Blank lines are skipped after the header but still counted, so later errors name the right
    // line.
    if (words.empty()) continue;
    if (words[0] != "object") throw HostDocumentFileError(name, line, "expected an \"object\" line");
    if (words.size() < 3 || words.size() > 4)
      throw HostDocumentFileError(name, line, "expected: object {GUID} NUMBER BYTES");
    StoredObject o;
    o.line = line;
    if (!ParseGuidText(words[1], o.family)) throw HostDocumentFileError(name, line, "bad class GUID");
    unsigned long number = 0;
    for (char c : words[2]) {
      // Testing number before it grows keeps it at 655359 or less, however many digits follow.
      // "655360" fails here at its last digit; "65536" passes the loop and is refused below.
      if (c < '0' || c > '9' || number > 65535) throw HostDocumentFileError(name, line, "bad class number");
      number = number * 10 + unsigned(c - '0');
    }
    if (number > 65535) throw HostDocumentFileError(name, line, "bad class number");
    o.number = WORD(number);
    if (words.size() == 4) {
      const std::string_view hex = words[3];
      if (hex.size() % 2) throw HostDocumentFileError(name, line, "the object's bytes are cut off");
      for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexValue(hex[i]);
        const int low = HexValue(hex[i + 1]);
        if (high < 0 || low < 0) throw HostDocumentFileError(name, line, "bad byte in the object's stream");
        o.stream.push_back(BYTE(high * 16 + low));
      }
    }
    objects.push_back(std::move(o));
  }
  // Only a text of no characters gets here, since any first line either matches the header or
  // throws.
  if (!header) throw HostDocumentFileError(name, 1, "empty file, not a host document");
  return objects;
}

std::vector<StoredObject> ReadHostDocumentFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw HostDocumentFileError(path.string(), 0, "cannot open the host document");
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) throw HostDocumentFileError(path.string(), 0, "cannot read the host document");
  return ParseHostDocumentFile(content.str(), path.string());
}

}  // namespace host
