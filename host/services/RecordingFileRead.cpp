// Reading a recording file: one pass over the lines, checking each as it comes.
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host/services/RecordingFile.h"
#include "platform/win32/codepage.h"

namespace host {

namespace {

std::string ErrorText(const std::string& file, int line, const std::string& message) {
  return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

struct Token {
  bool quoted = false;
  std::string text;  // UTF-8; a quoted text without its quotes and escapes
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string Counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The text of a line as the user wrote it, for messages.
std::string Shown(const std::string& text) { return "\"" + text + "\""; }

class Parser {
 public:
  Parser(std::string_view text, const std::string& name) : text_(text), name_(name) {}

  RecordingFile Run();

 private:
  [[noreturn]] void Fail(const std::string& message) const { throw RecordingFileError(name_, line_, message); }

  std::vector<Token> Tokenize(std::string_view line) const;
  std::wstring Wide(const std::string& utf8) const;
  double Double(const Token& t, const char* what) const;
  int Count(const Token& t, const char* what) const;

  void Header(const std::vector<Token>& tokens);
  void Channel(const std::vector<Token>& tokens);
  void Block(const std::vector<Token>& tokens);
  void Comment(const std::vector<Token>& tokens);
  void Samples(const std::vector<Token>& tokens);
  // Checks that the current block holds what it declared.
  void CloseBlock();

  std::string_view text_;
  const std::string& name_;
  int line_ = 0;
  bool headerSeen_ = false;
  int declared_ = 0;  // samples the current block declares
  RecordingFile out_;
};

std::wstring Parser::Wide(const std::string& utf8) const {
  if (utf8.empty()) return {};
  if (utf8.size() > INT_MAX) Fail("line too long");
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
  if (n <= 0) Fail("text is not valid UTF-8");
  std::wstring wide(std::size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), wide.data(), n);
  return wide;
}

std::vector<Token> Parser::Tokenize(std::string_view line) const {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    if (i == line.size()) break;
    Token t;
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          t.text += c;
          continue;
        }
        if (i == line.size()) break;
        switch (const char e = line[i++]) {
          case '"': t.text += '"'; break;
          case '\\': t.text += '\\'; break;
          case 'n': t.text += '\n'; break;
          case 'r': t.text += '\r'; break;
          case 't': t.text += '\t'; break;
          default: Fail(std::string("unknown escape \\") + e + " in quoted text");
        }
      }
      if (!closed) Fail("quoted text without its closing \"");
      if (i < line.size() && !IsSpace(line[i])) Fail("no space after quoted text");
    } else {
      const std::size_t start = i;
      while (i < line.size() && !IsSpace(line[i])) {
        if (line[i] == '"') Fail("\" inside a word; quoted texts stand apart");
        ++i;
      }
      t.text.assign(line.substr(start, i - start));
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

double Parser::Double(const Token& t, const char* what) const {
  double v = 0;
  const char* end = t.text.data() + t.text.size();
  const auto r = std::from_chars(t.text.data(), end, v);
  if (t.quoted || r.ec == std::errc::invalid_argument || r.ptr != end)
    Fail(std::string(what) + " " + Shown(t.text) + " is not a number");
  if (r.ec == std::errc::result_out_of_range || !std::isfinite(v))
    Fail(std::string(what) + " " + Shown(t.text) + " is out of range");
  return v;
}

int Parser::Count(const Token& t, const char* what) const {
  int v = 0;
  const char* end = t.text.data() + t.text.size();
  const auto r = std::from_chars(t.text.data(), end, v);
  if (t.quoted || r.ec == std::errc::invalid_argument || r.ptr != end || (r.ec == std::errc() && v < 0))
    Fail(std::string(what) + " " + Shown(t.text) + " is not a whole number of 0 or more");
  if (r.ec == std::errc::result_out_of_range) Fail(std::string(what) + " " + Shown(t.text) + " is too large");
  return v;
}

void Parser::Header(const std::vector<Token>& tokens) {
  const std::string expected(kRecordingFileHeader);
  if (tokens.empty() || tokens[0].quoted || tokens[0].text != "oxavent-recording")
    Fail("not a recording file: the first line must be \"" + expected + "\"");
  if (tokens.size() != 2 || tokens[1].quoted)
    Fail("the first line must be \"" + expected + "\"");
  if (tokens[1].text != "1")
    Fail("format version " + Shown(tokens[1].text) + " is not supported; this program reads version 1");
  headerSeen_ = true;
}

void Parser::Channel(const std::vector<Token>& tokens) {
  if (!out_.blocks.empty()) Fail("channel after the first block; every channel comes before the blocks");
  if (tokens.size() != 3 || !tokens[1].quoted || !tokens[2].quoted)
    Fail("a channel line is: channel \"TITLE\" \"UNITS\"");
  RecordingFileChannel c{Wide(tokens[1].text), Wide(tokens[2].text)};
  if (c.title.empty()) Fail("channel title is empty");
  out_.channels.push_back(std::move(c));
}

void Parser::Block(const std::vector<Token>& tokens) {
  if (out_.channels.empty()) Fail("block before any channel");
  if (tokens.size() != 3) Fail("a block line is: block INTERVAL SAMPLES (the sample interval in seconds)");
  CloseBlock();
  const double interval = Double(tokens[1], "sample interval");
  if (!(interval > 0)) Fail("sample interval " + Shown(tokens[1].text) + " is not above 0 seconds");
  declared_ = Count(tokens[2], "sample count");
  RecordingFileBlock b;
  b.sampleInterval = interval;
  b.samples.resize(out_.channels.size());
  out_.blocks.push_back(std::move(b));
}

void Parser::Comment(const std::vector<Token>& tokens) {
  if (out_.blocks.empty()) Fail("comment before the first block");
  if ((tokens.size() != 2 && tokens.size() != 3) || !tokens[1].quoted)
    Fail("a comment line is: comment \"TEXT\" [CHANNEL]");
  RecordingFileComment c;
  c.block = int(out_.blocks.size()) - 1;
  c.position = out_.blocks.back().Length();
  c.text = Wide(tokens[1].text);
  if (tokens.size() == 3) {
    const int channel = Count(tokens[2], "comment channel");
    if (channel < 1 || channel > int(out_.channels.size()))
      Fail("comment channel " + tokens[2].text + " is not a channel (1 to " + std::to_string(out_.channels.size()) +
           ")");
    c.channel = channel - 1;
  }
  out_.comments.push_back(std::move(c));
}

void Parser::Samples(const std::vector<Token>& tokens) {
  if (out_.blocks.empty()) Fail("samples before the first block");
  RecordingFileBlock& b = out_.blocks.back();
  if (tokens.size() != b.samples.size())
    Fail("expected " + Counted(b.samples.size(), "value", "values") + " (one per channel), found " +
         std::to_string(tokens.size()));
  if (b.Length() >= declared_)
    Fail("block " + std::to_string(out_.blocks.size()) + " declares " +
         Counted(std::size_t(declared_), "sample", "samples") + "; this line is one more");
  std::vector<float> values;
  for (const Token& t : tokens) {
    float v = 0;
    const char* end = t.text.data() + t.text.size();
    auto r = std::from_chars(t.text.data(), end, v);
    if (t.quoted || r.ec == std::errc::invalid_argument || r.ptr != end)
      Fail("value " + Shown(t.text) + " is not a number");
    if (r.ec == std::errc::result_out_of_range) {
      // Below the normal floats the reader may give up; the value is taken
      // through a double then, as long as it is no overflow.
      double d = 0;
      r = std::from_chars(t.text.data(), end, d);
      if (r.ec != std::errc() || !(std::fabs(d) <= FLT_MAX)) Fail("value " + Shown(t.text) + " is out of the range of a sample");
      v = float(d);
    }
    if (!std::isfinite(v)) Fail("value " + Shown(t.text) + " is not a finite number");
    values.push_back(v);
  }
  for (std::size_t c = 0; c < values.size(); ++c) b.samples[c].push_back(values[c]);
}

void Parser::CloseBlock() {
  if (out_.blocks.empty()) return;
  const int held = out_.blocks.back().Length();
  if (held != declared_)
    Fail("block " + std::to_string(out_.blocks.size()) + " declares " +
         Counted(std::size_t(declared_), "sample", "samples") + " but holds " + std::to_string(held));
}

RecordingFile Parser::Run() {
  std::size_t at = 0;
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") at = 3;  // a byte-order mark
  while (at < text_.size()) {
    const std::size_t nl = text_.find('\n', at);
    std::string_view line = text_.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
    at = nl == std::string_view::npos ? text_.size() : nl + 1;
    ++line_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find('\0') != std::string_view::npos) Fail("line holds a zero byte; this is not a text file");
    Wide(std::string(line));  // the whole line must be UTF-8
    std::size_t first = 0;
    while (first < line.size() && IsSpace(line[first])) ++first;
    if (first == line.size() || line[first] == '#') continue;  // blank, or a remark

    const std::vector<Token> tokens = Tokenize(line);
    if (!headerSeen_) {
      Header(tokens);
      continue;
    }
    const Token& head = tokens.front();
    if (head.quoted) Fail("a line starts with a word or a number, not with quoted text");
    const char c0 = head.text[0];
    const bool word = (c0 >= 'a' && c0 <= 'z') || (c0 >= 'A' && c0 <= 'Z');
    if (!word) {
      Samples(tokens);
    } else if (head.text == "channel") {
      Channel(tokens);
    } else if (head.text == "block") {
      Block(tokens);
    } else if (head.text == "comment") {
      Comment(tokens);
    } else if (head.text == "oxavent-recording") {
      Fail("a second header line");
    } else {
      Fail("unknown line " + Shown(head.text) + " (expected channel, block, comment or samples)");
    }
  }
  if (!headerSeen_) {
    line_ = 0;
    Fail("empty file; a recording file starts with \"" + std::string(kRecordingFileHeader) + "\"");
  }
  if (out_.channels.empty()) Fail("no channel");
  if (out_.blocks.empty()) Fail("no block");
  CloseBlock();
  return std::move(out_);
}

}  // namespace

RecordingFileError::RecordingFileError(std::string file, int line, std::string message)
    : std::runtime_error(ErrorText(file, line, message)),
      file_(std::move(file)),
      line_(line),
      message_(std::move(message)) {}

RecordingFile ParseRecordingFile(std::string_view text, const std::string& name) {
  return Parser(text, name).Run();
}

RecordingFile ReadRecordingFile(const std::filesystem::path& path) {
  const std::string name = path.string();
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw RecordingFileError(name, 0, "is a folder, not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RecordingFileError(name, 0, std::string("cannot open: ") + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw RecordingFileError(name, 0, "cannot read");
  return ParseRecordingFile(text.str(), name);
}

}  // namespace host
