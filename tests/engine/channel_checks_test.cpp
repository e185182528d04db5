/*
 * Checks how gas channels are found by their unit strings, and how unavailable channels and wrong
 * units are reported. Each test builds a small recording in a ChecksHost, assigns channel numbers
 * and calls the Oxavent functions. Results come back in the changed ChannelSettings, in a text, or
 * as message boxes recorded by the test responder. Offline, the findings share one warning box;
 * online, the availability check hands its text to the caller, who must release it. Settings count
 * channels from 0, while the lines about disabled channels count from 1.
 */
#include "engine/ChannelChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/services/HostString.h"
#include "platform/win32/messagebox.h"
#include "platform/win32/testhooks/responder.h"
#include "tests/engine/ChecksHost.h"

namespace {

using checkstest::ChecksHost;
using Oxavent::ChannelSettings;
using Oxavent::EnvironmentSettings;
using win32::testhooks::MessageBoxCalls;

// Copies by length rather than up to a terminator, so the comparison covers the full string.
std::wstring Text(const WYK::String& s) { return std::wstring(s.CStr(), std::size_t(s.GetLength())); }

class ChannelChecksTest : public testing::Test {
 protected:
  // Channels with these units in one block.
  void Channels(const std::vector<std::wstring>& units) {
    // The position in units becomes the channel number that Assigned and the expectations use, so
    // the order of the list matters.
    for (std::size_t i = 0; i < units.size(); ++i) doc.recording->AddChannel(L"C" + std::to_wstring(i), units[i]);
    doc.recording->AddBlock(0.01);
  }
  // flow 0, %O2 1, %CO2 2, temperature 3 in °C.
  void GasChannels() { Channels({L"L/s", L"%O2", L"%CO2", L"\u00B0C"}); }
  // Takes the numbers in the column order of the case tables and checks nothing, so a test can
  // pass -3 or a number past the last channel. Here -1 stands for no temperature channel.
  ChannelSettings Assigned(int flow, int o2, int co2, int temperature) {
    ChannelSettings c;
    c.flowChannel = flow;
    c.o2Channel = o2;
    c.co2Channel = co2;
    c.temperatureChannel = temperature;
    return c;
  }

  // googletest builds a new fixture for each test, so the disabled set, the selection and the list
  // of channels asked about start fresh.
  ChecksHost doc;
};

// Units must match exactly, including case and trailing spaces, and the lowest matching channel
// wins. The result is true only when flow, %O2 and %CO2 are all found; temperature is optional. A
// gas or flow number without a match keeps its old value, while temperature falls to -1.
TEST_F(ChannelChecksTest, DetectionByUnits) {
  struct Case {
    std::vector<std::wstring> units;
    bool found;
    int flow, o2, co2, temperature;
  };
  // Before detection: flow 7, %O2 8, %CO2 9, temperature 6.
  const Case cases[] = {
      {{L"%CO2", L"%O2", L"L/s", L"degrees C"}, true, 2, 1, 0, 3},
      {{L"L/s", L"L/s", L"%O2", L"%CO2"}, true, 0, 2, 3, -1},        // the lower flow wins; no temperature
      {{L"l/s", L"%O2", L"%CO2", L"K"}, false, 7, 1, 2, 3},          // lower case is not flow
      {{L"mV", L"%O2", L"%CO2", L"\u00B0F", L"degrees F"}, false, 7, 1, 2, 3},
      {{L"L/s", L"%o2", L"%CO2", L"degrees F"}, false, 0, 8, 2, 3},
      {{L"L/s", L"%O2", L"%CO2 ", L"\u00B0C", L"K"}, false, 0, 1, 9, 3},
      {{}, false, 7, 8, 9, -1},
  };
  for (const Case& c : cases) {
    ChecksHost host;
    for (std::size_t i = 0; i < c.units.size(); ++i) host.recording->AddChannel(L"C", c.units[i]);
    host.recording->AddBlock(0.01);
    // The longest case has five channels, 0 to 4, so 7, 8, 9 and 6 can't be mistaken for a
    // detected number.
    ChannelSettings channels = Assigned(7, 8, 9, 6);
    SCOPED_TRACE(testing::Message() << "case with " << c.units.size() << " channels, first flow " << c.flow);
    EXPECT_EQ(Oxavent::DetectChannels(host.Host(), channels, false), c.found);
    EXPECT_EQ(channels.flowChannel, c.flow);
    EXPECT_EQ(channels.o2Channel, c.o2);
    EXPECT_EQ(channels.co2Channel, c.co2);
    EXPECT_EQ(channels.temperatureChannel, c.temperature);
  }
}

// Units can differ from block to block, so the block that is looked at decides the outcome. Only
// block 1 carries a usable set here; blocks 0 and 2 say mV throughout.
TEST_F(ChannelChecksTest, UnitsComeFromTheSelectionsEndBlockOrTheLastBlock) {
  Channels({L"mV", L"mV", L"mV"});
  doc.recording->AddBlock(0.01);  // block 1: flow, %O2, %CO2 in channels 2, 1, 0
  doc.recording->SetChannelUnits(1, 0, L"%CO2");
  doc.recording->SetChannelUnits(1, 1, L"%O2");
  doc.recording->SetChannelUnits(1, 2, L"L/s");
  doc.recording->AddBlock(0.01);  // block 2, the last: as the channels say

  ChannelSettings channels;
  EXPECT_FALSE(Oxavent::DetectChannels(doc.Host(), channels, true));  // no selection: last block
  doc.hasSelection = true;
  doc.selStart = {5, 0};
  // The selection starts in block 0 and ends in block 1. Detection succeeds only if it reads the
  // end's block, and only when the last argument asks for the selection; otherwise it reads block
  // 2 and finds nothing.
  doc.selEnd = {20, 1};
  EXPECT_FALSE(Oxavent::DetectChannels(doc.Host(), channels, false));
  EXPECT_TRUE(Oxavent::DetectChannels(doc.Host(), channels, true));
  EXPECT_EQ(channels.flowChannel, 2);
  EXPECT_EQ(channels.co2Channel, 0);
}

// All the lines are gathered into one box. The temperature line appears beside the others,
// although a disabled temperature channel alone would not fail the check.
TEST_F(ChannelChecksTest, MissingChannelLinesOfflineGoToAWarningBox) {
  GasChannels();
  doc.disabled = {0, 2, 3};
  // Offline, no text is handed back, so the last argument can be null.
  EXPECT_FALSE(Oxavent::CheckChannelsAvailable(doc.Host(), Assigned(0, 1, 2, 3), true, false, nullptr));
  const auto calls = MessageBoxCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].caption, L"Oxavent");
  EXPECT_EQ(calls[0].flags, UINT(MB_ICONEXCLAMATION | MB_OK));
  EXPECT_EQ(calls[0].text,
            L"Flow data unavailable. Channel 1 is not enabled.\n"
            L"%CO2 data unavailable. Channel 3 is not enabled.\n"
            L"Temperature data unavailable. Channel 4 is not enabled.\n");
}

