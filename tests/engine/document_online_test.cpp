// The online road: the stand-in host samples a new block chunk by chunk and the
// document, registered as its data sink, appends a row per complete window.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "host/services/SamplingDriver.h"
#include "platform/win32/messagebox.h"
#include "platform/win32/testhooks/responder.h"
#include "tests/engine/DocFixture.h"

namespace {

using doctest::DocTest;
using win32::testhooks::MessageBoxCalls;

class OnlineTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    GasChannels(L"\u00B0C", 50);  // block 0 recorded earlier
    MakeDoc();
    Settings().enabled = true;
    Settings().subject.weight = 70;
    driver.emplace(rec, &host->Sinks());
    driver->SetChunkSize(300);
    driver->SetSampleInterval(0.01);  // averaging 10 s: windows of 1000 samples
    driver->SetSignal(doctest::GasSignal);
  }
  void TearDown() override {
    driver.reset();
    DocTest::TearDown();
  }
  std::optional<host::SamplingDriver> driver;
};

TEST_F(OnlineTest, RowsAfterTheFourthSeventhAndTenthChunkAndNoneFromAPartWindowAtTheStop) {
  driver->SetRunLength(3999);  // 13 chunks of 300 and one of 99: 999 samples in the last window
  ASSERT_TRUE(driver->Start());
  EXPECT_EQ(driver->Block(), 1);
  VARIANT_BOOL sampling = VARIANT_FALSE;
  Doc()->IsSampling(&sampling);
  EXPECT_EQ(sampling, VARIANT_TRUE);
  EXPECT_TRUE(Doc()->IsOnlinePrepared());
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(Doc()->Processor().WindowLength(), 1000);
  EXPECT_EQ(Doc()->CalcTemperatureUnit(), Oxavent::Celsius);
  EXPECT_EQ(Settings().channels.temperatureChannel, 3);

  std::vector<int> rowsAfter;
  while (driver->IsSampling()) {
    driver->DeliverChunk();
    rowsAfter.push_back(Rows());
  }
  const std::vector<int> expected = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3};
  EXPECT_EQ(rowsAfter, expected);
  EXPECT_EQ(Doc()->NewSampleCount(), 3999);
  Doc()->IsSampling(&sampling);
  EXPECT_EQ(sampling, VARIANT_FALSE);
  EXPECT_FALSE(Doc()->IsOnlinePrepared());
  ASSERT_EQ(Rows(), 3);
  for (int row = 0; row < 3; ++row) ExpectRow(row, 1, row * 1000, 1000, (row + 1) * 10.0);
  EXPECT_TRUE(MessageBoxCalls().empty());

  RecordPosition start{};
  int end = 0;
  static_cast<ITabulatedSettings*>(Doc()->ResultTable())->GetSourceRange(&start, &end);
  EXPECT_EQ(start.offset, 0);
  EXPECT_EQ(start.block, 1);
  EXPECT_EQ(end, INT_MAX);
  EXPECT_EQ(Doc()->Processor().Buffers().Count(), 0u);
}

TEST_F(OnlineTest, ColumnsAreRebuiltAtTheStartWithTheSettingsUnits) {
  Settings().relativeToWeight = true;
  Settings().channels.channelSetup = Oxavent::Manual;
  Settings().channels = {Oxavent::Manual, 0, 1, 2, 3};
  ASSERT_TRUE(driver->Start());
  const wchar_t* names[] = {L"", L"Time", L"VE(BTPS)", L"VO2", L"VCO2", L"RER", L"REE", L"MET"};
  const wchar_t* units[] = {L"", L"s", L"L/min", L"mL/kg/min", L"mL/kg/min", L"", L"kJ/min", L""};
  const LONGLONG tags[] = {-1, -1, 0, 1, 2, 0, 0, 0};
  int count = 0;
  Table()->GetColumnCount(&count);
  ASSERT_EQ(count, 8);
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(ColumnName(c), names[c]);
    EXPECT_EQ(ColumnUnits(c), units[c]);
    EXPECT_EQ(ColumnTag(c), tags[c]);
  }
  for (int i = 0; i < 4; ++i) driver->DeliverChunk();
  ASSERT_EQ(Rows(), 1);
  ExpectRow(0, 1, 0, 1000, 10.0);
  driver->Stop();
}

TEST_F(OnlineTest, RefusalTextNamesTheMissingChannelsWordForWord) {
  host->SetChannelEnabled(1, false);
  host->SetChannelEnabled(3, false);
  EXPECT_FALSE(driver->Start());
  EXPECT_EQ(driver->RefusalText(),
            L"All the required Oxavent channels must be\nenabled to start sampling.\n\n"
            L"%O2 data unavailable. Channel 2 is not enabled.\n"
            L"Temperature data unavailable. Channel 4 is not enabled.\n");
  EXPECT_TRUE(MessageBoxCalls().empty());
  EXPECT_FALSE(Doc()->IsOnlinePrepared());
  EXPECT_EQ(rec->BlockCount(), 1);
}

