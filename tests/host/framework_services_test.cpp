// The stand-in framework's own services, reached through its class object: the
// id registry, the event service, the dispatcher and the message builder, and
// the inner objects its factories make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/services/ComPtr.h"
#include "host/services/HostString.h"
#include "platform/host/NUXDocuments.h"
#include "platform/host/NUXEvents.h"
#include "platform/host/NUXFramework.h"
#include "platform/host/NUXMessages.h"
#include "platform/host/NUXViews.h"
#include "platform/win32/module.h"

namespace {

// The library loaded for one test and unloaded after it, so each test starts
// with a fresh registry.
class Nux : public ::testing::Test {
 protected:
  // The class object is asked for once, as the registry; the id registry, the event service and
  // the dispatcher are then further interfaces of that same object.
  void SetUp() override {
    library_ = LoadLibraryW(L"Nux.dll");
    ASSERT_NE(library_, nullptr);
    auto entry = reinterpret_cast<PFN_DLLGETCLASSOBJECT>(GetProcAddress(library_, "DllGetClassObject"));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry(CLSID_NUXFrameWork, uuidof<IClassObjectRegistry>(), reinterpret_cast<void**>(registry_.Out())),
              S_OK);
    registry_->QueryInterface(uuidof<INUXIdRegistry>(), reinterpret_cast<void**>(ids_.Out()));
    registry_->QueryInterface(uuidof<INUXEventService>(), reinterpret_cast<void**>(events_.Out()));
    registry_->QueryInterface(uuidof<INUXMessageDispatcher>(), reinterpret_cast<void**>(dispatcher_.Out()));
  }
  void TearDown() override {
    // All pointers into the library are dropped before FreeLibrary, because releasing one
    // afterwards would call code that is no longer mapped.
    ids_.Reset();
    events_.Reset();
    dispatcher_.Reset();
    registry_.Reset();
    if (library_) FreeLibrary(library_);
  }
  // Fetches a service by its id and asks for it as interface I. A failure is recorded but does not
  // stop the test, so callers check the returned pointer before using it.
  template <class I>
  host::ComPtr<I> Service(NUXServiceId id) {
    host::ComPtr<I> out;
    EXPECT_EQ(registry_->GetService(id, uuidof<I>(), reinterpret_cast<void**>(out.Out())), S_OK) << std::hex << id;
    return out;
  }

  HMODULE library_ = nullptr;
  host::ComPtr<IClassObjectRegistry> registry_;
  host::ComPtr<INUXIdRegistry> ids_;
  host::ComPtr<INUXEventService> events_;
  host::ComPtr<INUXMessageDispatcher> dispatcher_;
};

// Makes GUIDs that differ only in their first field, so they are distinct and easy to recognise as
// text: 7 gives {00000007-0000-4000-8000-000000000000}.
GUID Numbered(DWORD n) {
  GUID g = win32::GuidFromString("{6F1C0100-0000-4000-8000-000000000000}");
  g.Data1 = n;
  return g;
}

TEST_F(Nux, ClassNumbersFromOx0100UpwardStableAndNeverAtOrAboveOx8000) {
  WORD a = 0, b = 0, again = 0;
  GUID ga = Numbered(1), gb = Numbered(2);
  // Numbers are given out in the order of asking. The first GUID gets 0x0100, the second 0x0101,
  // and asking for the first again uses up no new number.
  ASSERT_EQ(ids_->GetClassNumber(&ga, &a), S_OK);
  ASSERT_EQ(ids_->GetClassNumber(&gb, &b), S_OK);
  ASSERT_EQ(ids_->GetClassNumber(&ga, &again), S_OK);
  EXPECT_EQ(a, 0x0100);
  EXPECT_EQ(b, 0x0101);
  EXPECT_EQ(again, a);
  GUID back{};
  ASSERT_EQ(ids_->GetGuid(b, &back), S_OK);
  EXPECT_TRUE(IsEqualGUID(back, gb));
  // 0x0102 has not been given out yet and 0x8000 lies above the range, so neither has a GUID to
  // return.
  EXPECT_EQ(ids_->GetGuid(0x0102, &back), E_INVALIDARG);
  EXPECT_EQ(ids_->GetGuid(0x8000, &back), E_INVALIDARG);
  EXPECT_EQ(ids_->GetClassNumber(nullptr, &a), E_POINTER);

  // The library exports this function so that a test can move the counter to the end of the range
  // without registering more than thirty thousand GUIDs.
  auto skip = reinterpret_cast<void (*)(WORD)>(GetProcAddress(library_, "NuxSkipClassNumbersTo"));
  ASSERT_NE(skip, nullptr);
  skip(0x7FFF);
  // The odd starting value of none shows later that a failed request leaves its output alone.
  WORD last = 0, none = 0x1234;
  GUID gl = Numbered(3), gn = Numbered(4);
  EXPECT_EQ(ids_->GetClassNumber(&gl, &last), S_OK);
  EXPECT_EQ(last, 0x7FFF);
  // 0x7FFF was the last number, so one more new GUID finds the range used up.
  EXPECT_EQ(ids_->GetClassNumber(&gn, &none), E_OUTOFMEMORY);
  EXPECT_EQ(none, 0x1234);
  EXPECT_EQ(ids_->GetClassNumber(&ga, &again), S_OK);  // known GUIDs still answer
  EXPECT_EQ(again, 0x0100);
}

