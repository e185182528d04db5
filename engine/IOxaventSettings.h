// Read access to the settings object for the other parts of the module. The
// object behind it is an Oxavent::PersistSettings, whose record may be reached
// by casting back (PersistSettings::FromInterface).
#pragma once

#include "platform/win32/oleauto.h"

namespace Oxavent {

struct IOxaventSettings : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetFlowChannel(int* channel) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetO2Channel(int* channel) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCO2Channel(int* channel) = 0;
  // -1: no temperature channel.
  virtual HRESULT STDMETHODCALLTYPE GetTemperatureChannel(int* channel) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRecordingTime(double* seconds) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetAveragingTime(double* seconds) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetEnabled(VARIANT_BOOL* enabled) = 0;

 protected:
  ~IOxaventSettings() = default;
};

}  // namespace Oxavent

OX_DECLARE_IID(Oxavent::IOxaventSettings, "{0CEE1AB4-B485-4BBB-B53B-591FD6DACCB4}");
