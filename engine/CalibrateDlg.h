// The two-gas calibration dialog: it has the host record, counts down the
// flush, sample and wait times of two known gases on a 100 ms timer, takes
// the mean and standard deviation of the %O2 and %CO2 channels over each
// sampling phase, writes comments into the recording, and sets on both
// channels the straight line through their two points as a unit conversion.
// Run modally by the document's Run Calibration command.
#pragma once

#include "engine/CalibrationMath.h"
#include "foundation/InterfacePtr.h"
#include "framework/CppEventHandler.h"
#include "framework/EventTable.h"
#include "platform/host/ITarvikDocument.h"
#include "platform/owl/controls.h"
#include "platform/owl/dialog.h"

namespace Oxavent {

class COxaventDoc;

enum CalibrationState : int {
  Ready = 0,
  FlushingFirstGas = 1,
  SamplingFirstGas = 2,
  WaitingForGasSwitch = 3,
  FlushingSecondGas = 4,
  SamplingSecondGas = 5,
  Succeeded = 6,
  Failed = 7,
};

class CalibrateDlg : public OWL::TDialog, public NUXCppEventHandler {
  NUX_DECLARE_EVENT_TABLE(CalibrateDlg, NUXEventHandlerBase)

 public:
  // document: borrowed, must outlive the dialog. A null module means the
  // module's own resources.
  CalibrateDlg(OWL::TWindow* parent, int resourceId, COxaventDoc* document, OWL::TModule* module = nullptr);
  // Stops observing the sampler, stops a recording still going and the timer.
  // Never throws.
  ~CalibrateDlg() override;

  void SetupWindow() override;
  bool DialogProc(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

  CalibrationState State() const { return state; }
  bool IsPaused() const { return paused; }

  // The module's resources as a framework module.
  static OWL::TModule& ResourceModule();

 private:
  // Six record indices of one channel: flush start, sample start and sample
  // end of gas 1, then of gas 2.
  enum Mark { FlushStart1, SampleStart1, SampleEnd1, FlushStart2, SampleStart2, SampleEnd2 };

  void SetUp();
  void CmStart();
  void CmPause();
  void CmSettings();
  void EvTimer();
  void Advance();
  // Statistics, points and comments of gas g (0 or 1); false after a failure.
  bool TakeGas(int gas);
  enum class LineResult { Set, Unusable, Refused };
  LineResult ComputeCalibration();
  bool SetConversion(int channel, const CalibrationLine& line, double v1, double v2, double p1, double p2,
                     const wchar_t* outputUnits);
  bool GasStatistics(int channel, const RecordIndex& start, const RecordIndex& end, PhaseStatistics& out);
  RecordIndex CurrentIndex(int channel);
  void OnHostSampling(int sampling);
  // Ends a run that threw: Failed, status 213, the host stopped.
  void FailAfterError();
  void Finish();
  void SetStatus(unsigned stringId);
  void SetTimeText(const wchar_t* text);
  void ShowFailure(unsigned stringId, UINT icon);
  void StopHostSampling();

  int o2Channel() const;
  int co2Channel() const;

  CalibrationState state = Ready;
  bool paused = false;
  bool hostSampling = false;
  int timerId = 0;
  double elapsed = 0;
  double stepEnd = 0;
  double pausedTotal = 0;
  double startTime = 0;
  double pauseStart = 0, pauseEnd = 0;  // ms
  float o2Mean1 = 0, o2Sdev1 = 0, o2Mean2 = 0, o2Sdev2 = 0;
  float co2Mean1 = 0, co2Sdev1 = 0, co2Mean2 = 0, co2Sdev2 = 0;
  COxaventDoc* document;
  RecordIndex o2Positions[6] = {};
  RecordIndex co2Positions[6] = {};

  OWL::TStatic* statusText;
  OWL::TStatic* timeText;
  OWL::TButton* startButton;
  OWL::TCheckBox* pauseButton;
  OWL::TButton* settingsButton;
  ReleaseInterfacePtr<ISubject> samplerSubject;  // observed from set-up
};

}  // namespace Oxavent
