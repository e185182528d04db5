/*
 * Keeps a table of computed results in step with a recording, either by calculating a selected
 * range in one go or by extending the table while samples arrive. Both paths share one processor,
 * one table and one settings record, into which channel detection writes its choices. Settings and
 * table go to the processor before Reset, and Reset comes before Process. Online, the work is
 * spread over CheckStart, BeforeStartSampling, StartSampling, NewData, StopSampling and
 * AfterStopSampling, and a flag holds back recalculation on document changes in between.
 */
#include "engine/COxaventDoc.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>

#include "engine/ModuleMessage.h"
#include "engine/OxaventIds.h"
#include "engine/OxaventMsgHandler.h"
#include "framework/ComEntry.h"
#include "framework/FrameworkIds.h"
#include "framework/MessageCreator.h"
#include "platform/host/TarvikDocEvents.h"
#include "platform/win32/messagebox.h"
#include "resources/resource.h"

namespace Oxavent {

namespace {

using ResultsChanged = DocObjIdClass<kResultsChangedEvent>;
using SettingsClassId = DocObjIdClass<kSettingsClassNumber>;
using ResultTableClassId = DocObjIdClass<kResultTableClassNumber>;
using ChannelUnitsChanged = HostIdClass<&kHostChannelEvent, kHostChannelUnitsChanged>;

// Gives an owning pointer that is empty when the object is null or lacks the interface, so callers
// test the result instead of an HRESULT.
template <class I>
ReleaseInterfacePtr<I> Query(IUnknown* object) {
  ReleaseInterfacePtr<I> out;
  if (object) object->QueryInterface(uuidof<I>(), reinterpret_cast<void**>(out.Out()));
  return out;
}

// A column text as the table takes it (borrowed for the call).
void SetColumn(ITabulatedData* table, ITabulatedSettings* tableSettings, int column, const wchar_t* name,
               const wchar_t* units, LONGLONG tag) {
  // A null name or unit leaves that column text as it is, whereas an empty string is written to
  // the table.
  if (name) {
    WYK::String n(name);
    table->SetColumnName(column, n.Rep());
  }
  if (units) {
    WYK::String u(units);
    table->SetColumnUnits(column, u.Rep());
  }
  if (tableSettings) tableSettings->SetColumnTag(column, tag);
}

// Why an averaging time gives no window in a block of `samples` samples
// `interval` seconds apart: its window must hold one sample at least and the
// whole block at most. Empty when it fits (or the interval is unknown).
WYK::String AveragingTimeRefusal(double averagingTime, double interval, long long samples) {
  // An unknown interval is not the averaging time's fault, so it produces no message here;
  // Calculate handles it through its timed flag.
  if (!std::isfinite(interval) || !(interval > 0.0)) return WYK::String();
  const double windowSamples = averagingTime / interval;
  // The window is rounded up to whole samples: 30 s at 0.5 s is 60 samples, which fits a block of
  // 60 but not one of 59. An averaging time of 0.2 s rounds up to one sample and is accepted if
  // the block has one.
  if (std::isfinite(averagingTime) && averagingTime > 0.0 && std::ceil(windowSamples) <= double(samples))
    return WYK::String();
  wchar_t text[256];
  if (samples > 0)
    std::swprintf(text, 256,
                  L"The averaging time of %g s cannot be used: the calculation can use from %g s (one sample) to "
                  L"%g s (the whole block).\n",
                  averagingTime, interval, double(samples) * interval);
  else
    std::swprintf(text, 256, L"The averaging time of %g s cannot be used: the block holds no samples.\n",
                  averagingTime);
  return WYK::String(text);
}

// Enumerators of one calculation, released together.
struct RunEnumerators {
  ReleaseInterfacePtr<IEnumFloatEx> flow, o2, co2, temperature;

