// The nine view classes of the loaded module make their window inside the
// host's client window: the log window, for now, an empty one; each plot view
// one with its two axes and its graph.
#include <gtest/gtest.h>

#include "host/services/HostDocument.h"
#include "platform/win32/user.h"
#include "tests/module/LoadedModule.h"

using modtest::LoadedModule;
using modtest::Registration;

namespace {

// The host's frame of one view: a plain window of the host.
class Frame final : public IHostClientWindow {
 public:
  // A new Frame is made for each view, so from the second on the class is already registered and
  // RegisterClassExW fails. Its result is ignored because the window can be created from the
  // existing class.
  Frame() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"ModuleTestFrame";
    RegisterClassExW(&wc);
    handle = CreateWindowExW(0, L"ModuleTestFrame", L"frame", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                             nullptr, nullptr, nullptr);
  }
  ~Frame() { DestroyWindow(handle); }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<IHostClientWindow>())) return E_NOINTERFACE;
    *ppv = static_cast<IHostClientWindow*>(this);
    // Returns without AddRef, since the count is fixed.
    return S_OK;
  }
  // The counts are constants because a Frame lives on the stack: its scope ends it, and no Release
  // may delete it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetWindowHandle(HWND* window) override {
    *window = handle;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }
  HWND handle = nullptr;
};

// Releases its pointer at scope end, so an ASSERT that returns early doesn't leak the reference. p
// is filled as an out parameter and must be null before that.
template <class I>
struct Held {
  I* p = nullptr;
  ~Held() {
    if (p) p->Release();
  }
};

TEST_F(LoadedModule, EveryViewClassMakesItsWindowInTheClientWindow) {
  LoadAndRegister();
  Held<host::HostDocument> document;
  document.p = host::HostDocument::Create();
  int views = 0;
  for (const Registration& r : Registrations()) {
    Held<IDocViewClass> cls;
    // The kind is tested first, so other registrations are never queried. cls.p is filled within
    // this condition and released when the round ends, also on continue.
    if (r.kind != Registration::ClassObject ||
        FAILED(r.object->QueryInterface(uuidof<IDocViewClass>(), reinterpret_cast<void**>(&cls.p))) || !cls.p)
      continue;
    ++views;
    BSTR name = nullptr;
    cls.p->GetName(&name);
    const std::wstring viewName = modtest::TakeBstr(name);

    Held<IDocView> view;
    ASSERT_EQ(cls.p->CreateView(nullptr, static_cast<IDocument*>(document.p), &view.p), S_OK) << views;
    int open = 0;
    cls.p->GetOpenWindowCount(nullptr, &open);
    // Each round uses a different view class, so its count is 1 however many views were made
    // before.
    EXPECT_EQ(open, 1);
    Held<IClientWindow> client;
    ASSERT_EQ(view.p->QueryInterface(uuidof<IClientWindow>(), reinterpret_cast<void**>(&client.p)), S_OK);
    // Declared after view and client and therefore destroyed before they are released. The Close
    // below has already removed the view's window by then.
    Frame frame;
    HWND window = nullptr;
    ASSERT_EQ(client.p->AttachClientWindow(&frame, &window), S_OK);
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(GetParent(window), frame.handle);
    int children = 0;
    // Walks the direct children only. Three are expected in a plot view, for two axes and a graph,
    // and two in the log window.
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++children;
    EXPECT_EQ(children, viewName == L"Log Window" ? 2 : 3) << std::string(viewName.begin(), viewName.end());
    name = nullptr;
    view.p->GetName(&name);
    EXPECT_EQ(modtest::TakeBstr(name), viewName);

    Held<IDocView2> view2;
    ASSERT_EQ(view.p->QueryInterface(uuidof<IDocView2>(), reinterpret_cast<void**>(&view2.p)), S_OK);
    // Close must destroy the window at once, although view, client and view2 still hold
    // references.
    EXPECT_EQ(view2.p->Close(), S_OK);
    EXPECT_FALSE(IsWindow(window));
  }
  // Guards against the loop skipping entries: without it, a run that found no view class would
  // pass.
  EXPECT_EQ(views, 9);
}

}  // namespace