TEST_F(ChannelChecksTest, OnlineRefusalTextAndNoBox) {
  GasChannels();
  doc.disabled = {1};
  IWYKString* text = nullptr;
  // %O2 and %CO2 are swapped against the recording: channel 1 is assigned to %CO2, so the line
  // names %CO2 and shows it as Channel 2. The temperature number -1 adds no line.
  EXPECT_FALSE(Oxavent::CheckChannelsAvailable(doc.Host(), Assigned(0, 2, 1, -1), true, true, &text));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(host::StringText(text),
            L"All the required Oxavent channels must be\nenabled to start sampling.\n\n"
            L"%CO2 data unavailable. Channel 2 is not enabled.\n");
  text->Release();
  EXPECT_TRUE(MessageBoxCalls().empty());
}

TEST_F(ChannelChecksTest, WhatFailsTheCheck) {
  GasChannels();
  struct Case {
    std::set<int> disabled;
    bool flowRequired;
    bool passes;
  };
  const Case cases[] = {
      {{}, true, true},      {{0}, true, false},    {{0}, false, true},  // flow not required (calibration)
      {{1}, false, false},   {{2}, false, false},   {{3}, true, true},   // a disabled temperature never fails
      {{0, 3}, false, true},
  };
  for (const Case& c : cases) {
    doc.disabled = c.disabled;
    // Reset for each case, because a text is expected only on failure; a pointer left from the
    // previous case would already be released.
    IWYKString* text = nullptr;
    EXPECT_EQ(Oxavent::CheckChannelsAvailable(doc.Host(), Assigned(0, 1, 2, 3), c.flowRequired, true, &text),
              c.passes);
    EXPECT_EQ(text != nullptr, !c.passes);
    if (text) text->Release();
  }
  EXPECT_TRUE(MessageBoxCalls().empty());
}

