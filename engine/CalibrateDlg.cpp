/*
 * Runs a two-gas calibration as a state machine inside a modal dialog. CmStart sets a timer and
 * calls Advance; while the host samples and the run is not paused, EvTimer counts down to stepEnd
 * and calls Advance again at zero. Advance takes the current recording position of both channels,
 * enters the next state and moves stepEnd on. When a sampling phase ends, TakeGas turns the marked
 * stretch into means, points and comments, and after the second gas ComputeCalibration sets the
 * conversions. Failed and Succeeded both lead to Finish, which stops the host and the timer.
 */
#include "engine/CalibrateDlg.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

#include "engine/COxaventDoc.h"
#include "engine/CalibrationText.h"
#include "engine/ModuleMessage.h"
#include "engine/SettingsDialogRunner.h"
#include "engine/UnitConversionService.h"
#include "foundation/MessageBox.h"
#include "foundation/SIValue.h"
#include "framework/FrameworkIds.h"
#include "platform/win32/clock.h"
#include "platform/win32/messagebox.h"
#include "platform/win32/timer.h"
#include "resources/resource.h"

namespace Oxavent {

namespace {

// Must not be 0: timerId holds this value while the timer runs, and 0 there means no timer.
constexpr UINT_PTR kTimer = 1;
constexpr UINT kTimerPeriod = 100;  // ms
constexpr double kLongestSampleInterval = 1.0;  // s
// The conversion record's display values: linear, 8 digits, the host's default display.
constexpr int kConversionDigits = 8;
constexpr DWORD kConversionDisplay = 0xFFFF0000;

using SamplingEvent = HostIdClass<&kHostCalibrationEvent, 0>;

double Seconds() { return double(GetTickCount()) / 1000.0; }

std::wstring Text(const WYK::String& s) { return std::wstring(s.CStr(), std::size_t(s.GetLength())); }

std::wstring HostText(IWYKString* text) {
  WYK::String s;
  if (text) s.Attach(text);
  return Text(s);
}

}  // namespace

NUX_BEGIN_EVENT_TABLE(CalibrateDlg)
  NUX_EV_OBSERVER(SamplingEvent::Get, OnHostSampling),
NUX_END_EVENT_TABLE();

OWL::TModule& CalibrateDlg::ResourceModule() {
  if (OWL::TModule* made = OWL::TModule::FindModule(ModuleInstance())) return *made;
  static OWL::TModule own(L"Oxavent", ModuleInstance(), false);
  return own;
}

CalibrateDlg::CalibrateDlg(OWL::TWindow* parent, int resourceId, COxaventDoc* doc, OWL::TModule* module)
    : OWL::TDialog(parent, resourceId, module ? module : &ResourceModule()),
      document(doc),
      statusText(new OWL::TStatic(this, IDC_CAL_STATUS)),
      timeText(new OWL::TStatic(this, IDC_CAL_TIME)),
      startButton(new OWL::TButton(this, IDC_CAL_START)),
      pauseButton(new OWL::TCheckBox(this, IDC_CAL_PAUSE)),
      settingsButton(new OWL::TButton(this, IDC_CAL_SETTINGS)) {}

// The controls are deleted outside the try block, so an exception while sampling is shut down does
// not skip them.
CalibrateDlg::~CalibrateDlg() {
  try {
    // Observing ends before the host is stopped, so a sampling event caused by that stop does not
    // reach a dialog being destroyed.
    if (samplerSubject) StopObserving(samplerSubject.Get());
    samplerSubject.Release();
    if (hostSampling) StopHostSampling();
    if (timerId && GetHandle()) KillTimer(GetHandle(), kTimer);
    timerId = 0;
  } catch (...) {
  }
  delete statusText;
  delete timeText;
  delete startButton;
  delete pauseButton;
  delete settingsButton;
}

int CalibrateDlg::o2Channel() const {
  const OxaventSettingsRecord* r = document ? document->Record() : nullptr;
  return r ? r->channels.o2Channel : -1;
}

int CalibrateDlg::co2Channel() const {
  const OxaventSettingsRecord* r = document ? document->Record() : nullptr;
  return r ? r->channels.co2Channel : -1;
}

void CalibrateDlg::SetStatus(unsigned stringId) { statusText->SetText(Text(LoadModuleString(stringId))); }

void CalibrateDlg::SetTimeText(const wchar_t* text) { timeText->SetText(text); }

void CalibrateDlg::ShowFailure(unsigned stringId, UINT icon) {
  const WYK::String text = LoadModuleString(stringId);
  const WYK::String caption = LoadModuleString(IDS_CAL_FAILURE_CAPTION);
  ShowMessageBox(GetHandle(), text.CStr(), caption.CStr(), MB_OK | icon);
}

void CalibrateDlg::StopHostSampling() {
  if (ITarvikDocument* host = document ? document->GetTarvikDocument() : nullptr) host->StopSampling();
}

void CalibrateDlg::SetupWindow() {
  OWL::TDialog::SetupWindow();
  try {
    SetUp();
  } catch (...) {
    CloseWindow(IDCANCEL);
  }
}

void CalibrateDlg::SetUp() {
  SetStatus(IDS_CAL_READY);
  // An interval that can't be had, or is not a usable one, is refused like a
  // slow one: the statistics would have too little data.
  double interval = 0;
  ITarvikRecording* recording = document ? document->GetRecording() : nullptr;
  const bool read = recording && SUCCEEDED(recording->GetSampleIntervalOfBlock(kRecordingBlock, &interval));
  // The finite test is needed beside the limits because NaN makes both comparisons false and would
  // pass as usable. An interval of exactly 1.0 s is accepted, 1.5 s is refused.
  if (!read || !std::isfinite(interval) || interval <= 0 || interval > kLongestSampleInterval) {
    ShowFailure(IDS_CAL_RATE_TOO_LOW, MB_ICONHAND);
    CloseWindow(IDCANCEL);
    return;
  }
  EnableWindow(*pauseButton, FALSE);
  if (document) document->SetHostWindow(GetHandle());
  if (ITarvikSampler* sampler = document ? document->GetSampler() : nullptr) {
    // OnHostSampling is the one place that sets hostSampling, and EvTimer does nothing until it is
    // set, so the countdown depends on this subscription.
    sampler->QueryInterface(uuidof<ISubject>(), reinterpret_cast<void**>(samplerSubject.Out()));
    if (samplerSubject) Observe(samplerSubject.Get());
  }
}

// Exceptions from the handlers stop here, so they do not unwind through Windows' own frames;
// FailAfterError ends the run and the message counts as handled.
bool CalibrateDlg::DialogProc(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
  try {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
      switch (LOWORD(wParam)) {
        case IDC_CAL_START: CmStart(); result = TRUE; return true;
        case IDC_CAL_PAUSE: CmPause(); result = TRUE; return true;
        case IDC_CAL_SETTINGS: CmSettings(); result = TRUE; return true;
        default: break;
      }
    }
    // KillTimer leaves messages that are already queued, so a tick can still arrive after Finish;
    // a zero timerId filters it out.
    if (message == WM_TIMER && timerId && wParam == kTimer) {
      EvTimer();
      result = TRUE;
      return true;
    }
    return OWL::TDialog::DialogProc(message, wParam, lParam, result);
  } catch (...) {
    FailAfterError();
    result = TRUE;
    return true;
  }
}

