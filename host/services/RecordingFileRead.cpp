// Reading a recording file: one pass over the lines, checking each as it comes.
// Lines of samples take a fast path that parses the numbers in place into the
// block's columns; a line it cannot take whole goes through the general path,
// which tokenizes it and gives every message.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "host/services/RecordingFile.h"
#include "platform/win32/codepage.h"

namespace host {

namespace {

std::string ErrorText(const std::string& file, int line, const std::string& message) {
  return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

struct Token {
  // Kept because the text alone cannot tell the two apart: a quoted "5" is refused as a number,
  // and a title without quotes is refused as a title.
  bool quoted = false;
  std::string text;  // UTF-8; a quoted text without its quotes and escapes
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string Counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The text of a line as the user wrote it, for messages.
std::string Shown(const std::string& text) { return "\"" + text + "\""; }

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Samples a block reserves when the file's size is not known; it grows past.
constexpr std::size_t kUnboundedReserve = 1 << 16;

}  // namespace

// Holds the state of one pass. Feed cuts the pieces into lines and offers them first to
// SampleLines; what that leaves goes one line at a time through Line, which tokenizes it and
// passes it to Header, Keyword or Samples. The results gather in out_, whose last block is the
// current one, and Finish moves them out. Any fault leaves through Fail as an exception, so the
// code after a check can rely on what was checked.
class RecordingFileParser::Impl {
 public:
  Impl(std::string name, std::uint64_t size) : name_(std::move(name)), size_(size) {}

  void Feed(std::string_view piece);
  RecordingFile Finish();

 private:
  [[noreturn]] void Fail(const std::string& message) const { throw RecordingFileError(name_, line_, message); }

  // One line without its line feed; `end` is the file offset after it.
  void Line(std::string_view line, std::uint64_t end);
  // Sample lines from p on, parsed in place, as long as each is a plain line
  // of finite numbers the current block still has room for. stop follows a
  // line feed. Gives where it stopped: the start of a line it did not take.
  const char* SampleLines(const char* p, const char* stop);

  std::vector<Token> Tokenize(std::string_view line) const;
  void CheckUtf8(std::string_view text) const;
  std::wstring Wide(const std::string& utf8) const;
  double Double(const Token& t, const char* what) const;
  int Count(const Token& t, const char* what) const;

  // The lines, by their first word.
  void Header(const std::vector<Token>& tokens);
  void Keyword(const std::vector<Token>& tokens);
  void Channel(const std::vector<Token>& tokens);
  void Block(const std::vector<Token>& tokens);
  void Comment(const std::vector<Token>& tokens);
  void Conversion(const std::vector<Token>& tokens);
  void Start(const std::vector<Token>& tokens);
  void Samples(const std::vector<Token>& tokens);
  // Checks that the current block holds what it declared.
  void CloseBlock();

  std::string name_;
  // Used only to bound what Block reserves; parsing does not depend on it.
  std::uint64_t size_;
  std::uint64_t fed_ = 0;    // bytes of the pieces before the current one
  std::uint64_t after_ = 0;  // file offset after the line being parsed
  std::string pending_;      // the start of a line that a piece cut off
  // Counts from 1 and is raised by both Line and SampleLines, since messages take their line
  // number from it.
  int line_ = 0;
  bool headerSeen_ = false;
  // Decides which keywords are accepted: conversion needs 2 or more, start needs 3.
  int version_ = 1;
  int declared_ = 0;  // samples the current block declares
  // Samples uses it too. Values wait here until the whole line is accepted, so the columns of a
  // block stay equal in length.
  std::vector<float> values_;  // one sample line on the fast path
  RecordingFile out_;
};

void RecordingFileParser::Impl::CheckUtf8(std::string_view text) const {
  // The conversion gives 0 for empty input, which would look like a fault below, so empty text is
  // let through first.
  if (text.empty()) return;
  if (text.size() > INT_MAX) Fail("line too long");
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), nullptr, 0) <= 0)
    Fail("text is not valid UTF-8");
}