TEST_F(Nux, IdTextsRoundTrip) {
  GUID g = Numbered(7);
  WORD cn = 0;
  ids_->GetClassNumber(&g, &cn);
  // A full id has the class number in its high word and a local number in the low word; here
  // 0x0100 and 42 make 0x0100002A.
  const DWORD id = (DWORD(cn) << 16) | 42;
  IWYKString* text = nullptr;
  ASSERT_EQ(ids_->IdToText(0, id, &text), S_OK);
  EXPECT_EQ(std::wstring(text->GetChars()), L"{00000007-0000-4000-8000-000000000000}:42");
  DWORD parsed = 0;
  EXPECT_EQ(ids_->TextToId(0, text, &parsed), S_OK);
  EXPECT_EQ(parsed, id);
  // IdToText hands over a reference, which has to be released before text is used for the next
  // result.
  text->Release();
  // The high word 0x8005 is above the range of registered class numbers, so there is no GUID to
  // write and the whole id appears in hexadecimal. TextToId reads that form as well.
  ASSERT_EQ(ids_->IdToText(0, 0x80050005, &text), S_OK);
  EXPECT_EQ(std::wstring(text->GetChars()), L"0x80050005");
  EXPECT_EQ(ids_->TextToId(0, text, &parsed), S_OK);
  EXPECT_EQ(parsed, 0x80050005u);
  text->Release();
  host::HostStringRep* bad = host::HostStringRep::Create(L"{nonsense}:1");
  EXPECT_EQ(ids_->TextToId(0, bad, &parsed), E_INVALIDARG);
  // Parsed still held 0x80050005 from the call before, so the zero shows that a failed parse
  // clears its output.
  EXPECT_EQ(parsed, 0u);
  bad->Release();
}

// An observer that records its events and can detach itself or another.
struct Observer final : IObserver {
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    *ppv = (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<IObserver>())) ? this : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  // Fixed counts are enough here, because the observers are locals of the test and are never
  // deleted through Release.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // Attach calls back into this method, and only here does the observer say which events it wants.
  // The service pointer must therefore be set before the observer is attached.
  HRESULT STDMETHODCALLTYPE Subscribe(ISubject* subject) override {
    ++subscribes;
    for (DWORD id : wants) service->RegisterEvent(subject, this, id, 0);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnEvent(ISubject* subject, DWORD eventId, DWORD, void* data) override {
    // The entry is written before any detaching, so the log shows the order of delivery. It notes
    // only whether data came along, not what it was.
    log->push_back(name + " " + std::to_string(eventId) + (data ? " data" : ""));
    // Detaching from inside the callback changes the service's list while Notify is still going
    // through it.
    if (detachOnEvent) service->Detach(subject, detachOnEvent);
    return S_OK;
  }
  std::string name;
  std::vector<DWORD> wants;
  INUXEventService* service = nullptr;
  std::vector<std::string>* log = nullptr;
  IObserver* detachOnEvent = nullptr;
  int subscribes = 0;
};