void CalibrateDlg::FailAfterError() {
  try {
    StopHostSampling();
    state = Failed;
    SetStatus(IDS_CAL_FAILED);
    Advance();
  } catch (...) {
    // The least that ends the run: the timer stops and the dialog can be closed.
    if (timerId && GetHandle()) KillTimer(GetHandle(), kTimer);
    timerId = 0;
    state = Ready;
  }
}

// One button has three meanings, chosen by state: start in Ready, close in Succeeded, stop in the
// others. Stopping sets Failed and calls Advance, which returns state to Ready and lets Finish
// label the button Restart.
void CalibrateDlg::CmStart() {
  if (state == Ready) {
    if (OxaventSettingsRecord* r = document ? document->Record() : nullptr) r->calibrationPoints.clear();
    startButton->SetText(L"Stop");
    EnableWindow(*pauseButton, TRUE);
    SetTimer(GetHandle(), kTimer, kTimerPeriod, nullptr);
    // Set before Advance, because Advance goes straight to Finish when the settings are missing,
    // and Finish kills the timer only if timerId is set.
    timerId = int(kTimer);
    Advance();
  } else if (state == Succeeded) {
    CloseWindow(IDCANCEL);
  } else {
    StopHostSampling();
    state = Failed;
    SetStatus(IDS_CAL_FAILED);
    Advance();
  }
}

