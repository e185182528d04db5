// The settings object: one live settings record, persisted with the host
// document (IPersistObject) and read by the rest of the module through
// IOxaventSettings.
#pragma once

#include "engine/IOxaventSettings.h"
#include "foundation/ComObjectRoot.h"
#include "engine/OxaventSettingsRecord.h"
#include "engine/OxaventIds.h"
#include "framework/FrameworkIds.h"
#include "framework/NUXPersistClass.h"
#include "platform/host/IPersistObject.h"

namespace Oxavent {

// The format version Save writes; Load reads it and every older one.
inline constexpr int kSettingsVersion = 6;

// Made through Create (or WYK::CreateComObject), which completes IUnknown.
struct PersistSettings : public IPersistObject, public IOxaventSettings, public WYK::CComObjectRoot {
 public:
  BEGIN_COM_MAP(PersistSettings)
  COM_INTERFACE_ENTRY(IPersistObject)
  COM_INTERFACE_ENTRY(IOxaventSettings)
  END_COM_MAP()

  // *out receives a new object with the default record and one reference.
  static HRESULT Create(PersistSettings** out);

  PersistSettings();
  PersistSettings(const PersistSettings&) = delete;
  PersistSettings& operator=(const PersistSettings&) = delete;
  ~PersistSettings() override;

  // The object behind an IOxaventSettings of this module (borrowed); null for null.
  static PersistSettings* FromInterface(IOxaventSettings* settings);

  // IUnknown, completed by ATL::CComObject; IUnknown is the IPersistObject pointer.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override = 0;
  ULONG STDMETHODCALLTYPE AddRef() override = 0;
  ULONG STDMETHODCALLTYPE Release() override = 0;

  // The live record, read and written in place.
  OxaventSettingsRecord& Record() { return m_record; }
  const OxaventSettingsRecord& Record() const { return m_record; }

  // IPersistObject.
  // Load reads a stream of any version up to kSettingsVersion and refuses a
  // newer one with WYK_E_OLDDLL. Members an older version does not carry keep
  // their values. At the first failing read the record stays as it was and that
  // failure is returned; on success both flags are cleared and the result is
  // that of the final end of group.
  HRESULT STDMETHODCALLTYPE Load(IPersistInStream* stream) override;
  // Save writes the current version. It stops at the first failing write and
  // returns that failure, leaving settingsChanged set; on success it clears
  // settingsChanged and returns the result of the final end of group.
  HRESULT STDMETHODCALLTYPE Save(IPersistOutStream* stream) override;
  // The persisted-object class id: the class number of GUID_OxaventDocObj << 16
  // | 1. E_FAIL with 0 while the framework gives no class number.
  HRESULT STDMETHODCALLTYPE GetClassId(int* id) override;

  // IOxaventSettings: each fills its out-parameter from the record.
  HRESULT STDMETHODCALLTYPE GetFlowChannel(int* channel) override;
  HRESULT STDMETHODCALLTYPE GetO2Channel(int* channel) override;
  HRESULT STDMETHODCALLTYPE GetCO2Channel(int* channel) override;
  HRESULT STDMETHODCALLTYPE GetTemperatureChannel(int* channel) override;
  HRESULT STDMETHODCALLTYPE GetRecordingTime(double* seconds) override;
  HRESULT STDMETHODCALLTYPE GetAveragingTime(double* seconds) override;
  HRESULT STDMETHODCALLTYPE GetEnabled(VARIANT_BOOL* enabled) override;

 private:
  OxaventSettingsRecord m_record;
};

}  // namespace Oxavent

// The name and class id of the settings' persistence class,
// NUXPersistClass<Oxavent::PersistSettings>.
template <>
struct NUXPersistTraits<Oxavent::PersistSettings> {
  static constexpr const wchar_t* kName = L"struct Oxavent::PersistSettings";
  static DWORD ClassId() { return DocObjIdClass<Oxavent::kSettingsClassNumber>::Get(); }
};
