#include "engine/PersistSettings.h"

#include "platform/win32/interlocked.h"

namespace Oxavent {

namespace {
// Marks an object whose last reference went, so that references taken and
// dropped while it is destroyed cannot delete it again.
constexpr LONG kDestroyingCount = LONG(0xC0000001);

template <class T>
HRESULT Fill(T* out, T value) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}
}  // namespace

PersistSettings::PersistSettings() = default;
PersistSettings::~PersistSettings() = default;

PersistSettings* PersistSettings::FromInterface(IOxaventSettings* settings) {
  return settings ? static_cast<PersistSettings*>(settings) : nullptr;
}

HRESULT PersistSettings::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<IPersistObject>())) {
    *ppv = static_cast<IPersistObject*>(this);
  } else if (IsEqualIID(riid, uuidof<IOxaventSettings>())) {
    *ppv = static_cast<IOxaventSettings*>(this);
  } else {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG PersistSettings::AddRef() { return ULONG(InterlockedIncrement(&m_refs)); }

ULONG PersistSettings::Release() {
  const LONG n = InterlockedDecrement(&m_refs);
  if (n == 0) {
    m_refs = kDestroyingCount;
    delete this;
  }
  return ULONG(n);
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