TEST_F(Nux, EventsReachTheObserversThatRegisteredThem) {
  std::vector<std::string> log;
  ISubject* subject = reinterpret_cast<ISubject*>(0x1000);  // only an identity to the service
  Observer a, b;
  a.name = "a";
  a.wants = {1, 2};
  b.name = "b";
  b.wants = {2};
  for (Observer* o : {&a, &b}) {
    // Both pointers are needed as soon as Attach runs: service for Subscribe, log for the first
    // event.
    o->service = events_.Get();
    o->log = &log;
  }
  EXPECT_EQ(events_->Attach(subject, &a), S_OK);
  EXPECT_EQ(events_->Attach(subject, &b), S_OK);
  // Attaching the same pair again changes nothing and does not call Subscribe a second time, as
  // the count below confirms.
  EXPECT_EQ(events_->Attach(subject, &a), S_FALSE);
  EXPECT_EQ(a.subscribes, 1);
  int data = 0;
  EXPECT_EQ(events_->Notify(subject, 2, &data), S_OK);
  EXPECT_EQ(events_->Notify(subject, 1, nullptr), S_OK);
  // Nobody registered event 3, and S_FALSE tells the sender that no observer was reached.
  EXPECT_EQ(events_->Notify(subject, 3, nullptr), S_FALSE);
  // Observers hear an event in the order in which they were attached, and only b is left out of
  // event 1, which it never asked for.
  EXPECT_EQ(log, (std::vector<std::string>{"a 2 data", "b 2 data", "a 1"}));

  // An observer that detaches the next one during the event: the next is skipped.
  log.clear();
  // The first observer hears event 2 before the second, so it removes b before b's turn comes.
  a.detachOnEvent = &b;
  events_->Notify(subject, 2, nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"a 2"});
  EXPECT_EQ(events_->RegisterEvent(subject, &b, 2, 0), E_INVALIDARG);  // not attached any more
  // RemoveObserver names no subject, only the observer. With b already detached nobody is left, so
  // event 1 now answers S_FALSE.
  EXPECT_EQ(events_->RemoveObserver(&a), S_OK);
  EXPECT_EQ(events_->RemoveObserver(&a), S_FALSE);
  EXPECT_EQ(events_->Notify(subject, 1, nullptr), S_FALSE);
}

