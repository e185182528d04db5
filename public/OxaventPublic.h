// What a client outside the module may rely on: the document's published
// interface, the names the module registers under, and the form of the
// settings object's stream in a host document. Nothing here needs the
// module's own headers; a client reads the result table through
// IOxaventChildDoc::GetRecordData (channel names, units and enumerators).
#pragma once

#include "platform/host/IRecordData.h"

struct ITabulatedData;  // the module's own table interface; opaque to clients

namespace Oxavent {

struct IOxaventSettings;  // the module's own settings interface; opaque to clients

// The module document's interface for its views and outside clients. Every
// answer is S_OK unless stated; out-interfaces carry one reference.
struct IOxaventChildDoc : IUnknown {
  // VARIANT_TRUE while online sampling runs.
  virtual HRESULT STDMETHODCALLTYPE IsSampling(VARIANT_BOOL* sampling) = 0;
  // The host selection's answer: non-zero with a selection.
  virtual HRESULT STDMETHODCALLTYPE HasSelection(SHORT* has) = 0;
  // The result table; a null out-pointer is ignored.
  virtual HRESULT STDMETHODCALLTYPE GetTabulatedData(ITabulatedData** table) = 0;
  // The result table as recorded data: one channel per column (name and
  // units), one sample per row, in block 0; null when there is none.
  virtual HRESULT STDMETHODCALLTYPE GetRecordData(IRecordData** data) = 0;
  // The settings object; null after the document was detached.
  virtual HRESULT STDMETHODCALLTYPE GetSettings(IOxaventSettings** settings) = 0;
  // Sets *value to 0; E_NOTIMPL.
  virtual HRESULT STDMETHODCALLTYPE GetReserved(LONG_PTR* value) = 0;

 protected:
  ~IOxaventChildDoc() = default;
};

// The module's class id (also its version block's ExtensionClassID): the
// family of its document's ids. A persisted-object class id of the module is
// (the class number the framework's id registry gives this GUID) << 16 | n.
inline constexpr GUID kOxaventClassId = win32::GuidFromString("{B385C702-F3D4-4D56-AAFA-64951B7823E3}");

// The document class's name (ICustomDocClass::GetName).
inline constexpr const wchar_t* kOxaventDocumentClassName = L"OxaventDocument";

// n of the settings object's persisted-object class id.
inline constexpr DWORD kOxaventSettingsClassNumber = 1;

// The automation message that recomputes the result table over the host's selection.
inline constexpr const wchar_t* kOxaventCalculateMessage = L"OxaventCalculate";

// The settings object's stream, version 6 (the version the module writes; it
// reads every older one and refuses a newer one with 0xA0048205). Written with
// IPersistOutStream, in this order; "end" is EndGroup, bools are shorts 0 or 1
// (any non-zero reads as true), "int" is WriteInt:
//   int version (6); short enabled; double averagingTime; double recordingTime;
//   text name; int age, weight, height, gender; text idNumber, comments; end;
//   int volumeType, environmentReserved; double pressure, airTemperature,
//   humidity, breathTemperature, expiredHumidity, inspiredO2Fraction,
//   inspiredCO2Fraction, inspiredN2Fraction; int temperatureUnit; end;
//   int channelSetup, flowChannel, o2Channel, co2Channel, temperatureChannel; end;
//   int firstGasFlushTime, firstGasSampleTime; double firstGasO2Percent,
//   firstGasCO2Percent; int gasSwitchWaitTime, secondGasFlushTime,
//   secondGasSampleTime; double secondGasO2Percent, secondGasCO2Percent;
//   short calibrated; short n (unsigned); n times { int gas, channel; text type;
//   double mean, sdev, percentage }; end;
//   short subjectDetails, calibration, allViews, environment; end;
//   short relativeToWeight; text text; end.
// Units: times in seconds, pressure in mmHg, humidities and inspired fractions
// as fractions, temperatures in temperatureUnit (0 Celsius, 1 Fahrenheit, 2
// Kelvin), weight in kilograms; channels count from 0 (-1: no temperature
// channel); volumeType 0 expired, 1 inspired; channelSetup 0 automatic, 1 manual.
inline constexpr int kOxaventSettingsStreamVersion = 6;

}  // namespace Oxavent

OX_DECLARE_IID(Oxavent::IOxaventChildDoc, "{A0255599-21F0-4961-8060-53807317557B}");