std::wstring RecordingFileParser::Impl::Wide(const std::string& utf8) const {
  if (utf8.empty()) return {};
  if (utf8.size() > INT_MAX) Fail("line too long");
  // The first call only measures, the second fills a string of exactly that many wide characters.
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
  if (n <= 0) Fail("text is not valid UTF-8");
  std::wstring wide(std::size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), wide.data(), n);
  return wide;
}

std::vector<Token> RecordingFileParser::Impl::Tokenize(std::string_view line) const {
  std::vector<Token> tokens;
  std::size_t i = 0;
  // Works byte by byte: in UTF-8 the bytes of a multi-byte character never equal a quote,
  // backslash or blank, so such characters pass through whole.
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
        // A backslash at the very end leaves closed false, so it is reported as a missing closing
        // quote.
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
      // Keeps tokens apart by blanks: "a"b is refused here, and a word such as a"b in the branch
      // below.
      if (i < line.size() && !IsSpace(line[i])) Fail("no space after quoted text");
    } else {
      const std::size_t start = i;
      while (i < line.size() && !IsSpace(line[i])) {
        if (line[i] == '"') Fail("\" inside a word; quoted texts stand apart");
        ++i;
      }
      t.text.assign(line.substr(start, i - start));
    }
    // An empty quoted text still becomes a token, which is how a channel can have empty units.
    tokens.push_back(std::move(t));
  }
  return tokens;
}

double RecordingFileParser::Impl::Double(const Token& t, const char* what) const {
  double v = 0;
  const char* end = t.text.data() + t.text.size();
  const auto r = std::from_chars(t.text.data(), end, v);
  // The number must fill the token, so 1.5x fails because parsing stops at the x. An out-of-range
  // number still has its end set past the digits, so it passes this check and gets its own message
  // below.
  if (t.quoted || r.ec == std::errc::invalid_argument || r.ptr != end)
    Fail(std::string(what) + " " + Shown(t.text) + " is not a number");
  // The finite check is needed because from_chars also reads inf and nan as numbers.
  if (r.ec == std::errc::result_out_of_range || !std::isfinite(v))
    Fail(std::string(what) + " " + Shown(t.text) + " is out of range");
  return v;
}

int RecordingFileParser::Impl::Count(const Token& t, const char* what) const {
  int v = 0;
  const char* end = t.text.data() + t.text.size();
  const auto r = std::from_chars(t.text.data(), end, v);
  // The sign is looked at only when parsing succeeded, since v is left untouched otherwise. So -1
  // is refused here, while 3000000000 goes on to be called too large.
  if (t.quoted || r.ec == std::errc::invalid_argument || r.ptr != end || (r.ec == std::errc() && v < 0))
    Fail(std::string(what) + " " + Shown(t.text) + " is not a whole number of 0 or more");
  if (r.ec == std::errc::result_out_of_range) Fail(std::string(what) + " " + Shown(t.text) + " is too large");
  return v;
}

void RecordingFileParser::Impl::Header(const std::vector<Token>& tokens) {
  const std::string expected(kRecordingFileHeader);
  if (tokens.empty() || tokens[0].quoted || tokens[0].text != "oxavent-recording")
    Fail("not a recording file: the first line must be \"" + expected + "\"");
  if (tokens.size() != 2 || tokens[1].quoted)
    Fail("the first line must be \"" + expected + "\"");
  if (tokens[1].text != "1" && tokens[1].text != "2" && tokens[1].text != "3")
    Fail("format version " + Shown(tokens[1].text) + " is not supported; this program reads versions 1, 2 and 3");
  // The check above leaves just one digit, so taking '0' off it gives 1, 2 or 3.
  version_ = tokens[1].text[0] - '0';
  headerSeen_ = true;
}

void RecordingFileParser::Impl::Keyword(const std::vector<Token>& tokens) {
  const std::string& word = tokens.front().text;
  if (word == "channel") {
    Channel(tokens);
  } else if (word == "block") {
    Block(tokens);
  } else if (word == "comment") {
    Comment(tokens);
  } else if (word == "conversion") {
    Conversion(tokens);
  } else if (word == "start") {
    Start(tokens);
  } else if (word == "oxavent-recording") {
    Fail("a second header line");
  } else {
    // The list of expected words follows the file's version, so a version 1 file is not told of
    // conversion or start lines.
    Fail("unknown line " + Shown(word) + " (expected channel, " + (version_ >= 2 ? "conversion, " : "") + (version_ >= 3 ? "start, " : "") +
         "block, comment or samples)");
  }
}

