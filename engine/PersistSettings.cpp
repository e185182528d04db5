#include "engine/PersistSettings.h"

namespace Oxavent {

namespace {
template <class T>
HRESULT Fill(T* out, T value) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}
}  // namespace

PersistSettings::PersistSettings() = default;
PersistSettings::~PersistSettings() = default;

HRESULT PersistSettings::Create(PersistSettings** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  ATL::CComObject<PersistSettings>* object = nullptr;
  const HRESULT hr = ATL::CComObject<PersistSettings>::CreateInstance(&object);
  if (FAILED(hr)) return hr;
  object->AddRef();
  *out = object;
  return S_OK;
}

PersistSettings* PersistSettings::FromInterface(IOxaventSettings* settings) {
  return settings ? static_cast<PersistSettings*>(settings) : nullptr;
}

HRESULT PersistSettings::Load(IPersistInStream*) { return E_NOTIMPL; }
HRESULT PersistSettings::Save(IPersistOutStream*) { return E_NOTIMPL; }

HRESULT PersistSettings::GetClassId(int* id) {
  if (id) *id = 0;
  return E_NOTIMPL;
}

HRESULT PersistSettings::GetFlowChannel(int* channel) { return Fill(channel, m_record.channels.flowChannel); }
HRESULT PersistSettings::GetO2Channel(int* channel) { return Fill(channel, m_record.channels.o2Channel); }
HRESULT PersistSettings::GetCO2Channel(int* channel) { return Fill(channel, m_record.channels.co2Channel); }
HRESULT PersistSettings::GetTemperatureChannel(int* channel) {
  return Fill(channel, m_record.channels.temperatureChannel);
}
HRESULT PersistSettings::GetRecordingTime(double* seconds) { return Fill(seconds, m_record.recordingTime); }
HRESULT PersistSettings::GetAveragingTime(double* seconds) { return Fill(seconds, m_record.averagingTime); }
HRESULT PersistSettings::GetEnabled(VARIANT_BOOL* enabled) {
  return Fill(enabled, m_record.enabled ? VARIANT_TRUE : VARIANT_FALSE);
}

}  // namespace Oxavent
