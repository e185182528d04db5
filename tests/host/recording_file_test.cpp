/*
 * Checks the text format of recordings in both directions and what is built from it. Text goes
 * through RecordingFileParser, whole or in pieces, into a RecordingFile; FormatRecordingFile turns
 * that back into text, WriteRecordingFile and ReadRecordingFile do the same through a path, and
 * MakeRecording turns it into a host::Recording that is asked for samples, units and times.
 * Several tests start from the parsed kGood, change a few fields and compare the result with the
 * helpers below, so an edit to kGood changes the numbers expected in many places. Bad text must
 * end in a RecordingFileError with file and line, bad content given to the writer in
 * std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "host/services/HostString.h"
#include "host/services/RecordingFile.h"
#include "tests/support/temp_folder.h"

using host::ComPtr;
using host::ParseRecordingFile;
using host::RecordingFile;
using host::RecordingFileError;

namespace {

namespace fs = std::filesystem;

using oxtest::TempFolder;

// Every part of the format once: a byte-order mark, CR LF endings, remarks,
// blank lines, escapes, a non-ASCII unit, two blocks, comments with and
// without a channel, one after the last sample.
const char kGood[] =
    "\xEF\xBB\xBFoxavent-recording 1\r\n"
    "# a remark\r\n"
    "\r\n"
    "channel \"Flow\" \"L/s\"\r\n"
    "channel   \"Gas \\\"A\\\" \\\\ 2\"\t\"%O2\"\n"
    "channel \"T\" \"\xC2\xB0" "C\"\n"
    "block 0.05 3\n"
    "comment \"Rest\"\n"
    "  0.5 20.9 25\n"
    "-1.25e-1 20.8 25.5   \n"
    "comment \"mark\\non O2\" 2\n"
    "3 1e-45 -0\n"
    "comment \"end\"\n"
    "  # indented remark\n"
    "block 1e-3 0\n"
    "block 2 1\n"
    "1 2 3\n";

// The text fed to the parser in pieces of `size` bytes.
RecordingFile ParseInPieces(std::string_view text, const std::string& name, std::size_t size) {
  // The parser gets the length of the whole text, not of one piece. The size is optional:
  // PiecesSplitAnywhereGiveTheSameContent also builds a parser without it.
  host::RecordingFileParser parser(name, text.size());
  // substr cuts the last piece short when fewer than `size` bytes are left. `size` must be above
  // 0, or the loop would not advance. For an empty text Feed is not called at all, and Finish
  // alone has to report the empty file.
  for (std::size_t at = 0; at < text.size(); at += size) parser.Feed(text.substr(at, size));
  return parser.Finish();
}

// Compares bytes because == would take -0 for 0. A failed ASSERT leaves only this helper, not the
// test that called it, so the caller goes on with its next check.
void ExpectSameBits(const std::vector<float>& x, const std::vector<float>& y) {
  ASSERT_EQ(x.size(), y.size());
  for (std::size_t i = 0; i < x.size(); ++i)
    ASSERT_EQ(std::memcmp(&x[i], &y[i], sizeof(float)), 0) << "sample " << i << ": " << x[i] << " " << y[i];
}

// Compares channels, blocks, conversions and comments, each list's size before its elements so
// that no index runs past the shorter one. The start time of day is not part of it: a test that
// sets one compares it itself. Sample intervals, slopes and offsets must be equal exactly, as the
// written decimals have to give back the same double.
void ExpectSameContent(const RecordingFile& f, const RecordingFile& g) {
  ASSERT_EQ(f.channels.size(), g.channels.size());
  for (std::size_t c = 0; c < f.channels.size(); ++c) {
    EXPECT_EQ(f.channels[c].title, g.channels[c].title);
    EXPECT_EQ(f.channels[c].units, g.channels[c].units);
  }
  ASSERT_EQ(f.blocks.size(), g.blocks.size());
  for (std::size_t b = 0; b < f.blocks.size(); ++b) {
    // Names the block in failures raised inside ExpectSameBits, which knows only the sample index.
    SCOPED_TRACE("block " + std::to_string(b));
    EXPECT_EQ(f.blocks[b].sampleInterval, g.blocks[b].sampleInterval);
    ASSERT_EQ(f.blocks[b].samples.size(), g.blocks[b].samples.size());
    for (std::size_t c = 0; c < f.blocks[b].samples.size(); ++c) ExpectSameBits(f.blocks[b].samples[c], g.blocks[b].samples[c]);
  }
  ASSERT_EQ(f.conversions.size(), g.conversions.size());
  for (std::size_t i = 0; i < f.conversions.size(); ++i) {
    EXPECT_EQ(f.conversions[i].channel, g.conversions[i].channel);
    EXPECT_EQ(f.conversions[i].slope, g.conversions[i].slope);
    EXPECT_EQ(f.conversions[i].offset, g.conversions[i].offset);
    EXPECT_EQ(f.conversions[i].units, g.conversions[i].units);
  }
  ASSERT_EQ(f.comments.size(), g.comments.size());
  for (std::size_t i = 0; i < f.comments.size(); ++i) {
    EXPECT_EQ(f.comments[i].text, g.comments[i].text);
    EXPECT_EQ(f.comments[i].block, g.comments[i].block);
    EXPECT_EQ(f.comments[i].position, g.comments[i].position);
    EXPECT_EQ(f.comments[i].channel, g.comments[i].channel);
  }
}

}  // namespace

TEST(RecordingFile, ParsesEveryPartOfTheFormat) {
  const RecordingFile f = ParseRecordingFile(kGood, "good.oxr");
  ASSERT_EQ(f.channels.size(), 3u);
  EXPECT_EQ(f.channels[0].title, L"Flow");
  EXPECT_EQ(f.channels[0].units, L"L/s");
  EXPECT_EQ(f.channels[1].title, L"Gas \"A\" \\ 2");
  EXPECT_EQ(f.channels[1].units, L"%O2");
  EXPECT_EQ(f.channels[2].units, L"\u00B0C");
  ASSERT_EQ(f.blocks.size(), 3u);
  EXPECT_EQ(f.blocks[0].sampleInterval, 0.05);
  EXPECT_EQ(f.blocks[1].sampleInterval, 0.001);
  EXPECT_EQ(f.blocks[2].sampleInterval, 2.0);
  // Length counts samples per channel, which is the count the block line declares: 3, 0 and 1. A
  // block of no samples is valid and keeps its place in the list.
  EXPECT_EQ(f.blocks[0].Length(), 3);
  EXPECT_EQ(f.blocks[1].Length(), 0);
  EXPECT_EQ(f.blocks[2].Length(), 1);
  // The file holds one line per sample with a value for each channel, while samples is indexed by
  // channel first. Channel 0 is therefore the first number of the three lines: 0.5, -1.25e-1 and
  // 3.
  EXPECT_EQ(f.blocks[0].samples[0], (std::vector<float>{0.5f, -0.125f, 3.0f}));
  // 1e-45 lies below the normal range of a float and rounds to the smallest subnormal; it must not
  // be refused or turned into 0.
  EXPECT_EQ(f.blocks[0].samples[1], (std::vector<float>{20.9f, 20.8f, 1e-45f}));
  // -0 equals 0 in a comparison, so only the sign bit shows that the sign was kept.
  EXPECT_TRUE(std::signbit(f.blocks[0].samples[2][2]));
  ASSERT_EQ(f.comments.size(), 3u);
  EXPECT_EQ(f.comments[0].text, L"Rest");
  // A comment's position is the number of its block's sample lines above it: "Rest" stands before
  // the first line and gets 0, "mark" follows two lines and gets 2.
  EXPECT_EQ(f.comments[0].position, 0);
  // -1 stands for a comment without a channel. Channels count from 1 in the file and from 0 here,
  // so the 2 after "mark" becomes 1 below.
  EXPECT_EQ(f.comments[0].channel, -1);
  EXPECT_EQ(f.comments[1].text, L"mark\non O2");
  EXPECT_EQ(f.comments[1].position, 2);
  EXPECT_EQ(f.comments[1].channel, 1);
  // The position may equal the block's length: "end" follows all 3 samples and still belongs to
  // block 0, since the next block line comes after it.
  EXPECT_EQ(f.comments[2].position, 3);
  EXPECT_EQ(f.comments[2].block, 0);
}

// Pieces may cut a line, a number, a byte-order mark, a CR LF or a UTF-8
// character anywhere: the content is what the whole text gives.
TEST(RecordingFile, PiecesSplitAnywhereGiveTheSameContent) {
  const RecordingFile whole = ParseRecordingFile(kGood, "good.oxr");
  // With pieces of 1 byte every sequence of several bytes is cut, such as the three of the
  // byte-order mark; with 64 a piece can hold several lines at once.
  for (std::size_t size : {1, 2, 3, 5, 8, 13, 64}) {
    SCOPED_TRACE("pieces of " + std::to_string(size));
    ExpectSameContent(ParseInPieces(kGood, "good.oxr", size), whole);
  }
  // No size is given here, and an empty piece follows the text. That piece must neither end the
  // input nor add a line.
  host::RecordingFileParser unsized("good.oxr");
  unsized.Feed(kGood);
  unsized.Feed("");
  ExpectSameContent(unsized.Finish(), whole);
}

TEST(RecordingFile, RecordingBuiltFromTheFileServesItsContent) {
  const RecordingFile f = ParseRecordingFile(kGood, "good.oxr");
  ComPtr<host::Recording> r = host::MakeRecording(f);
  EXPECT_EQ(r->ChannelCount(), 3);
  EXPECT_EQ(r->BlockCount(), 3);
  IWYKString* text = nullptr;
  // The channel is the second argument here but the third in GetChannelUnits below. Both hand out
  // a string that the caller has to release, which is why `text` is released before it is used
  // again.
  ASSERT_EQ(r->GetChannelTitle(0, 1, 0, &text), S_OK);
  EXPECT_EQ(host::StringText(text), L"Gas \"A\" \\ 2");
  text->Release();
  ASSERT_EQ(r->GetChannelUnits(0, 0, 2, &text), S_OK);
  EXPECT_EQ(host::StringText(text), L"\u00B0C");
  text->Release();
  double interval = 0;
  EXPECT_EQ(r->GetBlockSampleInterval(0, 2, &interval), S_OK);
  EXPECT_EQ(interval, 2.0);
  // Asserted, not just expected, because the next line dereferences the pointer.
  ASSERT_NE(r->Samples(0, 0), nullptr);
  EXPECT_EQ(*r->Samples(0, 0), f.blocks[0].samples[0]);
  EXPECT_EQ(r->BlockLength(1), 0);
}

// Written and read again, the content is the same to the bit, and writing it
// once more gives the same text.
TEST(RecordingFile, WrittenTextReadsBackExactly) {
  RecordingFile f = ParseRecordingFile(kGood, "good.oxr");
  // Characters that are hard to carry through a text file: a tab, a carriage return that must not
  // be taken for part of a line ending, and one character that needs two bytes in UTF-8 and one
  // that needs four.
  f.channels[2].title = L"tab\there, cr\r, \u03BCV \U0001F600";
  // Replaces all three columns of block 2 by one sample each. The columns must stay equally long,
  // as the writer refuses uneven ones. The largest float, the smallest subnormal and 0.1 each need
  // enough digits to be read back as the same bits.
  f.blocks[2].samples = {{std::numeric_limits<float>::max()},
                         {std::numeric_limits<float>::denorm_min()},
                         {0.1f}};
  // One third has no finite decimal form, so the interval returns exactly only if it is written
  // with enough digits for a double.
  f.blocks[0].sampleInterval = 1.0 / 3.0;
  const std::string text = host::FormatRecordingFile(f);
  const RecordingFile back = ParseRecordingFile(text, "written.oxr");
  ASSERT_EQ(back.channels.size(), f.channels.size());
  for (std::size_t c = 0; c < f.channels.size(); ++c) {
    EXPECT_EQ(back.channels[c].title, f.channels[c].title);
    EXPECT_EQ(back.channels[c].units, f.channels[c].units);
  }
  ASSERT_EQ(back.blocks.size(), f.blocks.size());
  for (std::size_t b = 0; b < f.blocks.size(); ++b) {
    EXPECT_EQ(back.blocks[b].sampleInterval, f.blocks[b].sampleInterval);
    for (std::size_t c = 0; c < f.channels.size(); ++c) {
      const auto& x = f.blocks[b].samples[c];
      const auto& y = back.blocks[b].samples[c];
      ASSERT_EQ(x.size(), y.size());
      for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_EQ(std::memcmp(&x[i], &y[i], sizeof(float)), 0) << b << " " << c << " " << i;
    }
  }
  ASSERT_EQ(back.comments.size(), f.comments.size());
  for (std::size_t i = 0; i < f.comments.size(); ++i) {
    EXPECT_EQ(back.comments[i].text, f.comments[i].text);
    EXPECT_EQ(back.comments[i].block, f.comments[i].block);
    EXPECT_EQ(back.comments[i].position, f.comments[i].position);
    EXPECT_EQ(back.comments[i].channel, f.comments[i].channel);
  }
  EXPECT_EQ(host::FormatRecordingFile(back), text);
}

// Channels read through conversions are written as version 2, and read back
// the same; the recording made from them hands out converted samples, and
// their own when asked in the input units.
TEST(RecordingFile, ConversionsMakeVersionTwoAndReadThroughTheLine) {
  RecordingFile f = ParseRecordingFile(kGood, "good.oxr");
  // rfind with position 0 finds the text only at the very start, so 0 means "begins with". The
  // writer picks the lowest version that can hold the content: 1 here, 2 once there is a
  // conversion, 3 once there is a start time.
  EXPECT_EQ(host::FormatRecordingFile(f).rfind("oxavent-recording 1\n", 0), 0u);
  // The fields are channel, slope, offset and units. The channel counts from 0, so this is the
  // second one, and a sample reads as slope * recorded + offset: 20.9 gives 20.9 / 3 - 0.5, about
  // 6.467.
  f.conversions = {{1, 1.0 / 3.0, -0.5, L"%O2"}};
  const std::string text = host::FormatRecordingFile(f);
  EXPECT_EQ(text.rfind("oxavent-recording 2\n", 0), 0u);
  const RecordingFile back = ParseRecordingFile(text, "v2.oxr");
  ExpectSameContent(back, f);
  ASSERT_EQ(back.conversions.size(), 1u);
  EXPECT_EQ(back.conversions[0].channel, 1);
  EXPECT_EQ(back.conversions[0].slope, 1.0 / 3.0);
  EXPECT_EQ(back.conversions[0].offset, -0.5);
  EXPECT_EQ(back.conversions[0].units, L"%O2");
  EXPECT_EQ(host::FormatRecordingFile(back), text);

  // This entry would be valid alone; it is refused because channel 1 already has a conversion. The
  // writer thus keeps the same rule as the parser, one conversion per channel.
  f.conversions.push_back({1, 2, 0, L"x"});
  EXPECT_THROW(host::FormatRecordingFile(f), std::invalid_argument);
  f.conversions = {{1, std::nan(""), 0, L"x"}};
  EXPECT_THROW(host::FormatRecordingFile(f), std::invalid_argument);

  // Built from `back`, not `f`, whose conversions were spoiled just above, so the line used here
  // has passed through the text. The blocks of `f` are unchanged and still give the recorded
  // value.
  ComPtr<host::Recording> r = host::MakeRecording(back);
  const float recorded = f.blocks[0].samples[1][0];
  float value = 0;
  ASSERT_EQ(r->GetValue(0, {0, 0}, 1, nullptr, &value), S_OK);
  // Compared with a small tolerance because multiplying by the rounded 1/3 and dividing by 3 may
  // differ in the last bits. The raw value below has no arithmetic behind it and must match
  // exactly.
  EXPECT_FLOAT_EQ(value, float(recorded / 3.0 - 0.5));
  IWYKString* units = nullptr;
  r->GetChannelUnits(0, 0, 1, &units);
  EXPECT_EQ(host::StringText(units), L"%O2");
  units->Release();
  // The end is exclusive, so 0 to 1 is a single sample.
  const RecordIndex from{0, 0}, to{1, 0};
  ComPtr<IEnumFloatEx> raw, converted;
  // Two readers over the same range of the same channel: kInputUnitsKey asks for samples as
  // recorded, a null key for those in the channel's current units.
  ASSERT_EQ(r->CreateChannelEnumerator(0, &from, &to, 1, &host::kInputUnitsKey, raw.Out()), S_OK);
  ASSERT_EQ(r->CreateChannelEnumerator(0, &from, &to, 1, nullptr, converted.Out()), S_OK);
  int got = 0;
  raw->Next(1, &value, &got);
  EXPECT_EQ(value, recorded);
  converted->Next(1, &value, &got);
  EXPECT_FLOAT_EQ(value, float(recorded / 3.0 - 0.5));
}

// The start time of day: written only when set (as version 3), read back,
// and the recording's times of day count on from it over the blocks.
TEST(RecordingFile, StartTimeOfDayMakesVersionThreeAndTimesTheSamples) {
  RecordingFile f = ParseRecordingFile(kGood, "good.oxr");
  ASSERT_EQ(f.blocks.size(), 3u);
  EXPECT_FALSE(f.startTimeOfDay);
  // Builds a new recording on each call, so it sees the start time the file has at that moment.
  // LocatePosition first turns an offset within a block into an index over all blocks, which is
  // what GetTimeOfDay takes. {1, 2} is offset 1 in block 2, just past its only sample: 3 + 0 + 1
  // gives index 4.
  auto timeOf = [](RecordingFile& file, RecordPosition at) {
    ComPtr<host::Recording> r = host::MakeRecording(file);
    RecordIndex index{};
    double seconds = -1;
    EXPECT_EQ(r->LocatePosition(&at, &index), S_OK);
    EXPECT_EQ(r->GetTimeOfDay(&index, &seconds), S_OK);
    return seconds;
  };
  // The end of the last block, after an empty block: 3 x 0.05 s + 0 + 1 x 2 s.
  const double second = 2.15;
  EXPECT_DOUBLE_EQ(timeOf(f, {1, 2}), second);  // from midnight without a start time
  EXPECT_DOUBLE_EQ(timeOf(f, {0, 0}), 0.0);

  // 9:30:05.25 in seconds since midnight, 34205.25.
  f.startTimeOfDay = 9 * 3600 + 30 * 60 + 5.25;
  const std::string text = host::FormatRecordingFile(f);
  EXPECT_EQ(text.rfind("oxavent-recording 3\n", 0), 0u);
  // The line breaks on both sides show that the time has a line of its own, with two-digit fields
  // and no padding after the fraction.
  EXPECT_NE(text.find("\nstart 09:30:05.25\n"), std::string::npos);
  RecordingFile back = ParseRecordingFile(text, "v3.oxr");
  ExpectSameContent(back, f);
  // Checked apart from ExpectSameContent, which leaves the start time out. It must be present
  // before it is dereferenced.
  ASSERT_TRUE(back.startTimeOfDay);
  EXPECT_DOUBLE_EQ(*back.startTimeOfDay, *f.startTimeOfDay);
  EXPECT_EQ(host::FormatRecordingFile(back), text);
  EXPECT_DOUBLE_EQ(timeOf(back, {1, 2}), *f.startTimeOfDay + second);

  ComPtr<host::Recording> r = host::MakeRecording(back);
  // Far beyond the record's 4 samples. The two checks tell apart an index outside the record,
  // E_INVALIDARG, and no index at all, E_POINTER.
  RecordIndex past{1 << 30, 0};
  double seconds = -1;
  EXPECT_EQ(r->GetTimeOfDay(&past, &seconds), E_INVALIDARG);
  EXPECT_EQ(r->GetTimeOfDay(nullptr, &seconds), E_POINTER);

  // A day runs from 0 up to but not including 86400, so this is the first whole second that has no
  // HH:MM:SS form; the parser refuses 24:00:00 likewise.
  f.startTimeOfDay = 86400;
  EXPECT_THROW(host::FormatRecordingFile(f), std::invalid_argument);
}

// A file long enough to cross many of the reader's pieces, of finite floats
// of every kind (random bits, subnormals, -0, the extremes), written and read
// back: the same bits.
TEST(RecordingFile, WrittenFileReadsBackToTheBit) {
  // A fixed seed gives the same samples on every run, so a failure can be repeated.
  std::mt19937 random(24);
  RecordingFile f;
  for (const wchar_t* title : {L"A", L"B", L"C", L"D"}) f.channels.push_back({title, L"V"});
  for (int b = 0; b < 2; ++b) {
    host::RecordingFileBlock block;
    block.sampleInterval = b ? 0.001 : 0.5;
    block.samples.resize(4);
    for (auto& column : block.samples) {
      // Each column starts with the values random bits are unlikely to hit: both zeros, the
      // smallest subnormal, the negated smallest normal and the two extremes, besides 0.1.
      for (float v : {0.0f, -0.0f, std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::min(),
                      std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(), 0.1f})
        column.push_back(v);
      // Random bits reach every exponent, where a distribution over values would give hardly any
      // tiny ones. Infinities and NaNs are dropped because the format holds finite samples only;
      // the loop counts what was kept, so all columns end at 70000.
      while (column.size() < 70000) {
        const std::uint32_t bits = random();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) column.push_back(v);
      }
    }
    f.blocks.push_back(std::move(block));
  }
  // The order is block, position, channel, text: sample 35000 of block 1, on channel 2.
  f.comments.push_back({1, 35000, 2, L"half way"});
  TempFolder dir;
  const fs::path path = dir.Path() / "long.oxr";
  host::WriteRecordingFile(path, f);
  // Guards the test itself: 2 blocks of 4 channels with 70000 samples are 560000 values, which
  // need about 7.5 bytes each to pass 4 MiB. A smaller file might no longer cross many pieces.
  ASSERT_GT(fs::file_size(path), std::uintmax_t(4) << 20);
  ExpectSameContent(host::ReadRecordingFile(path), f);
}

TEST(RecordingFile, MalformedInputNamesTheFileAndLine) {
  const std::string head = "oxavent-recording 1\nchannel \"F\" \"L/s\"\nchannel \"O\" \"%O2\"\n";
  const std::string head2 = "oxavent-recording 2\nchannel \"F\" \"L/s\"\nchannel \"O\" \"V\"\n";
  const std::string head3 = "oxavent-recording 3\nchannel \"F\" \"L/s\"\nchannel \"O\" \"V\"\n";
  struct Case {
    // A std::string and not a plain pointer, because one case contains a zero byte that would end
    // a C string.
    std::string text;
    int line;
    const char* message;  // a part of the message
  };
  const Case cases[] = {
      {"", 0, "empty file"},
      {"# only a remark\n\n", 0, "empty file"},
      {"channel \"F\" \"L/s\"\n", 1, "not a recording file"},
      {"oxavent-recording 4\n", 1, "format version \"4\" is not supported; this program reads versions 1, 2 and 3"},
      // the start time of day: version 3 only, before the blocks, once, a time within a day
      {head2 + "start 09:30:00\n", 4, "a start line needs format version 3"},
      {head3 + "block 0.1 0\nstart 09:30:00\n", 5, "start after the first block"},
      {head3 + "start 09:30:00\nstart 10:00:00\n", 5, "a second start line"},
      {head3 + "start 9:30:00\n", 4, "a start line is: start HH:MM:SS"},
      {head3 + "start 09:30\n", 4, "a start line is"},
      {head3 + "start \"09:30:00\"\n", 4, "a start line is"},
      {head3 + "start 09:30:00.\n", 4, "a start line is"},
      {head3 + "start 09:30:0x\n", 4, "a start line is"},
      {head3 + "start 24:00:00\n", 4, "start time \"24:00:00\" is not a time of day"},
      {head3 + "start 12:60:00\n", 4, "is not a time of day"},
      {"oxavent-recording 2\n", 1, "no channel"},
      // conversions: version 2 only, before the blocks, one per channel
      {head + "conversion 2 10 -0.5 \"%O2\"\n", 4, "a conversion line needs format version 2"},
      {head2 + "block 0.1 0\nconversion 2 10 -0.5 \"%O2\"\n", 5, "conversion after the first block"},
      {head2 + "conversion 3 10 -0.5 \"%O2\"\n", 4, "conversion channel 3 is not a channel (1 to 2)"},
      {head2 + "conversion 2 10 -0.5\n", 4, "a conversion line is"},
      {head2 + "conversion 2 10 x \"%O2\"\n", 4, "conversion offset \"x\" is not a number"},
      {head2 + "conversion 2 1e999 0 \"%O2\"\n", 4, "is out of range"},
      {head2 + "conversion 2 10 0 \"%O2\"\nconversion 2 1 0 \"%O2\"\n", 5, "a second conversion for channel 2"},
      {"oxavent-recording\n", 1, "the first line must be"},
      {"oxavent-recording 1\n", 1, "no channel"},
      {head, 3, "no block"},
      {head + "block 0.1 1\n1 2\noxavent-recording 1\n", 6, "a second header line"},
      {"oxavent-recording 1\nblock 0.1 0\n", 2, "block before any channel"},
      {head + "block 0.1 0\nchannel \"X\" \"V\"\n", 5, "channel after the first block"},
      {head + "channel \"X\"\n", 4, "a channel line is"},
      {head + "channel X V\n", 4, "a channel line is"},
      {head + "channel \"\" \"V\"\n", 4, "channel title is empty"},
      {head + "channel \"X \"V\"\n", 4, "no space after quoted text"},
      {head + "channel \"X\" \"V\n", 4, "without its closing"},
      {head + "channel \"X\\q\" \"V\"\n", 4, "unknown escape \\q"},
      {head + "chanel \"X\" \"V\"\n", 4, "unknown line \"chanel\""},
      {head + "1 2\n", 4, "samples before the first block"},
      {head + "comment \"x\"\n", 4, "comment before the first block"},
      {head + "block 0.1\n", 4, "a block line is"},
      {head + "block 0 1\n", 4, "is not above 0 seconds"},
      {head + "block -0.1 1\n", 4, "is not above 0 seconds"},
      {head + "block abc 1\n", 4, "sample interval \"abc\" is not a number"},
      {head + "block 1e999 1\n", 4, "is out of range"},
      {head + "block 0.1 -1\n", 4, "is not a whole number"},
      {head + "block 0.1 1.5\n", 4, "is not a whole number"},
      {head + "block 0.1 99999999999\n", 4, "is too large"},
      {head + "block 0.1 2\n1 2\n", 5, "declares 2 samples but holds 1"},
      {head + "block 0.1 2\n1 2\nblock 0.1 0\n", 6, "block 1 declares 2 samples but holds 1"},
      {head + "block 0.1 1\n1 2\n3 4\n", 6, "declares 1 sample; this line is one more"},
      {head + "block 0.1 1\n1\n", 5, "expected 2 values (one per channel), found 1"},
      {head + "block 0.1 1\n1 2 3\n", 5, "expected 2 values (one per channel), found 3"},
      {head + "block 0.1 1\n1 x2\n", 5, "value \"x2\" is not a number"},
      {head + "block 0.1 1\n1 2,5\n", 5, "value \"2,5\" is not a number"},
      {head + "block 0.1 1\n1 \"2\"\n", 5, "value \"2\" is not a number"},
      {head + "block 0.1 1\n1 nan\n", 5, "is not a finite number"},
      {head + "block 0.1 1\n1 -inf\n", 5, "is not a finite number"},
      {head + "block 0.1 1\n1 1e39\n", 5, "out of the range of a sample"},
      {head + "block 0.1 1\ncomment x\n", 5, "a comment line is"},
      {head + "block 0.1 1\ncomment \"x\" 3\n", 5, "comment channel 3 is not a channel (1 to 2)"},
      {head + "block 0.1 1\ncomment \"x\" 0\n", 5, "is not a channel"},
      {head + "block 0.1 1\ncomment \"x\" 1 2\n", 5, "a comment line is"},
      {head + "block 0.1 1\n\"1\" 2\n", 5, "not with quoted text"},
      {head + "block 0.1 1\n1 2\xFF\n", 5, "not valid UTF-8"},
      {head + "channel \"\xC3\" \"V\"\n", 4, "not valid UTF-8"},
      {head + std::string("block 0.1 1\n1 2\0", 16) + "\n", 5, "zero byte"},
      {head + "channel \"X\" V\"W\"\n", 4, "\" inside a word"},
      {head + "channel \"X\" \"V\\\n", 4, "without its closing"},
      // after good sample lines, and where a line looks like samples at first
      {head + "block 0.1 3\n1 2\n3 4\n5 x\n", 7, "value \"x\" is not a number"},
      {head + "block 0.1 3\n1 2\n3 4\r\n5\r\n", 7, "expected 2 values (one per channel), found 1"},
      {head + "block 0.1 2\n1 2\r\r\n", 5, "value \"2\r\" is not a number"},
      {head + "block 0.1 2\n1 2\r3\n", 5, "value \"2\r3\" is not a number"},
      {head + "block 0.1 2\n1 2\n\"3\" 4\n", 6, "not with quoted text"},
      {head + "block 0.1 2\n1 2\n3 4\n5 6\n", 7, "declares 2 samples; this line is one more"},
      {head + "block 0.1 2\n1 2\ninf 4\n", 6, "unknown line \"inf\""},
      {head + "block 0.1 2\n1 2\n1e-50 2\n3 4\n", 7, "declares 2 samples; this line is one more"},
      {head + "block 0.1 2\n1 2\n\xEF\xBB\xBF" "3 4\n", 6, "is not a number"},
      // a declared count the file cannot hold is refused, not reserved
      {head + "block 0.1 2147483647\n1 2\n1 2\n1 2\n", 7, "declares 2147483647 samples but holds 3"},
      {head + "block 0.1 2147483647\n1 2\nblock 1 0\n", 6, "block 1 declares 2147483647 samples but holds 1"},
  };
  TempFolder dir;
  const fs::path file = dir.Path() / "bad.oxr";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Whole, in pieces that cut every line, and read from a file.
    const std::function<RecordingFile()> reads[] = {
        [&] { return ParseRecordingFile(c.text, "bad.oxr"); },
        [&] { return ParseInPieces(c.text, "bad.oxr", 1); },
        [&] { return ParseInPieces(c.text, "bad.oxr", 7); },
        [&] {
          // The same path is written anew for every case, so the read right after it must see this
          // case's text.
          oxtest::WriteFile(file, c.text);
          return host::ReadRecordingFile(file);
        },
    };
    for (std::size_t how = 0; how < std::size(reads); ++how) {
      SCOPED_TRACE("read " + std::to_string(how));
      // Index 3 is the read from disk, whose errors carry the full path; the other three carry the
      // name passed in. Adding or moving an entry in `reads` means changing this number.
      const std::string name = how == 3 ? file.string() : "bad.oxr";
      try {
        reads[how]();
        // Without this a text that is wrongly accepted would pass unnoticed, since the checks are
        // in the handler.
        ADD_FAILURE() << "no error";
      } catch (const RecordingFileError& e) {
        EXPECT_EQ(e.File(), name);
        EXPECT_EQ(e.Line(), c.line);
        EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
        const std::string prefix = c.line ? name + ":" + std::to_string(c.line) + ": " : name + ": ";
        EXPECT_EQ(std::string(e.what()), prefix + e.Message());
      }
    }
  }
}

TEST(RecordingFile, FilesThatCannotBeReadAreNamed) {
  TempFolder dir;
  const fs::path missing = dir.Path() / "missing.oxr";
  try {
    host::ReadRecordingFile(missing);
    ADD_FAILURE() << "no error";
  } catch (const RecordingFileError& e) {
    // The last part is the system's own text for a missing file, so the reason for a failed open
    // has to reach the message.
    EXPECT_EQ(std::string(e.what()), missing.string() + ": cannot open: No such file or directory");
  }
  try {
    // On Linux a folder can be opened for reading and fails only when read, so it needs a message
    // of its own.
    host::ReadRecordingFile(dir.Path());
    ADD_FAILURE() << "no error";
  } catch (const RecordingFileError& e) {
    EXPECT_EQ(std::string(e.what()), dir.Path().string() + ": is a folder, not a file");
  }
  // Opens, but its first bytes cannot be read.
  try {
    // Exists on Linux only. It maps the process's own memory, and offset 0 is address 0, which is
    // normally not mapped, so the open succeeds and the first read fails. This must not pass for
    // an empty file.
    host::ReadRecordingFile("/proc/self/mem");
    ADD_FAILURE() << "no error";
  } catch (const RecordingFileError& e) {
    EXPECT_EQ(std::string(e.what()), "/proc/self/mem: cannot read");
  }

  const fs::path good = dir.Path() / "good.oxr";
  oxtest::WriteFile(good, kGood);
  EXPECT_EQ(host::ReadRecordingFile(good).blocks.size(), 3u);
}

// A write that fails, for bad content or a folder that is not there, leaves
// what was at the path as it was and no partial file behind.
TEST(RecordingFile, FailedWriteLeavesTheOldFile) {
  TempFolder dir;
  const fs::path path = dir.Path() / "kept.oxr";
  oxtest::WriteFile(path, "old content");
  RecordingFile good = ParseRecordingFile(kGood, "good.oxr");

  struct Case {
    const char* what;
    // A plain function pointer is enough, as the lambdas below capture nothing and change only the
    // file they are given.
    void (*spoil)(RecordingFile&);
  };
  // Where there is a limit, the cases sit just past it: block 0 has 3 samples, so position 3 is
  // still allowed and 4 is not; with 3 blocks and 3 channels, index 3 is the first that does not
  // exist.
  const Case cases[] = {
      {"no channel", [](RecordingFile& f) { f.channels.clear(); }},
      {"no block", [](RecordingFile& f) { f.blocks.clear(); }},
      {"empty title", [](RecordingFile& f) { f.channels[0].title.clear(); }},
      {"zero interval", [](RecordingFile& f) { f.blocks[0].sampleInterval = 0; }},
      {"NaN interval", [](RecordingFile& f) { f.blocks[0].sampleInterval = std::nan(""); }},
      {"uneven channels", [](RecordingFile& f) { f.blocks[0].samples[1].pop_back(); }},
      {"missing channel", [](RecordingFile& f) { f.blocks[0].samples.pop_back(); }},
      {"NaN sample", [](RecordingFile& f) { f.blocks[0].samples[0][0] = std::nanf(""); }},
      {"comment past the end", [](RecordingFile& f) { f.comments[0].position = 4; }},
      {"comment in no block", [](RecordingFile& f) { f.comments[0].block = 3; }},
      {"comment on no channel", [](RecordingFile& f) { f.comments[0].channel = 3; }},
      {"zero character", [](RecordingFile& f) { f.comments[0].text = std::wstring(1, L'\0'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy each time, so every case has exactly one thing wrong with it.
    RecordingFile bad = good;
    c.spoil(bad);
    // Bad content is reported as std::invalid_argument and a path that cannot be written as
    // std::runtime_error. Neither type derives from the other, so the two checks cannot stand in
    // for one another.
    EXPECT_THROW(host::WriteRecordingFile(path, bad), std::invalid_argument);
    EXPECT_EQ(oxtest::ReadFile(path), "old content");
  }
  EXPECT_THROW(host::WriteRecordingFile(dir.Path() / "no-such-folder" / "x.oxr", good), std::runtime_error);

  // The same path takes a valid recording after all the refusals, and the old content is then
  // replaced completely.
  host::WriteRecordingFile(path, good);
  EXPECT_EQ(oxtest::ReadFile(path), host::FormatRecordingFile(good));
  // Counts the folder's entries. Only kept.oxr may be there, which rules out leftovers from the
  // failed writes and from the good one, and also a created no-such-folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

// The example in host/README.md is a recording file as it says.
TEST(RecordingFile, DescribedExampleReads) {
  // Three steps up from this source file, past tests/host and tests, is the root that holds host/.
  // If the compiler was given a relative path, __FILE__ is relative too and the working folder
  // matters.
  const std::string readme = oxtest::ReadFile(fs::path(__FILE__).parent_path().parent_path().parent_path() / "host/README.md");
  const std::size_t section = readme.find("## Recording files");
  ASSERT_NE(section, std::string::npos);
  // Finds the first bare code fence after the heading; one with a language name behind the
  // backticks would not match.
  const std::size_t start = readme.find("```\n", section);
  ASSERT_NE(start, std::string::npos);
  // The fence and its line break are 4 characters. Searching from start + 4 skips the opening
  // fence, and the same 4 is taken off the length below so that only the lines between the fences
  // are parsed.
  const std::size_t end = readme.find("```\n", start + 4);
  ASSERT_NE(end, std::string::npos);
  const RecordingFile f = ParseRecordingFile(readme.substr(start + 4, end - start - 4), "README.md");
  // These counts and values describe the example in the README, so a change to it has to be made
  // here as well.
  ASSERT_EQ(f.channels.size(), 4u);
  EXPECT_EQ(f.channels[3].units, L"\u00B0C");
  ASSERT_EQ(f.blocks.size(), 1u);
  EXPECT_EQ(f.blocks[0].Length(), 3);
  ASSERT_EQ(f.comments.size(), 2u);
  EXPECT_EQ(f.comments[1].channel, 1);
  EXPECT_EQ(f.comments[1].position, 2);
}
