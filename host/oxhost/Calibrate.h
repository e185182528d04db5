// What `oxhost calibrate` reports: the state the module's calibration reached,
// its points, the conversions it set on the host's channels and the comments
// it wrote; and the host's recording as a recording file, to write it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/oxhost/SettingsStream.h"
#include "host/services/Recording.h"
#include "host/services/RecordingFile.h"

namespace oxhost {

struct CalibrationReport {
  bool succeeded = false;
  std::wstring state;  // the dialog's status text at the end
  std::vector<StoredCalibrationPoint> points;
  struct Line {
    int channel;  // from 0
    std::wstring title;
    std::wstring units;
    double slope;
    double offset;
  };
  std::vector<Line> lines;
  std::vector<host::Recording::Comment> comments;
};

// The state, a table of the points (gas, channel, type, mean ± sdev in V,
// percentage), each channel's line and each comment, channels and blocks
// counted from 1.
void PrintCalibrationReport(std::ostream& out, const CalibrationReport& report,
                            const std::vector<host::RecordingFileChannel>& channels);

// The recording as a file holds it: channels, blocks, comments in place.
host::RecordingFile CaptureRecording(const host::Recording& recording,
                                     const std::vector<host::RecordingFileChannel>& channels);

}  // namespace oxhost
