// The stand-in framework's drag scales, made through its scale factory: the
// value-to-pixel mapping of both orientations, ranges and reset ranges, the
// observers and their re-entry, and windowless scales.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/services/ComPtr.h"
#include "host/services/HostString.h"
#include "platform/host/IDragScale.h"
#include "platform/host/NUXFramework.h"
#include "platform/win32/module.h"
#include "platform/win32/user.h"

namespace {

// Each test gets its own load of the library, a drag scale factory and a visible parent window for
// the controls. SetUp must go from the class object to the id registry and then to the factory,
// since each step supplies what the next one needs.
class DragScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = LoadLibraryW(L"Nux.dll");
    ASSERT_NE(library_, nullptr);
    auto entry = reinterpret_cast<PFN_DLLGETCLASSOBJECT>(GetProcAddress(library_, "DllGetClassObject"));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry(CLSID_NUXFrameWork, uuidof<IClassObjectRegistry>(), reinterpret_cast<void**>(registry_.Out())),
              S_OK);
    host::ComPtr<INUXIdRegistry> ids;
    registry_->QueryInterface(uuidof<INUXIdRegistry>(), reinterpret_cast<void**>(ids.Out()));
    WORD family = 0;
    // The registry hands out the class number at run time, so the factory's service id cannot be a
    // constant. It is put together below with the class number in the high word and the service
    // number in the low word.
    ASSERT_EQ(ids->GetClassNumber(&GUID_DragScaleService, &family), S_OK);
    ASSERT_EQ(registry_->GetService((DWORD(family) << 16) | kDragScaleFactoryServiceNumber,
                                    uuidof<IDragScaleFactory>(), reinterpret_cast<void**>(factory_.Out())),
              S_OK);
    parent_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                              nullptr);
  }
  void TearDown() override {
    // The window goes first, while the library is still loaded, and the interface pointers are
    // released before FreeLibrary because their code lives in the library.
    DestroyWindow(parent_);
    factory_.Reset();
    registry_.Reset();
    if (library_) FreeLibrary(library_);
  }
  // Makes a scale with its own window and places it, since the mapping needs a length to work on.
  // Both margins are -6, which takes 6 pixels off each end of the axis. If creation fails the test
  // is marked as failed and the result is null.
  host::ComPtr<IScale> Control(int id, int orientation, RECT placement) {
    host::ComPtr<IScale> s;
    EXPECT_EQ(factory_->CreateControl(parent_, -6, -6, id, orientation, s.Out()), S_OK);
    if (s) s->SetPlacement(&placement);
    return s;
  }
  // Applies the scale's transform, adding the offset before multiplying, and cuts the result
  // towards zero. For the range 10 to 110 on 720 pixels, an offset of -10 and a factor of 7.19
  // take 110 to 719.
  static int Pixel(IScale* s, double value) {
    double factor = 0, offset = 0;
    s->GetTransform(&factor, &offset);
    return int((value + offset) * factor);
  }

  HMODULE library_ = nullptr;
  host::ComPtr<IClassObjectRegistry> registry_;
  host::ComPtr<IDragScaleFactory> factory_;
  HWND parent_ = nullptr;
};

// Tells what it hears, and may set the scale's range while it hears of a change.
class Observer final : public IDragScaleObserver {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<IDragScaleObserver>())) return E_NOINTERFACE;
    *ppv = static_cast<IDragScaleObserver*>(this);
    return S_OK;
  }
  // The observer lives on the test's stack, so the count starts at zero and Release deletes
  // nothing. The count only shows whether the scale has given back what it took.
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
  // All six notifications end here, so heard holds their numbers in the order of arrival. With
  // resetOnChange set, the second one changes the range again from inside the callback.
  HRESULT Heard(int n, IScale* scale) {
    heard.push_back(n);
    if (resetOnChange && n == 2) {
      // The high end comes first in a ScaleRange, so this is 3 to 7.
      const ScaleRange other{7, 3};
      scale->SetRange(&other);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnNotify1(IScale* s, LONG) override { return Heard(1, s); }
  HRESULT STDMETHODCALLTYPE OnNotify2(IScale* s, LONG) override { return Heard(2, s); }
  HRESULT STDMETHODCALLTYPE OnNotify3(IScale* s, LONG) override { return Heard(3, s); }
  HRESULT STDMETHODCALLTYPE OnNotify4(IScale* s, LONG) override { return Heard(4, s); }
  HRESULT STDMETHODCALLTYPE OnNotify5(IScale* s, LONG) override { return Heard(5, s); }
  HRESULT STDMETHODCALLTYPE OnNotify6(IScale* s, LONG) override { return Heard(6, s); }
  std::vector<int> heard;
  bool resetOnChange = false;
  LONG refs = 0;
};

}  // namespace

