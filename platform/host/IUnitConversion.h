// Unit conversions of host channels: a channel's samples, recorded in its input
// units, are handed out in the conversion's output units. A units key names the
// units a reader asks for: the key of a channel's current conversion names its
// input units.
#pragma once

#include "platform/host/IWYKString.h"

// 16 bytes naming a set of units.
using UnitsKey = GUID;

// How input values become output values: output = slope x input + offset for
// the linear kind.
inline constexpr int kUnitConversionLinear = 2;
struct UnitConversionRecord {
  double slope;
  double offset;
  int kind;       // kUnitConversionLinear
  int digits;     // significant digits the host shows
  DWORD flags;    // host display flags
};

struct IUnitConversion : IUnknown {
  // Any out-pointer may be null; texts come with one reference.
  virtual HRESULT STDMETHODCALLTYPE GetDetails(UnitsKey* key, IWYKString** inputUnits, UnitConversionRecord* record,
                                               IWYKString** outputUnits) = 0;

 protected:
  ~IUnitConversion() = default;
};
OX_DECLARE_IID(IUnitConversion, "{6F1D2B84-3C5E-4A97-B0D2-8E4A61C7F935}");

// The framework's maker of unit conversions (a service; see the calibration).
struct IUnitConversionFactory : IUnknown {
  // The four point texts say, for the host's display, which inputs gave which
  // outputs (two inputs, then two outputs); borrowed, may be null.
  virtual HRESULT STDMETHODCALLTYPE CreateConversion(DWORD flags, const UnitsKey* key, IWYKString* inputUnits,
                                                     const UnitConversionRecord* record, IWYKString* outputUnits,
                                                     IWYKString* input1, IWYKString* input2, IWYKString* output1,
                                                     IWYKString* output2, DWORD reserved,
                                                     IUnitConversion** conversion) = 0;

 protected:
  ~IUnitConversionFactory() = default;
};
OX_DECLARE_IID(IUnitConversionFactory, "{8CB4ED60-84EB-11D2-8208-00C0DFE13362}");

// The family of the factory's service id (class number << 16 | 0).
inline constexpr GUID kUnitConversionServiceFamily = win32::GuidFromString("{C783D4E3-486B-4B18-AEE6-6F6CBED516D5}");

// Absolute positioning of a sample enumerator, where it offers it.
struct IEnumSetPosition : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetPosition(int position) = 0;

 protected:
  ~IEnumSetPosition() = default;
};
OX_DECLARE_IID(IEnumSetPosition, "{A0F5004C-B4A2-4659-A2A9-AE0E7F9CBD76}");

struct IEnumSeek : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Seek(int position) = 0;

 protected:
  ~IEnumSeek() = default;
};
OX_DECLARE_IID(IEnumSeek, "{532954A4-1807-428B-8A2B-8BB7282E74A6}");