void RecordingFileParser::Impl::Channel(const std::vector<Token>& tokens) {
  // Block makes one column per channel known at that moment, so a channel added later would have
  // no column.
  if (!out_.blocks.empty()) Fail("channel after the first block; every channel comes before the blocks");
  if (tokens.size() != 3 || !tokens[1].quoted || !tokens[2].quoted)
    Fail("a channel line is: channel \"TITLE\" \"UNITS\"");
  RecordingFileChannel c{Wide(tokens[1].text), Wide(tokens[2].text)};
  if (c.title.empty()) Fail("channel title is empty");
  out_.channels.push_back(std::move(c));
}

void RecordingFileParser::Impl::Conversion(const std::vector<Token>& tokens) {
  if (version_ < 2) Fail("a conversion line needs format version 2 (\"" + std::string(kRecordingFileHeader2) + "\")");
  if (!out_.blocks.empty()) Fail("conversion after the first block; conversions come before the blocks");
  if (tokens.size() != 5 || tokens[1].quoted || tokens[2].quoted || tokens[3].quoted || !tokens[4].quoted)
    Fail("a conversion line is: conversion CHANNEL SLOPE OFFSET \"UNITS\"");
  const int channel = Count(tokens[1], "conversion channel");
  // The file counts channels from 1 and out_ from 0. Only channels read so far count, so a
  // conversion has to follow the line of its channel.
  if (channel < 1 || channel > int(out_.channels.size()))
    Fail("conversion channel " + tokens[1].text + " is not a channel (1 to " + std::to_string(out_.channels.size()) +
         ")");
  for (const RecordingFileConversion& c : out_.conversions)
    if (c.channel == channel - 1) Fail("a second conversion for channel " + tokens[1].text);
  RecordingFileConversion c;
  c.channel = channel - 1;
  c.slope = Double(tokens[2], "conversion slope");
  c.offset = Double(tokens[3], "conversion offset");
  c.units = Wide(tokens[4].text);
  out_.conversions.push_back(std::move(c));
}

