/*
 * Stores the settings record as a fixed sequence of items and answers simple queries from it.
 * ReadItems and WriteItems must keep to the same order, since an item is known by its place; the
 * version, written first, tells the reader which later additions to expect. The reader and writer
 * classes remember the first failure, so the long item lists run without a check after each call,
 * and Load and Save look at the outcome at the end. Load fills a copy and assigns it to the live
 * record only on success.
 */
#include "engine/PersistSettings.h"

#include <algorithm>
#include <new>

#include "foundation/XWYK.h"
#include "platform/win32/return_if_failed.h"

namespace Oxavent {

namespace {
// Common body of the getters. T is deduced from both arguments, so the value must have exactly the
// type the out-parameter points to.
template <class T>
HRESULT Fill(T* out, T value) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

// Reads items in order into their members. After the first failing read
// nothing more is read or stored and Result() keeps that failure; otherwise
// Result() is the result of the last read.
class SettingsReader {
 public:
  explicit SettingsReader(IPersistInStream* stream) : m_stream(stream) {}

  HRESULT Result() const { return m_hr; }
  bool Ok() const { return SUCCEEDED(m_hr); }

  void Int(int& member) {
    int value = 0;
    // Ok() is tested before the stream is touched and the member is stored only after a good read,
    // so a failed item leaves the old value in place.
    if (Ok() && Step(m_stream->ReadInt(&value))) member = value;
  }
  void Long(int& member) {
    LONG value = 0;
    if (Ok() && Step(m_stream->ReadLong(&value))) member = int(value);
  }
  void Short(SHORT& member) {
    SHORT value = 0;
    if (Ok() && Step(m_stream->ReadShort(&value))) member = value;
  }
  void Bool(bool& member) {
    SHORT value = 0;
    // Flags travel as 16-bit numbers; the writer stores 1 or 0, but a nonzero value of either sign
    // reads as true.
    if (Ok() && Step(m_stream->ReadShort(&value))) member = value != 0;
  }
  void Double(double& member) {
    double value = 0;
    if (Ok() && Step(m_stream->ReadDouble(&value))) member = value;
  }
  void Text(WYK::String& member) {
    if (!Ok()) return;
    IWYKString* rep = nullptr;
    const HRESULT hr = m_stream->ReadString(&rep);
    WYK::String value;
    value.Attach(rep);  // takes the stream's reference, also on failure
    if (Step(hr)) member = value;
  }
  void End() {
    // The end of a group takes part in the same failure chain: if it fails, the items after it are
    // not read.
    if (Ok()) Step(m_stream->EndGroup());
  }

 private:
  bool Step(HRESULT hr) {
    m_hr = hr;
    return SUCCEEDED(hr);
  }

  IPersistInStream* m_stream;  // borrowed
  HRESULT m_hr = S_OK;
};

// Writes items in order; after the first failing write nothing more is
// written and Result() keeps that failure.
class SettingsWriter {
 public:
  explicit SettingsWriter(IPersistOutStream* stream) : m_stream(stream) {}

  HRESULT Result() const { return m_hr; }

  void Int(int value) {
    if (Ok()) m_hr = m_stream->WriteInt(value);
  }
  void Short(SHORT value) {
    if (Ok()) m_hr = m_stream->WriteShort(value);
  }
  void Bool(bool value) { Short(value ? 1 : 0); }
  void Double(double value) {
    if (Ok()) m_hr = m_stream->WriteDouble(value);
  }
  void Text(const WYK::String& value) {
    if (Ok()) m_hr = m_stream->WriteString(value.Rep());
  }
  void End() {
    if (Ok()) m_hr = m_stream->EndGroup();
  }

 private:
  bool Ok() const { return SUCCEEDED(m_hr); }

