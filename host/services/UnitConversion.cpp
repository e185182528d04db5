/*
 * Makes unit conversion objects and reads linear ones back. The factory checks its arguments,
 * turns the host strings into wide strings and passes them to Create; GetDetails hands the stored
 * values out again, and ReadLinearConversion uses it to get the slope and offset. Finite numbers
 * are checked at both ends, since the reader accepts any IUnitConversion, not just those made
 * here.
 */
#include "host/services/UnitConversion.h"

#include <cmath>
#include <new>

#include "host/services/HostString.h"

namespace host {

UnitConversion* UnitConversion::Create(const UnitsKey& key, std::wstring inputUnits,
                                       const UnitConversionRecord& record, std::wstring outputUnits,
                                       std::array<std::wstring, 4> points) {
  // Allocates without throwing, so that CreateConversion can turn a null result into
  // E_OUTOFMEMORY.
  auto* c = new (std::nothrow) UnitConversion;
  if (!c) return nullptr;
  c->key_ = key;
  c->input_ = std::move(inputUnits);
  c->record_ = record;
  c->output_ = std::move(outputUnits);
  c->points_ = std::move(points);
  return c;
}

// Each pointer may be null if the caller does not want that value. The strings are new objects
// that the caller must release.
HRESULT UnitConversion::GetDetails(UnitsKey* key, IWYKString** inputUnits, UnitConversionRecord* record,
                                   IWYKString** outputUnits) {
  if (key) *key = key_;
  if (inputUnits) *inputUnits = NewHostString(input_);
  if (record) *record = record_;
  if (outputUnits) *outputUnits = NewHostString(output_);
  return S_OK;
}

namespace {

// Lives as a static object, so its reference counts are fixed numbers and Release deletes nothing.
// QueryInterface can therefore hand out the pointer without AddRef.
class Factory final : public IUnitConversionFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<IUnitConversionFactory>())) return E_NOINTERFACE;
    *ppv = static_cast<IUnitConversionFactory*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE CreateConversion(DWORD, const UnitsKey* key, IWYKString* inputUnits,
                                             const UnitConversionRecord* record, IWYKString* outputUnits,
                                             IWYKString* input1, IWYKString* input2, IWYKString* output1,
                                             IWYKString* output2, DWORD, IUnitConversion** conversion) override {
    if (!conversion) return E_POINTER;
    *conversion = nullptr;
    if (!key || !record) return E_INVALIDARG;
    // Slope and offset are checked for linear records only; a record of another kind is stored
    // with whatever it holds there.
    if (record->kind == kUnitConversionLinear && (!std::isfinite(record->slope) || !std::isfinite(record->offset)))
      return E_INVALIDARG;
    *conversion = UnitConversion::Create(*key, StringText(inputUnits), *record, StringText(outputUnits),
                                         {StringText(input1), StringText(input2), StringText(output1),
                                          StringText(output2)});
    return *conversion ? S_OK : E_OUTOFMEMORY;
  }
};

}  // namespace

IUnitConversionFactory* UnitConversionFactory() {
  // Built on the first call; C++ makes this initialisation happen once even if several threads
  // arrive together.
  static Factory factory;
  return &factory;
}

// Returns false for a null object, a failed GetDetails, a kind other than linear, or a slope or
// offset that is not finite. The caller's variables are written only on success, and each of them
// may be null.
bool ReadLinearConversion(IUnitConversion* conversion, double* slope, double* offset, std::wstring* outputUnits) {
  if (!conversion) return false;
  UnitConversionRecord record{};
  IWYKString* output = nullptr;
  if (FAILED(conversion->GetDetails(nullptr, nullptr, &record, &output))) {
    if (output) output->Release();
    return false;
  }
  // Copies the text before the release, and before the record is judged, so the later returns have
  // nothing left to free.
  const std::wstring units = StringText(output);
  if (output) output->Release();
  if (record.kind != kUnitConversionLinear || !std::isfinite(record.slope) || !std::isfinite(record.offset))
    return false;
  if (slope) *slope = record.slope;
  if (offset) *offset = record.offset;
  if (outputUnits) *outputUnits = units;
  return true;
}

}  // namespace host