TEST_F(DragScaleTest, ValuesMapOntoTheAxisInsideItsMargins) {
  // As a plot view lays them out over a graph of 720 x 520 pixels.
  auto x = Control(8787, 0, RECT{54, 540, 786, 600});
  // The placement is 532 high; less 6 at each end that leaves 520 pixels, numbered 0 to 519. The x
  // scale has 732 - 12 = 720 in the same way.
  auto y = Control(8784, 1, RECT{0, 14, 60, 546});
  const ScaleRange xr{110, 10}, yr{100, 0};
  ASSERT_EQ(x->SetRange(&xr), S_OK);
  ASSERT_EQ(y->SetRange(&yr), S_OK);
  EXPECT_EQ(Pixel(x.Get(), 10), 0);
  EXPECT_EQ(Pixel(x.Get(), 110), 719);  // the graph's last column
  EXPECT_EQ(Pixel(y.Get(), 100), 0);    // high end at the top
  EXPECT_EQ(Pixel(y.Get(), 0), 519);
  double back = 0;
  // The way back from a pixel must undo the transform, so the last row gives the low end again.
  y->PixelToValue(519, &back);
  EXPECT_NEAR(back, 0, 1e-9);

  int lowest = 0, highest = 0;
  // Unlike the transform, the extent counts from the control's own edge and so includes the
  // margin: 6 + 719 = 725.
  x->GetPixelExtent(&lowest, &highest);
  EXPECT_EQ(lowest, 6);
  EXPECT_EQ(highest, 725);
  double first = 0, spacing = 0;
  x->GetTickLayout(&first, &spacing);
  EXPECT_GE(first, lowest);
  EXPECT_GT(spacing, 0);
  y->GetTickLayout(&first, &spacing);
  EXPECT_LT(spacing, 0);  // ticks run up from the low end

  // Its control window stands where it was placed.
  host::ComPtr<IOleWindow> window;
  ASSERT_EQ(x->QueryInterface(uuidof<IOleWindow>(), reinterpret_cast<void**>(window.Out())), S_OK);
  HWND handle = nullptr;
  window->GetWindow(&handle);
  RECT r{};
  GetWindowRect(handle, &r);
  // The window keeps the full placed width, 786 - 54 = 732, margins included.
  EXPECT_EQ(r.right - r.left, 732);
  EXPECT_EQ(GetParent(handle), parent_);
}

TEST_F(DragScaleTest, RangesMustRiseAndResetsReturnToTheResetRange) {
  auto s = Control(1, 0, RECT{0, 0, 300, 40});
  const ScaleRange good{5, 1};
  ASSERT_EQ(s->SetRange(&good), S_OK);
  // Equal ends, reversed ends, a NaN and an infinity are each refused, and the range set before
  // them has to survive every refusal.
  for (ScaleRange bad : {ScaleRange{1, 1}, ScaleRange{0, 1}, ScaleRange{NAN, 0}, ScaleRange{INFINITY, 0}}) {
    EXPECT_EQ(s->SetRange(&bad), E_INVALIDARG);
    ScaleRange now{};
    s->GetRange(&now);
    EXPECT_EQ(now.high, 5);
    EXPECT_EQ(now.low, 1);
  }
  host::ComPtr<IDragScale> drag;
  ASSERT_EQ(s->QueryInterface(uuidof<IDragScale>(), reinterpret_cast<void**>(drag.Out())), S_OK);
  const ScaleRange reset{20, 0};
  // The reset range is set before the observer is added, so the observer can hear of the reset
  // alone.
  drag->SetResetRange(&reset);
  Observer o;
  s->AddObserver(&o);
  drag->ResetRange();
  ScaleRange now{};
  s->GetRange(&now);
  EXPECT_EQ(now.high, 20);
  // A reset is announced by notification 4 only, not by the 1 and 2 that SetRange sends.
  EXPECT_EQ(o.heard, std::vector<int>{4});
  s->RemoveObserver(&o);
  // Removing the observer must return every reference the scale took on it, or the scale would
  // keep a pointer to a dead stack object.
  EXPECT_EQ(o.refs, 0);
}

TEST_F(DragScaleTest, AChangeMadeWhileObserversHearOfOneTellsNobody) {
  auto s = Control(2, 1, RECT{0, 0, 60, 300});
  Observer o;
  o.resetOnChange = true;
  s->AddObserver(&o);
  const ScaleRange r{50, 0};
  // SetRange sends 1 and then 2; during 2 the observer sets 3 to 7. That inner change takes
  // effect, so the high end is 7 and not 50 afterwards, but it sends no notifications and cannot
  // start an endless loop.
  s->SetRange(&r);
  EXPECT_EQ(o.heard, (std::vector<int>{1, 2}));  // the observer's own change is not heard
  ScaleRange now{};
  s->GetRange(&now);
  EXPECT_EQ(now.high, 7);
  s->RemoveObserver(&o);
}

TEST_F(DragScaleTest, WindowlessScalesTakeTheOrientationOfTheirIdsControls) {
  // CreateScale takes no orientation, so a vertical control with the same id has to exist first
  // for the windowless scale to follow.
  auto control = Control(8784, 1, RECT{0, 0, 60, 300});
  host::ComPtr<IScale> s;
  ASSERT_EQ(factory_->CreateScale(-6, -6, 8784, s.Out()), S_OK);
  host::ComPtr<IOleWindow> window;
  // Without a window there is nothing for IOleWindow to answer, so the interface is refused.
  EXPECT_EQ(s->QueryInterface(uuidof<IOleWindow>(), reinterpret_cast<void**>(window.Out())), E_NOINTERFACE);
  // A height of 312 less two margins of 6 leaves 300 pixels, so the low end falls on 299.
  const RECT place{0, 0, 60, 312};
  s->SetPlacement(&place);
  const ScaleRange r{10, 0};
  s->SetRange(&r);
  EXPECT_EQ(Pixel(s.Get(), 10), 0);  // vertical: high at the top
  EXPECT_EQ(Pixel(s.Get(), 0), 299);

  auto units = host::ComPtr<IWYKString>::Adopt(host::HostStringRep::Create(L"L/min"));
  const ScaleUnitRecord record{3, 0.5};
  s->SetUnits(&record, units.Get());
  ScaleUnitRecord got{};
  IWYKString* text = nullptr;
  s->GetUnits(&got, &text);
  EXPECT_EQ(host::StringText(text), L"L/min");
  EXPECT_EQ(got.prefixExponent, 3);
  // GetUnits hands the caller a reference to the text, which is released here.
  if (text) text->Release();
}
