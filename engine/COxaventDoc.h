// The module's document: one per host recording. It owns the settings object of
// the recording, the calculation processor, the result table and the message
// hook; it computes the results online as the host samples (IOnlineDataSink)
// and offline over the selection (Calculate), and serves IOxaventChildDoc.
#pragma once

#include <set>

#include "engine/COxaventProcessor.h"
#include "engine/ChannelChecks.h"
#include "engine/IOxaventChildDoc.h"
#include "engine/OxaventSettingsRecord.h"
#include "engine/PersistSettings.h"
#include "foundation/InterfacePtr.h"
#include "framework/ClassEntry.h"
#include "framework/EventTable.h"
#include "framework/TarvikChildDocument.h"
#include "graph/CTabulatedData.h"
#include "platform/host/IMessageHook.h"
#include "platform/host/IOnlineDataSink.h"

namespace Oxavent {

class ViewBase;
class OxaventTextView;

// The columns of the result table; from Time to REE also the quantities of the plots.
enum ResultColumn : int { RowNumber = 0, Time = 1, VE = 2, VO2 = 3, VCO2 = 4, RER = 5, REE = 6, MET = 7 };

inline constexpr const wchar_t* kVEColumnName = L"VE(BTPS)";
inline constexpr const wchar_t* kVO2ColumnName = L"VO2";
inline constexpr const wchar_t* kVCO2ColumnName = L"VCO2";
inline constexpr const wchar_t* kRERColumnName = L"RER";
inline constexpr const wchar_t* kREEColumnName = L"REE";
inline constexpr const wchar_t* kMETColumnName = L"MET";
inline constexpr const wchar_t* kVEUnits = L"L/min";
inline constexpr const wchar_t* kVO2Units = L"L/min";
inline constexpr const wchar_t* kVCO2Units = L"L/min";
inline constexpr const wchar_t* kVO2PerKgUnits = L"mL/kg/min";
inline constexpr const wchar_t* kVCO2PerKgUnits = L"mL/kg/min";
inline constexpr const wchar_t* kREEUnits = L"kJ/min";

class COxaventDoc : public TarvikChildDocument, public IOxaventChildDoc, public IOnlineDataSink {
  NUX_DECLARE_EVENT_TABLE(COxaventDoc, NUXEventHandlerBase)

 public:
  // parent: the host recording document (may be null); classObject: the
  // document class object. Count 0: the creator takes the first reference.
  COxaventDoc(IUnknown* parent, IUnknown* classObject, DWORD flags);
  ~COxaventDoc() override;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    return TarvikChildDocument::QueryInterface(riid, ppv);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return TarvikChildDocument::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return TarvikChildDocument::Release(); }

  // The host is done with the recording: the sink leaves the host, the hook
  // leaves its registry, the table, the settings and the host document are
  // released, and no further messages are sent.
  HRESULT STDMETHODCALLTYPE Detach() override;

  // Channel detection and checks over the document's host (see ChannelChecks.h).
  bool DetectChannels(ChannelSettings& channels, bool useSelection);
  bool CheckChannelsAvailable(const ChannelSettings& channels, bool flowRequired, bool online, IWYKString** text);
  // Sets calcTemperatureUnit.
  bool CheckChannelUnits(const ChannelSettings& channels, const EnvironmentSettings& environment, bool useSelection,
                         bool checkFlow);

  // Eight columns with their names, units and source channels; every row is
  // dropped. With notify, the results-changed event follows.
  void BuildResultTable(bool notify);
  // Recomputes the table over the host selection (only the last block of a
  // selection over several), while the module is on.
  void Calculate();

  // IOxaventChildDoc
  HRESULT STDMETHODCALLTYPE IsSampling(VARIANT_BOOL* sampling) override;
  HRESULT STDMETHODCALLTYPE HasSelection(SHORT* has) override;
  HRESULT STDMETHODCALLTYPE GetTabulatedData(ITabulatedData** table) override;
  HRESULT STDMETHODCALLTYPE GetRecordData(IRecordData** data) override;
  HRESULT STDMETHODCALLTYPE GetSettings(IOxaventSettings** settings) override;
  HRESULT STDMETHODCALLTYPE GetReserved(LONG_PTR* value) override;

  // IOnlineDataSink: the document's own work, then the call passed on to the
  // result table's sink.
  HRESULT STDMETHODCALLTYPE CheckStart(IWYKString** refusal, VARIANT_BOOL* answer) override;
  HRESULT STDMETHODCALLTYPE BeforeStartSampling(ULONG value) override;
  HRESULT STDMETHODCALLTYPE StartSampling(ULONG value, void* context, double time, SamplingStartRecord record,
                                          void* extra, int count, SHORT option) override;
  HRESULT STDMETHODCALLTYPE NewData(int sampleCount) override;
  HRESULT STDMETHODCALLTYPE StopSampling(ULONG value, int* flags) override;
  HRESULT STDMETHODCALLTYPE AfterStopSampling(SHORT value) override;
  HRESULT STDMETHODCALLTYPE SamplingNotice(ULONG value, void* data) override;
  HRESULT STDMETHODCALLTYPE SinkReserved1() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SinkReserved2() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetSinkContext(void* context) override;
  HRESULT STDMETHODCALLTYPE GetSinkFlags(int* flags) override;
  HRESULT STDMETHODCALLTYPE GetSinkLevel(ULONG a, ULONG b, ULONG c, int* level) override;