void RecordingFileParser::Impl::Start(const std::vector<Token>& tokens) {
  if (version_ < 3) Fail("a start line needs format version 3 (\"" + std::string(kRecordingFileHeader3) + "\")");
  if (!out_.blocks.empty()) Fail("start after the first block; the start time comes before the blocks");
  if (out_.startTimeOfDay) Fail("a second start line");
  const char* kForm = "a start line is: start HH:MM:SS (the time of day of the first sample, seconds may have decimals)";
  if (tokens.size() != 2 || tokens[1].quoted) Fail(kForm);
  const std::string& t = tokens[1].text;
  int h = 0, m = 0;
  double s = 0;
  // The length is tested first, so the fixed positions read here and in the digit check exist.
  if (t.size() < 8 || t[2] != ':' || t[5] != ':') Fail(kForm);
  for (size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
    if (t[i] < '0' || t[i] > '9') Fail(kForm);
  h = (t[0] - '0') * 10 + (t[1] - '0');
  m = (t[3] - '0') * 10 + (t[4] - '0');
  if (t.size() > 8) {
    // A ninth character must be a decimal point with at least one digit after it, so 12:00:00. is
    // refused.
    if (t[8] != '.' || t.size() == 9) Fail(kForm);
    for (size_t i = 9; i < t.size(); ++i)
      if (t[i] < '0' || t[i] > '9') Fail(kForm);
  }
  // Reads from the seconds on. The digits were checked by hand above because strtod alone would
  // also take signs, exponents and words such as inf.
  s = std::strtod(t.c_str() + 6, nullptr);
  if (h > 23 || m > 59 || s >= 60) Fail("start time " + Shown(t) + " is not a time of day (00:00:00 to 23:59:59.99)");
  // For 01:02:03 this is 3600 + 120 + 3 = 3723 seconds.
  out_.startTimeOfDay = h * 3600.0 + m * 60.0 + s;
}

void RecordingFileParser::Impl::Block(const std::vector<Token>& tokens) {
  if (out_.channels.empty()) Fail("block before any channel");
  if (tokens.size() != 3) Fail("a block line is: block INTERVAL SAMPLES (the sample interval in seconds)");
  // Must come before declared_ is overwritten below, as it compares the previous block with its
  // own count.
  CloseBlock();
  const double interval = Double(tokens[1], "sample interval");
  if (!(interval > 0)) Fail("sample interval " + Shown(tokens[1].text) + " is not above 0 seconds");
  declared_ = Count(tokens[2], "sample count");
  // The shortest sample line is a digit and a blank or line feed per channel.
  const std::size_t channels = out_.channels.size();
  // The reserve only saves regrowing the columns; how many samples a block may hold is decided by
  // declared_ alone.
  std::size_t reserve = kUnboundedReserve;
  // With 4000 bytes left and 2 channels, at most 4000 / 4 = 1000 samples are reserved per column,
  // however many the line declares. The comparison keeps the unsigned subtraction from wrapping.
  if (size_ != kUnknownSize) reserve = std::size_t(size_ > after_ ? (size_ - after_) / (2 * channels) : 0);
  reserve = std::min(reserve, std::size_t(declared_));
  RecordingFileBlock b;
  b.sampleInterval = interval;
  b.samples.resize(channels);
  for (std::vector<float>& column : b.samples) column.reserve(reserve);
  out_.blocks.push_back(std::move(b));
}

void RecordingFileParser::Impl::Comment(const std::vector<Token>& tokens) {
  if (out_.blocks.empty()) Fail("comment before the first block");
  if ((tokens.size() != 2 && tokens.size() != 3) || !tokens[1].quoted)
    Fail("a comment line is: comment \"TEXT\" [CHANNEL]");
  RecordingFileComment c;
  c.block = int(out_.blocks.size()) - 1;
  // The samples read so far give the position, so a comment after three sample lines stands at 3,
  // and one after the last sample at the block's length. Reading in file order also leaves the
  // comments sorted by block and position.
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

void RecordingFileParser::Impl::Samples(const std::vector<Token>& tokens) {
  if (out_.blocks.empty()) Fail("samples before the first block");
  RecordingFileBlock& b = out_.blocks.back();
  if (tokens.size() != b.samples.size())
    Fail("expected " + Counted(b.samples.size(), "value", "values") + " (one per channel), found " +
         std::to_string(tokens.size()));
  // Both a surplus line and a first line in a block declared with 0 samples end up here, as
  // SampleLines stops once the block is full.
  if (b.Length() >= declared_)
    Fail("block " + std::to_string(out_.blocks.size()) + " declares " +
         Counted(std::size_t(declared_), "sample", "samples") + "; this line is one more");
  values_.clear();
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
      // 1e-50 is too small for a float but fits a double, and is stored as 0; 1e39 is above
      // FLT_MAX and is refused.
      if (r.ec != std::errc() || !(std::fabs(d) <= FLT_MAX)) Fail("value " + Shown(t.text) + " is out of the range of a sample");
      v = float(d);
    }
    if (!std::isfinite(v)) Fail("value " + Shown(t.text) + " is not a finite number");
    values_.push_back(v);
  }
  for (std::size_t c = 0; c < values_.size(); ++c) b.samples[c].push_back(values_[c]);
}

void RecordingFileParser::Impl::CloseBlock() {
  // Nothing is open yet when the first block line arrives.
  if (out_.blocks.empty()) return;
  const int held = out_.blocks.back().Length();
  // Too many samples are already refused in Samples, so what shows here is a block that ended
  // short.
  if (held != declared_)
    Fail("block " + std::to_string(out_.blocks.size()) + " declares " +
         Counted(std::size_t(declared_), "sample", "samples") + " but holds " + std::to_string(held));
}

