// The arithmetic of the two-gas calibration: the mean and standard deviation
// of a channel over a sampling phase, and the straight line through the two
// (mean, percentage) points of a channel.
#pragma once

#include "platform/host/IEnumFloatEx.h"

namespace Oxavent {

struct PhaseStatistics {
  float mean = 0;
  float sdev = 0;  // the sample standard deviation
};

// Two passes over the enumerator, 32 values at a time: the mean, then, after
// rewinding to where the first pass began, the standard deviation about the
// float mean. False without an enumerator, with fewer than two samples or a
// result that is not finite.
bool MeasurePhase(IEnumFloatEx* samples, PhaseStatistics& out);

// Puts the enumerator back at an absolute position: by its own positioning
// operation when it offers one, else by skipping the difference.
bool RewindTo(IEnumFloatEx* samples, int position);

// A value as the calibration computes with it: its SI mantissa times its
// power of ten.
double SIRecombined(double value);

struct CalibrationLine {
  double slope = 0;
  double offset = 0;
};
// The line through (v1, p1) and (v2, p2), values taken through SIRecombined;
// false when the two voltages are equal (or a result is not finite).
bool FitLine(double v1, double v2, double p1, double p2, CalibrationLine& out);
// Whether a slope gives the resolution a conversion needs: |slope| in [0.001, 1000].
bool SlopeUsable(double slope);

}  // namespace Oxavent
