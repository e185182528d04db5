// The host's recording file: a line-based UTF-8 text holding channel titles
// and units, blocks with their sample interval and samples, and comments (the
// format is described in host/README.md). Reading checks the whole file and
// names the file and line of the first fault; writing gives back, value for
// value, what reading gives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/services/ComPtr.h"
#include "host/services/Recording.h"

namespace host {

inline constexpr std::string_view kRecordingFileHeader = "oxavent-recording 1";
// Version 2 adds the channels' unit conversions; the writer writes it only
// for a recording that has one, and the reader takes both.
inline constexpr std::string_view kRecordingFileHeader2 = "oxavent-recording 2";
// Version 3 adds the time of day the recording starts at ("start HH:MM:SS");
// written only for a recording that has one.
inline constexpr std::string_view kRecordingFileHeader3 = "oxavent-recording 3";

struct RecordingFileChannel {
  std::wstring title;
  std::wstring units;
};

struct RecordingFileBlock {
  double sampleInterval = 0;  // seconds, > 0
  // One vector per channel, all of the same length.
  std::vector<std::vector<float>> samples;

  int Length() const { return samples.empty() ? 0 : int(samples.front().size()); }
};

struct RecordingFileComment {
  int block = 0;     // 0-based
  int position = 0;  // sample offset within the block: the comment stands before that sample
  int channel = -1;  // 0-based; -1 for every channel
  std::wstring text;
};

// A channel read through a straight line: slope x sample + offset, in units.
struct RecordingFileConversion {
  int channel = 0;  // 0-based
  double slope = 1;
  double offset = 0;
  std::wstring units;
};

struct RecordingFile {
  std::vector<RecordingFileChannel> channels;
  std::vector<RecordingFileConversion> conversions;  // at most one per channel
  std::vector<RecordingFileBlock> blocks;
  std::vector<RecordingFileComment> comments;  // by block, then position, in file order
  // Seconds since midnight at the first sample; without it the recording starts at 00:00:00.
  std::optional<double> startTimeOfDay;
};

// A fault in a recording file. what() is "FILE:LINE: MESSAGE", or
// "FILE: MESSAGE" when the fault is not on a line (line 0).
class RecordingFileError : public std::runtime_error {
 public:
  RecordingFileError(std::string file, int line, std::string message);
  const std::string& File() const { return file_; }
  int Line() const { return line_; }
  const std::string& Message() const { return message_; }

 private:
  std::string file_;
  int line_;
  std::string message_;
};

// Parses a recording file fed in pieces, split anywhere: one pass, checking
// each line as it comes, numbers parsed straight into the block's columns.
// Feed and Finish throw RecordingFileError at the first fault.
class RecordingFileParser {
 public:
  static constexpr std::uint64_t kUnknownSize = UINT64_MAX;
  // name: the file's name in messages. size: the bytes of the whole file when
  // known; a block's declared sample count reserves no more than that holds.
  explicit RecordingFileParser(std::string name, std::uint64_t size = kUnknownSize);
  ~RecordingFileParser();
  RecordingFileParser(const RecordingFileParser&) = delete;
  RecordingFileParser& operator=(const RecordingFileParser&) = delete;

  void Feed(std::string_view piece);
  // The last line, the checks at the end of the file, and the content.
  RecordingFile Finish();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Parses the text of a recording file; name is the file's name in messages.
// Throws RecordingFileError at the first fault.
RecordingFile ParseRecordingFile(std::string_view text, const std::string& name);
// Reads and parses the file at path, a piece at a time (RecordingFileError
// also when it cannot be read).
RecordingFile ReadRecordingFile(const std::filesystem::path& path);

// The text of a recording file holding content. Throws std::invalid_argument
// when content breaks a rule of the format (no channel, a block whose channels
// differ in length, a non-positive interval, a non-finite sample, a comment
// outside its block).
std::string FormatRecordingFile(const RecordingFile& content);
// Writes the text to a new file beside path and then renames it over path,
// so a failed write leaves whatever was at path as it was. Throws
// std::runtime_error (or std::invalid_argument as above) on failure.
void WriteRecordingFile(const std::filesystem::path& path, const RecordingFile& content);

// A new host recording with the channels, conversions, blocks and samples of content.
ComPtr<Recording> MakeRecording(const RecordingFile& content);

}  // namespace host
