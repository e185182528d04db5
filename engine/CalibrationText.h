// The texts of a calibration point: the comments the calibration writes into
// the recording and the lines of the printed report are templates whose
// placeholders CHAN, NUM, TYPE, MEAN, SDEV and PERCENTAGE this fills.
#pragma once

#include <string>

#include "engine/OxaventSettingsRecord.h"
#include "foundation/WYKString.h"

namespace Oxavent {

// Replaces, in place and in this order, the first CHAN with the point's
// channel number, NUM with "first" or "second", TYPE with its type, MEAN with
// its mean (digits down to the standard deviation's first significant digit,
// at the mean's engineering exponent), SDEV with the standard deviation in
// volts at that exponent, and PERCENTAGE with the percentage to 2 decimals
// followed by the type. Mean and standard deviation must be finite.
void FormatCalibrationText(WYK::String& text, const CalibrationPoint& point);

// A percentage with 2 decimals; magnitudes below 0.005 are "0.00", never "-0.00".
std::wstring FormatPercent(double value);

}  // namespace Oxavent
