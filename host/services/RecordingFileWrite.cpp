// Writing a recording file, and building a host recording from its content.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "host/services/RecordingFile.h"
#include "platform/win32/detail/utf8.h"

namespace host {

namespace {


// Wraps the text in double quotes, writes it as UTF-8 and escapes quotes, backslashes, line ends
// and tabs, so a quoted text stays on one line. A tab, for example, becomes a backslash and a t. A
// throw leaves what was appended so far in `out`.
void AppendQuoted(std::string& out, const std::wstring& text) {
  out += '"';
  for (wchar_t c : text) {
    // Each wchar_t is taken as a whole code point, so surrogates are refused rather than joined in
    // pairs.
    if (std::uint32_t(c) > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
      throw std::invalid_argument("a text holds a character that UTF-8 cannot carry");
    switch (c) {
      case L'"': out += "\\\""; break;
      case L'\\': out += "\\\\"; break;
      case L'\n': out += "\\n"; break;
      case L'\r': out += "\\r"; break;
      case L'\t': out += "\\t"; break;
      case L'\0': throw std::invalid_argument("a text holds a zero character");
      default: out += win32::detail::ToUtf8(std::wstring(1, c));
    }
  }
  out += '"';
}

// Shortest text that reads back as the same value.
template <class T>
void AppendNumber(std::string& out, T value) {
  // The shortest form of a double takes at most 24 characters, so 64 leave room to spare and the
  // error code is not read. The type matters: 0.1f gives "0.1" as a float, but 0.10000000149011612
  // if widened to double first.
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, r.ptr);
}

// Throws std::invalid_argument at the first broken rule. The order counts: blocks are checked
// before comments, whose test asks their block for its length.
void Check(const RecordingFile& content) {
  if (content.channels.empty()) throw std::invalid_argument("a recording file needs a channel");
  // Written as a negated range so that NaN, which fails every comparison, is refused too. 0 is
  // allowed, 86400 is not.
  if (content.startTimeOfDay && !(*content.startTimeOfDay >= 0 && *content.startTimeOfDay < 86400))
    throw std::invalid_argument("the start time of day is not within a day");
  if (content.blocks.empty()) throw std::invalid_argument("a recording file needs a block");
  for (const RecordingFileChannel& c : content.channels)
    if (c.title.empty()) throw std::invalid_argument("a channel title is empty");
  for (const RecordingFileBlock& b : content.blocks) {
    // The negated comparison catches zero, negatives and NaN; isfinite is there for infinity.
    if (!(b.sampleInterval > 0) || !std::isfinite(b.sampleInterval))
      throw std::invalid_argument("a sample interval is not a positive number of seconds");
    if (b.samples.size() != content.channels.size())
      throw std::invalid_argument("a block does not hold one sample vector per channel");
    for (const std::vector<float>& s : b.samples) {
      // FormatRecordingFile reads every channel at the same index, so a shorter channel would be
      // read past its end.
      if (s.size() != b.samples.front().size())
        throw std::invalid_argument("the channels of a block differ in length");
      for (float v : s)
        if (!std::isfinite(v)) throw std::invalid_argument("a sample is not a finite number");
    }
  }
  for (std::size_t i = 0; i < content.conversions.size(); ++i) {
    const RecordingFileConversion& c = content.conversions[i];
    if (c.channel < 0 || c.channel >= int(content.channels.size()))
      throw std::invalid_argument("a conversion names no channel of the recording");
    if (!std::isfinite(c.slope) || !std::isfinite(c.offset))
      throw std::invalid_argument("a conversion's slope or offset is not a finite number");
    // Compares only with the earlier conversions, which is enough to find every pair.
    for (std::size_t j = 0; j < i; ++j)
      if (content.conversions[j].channel == c.channel)
        throw std::invalid_argument("a channel has two conversions");
  }
  for (const RecordingFileComment& c : content.comments) {
    // The block index is tested before it is used to look up the block. A position equal to the
    // length is allowed: it marks the end of the block, after the last sample.
    if (c.block < 0 || c.block >= int(content.blocks.size()) || c.position < 0 ||
        c.position > content.blocks[std::size_t(c.block)].Length())
      throw std::invalid_argument("a comment lies outside its block");
    // -1 stands for a comment that belongs to no single channel.
    if (c.channel < -1 || c.channel >= int(content.channels.size()))
      throw std::invalid_argument("a comment names no channel of the recording");
  }
}

// Channels count from 0 in memory and from 1 in the file. A comment "Rest" on channel 0 is written
// as: comment "Rest" 1. With channel -1 the number is left out.
void AppendComment(std::string& out, const RecordingFileComment& c) {
  out += "comment ";
  AppendQuoted(out, c.text);
  if (c.channel >= 0) {
    out += ' ';
    AppendNumber(out, c.channel + 1);
  }
  out += '\n';
}

}  // namespace

// Check runs first, so the code below relies on valid indices, equal channel lengths and finite
// numbers, and does not test them again.
std::string FormatRecordingFile(const RecordingFile& content) {
  Check(content);
  std::vector<RecordingFileComment> comments = content.comments;
  // Sorts a copy by block and position because the writing loop passes over the comments just
  // once. The sort is stable, so comments at the same place keep their given order.
  std::stable_sort(comments.begin(), comments.end(), [](const auto& a, const auto& b) {
    return a.block != b.block ? a.block < b.block : a.position < b.position;
  });
  // A start time selects the third header whether or not there are conversions; conversions alone
  // select the second.
  std::string out(content.startTimeOfDay ? kRecordingFileHeader3
                                         : content.conversions.empty() ? kRecordingFileHeader : kRecordingFileHeader2);
  out += '\n';
  if (content.startTimeOfDay) {
    const double t = *content.startTimeOfDay;
    // Splits the seconds of the day. 3725.5 gives h = 1, m = 2 and 5.5 seconds left over, written
    // as "start 01:02:05.5".
    const int h = int(t / 3600), m = int((t - h * 3600) / 60);
    char hm[8];
    std::snprintf(hm, sizeof hm, "%02d:%02d:", h, m);
    out += "start ";
    out += hm;
    const double s = t - h * 3600 - m * 60;
    // AppendNumber does not pad, so the leading zero of the seconds is added here.
    if (s < 10) out += '0';
    AppendNumber(out, s);
    out += '\n';
  }
  for (const RecordingFileChannel& c : content.channels) {
    out += "channel ";
    AppendQuoted(out, c.title);
    out += ' ';
    AppendQuoted(out, c.units);
    out += '\n';
  }
  for (const RecordingFileConversion& c : content.conversions) {
    out += "conversion ";
    AppendNumber(out, c.channel + 1);
    out += ' ';
    AppendNumber(out, c.slope);
    out += ' ';
    AppendNumber(out, c.offset);
    out += ' ';
    AppendQuoted(out, c.units);
    out += '\n';
  }
  // Runs through the sorted comments once, across all blocks; it is not reset for a new block.
  auto next = comments.cbegin();
  for (std::size_t b = 0; b < content.blocks.size(); ++b) {
    const RecordingFileBlock& block = content.blocks[b];
    out += "block ";
    AppendNumber(out, block.sampleInterval);
    out += ' ';
    AppendNumber(out, block.Length());
    out += '\n';
    // Makes one pass more than there are sample rows, so that comments at the end of the block are
    // written. A block of length 0 still gets that one pass.
    for (int i = 0; i <= block.Length(); ++i) {
      for (; next != comments.cend() && next->block == int(b) && next->position == i; ++next)
        AppendComment(out, *next);
      if (i == block.Length()) break;
      // Samples are stored per channel but written per position: channels {1, 2} and {3, 4} become
      // the rows "1 3" and "2 4".
      for (std::size_t c = 0; c < block.samples.size(); ++c) {
        if (c) out += ' ';
        AppendNumber(out, block.samples[c][std::size_t(i)]);
      }
      out += '\n';
    }
  }
  return out;
}

// Formats before touching the disk, so invalid content throws with no file created. The text goes
// to a temporary file beside the target, which then replaces it by a rename; a failed write leaves
// an existing recording as it was.
void WriteRecordingFile(const std::filesystem::path& path, const RecordingFile& content) {
  const std::string text = FormatRecordingFile(content);
  std::filesystem::path temp = path;
  // Staying in the target's directory keeps the rename within one file system, and the process id
  // keeps two processes from sharing a temporary file.
  temp += ".partial-" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error(path.string() + ": cannot write: " + std::strerror(errno));
    out.write(text.data(), std::streamsize(text.size()));
    // Closed by hand before the test, because the last buffered bytes are written here and a
    // failure would go unseen in the destructor.
    out.close();
    if (!out) {
      std::remove(temp.c_str());
      throw std::runtime_error(path.string() + ": cannot write");
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    throw std::runtime_error(path.string() + ": cannot write: " + ec.message());
  }
}

// Builds the recording in dependency order: channels first, since conversions and samples refer to
// them by index. It does not call Check, and content.comments are not carried over.
ComPtr<Recording> MakeRecording(const RecordingFile& content) {
  auto recording = ComPtr<Recording>::Adopt(Recording::Create());
  for (const RecordingFileChannel& c : content.channels) recording->AddChannel(c.title, c.units);
  for (const RecordingFileConversion& c : content.conversions)
    recording->SetConversion(c.channel, Recording::Conversion{c.slope, c.offset, c.units});
  if (content.startTimeOfDay) recording->SetStartTimeOfDay(*content.startTimeOfDay);
  for (const RecordingFileBlock& b : content.blocks) {
    // Samples are appended under the index that AddBlock returns, not under the position in
    // content.blocks.
    const int block = recording->AddBlock(b.sampleInterval);
    for (std::size_t c = 0; c < b.samples.size(); ++c)
      recording->AppendSamples(block, int(c), b.samples[c].data(), b.samples[c].size());
  }
  return recording;
}

}  // namespace host
