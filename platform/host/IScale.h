// The framework's axis scale, as the graph library reads it: the mapping of
// values to pixels (pixel = (value + offset) x factor), the range, the tick
// layout and the pixel extent. The drag-scale controls of the plot views offer
// more; those operations come with their callers.
#pragma once

#include "platform/win32/unknwn.h"

struct ScaleRange {
  double high;
  double low;
};

struct IScale : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetTransform(double* factor, double* offset) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRange(ScaleRange* range) = 0;
  // The first tick's pixel and the spacing of the ticks in pixels (negative when
  // the ticks run towards lower pixels).
  virtual HRESULT STDMETHODCALLTYPE GetTickLayout(double* firstTick, double* spacing) = 0;
  // The lowest and highest pixel the scale covers.
  virtual HRESULT STDMETHODCALLTYPE GetPixelExtent(int* lowest, int* highest) = 0;
  virtual HRESULT STDMETHODCALLTYPE PixelToValue(int pixel, double* value) = 0;

 protected:
  ~IScale() = default;
};
OX_DECLARE_IID(IScale, "{5E0B7A41-3C2D-4F18-9B6E-7D1A2C4F8E03}");
