/*
 * Computes the numbers behind a calibration in two stages. MeasurePhase reads a sample enumerator
 * twice, using RewindTo between the passes, and yields a mean and standard deviation. FitLine then
 * puts a line through two such means and their known percentages, and SlopeUsable judges the
 * result.
 */
#include "engine/CalibrationMath.h"

#include <cmath>

#include "foundation/InterfacePtr.h"
#include "foundation/SIValue.h"
#include "platform/host/IUnitConversion.h"

namespace Oxavent {

namespace {
constexpr int kChunk = 32;

// Negative powers are the reciprocal of a whole product, so -3 gives 1 / 1000 without repeated
// rounding.
double Pow10(int exponent) {
  if (exponent == 2) return 100.0;
  double p = 1;
  for (int i = 0; i < std::abs(exponent); ++i) p *= 10;
  return exponent < 0 ? 1 / p : p;
}
}  // namespace

bool RewindTo(IEnumFloatEx* samples, int position) {
  if (!samples) return false;
  ReleaseInterfacePtr<IEnumSetPosition> setter;
  if (SUCCEEDED(samples->QueryInterface(uuidof<IEnumSetPosition>(), reinterpret_cast<void**>(setter.Out()))) &&
      setter)
    return SUCCEEDED(setter->SetPosition(position));
  ReleaseInterfacePtr<IEnumSeek> seek;
  if (SUCCEEDED(samples->QueryInterface(uuidof<IEnumSeek>(), reinterpret_cast<void**>(seek.Out()))) && seek)
    return SUCCEEDED(seek->Seek(position));
  int now = 0;
  if (FAILED(samples->GetPosition(&now))) return false;
  int skipped = 0;
  // The difference is negative when going back: from 1000 to 0 it skips -1000, and the enumerator
  // must report exactly that.
  return SUCCEEDED(samples->Skip(position - now, &skipped)) && skipped == position - now;
}

bool MeasurePhase(IEnumFloatEx* samples, PhaseStatistics& out) {
  if (!samples) return false;
  int begin = 0;
  if (FAILED(samples->GetPosition(&begin))) return false;
  float buffer[kChunk];
  double sum = 0;
  long long n = 0;
  for (;;) {
    int got = 0;
    if (FAILED(samples->Next(kChunk, buffer, &got)) || got <= 0) break;
    for (int i = 0; i < got; ++i) sum += buffer[i];
    n += got;
  }
  if (n < 2) return false;
  const float mean = float(sum / double(n));
  if (!RewindTo(samples, begin)) return false;
  double sd = 0, sd2 = 0;
  long long second = 0;
  for (;;) {
    int got = 0;
    if (FAILED(samples->Next(kChunk, buffer, &got)) || got <= 0) break;
    for (int i = 0; i < got; ++i) {
      const double d = double(buffer[i]) - double(mean);
      sd += d;
      sd2 += d * d;
    }
    second += got;
  }
  if (second != n) return false;  // the samples changed between the passes
  // The sd term corrects for the mean's rounding to float. Samples 1, 2, 3 give sd 0, sd2 2 and
  // variance 1. Rounding can leave a tiny negative variance, hence the clamp below.
  const double variance = (sd2 - sd * sd / double(n)) / double(n - 1);
  const float sdev = float(std::sqrt(variance > 0 ? variance : 0.0));
  if (!std::isfinite(mean) || !std::isfinite(sdev)) return false;
  out.mean = mean;
  out.sdev = sdev;
  return true;
}

double SIRecombined(double value) {
  SIValue si(value, std::wstring());
  return si.Mantissa() * Pow10(si.Exponent());
}

bool FitLine(double v1, double v2, double p1, double p2, CalibrationLine& out) {
  const double V1 = SIRecombined(v1), V2 = SIRecombined(v2);
  const double P1 = SIRecombined(p1), P2 = SIRecombined(p2);
  if (V1 == V2) return false;
  const double a = (P2 - P1) / (V2 - V1);
  // For (0.5, 16) and (1.5, 21), a is 5 and b is 13.5.
  const double b = P1 - V1 * a;
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  out = CalibrationLine{a, b};
  return true;
}

// NaN would pass this negated test, so FitLine's finite check has to come first.
bool SlopeUsable(double slope) { return !(std::fabs(slope) < 0.001 || std::fabs(slope) > 1000); }

}  // namespace Oxavent
