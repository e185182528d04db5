// The framework's drag scale: an axis scale whose range the user can drag and
// reset, its observers, its style, and the factory that makes scales as
// control windows or windowless.
#pragma once

#include "platform/host/IScale.h"
#include "platform/win32/oleidl.h"

// The scale's own range operations.
struct IDragScale : IUnknown {
  // The range a reset (double-click) returns to.
  virtual HRESULT STDMETHODCALLTYPE SetResetRange(const ScaleRange* range) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetResetRange(ScaleRange* range) = 0;
  // Sets the reset range as the range and tells the observers (notification 4).
  virtual HRESULT STDMETHODCALLTYPE ResetRange() = 0;

 protected:
  ~IDragScale() = default;
};
OX_DECLARE_IID(IDragScale, "{EBAD47D1-A398-11D3-80C0-005004AD3C53}");

// Style bits of a scale.
inline constexpr DWORD kScaleStyleTransparent = 0x8;  // draws no background

struct IScaleStyle : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetStyle(DWORD style) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetStyle(DWORD* style) = 0;

 protected:
  ~IScaleStyle() = default;
};
OX_DECLARE_IID(IScaleStyle, "{EBAD47D3-A398-11D3-80C0-005004AD3C53}");

// What a scale tells its observers:
//   1 the range is about to change; 2 the range changed; 3 the units changed;
//   4 the range was reset; 5 the placement changed; 6 a question (the observer
//   may answer E_NOTIMPL).
struct IDragScaleObserver : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE OnNotify1(IScale* scale, LONG value) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnNotify2(IScale* scale, LONG value) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnNotify3(IScale* scale, LONG value) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnNotify4(IScale* scale, LONG value) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnNotify5(IScale* scale, LONG value) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnNotify6(IScale* scale, LONG value) = 0;

 protected:
  ~IDragScaleObserver() = default;
};
OX_DECLARE_IID(IDragScaleObserver, "{EBAD47D0-A398-11D3-80C0-005004AD3C53}");

// Framework service (class number of GUID_DragScaleService << 16) | 9.
inline constexpr GUID GUID_DragScaleService = win32::GuidFromString("{C203FC30-7AAA-11D3-80B9-005004AD3C53}");
inline constexpr DWORD kDragScaleFactoryServiceNumber = 9;

struct IDragScaleFactory : IUnknown {
  // A scale control: a child window of parent. orientation 0 horizontal, 1 vertical.
  virtual HRESULT STDMETHODCALLTYPE CreateControl(HWND parent, int a, int b, int id, int orientation,
                                                  IScale** scale) = 0;
  // A windowless scale. It takes the orientation of the controls made with the
  // same id (horizontal when none was).
  virtual HRESULT STDMETHODCALLTYPE CreateScale(int a, int b, int id, IScale** scale) = 0;

 protected:
  ~IDragScaleFactory() = default;
};
OX_DECLARE_IID(IDragScaleFactory, "{EBAD47D2-A398-11D3-80C0-005004AD3C53}");
