// `oxhost calibrate`: the module's Run Calibration command run as a person
// runs it, with the recording playing as the host's recording.
#include <algorithm>
#include <cstdio>

#include "host/oxhost/Calibrate.h"
#include "host/oxhost/ResultTable.h"
#include "host/oxhost/Session.h"
#include "host/services/HostMessage.h"
#include "host/services/ObjectStream.h"
#include "platform/host/NUXEvents.h"
#include "platform/host/TarvikDocEvents.h"
#include "platform/win32/controls.h"
#include "platform/win32/messagebox.h"
#include "platform/win32/testhooks/clock_hooks.h"
#include "platform/win32/testhooks/queue_hooks.h"
#include "public/OxaventPublic.h"

namespace oxhost {

namespace {

// The calibration dialog's controls: status, Start (also Stop, Close, Restart).
constexpr int kStatusControl = 101;
// This one button's caption changes with the phase of the calibration, and Calibrate reads it to
// learn how the run stands.
constexpr int kStartControl = 105;
// n of the Run Calibration command's id.
constexpr WORD kCalibrationCommand = 3;
// How far the clock moves between looks at the dialog, in ms.
constexpr std::uint32_t kStep = 100;

// The buffer starts zeroed, so a control that is not there, or a dialog already closed, reads as
// empty text. Longer texts are cut to 511 characters.
std::wstring ControlText(HWND dialog, int id) {
  wchar_t text[512] = {};
  GetWindowTextW(GetDlgItem(dialog, id), text, 512);
  return text;
}

// Sends the notification a clicked button sends to its parent. SendMessageW returns only after the
// dialog has handled it, so the captions can be read straight afterwards.
void Press(HWND dialog, int id) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}


std::string Number(double v, const char* format) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

}  // namespace

