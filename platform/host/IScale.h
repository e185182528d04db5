// The framework's axis scale: the mapping of values to pixels (pixel = (value +
// offset) x factor, from the axis's start), the range, the tick layout and the
// pixel extent (in the scale's own coordinates), its title and units, where it
// stands and how it draws itself. A drag scale offers it as a control window
// (IOleWindow) or windowless (it then draws into a DC it is given).
#pragma once

#include "platform/host/IWYKString.h"
#include "platform/win32/unknwn.h"
#include "platform/win32/windef.h"

struct ScaleRange {
  double high;
  double low;
};

// How the units of a scale are shown: a decimal prefix exponent and a factor
// the values are multiplied by for the labels. Zero-filled means "as they are".
struct ScaleUnitRecord {
  int prefixExponent;
  double multiplier;
};

// The parts a scale draws (SetParts).
inline constexpr DWORD kScalePartAxis = 0x1;
inline constexpr DWORD kScalePartTicks = 0x2;
inline constexpr DWORD kScalePartLabels = 0x4;
inline constexpr DWORD kScalePartTitle = 0x8;

struct IDragScaleObserver;

struct IScale : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetTransform(double* factor, double* offset) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRange(ScaleRange* range) = 0;
  // The first tick's pixel and the spacing of the ticks in pixels (negative when
  // the ticks run towards lower pixels).
  virtual HRESULT STDMETHODCALLTYPE GetTickLayout(double* firstTick, double* spacing) = 0;
  // The lowest and highest pixel the scale covers.
  virtual HRESULT STDMETHODCALLTYPE GetPixelExtent(int* lowest, int* highest) = 0;
  virtual HRESULT STDMETHODCALLTYPE PixelToValue(int pixel, double* value) = 0;
  // E_INVALIDARG for a range that is not finite or whose high end is not above its low end.
  virtual HRESULT STDMETHODCALLTYPE SetRange(const ScaleRange* range) = 0;
  // Borrowed for the call; null clears.
  virtual HRESULT STDMETHODCALLTYPE SetTitle(IWYKString* title) = 0;
  // record: null keeps the scale's own.
  virtual HRESULT STDMETHODCALLTYPE SetUnits(const ScaleUnitRecord* record, IWYKString* units) = 0;
  // *units: a new reference, or null without units.
  virtual HRESULT STDMETHODCALLTYPE GetUnits(ScaleUnitRecord* record, IWYKString** units) = 0;
  // The scale's rectangle: in its parent's client coordinates for a control,
  // in device units of the DC it draws into when windowless.
  virtual HRESULT STDMETHODCALLTYPE SetPlacement(const RECT* rect) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetParts(DWORD parts) = 0;
  // Draws into hdc within the placement; measure (may be null) answers text
  // metrics in place of hdc. erase: fill the rectangle first.
  virtual HRESULT STDMETHODCALLTYPE Draw(HDC hdc, HDC measure, VARIANT_BOOL erase) = 0;
  // The thickness the scale needs across its axis, in units of hdc (or of
  // measure when given), for labels of `digits` characters.
  virtual HRESULT STDMETHODCALLTYPE MeasureExtent(int digits, HDC hdc, HDC measure, int* extent) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddObserver(IDragScaleObserver* observer) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveObserver(IDragScaleObserver* observer) = 0;

 protected:
  ~IScale() = default;
};
OX_DECLARE_IID(IScale, "{5E0B7A41-3C2D-4F18-9B6E-7D1A2C4F8E03}");
