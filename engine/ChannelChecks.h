// Which host channels carry flow, %O2, %CO2 and temperature, and whether they
// can be used: detection by units, the enabled check and the unit check. The
// module document runs them for the online start, the offline calculation and
// the channels page.
//
// A channel number outside the host's channels (below 0, or at or beyond the
// channel count) is never passed to the host: it counts as not enabled and as
// having empty units, and no enumerator is opened for it.
#pragma once

#include "engine/OxaventSettingsRecord.h"
#include "foundation/WYKString.h"
#include "platform/host/ITarvikDocument.h"

namespace Oxavent {

// Expected channel units, compared exactly.
inline constexpr const wchar_t* kFlowUnits = L"L/s";
inline constexpr const wchar_t* kO2Units = L"%O2";
inline constexpr const wchar_t* kCO2Units = L"%CO2";
inline constexpr const wchar_t* kCelsiusName = L"degrees C";
inline constexpr const wchar_t* kCelsiusSymbol = L"\u00B0C";
inline constexpr const wchar_t* kFahrenheitName = L"degrees F";
inline constexpr const wchar_t* kFahrenheitSymbol = L"\u00B0F";
inline constexpr const wchar_t* kKelvinSymbol = L"K";

// The start of the online refusal; the lines of the missing channels follow.
inline constexpr const wchar_t* kOnlineRefusalHead =
    L"All the required Oxavent channels must be\nenabled to start sampling.\n\n";

// The host services the checks use, borrowed; any may be null (a document
// made without a host recording), which counts as no channels.
struct ChannelHost {
  ITarvikDocument* document = nullptr;
  IRecordData* recordData = nullptr;
  ITarvikSelection* selection = nullptr;
  ITarvikChannelInfo* channelInfo = nullptr;

  // The host's channel count; 0 without a document or when it fails.
  int ChannelCount() const;
  // 0 <= channel < ChannelCount(): the only channels handed to the host.
  bool IsHostChannel(int channel) const;
  // The block the units are read from: the block of the selection's end when
  // useSelection is set and there is a selection, else the last block.
  int UnitsBlock(bool useSelection) const;
  // The channel's units in the block; empty for a channel that is not the host's.
  WYK::String ChannelUnits(int block, int channel) const;
  // False for a channel that is not the host's (the host is not asked).
  bool IsChannelEnabled(int channel) const;
  // A new enumerator over the channel from start to end offset (one reference
  // for the caller), or null; the host is not asked for a channel not its own.
  IEnumFloatEx* CreateEnumerator(int channel, RecordPosition start, int end) const;
};

// Assigns the channels from their units (the first channel of each kind wins;
// without a temperature unit the temperature channel becomes -1; flow, %O2 or
// %CO2 not found keep their numbers). True when all three gases were found.
bool DetectChannels(const ChannelHost& host, ChannelSettings& channels, bool useSelection);

// The missing-channel lines, each ended by a newline.
WYK::String MissingChannelLines(const ChannelHost& host, const ChannelSettings& channels);

// False when %O2 or %CO2, or flow with flowRequired, is not enabled. Online the
// refusal text goes to *text (one reference for the caller; untouched when the
// check passes); otherwise the lines are shown in a warning box.
bool CheckChannelsAvailable(const ChannelHost& host, const ChannelSettings& channels, bool flowRequired,
                            bool online, IWYKString** text);

// The unit-mismatch lines, each ended by a newline; *temperatureUnit receives
// the unit the temperature channel is read in.
WYK::String UnitMismatchLines(const ChannelHost& host, const ChannelSettings& channels,
                              const EnvironmentSettings& environment, bool useSelection, bool checkFlow,
                              int* temperatureUnit);

// Shows the mismatch lines in a warning box when there are any; true when none.
// *temperatureUnit as above.
bool CheckChannelUnits(const ChannelHost& host, const ChannelSettings& channels,
                       const EnvironmentSettings& environment, bool useSelection, bool checkFlow,
                       int* temperatureUnit);

}  // namespace Oxavent