void RecordingFileParser::Impl::Line(std::string_view line, std::uint64_t end) {
  // Raised before any check, so a fault names this line. Blank lines and remarks count too.
  ++line_;
  after_ = end;
  if (line_ == 1 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark) line.remove_prefix(kByteOrderMark.size());
  // Takes the carriage return of a CRLF ending, which would otherwise become part of the last
  // token.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.find('\0') != std::string_view::npos) Fail("line holds a zero byte; this is not a text file");
  CheckUtf8(line);  // the whole line must be UTF-8
  std::size_t first = 0;
  while (first < line.size() && IsSpace(line[first])) ++first;
  // Remarks are skipped only after the zero byte and UTF-8 checks, so they must pass those as
  // well. They may also stand before the header.
  if (first == line.size() || line[first] == '#') return;  // blank, or a remark

  const std::vector<Token> tokens = Tokenize(line);
  if (!headerSeen_) {
    Header(tokens);
    return;
  }
  const Token& head = tokens.front();
  if (head.quoted) Fail("a line starts with a word or a number, not with quoted text");
  // An unquoted token has at least one character, so the index is valid.
  const char c0 = head.text[0];
  // A line starting with nan or inf therefore counts as an unknown word, not as a sample.
  const bool word = (c0 >= 'a' && c0 <= 'z') || (c0 >= 'A' && c0 <= 'Z');
  if (word)
    Keyword(tokens);
  else
    Samples(tokens);
}

const char* RecordingFileParser::Impl::SampleLines(const char* p, const char* stop) {
  // Until the first block there are no columns to fill, so the header and channel lines all go to
  // Line.
  if (out_.blocks.empty()) return p;
  std::vector<std::vector<float>>& columns = out_.blocks.back().samples;
  const std::size_t n = columns.size();
  values_.resize(n);
  float* values = values_.data();
  std::size_t held = columns.front().size();
  // Every line here ends in a line feed before stop, and no number takes one
  // in, so the scans below stay inside [p, stop).
  while (p < stop && held < std::size_t(declared_)) {
    const char* q = p;
    for (std::size_t c = 0; c < n; ++c) {
      while (IsSpace(*q)) ++q;
      const auto r = std::from_chars(q, stop, values[c]);
      // Giving back p, the start of the line, lets the general path read it again from the
      // beginning and word the message. Nothing of the line has reached the columns yet.
      if (r.ec != std::errc() || !std::isfinite(values[c])) return p;
      q = r.ptr;
      // A number must be followed by a blank or the line's end, so 1.5x is left to the general
      // path.
      if (!IsSpace(*q) && *q != '\n' && *q != '\r') return p;
    }
    while (IsSpace(*q)) ++q;
    if (*q == '\r') ++q;
    // A line with more values than channels stops here, as something other than a line feed
    // follows. Lines taken whole hold just numbers and blanks, which is why they can go without
    // the UTF-8 check.
    if (*q != '\n' || q - p > INT_MAX) return p;
    for (std::size_t c = 0; c < n; ++c) columns[c].push_back(values[c]);
    ++held;
    // Line is not called for these lines, so they are counted here.
    ++line_;
    p = q + 1;
  }
  return p;
}

void RecordingFileParser::Impl::Feed(std::string_view piece) {
  const char* const base = piece.data();
  const char* p = base;
  const char* const end = base + piece.size();
  // Turns a place in this piece into a place in the file: with 100 bytes fed before, the fifth
  // byte's end is at 105.
  const auto offset = [&](const char* at) { return fed_ + std::uint64_t(at - base); };
  // A line cut off by the previous piece is completed first, so that lines are parsed in file
  // order. It goes through Line even when it holds samples.
  if (!pending_.empty()) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
    if (!nl) {
      pending_.append(p, end);
      // Every way out has to add the piece, or later file offsets would be too small.
      fed_ += piece.size();
      return;
    }
    pending_.append(p, nl);
    Line(pending_, offset(nl + 1));
    pending_.clear();
    p = nl + 1;
  }
  const char* last = p == end ? nullptr : static_cast<const char*>(memrchr(p, '\n', std::size_t(end - p)));
  // Whole lines end here. Without a line feed stop equals p, the loop does nothing and the entire
  // rest waits in pending_.
  const char* const stop = last ? last + 1 : p;
  // Runs of sample lines are taken at once, then Line handles the one that stopped them. Each
  // round takes at least one line, so the loop ends.
  while (p < stop) {
    p = SampleLines(p, stop);
    if (p == stop) break;
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', std::size_t(stop - p)));
    Line(std::string_view(p, std::size_t(nl - p)), offset(nl + 1));
    p = nl + 1;
  }
  // Copied, not referenced, because the caller may reuse its buffer; ReadRecordingFile does so for
  // each piece.
  pending_.assign(stop, end);
  fed_ += piece.size();
}

