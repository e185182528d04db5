// View class objects and view wrappers over a small window of the test's own,
// inside a host client window. Every view opened here is closed or detached.
#include "framework/DocView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/services/HostDocument.h"
#include "public/OxaventPublic.h"
#include "tests/framework/NuxHooks.h"
#include "tests/framework/TestHandlers.h"

namespace {

constexpr GUID kViewGuid = win32::GuidFromString("{6F1C0005-0000-4000-8000-00000000E001}");

// The window under test. It stores the view and document it was given so that tests can compare
// them, and its handlers only count. The counters are static because the window is created and
// deleted by the wrapper, and a test must still be able to read them afterwards.
class TestView : public OWL::TWindow, public NUXCppEventHandler {
  NUX_DECLARE_EVENT_TABLE(TestView, NUXEventHandlerBase)
 public:
  using ViewClassId = ViewObjIdClass<5, &kViewGuid>;
  static WYK::String GetViewName() { return L"Test View"; }

  TestView(OWL::TWindow* parent, OwlDocViewClassBase* viewClass, IDocView2* view, IDocument* document,
           OWL::TModule* module)
      : OWL::TWindow(parent, L"test view", module), m_view(view), m_document(document) {
    (void)viewClass;
    ++live;
  }
  ~TestView() override { --live; }
  // Stands in for the user's answer when a window is asked whether it may close.
  bool CanClose() override { return allowClose; }
  void CmRun() { ++runs; }
  void OnChanged() { ++events; }
  bool MsgShow() {
    ++shows;
    return true;
  }

  IDocView2* m_view;
  IDocument* m_document;
  static inline int live = 0;
  static inline int runs = 0;
  static inline int events = 0;
  static inline int shows = 0;
  static inline bool allowClose = true;
};

NUX_BEGIN_EVENT_TABLE(TestView)
  NUX_EV_COMMAND((ViewObjIdClass<1, &kViewGuid>::Get), CmRun),
  NUX_EV_OBSERVER((ViewObjIdClass<2, &kViewGuid>::Get), OnChanged),
  NUX_EV_MESSAGE((ViewObjIdClass<6, &kViewGuid>::Get), 0xFFFF, MsgShow),
NUX_END_EVENT_TABLE();

// A plot-like window that names its own view.
class TitledView : public TestView {
 public:
  using TestView::TestView;
  // The wrapper asks the window for this title once there is one; TestView has no such method, so
  // its views keep the name of their kind.
  WYK::String GetViewTitle() const { return L"Titled"; }
};

using TestViewClass = NUXOwlDocViewClass<NUXOwlDocView<TestView>>;
using TitledViewClass = NUXOwlDocViewClass<NUXOwlDocView<TitledView>>;

// The host's frame of one view: a plain window of the host, no window object.
class TestClient final : public IHostClientWindow {
 public:
  // Registering the class fails from the second client on, since the name is already taken. The
  // result is ignored because the window can be created from the first registration.
  TestClient() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"TestHostFrame";
    RegisterClassExW(&wc);
    handle = CreateWindowExW(0, L"TestHostFrame", L"frame", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                             nullptr, nullptr);
  }
  ~TestClient() { DestroyWindow(handle); }
  // Clears the out pointer before looking at the id, so a refused interface leaves null behind.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<IHostClientWindow>())) return E_NOINTERFACE;
    *ppv = static_cast<IHostClientWindow*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  // Never deletes, as clients are members or locals of the tests. The count starts at 0, so any
  // reference that the view kept would show in refs.
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
  HRESULT STDMETHODCALLTYPE GetWindowHandle(HWND* window) override {
    *window = handle;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override {
    ++closes;
    // Reports the result that the test chose and leaves the window itself alone; the destructor
    // destroys it.
    return closeResult;
  }
  HWND handle = nullptr;
  int closes = 0;
  LONG refs = 0;
  HRESULT closeResult = S_OK;
};

// Gives each test a new document, a view class and a frame window. Only allowClose and runs are
// reset here, so a test that reads the events or shows counter has to set it to 0 first.
struct DocViewTest : ::testing::Test {
  void SetUp() override {
    nuxtest::Library();
    TestView::allowClose = true;
    TestView::runs = 0;
    host.Attach(host::HostDocument::Create());
    cls.Attach(new TestViewClass(L"Test View", &GUID_NUXViewCategory, 1, L"Test View"));
    cls->AddRef();
    nuxtest::TakeLog();
  }
  // The live count is static and carries over, so a window left open by one test would also fail
  // the ones after it.
  void TearDown() override { EXPECT_EQ(TestView::live, 0); }