// Pausing holds the countdown, not the recording, as the host is not told. A pause from tick 5000
// to tick 8000 adds 3.0 s to pausedTotal, which EvTimer subtracts, so the countdown resumes where
// it stood.
void CalibrateDlg::CmPause() {
  if (timerId) {
    paused = !paused;
    if (paused) {
      pauseStart = double(GetTickCount());
    } else {
      pauseEnd = double(GetTickCount());
      pausedTotal += (pauseEnd - pauseStart) / 1000.0;
    }
  }
  pauseButton->SetCheck(paused ? BST_CHECKED : BST_UNCHECKED);
  pauseButton->SetText(Text(LoadModuleString(paused ? IDS_CAL_CONTINUE : IDS_CAL_PAUSE)));
}

// The settings dialog over this one at its Channels tab; what closing it leaves
// to do (the recalculation among it) follows it.
void CalibrateDlg::CmSettings() {
  constexpr int kChannelsTab = 3;
  if (document) RunSettingsDialog(*document, GetHandle(), kChannelsTab);
}

void CalibrateDlg::EvTimer() {
  if (!hostSampling || paused) return;
  // With startTime 100, the clock at 125 and 3 s paused, elapsed is 22; a stepEnd of 30 then shows
  // 8.0s.
  elapsed = Seconds() - startTime - pausedTotal;
  double remaining = stepEnd - elapsed;
  // Negative values and NaN both become 0, which makes the exact comparison with 0 below reliable.
  if (!(remaining > 0)) remaining = 0;
  std::wostringstream out;
  out.imbue(std::locale::classic());
  out << std::fixed << std::setprecision(1) << remaining << L"s";
  SetTimeText(out.str().c_str());
  if (remaining == 0) Advance();
}

void CalibrateDlg::OnHostSampling(int sampling) { hostSampling = sampling != 0; }

// Finds where the recording ends now: the last block's length gives the channel's sample count,
// and LocatePosition turns that count and the block number into a record index. With 3 blocks, the
// block used is number 2. A missing or empty recording, or a failed LocatePosition, gives {0, 0}.
RecordIndex CalibrateDlg::CurrentIndex(int channel) {
  RecordIndex index{0, 0};
  ITarvikRecording* recording = document ? document->GetRecording() : nullptr;
  if (!recording) return index;
  int blocks = 0;
  if (FAILED(recording->GetBlockCount(0, &blocks)) || blocks < 1) return index;
  LONGLONG length = 0;
  recording->GetBlockLength(blocks - 1, &length);
  int count = 0;
  recording->GetChannelSampleCount(kChannelReadFlags, length, channel, &count);
  const RecordPosition at{count, blocks - 1};
  if (FAILED(recording->LocatePosition(&at, &index))) index = RecordIndex{0, 0};
  return index;
}

