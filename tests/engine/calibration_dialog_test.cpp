// Whole calibrations run through the dialog on the virtual clock, as a person
// runs them: the host records two gases flowing through analysers that give
// volts; the dialog counts down, writes its comments, stores its points and
// sets the conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/CalibrateDlg.h"
#include "engine/CalibrationText.h"
#include "engine/ModuleMessage.h"
#include "platform/host/TarvikDocEvents.h"
#include "platform/win32/messagebox.h"
#include "platform/win32/testhooks/clock_hooks.h"
#include "platform/win32/testhooks/queue_hooks.h"
#include "platform/win32/testhooks/responder.h"
#include "platform/win32/testhooks/screenshot_hooks.h"
#include "resources/resource.h"
#include "tests/engine/DocFixture.h"

namespace {

using namespace win32::testhooks;
using Oxavent::CalibrateDlg;

// Runs the calibration dialog against a simulated host whose live source gives one pair of
// voltages, then another. The fixture records a first block, sets five phases of 2 s and queues a
// script that presses the dialog's buttons and advances the virtual clock once the dialog is idle.
// Tests then compare the texts, points, comments, conversions and message boxes left behind.
// Scripts must close the dialog themselves, since Execute returns only after that; the last test
// checks the text formatting without a dialog.
struct Gas {
  float o2;
  float co2;
};

// Reads at most 255 characters; the buffer starts zeroed, so an item that gives nothing reads as
// empty.
std::wstring ItemText(HWND dialog, int id) {
  wchar_t text[256] = {};
  GetWindowTextW(GetDlgItem(dialog, id), text, 256);
  return text;
}

// Sends the click as a message straight to the dialog, so its handler has finished when this
// returns. Whether the button is enabled is not asked; tests check that with Enabled.
void Press(HWND dialog, int id) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// Adds the gas source, the scripted dialog run and the filtered views of comments and message
// boxes to the document fixture.
class CalibrationTest : public doctest::DocTest {
 protected:
  // Flow, O2 and CO2 channels, the gases read in volts; one block recorded
  // already. The live source gives gas 1 up to sample `switchAt`, then gas 2,
  // each with an alternating noise of `noise` volts; every phase lasts 2 s.
  void SetUpGases(Gas first, Gas second, double interval = 0.1, float noise = 0.001f, int switchAt = 50) {
    rec->AddChannel(L"Flow", L"L/s");
    rec->AddChannel(L"O2", L"V");
    rec->AddChannel(L"CO2", L"V");
    // This block becomes block 0, so a calibration run afterwards records into block 1.
    const int b = rec->AddBlock(interval);
    for (int c = 0; c < 3; ++c) {
      std::vector<float> v(10, 0.25f);
      rec->AppendSamples(b, c, v.data(), v.size());
    }
    MakeDoc();
    auto& s = Settings();
    s.enabled = true;
    // The indices 0, 1 and 2 are the Flow, O2 and CO2 channels in the order they were added above.
    s.channels = {Oxavent::Manual, 0, 1, 2, -1};
    // With all five phases at 2 s the first gas is sampled from 2 s to 4 s and the second from 8 s
    // to 10 s. A whole run therefore takes 10 s, and advancing the clock by 10500 ms passes its
    // end.
    s.calibration.firstGasFlushTime = 2;
    s.calibration.firstGasSampleTime = 2;
    s.calibration.gasSwitchWaitTime = 2;
    s.calibration.secondGasFlushTime = 2;
    s.calibration.secondGasSampleTime = 2;
    host::HostDocument::LiveSource source;
    source.interval = interval;
    source.chunk = 1;
    // Captures by value because the host keeps calling the signal after this method has returned.
    source.signal = [=](int channel, int position) {
      // At 0.1 s per sample the default switch at position 50 comes at 5 s, in the middle of the
      // wait between the gases (4 s to 6 s), so neither sampling phase sees a mixture.
      const Gas& g = position < switchAt ? first : second;
      // Even positions get minus the noise and odd ones plus, so over an even number of samples
      // the mean is the gas's own voltage.
      const float wobble = position % 2 ? noise : -noise;
      return channel == 1 ? g.o2 + wobble : channel == 2 ? g.co2 + wobble : 0.0f;
    };
    host->SetLiveSource(source);
  }