  // The end is an offset within the block named by start, so one set of enumerators covers a
  // single block.
  void Open(const ChannelHost& host, const ChannelSettings& channels, RecordPosition start, int end) {
    flow.Attach(host.CreateEnumerator(channels.flowChannel, start, end));
    o2.Attach(host.CreateEnumerator(channels.o2Channel, start, end));
    co2.Attach(host.CreateEnumerator(channels.co2Channel, start, end));
    // Temperature is optional: channel -1 leaves its enumerator null, and that null is passed on
    // to the processor.
    if (channels.temperatureChannel != -1)
      temperature.Attach(host.CreateEnumerator(channels.temperatureChannel, start, end));
  }
};

}  // namespace

// The whole table, in this order: the host document events, the commands with
// their enable queries (handlers in COxaventDocCommands.cpp), the store event
// and the twelve automation messages.
NUX_BEGIN_EVENT_TABLE(COxaventDoc)
  NUX_EV_OBSERVER(HostDocEvent<kHostDocChanged>::Get, OnDocumentChanged),
  NUX_EV_OBSERVER(HostDocEvent<kHostDocEvent4>::Get, OnIgnoredEvent),
  NUX_EV_OBSERVER(HostDocEvent<kHostChannelChanged>::Get, OnChannelChanged),
  NUX_EV_OBSERVER(HostDocEvent<kHostDocEvent10>::Get, OnIgnoredEvent),
  NUX_EV_OBSERVER(HostDocEvent<kHostDocEvent11>::Get, OnIgnoredEvent),
  NUX_EV_OBSERVER(HostDocEvent<kHostDocEvent9>::Get, OnIgnoredEvent),
  NUX_EV_OBSERVER(HostDocEvent<kHostRangeChanged>::Get, OnRangeChanged),
  NUX_EV_OBSERVER(HostDocEvent<kHostObjectChanged>::Get, OnObjectChanged),
  NUX_EV_COMMAND(CommandId<kCmdSettings>::Get, CmSettings),
  NUX_EV_COMMAND_ENABLE(CommandId<kCmdSettings>::Get, CeSettings),
  NUX_EV_COMMAND(CommandId<kCmdCalculate>::Get, CmCalculate),
  NUX_EV_COMMAND_ENABLE(CommandId<kCmdCalculate>::Get, CeCalculate),
  NUX_EV_COMMAND(CommandId<kCmdCalibration>::Get, CmCalibration),
  NUX_EV_COMMAND_ENABLE(CommandId<kCmdCalibration>::Get, CeCalibration),
  NUX_EV_COMMAND(CommandId<kCmdPrintReport>::Get, CmPrintReport),
  NUX_EV_COMMAND_ENABLE(CommandId<kCmdPrintReport>::Get, CeModuleEnabled),
  NUX_EV_COMMAND(CommandId<ShowViewCommand(kViewLogWindow)>::Get, CmShowView<kViewLogWindow>),
  NUX_EV_COMMAND_ENABLE(CommandId<ShowViewCommand(kViewLogWindow)>::Get, CeModuleEnabled),
  NUX_EV_COMMAND(CommandId<ShowViewCommand(kViewVolVO2)>::Get, CmShowView<kViewVolVO2>),
  NUX_EV_COMMAND_ENABLE(CommandId<ShowViewCommand(kViewVolVO2)>::Get, CeModuleEnabled),
  NUX_EV_COMMAND(CommandId<ShowViewCommand(kViewVolVCO2)>::Get, CmShowView<kViewVolVCO2>),
  NUX_EV_COMMAND_ENABLE(CommandId<ShowViewCommand(kViewVolVCO2)>::Get, CeModuleEnabled),
  NUX_EV_COMMAND(CommandId<ShowViewCommand(kViewVCO2VO2)>::Get, CmShowView<kViewVCO2VO2>),
  NUX_EV_COMMAND_ENABLE(CommandId<ShowViewCommand(kViewVCO2VO2)>::Get, CeModuleEnabled),
  NUX_EV_COMMAND(CommandId<ShowViewCommand(kViewRERTime)>::Get, CmShowView<kViewRERTime>),
  NUX_EV_COMMAND_ENABLE(CommandId<ShowViewCommand(kViewRERTime)>::Get, CeModuleEnabled),
  NUX_EV_COMMAND(CommandId<ShowViewCommand(kViewREETime)>::Get, CmShowView<kViewREETime>),
  NUX_EV_COMMAND_ENABLE(CommandId<ShowViewCommand(kViewREETime)>::Get, CeModuleEnabled),
  NUX_EV_COMMAND(CommandId<ShowViewCommand(kViewVO2Time)>::Get, CmShowView<kViewVO2Time>),
  NUX_EV_COMMAND_ENABLE(CommandId<ShowViewCommand(kViewVO2Time)>::Get, CeModuleEnabled),
  NUX_EV_COMMAND(CommandId<ShowViewCommand(kViewVCO2Time)>::Get, CmShowView<kViewVCO2Time>),
  NUX_EV_COMMAND_ENABLE(CommandId<ShowViewCommand(kViewVCO2Time)>::Get, CeModuleEnabled),
  NUX_EV_COMMAND(CommandId<ShowViewCommand(kViewVolTime)>::Get, CmShowView<kViewVolTime>),
  NUX_EV_COMMAND_ENABLE(CommandId<ShowViewCommand(kViewVolTime)>::Get, CeModuleEnabled),
  NUX_EV_COMMAND(CommandId<kCmdOpenAllWindows>::Get, CmOpenAllWindows),
  NUX_EV_COMMAND_ENABLE(CommandId<kCmdOpenAllWindows>::Get, CeModuleEnabled),
  NUX_EV_COMMAND(CommandId<kCmdCloseAllWindows>::Get, CmCloseAllWindows),
  NUX_EV_COMMAND_ENABLE(CommandId<kCmdCloseAllWindows>::Get, CeModuleEnabled),
  NUX_EV_COMMAND(CommandId<kCmdHelp>::Get, CmHelp),
  NUX_EV_COMMAND_ENABLE(CommandId<kCmdHelp>::Get, CeAlways),
  NUX_EV_COMMAND_ENABLE(CommandId<kCmdWindows>::Get, CeAlways),
  NUX_EV_COMMAND_DOUBLE(CommandId<kCmdWindows>::Get, CmWindowsMenu),
  NUX_EV_COMMAND_INT(CommandId<kCmdWindows>::Get, CmWindowsChoice),
  NUX_EV_OBSERVER(FixedIdClass<kTarvikStoreObjectsEvent>::Get, OnStoreSettings),
  NUX_EV_MESSAGE(OxaventMessage<kMsgCalculate>::Get, 0xFFFF, MsgCalculate),
  NUX_EV_MESSAGE(OxaventMessage<ShowViewMessage(kViewLogWindow)>::Get, 0xFFFF, MsgShowView<kViewLogWindow>),
  NUX_EV_MESSAGE(OxaventMessage<ShowViewMessage(kViewVolVO2)>::Get, 0xFFFF, MsgShowView<kViewVolVO2>),
  NUX_EV_MESSAGE(OxaventMessage<ShowViewMessage(kViewVolVCO2)>::Get, 0xFFFF, MsgShowView<kViewVolVCO2>),
  NUX_EV_MESSAGE(OxaventMessage<ShowViewMessage(kViewVCO2VO2)>::Get, 0xFFFF, MsgShowView<kViewVCO2VO2>),
  NUX_EV_MESSAGE(OxaventMessage<ShowViewMessage(kViewRERTime)>::Get, 0xFFFF, MsgShowView<kViewRERTime>),
  NUX_EV_MESSAGE(OxaventMessage<ShowViewMessage(kViewREETime)>::Get, 0xFFFF, MsgShowView<kViewREETime>),
  NUX_EV_MESSAGE(OxaventMessage<ShowViewMessage(kViewVO2Time)>::Get, 0xFFFF, MsgShowView<kViewVO2Time>),
  NUX_EV_MESSAGE(OxaventMessage<ShowViewMessage(kViewVCO2Time)>::Get, 0xFFFF, MsgShowView<kViewVCO2Time>),
  NUX_EV_MESSAGE(OxaventMessage<ShowViewMessage(kViewVolTime)>::Get, 0xFFFF, MsgShowView<kViewVolTime>),
  NUX_EV_MESSAGE(OxaventMessage<kMsgShowAllViews>::Get, 0xFFFF, MsgShowAllViews),
  NUX_EV_MESSAGE(OxaventMessage<kMsgCloseAllViews>::Get, 0xFFFF, MsgCloseAllViews),
NUX_END_EVENT_TABLE();

COxaventDoc::COxaventDoc(IUnknown* parent, IUnknown* classObject, DWORD flags)
    : TarvikChildDocument(parent, classObject, flags) {
  // Inner parts take and drop references on this object while it is made.
  InternalAddRef();

  GUILib::CTabulatedData* table = new GUILib::CTabulatedData(int(ResultTableClassId::Get()));
  resultTable = table;

  // A failure at any step of this lookup just leaves settings empty, and the block after it
  // creates new ones.
  if (ITarvikObjectStore* store = GetObjectStore()) {
    ReleaseInterfacePtr<IMessage> key;
    if (SUCCEEDED(MakeObjectKey(SettingsClassId::Get(), key.Out())) && key) {
      ReleaseInterfacePtr<IPersistObject> found;
      if (SUCCEEDED(store->FindObject(key.Get(), found.Out())) && found) {
        ReleaseInterfacePtr<IOxaventSettings> own = Query<IOxaventSettings>(found.Get());
        if (own) {
          settings = PersistSettings::FromInterface(own.Get());
          // Set only when the stored object was found and offered the settings interface, so it
          // separates stored settings from newly created ones.
          settingsFromFile = true;
        }
      }
    }
  }
  // Create can fail too, which leaves settings null; that is why later methods test it before use.
  if (!settings) {
    PersistSettings* made = nullptr;
    if (SUCCEEDED(PersistSettings::Create(&made))) settings.Attach(made);
  }
  // Taken by value before any calculation runs, because automatic channel detection later changes
  // the live record.
  if (settings) openingCopy = settings->Record();

  if (IDocument* parentDocument = GetParentDocument()) {
    // The registration is undone in ForgetSink, which has to pass the same interface pointer.
    if (ReleaseInterfacePtr<ITarvikDataObservers> sinks = Query<ITarvikDataObservers>(parentDocument))
      sinks->AddSink(static_cast<IOnlineDataSink*>(this));
  }

  if (ITarvikDocument* document = GetTarvikDocument()) {
    hookRegistry = Query<IMessageHookRegistry>(document);
    ReleaseInterfacePtr<IOxaventSettings> readable =
        settings ? Query<IOxaventSettings>(static_cast<IPersistObject*>(settings.Get()))
                 : ReleaseInterfacePtr<IOxaventSettings>();
    // The handler is created even without a hook registry, but it is hooked in only when both
    // exist. Detach removes it again under the same condition.
    if (SUCCEEDED(OxaventMsgHandler::Create(document, readable.Get(), msgHandler.Out())) && hookRegistry)
      hookRegistry->AddHook(msgHandler.Get());
  }

  if (IDocument* hostDocument = GetHostDocument()) hostDocument->GetWindowHandle(&hostWindow);

  // Comes after the settings are loaded or created, since the units and column tags are read from
  // them.
  BuildResultTable(true);
  // Balances the InternalAddRef at the top of the constructor, once the setup that may touch the
  // count is over.
  InternalRelease();
}

COxaventDoc::~COxaventDoc() {
  // The handler goes first because it was created with an interface of the settings released
  // below.
  msgHandler.Release();
  hookRegistry.Release();
  settings.Release();
  resultTable.Release();
  plotViews.clear();
}

void* COxaventDoc::FindOwnInterface(REFIID riid) {
  // The cast to the exact interface is needed because the void pointer returned here gets no base
  // class adjustment afterwards.
  if (IsEqualIID(riid, uuidof<IOxaventChildDoc>())) return static_cast<IOxaventChildDoc*>(this);
  if (IsEqualIID(riid, uuidof<IOnlineDataSink>())) return static_cast<IOnlineDataSink*>(this);
  return TarvikChildDocument::FindOwnInterface(riid);
}

ChannelHost COxaventDoc::Host() {
  // Built anew for each use, so it holds what the host reports at that moment. The base class is
  // named because this class's own GetRecordData, which takes an out parameter, hides the
  // inherited one.
  return ChannelHost{GetTarvikDocument(), TarvikChildDocument::GetRecordData(), GetSelection(), GetChannelInfo()};
}

// Safe to reach with no parent document or one without observers, in which case nothing is
// removed.
void COxaventDoc::ForgetSink() {
  if (IDocument* parentDocument = GetParentDocument()) {
    if (ReleaseInterfacePtr<ITarvikDataObservers> sinks = Query<ITarvikDataObservers>(parentDocument))
      sinks->RemoveSink(static_cast<IOnlineDataSink*>(this));
  }
}

HRESULT COxaventDoc::Detach() {
  return WYKCOM::GuardHResult([&] {
    // The sink and the hook are withdrawn before the table and settings are released, so the host
    // has no route left to an object that is half taken apart. The base class detaches last.
    ForgetSink();
    if (hookRegistry && msgHandler) hookRegistry->RemoveHook(msgHandler.Get());
    hookRegistry.Release();
    resultTable.Release();
    settings.Release();
    return TarvikChildDocument::Detach();
  });
}

// --- channel checks ---

bool COxaventDoc::DetectChannels(ChannelSettings& channels, bool useSelection) {
  // The namespace is spelled out because the bare name would find this member function instead of
  // the free one.
  return Oxavent::DetectChannels(Host(), channels, useSelection);
}

bool COxaventDoc::CheckChannelsAvailable(const ChannelSettings& channels, bool flowRequired, bool online,
                                         IWYKString** text) {
  return Oxavent::CheckChannelsAvailable(Host(), channels, flowRequired, online, text);
}

bool COxaventDoc::CheckChannelUnits(const ChannelSettings& channels, const EnvironmentSettings& environment,
                                    bool useSelection, bool checkFlow) {
  // Also stores the temperature unit that Calculate and StartSampling later hand to the processor,
  // so the check has to run before SetSettings.
  return Oxavent::CheckChannelUnits(Host(), channels, environment, useSelection, checkFlow, &calcTemperatureUnit);
}

// --- the result table ---

void COxaventDoc::BuildResultTable(bool notify) {
  // Without a table or settings the columns stay untouched, but a requested notification is still
  // sent.
  if (resultTable && settings) {
    GUILib::CTabulatedData* table = resultTable.Get();
    ITabulatedData* data = static_cast<ITabulatedData*>(table);
    ITabulatedSettings* tableSettings = static_cast<ITabulatedSettings*>(table);
    tableSettings->SetSourceObject(GetRecording());
    data->SetColumnCount(8);
    const OxaventSettingsRecord& r = settings->Record();
    const ChannelSettings& c = r.channels;
    // Affects only the unit texts of the VO2 and VCO2 columns here; no values are converted.
    const bool perKg = r.relativeToWeight;
    SetColumn(data, tableSettings, RowNumber, nullptr, nullptr, -1);
    SetColumn(data, tableSettings, Time, L"Time", L"s", -1);
    // The last argument tags a column with a channel number, and -1 means no channel. The tags
    // follow the settings, so the table is rebuilt after automatic detection may have picked other
    // channels.
    SetColumn(data, tableSettings, VE, kVEColumnName, kVEUnits, c.flowChannel);
    SetColumn(data, tableSettings, VO2, kVO2ColumnName, perKg ? kVO2PerKgUnits : kVO2Units, c.o2Channel);
    SetColumn(data, tableSettings, VCO2, kVCO2ColumnName, perKg ? kVCO2PerKgUnits : kVCO2Units, c.co2Channel);
    SetColumn(data, tableSettings, RER, kRERColumnName, L"", c.flowChannel);
    SetColumn(data, tableSettings, REE, kREEColumnName, kREEUnits, c.flowChannel);
    SetColumn(data, tableSettings, MET, kMETColumnName, L"", c.flowChannel);
  }
  if (notify) NotifyResultsChanged();
}

void COxaventDoc::NotifyResultsChanged() { NotifyObservers(ResultsChanged::Get(), nullptr); }

// --- offline calculation ---

void COxaventDoc::Calculate() {
  // The settings are dereferenced below without another test, so this check has to stay first.
  if (!Enabled()) return;
  OxaventSettingsRecord& r = settings->Record();
  ReleaseInterfacePtr<GUILib::CTabulatedData> table(resultTable.Get());
  ITabulatedSettings* tableSettings = static_cast<ITabulatedSettings*>(table.Get());
  ITarvikSelection* selection = GetSelection();
  // INT_MAX in both positions stands for a range the host has not supplied.
  RecordPosition start{INT_MAX, INT_MAX};
  RecordPosition end{INT_MAX, INT_MAX};

  SHORT has = 0;
  if (selection && FAILED(selection->HasSelection(&has))) has = 0;  // a selection the host can't tell is none
  // Positions the host did not give are not read: the table is left without rows.
  const bool selected = has && SUCCEEDED(selection->GetSelection(&start, &end));
  if (!selected) {
    // A failed GetSelection may have written part of the positions, so both are reset. With no
    // selection the host's position is still asked for, but only to set the source range; nothing
    // is calculated in this branch.
    if (has) start = end = RecordPosition{INT_MAX, INT_MAX};
    else if (selection) selection->GetSelection(&start, &end);
    if (tableSettings) tableSettings->SetSourceRange(&start, &end.offset);
    // No notification here, because observers are told once at the end, when the rows are in
    // place.
    BuildResultTable(false);
  } else {
    if (start.block != end.block) {
      ShowModuleMessage(LoadModuleString(IDS_SELECTION_BLOCKS), MB_ICONEXCLAMATION | MB_OK);
      // Only the part in the last block is used: a selection from offset 5000 of block 2 to offset
      // 800 of block 3 becomes 0 to 800 of block 3.
      start = RecordPosition{0, end.block};
    }
    // Detection may rewrite the channels in the settings record, so it precedes the unit check,
    // the enumerators and the column tags.
    if (r.channels.channelSetup == Automatic) DetectChannels(r.channels, true);
    CheckChannelUnits(r.channels, r.environment, true, true);

    // Without the block's sample interval there are no windows: no rows.
    double dt = 0;
    IRecordData* data = TarvikChildDocument::GetRecordData();
    const bool timed = data && SUCCEEDED(data->GetBlockSampleInterval(0, start.block, &dt));
    RunEnumerators enums;
    if (timed) enums.Open(Host(), r.channels, start, end.offset);
    // Times count from the start of the block, not of the selection: offset 2000 at 0.01 s gives
    // 20 s.
    const double startTime = start.offset * dt;
    const double avg = r.averagingTime;
    // Settings from a document are the user's and kept as stored; an averaging
    // time the calculation cannot use is said here, before anything is allocated.
    bool usable = timed;
    if (usable) {
      int blockSamples = 0;
      data->GetBlockSampleCount(0, start.block, &blockSamples);
      // If the count call fails, blockSamples stays 0 and the selection length serves instead. The
      // subtraction is done in long long so that it cannot overflow an int.
      const long long samples = std::max<long long>(blockSamples, (long long)end.offset - start.offset);
      const WYK::String refusal = AveragingTimeRefusal(avg, dt, samples);
      if (!refusal.IsEmpty()) {
        ShowModuleMessage(refusal, MB_ICONEXCLAMATION | MB_OK);
        usable = false;
      }
    }

    // Range and columns are set even for a refused run, so the table describes the new selection
    // and not the previous one.
    if (tableSettings) tableSettings->SetSourceRange(&start, &end.offset);
    BuildResultTable(false);

    ReleaseInterfacePtr<IOxaventSettings> readable = Query<IOxaventSettings>(static_cast<IPersistObject*>(settings.Get()));
    processor.SetSettings(readable.Get(), calcTemperatureUnit);
    processor.SetTable(static_cast<ITabulatedData*>(table.Get()));
    // The order of the tests matters: Reset is skipped for an unusable run, and Process runs only
    // if Reset succeeds. EndRun follows in every case.
    if (usable && processor.Reset(startTime, dt, avg, enums.flow.Get(), enums.o2.Get(), enums.co2.Get(),
                                  enums.temperature.Get()))
      processor.Process();
    processor.EndRun();
  }
  // Cleared even when no rows were produced, so a refused or empty selection does not count as
  // still pending.
  r.recalculationNeeded = false;
  NotifyResultsChanged();
}

// --- host document events ---

void COxaventDoc::OnDocumentChanged() {
  // From BeforeStartSampling to AfterStopSampling the processor and table belong to the online
  // run, and an offline calculation would reset them midway.
  if (!onlinePrepared) Calculate();
}

void COxaventDoc::OnChannelChanged(int channel) {
  if (!settings) return;
  const ChannelSettings& c = settings->Record().channels;
  // Changes to channels the calculation does not read are ignored, which avoids needless
  // recalculation.
  if (channel == c.flowChannel || channel == c.o2Channel || channel == c.co2Channel ||
      channel == c.temperatureChannel)
    Calculate();
}

void COxaventDoc::OnRangeChanged(void*, LONGLONG from, LONGLONG to) {
  // Equal ends mean an empty range, which gives no reason to recalculate.
  if (from != to) Calculate();
}

void COxaventDoc::OnObjectChanged(void* object) {
  if (!Enabled() || !object) return;
  auto* changed = static_cast<ITarvikChangedObject*>(object);
  int id = 0;
  changed->GetId(&id);
  // If GetId fails, id keeps its 0, and the second test stops that from matching a class id that
  // is itself 0.
  if (DWORD(id) == ChannelUnitsChanged::Get() && id != 0) {
    OxaventSettingsRecord& r = settings->Record();
    // Only the units are checked again, which also refreshes the stored temperature unit; the
    // table is not recalculated here.
    CheckChannelUnits(r.channels, r.environment, true, true);
  }
}

// --- IOxaventChildDoc ---

HRESULT COxaventDoc::IsSampling(VARIANT_BOOL* out) {
  if (out) *out = sampling ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT COxaventDoc::HasSelection(SHORT* has) {
  return WYKCOM::GuardHResult([&] {
    if (!has) return S_OK;
    *has = 0;
    if (ITarvikSelection* selection = GetSelection()) selection->HasSelection(has);
    return S_OK;
  });
}

HRESULT COxaventDoc::GetTabulatedData(ITabulatedData** table) {
  // A null argument is accepted and answered with S_OK, as in the other getters here.
  if (!table) return S_OK;
  *table = resultTable ? static_cast<ITabulatedData*>(resultTable.Get()) : nullptr;
  // The caller receives its own reference and has to release it.
  if (*table) (*table)->AddRef();
  return S_OK;
}

HRESULT COxaventDoc::GetRecordData(IRecordData** data) {
  if (!data) return S_OK;
  *data = nullptr;
  // QueryInterface supplies the caller's reference. This is the result table seen as record data,
  // not the host's recording that the inherited GetRecordData returns. Without a table the caller
  // gets null and still S_OK.
  if (resultTable) resultTable->QueryInterface(uuidof<IRecordData>(), reinterpret_cast<void**>(data));
  return S_OK;
}

HRESULT COxaventDoc::GetSettings(IOxaventSettings** out) {
  if (!out) return S_OK;
  *out = nullptr;
  if (settings) settings->QueryInterface(uuidof<IOxaventSettings>(), reinterpret_cast<void**>(out));
  return S_OK;
}

HRESULT COxaventDoc::GetReserved(LONG_PTR* value) {
  // The value is zeroed for callers that ignore the E_NOTIMPL result.
  if (value) *value = 0;
  return E_NOTIMPL;
}

// --- IOnlineDataSink ---

HRESULT COxaventDoc::CheckStart(IWYKString** refusal, VARIANT_BOOL* answer) {
  return WYKCOM::GuardHResult([&] {
    // When disabled, neither the answer nor the refusal text is written, so the caller's initial
    // values stand.
    if (!Enabled()) return S_OK;
    OxaventSettingsRecord& r = settings->Record();
    // Passing false makes detection work without a selection, since the samples are still to be
    // recorded.
    if (r.channels.channelSetup == Automatic) DetectChannels(r.channels, false);
    // Calibration runs without a flow channel, so flow is required, and its units checked below,
    // only outside calibration.
    const bool ok = CheckChannelsAvailable(r.channels, !calibrating, true, refusal);
    if (answer) *answer = ok ? VARIANT_TRUE : VARIANT_FALSE;
    if (ok) CheckChannelUnits(r.channels, r.environment, false, !calibrating);
    return S_OK;
  });
}

HRESULT COxaventDoc::BeforeStartSampling(ULONG value) {
  return WYKCOM::GuardHResult([&] {
    // Set even when the module is disabled; AfterStopSampling clears it just as unconditionally.
    onlinePrepared = true;
    if (Enabled())
      if (ITarvikSelection* selection = GetSelection()) selection->OnSamplingStarts();
    IOnlineDataSink* sink = TableSink();
    return sink ? sink->BeforeStartSampling(value) : S_OK;
  });
}

HRESULT COxaventDoc::StartSampling(ULONG value, void* context, double time, SamplingStartRecord record, void* extra,
                                   int count, SHORT option) {
  return WYKCOM::GuardHResult([&] {
    sampling = true;
    // Has to be zeroed before the source range is built below, which uses it as the start offset.
    newSampleCount = 0;
    if (Enabled() && resultTable) {
      const OxaventSettingsRecord& r = settings->Record();
      const ChannelHost host = Host();
      // Without the block being recorded or its sample interval nothing is
      // computed: no rows, rather than rows from another block.
      int block = 0;
      bool located = true;
      if (IRecordData* data = TarvikChildDocument::GetRecordData()) located = SUCCEEDED(data->GetLastBlock(0, &block));
      double dt = 0;
      ITarvikRecording* recording = GetRecording();
      if (located && recording && host.IsHostChannel(r.channels.flowChannel))
        located = SUCCEEDED(
            recording->GetChannelSampleInterval(kRecordDataFlags, kRecordingBlock, r.channels.flowChannel, &dt));
      RunEnumerators enums;
      // The block is still growing, so the enumerators start at its first sample and have no fixed
      // end.
      if (located) enums.Open(host, r.channels, RecordPosition{0, block}, INT_MAX);
      const double avg = r.averagingTime;
      int current = 0;
      // The block of the source range is asked for separately from the one the enumerators read,
      // and falls back to that one on failure.
      if (recording && FAILED(recording->GetCurrentBlock(&current))) current = block;  // the block read from
      // Observers are notified here, before any samples arrive, so they can pick up the new
      // columns and units.
      BuildResultTable(true);
      const RecordPosition rangeStart{newSampleCount, current};
      const int rangeEnd = INT_MAX;
      static_cast<ITabulatedSettings*>(resultTable.Get())->SetSourceRange(&rangeStart, &rangeEnd);
      ReleaseInterfacePtr<IOxaventSettings> readable =
          Query<IOxaventSettings>(static_cast<IPersistObject*>(settings.Get()));
      processor.SetSettings(readable.Get(), calcTemperatureUnit);
      processor.SetTable(static_cast<ITabulatedData*>(resultTable.Get()));
      // The enumerators begin at offset 0 of the block, hence a start time of 0.0.
      processor.Reset(0.0, dt, avg, enums.flow.Get(), enums.o2.Get(), enums.co2.Get(), enums.temperature.Get());
    }
    // The table's own sink hears of the start last, when its columns and source range are already
    // set.
    if (IOnlineDataSink* sink = TableSink()) sink->StartSampling(value, context, time, record, extra, count, option);
    return S_OK;
  });
}

HRESULT COxaventDoc::NewData(int sampleCount) {
  return WYKCOM::GuardHResult([&] {
    newSampleCount += sampleCount;
    // Process is not told the sample count; it works with the enumerators given to Reset. The rows
    // are computed before the table's sink hears of the new data.
    if (Enabled()) processor.Process();
    if (IOnlineDataSink* sink = TableSink()) sink->NewData(sampleCount);
    return S_OK;
  });
}

HRESULT COxaventDoc::StopSampling(ULONG value, int* flags) {
  return WYKCOM::GuardHResult([&] {
    // One more pass with a count of 0 picks up samples not yet processed, without changing
    // newSampleCount. It has to come before EndRun.
    NewData(0);
    if (Enabled()) processor.EndRun();
    if (IOnlineDataSink* sink = TableSink()) sink->StopSampling(value, flags);
    // Cleared after the table's sink has stopped, so IsSampling still answers true during that
    // call.
    sampling = false;
    return S_OK;
  });
}

HRESULT COxaventDoc::AfterStopSampling(SHORT value) {
  return WYKCOM::GuardHResult([&] {
    // From here on OnDocumentChanged may calculate again, including during the forwarded call
    // below.
    onlinePrepared = false;
    IOnlineDataSink* sink = TableSink();
    return sink ? sink->AfterStopSampling(value) : S_OK;
  });
}

HRESULT COxaventDoc::SamplingNotice(ULONG value, void* data) {
  return WYKCOM::GuardHResult([&] {
    IOnlineDataSink* sink = TableSink();
    // Like the other forwarding methods, this answers S_OK when the table offers no sink.
    return sink ? sink->SamplingNotice(value, data) : S_OK;
  });
}

HRESULT COxaventDoc::SetSinkContext(void* context) {
  return WYKCOM::GuardHResult([&] {
    if (IOnlineDataSink* sink = TableSink()) sink->SetSinkContext(context);
    return S_OK;
  });
}

HRESULT COxaventDoc::GetSinkFlags(int* flags) {
  return WYKCOM::GuardHResult([&] {
    IOnlineDataSink* sink = TableSink();
    return sink ? sink->GetSinkFlags(flags) : S_OK;
  });
}

HRESULT COxaventDoc::GetSinkLevel(ULONG a, ULONG b, ULONG c, int* level) {
  return WYKCOM::GuardHResult([&] {
    if (!Enabled()) {
      // INT_MIN is the level reported while the module is disabled. When it is enabled but the
      // table has no sink, level is left unwritten.
      if (level) *level = INT_MIN;
      return S_OK;
    }
    IOnlineDataSink* sink = TableSink();
    return sink ? sink->GetSinkLevel(a, b, c, level) : S_OK;
  });
}

}  // namespace Oxavent
