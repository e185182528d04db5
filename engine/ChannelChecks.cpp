/*
 * Finds the host channels that carry flow, the two gases and temperature, and words the messages
 * for those that are disabled or have the wrong units. The checks reach the host through
 * ChannelHost alone, which turns a null service, a failed call or an out-of-range channel into a
 * harmless default, so they need no error handling of their own. DetectChannels writes channel
 * numbers into the settings, and the other checks read them. The text of each check is built apart
 * from its reporting, so the lines can also be had without a message box.
 */
#include "engine/ChannelChecks.h"

#include <string>

#include "engine/ModuleMessage.h"
#include "foundation/StringOutParam.h"
#include "platform/win32/messagebox.h"

namespace Oxavent {

namespace {

bool Equals(const WYK::String& units, const wchar_t* expected) { return units == WYK::String(expected); }

// A new string with the text and one reference for the caller.
IWYKString* NewText(const WYK::String& s) {
  WYK::String copy(s.CStr(), s.GetLength());
  IWYKString* rep = copy.Rep();
  // The local string drops its own reference on return, so without this one the caller would get a
  // pointer to a freed text.
  rep->AddRef();
  return rep;
}

void AppendMissing(WYK::String& lines, const wchar_t* what, int channel) {
  lines.Append(what);
  if (channel < 0) {
    lines.Append(L" data unavailable. No suitable channel detected.\n");
    return;
  }
  lines.Append(L" data unavailable. Channel ");
  // Host channels count from 0 but the text counts from 1, so channel 2 reads as Channel 3.
  // Widening before the + 1 keeps the largest int from overflowing.
  lines.Append(std::to_wstring(static_cast<long long>(channel) + 1).c_str());
  lines.Append(L" is not enabled.\n");
}

void AppendQuoted(WYK::String& line, const wchar_t* text) {
  line.Append(L'"');
  line.Append(text);
  line.Append(L'"');
}

void AppendMismatch(WYK::String& lines, const wchar_t* what, const WYK::String& units, const wchar_t* expected) {
  lines.Append(what);
  lines.Append(L" channel units of ");
  AppendQuoted(lines, units.CStr());
  lines.Append(L" do not match the expected units of ");
  AppendQuoted(lines, expected);
  lines.Append(L".\n");
}

void AppendTemperatureMismatch(WYK::String& lines, const WYK::String& units) {
  lines.Append(L"Temperature channel units of ");
  AppendQuoted(lines, units.CStr());
  lines.Append(L" do not match the expected units of ");
  AppendQuoted(lines, kCelsiusName);
  lines.Append(L", ");
  AppendQuoted(lines, kCelsiusSymbol);
  lines.Append(L", ");
  AppendQuoted(lines, kFahrenheitName);
  lines.Append(L", ");
  AppendQuoted(lines, kFahrenheitSymbol);
  lines.Append(L" or ");
  AppendQuoted(lines, kKelvinSymbol);
  lines.Append(L".\n");
}

// The temperature unit of a channel's units; -1 when they are none of the five.
int TemperatureUnitOf(const WYK::String& units) {
  // The match is exact, so "degrees C" gives Celsius while "C" alone gives -1. Callers test for >=
  // 0 because Celsius is itself code 0.
  if (Equals(units, kCelsiusName) || Equals(units, kCelsiusSymbol)) return Celsius;
  if (Equals(units, kFahrenheitName) || Equals(units, kFahrenheitSymbol)) return Fahrenheit;
  if (Equals(units, kKelvinSymbol)) return Kelvin;
  return -1;
}

}  // namespace

// --- ChannelHost ---

int ChannelHost::ChannelCount() const {
  if (!document) return 0;
  int count = 0;
  if (FAILED(document->GetChannelCount(0, &count)) || count < 0) return 0;
  return count;
}

bool ChannelHost::IsHostChannel(int channel) const { return channel >= 0 && channel < ChannelCount(); }

int ChannelHost::UnitsBlock(bool useSelection) const {
  // No selection, a null service or a failure of either call all end at the last block below.
  if (useSelection && selection) {
    SHORT has = 0;
    if (SUCCEEDED(selection->HasSelection(&has)) && has) {
      RecordPosition start{0, 0};
      RecordPosition end{0, 0};
      if (SUCCEEDED(selection->GetSelection(&start, &end))) return end.block;
    }
  }
  return kLastRecordBlock;
}

WYK::String ChannelHost::ChannelUnits(int block, int channel) const {
  WYK::String units;
  if (!recordData || !IsHostChannel(channel)) return units;
  IWYKString* received = nullptr;
  // Attach takes over the reference that came back, so there is no Release on success. A pointer
  // set by a failing call is released instead, and the units stay empty.
  if (SUCCEEDED(recordData->GetChannelUnits(kRecordDataFlags, block, channel, &received)))
    units.Attach(received);
  else if (received)
    received->Release();
  return units;
}

bool ChannelHost::IsChannelEnabled(int channel) const {
  if (!channelInfo || !IsHostChannel(channel)) return false;
  SHORT enabled = 0;
  return SUCCEEDED(channelInfo->IsChannelEnabled(0, channel, &enabled)) && enabled != 0;
}

IEnumFloatEx* ChannelHost::CreateEnumerator(int channel, RecordPosition start, int end) const {
  if (!recordData || !IsHostChannel(channel)) return nullptr;
  IEnumFloatEx* e = nullptr;
  if (FAILED(recordData->CreateEnumerator(kRecordDataFlags, channel, start, end, 0, &e)) && e) {
    e->Release();
    e = nullptr;
  }
  return e;
}

// --- the checks ---

bool DetectChannels(const ChannelHost& host, ChannelSettings& channels, bool useSelection) {
  const int count = host.ChannelCount();
  const int block = host.UnitsBlock(useSelection);
  bool flow = false, o2 = false, co2 = false, temperature = false;
  // The loop goes on after a match, and the flags keep the first channel of each kind. Units of
  // L/s, %O2, L/s and %CO2 give flow 0, O2 1 and CO2 3, and temperature then becomes -1.
  for (int c = 0; c < count; ++c) {
    const WYK::String units = host.ChannelUnits(block, c);
    if (Equals(units, kFlowUnits)) {
      if (!flow) channels.flowChannel = c;
      flow = true;
    } else if (Equals(units, kO2Units)) {
      if (!o2) channels.o2Channel = c;
      o2 = true;
    } else if (Equals(units, kCO2Units)) {
      if (!co2) channels.co2Channel = c;
      co2 = true;
    } else if (TemperatureUnitOf(units) >= 0) {
      if (!temperature) channels.temperatureChannel = c;
      temperature = true;
    }
  }
  // Temperature is optional, so a number left from an earlier detection must be cleared. The gas
  // channels found so far are stored even when the result is false.
  if (!temperature) channels.temperatureChannel = -1;
  return flow && o2 && co2;
}

namespace {

// Whether each channel is enabled, asked of the host once per check.
struct Availability {
  bool flow, o2, co2, temperature;
};

Availability Ask(const ChannelHost& host, const ChannelSettings& channels) {
  Availability a;
  a.flow = host.IsChannelEnabled(channels.flowChannel);
  a.o2 = host.IsChannelEnabled(channels.o2Channel);
  a.co2 = host.IsChannelEnabled(channels.co2Channel);
  // Only -1 means that no temperature channel is in use; it counts as available and yields no
  // line.
  a.temperature = channels.temperatureChannel == -1 || host.IsChannelEnabled(channels.temperatureChannel);
  return a;
}

WYK::String LinesOf(const Availability& a, const ChannelSettings& channels) {
  WYK::String lines;
  if (!a.flow) AppendMissing(lines, L"Flow", channels.flowChannel);
  if (!a.o2) AppendMissing(lines, L"%O2", channels.o2Channel);
  if (!a.co2) AppendMissing(lines, L"%CO2", channels.co2Channel);
  if (!a.temperature) AppendMissing(lines, L"Temperature", channels.temperatureChannel);
  return lines;
}

}  // namespace

WYK::String MissingChannelLines(const ChannelHost& host, const ChannelSettings& channels) {
  return LinesOf(Ask(host, channels), channels);
}

bool CheckChannelsAvailable(const ChannelHost& host, const ChannelSettings& channels, bool flowRequired,
                            bool online, IWYKString** text) {
  const Availability a = Ask(host, channels);
  // A disabled temperature channel does not fail the check by itself, nor does flow when it is not
  // required.
  if (a.o2 && a.co2 && (a.flow || !flowRequired)) return true;
  // Once the check fails, the text lists every disabled channel, including flow or temperature
  // that did not cause the failure. It uses the answers already held, so the text and the verdict
  // agree.
  const WYK::String lines = LinesOf(a, channels);
  if (online) {
    if (text) {
      WYK::String refusal(kOnlineRefusalHead);
      refusal.Append(lines);
      *text = NewText(refusal);
    }
  } else {
    ShowModuleMessage(lines, MB_ICONEXCLAMATION | MB_OK);
  }
  return false;
}

WYK::String UnitMismatchLines(const ChannelHost& host, const ChannelSettings& channels,
                              const EnvironmentSettings& environment, bool useSelection, bool checkFlow,
                              int* temperatureUnit) {
  const int block = host.UnitsBlock(useSelection);
  const WYK::String flowUnits = host.ChannelUnits(block, channels.flowChannel);
  const WYK::String o2Units = host.ChannelUnits(block, channels.o2Channel);
  const WYK::String co2Units = host.ChannelUnits(block, channels.co2Channel);
  const bool hasTemperature = channels.temperatureChannel != -1;
  const WYK::String temperatureUnits =
      hasTemperature ? host.ChannelUnits(block, channels.temperatureChannel) : WYK::String();

  // The stored unit stands unless the channel's own units are recognised: a stored Celsius with a
  // channel in K gives Kelvin, and without a temperature channel it stays Celsius.
  int unit = environment.temperatureUnit;
  WYK::String lines;
  // A channel that is not the host's has empty units and so is reported here too, with nothing
  // between the quotes.
  if (checkFlow && !Equals(flowUnits, kFlowUnits)) AppendMismatch(lines, L"Flow", flowUnits, kFlowUnits);
  if (!Equals(o2Units, kO2Units)) AppendMismatch(lines, L"%O2", o2Units, kO2Units);
  if (!Equals(co2Units, kCO2Units)) AppendMismatch(lines, L"%CO2", co2Units, kCO2Units);
  if (hasTemperature) {
    const int channelUnit = TemperatureUnitOf(temperatureUnits);
    if (channelUnit >= 0)
      unit = channelUnit;
    else
      AppendTemperatureMismatch(lines, temperatureUnits);
  }
  if (temperatureUnit) *temperatureUnit = unit;
  return lines;
}

bool CheckChannelUnits(const ChannelHost& host, const ChannelSettings& channels,
                       const EnvironmentSettings& environment, bool useSelection, bool checkFlow,
                       int* temperatureUnit) {
  // *temperatureUnit is written before the verdict, so the caller has it even when the check
  // fails.
  const WYK::String lines = UnitMismatchLines(host, channels, environment, useSelection, checkFlow, temperatureUnit);
  if (lines.IsEmpty()) return true;
  ShowModuleMessage(lines, MB_ICONEXCLAMATION | MB_OK);
  return false;
}

}  // namespace Oxavent