  IPersistOutStream* m_stream;  // borrowed
  HRESULT m_hr = S_OK;
};

// Items 2 to 29 of a stream of the given version into r.
void ReadItems(SettingsReader& in, int version, OxaventSettingsRecord& r) {
  // The version is item 1 and has already been taken from the stream by Load.
  in.Bool(r.enabled);
  in.Double(r.averagingTime);
  in.Double(r.recordingTime);

  SubjectDetails& subject = r.subject;
  in.Text(subject.name);
  in.Int(subject.age);
  in.Int(subject.weight);
  in.Int(subject.height);
  in.Int(subject.gender);
  in.Text(subject.idNumber);
  in.Text(subject.comments);
  in.End();

  EnvironmentSettings& env = r.environment;
  in.Int(env.volumeType);
  in.Int(env.environmentReserved);
  in.Double(env.pressure);
  in.Double(env.airTemperature);
  in.Double(env.humidity);
  in.Double(env.breathTemperature);
  // Older streams have an item at this place too, so it is read even when its value is replaced
  // afterwards; skipping the read would shift every item that follows.
  in.Double(env.expiredHumidity);
  if (version < 3) env.expiredHumidity = 1.0;  // older files kept no expired humidity
  in.Double(env.inspiredO2Fraction);
  in.Double(env.inspiredCO2Fraction);
  in.Double(env.inspiredN2Fraction);
  // In streams below version 4 the group ends here, so reading a unit would take the wrong item.
  if (version >= 4) in.Int(env.temperatureUnit);
  in.End();

  ChannelSettings& channels = r.channels;
  in.Int(channels.channelSetup);
  // The stored value is read first to keep the place in the stream, then overridden.
  if (version < 5) channels.channelSetup = Manual;  // channels were always set by hand
  in.Long(channels.flowChannel);
  in.Long(channels.o2Channel);
  in.Long(channels.co2Channel);
  in.Long(channels.temperatureChannel);
  in.End();

  CalibrationSettings& cal = r.calibration;
  in.Long(cal.firstGasFlushTime);
  in.Long(cal.firstGasSampleTime);
  in.Double(cal.firstGasO2Percent);
  in.Double(cal.firstGasCO2Percent);
  in.Long(cal.gasSwitchWaitTime);
  in.Long(cal.secondGasFlushTime);
  in.Long(cal.secondGasSampleTime);
  in.Double(cal.secondGasO2Percent);
  in.Double(cal.secondGasCO2Percent);
  // Below version 3 the group ends after the gas percentages, and `calibrated` and the points stay
  // as they were in the copy.
  if (version >= 3) {
    in.Bool(r.calibrated);
    SHORT stored = 0;
    in.Short(stored);
    // Going through unsigned short undoes the sign of the 16-bit item: 40000 points are stored as
    // -25536 and come back as 40000.
    const unsigned count = static_cast<unsigned short>(stored);
    // Points are kept only as they are read in full, so a count the stream
    // cannot back sizes nothing.
    std::vector<CalibrationPoint> points;
    // Testing Ok() here ends the loop at the first failing read instead of running through the
    // rest of the count.
    for (unsigned i = 0; i < count && in.Ok(); ++i) {
      CalibrationPoint point;
      in.Int(point.gas);
      in.Int(point.channel);
      in.Text(point.type);
      in.Double(point.mean);
      in.Double(point.sdev);
      in.Double(point.percentage);
      if (in.Ok()) points.push_back(point);
    }
    // The swap replaces the points the copy took over from the live record rather than adding to
    // them; a count of 0 empties the list.
    if (in.Ok()) r.calibrationPoints.swap(points);
  }
  in.End();

  // Versions 0 and 1 have no report group at all, so its end must not be read either.
  if (version >= 2) {
    ReportOptions& report = r.reportOptions;
    in.Bool(report.subjectDetails);
    in.Bool(report.calibration);
    in.Bool(report.allViews);
    if (version >= 4) in.Bool(report.environment);
    in.End();
  }

  if (version >= 6) {
    in.Bool(r.relativeToWeight);
    in.Text(r.text);
  }
  // On success this is the result that Load returns.
  in.End();
}

// There are no version tests here: the sequence must be the one ReadItems expects for
// kSettingsVersion. A new item needs a higher version and a version test on the reading side, or
// existing streams would be misread.
void WriteItems(SettingsWriter& out, const OxaventSettingsRecord& r) {
  out.Int(kSettingsVersion);
  out.Bool(r.enabled);
  out.Double(r.averagingTime);
  out.Double(r.recordingTime);

  const SubjectDetails& subject = r.subject;
  out.Text(subject.name);
  out.Int(subject.age);
  out.Int(subject.weight);
  out.Int(subject.height);
  out.Int(subject.gender);
  out.Text(subject.idNumber);
  out.Text(subject.comments);
  out.End();

  const EnvironmentSettings& env = r.environment;
  out.Int(env.volumeType);
  out.Int(env.environmentReserved);
  out.Double(env.pressure);
  out.Double(env.airTemperature);
  out.Double(env.humidity);
  out.Double(env.breathTemperature);
  out.Double(env.expiredHumidity);
  out.Double(env.inspiredO2Fraction);
  out.Double(env.inspiredCO2Fraction);
  out.Double(env.inspiredN2Fraction);
  out.Int(env.temperatureUnit);
  out.End();

  const ChannelSettings& channels = r.channels;
  out.Int(channels.channelSetup);
  out.Int(channels.flowChannel);
  out.Int(channels.o2Channel);
  out.Int(channels.co2Channel);
  out.Int(channels.temperatureChannel);
  out.End();

  const CalibrationSettings& cal = r.calibration;
  out.Int(cal.firstGasFlushTime);
  out.Int(cal.firstGasSampleTime);
  out.Double(cal.firstGasO2Percent);
  out.Double(cal.firstGasCO2Percent);
  out.Int(cal.gasSwitchWaitTime);
  out.Int(cal.secondGasFlushTime);
  out.Int(cal.secondGasSampleTime);
  out.Double(cal.secondGasO2Percent);
  out.Double(cal.secondGasCO2Percent);
  out.Bool(r.calibrated);
  // The count is 16-bit; points past what it can say are not stored.
  const std::size_t count = std::min<std::size_t>(r.calibrationPoints.size(), 0xFFFF);
  // With 70000 points the count is capped at 65535 and stored as -1, which the reader turns back
  // into 65535.
  out.Short(SHORT(static_cast<unsigned short>(count)));
  // The loop runs to the capped count, not to the size of the list, so the points written match
  // the number announced.
  for (std::size_t i = 0; i < count; ++i) {
    const CalibrationPoint& point = r.calibrationPoints[i];
    out.Int(point.gas);
    out.Int(point.channel);
    out.Text(point.type);
    out.Double(point.mean);
    out.Double(point.sdev);
    out.Double(point.percentage);
  }
  out.End();

  const ReportOptions& report = r.reportOptions;
  out.Bool(report.subjectDetails);
  out.Bool(report.calibration);
  out.Bool(report.allViews);
  out.Bool(report.environment);
  out.End();

  out.Bool(r.relativeToWeight);
  out.Text(r.text);
  out.End();
}

}  // namespace

PersistSettings::PersistSettings() = default;
PersistSettings::~PersistSettings() = default;

HRESULT PersistSettings::Create(PersistSettings** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  ATL::CComObject<PersistSettings>* object = nullptr;
  OX_RETURN_IF_FAILED(ATL::CComObject<PersistSettings>::CreateInstance(&object));
  object->AddRef();
  *out = object;
  return S_OK;
}

PersistSettings* PersistSettings::FromInterface(IOxaventSettings* settings) {
  // The cast moves from the interface base to the whole object without a check at run time, so the
  // argument must be an object of this class.
  return settings ? static_cast<PersistSettings*>(settings) : nullptr;
}

HRESULT PersistSettings::Load(IPersistInStream* stream) {
  if (!stream) return E_POINTER;
  try {
    int version = 0;
    OX_RETURN_IF_FAILED(stream->ReadInt(&version));
    // As unsigned, a negative version becomes very large, so one comparison refuses it along with
    // versions above 6: -1 turns into 4294967295. Version 0 passes and is read in the oldest
    // layout.
    if (static_cast<unsigned>(version) > unsigned(kSettingsVersion)) return WYK_E_OLDDLL;
    // Read into a copy, so that a stream failing part-way changes nothing.
    OxaventSettingsRecord loaded = m_record;
    SettingsReader in(stream);
    ReadItems(in, version, loaded);
    if (!in.Ok()) return in.Result();
    // The copy inherited the live flags. They are cleared before the assignment, so values and
    // flags reach the live record together.
    loaded.settingsChanged = false;
    loaded.recalculationNeeded = false;
    m_record = loaded;
    return in.Result();
  } catch (const std::bad_alloc&) {
    // Growing or copying the point list can throw, and a COM method has to report that as an
    // HRESULT.
    return E_OUTOFMEMORY;
  }
}

HRESULT PersistSettings::Save(IPersistOutStream* stream) {
  if (!stream) return E_POINTER;
  SettingsWriter out(stream);
  WriteItems(out, m_record);
  // recalculationNeeded is left alone, since saving does not bring any results up to date.
  if (SUCCEEDED(out.Result())) m_record.settingsChanged = false;
  return out.Result();
}

HRESULT PersistSettings::GetClassId(int* id) {
  if (!id) return E_POINTER;
  const DWORD classId = NUXPersistTraits<PersistSettings>::ClassId();
  *id = int(classId);
  // Without a class number there is no id to store the object under.
  return classId ? S_OK : E_FAIL;
}

HRESULT PersistSettings::GetFlowChannel(int* channel) { return Fill(channel, m_record.channels.flowChannel); }
HRESULT PersistSettings::GetO2Channel(int* channel) { return Fill(channel, m_record.channels.o2Channel); }
HRESULT PersistSettings::GetCO2Channel(int* channel) { return Fill(channel, m_record.channels.co2Channel); }
// A stored -1, meaning no temperature channel, is handed out as it is with S_OK, so the caller has
// to test for it before using it as an index.
HRESULT PersistSettings::GetTemperatureChannel(int* channel) {
  return Fill(channel, m_record.channels.temperatureChannel);
}
HRESULT PersistSettings::GetRecordingTime(double* seconds) { return Fill(seconds, m_record.recordingTime); }
HRESULT PersistSettings::GetAveragingTime(double* seconds) { return Fill(seconds, m_record.averagingTime); }
HRESULT PersistSettings::GetEnabled(VARIANT_BOOL* enabled) {
  // VARIANT_TRUE is -1, so the bool is mapped explicitly instead of being converted to 1.
  return Fill(enabled, m_record.enabled ? VARIANT_TRUE : VARIANT_FALSE);
}

}  // namespace Oxavent