// Ends the current state and enters the next. Both positions are taken first, so the work of a
// step does not shift a phase boundary. stepEnd counts from the start of the run, and later phases
// add to it: a 30 s flush and a 10 s sample give 30, then 40, so a late tick does not push the
// following steps back.
void CalibrateDlg::Advance() {
  const RecordIndex o2Now = CurrentIndex(o2Channel());
  const RecordIndex co2Now = CurrentIndex(co2Channel());
  auto mark = [&](Mark m) {
    o2Positions[m] = o2Now;
    co2Positions[m] = co2Now;
  };
  const CalibrationSettings* times = document && document->Record() ? &document->Record()->calibration : nullptr;
  // Failed is set before the switch so that its case runs in this same call; the other cases can
  // then use document and times without a null check.
  if (!times) {
    state = Failed;
    SetStatus(IDS_CAL_FAILED);
  }
  switch (state) {
    case Ready: {
      ITarvikDocument* host = document->GetTarvikDocument();
      if (!host || FAILED(host->SetRecordingTime(0.0))) {
        CloseWindow(IDCANCEL);
        return;
      }
      // Settings stay locked during a run because each step reads the channel numbers and times
      // afresh; a change midway would mix two setups.
      EnableWindow(*settingsButton, FALSE);
      startTime = Seconds();
      elapsed = 0;
      pausedTotal = 0;
      mark(FlushStart1);
      state = FlushingFirstGas;
      SetStatus(IDS_CAL_FLUSH_FIRST);
      stepEnd = times->firstGasFlushTime;
      break;
    }
    case FlushingFirstGas:
      mark(SampleStart1);
      // A pause here would lengthen the sampled stretch, since the recording is not held while the
      // countdown stands.
      EnableWindow(*pauseButton, FALSE);
      state = SamplingFirstGas;
      SetStatus(IDS_CAL_SAMPLE_FIRST);
      stepEnd += times->firstGasSampleTime;
      break;
    case SamplingFirstGas:
      EnableWindow(*pauseButton, TRUE);
      mark(SampleEnd1);
      // The flush began where the recorded block began: the host may have
      // started that block only after the position was taken.
      if (ITarvikRecording* recording = document->GetRecording()) {
        int start = 0;
        if (SUCCEEDED(recording->TranslatePosition(o2Positions[SampleStart1].sample, &start)))
          o2Positions[FlushStart1] = RecordIndex{start, 0};
        if (SUCCEEDED(recording->TranslatePosition(co2Positions[SampleStart1].sample, &start)))
          co2Positions[FlushStart1] = RecordIndex{start, 0};
      }
      if (TakeGas(0)) {
        state = WaitingForGasSwitch;
        SetStatus(IDS_CAL_WAIT_SWITCH);
        stepEnd += times->gasSwitchWaitTime;
      } else {
        state = Failed;
        SetStatus(IDS_CAL_FAILED);
        // elapsed is already past 0, so the next tick that counts finds no time remaining and
        // takes the Failed step.
        stepEnd = 0;
      }
      break;
    case WaitingForGasSwitch:
      mark(FlushStart2);
      state = FlushingSecondGas;
      SetStatus(IDS_CAL_FLUSH_SECOND);
      stepEnd += times->secondGasFlushTime;
      break;
    case FlushingSecondGas:
      mark(SampleStart2);
      EnableWindow(*pauseButton, FALSE);
      state = SamplingSecondGas;
      SetStatus(IDS_CAL_SAMPLE_SECOND);
      stepEnd += times->secondGasSampleTime;
      break;
    case SamplingSecondGas: {
      mark(SampleEnd2);
      // The line needs the means of both gases, so it is computed only once the second TakeGas has
      // succeeded.
      bool ok = TakeGas(1);
      if (ok) {
        const LineResult line = ComputeCalibration();
        if (line == LineResult::Unusable) ShowFailure(IDS_CAL_RESOLUTION, MB_ICONEXCLAMATION);
        ok = line == LineResult::Set;
      }
      state = ok ? Succeeded : Failed;
      SetStatus(ok ? IDS_CAL_SUCCEEDED : IDS_CAL_FAILED);
      document->Record()->calibrated = ok;
      stepEnd = 0;
      break;
    }
    case Failed:
      state = Ready;
      Finish();
      break;
    case Succeeded:
      Finish();
      break;
  }
}