// A message target that counts its calls, returns an answer chosen by the test and notes whether
// it was itself the sender of the message.
struct CountingHandler final : IMessageHandler {
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  LONG STDMETHODCALLTYPE HandleMessage(IMessage* message) override {
    VARIANT_BOOL sent = VARIANT_FALSE;
    message->WasSentBy(this, &sent);
    // VARIANT_TRUE is -1 and not 1, so the result is compared with VARIANT_FALSE.
    sentByMe = sent != VARIANT_FALSE;
    ++calls;
    return answer;
  }
  HRESULT STDMETHODCALLTYPE AddListener(IMessageHandler*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RemoveListener(IMessageHandler*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetOwner(IMessageHandler*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetOwner(IMessageHandler**) override { return E_NOTIMPL; }
  LONG answer = 0;
  int calls = 0;
  bool sentByMe = false;
};

TEST_F(Nux, MessagesAreBuiltAndDeliveredToTheTarget) {
  auto builder = Service<INUXMessageBuilder>(kNUXMessageBuilderService);
  ASSERT_TRUE(builder);
  int payload = 3;
  host::ComPtr<IMessage> message;
  // The 64-bit argument carries two halves: the low one is the value, 77, and the high one, 1,
  // comes back from GetValue as present.
  ASSERT_EQ(builder->CreateMessage(0x01020003, 0x48, (ULONGLONG(1) << 32) | 77, 0, &payload, message.Out()), S_OK);
  DWORD id = 0, flags = 0, value = 0, present = 0;
  void* got = nullptr;
  message->GetId(&id);
  message->GetFlags(&flags);
  message->GetPayload(&got);
  message->GetValue(&value, &present);
  EXPECT_EQ(id, 0x01020003u);
  EXPECT_EQ(flags, 0x48u);
  EXPECT_EQ(got, &payload);
  EXPECT_EQ(value, 77u);
  EXPECT_EQ(present, 1u);

  CountingHandler target;
  message->SetSender(&target);
  // The handler's answer decides the result: 0 gives S_FALSE although the message was delivered,
  // and a 1 gives S_OK.
  EXPECT_EQ(dispatcher_->SendMessage(message.Get(), &target), S_FALSE);
  EXPECT_TRUE(target.sentByMe);
  // Clearing the sender makes WasSentBy answer no for the same handler on the second delivery.
  message->SetSender(nullptr);
  target.answer = 1;
  EXPECT_EQ(dispatcher_->SendMessage(message.Get(), &target), S_OK);
  EXPECT_FALSE(target.sentByMe);
  EXPECT_EQ(target.calls, 2);
  EXPECT_EQ(dispatcher_->SendMessage(nullptr, &target), E_POINTER);
  EXPECT_EQ(dispatcher_->SendMessage(message.Get(), nullptr), E_POINTER);
}

// An outer object for the inner objects: counts what its inner's interfaces
// hand it.
struct Outer final : IUnknown {
  // Answers for IUnknown itself and passes every other request to the inner object, as COM
  // aggregation asks. That way all the interfaces together look like one object.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown)) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    // Without an inner object the comma expression clears the output and yields E_NOINTERFACE.
    return inner ? inner->QueryInterface(riid, ppv) : (*ppv = nullptr, E_NOINTERFACE);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
  // The inner object's own IUnknown, which does not delegate. This reference keeps the inner
  // object alive and is released by hand; it does not count in refs.
  IUnknown* inner = nullptr;
  LONG refs = 0;
};

TEST_F(Nux, InnerObjectsDelegateToTheirOuterObject) {
  auto documents = Service<INUXDocumentFactory>(kNUXDocumentFactoryService);
  auto classes = Service<INUXDocClassFactory>(kNUXDocClassFactoryService);
  auto generic = Service<IGenericClassObject>(kNUXGenericClassObjectService);
  ASSERT_TRUE(documents && classes && generic);
  Outer outer;
  ASSERT_EQ(documents->CreateDocument(nullptr, nullptr, &outer, 1, &outer.inner), S_OK);
  // The document's inner object has to offer all four interfaces, and each is checked for the same
  // counting and identity.
  for (const IID& iid : {uuidof<IMessageHandler>(), uuidof<IObserver>(), uuidof<ISubject>(), uuidof<IDocument>()}) {
    IUnknown* p = nullptr;
    ASSERT_EQ(outer.QueryInterface(iid, reinterpret_cast<void**>(&p)), S_OK);
    EXPECT_EQ(outer.refs, 1);  // the inner's interface counts on the outer object
    IUnknown* identity = nullptr;
    // COM identity requires that asking any interface for IUnknown leads to the same pointer, here
    // the outer object and not the inner one.
    p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    EXPECT_EQ(identity, &outer);
    identity->Release();
    p->Release();
    EXPECT_EQ(outer.refs, 0);
  }
  // Releasing the inner object's own IUnknown ends it; the pointer is cleared so that the outer
  // object can take another inner one.
  outer.inner->Release();
  outer.inner = nullptr;

  ASSERT_EQ(classes->CreateClassObject(&outer.inner, &outer, 0), S_OK);
  host::ComPtr<IDocClass> docClass;
  EXPECT_EQ(outer.QueryInterface(uuidof<IDocClass>(), reinterpret_cast<void**>(docClass.Out())), S_OK);
  // The interface goes before the inner object does: its reference counts on the outer object and
  // so would not keep the inner one alive.
  docClass.Reset();
  outer.inner->Release();
  outer.inner = nullptr;

  EXPECT_EQ(generic->CreateInstance(&outer, uuidof<IInnerViewClass>(), reinterpret_cast<void**>(&outer.inner)),
            E_INVALIDARG);  // an aggregate's inner hands out its own IUnknown only
  // Asked for IUnknown, the same factory succeeds, and the view interface is then reached through
  // the outer object.
  ASSERT_EQ(generic->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)), S_OK);
  host::ComPtr<IInnerViewClass> view;
  EXPECT_EQ(outer.QueryInterface(uuidof<IInnerViewClass>(), reinterpret_cast<void**>(view.Out())), S_OK);
  view.Reset();
  outer.inner->Release();
  // After three inner objects in turn, every reference taken on the outer object has been given
  // back.
  EXPECT_EQ(outer.refs, 0);
}

}  // namespace
