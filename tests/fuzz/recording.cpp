// The recording file reader: whatever it accepts writes back to a text that
// reads again to the same content, to the bit, and writes again to the same text.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "host/services/RecordingFile.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// Parses the input as a recording, formats what was parsed, parses that text again and compares
// the two recordings field by field, then formats the second one and compares the texts. A refusal
// of the raw input ends the run quietly, while a refusal of the formatted text aborts.
template <class T>
bool SameBits(const T& a, const T& b) {
  // Comparing bytes rather than using == lets a NaN match an identical NaN and tells -0.0 from
  // 0.0.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool Same(const host::RecordingFile& a, const host::RecordingFile& b) {
  // The sizes must agree before the loops below, which index b with a's counts.
  if (a.channels.size() != b.channels.size() || a.blocks.size() != b.blocks.size() ||
      a.comments.size() != b.comments.size() || a.conversions.size() != b.conversions.size())
    return false;
  for (std::size_t i = 0; i < a.conversions.size(); ++i) {
    const host::RecordingFileConversion& x = a.conversions[i];
    const host::RecordingFileConversion& y = b.conversions[i];
    if (x.channel != y.channel || !SameBits(x.slope, y.slope) || !SameBits(x.offset, y.offset) || x.units != y.units)
      return false;
  }
  for (std::size_t i = 0; i < a.channels.size(); ++i)
    if (a.channels[i].title != b.channels[i].title || a.channels[i].units != b.channels[i].units) return false;
  for (std::size_t i = 0; i < a.blocks.size(); ++i) {
    const host::RecordingFileBlock& x = a.blocks[i];
    const host::RecordingFileBlock& y = b.blocks[i];
    if (!SameBits(x.sampleInterval, y.sampleInterval) || x.samples.size() != y.samples.size()) return false;
    for (std::size_t c = 0; c < x.samples.size(); ++c) {
      // Channels of one block may differ in length, so each pair is measured before its samples
      // are indexed.
      if (x.samples[c].size() != y.samples[c].size()) return false;
      for (std::size_t s = 0; s < x.samples[c].size(); ++s)
        if (!SameBits(x.samples[c][s], y.samples[c][s])) return false;
    }
  }
  for (std::size_t i = 0; i < a.comments.size(); ++i) {
    const host::RecordingFileComment& x = a.comments[i];
    const host::RecordingFileComment& y = b.comments[i];
    if (x.block != y.block || x.position != y.position || x.channel != y.channel || x.text != y.text) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  host::RecordingFile first;
  try {
    first = host::ParseRecordingFile(text, "input");
  } catch (const host::RecordingFileError&) {
    return 0;  // refused with its place: fine
  }
  const std::string written = host::FormatRecordingFile(first);
  host::RecordingFile second;
  try {
    second = host::ParseRecordingFile(written, "written");
  } catch (const host::RecordingFileError& e) {
    // This text came from the formatter and not from the fuzzer, so a refusal here is a finding.
    std::fprintf(stderr, "what was written does not read back: %s\n", e.what());
    std::abort();
  }
  FUZZ_CHECK(Same(first, second));
  // The comparison is with the first formatted text, not with the input, whose layout may differ.
  FUZZ_CHECK(host::FormatRecordingFile(second) == written);
  return 0;
}