// Puts all blocks but the last into the host's recording, then offers the last as the live source
// the calibration samples. With 3 blocks, 0 and 1 are added and block 2 is played. A file with a
// single block starts from an empty recording. Throws SessionError when there is no block or the
// dialog never came to its loop.
CalibrationReport Session::Calibrate() {
  if (file_.blocks.empty()) throw SessionError("the recording has no block to play");
  const int played = int(file_.blocks.size()) - 1;
  for (int b = 0; b < played; ++b) AddBlock(b);  // with their comments
  host::Recording& recording = document_->GetRecordingObject();

  const host::RecordingFileBlock& source = file_.blocks[std::size_t(played)];
  host::HostDocument::LiveSource live;
  live.interval = source.sampleInterval;
  live.chunk = 1;
  live.length = source.Length();
  // Captures the block by reference and copies no samples, so file_.blocks must stay unchanged for
  // as long as the document may sample from it.
  live.signal = [&source](int channel, int position) {
    return source.samples[std::size_t(channel)][std::size_t(position)];
  };
  document_->SetLiveSource(live);

  const EnabledCommand command = ModuleCommand(kCalibrationCommand, "Run Calibration");

  CalibrationReport report;
  bool ran = false;
  // Queued before the command is executed, because the dialog runs its own loop inside Execute and
  // this step is what operates it from there. It writes to report and ran by reference, which
  // holds only while this call is on the stack.
  win32::testhooks::QueueIdleStep([&](const win32::testhooks::IdleLoop& loop) {
    // If some other loop comes first, ran stays false and the check after Execute turns that into
    // an error.
    if (loop.kind != win32::testhooks::IdleLoop::Dialog) return win32::testhooks::IdleResult::Finish;
    ran = true;
    const HWND dialog = loop.window;
    Press(dialog, kStartControl);
    bool stopped = false;
    for (;;) {
      const std::wstring start = ControlText(dialog, kStartControl);
      // Close means the calibration succeeded and Restart that it ended otherwise; in either case
      // nothing is left to wait for. The window check ends the loop if the dialog went away by
      // itself.
      if (start == L"Close" || start == L"Restart" || !IsWindow(dialog)) break;
      host::SamplingDriver* driver = document_->Driver();
      if (!driver || !driver->IsSampling()) {
        // Stop has been pressed and the caption still is neither Close nor Restart. Leaving here
        // keeps the loop from pressing the button for ever.
        if (stopped) break;
        Press(dialog, kStartControl);  // the recording ended first: Stop
        stopped = true;
        continue;
      }
      // Time passes for the dialog only through this call: ten turns make one second of
      // calibration.
      win32::testhooks::AdvanceClock(kStep);
    }
    // Both texts are read before the dialog is closed, since its controls cannot be read
    // afterwards.
    report.state = ControlText(dialog, kStatusControl);
    report.succeeded = ControlText(dialog, kStartControl) == L"Close";
    // After a failure the same button reads Restart and would begin another run, so the dialog is
    // cancelled instead.
    if (report.succeeded)
      Press(dialog, kStartControl);  // Close
    else
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return win32::testhooks::IdleResult::Acted;
  });
  // The count before the command is also the index a newly recorded block will get, which
  // AddComments needs as its destination below.
  const int recorded = recording.BlockCount();
  command.handler->Execute(command.id);
  // The played block's own comments, where the recording reached them.
  if (recording.BlockCount() > recorded) AddComments(played, recorded);
  if (!ran) {
    // The queued step refers to locals of this call and must not be left to run after the
    // exception has unwound them.
    win32::testhooks::ResetQueues();  // the step was not taken
    throw SessionError("the calibration dialog closed before it started (its message is above)");
  }

  // The points, as the module stores them with the host document.
  subject_->Raise(kTarvikStoreObjectsEvent, nullptr);
  // The settings object is looked up in the document's store by a key made from the module's class
  // id and the settings class number.
  const DWORD settingsId = ClassId(Oxavent::kOxaventClassId, WORD(Oxavent::kOxaventSettingsClassNumber));
  auto key = host::ComPtr<host::HostMessage>::Adopt(host::HostMessage::Create(settingsId));
  host::ComPtr<IPersistObject> stored;
  document_->GetStore().FindObject(key.Get(), stored.Out());
  if (stored) {
    auto out = host::ComPtr<host::ObjectOutStream>::Adopt(host::ObjectOutStream::Create());
    StoredSettings settings;
    // The object is saved to a memory stream and read back from its bytes, which yields the points
    // without access to the module's own types. If nothing is stored, or saving or reading fails,
    // the points stay empty and the report is still returned.
    if (SUCCEEDED(stored->Save(out.Get()))) {
      auto in = host::ComPtr<host::ObjectInStream>::Adopt(host::ObjectInStream::Create(out->Bytes()));
      if (SUCCEEDED(ReadSettingsStream(in.Get(), &settings))) report.points = settings.points;
    }
  }
  // Channels without a conversion get no line, so the channel number is kept in each line rather
  // than implied by its position.
  for (int c = 0; c < recording.ChannelCount(); ++c)
    if (const host::Recording::Conversion* line = recording.ChannelConversion(c))
      report.lines.push_back({c, file_.channels[std::size_t(c)].title, line->outputUnits, line->slope, line->offset});
  report.comments = recording.Comments();
  return report;
}

