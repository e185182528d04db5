// The Channels page: the channel set-up and the host channels that carry flow,
// %O2, %CO2 and the gas temperature.
#include <set>

#include "controls/ChannelTitleMap.h"
#include "engine/COxaventDoc.h"
#include "foundation/InterfacePtr.h"
#include "windows/SettingsPages.h"

namespace Oxavent {

namespace {
enum : int { kTemplate = 540, kSetup = 541, kFlow = 542, kO2 = 543, kCO2 = 544, kTemperature = 545 };
constexpr int kDisplayBlock = -2;
// The same number as a stored temperatureChannel of -1, meaning that no channel is used.
constexpr LPARAM kUseConstant = -1;

// One entry for the channel lists: the text to show and the zero-based channel number that goes
// into the item data.
struct ChannelItem {
  std::wstring text;
  int channel;
};

// The recording's channels with their units, then one item for each stored
// channel number the recording does not have.
std::vector<ChannelItem> ChannelItems(COxaventDoc* document, const ChannelSettings& stored) {
  std::vector<ChannelItem> items;
  int count = 0;
  ITarvikDocument* host = document ? document->GetTarvikDocument() : nullptr;
  // A failed or negative count is treated as no channels, so every stored number other than -1 is
  // then listed as missing.
  if (host && (FAILED(host->GetChannelCount(0, &count)) || count < 0)) count = 0;
  if (host && count > 0) {
    // The count > 0 test above matters here: with no channels, count - 1 would wrap round to a
    // huge unsigned number.
    std::unique_ptr<ChannelTitleMap> titles = MakeChannelTitleMap(host, unsigned(count - 1));
    IRecordData* data = static_cast<TarvikChildDocument*>(document)->GetRecordData();
    for (int c = 0; c < count; ++c) {
      std::wstring text = (*titles)[unsigned(c)].CStr();
      if (data) {
        WYK::String units;
        IWYKString* received = nullptr;
        if (SUCCEEDED(data->GetChannelUnits(kRecordDataFlags, kDisplayBlock, c, &received)) && received)
          units.Attach(received);
        // A channel titled Flow with units L/s is shown as "Flow (L/s)"; without units the title
        // stands alone.
        if (!units.IsEmpty()) text += L" (" + std::wstring(units.CStr()) + L")";
      }
      items.push_back({text, c});
    }
  }
  // A set, so that a number stored for several signals gives one item only, in ascending order. -1
  // is left out because it stands for no channel.
  std::set<int> missing;
  for (int c : {stored.flowChannel, stored.o2Channel, stored.co2Channel, stored.temperatureChannel})
    if (c != -1 && (c < 0 || c >= count)) missing.insert(c);
  // The text counts from one while the item data keeps the stored number: channel 6 reads "missing
  // 7". The wider type keeps the addition from overflowing.
  for (int c : missing) items.push_back({L"missing " + std::to_wstring(static_cast<long long>(c) + 1), c});
  return items;
}
}  // namespace

HardwarePage::HardwarePage(OWL::TWindow* parent, ChannelSettings* channels, COxaventDoc* document,
                           OWL::TModule* module)
    : ExtLib::TabSubDlg(parent, kTemplate, module),
      setup(this, kSetup),
      flow(this, kFlow),
      o2(this, kO2),
      co2(this, kCO2),
      temperature(this, kTemperature),
      channels_(channels),
      document_(document) {}

void HardwarePage::SetupWindow() {
  ExtLib::TabSubDlg::SetupWindow();
  // The selection index is stored as channelSetup, so the order of these texts must match the
  // set-up numbers.
  for (const wchar_t* item : {L"Automatic", L"Manual", L"Ambrel/8M"}) setup.AddString(item);
  // The lists must be filled before WriteControls, which finds each selection by its item data.
  FillChannelLists();
  WriteControls();
}

void HardwarePage::FillChannelLists() {
  for (OWL::TComboBox* list : {&flow, &o2, &co2, &temperature}) list->ClearList();
  // This item must stay at index 0 of the temperature list, because WriteControls and ReadControls
  // recognise the constant by that position. The other three lists have no such item.
  temperature.SetItemData(temperature.AddString(L"Use Constant"), kUseConstant);
  for (const ChannelItem& item : ChannelItems(document_, *channels_))
    for (OWL::TComboBox* list : {&flow, &o2, &co2, &temperature}) list->SetItemData(list->AddString(item.text), item.channel);
}

// Returns -1 when no item carries the number, which leaves the list without a selection.
// ReadControls then keeps the stored number, so a flow channel of -1 survives the round trip.
int HardwarePage::FindItemByData(const OWL::TComboBox& combo, LPARAM data) {
  for (int i = 0, n = combo.GetCount(); i < n; ++i)
    if (combo.GetItemData(i) == data) return i;
  return -1;
}

void HardwarePage::WriteControls() {
  const ChannelSettings& c = *channels_;
  setup.SetSelIndex(c.channelSetup);
  flow.SetSelIndex(FindItemByData(flow, c.flowChannel));
  o2.SetSelIndex(FindItemByData(o2, c.o2Channel));
  co2.SetSelIndex(FindItemByData(co2, c.co2Channel));
  temperature.SetSelIndex(c.temperatureChannel == -1 ? 0 : FindItemByData(temperature, c.temperatureChannel));
  // Automatic shows its channels but lets none be changed; the Ambrel/8M set-up leaves only the
  // temperature open to the user.
  const bool manual = c.channelSetup == Manual;
  EnableWindow(flow.GetHandle(), manual);
  EnableWindow(o2.GetHandle(), manual);
  EnableWindow(co2.GetHandle(), manual);
  EnableWindow(temperature.GetHandle(), manual || c.channelSetup == Ambrel8M);
}

// Disabled lists are read as well; they show what WriteControls selected, so their numbers come
// back unchanged.
void HardwarePage::ReadControls() {
  ChannelSettings& c = *channels_;
  // A list without a selection keeps the stored number.
  auto read = [](const OWL::TComboBox& list, int& channel) {
    const int sel = list.GetSelIndex();
    if (sel >= 0) channel = int(list.GetItemData(sel));
  };
  if (setup.GetSelIndex() >= 0) c.channelSetup = setup.GetSelIndex();
  read(flow, c.flowChannel);
  read(o2, c.o2Channel);
  read(co2, c.co2Channel);
  if (temperature.GetSelIndex() == 0)
    c.temperatureChannel = -1;
  else
    read(temperature, c.temperatureChannel);
}

void HardwarePage::EvSetupChange() {
  // Reads the controls first, so that the new set-up and any earlier channel choices are in the
  // record before detection or the preset overwrites them. Manual has no branch and keeps the
  // channels as they are.
  ReadControls();
  ChannelSettings& c = *channels_;
  if (c.channelSetup == Automatic && document_) {
    document_->DetectChannels(c, true);
    document_->CheckChannelsAvailable(c, true, false, nullptr);
  } else if (c.channelSetup == Ambrel8M) {
    // Zero-based numbers: 6 is the seventh channel. Any that the recording lacks show up as
    // missing items after the lists are refilled.
    c.flowChannel = 6;
    c.o2Channel = 3;
    c.co2Channel = 2;
    c.temperatureChannel = 4;
  }
  FillChannelLists();  // the preset or detected channels get their items
  WriteControls();
}

bool HardwarePage::DialogProc(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
    if (LOWORD(wParam) == kSetup) EvSetupChange();
    if (LOWORD(wParam) == kTemperature) EvTemperatureChange();
  }
  return ExtLib::TabSubDlg::DialogProc(message, wParam, lParam, result);
}

bool HardwarePage::CanClose() {
  if (!ExtLib::TabSubDlg::CanClose()) return false;
  // The record is not written here alone: EvSetupChange already alters it as soon as another
  // set-up is chosen.
  ReadControls();
  return true;
}

}  // namespace Oxavent