// state must be settled before the call, as it picks the button's text: Succeeded gives Close,
// while Ready, set by the Failed step, gives Restart.
void CalibrateDlg::Finish() {
  StopHostSampling();
  paused = false;
  pauseButton->SetCheck(BST_UNCHECKED);
  pauseButton->SetText(Text(LoadModuleString(IDS_CAL_PAUSE)));
  if (timerId) KillTimer(GetHandle(), kTimer);
  timerId = 0;
  pausedTotal = 0;
  startButton->SetText(state == Succeeded ? L"Close" : L"Restart");
  SetTimeText(L"Elapsed Time");
  EnableWindow(*pauseButton, FALSE);
  EnableWindow(*settingsButton, TRUE);
  // The points are not among the values the settings compare: a run marks
  // the settings changed so that its points are stored with the host document.
  if (OxaventSettingsRecord* r = document ? document->Record() : nullptr) r->settingsChanged = true;
}

// document must not be null. Without a readable unit conversion the samples are still requested,
// with a null key; a missing recording, channel info or enumerator gives false.
bool CalibrateDlg::GasStatistics(int channel, const RecordIndex& start, const RecordIndex& end,
                                 PhaseStatistics& out) {
  ITarvikRecording* recording = document->GetRecording();
  ITarvikChannelInfo* info = document->GetChannelInfo();
  if (!recording || !info) return false;
  ReleaseInterfacePtr<IUnitConversion> conversion;
  UnitsKey key{};
  const UnitsKey* keyArg = nullptr;
  if (SUCCEEDED(info->GetUnitConversion(0, channel, conversion.Out())) && conversion &&
      SUCCEEDED(conversion->GetDetails(&key, nullptr, nullptr, nullptr)))
    keyArg = &key;
  ReleaseInterfacePtr<IEnumFloatEx> samples;
  if (FAILED(recording->CreateChannelEnumerator(kChannelReadFlags, &start, &end, channel, keyArg, samples.Out())) ||
      !samples)
    return false;
  return MeasurePhase(samples.Get(), out);
}

// Both channels are measured before anything is stored, so a failure on either adds no points or
// comments for this gas. The means stay in members for ComputeCalibration. A full run appends four
// points, O2 before CO2 for each gas.
bool CalibrateDlg::TakeGas(int gas) {
  OxaventSettingsRecord& record = *document->Record();
  const CalibrationSettings& c = record.calibration;
  const int o2 = record.channels.o2Channel, co2 = record.channels.co2Channel;
  // FlushStart1 is 0 and FlushStart2 is 3, so base + 1 and base + 2 are the sample start and end:
  // indices 1 and 2 for the first gas, 4 and 5 for the second.
  const int base = gas == 0 ? FlushStart1 : FlushStart2;
  PhaseStatistics o2Stats, co2Stats;
  if (!GasStatistics(o2, o2Positions[base + 1], o2Positions[base + 2], o2Stats) ||
      !GasStatistics(co2, co2Positions[base + 1], co2Positions[base + 2], co2Stats)) {
    ShowFailure(IDS_CAL_NO_DATA, MB_ICONEXCLAMATION);
    if (gas == 1) record.calibrated = false;
    return false;
  }
  (gas == 0 ? o2Mean1 : o2Mean2) = o2Stats.mean;
  (gas == 0 ? o2Sdev1 : o2Sdev2) = o2Stats.sdev;
  (gas == 0 ? co2Mean1 : co2Mean2) = co2Stats.mean;
  (gas == 0 ? co2Sdev1 : co2Sdev2) = co2Stats.sdev;

  struct Channel {
    int number;
    const wchar_t* type;
    const PhaseStatistics& stats;
    double percentage;
    const RecordIndex* positions;
  };
  const Channel channels[] = {
      {o2, kO2Units, o2Stats, gas == 0 ? c.firstGasO2Percent : c.secondGasO2Percent, o2Positions},
      {co2, kCO2Units, co2Stats, gas == 0 ? c.firstGasCO2Percent : c.secondGasCO2Percent, co2Positions}};
  ITarvikDocument* host = document->GetTarvikDocument();
  for (const Channel& ch : channels) {
    CalibrationPoint point;
    point.gas = gas;
    point.channel = ch.number;
    point.type = WYK::String(ch.type);
    point.mean = ch.stats.mean;
    point.sdev = ch.stats.sdev;
    point.percentage = ch.percentage;
    const std::pair<unsigned, int> comments[] = {
        {IDS_CAL_FLUSH_START, base}, {IDS_CAL_SAMPLE_START, base + 1}, {IDS_CAL_SAMPLE_END, base + 2}};
    for (const auto& [textId, at] : comments) {
      WYK::String text = LoadModuleString(textId);
      FormatCalibrationText(text, point);
      if (host) host->AddComment(ch.number, &ch.positions[at], text.Rep(), 0);
    }
    record.calibrationPoints.push_back(point);
  }
  return true;
}