RecordingFile RecordingFileParser::Impl::Finish() {
  // The last line may lack its line feed, and is then still waiting here.
  if (!pending_.empty()) {
    Line(pending_, fed_);
    pending_.clear();
  }
  if (!headerSeen_) {
    line_ = 0;
    Fail("empty file; a recording file starts with \"" + std::string(kRecordingFileHeader) + "\"");
  }
  if (out_.channels.empty()) Fail("no channel");
  if (out_.blocks.empty()) Fail("no block");
  // Checks the last block, which no further block line has closed.
  CloseBlock();
  // The content is moved out, so the parser is spent after this.
  return std::move(out_);
}

RecordingFileParser::RecordingFileParser(std::string name, std::uint64_t size)
    : impl_(std::make_unique<Impl>(std::move(name), size)) {}

RecordingFileParser::~RecordingFileParser() = default;

void RecordingFileParser::Feed(std::string_view piece) { impl_->Feed(piece); }

RecordingFile RecordingFileParser::Finish() { return impl_->Finish(); }

// The base class is built first, so ErrorText reads file and message before they are moved into
// the members.
RecordingFileError::RecordingFileError(std::string file, int line, std::string message)
    : std::runtime_error(ErrorText(file, line, message)),
      file_(std::move(file)),
      line_(line),
      message_(std::move(message)) {}

RecordingFile ParseRecordingFile(std::string_view text, const std::string& name) {
  RecordingFileParser parser(name, text.size());
  parser.Feed(text);
  return parser.Finish();
}

namespace {

// A file descriptor closed when it goes.
struct FileHandle {
  int fd = -1;
  // Runs on exceptions as well, so the descriptor is closed when the parser throws in the middle
  // of a file.
  ~FileHandle() {
    if (fd >= 0) ::close(fd);
  }
};

constexpr std::size_t kPieceSize = std::size_t(1) << 20;

}  // namespace

RecordingFile ReadRecordingFile(const std::filesystem::path& path) {
  const std::string name = path.string();
  std::error_code ec;
  // Asked first because a folder can be opened for reading and would fail only at the read. The
  // error code form does not throw; a path that cannot be examined goes on to open, which gives
  // the reason.
  if (std::filesystem::is_directory(path, ec)) throw RecordingFileError(name, 0, "is a folder, not a file");
  FileHandle file;
  file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file.fd < 0) throw RecordingFileError(name, 0, std::string("cannot open: ") + std::strerror(errno));
  std::uint64_t size = RecordingFileParser::kUnknownSize;
  struct stat st {};
  // Only a regular file has a size that tells how many bytes will come; for a pipe it stays
  // unknown and Block falls back to its fixed reserve.
  if (::fstat(file.fd, &st) == 0 && S_ISREG(st.st_mode)) {
    size = std::uint64_t(st.st_size);
    ::posix_fadvise(file.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  }
  RecordingFileParser parser(name, size);
  const auto buffer = std::make_unique<char[]>(kPieceSize);
  for (;;) {
    const ssize_t got = ::read(file.fd, buffer.get(), kPieceSize);
    // A read interrupted by a signal has taken nothing, so it is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw RecordingFileError(name, 0, "cannot read");
    if (got == 0) break;
    parser.Feed(std::string_view(buffer.get(), std::size_t(got)));
  }
  return parser.Finish();
}

}  // namespace host