  IDocument* Document() { return static_cast<IDocument*>(host.Get()); }
  ReleaseInterfacePtr<NUXOwlDocView<TestView>> NewView() {
    ReleaseInterfacePtr<IDocView> view;
    EXPECT_EQ(cls->CreateView(nullptr, Document(), view.Out()), S_OK);
    // The downcast holds only because cls makes views of exactly this wrapper type. It goes
    // through IDocView2, one step of the inheritance at a time.
    return ReleaseInterfacePtr<NUXOwlDocView<TestView>>(
        static_cast<NUXOwlDocView<TestView>*>(static_cast<IDocView2*>(view.Get())));
  }

  ReleaseInterfacePtr<host::HostDocument> host;
  ReleaseInterfacePtr<TestViewClass> cls;
  TestClient client;
};

// Shows a null string as "(null)", which keeps it apart from an empty one in a failure message.
std::wstring Text(BSTR b) { return b ? std::wstring(b) : L"(null)"; }

TEST_F(DocViewTest, ClassObjectNamesCategoryIdAndRequiredInterfaces) {
  // Starts with an allocated string to check that GetName replaces what the variable holds. The
  // same variable is then passed to GetDisplayName, so it is freed just once, at the end.
  BSTR text = SysAllocString(L"stale");
  EXPECT_EQ(cls->GetName(&text), S_OK);
  EXPECT_EQ(Text(text), L"Test View");
  EXPECT_EQ(cls->GetDisplayName(&text), S_OK);
  EXPECT_EQ(Text(text), L"Test View");
  SysFreeString(text);
  EXPECT_EQ(cls->GetName(nullptr), S_OK);

  ReleaseInterfacePtr<TestViewClass> unnamed(new TestViewClass(WYK::String(), &GUID_NUXViewCategory, 1, nullptr));
  text = nullptr;
  EXPECT_EQ(unnamed->GetDisplayName(&text), S_OK);
  EXPECT_EQ(text, nullptr);  // empty display name: the (empty) name

  // A copy at another address, so the match has to come from the value and not from the pointer.
  GUID copy = GUID_NUXViewCategory;
  EXPECT_EQ(cls->IsCategory(&copy), S_OK);
  EXPECT_EQ(cls->IsCategory(&GUID_NUXViewCategory), S_OK);
  EXPECT_EQ(cls->IsCategory(&kViewGuid), S_FALSE);
  int id = 0;
  cls->GetClassId(&id);
  EXPECT_EQ(DWORD(id), (ViewObjIdClass<5, &kViewGuid>::Get()));
  EXPECT_EQ(DWORD(id) & 0xFFFF, 5u);
  int flags = 0;
  cls->GetFlags(&flags);
  EXPECT_EQ(flags, 1);
  // Begins as a non-null value; otherwise the null expected below could simply be the starting
  // value.
  HINSTANCE instance = HINSTANCE(1);
  cls->GetModuleInstance(&instance);
  EXPECT_EQ(instance, nullptr);

  ReleaseInterfacePtr<IEnumInterface> required;
  ASSERT_EQ(cls->EnumRequiredInterfaces(required.Out()), S_OK);
  const GUID* ids[3] = {};
  ULONG fetched = 0;
  // Asks for three ids and gets two, which shows that the list ends there.
  required->Next(3, ids, &fetched);
  ASSERT_EQ(fetched, 2u);
  EXPECT_TRUE(IsEqualGUID(*ids[0], uuidof<IDocument>()));
  EXPECT_TRUE(IsEqualGUID(*ids[1], uuidof<Oxavent::IOxaventChildDoc>()));
}

TEST_F(DocViewTest, ClassIdentityAndRegistration) {
  IUnknown* self = static_cast<IDocViewClass*>(cls.Get());
  ReleaseInterfacePtr<IUnknown> identity;
  self->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.Out()));
  EXPECT_EQ(identity.Get(), self);
  ReleaseInterfacePtr<IInnerViewClass> inner;
  ASSERT_EQ(self->QueryInterface(uuidof<IInnerViewClass>(), reinterpret_cast<void**>(inner.Out())), S_OK);
  ReleaseInterfacePtr<IUnknown> back;
  // Asking the inner interface for IUnknown has to lead back to the outer object. If it did not, a
  // client comparing the two would take them for different objects.
  inner->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(back.Out()));
  EXPECT_EQ(back.Get(), self);

  EXPECT_EQ(cls->OnRegistered(), S_OK);
  std::string log = nuxtest::TakeLog();
  // Fixes the order as well as the content: the inner class hears of the registration first, and
  // the class entry is created after it, with both a handler and an owner.
  EXPECT_NE(log.find("view.ClassRegistered\nentry handler owner"), std::string::npos) << log;
  ASSERT_TRUE(cls->GetClassEntry().entry);
  GUID guid{};
  cls->GetClassEntry().entry->GetClassGuid(&guid);
  EXPECT_TRUE(IsEqualGUID(guid, kViewGuid));
}

