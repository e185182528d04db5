// Fakes of the plot-object tests: an axis scale with settable answers and a
// comment that records how it was asked to draw or hit-test its mark. Both count
// their references and live on the test's stack.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/host/IRecordComment.h"
#include "platform/host/IScale.h"

namespace plottest {

// Answers an axis scale's queries from public fields that a test sets beforehand, and keeps each
// draw or hit-test request made to a comment so the test can read it afterwards. Reference counts
// start at 0 and a release only lowers them, without deleting, so the owner of the object must
// keep it alive as long as anything uses it. A count back at 0 shows that the references taken
// were given back.
struct FakeScale final : IScale {
  // These define pixel = (value + offset) * factor, the mapping that PixelToValue inverts.
  double factor = 1, offset = 0;
  ScaleRange range{100, 0};
  double firstTick = 0, spacing = 10;
  int lowest = 0, highest = 1000;
  LONG refs = 0;

  // Has to be spelled out, since the constructor below suppresses the implicit default one.
  FakeScale() = default;
  FakeScale(double factor, double offset) : factor(factor), offset(offset) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    if (iid == uuidof<IUnknown>() || iid == uuidof<IScale>()) {
      *ppv = static_cast<IScale*>(this);
      // The caller gets its own reference, so a successful query raises refs by one until it is
      // released.
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
  HRESULT STDMETHODCALLTYPE GetTransform(double* f, double* o) override {
    *f = factor;
    *o = offset;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetRange(ScaleRange* r) override {
    *r = range;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTickLayout(double* first, double* step) override {
    *first = firstTick;
    *step = spacing;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPixelExtent(int* lo, int* hi) override {
    *lo = lowest;
    *hi = highest;
    return S_OK;
  }
  // Undoes the transform: with factor 2 and offset 5, pixel 30 gives 30 / 2 - 5 = 10, and (10 + 5)
  // * 2 is 30 again. The factor must not be 0.
  HRESULT STDMETHODCALLTYPE PixelToValue(int pixel, double* value) override {
    *value = pixel / factor - offset;
    return S_OK;
  }
  // The graph library never sets up or draws a scale.
  HRESULT STDMETHODCALLTYPE SetRange(const ScaleRange*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetTitle(IWYKString*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetUnits(const ScaleUnitRecord*, IWYKString*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetUnits(ScaleUnitRecord*, IWYKString**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetPlacement(const RECT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetParts(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Draw(HDC, HDC, VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE MeasureExtent(int, HDC, HDC, int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE AddObserver(IDragScaleObserver*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RemoveObserver(IDragScaleObserver*) override { return E_NOTIMPL; }
};

// Holds a copy of the marker and of the work mode as they were at the call, so later changes by
// the caller don't alter the record. The point is {0, 0} for draws.
struct MarkerCall {
  CommentMarker marker;
  DWORD flags;
  int workMode;
  POINT point;
};

struct FakeComment final : IRecordComment {
  std::optional<int> position;  // none: GetPosition fails
  int hitHalfWidth = 2;         // a hit when |p.x - marker.x| <= this and p.y within the marker
  std::vector<MarkerCall> drawn, tested;
  LONG refs = 0;

  explicit FakeComment(std::optional<int> position) : position(position) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    if (iid == uuidof<IUnknown>() || iid == uuidof<IRecordComment>()) {
      *ppv = static_cast<IRecordComment*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
  HRESULT STDMETHODCALLTYPE GetPosition(int* offset) override {
    // The failure leaves *offset untouched.
    if (!position) return E_FAIL;
    *offset = *position;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DrawMarker(HDC, HDC, CommentMarker* m, CommentMarkerWork* work, DWORD flags) override {
    drawn.push_back({*m, flags, work->mode, {0, 0}});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE HitTestMarker(HDC, CommentMarker* m, POINT p, DWORD flags,
                                          CommentMarkerWork* work) override {
    // Recorded before the hit is decided, so misses are in the list too.
    tested.push_back({*m, flags, work->mode, p});
    // The horizontal limits are inclusive, the bottom is not: with half width 2, x 50, top 10 and
    // bottom 20, a hit needs p.x from 48 to 52 and p.y from 10 to 19.
    bool hit = std::abs(p.x - m->x) <= hitHalfWidth && p.y >= m->top && p.y < m->bottom;
    // A miss is S_FALSE, which SUCCEEDED also accepts, so a caller has to compare with S_OK.
    return hit ? S_OK : S_FALSE;
  }
};

}  // namespace plottest