TEST_F(OnlineTest, CalibrationNeedsNoFlowAndAUnitMismatchOnlyWarns) {
  host->SetChannelEnabled(0, false);
  rec->SetChannelUnits(0, 1, L"%");  // %O2 channel in the wrong units: found by none
  Settings().channels = {Oxavent::Manual, 0, 1, 2, -1};
  EXPECT_FALSE(driver->Start());
  Doc()->SetCalibrating(true);
  rec->SetChannelUnits(0, 0, L"mL/s");
  ASSERT_TRUE(driver->Start());
  const auto calls = MessageBoxCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].caption, L"Oxavent");
  EXPECT_EQ(calls[0].flags, UINT(MB_ICONEXCLAMATION | MB_OK));
  EXPECT_EQ(calls[0].text, L"%O2 channel units of \"%\" do not match the expected units of \"%O2\".\n");
  driver->Stop();
}

TEST_F(OnlineTest, ModuleOffOnlyCountsAndPassesOn) {
  Settings().enabled = false;
  int level = 0;
  Doc()->GetSinkLevel(0, 0, 0, &level);
  EXPECT_EQ(level, INT_MIN);
  VARIANT_BOOL answer = 7;
  IWYKString* text = nullptr;
  host->SetChannelEnabled(1, false);
  EXPECT_EQ(Doc()->CheckStart(&text, &answer), S_OK);
  EXPECT_EQ(answer, 7);
  EXPECT_EQ(text, nullptr);
  ASSERT_TRUE(driver->Start());
  VARIANT_BOOL sampling = VARIANT_FALSE;
  Doc()->IsSampling(&sampling);
  EXPECT_EQ(sampling, VARIANT_TRUE);
  EXPECT_EQ(Doc()->Processor().WindowLength(), 0);  // never set up
  for (int i = 0; i < 5; ++i) driver->DeliverChunk();
  EXPECT_EQ(Doc()->NewSampleCount(), 1500);
  EXPECT_EQ(Rows(), 0);
  // Switched on in the middle of the run: nothing until the next start.
  Settings().enabled = true;
  for (int i = 0; i < 5; ++i) driver->DeliverChunk();
  EXPECT_EQ(Rows(), 0);
  driver->Stop();
  Doc()->GetSinkLevel(0, 0, 0, &level);
  EXPECT_EQ(level, 100);  // the table's answer
}

// A channel number from a corrupt or foreign document refuses the start and
// opens no enumerator.
TEST_F(OnlineTest, StoredChannelsOutsideTheHostAreRefused) {
  Settings().channels = {Oxavent::Manual, -3, 4, 1, -5};
  EXPECT_FALSE(driver->Start());
  EXPECT_EQ(driver->RefusalText(),
            L"All the required Oxavent channels must be\nenabled to start sampling.\n\n"
            L"Flow data unavailable. No suitable channel detected.\n"
            L"%O2 data unavailable. Channel 5 is not enabled.\n"
            L"Temperature data unavailable. No suitable channel detected.\n");
  // Started anyway by a host that doesn't ask: Reset fails and no row is made.
  Doc()->StartSampling(0, nullptr, 0, SamplingStartRecord{}, nullptr, 0, 0);
  EXPECT_EQ(Doc()->Processor().Buffers().Count(), 0u);
  Doc()->NewData(0);
  Doc()->StopSampling(0, nullptr);
  EXPECT_EQ(Rows(), 0);
}

// The host fails to say which block it records or at what interval: nothing
// is computed, rather than rows from the block recorded before (3000 samples
// here, three windows' worth).
TEST_F(DocTest, AStartWithoutTheRecordedBlockOrItsIntervalMakesNoRows) {
  GasChannels(L"\u00B0C", 3000);
  MakeDoc();
  Settings().enabled = true;
  for (auto failing : {host::Recording::Operation::LastBlock, host::Recording::Operation::ChannelSampleInterval}) {
    host::SamplingDriver driver(rec, &host->Sinks());
    driver.SetChunkSize(500);
    driver.SetSampleInterval(0.01);
    driver.SetSignal(doctest::GasSignal);
    driver.SetRunLength(2000);
    rec->SetFailure(failing, E_FAIL);
    ASSERT_TRUE(driver.Start());
    rec->SetFailure(failing, S_OK);
    while (driver.IsSampling()) driver.DeliverChunk();
    EXPECT_EQ(Rows(), 0) << int(failing);
  }
}

}  // namespace