TEST_F(DocViewTest, OpenWindowCountFollowsLiveWrappers) {
  int count = -1;
  cls->GetOpenWindowCount(nullptr, &count);
  EXPECT_EQ(count, 0);
  LONG hostRefs = host->References();
  {
    auto view = NewView();
    cls->GetOpenWindowCount(nullptr, &count);
    EXPECT_EQ(count, 1);
    // The wrapper holds exactly one reference to the document, and gives it back when the block
    // ends.
    EXPECT_EQ(host->References(), hostRefs + 1);
    ReleaseInterfacePtr<IDocument> document;
    view->GetDocument(document.Out());
    EXPECT_EQ(document.Get(), Document());
    EXPECT_EQ(view->GetDocument(nullptr), S_OK);
  }
  cls->GetOpenWindowCount(nullptr, &count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(host->References(), hostRefs);
}

// The frame belongs to the host and has no window object, so attaching wraps its handle in an
// alias that can serve as the parent. The view window is created inside that alias, and closing
// the view has to remove the window, the alias and the reference to the document.
TEST_F(DocViewTest, AttachBuildsTheWindowInAnAliasAndCloseTakesAllDown) {
  auto view = NewView();
  HWND made = nullptr;
  ASSERT_EQ(view->AttachClientWindow(&client, &made), S_OK);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(TestView::live, 1);
  TestView* window = view->GetViewWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetHandle(), made);
  EXPECT_EQ(GetParent(made), client.handle);
  // The alias is found by the frame's handle, the same lookup that has to return null after the
  // close.
  OWL::TWindow* alias = OWL::GetWindowPtr(client.handle);
  ASSERT_NE(alias, nullptr);
  EXPECT_TRUE(alias->IsAlias());
  EXPECT_EQ(window->GetParentO(), alias);
  EXPECT_EQ(window->m_document, Document());
  EXPECT_EQ(window->m_view, static_cast<IDocView2*>(view.Get()));
  EXPECT_EQ(client.refs, 0);  // the client is borrowed

  // A second attach makes no second window.
  HWND again = HWND(1);
  EXPECT_EQ(view->AttachClientWindow(&client, &again), E_FAIL);
  EXPECT_EQ(TestView::live, 1);

  // The host's commands for the view reach the window's table.
  EXPECT_EQ(view->Execute(ViewObjIdClass<1, &kViewGuid>::Get()), S_OK);
  EXPECT_EQ(TestView::runs, 1);
  EXPECT_EQ(window->GetProxy(), static_cast<NUXProxyEventHandlerBase*>(view.Get()));

  // Drops the calls made while attaching, so that the list below contains only what Close causes.
  host->ClearCalls();
  EXPECT_EQ(view->Close(), S_OK);
  EXPECT_EQ(client.closes, 1);
  EXPECT_EQ(TestView::live, 0);
  EXPECT_FALSE(IsWindow(made));
  EXPECT_EQ(OWL::GetWindowPtr(client.handle), nullptr);  // the alias went with the view
  EXPECT_EQ(view->GetAliasParent(), nullptr);
  EXPECT_EQ(host->Calls(), std::vector<std::string>{"ViewClosed"});
  // After a close the wrapper still exists but has let go of its document and its client, so it
  // can be called again without touching either.
  EXPECT_EQ(view->GetHeldDocument(), nullptr);
  ReleaseInterfacePtr<IHostClientWindow> none;
  view->GetClientWindow(none.Out());
  EXPECT_EQ(none.Get(), nullptr);

  EXPECT_EQ(view->Close(), S_OK);  // again: nothing
  EXPECT_EQ(client.closes, 1);
  EXPECT_EQ(host->Calls().size(), 1u);
}