  // --- menu commands and automation messages (COxaventDocCommands.cpp) ---

  // Creates the module's menu commands on the document class's entry.
  static void RegisterCommands(ClassEntryHolder& classEntry);
  // A message of the module's: made by the framework's message builder with
  // flags | extraFlags and sent to the document's owner; the sender's answer.
  struct ModuleMessage {
    DWORD id;
    DWORD flags;
    void* payload;  // borrowed for the send
  };
  HRESULT SendModuleMessage(const ModuleMessage& message, DWORD extraFlags);
  // Asks the host to open or show a view of the class (view class numbers 3 to 11).
  void ShowView(DWORD viewClassNumber);
  void ShowAllViews();
  void CloseAllViews();

  // State, for the views and for inspection.
  bool IsSettingsFromFile() const { return settingsFromFile; }
  bool IsOnlinePrepared() const { return onlinePrepared; }
  int NewSampleCount() const { return newSampleCount; }
  int CalcTemperatureUnit() const { return calcTemperatureUnit; }
  const OxaventSettingsRecord& OpeningCopy() const { return openingCopy; }
  // The live settings record; null after Detach.
  OxaventSettingsRecord* Record() { return settings ? &settings->Record() : nullptr; }
  GUILib::CTabulatedData* ResultTable() const { return resultTable.Get(); }
  const COxaventProcessor& Processor() const { return processor; }
  HWND HostWindow() const { return hostWindow; }
  void SetHostWindow(HWND window) { hostWindow = window; }
  bool IsCalibrating() const { return calibrating; }
  void SetCalibrating(bool on) { calibrating = on; }
  std::set<ViewBase*>& PlotViews() { return plotViews; }
  OxaventTextView*& LogWindow() { return logWindow; }

 protected:
  void* FindOwnInterface(REFIID riid) override;

 private:
  bool Enabled() const { return settings && settings->Record().enabled; }
  ChannelHost Host();
  IOnlineDataSink* TableSink() const { return resultTable ? static_cast<IOnlineDataSink*>(resultTable.Get()) : nullptr; }
  void NotifyResultsChanged();
  void ForgetSink();

  // Host document events.
  void OnDocumentChanged();
  void OnChannelChanged(int channel);
  void OnRangeChanged(void* first, LONGLONG from, LONGLONG to);
  void OnObjectChanged(void* object);
  void OnIgnoredEvent() {}

  // Commands, their enable queries and the automation messages (COxaventDocCommands.cpp).
  void CmSettings();
  void CeSettings(INUXCommandEnabler*& enabler);
  void CmCalculate();
  void CeCalculate(INUXCommandEnabler*& enabler);
  void CmCalibration();
  void CeCalibration(INUXCommandEnabler*& enabler);
  void CmPrintReport();
  void CeModuleEnabled(INUXCommandEnabler*& enabler);
  template <DWORD ViewClassNumber>
  void CmShowView() { ShowView(ViewClassNumber); }
  void CmOpenAllWindows();
  void CmCloseAllWindows();
  void CmHelp();
  void CeAlways(INUXCommandEnabler*& enabler);
  void CmWindowsMenu(void* menu, double);
  void CmWindowsChoice(void*, DWORD item);
  void OnStoreSettings();
  bool MsgCalculate();
  template <DWORD ViewClassNumber>
  bool MsgShowView() {
    ShowView(ViewClassNumber);
    return true;
  }
  bool MsgShowAllViews();
  bool MsgCloseAllViews();
  bool HostHasSelection();

  COxaventProcessor processor;
  std::set<ViewBase*> plotViews;       // not owned
  OxaventTextView* logWindow = nullptr;  // not owned
  ReleaseInterfacePtr<GUILib::CTabulatedData> resultTable;
  ReleaseInterfacePtr<PersistSettings> settings;
  ReleaseInterfacePtr<IMessageHook> msgHandler;
  int newSampleCount = 0;
  bool onlinePrepared = false;
  bool calibrating = false;
  bool sampling = false;
  bool settingsFromFile = false;
  OxaventSettingsRecord openingCopy;
  int calcTemperatureUnit = Celsius;
  HWND hostWindow = nullptr;
  ReleaseInterfacePtr<IMessageHookRegistry> hookRegistry;  // where msgHandler is installed
};

}  // namespace Oxavent