// Channel numbers from a corrupt or foreign document never reach the host.
TEST_F(ChannelChecksTest, ChannelsOutsideTheHostAreNotAskedAbout) {
  GasChannels();
  IWYKString* text = nullptr;
  // Negative numbers give the "No suitable channel" line, while 4, one past the last channel, is
  // reported as Channel 5 not enabled. Unlike -1, a temperature number of -5 does get a line.
  EXPECT_FALSE(Oxavent::CheckChannelsAvailable(doc.Host(), Assigned(-3, 4, 1, -5), true, true, &text));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(host::StringText(text),
            L"All the required Oxavent channels must be\nenabled to start sampling.\n\n"
            L"Flow data unavailable. No suitable channel detected.\n"
            L"%O2 data unavailable. Channel 5 is not enabled.\n"
            L"Temperature data unavailable. No suitable channel detected.\n");
  text->Release();
  EXPECT_EQ(doc.asked, std::vector<int>({1}));  // %CO2 only

  int unit = -1;
  EnvironmentSettings env;
  env.temperatureUnit = Oxavent::Kelvin;
  // Units outside the host's channels read as empty. %CO2 points at the existing channel 1, so its
  // line shows the real unit, %O2.
  const WYK::String lines =
      Oxavent::UnitMismatchLines(doc.Host(), Assigned(-3, 4, 1, -5), env, false, true, &unit);
  EXPECT_EQ(Text(lines),
            L"Flow channel units of \"\" do not match the expected units of \"L/s\".\n"
            L"%O2 channel units of \"\" do not match the expected units of \"%O2\".\n"
            L"%CO2 channel units of \"%O2\" do not match the expected units of \"%CO2\".\n"
            L"Temperature channel units of \"\" do not match the expected units of \"degrees C\", \"\u00B0C\", "
            L"\"degrees F\", \"\u00B0F\" or \"K\".\n");
  // A temperature channel that gives no known unit leaves the environment's unit in force.
  EXPECT_EQ(unit, Oxavent::Kelvin);
  EXPECT_EQ(doc.Host().CreateEnumerator(-3, RecordPosition{0, 0}, kRecordBlockEnd), nullptr);
  EXPECT_EQ(doc.Host().CreateEnumerator(4, RecordPosition{0, 0}, kRecordBlockEnd), nullptr);
}

// Both spellings of Celsius give 0, both of Fahrenheit 1, and K gives 2. For mV and lower-case k
// the expected 1 is the Fahrenheit set in env, not something read from the channel.
TEST_F(ChannelChecksTest, TemperatureUnitFromTheChannel) {
  struct Case {
    std::wstring units;
    int unit;
    bool matches;
  };
  const Case cases[] = {{L"degrees C", 0, true}, {L"\u00B0C", 0, true}, {L"degrees F", 1, true},
                        {L"\u00B0F", 1, true},   {L"K", 2, true},       {L"mV", 1, false},
                        {L"k", 1, false}};
  for (const Case& c : cases) {
    ChecksHost host;
    for (const wchar_t* u : {L"L/s", L"%O2", L"%CO2"}) host.recording->AddChannel(L"C", u);
    host.recording->AddChannel(L"T", c.units);
    host.recording->AddBlock(0.01);
    EnvironmentSettings env;
    env.temperatureUnit = Oxavent::Fahrenheit;
    int unit = -1;
    // Boxes from the previous case would otherwise be counted in this one.
    win32::testhooks::ResetResponder();
    EXPECT_EQ(Oxavent::CheckChannelUnits(host.Host(), Assigned(0, 1, 2, 3), env, false, true, &unit), c.matches);
    EXPECT_EQ(unit, c.unit);
    const auto calls = MessageBoxCalls();
    ASSERT_EQ(calls.size(), c.matches ? 0u : 1u);
    if (!c.matches) {
      EXPECT_EQ(calls[0].text, L"Temperature channel units of \"" + c.units +
                                   L"\" do not match the expected units of \"degrees C\", \"\u00B0C\", "
                                   L"\"degrees F\", \"\u00B0F\" or \"K\".\n");
      EXPECT_EQ(calls[0].caption, L"Oxavent");
      EXPECT_EQ(calls[0].flags, UINT(MB_ICONEXCLAMATION | MB_OK));
    }
  }
}

TEST_F(ChannelChecksTest, UnitLinesInOrderAndFlowOnlyWhenChecked) {
  Channels({L"mL/s", L"%", L"ppm"});
  EnvironmentSettings env;
  env.temperatureUnit = Oxavent::Kelvin;
  int unit = -1;
  // With the flow check off, mL/s passes without a line; the same channels checked with flow below
  // give three lines in one box.
  EXPECT_EQ(Text(Oxavent::UnitMismatchLines(doc.Host(), Assigned(0, 1, 2, -1), env, false, false, &unit)),
            L"%O2 channel units of \"%\" do not match the expected units of \"%O2\".\n"
            L"%CO2 channel units of \"ppm\" do not match the expected units of \"%CO2\".\n");
  EXPECT_EQ(unit, Oxavent::Kelvin);  // no temperature channel: the environment's unit
  EXPECT_FALSE(Oxavent::CheckChannelUnits(doc.Host(), Assigned(0, 1, 2, -1), env, false, true, &unit));
  const auto calls = MessageBoxCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text,
            L"Flow channel units of \"mL/s\" do not match the expected units of \"L/s\".\n"
            L"%O2 channel units of \"%\" do not match the expected units of \"%O2\".\n"
            L"%CO2 channel units of \"ppm\" do not match the expected units of \"%CO2\".\n");
}

}  // namespace
