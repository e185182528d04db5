// The host program reads the module's result table through its record data;
// a failure of the data is the read's answer, never a shorter table.
#include <gtest/gtest.h>

#include "host/oxhost/ResultTable.h"
#include "host/services/ComPtr.h"
#include "host/services/Recording.h"

namespace {

using host::Recording;

// Fills a recording in memory with three channels of 600 samples and reads it back through
// ReadResultTable. The first channel, without a name, must be dropped from the table. Failures are
// then switched on in the same recording, one operation at a time, to check the returned code and
// the caller's table.
class ReadResults : public ::testing::Test {
 protected:
  void SetUp() override {
    data = host::ComPtr<Recording>::Adopt(Recording::Create());
    data->AddChannel(L"", L"");  // the row numbers
    data->AddChannel(L"VO2", L"L/min");
    data->AddChannel(L"RER", L"");
    const int b = data->AddBlock(1.0);
    std::vector<float> many(600);  // more than one read's worth
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = float(i);
    data->AppendSamples(b, 0, many.data(), many.size());
    data->AppendSamples(b, 1, many.data(), many.size());
    data->AppendSamples(b, 2, many.data(), many.size());
  }
  host::ComPtr<Recording> data;
};

TEST_F(ReadResults, NamedChannelsWithTheirUnitsAndEverySample) {
  oxhost::ResultTable table;
  ASSERT_EQ(oxhost::ReadResultTable(data.Get(), &table), S_OK);
  EXPECT_EQ(table.names, (std::vector<std::wstring>{L"VO2", L"RER"}));
  EXPECT_EQ(table.units, (std::vector<std::wstring>{L"L/min", L""}));
  ASSERT_EQ(table.Rows(), 600);
  // Column 1 is RER, the recording's channel 2, since the unnamed channel is left out; sample i
  // holds the value i, so the last is 599.
  EXPECT_EQ(table.columns[1][599], 599.0f);
}

TEST_F(ReadResults, AFailureOfTheDataIsTheAnswerAndLeavesTheTable) {
  for (auto failing : {Recording::Operation::ChannelCount, Recording::Operation::ChannelUnits,
                       Recording::Operation::Enumerator}) {
    oxhost::ResultTable table;
    table.names = {L"kept"};
    data->SetFailure(failing, E_OUTOFMEMORY);
    EXPECT_EQ(oxhost::ReadResultTable(data.Get(), &table), E_OUTOFMEMORY) << int(failing);
    // The name set beforehand must survive, so a failed read may not clear or partly fill the
    // caller's table.
    EXPECT_EQ(table.names, std::vector<std::wstring>{L"kept"});
    // Clears this failure, so the next round meets only its own.
    data->SetFailure(failing, S_OK);
  }
  EXPECT_EQ(oxhost::ReadResultTable(nullptr, nullptr), E_POINTER);
}

}  // namespace
