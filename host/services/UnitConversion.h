// The host's unit conversions: a record of how a channel's input units become
// its output units, made by the framework's conversion factory and set on a
// channel through ITarvikChannelInfo.
#pragma once

#include <array>
#include <string>

#include "host/services/ComObject.h"
#include "platform/host/IUnitConversion.h"

namespace host {

class UnitConversion final : public ComObject<IUnitConversion> {
 public:
  // Count 1 for the caller.
  static UnitConversion* Create(const UnitsKey& key, std::wstring inputUnits, const UnitConversionRecord& record,
                                std::wstring outputUnits, std::array<std::wstring, 4> points = {});

  const UnitsKey& Key() const { return key_; }
  const std::wstring& InputUnits() const { return input_; }
  const UnitConversionRecord& Record() const { return record_; }
  const std::wstring& OutputUnits() const { return output_; }
  // The two inputs and the two outputs the conversion was made from, as texts.
  const std::array<std::wstring, 4>& Points() const { return points_; }

  HRESULT STDMETHODCALLTYPE GetDetails(UnitsKey* key, IWYKString** inputUnits, UnitConversionRecord* record,
                                       IWYKString** outputUnits) override;

 private:
  UnitConversion() = default;

  UnitsKey key_{};
  std::wstring input_;
  UnitConversionRecord record_{};
  std::wstring output_;
  std::array<std::wstring, 4> points_;
};

// The conversion factory the framework hands out as a service: one object for
// the process, without a count of its own. A linear record needs a finite
// slope and offset (E_INVALIDARG otherwise).
IUnitConversionFactory* UnitConversionFactory();

// The conversion of a record read back from a conversion object: true when it
// is linear with a finite slope and offset.
bool ReadLinearConversion(IUnitConversion* conversion, double* slope, double* offset, std::wstring* outputUnits);

}  // namespace host