  // Runs the dialog; `script` acts on it as a person would, once.
  INT_PTR Run(CalibrateDlg& dlg, std::function<void(HWND)> script) {
    // The step runs when the dialog's loop goes idle, inside Execute below, so capturing the
    // script by reference holds. The script has to end the dialog, by its Close button or
    // EndDialog.
    QueueIdleStep([&](const IdleLoop& loop) {
      if (loop.kind == IdleLoop::Dialog) script(loop.window);
      return IdleResult::Acted;
    });
    return dlg.Execute();
  }

  // The comments written into the calibration's block, as "channel offset text".
  std::vector<std::wstring> Comments() {
    // Each entry is the channel, then block:offset, then the text, as in "2 1:40 ..." for channel
    // 2, block 1, sample 40.
    std::vector<std::wstring> out;
    for (const auto& c : rec->Comments())
      out.push_back(std::to_wstring(c.channel) + L" " + std::to_wstring(c.block) + L":" + std::to_wstring(c.offset) +
                    L" " + c.text);
    return out;
  }
  // The calibration's own message boxes (the module's channel check also
  // warns that the gas channels read volts when the host starts).
  std::vector<MessageBoxCall> Boxes() {
    std::vector<MessageBoxCall> out;
    // Filters by caption, so a calibration box with another caption would not be counted here.
    for (const MessageBoxCall& call : MessageBoxCalls())
      if (call.caption == L"Calibration Failure") out.push_back(call);
    return out;
  }
};

// Follows one successful run from the ready text to the stored conversions, with the button states
// checked halfway through.
TEST_F(CalibrationTest, TwoGasesGiveTheLinesOfBothChannelsWithTheirCommentsAndPoints) {
  SetUpGases({0.5f, 0.2f}, {1.0f, 1.0f});
  CalibrateDlg dlg(nullptr, IDD_CALIBRATION, Doc());
  std::wstring ready, during, done, start, time;
  bool pauseWhileSampling = true, settingsDuring = true;
  const INT_PTR result = Run(dlg, [&](HWND d) {
    ready = ItemText(d, IDC_CAL_STATUS);
    Press(d, IDC_CAL_START);
    // 3 s is the 2 s flush plus 1 s of the 2 s sampling phase, so the time item shows the 1.0 s
    // that remains.
    AdvanceClock(3000);  // sampling the first gas
    during = ItemText(d, IDC_CAL_STATUS);
    time = ItemText(d, IDC_CAL_TIME);
    pauseWhileSampling = Enabled(d, IDC_CAL_PAUSE);
    settingsDuring = Enabled(d, IDC_CAL_SETTINGS);
    // Brings the total to 10.5 s, half a second past the last phase.
    AdvanceClock(7500);
    done = ItemText(d, IDC_CAL_STATUS);
    start = ItemText(d, IDC_CAL_START);
    WriteWindowPng(d, (::testing::TempDir() + "calibration_dialog.png").c_str());
    // The same button serves as Start, Stop, Restart and Close, depending on the state of the run.
    Press(d, IDC_CAL_START);  // Close
  });
  // Closing returns IDCANCEL even after a success; State tells the outcome.
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(ready, L"Ready to calibrate.");
  EXPECT_EQ(during, L"Sampling first gas...");
  EXPECT_EQ(time, L"1.0s");
  EXPECT_FALSE(pauseWhileSampling);
  EXPECT_FALSE(settingsDuring);
  EXPECT_EQ(done, L"Calibration successful.");
  EXPECT_EQ(start, L"Close");
  EXPECT_EQ(dlg.State(), Oxavent::Succeeded);
  EXPECT_TRUE(Boxes().empty());

  // Slope -9.86 and offset 25.86 for O2, the line through (0.2, 0.03) and (1.0, 4.0) for CO2.
  const host::Recording::Conversion* o2 = rec->ChannelConversion(1);
  const host::Recording::Conversion* co2 = rec->ChannelConversion(2);
  ASSERT_TRUE(o2 && co2);
  // The line through (0.5 V, 20.93 %) and (1.0 V, 16 %): the slope is (16 - 20.93) / 0.5 = -9.86
  // and the offset 20.93 + 9.86 * 0.5 = 25.86.
  EXPECT_NEAR(o2->slope, -9.86, 1e-5);
  EXPECT_NEAR(o2->offset, 25.86, 1e-5);
  EXPECT_EQ(o2->outputUnits, L"%O2");
  // The same for CO2: 3.97 % over 0.8 V gives a slope of 4.9625 and an offset of 0.03 - 0.9925 =
  // -0.9625.
  EXPECT_NEAR(co2->slope, 3.97 / 0.8, 1e-5);
  EXPECT_NEAR(co2->offset, 0.03 - 0.2 * 3.97 / 0.8, 1e-5);
  EXPECT_EQ(co2->outputUnits, L"%CO2");

  const auto& points = Settings().calibrationPoints;
  ASSERT_EQ(points.size(), 4u);
  EXPECT_TRUE(Settings().calibrated);
  struct Want {
    int gas, channel;
    const wchar_t* type;
    double mean, percentage;
  };
  // The points are stored gas by gas, and within a gas O2 before CO2.
  const Want want[] = {{0, 1, L"%O2", 0.5, 20.93}, {0, 2, L"%CO2", 0.2, 0.03}, {1, 1, L"%O2", 1.0, 16.0},
                       {1, 2, L"%CO2", 1.0, 4.0}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(points[i].gas, want[i].gas) << i;
    EXPECT_EQ(points[i].channel, want[i].channel) << i;
    EXPECT_EQ(std::wstring(points[i].type.CStr()), want[i].type) << i;
    EXPECT_NEAR(points[i].mean, want[i].mean, 1e-6) << i;
    // Each sample lies 0.001 V from the mean, so the squares sum to 20 * 0.001^2. Dividing by n -
    // 1 = 19 before the root gives about 0.001026 V, which the comment texts round to 1 mV.
    EXPECT_NEAR(points[i].sdev, 0.001 * std::sqrt(20.0 / 19.0), 1e-6) << i;  // 20 samples of +-1 mV
    EXPECT_EQ(points[i].percentage, want[i].percentage) << i;
  }

  // Every 2 s at 10 samples per second in block 1 (block 0 was recorded before).
  const std::vector<std::wstring> comments = {
      L"1 1:0 Oxavent Calibration: Start flushing first %O2 gas.",
      L"1 1:20 Oxavent Calibration: Start sampling first %O2 concentration.",
      L"1 1:40 Oxavent Calibration: Finished sampling first %O2 concentration. 500. +/- 1 mV converted to 20.93 %O2.",
      L"2 1:0 Oxavent Calibration: Start flushing first %CO2 gas.",
      L"2 1:20 Oxavent Calibration: Start sampling first %CO2 concentration.",
      L"2 1:40 Oxavent Calibration: Finished sampling first %CO2 concentration. 200. +/- 1 mV converted to 0.03 %CO2.",
      L"1 1:60 Oxavent Calibration: Start flushing second %O2 gas.",
      L"1 1:80 Oxavent Calibration: Start sampling second %O2 concentration.",
      L"1 1:100 Oxavent Calibration: Finished sampling second %O2 concentration. 1.000 +/- 0.001 V converted to 16.00 %O2.",
      L"2 1:60 Oxavent Calibration: Start flushing second %CO2 gas.",
      L"2 1:80 Oxavent Calibration: Start sampling second %CO2 concentration.",
      L"2 1:100 Oxavent Calibration: Finished sampling second %CO2 concentration. 1.000 +/- 0.001 V converted to 4.00 %CO2.",
  };
  // The order counts as well: the entries go by gas and then by channel, not by time, so O2's
  // sample 40 stands before CO2's sample 0. Offsets step by 20, as 2 s at 0.1 s per sample.
  EXPECT_EQ(Comments(), comments);

  // The host stopped recording; the block reads in percent through the lines,
  // and in volts with the key of the channel's conversion.
  EXPECT_FALSE(host->Driver()->IsSampling());
  ReleaseInterfacePtr<IEnumFloatEx> percent;
  // Reads the single sample 20 of block 1. Its position is even, so the source gave 0.5 - 0.001 =
  // 0.499 V, which the line turns into about 20.94 %.
  ASSERT_EQ(rec->CreateEnumerator(0, 1, {20, 1}, 21, 0, percent.Out()), S_OK);
  float v = 0;
  int got = 0;
  percent->Next(1, &v, &got);
  EXPECT_NEAR(v, -9.86f * 0.499f + 25.86f, 1e-4);
}

// Starts the calibration through the document's command handler instead of building the dialog,
// and looks at the document's state both during the run and after it.
TEST_F(CalibrationTest, RunCalibrationCommandLendsTheDialogTheHostWindowAndDoesNotNeedTheFlowChannel) {
  SetUpGases({0.5f, 0.2f}, {1.0f, 1.0f});
  host->SetChannelEnabled(0, false);  // no flow while calibrating
  ReleaseInterfacePtr<INUXCommandHandler> commands;
  Doc()->QueryInterface(uuidof<INUXCommandHandler>(), reinterpret_cast<void**>(commands.Out()));
  ASSERT_TRUE(commands);
  HWND lent = nullptr;
  bool calibrating = false;
  std::wstring done;
  // Runs inside the command's modal loop, so it sees the host window and the calibrating flag as
  // they stand while the dialog is open.
  QueueIdleStep([&](const IdleLoop& loop) {
    lent = Doc()->HostWindow();
    calibrating = Doc()->IsCalibrating();
    Press(loop.window, IDC_CAL_START);
    AdvanceClock(10500);
    done = ItemText(loop.window, IDC_CAL_STATUS);
    Press(loop.window, IDC_CAL_START);
    return IdleResult::Acted;
  });
  // Taken before the command runs; the queued step has not been called yet at this point.
  const HWND before = Doc()->HostWindow();
  // Returns only after the step has pressed Close, so the checks below see the state after the
  // dialog.
  ASSERT_EQ(commands->Execute(DocObjIdClass<0>::Get() | 3), S_OK);
  EXPECT_NE(lent, before);
  EXPECT_TRUE(calibrating);
  EXPECT_EQ(done, L"Calibration successful.");
  // The window lent for the dialog must be given back when the command ends.
  EXPECT_EQ(Doc()->HostWindow(), before);
  EXPECT_FALSE(Doc()->IsCalibrating());

  // A calibration alone is a change: the points are stored with the host document.
  Doc()->OnEvent(nullptr, kTarvikStoreObjectsEvent, 0, nullptr);
  int stored = 0;
  // Counts the objects the document put into the host's store in answer to the event.
  host->GetStore().ForEach([&](DWORD, IPersistObject*) { ++stored; });
  EXPECT_EQ(stored, 1);
}

// Unusable lines fail with 219 and keep the points and comments of both gases.
TEST_F(CalibrationTest, LinesWithoutResolutionFailAndKeepThePointsAndComments) {
  struct Case {
    const char* name;
    Gas first, second;
  };
  // The first case gives O2 the same voltage for both gases, so its line has no voltage difference
  // to divide by. The other two leave O2 usable and choose the second CO2 voltage so that 3.97 %
  // over it gives the named slope: 7940 V for 0.0005 and about 2.6 mV for 1500.
  const Case cases[] = {
      {"equal O2 means", {1.0f, 0.2f}, {1.0f, 1.0f}},
      {"CO2 slope 0.0005", {0.5f, 0.0f}, {1.0f, 3.97f / 0.0005f}},
      {"CO2 slope 1500", {0.5f, 0.0f}, {1.0f, 3.97f / 1500.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework calls SetUp and TearDown once around the whole test, so each case rebuilds the
    // document by hand. The last case is torn down by the framework.
    TearDown();
    ResetResponder();
    SetUp();
    // Without noise the means equal the given voltages, so the slopes are the intended ones.
    SetUpGases(c.first, c.second, 0.1, 0.0f);
    CalibrateDlg dlg(nullptr, IDD_CALIBRATION, Doc());
    std::wstring status, start;
    Run(dlg, [&](HWND d) {
      Press(d, IDC_CAL_START);
      AdvanceClock(10500);
      status = ItemText(d, IDC_CAL_STATUS);
      start = ItemText(d, IDC_CAL_START);
      // The button now reads Restart and would begin another run, so the dialog is ended directly.
      EndDialog(d, IDCANCEL);
    });
    EXPECT_EQ(status, L"Calibration has failed.");
    EXPECT_EQ(start, L"Restart");
    // A failed run goes back to Ready, which lets the same dialog start again.
    EXPECT_EQ(dlg.State(), Oxavent::Ready);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"The calculated calibration parameters do not provide sufficient resolution.");
    EXPECT_EQ(boxes[0].caption, L"Calibration Failure");
    EXPECT_EQ(boxes[0].flags & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
    // Two gases on two channels give 4 points, and three comments for each of them make the 12
    // below. They stay although the calibrated flag is not set.
    EXPECT_EQ(Settings().calibrationPoints.size(), 4u);
    EXPECT_FALSE(Settings().calibrated);
    EXPECT_EQ(rec->Comments().size(), 12u);
    // One unusable line keeps both conversions from being set, also that of the channel whose own
    // line was good.
    EXPECT_EQ(rec->ChannelConversion(1), nullptr);
    EXPECT_EQ(rec->ChannelConversion(2), nullptr);
    EXPECT_FALSE(host->Driver()->IsSampling());
  }
}

// Checks that an interval of up to 1 s lets the dialog open, while 2 s, or none at all, is refused
// with a message box.
TEST_F(CalibrationTest, SampleIntervalIsCheckedAtSetUp) {
  struct Case {
    double interval;  // 0: none can be read
    bool refused;
  };
  for (const Case c : {Case{0.5, false}, Case{1.0, false}, Case{2.0, true}, Case{0.0, true}}) {
    SCOPED_TRACE(c.interval);
    TearDown();
    ResetResponder();
    // A refused case leaves its idle step queued, since no dialog came up to run it. Without the
    // reset the next case would run that step, which refers to a variable that no longer exists.
    ResetQueues();
    SetUp();
    rec->AddChannel(L"O2", L"V");
    rec->AddChannel(L"CO2", L"V");
    MakeDoc();
    // No block is recorded in this test, so without a live source there is no interval to be read.
    if (c.interval > 0) {
      host::HostDocument::LiveSource source;
      source.interval = c.interval;
      host->SetLiveSource(source);
    }
    CalibrateDlg dlg(nullptr, IDD_CALIBRATION, Doc());
    bool shown = false;
    QueueIdleStep([&](const IdleLoop&) {
      shown = true;
      return IdleResult::Finish;
    });
    // Both outcomes return IDCANCEL; only whether the idle step ran tells a refusal from a dialog
    // that was shown.
    EXPECT_EQ(dlg.Execute(), IDCANCEL);
    EXPECT_EQ(shown, !c.refused);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(boxes[0].text, L"The sampling rate is not high enough to gather sufficient calibration data.");
      EXPECT_EQ(boxes[0].caption, L"Calibration Failure");
      // This refusal carries the error icon, while the failures during a run carry the exclamation
      // mark.
      EXPECT_EQ(boxes[0].flags & MB_ICONMASK, UINT(MB_ICONHAND));
    }
  }
}

// The module's own start check refuses without an enabled %O2 channel: the
// host does not record and the dialog closes.
TEST_F(CalibrationTest, AHostThatRefusesToRecordClosesTheDialog) {
  SetUpGases({0.5f, 0.2f}, {1.0f, 1.0f});
  // Channel 1 is the O2 channel of the settings.
  host->SetChannelEnabled(1, false);
  CalibrateDlg dlg(nullptr, IDD_CALIBRATION, Doc());
  bool stillOpen = false;
  QueueIdleStep([&](const IdleLoop& loop) {
    Press(loop.window, IDC_CAL_START);
    return IdleResult::Acted;
  });
  // Reached only if the dialog goes idle again after Start. It then finishes the loop, so a dialog
  // that wrongly stays open fails the test instead of hanging it.
  QueueIdleStep([&](const IdleLoop&) {
    stillOpen = true;
    return IdleResult::Finish;
  });
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  EXPECT_FALSE(stillOpen);
  // The one block is the one recorded by SetUpGases.
  EXPECT_EQ(rec->BlockCount(), 1);  // nothing recorded
}

TEST_F(CalibrationTest, PauseHoldsTheFlushCountDownAndIsNotCounted) {
  SetUpGases({0.5f, 0.2f}, {1.0f, 1.0f});
  // Held by pointer so that the test can destroy the dialog object and look at the host
  // afterwards.
  auto dlg = std::make_unique<CalibrateDlg>(nullptr, IDD_CALIBRATION, Doc());
  std::wstring pausedText, heldTime, afterTime, pauseLabel, status;
  Run(*dlg, [&](HWND d) {
    Press(d, IDC_CAL_START);
    AdvanceClock(1000);  // 1 s of the 2 s flush
    Press(d, IDC_CAL_PAUSE);
    pauseLabel = ItemText(d, IDC_CAL_PAUSE);
    pausedText = ItemText(d, IDC_CAL_TIME);
    // 5 s is far more than the 1 s of flushing left, so a countdown that kept running would have
    // changed the phase.
    AdvanceClock(5000);
    heldTime = ItemText(d, IDC_CAL_TIME);
    Press(d, IDC_CAL_PAUSE);
    AdvanceClock(500);
    afterTime = ItemText(d, IDC_CAL_TIME);
    status = ItemText(d, IDC_CAL_STATUS);
    EndDialog(d, IDCANCEL);
  });
  EXPECT_EQ(pauseLabel, L"Continue");
  EXPECT_EQ(heldTime, pausedText);
  EXPECT_EQ(afterTime, L"0.5s");  // 1.5 s counted, the 5 s paused not
  EXPECT_EQ(status, L"Flushing first gas...");
  // The second press of Pause ended the pause.
  EXPECT_FALSE(dlg->IsPaused());
  // Ending the dialog window alone leaves the host recording; the destructor of the dialog object
  // is what stops it.
  EXPECT_TRUE(host->Driver()->IsSampling());
  dlg.reset();
  EXPECT_FALSE(host->Driver()->IsSampling());  // the dialog's end stopped the host
}

TEST_F(CalibrationTest, StopFailsTheRunAndStartAfterAFailureBeginsAfresh) {
  SetUpGases({0.5f, 0.2f}, {1.0f, 1.0f});
  CalibrateDlg dlg(nullptr, IDD_CALIBRATION, Doc());
  // Three leftovers differ in number from the two points a first gas gives, so the count after
  // Stop shows that Start dropped them.
  Settings().calibrationPoints.resize(3);  // an earlier run's
  std::wstring stopped, restart, again;
  size_t pointsAfterStop = 0, pointsAfterRestart = 9;
  bool samplingAfterStop = true;
  Run(dlg, [&](HWND d) {
    Press(d, IDC_CAL_START);
    // Sampling of the first gas ended at 4 s, so at 5 s the run is in the wait for the second,
    // with one O2 and one CO2 point stored.
    AdvanceClock(5000);  // gas 1 taken: 2 points
    Press(d, IDC_CAL_START);  // Stop
    stopped = ItemText(d, IDC_CAL_STATUS);
    restart = ItemText(d, IDC_CAL_START);
    samplingAfterStop = host->Driver()->IsSampling();
    pointsAfterStop = Settings().calibrationPoints.size();
    Press(d, IDC_CAL_START);  // Restart
    // Read before the clock moves again: Restart itself empties the points. The variable starts at
    // 9 so that the expected 0 must come from here.
    pointsAfterRestart = Settings().calibrationPoints.size();
    again = ItemText(d, IDC_CAL_STATUS);
    EndDialog(d, IDCANCEL);
  });
  EXPECT_EQ(stopped, L"Calibration has failed.");
  EXPECT_EQ(restart, L"Restart");
  EXPECT_FALSE(samplingAfterStop);
  EXPECT_EQ(pointsAfterStop, 2u);
  EXPECT_EQ(pointsAfterRestart, 0u);
  EXPECT_EQ(again, L"Flushing first gas...");
  // Block 0 from SetUpGases, block 1 from the stopped run and block 2 from the restarted one.
  EXPECT_EQ(rec->BlockCount(), 3);  // a new block for the new run
}

TEST_F(CalibrationTest, APhaseOfOneSampleFailsWithInsufficientData) {
  SetUpGases({0.5f, 0.2f}, {1.0f, 1.0f});
  // The standard deviation divides by n - 1, which is zero for a single sample.
  Settings().calibration.firstGasSampleTime = 0;  // over at the next tick: one sample
  CalibrateDlg dlg(nullptr, IDD_CALIBRATION, Doc());
  std::wstring status;
  Run(dlg, [&](HWND d) {
    Press(d, IDC_CAL_START);
    // Covers the 2 s flush and the tick that ends the sampling phase.
    AdvanceClock(2500);
    status = ItemText(d, IDC_CAL_STATUS);
    EndDialog(d, IDCANCEL);
  });
  EXPECT_EQ(status, L"Calibration has failed.");
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Insufficient data is available for calibration.");
  EXPECT_EQ(boxes[0].flags & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
  // The failed gas leaves neither points nor comments, not even the one for the start of its
  // flush.
  EXPECT_TRUE(Settings().calibrationPoints.empty());
  EXPECT_TRUE(rec->Comments().empty());
  EXPECT_EQ(rec->ChannelConversion(1), nullptr);
}

// Whatever a handler meets that throws ends the run as a failure, inside the dialog.
TEST_F(CalibrationTest, AFaultInsideAHandlerEndsTheRunAsFailed) {
  // Equal O2 voltages make the run fail at its end, which is where the message box comes up.
  SetUpGases({1.0f, 0.2f}, {1.0f, 1.0f}, 0.1, 0.0f);  // ends with a message box, which throws here
  SetMessageBoxObserver([](const MessageBoxCall&) { throw std::runtime_error("broken"); });
  CalibrateDlg dlg(nullptr, IDD_CALIBRATION, Doc());
  std::wstring status, start;
  Run(dlg, [&](HWND d) {
    Press(d, IDC_CAL_START);
    AdvanceClock(10500);
    status = ItemText(d, IDC_CAL_STATUS);
    start = ItemText(d, IDC_CAL_START);
    EndDialog(d, IDCANCEL);
  });
  // Taken off again before the checks, so that later message boxes do not throw.
  SetMessageBoxObserver(nullptr);
  EXPECT_EQ(status, L"Calibration has failed.");
  EXPECT_EQ(start, L"Restart");
  EXPECT_FALSE(host->Driver()->IsSampling());
}

TEST(CalibrationText, FillsThePlaceholdersOfAPoint) {
  struct Case {
    double mean, sdev, percentage;
    const wchar_t* type;
    const wchar_t* want;
  };
  // The mean is shown to the decimal place of the deviation's first digit: 0.0021 V rounds to 2
  // mV, so 0.5012 V becomes "501." mV, and 0.00012 V gives 1.2346 V. Means of 0.5012 V are written
  // in mV, those of 1.23456 V in V. Percentages have two decimals, and -0.004 must come out as
  // 0.00 without a minus sign.
  const Case cases[] = {
      {0.5012, 0.0021, 4, L"%CO2", L"Channel 1 (%CO2). 501. +/- 2 mV converted to 4.00 %CO2."},
      {0.5012, 0.0021, 0.004, L"%CO2", L"Channel 1 (%CO2). 501. +/- 2 mV converted to 0.00 %CO2."},
      {0.5012, 0.0021, -0.004, L"%CO2", L"Channel 1 (%CO2). 501. +/- 2 mV converted to 0.00 %CO2."},
      {1.23456, 0.00012, 20.93, L"%O2", L"Channel 1 (%O2). 1.2346 +/- 0.0001 V converted to 20.93 %O2."},
      {0.0, 0.0, 16, L"", L"Channel 1 (). 0. +/- 0 V converted to 16.00."},
  };
  for (const Case& c : cases) {
    Oxavent::CalibrationPoint p;
    p.channel = 1;
    p.type = WYK::String(c.type);
    p.mean = c.mean;
    p.sdev = c.sdev;
    p.percentage = c.percentage;
    // Loaded anew for each case because the formatting replaces the placeholders in the string
    // itself.
    WYK::String text = Oxavent::LoadModuleString(IDS_CAL_POINT_LINE);
    Oxavent::FormatCalibrationText(text, p);
    EXPECT_EQ(std::wstring(text.CStr()), c.want);
  }
}

}  // namespace
