// The settings object: one live settings record, persisted with the host
// document (IPersistObject) and read by the rest of the module through
// IOxaventSettings.
#pragma once

#include "engine/IOxaventSettings.h"
#include "engine/OxaventSettingsRecord.h"
#include "platform/host/IPersistObject.h"

namespace Oxavent {

struct PersistSettings : public IPersistObject, public IOxaventSettings {
 public:
  // A new object with the default record and no reference; the creator takes the first.
  PersistSettings();
  PersistSettings(const PersistSettings&) = delete;
  PersistSettings& operator=(const PersistSettings&) = delete;

  // The object behind an IOxaventSettings of this module (borrowed); null for null.
  static PersistSettings* FromInterface(IOxaventSettings* settings);

  // The live record, read and written in place.
  OxaventSettingsRecord& Record() { return m_record; }
  const OxaventSettingsRecord& Record() const { return m_record; }

  // IUnknown: IUnknown and IPersistObject give the IPersistObject pointer.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IPersistObject. The persisted form is not yet read or written.
  HRESULT STDMETHODCALLTYPE Load(IPersistInStream* stream) override;
  HRESULT STDMETHODCALLTYPE Save(IPersistOutStream* stream) override;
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
  virtual ~PersistSettings();

  LONG m_refs = 0;
  OxaventSettingsRecord m_record;
};

}  // namespace Oxavent