CalibrateDlg::LineResult CalibrateDlg::ComputeCalibration() {
  const CalibrationSettings& c = document->Record()->calibration;
  CalibrationLine o2Line, co2Line;
  const bool o2Fits = FitLine(o2Mean1, o2Mean2, c.firstGasO2Percent, c.secondGasO2Percent, o2Line);
  const bool co2Fits = FitLine(co2Mean1, co2Mean2, c.firstGasCO2Percent, c.secondGasCO2Percent, co2Line);
  // Both lines are judged before either conversion is set, so an unusable line on one channel
  // leaves both channels as they were.
  if (!o2Fits || !co2Fits || !SlopeUsable(o2Line.slope) || !SlopeUsable(co2Line.slope)) return LineResult::Unusable;
  const int o2 = o2Channel(), co2 = co2Channel();
  if (!SetConversion(o2, o2Line, o2Mean1, o2Mean2, c.firstGasO2Percent, c.secondGasO2Percent, kO2Units) ||
      !SetConversion(co2, co2Line, co2Mean1, co2Mean2, c.firstGasCO2Percent, c.secondGasCO2Percent, kCO2Units))
    return LineResult::Refused;
  return LineResult::Set;
}

// The new conversion takes its key and input units from the channel's current one, so a channel
// without a conversion gives false. points holds the texts of the two measured values, then of the
// two percentages, in the order CreateConversion receives them.
bool CalibrateDlg::SetConversion(int channel, const CalibrationLine& line, double v1, double v2, double p1,
                                 double p2, const wchar_t* outputUnits) {
  ITarvikChannelInfo* info = document->GetChannelInfo();
  IUnitConversionFactory* factory = GetUnitConversionFactory();
  if (!info || !factory) return false;
  ReleaseInterfacePtr<IUnitConversion> current;
  if (FAILED(info->GetUnitConversion(0, channel, current.Out())) || !current) return false;
  UnitsKey key{};
  IWYKString* input = nullptr;
  if (FAILED(current->GetDetails(&key, &input, nullptr, nullptr))) {
    // On success HostText attaches input; this early return has to release it instead.
    if (input) input->Release();
    return false;
  }
  const std::wstring inputUnits = HostText(input);
  const UnitConversionRecord record{line.slope, line.offset, kUnitConversionLinear, kConversionDigits,
                                    kConversionDisplay};
  std::wstring points[4];
  SIValue(v1, inputUnits).Format(points[0], 3);
  SIValue(v2, inputUnits).Format(points[1], 3);
  points[2] = FormatPercent(p1);
  points[3] = FormatPercent(p2);
  const WYK::String inputText(inputUnits), outputText(outputUnits);
  const WYK::String p[4] = {WYK::String(points[0]), WYK::String(points[1]), WYK::String(points[2]),
                            WYK::String(points[3])};
  ReleaseInterfacePtr<IUnitConversion> made;
  if (FAILED(factory->CreateConversion(0, &key, inputText.Rep(), &record, outputText.Rep(), p[0].Rep(), p[1].Rep(),
                                       p[2].Rep(), p[3].Rep(), 0, made.Out())) ||
      !made)
    return false;
  return SUCCEEDED(info->SetUnitConversion(0, channel, made.Get()));
}

}  // namespace Oxavent