void PrintCalibrationReport(std::ostream& out, const CalibrationReport& report,
                            const std::vector<host::RecordingFileChannel>& channels) {
  // A channel number outside the list shows as "?" in place of a title, so a stored point with an
  // odd channel can still be printed.
  auto title = [&](int channel) {
    return channel >= 0 && std::size_t(channel) < channels.size() ? Utf8(channels[std::size_t(channel)].title)
                                                                    : std::string("?");
  };
  out << "State: " << Utf8(report.state) << '\n';
  out << "\nPoints:\n";
  out << "  gas     channel           type   mean \u00B1 sdev (V)            percentage\n";
  for (const StoredCalibrationPoint& p : report.points) {
    char line[256];
    const std::string channel = std::to_string(p.channel + 1) + " (" + title(p.channel) + ")";
    // The strings made by Number and Utf8 live until the end of this full expression, which keeps
    // their c_str pointers valid for the call. A row longer than the buffer is cut at 255 bytes.
    std::snprintf(line, sizeof line, "  %-7s %-17s %-6s %s \u00B1 %s %12s\n", p.gas == 0 ? "first" : "second",
                  channel.c_str(), Utf8(p.type).c_str(), Number(p.mean, "%.6f").c_str(),
                  Number(p.sdev, "%-12.6f").c_str(), Number(p.percentage, "%.2f").c_str());
    out << line;
  }
  if (report.points.empty()) out << "  (none)\n";
  out << "\nConversions:\n";
  // The sign is written apart from the value: an offset of -2.5 prints as "- 2.5000", not "+
  // -2.5000". The brackets repeat slope and offset with six significant digits, which keeps small
  // values readable.
  for (const CalibrationReport::Line& l : report.lines)
    out << "  channel " << l.channel + 1 << " (" << title(l.channel) << "): " << Utf8(l.units) << " = "
        << Number(l.slope, "%.4f") << " \u00D7 V " << (l.offset < 0 ? "- " : "+ ")
        << Number(l.offset < 0 ? -l.offset : l.offset, "%.4f") << "  (slope " << Number(l.slope, "%.6g")
        << ", offset " << Number(l.offset, "%.6g") << ")\n";
  if (report.lines.empty()) out << "  (none)\n";
  out << "\nComments:\n";
  for (const host::Recording::Comment& c : report.comments)
    out << "  block " << c.block + 1 << ", sample " << c.offset << ", "
        << (c.channel < 0 ? std::string("every channel") : "channel " + std::to_string(c.channel + 1)) << ": "
        << Utf8(c.text) << '\n';
  if (report.comments.empty()) out << "  (none)\n";
}

// Copies the recording into a file structure whose blocks are rectangular, then fits the comments
// into them. The blocks have to be built first, because the comments are limited by their lengths.
host::RecordingFile CaptureRecording(const host::Recording& recording,
                                     const std::vector<host::RecordingFileChannel>& channels) {
  host::RecordingFile file;
  file.channels = channels;
  for (int c = 0; c < recording.ChannelCount(); ++c)
    if (const host::Recording::Conversion* line = recording.ChannelConversion(c))
      file.conversions.push_back({c, line->slope, line->offset, line->outputUnits});
  for (int b = 0; b < recording.BlockCount(); ++b) {
    host::RecordingFileBlock block;
    double interval = 0;
    // The cast is needed because the getter is not const. The interval of channel 0 is taken for
    // the whole block.
    const_cast<host::Recording&>(recording).GetBlockSampleInterval(0, b, &interval);
    block.sampleInterval = interval;
    // Every channel as long as the shortest: a row holds one sample of each.
    int length = recording.BlockLength(b);
    // Channels of 500, 498 and 500 samples are all written with 498.
    for (int c = 0; c < recording.ChannelCount(); ++c) length = std::min(length, recording.ChannelLength(b, c));
    for (int c = 0; c < recording.ChannelCount(); ++c) {
      const std::vector<float>* samples = recording.Samples(b, c);
      // A channel without samples still gets an entry, so that an index into block.samples remains
      // the channel number.
      if (samples)
        block.samples.emplace_back(samples->begin(), samples->begin() + length);
      else
        block.samples.emplace_back();
    }
    file.blocks.push_back(std::move(block));
  }
  for (const host::Recording::Comment& c : recording.Comments()) {
    const int length = file.blocks[std::size_t(c.block)].Length();
    // A comment beyond the shortened end is moved to it: offset 500 in a block cut to 498 becomes
    // 498.
    file.comments.push_back({c.block, std::min(c.offset, length), c.channel, c.text});
  }
  // Orders by block, then position. The sort is stable, so comments at the same place keep the
  // order they had in the recording.
  std::stable_sort(file.comments.begin(), file.comments.end(), [](const auto& a, const auto& b) {
    return a.block != b.block ? a.block < b.block : a.position < b.position;
  });
  return file;
}

}  // namespace oxhost