// Observer events and messages for the view reach the window through its
// wrapper, also for subjects the window observed before the wrapper bound it.
TEST_F(DocViewTest, EventsAndMessagesReachTheWindowThroughTheWrapper) {
  nuxtest::TestSubject subject;
  auto view = NewView();
  TestView::events = 0;
  TestView::shows = 0;
  HWND made = nullptr;
  ASSERT_EQ(view->AttachClientWindow(&client, &made), S_OK);
  TestView* window = view->GetViewWindow();
  // The window is already bound to the wrapper at this point, so the subject sends its events to
  // the view and the wrapper passes them on to the table.
  window->Observe(&subject);
  EXPECT_EQ(subject.registered, (std::vector<DWORD>{ViewObjIdClass<2, &kViewGuid>::Get()}));
  subject.Notify(ViewObjIdClass<2, &kViewGuid>::Get(), nullptr);
  EXPECT_EQ(TestView::events, 1);

  auto show = nuxtest::MakeMessage(ViewObjIdClass<6, &kViewGuid>::Get());
  EXPECT_EQ(view->HandleMessage(show.Get()), 1);
  EXPECT_EQ(TestView::shows, 1);
  // The window's own not-back-to-sender message does not come back to it.
  auto own = nuxtest::MakeMessage(ViewObjIdClass<6, &kViewGuid>::Get(), kNUXMsgNotBackToSender);
  EXPECT_EQ(window->Send(static_cast<IMessageHandler*>(view.Get()), own.Get()), S_FALSE);
  EXPECT_EQ(TestView::shows, 1);

  // Detaches while the window still exists; the notification after Close then has to leave the
  // count at 1.
  window->StopObserving(&subject);
  EXPECT_EQ(view->Close(), S_OK);
  subject.Notify(ViewObjIdClass<2, &kViewGuid>::Get(), nullptr);
  EXPECT_EQ(TestView::events, 1);
}

TEST_F(DocViewTest, AFailingClientCloseLeavesTheViewOpen) {
  auto view = NewView();
  HWND made = nullptr;
  ASSERT_EQ(view->AttachClientWindow(&client, &made), S_OK);
  client.closeResult = E_ACCESSDENIED;
  // The client's error comes back unchanged and nothing has been taken down: window and document
  // are still there. That is what lets the second Close below finish the job.
  EXPECT_EQ(view->Close(), E_ACCESSDENIED);
  EXPECT_FALSE(view->IsClosed());
  EXPECT_EQ(TestView::live, 1);
  EXPECT_NE(view->GetHeldDocument(), nullptr);
  client.closeResult = S_OK;
  EXPECT_EQ(view->Close(), S_OK);
  EXPECT_EQ(TestView::live, 0);
}

TEST_F(DocViewTest, CloseQueryAsksTheWindowThenTheDocument) {
  auto view = NewView();
  VARIANT_BOOL can = VARIANT_TRUE;
  // The out value starts as true, so this also shows that a view without a window writes false
  // instead of leaving it alone.
  EXPECT_EQ(view->QueryClose(&can), S_FALSE);  // no window yet
  EXPECT_EQ(can, VARIANT_FALSE);

  HWND made = nullptr;
  ASSERT_EQ(view->AttachClientWindow(&client, &made), S_OK);
  struct Case {
    bool windowAgrees;
    VARIANT_BOOL documentVote;
    HRESULT result;
    VARIANT_BOOL can;
    bool documentAsked;
  } cases[] = {
      {true, VARIANT_TRUE, S_OK, VARIANT_TRUE, true},
      {true, VARIANT_FALSE, S_FALSE, VARIANT_FALSE, true},
      {false, VARIANT_TRUE, S_FALSE, VARIANT_FALSE, false},  // the veto: the document is not asked
  };
  // The window is asked first and its refusal is final, so in the third row the document's yes is
  // never requested. In the second row the window agrees and the document's no decides. Either
  // refusal gives S_FALSE together with false.
  for (const Case& c : cases) {
    TestView::allowClose = c.windowAgrees;
    host->SetCloseVote(c.documentVote);
    host->ClearCalls();
    EXPECT_EQ(view->QueryClose(&can), c.result);
    EXPECT_EQ(can, c.can);
    // The calls were cleared just before, so any entry here means that the document was asked.
    EXPECT_EQ(!host->Calls().empty(), c.documentAsked);
  }
  TestView::allowClose = true;
  EXPECT_EQ(view->Close(), S_OK);
}

TEST_F(DocViewTest, ViewIdKeepsTheLowSixteenBitsOfPartOne) {
  auto view = NewView();
  view->SetIdPart2(3);
  view->SetIdPart1(0x10001);
  ULONGLONG id = 0;
  view->GetViewId(&id);
  // The upper half is built from part two and the low 16 bits of part one: 3 and 0x10001 give
  // 0x00030001. Without the cut, the extra bit of part one would run into part two. GetIdPart1
  // still returns the full 0x10001.
  EXPECT_EQ(DWORD(id >> 32), (3u << 16) | 1u);
  EXPECT_EQ(DWORD(id), (ViewObjIdClass<5, &kViewGuid>::Get()));
  int part = 0;
  view->GetIdPart1(&part);
  EXPECT_EQ(part, 0x10001);
  // Any non-null value will do; it shows that QueryExtension clears the pointer when it has
  // nothing to offer.
  void* extension = &part;
  EXPECT_EQ(view->QueryExtension(&extension), S_FALSE);
  EXPECT_EQ(extension, nullptr);
}

TEST_F(DocViewTest, DetachDeletesTheWindowOnlyInsideAnAlias) {
  auto view = NewView();
  HWND made = nullptr;
  // Inside the alias nobody else owns the view window, so detaching deletes it along with the
  // alias.
  ASSERT_EQ(view->AttachClientWindow(&client, &made), S_OK);
  EXPECT_EQ(view->DetachClientWindow(), S_OK);
  EXPECT_EQ(TestView::live, 0);
  EXPECT_EQ(OWL::GetWindowPtr(client.handle), nullptr);
  EXPECT_EQ(view->GetWindow(), nullptr);

  // Inside a window object of the framework the window stays; its owner deletes it.
  OWL::TWindow frame(static_cast<OWL::TWindow*>(nullptr), L"owl frame");
  ASSERT_TRUE(frame.Create());
  TestClient owlClient;
  // Puts the handle of a real window object in place of the client's own plain frame, which is
  // destroyed here because the client will no longer know it.
  DestroyWindow(owlClient.handle);
  owlClient.handle = frame.GetHandle();
  ASSERT_EQ(view->AttachClientWindow(&owlClient, &made), S_OK);
  TestView* window = view->GetViewWindow();
  EXPECT_EQ(window->GetParentO(), &frame);
  EXPECT_EQ(view->DetachClientWindow(), S_OK);
  EXPECT_EQ(TestView::live, 1);
  // The handle belongs to frame, so it is cleared to keep the client's destructor from destroying
  // that window.
  owlClient.handle = nullptr;
  // Detaching left the window alive, so the test deletes it here, before frame goes; TearDown
  // expects none to be left.
  delete window;
  view->Close();
}

TEST_F(DocViewTest, ActivateTellsTheInnerClassAndTheDocument) {
  auto view = NewView();
  host->ClearCalls();
  EXPECT_EQ(view->Activate(), S_OK);
  // The log was emptied in SetUp, so this is the only framework call since then: one to the inner
  // class, besides the one to the document.
  EXPECT_EQ(nuxtest::TakeLog(), "view.ViewActivated\n");
  EXPECT_EQ(host->Calls(), std::vector<std::string>{"ViewActivated"});
  view->Close();
}

TEST_F(DocViewTest, TheViewNameComesFromTheWindowWhenItNamesItself) {
  auto view = NewView();
  BSTR name = nullptr;
  view->GetName(&name);
  // Before any window exists the name comes from the static GetViewName of the window type.
  EXPECT_EQ(Text(name), L"Test View");
  SysFreeString(name);
  view->Close();

  ReleaseInterfacePtr<TitledViewClass> titled(new TitledViewClass(L"Titled kind", &GUID_NUXViewCategory, 1, nullptr));
  ReleaseInterfacePtr<IDocView> other;
  ASSERT_EQ(titled->CreateView(nullptr, Document(), other.Out()), S_OK);
  auto* wrapper = static_cast<NUXOwlDocView<TitledView>*>(static_cast<IDocView2*>(other.Get()));
  name = nullptr;
  wrapper->GetName(&name);
  // TitledView inherits GetViewName, hence "Test View"; the class object's own name "Titled kind"
  // plays no part here.
  EXPECT_EQ(Text(name), L"Test View");  // no window yet: the kind's name
  HWND made = nullptr;
  ASSERT_EQ(wrapper->AttachClientWindow(&client, &made), S_OK);
  // The variable still holds the first name, which this call replaces, so only the last string is
  // freed below.
  wrapper->GetName(&name);
  EXPECT_EQ(Text(name), L"Titled");
  SysFreeString(name);
  EXPECT_EQ(wrapper->Close(), S_OK);
}

}  // namespace
