// The document base and the document class object over the stand-in framework
// and a minimal host document.
#include "framework/Document.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/DocumentClass.h"
#include "framework/TarvikChildDocument.h"
#include "host/services/HostDocument.h"
#include "host/services/HostString.h"
#include "tests/foundation/ForeignString.h"
#include "tests/framework/NuxHooks.h"
#include "tests/framework/TestHandlers.h"

namespace {

// The three GUIDs play different parts: the first is the class behind the message ids, the second
// names the document class and the third its category. They differ so that a mix-up shows, as when
// IsCategory is asked about kDocGuid and must answer S_FALSE.
constexpr GUID kDocIds = win32::GuidFromString("{6F1C0004-0000-4000-8000-00000000D001}");
constexpr GUID kDocGuid = win32::GuidFromString("{6F1C0004-0000-4000-8000-00000000D002}");
constexpr GUID kCategory = win32::GuidFromString("{6F1C0004-0000-4000-8000-00000000D003}");

// The event table below takes Id<1> as a function, uncalled, so that the number is fetched when
// the table is resolved. The tests call Id<1>() to get the same number.
template <DWORD N>
DWORD Id() {
  return MsgIdClass<&kDocIds, N>::Get();
}

// The records are static because the class object creates the documents and one test has two of
// them at once. Every instance writes to the same list, so a test must clear it before a step
// whose calls it wants to see alone.
class TestDoc : public TarvikChildDocument {
  NUX_DECLARE_EVENT_TABLE(TestDoc, NUXEventHandlerBase)
 public:
  using TarvikChildDocument::TarvikChildDocument;
  static inline std::vector<std::string> calls;
  static inline int registrations = 0;
  // Runs when the class object's OnRegistered is called. The entry must already be filled in by
  // then, which the expectation here checks.
  static void RegisterCommands(ClassEntryHolder& entry) {
    ++registrations;
    EXPECT_TRUE(entry.entry);
  }
  void CmRun() { calls.push_back("run"); }
  // Answering true ends the message's way: HandleMessage returns 1 and the inner document does not
  // hear of it.
  bool MsgMine() {
    calls.push_back("mine");
    return true;
  }
  void OnResults() { calls.push_back("results"); }
};

// The mask 0xFFFF makes the low 16 bits count as well, so Id<2> reaches MsgMine while Id<9>, of
// the same message class, finds no entry.
NUX_BEGIN_EVENT_TABLE(TestDoc)
  NUX_EV_COMMAND(Id<1>, CmRun),
  NUX_EV_MESSAGE(Id<2>, 0xFFFF, MsgMine),
  NUX_EV_OBSERVER(Id<3>, OnResults),
NUX_END_EVENT_TABLE();

using TestDocClass = NUXDocumentClass<TestDoc>;

// Each test gets a fresh host document and class object, while the log and the TestDoc lists
// outlive a test and have to be emptied here.
struct Fixture : ::testing::Test {
  void SetUp() override {
    nuxtest::Library();
    // Taking the log also empties it, so what earlier tests wrote cannot satisfy or spoil an
    // expectation.
    nuxtest::TakeLog();
    TestDoc::calls.clear();
    host.Attach(host::HostDocument::Create());
    cls.Attach(new TestDocClass(L"TestDocument", &kDocGuid, &kCategory, Id<0>(), 1, false));
    // Attach takes over a pointer without adding a reference, so the one that cls gives up at the
    // end is added by hand.
    cls->AddRef();
  }
  // The hook's setting is global. Left in place, it would let the inner class object swallow that
  // command in later tests.
  void TearDown() override { nuxtest::SetInnerHandledCommand(0); }

  // Creates the document through the class object, as a host would. The way back to TestDoc must
  // go through ICustomDocument, since that is the base whose IUnknown is the identity; a cast
  // through another base would give a wrong address. The returned pointer holds its own reference,
  // so made can let go of its one.
  ReleaseInterfacePtr<TestDoc> MakeDoc(IUnknown* parent, DWORD flags = 0) {
    ReleaseInterfacePtr<IUnknown> made;
    EXPECT_EQ(cls->CreateInstance(nullptr, parent, flags, made.Out()), S_OK);
    return ReleaseInterfacePtr<TestDoc>(static_cast<TestDoc*>(static_cast<ICustomDocument*>(made.Get())));
  }

  ReleaseInterfacePtr<host::HostDocument> host;
  ReleaseInterfacePtr<TestDocClass> cls;
};

// A null object or a refused interface gives an empty pointer, so callers test the result instead
// of an HRESULT.
template <class I>
ReleaseInterfacePtr<I> Query(IUnknown* object) {
  ReleaseInterfacePtr<I> out;
  if (object) object->QueryInterface(uuidof<I>(), reinterpret_cast<void**>(out.Out()));
  return out;
}

// The reference is released on return, so the result serves for comparing addresses and is valid
// only while the caller keeps the object alive.
IUnknown* Identity(IUnknown* object) {
  ReleaseInterfacePtr<IUnknown> unknown = Query<IUnknown>(object);
  return unknown.Get();
}

using DocumentTest = Fixture;

TEST_F(DocumentTest, FetchesTheHostServicesInOrderAndHoldsOnlyTheHostDocument) {
  // Read before the document exists, so the count can be compared both during its life and after
  // it.
  LONG hostRefs = host->References();
  {
    auto doc = MakeDoc(static_cast<ITarvikDocument*>(host.Get()));
    // The whole list is compared, so an extra call, a missing one or another order fails too.
    EXPECT_EQ(host->Calls(), (std::vector<std::string>{"GetRecording", "GetDisplayPreferences", "GetChannelInfo",
                                                       "GetSampler", "GetOtherInterface1", "GetSelection",
                                                       "GetOtherInterface2(0)"}));
    // Seven calls were made on the host, yet its count rises by one: the document keeps the host
    // document alive and adds no further lasting reference to it.
    EXPECT_EQ(host->References(), hostRefs + 1);
    EXPECT_NE(doc->GetRecordData(), nullptr);
    EXPECT_NE(doc->GetRecording(), nullptr);
    EXPECT_NE(doc->GetSelection(), nullptr);
    EXPECT_NE(doc->GetSampler(), nullptr);
    EXPECT_NE(doc->GetChannelInfo(), nullptr);
    EXPECT_EQ(doc->GetObjectStore(), static_cast<ITarvikObjectStore*>(&host->GetStore()));
    EXPECT_NE(doc->GetParentDocument(), nullptr);
    EXPECT_NE(doc->GetInner(), nullptr);
    EXPECT_NE(nuxtest::TakeLog().find("factory.CreateDocument class parent aggregate=0"), std::string::npos);
    DWORD flags = 0;
    doc->GetFlags(&flags);
    EXPECT_EQ(flags, 0u);
  }
  EXPECT_EQ(host->References(), hostRefs);
}

TEST_F(DocumentTest, AfterDetachNoHostPointerIsLeftAndNothingIsSent) {
  auto doc = MakeDoc(static_cast<ITarvikDocument*>(host.Get()));
  // Read after creation here, so it includes the document's own reference; Detach must bring it
  // down by exactly one.
  LONG hostRefs = host->References();
  EXPECT_NE(doc->GetSenderOwner(), nullptr);
  EXPECT_EQ(doc->Detach(), S_OK);
  EXPECT_EQ(host->References(), hostRefs - 1);
  EXPECT_EQ(doc->GetTarvikDocument(), nullptr);
  EXPECT_EQ(doc->GetRecordData(), nullptr);
  EXPECT_EQ(doc->GetRecording(), nullptr);
  EXPECT_EQ(doc->GetSelection(), nullptr);
  EXPECT_EQ(doc->GetSampler(), nullptr);
  EXPECT_EQ(doc->GetChannelInfo(), nullptr);
  EXPECT_EQ(doc->GetObjectStore(), nullptr);
  EXPECT_EQ(doc->GetParentDocument(), nullptr);
  ReleaseInterfacePtr<IParentDocumentService> service;
  // Having no parent service is not an error: the call succeeds with a null pointer, so a caller
  // must check the pointer and not just the result.
  EXPECT_EQ(doc->GetParentService(service.Out()), S_OK);
  EXPECT_EQ(service.Get(), nullptr);
  EXPECT_EQ(doc->GetSenderOwner(), nullptr);
  EXPECT_EQ(doc->Detach(), S_OK);  // twice is harmless
}

TEST_F(DocumentTest, WithoutAParentEveryHostPointerIsNull) {
  auto doc = MakeDoc(nullptr);
  EXPECT_EQ(doc->GetTarvikDocument(), nullptr);
  EXPECT_EQ(doc->GetRecordData(), nullptr);
  EXPECT_EQ(doc->GetParentDocument(), nullptr);
  ReleaseInterfacePtr<IParentDocumentService> service;
  EXPECT_EQ(doc->GetParentService(service.Out()), S_OK);
  EXPECT_EQ(service.Get(), nullptr);
  EXPECT_EQ(doc->Detach(), S_OK);
}

TEST_F(DocumentTest, TheDocumentIsItsOwnIdentityAndRefusesThePrivateInterface) {
  auto doc = MakeDoc(static_cast<ITarvikDocument*>(host.Get()));
  IUnknown* identity = Identity(static_cast<ICustomDocument*>(doc.Get()));
  EXPECT_EQ(identity, static_cast<IUnknown*>(static_cast<ICustomDocument*>(doc.Get())));
  // Interfaces of the inner document lead back to the same identity.
  auto inner = Query<IDocument>(identity);
  ASSERT_TRUE(inner);
  EXPECT_EQ(Identity(inner.Get()), identity);
  auto subject = Query<ISubject>(identity);
  ASSERT_TRUE(subject);
  EXPECT_EQ(Identity(subject.Get()), identity);
  // Asking an inner interface for something the outer document implements must give the outer
  // one's pointer, because the inner document passes such queries outwards.
  auto handler = Query<IMessageHandler>(inner.Get());
  EXPECT_EQ(handler.Get(), static_cast<IMessageHandler*>(doc.Get()));
  // The inner document answers this one, the document does not.
  void* p = nullptr;
  // GetInner gives the inner document's own unknown, which answers for itself. The same IID asked
  // through the identity is refused two lines on.
  EXPECT_EQ(doc->GetInner()->QueryInterface(kNUXRefusedDocumentIID, &p), S_OK);
  static_cast<IUnknown*>(p)->Release();
  // The variable still holds the pointer from the query before, so finding null afterwards shows
  // that a refused query clears it.
  EXPECT_EQ(identity->QueryInterface(kNUXRefusedDocumentIID, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
}

TEST_F(DocumentTest, NameTitleAndProperties) {
  auto doc = MakeDoc(nullptr);
  // GetName frees whatever BSTR it finds before writing, so a caller must pass a variable that
  // holds null or a valid BSTR, never an uninitialised one.
  BSTR name = SysAllocString(L"stale");
  EXPECT_EQ(doc->GetName(&name), S_OK);
  EXPECT_EQ(name, nullptr);  // empty name; the old BSTR was freed
  EXPECT_EQ(doc->GetName(nullptr), S_OK);

  IWYKString* own = host::HostStringRep::Create(L"Recording 1");
  EXPECT_EQ(doc->SetTitle(own), S_OK);
  ReleaseInterfacePtr<IWYKString> title;
  EXPECT_EQ(doc->GetTitle(title.Out()), S_OK);
  EXPECT_EQ(title.Get(), own);  // a native rep is shared
  // Emptied before title is filled a second time, which also drops the test's share in the native
  // rep.
  title.Release();
  own->Release();

  testfakes::ForeignString foreign(L"Other text");
  EXPECT_EQ(doc->SetTitle(&foreign), S_OK);
  EXPECT_EQ(doc->GetTitle(title.Out()), S_OK);
  EXPECT_NE(title.Get(), static_cast<IWYKString*>(&foreign));  // a copy
  EXPECT_EQ(std::wstring(title->GetChars()), L"Other text");
  // The foreign string lives on the stack. A count still at 1 shows that the document kept no
  // reference that could outlast it.
  EXPECT_EQ(foreign.refs, 1);

  VARIANT_BOOL b = 0;
  EXPECT_EQ(doc->GetBoolProperty(&b), S_OK);
  EXPECT_EQ(b, VARIANT_TRUE);
  EXPECT_EQ(doc->SetIntProperty(7), S_OK);
  LONG v = 0;
  doc->GetIntProperty(&v);
  EXPECT_EQ(v, 7);
  // Both start at 5, so a sum of zero shows that the outputs are cleared even though the call
  // answers E_NOTIMPL.
  DWORD a = 5, c = 5;
  EXPECT_EQ(doc->Reserved7(&a, &c), E_NOTIMPL);
  EXPECT_EQ(a + c, 0u);
  EXPECT_EQ(doc->Reserved4(), E_NOTIMPL);
}

TEST_F(DocumentTest, MessagesGoToTheTableAndListenersBeforeTheInnerDocument) {
  auto doc = MakeDoc(nullptr);
  // Drops the entries written while the document was created, so the next look at the log shows
  // message traffic alone.
  nuxtest::TakeLog();
  auto mine = nuxtest::MakeMessage(Id<2>());
  EXPECT_EQ(doc->HandleMessage(mine.Get()), 1);
  EXPECT_EQ(nuxtest::TakeLog(), "");
  auto other = nuxtest::MakeMessage(Id<9>());
  EXPECT_EQ(doc->HandleMessage(other.Get()), 0);
  // The id's number is known only at run time, so the expected line is formatted here. The text
  // takes ten characters and a terminator, which fits the buffer of 16.
  EXPECT_EQ(nuxtest::TakeLog(), "doc.HandleMessage " + [] {
    char b[16];
    std::snprintf(b, sizeof b, "0x%08X", unsigned(Id<9>()));
    return std::string(b);
  }() + "\n");
  EXPECT_EQ(TestDoc::calls, std::vector<std::string>{"mine"});
  EXPECT_EQ(doc->Execute(Id<1>()), S_OK);
  EXPECT_EQ(doc->Execute(Id<4>()), S_FALSE);
}

TEST_F(DocumentTest, ItsOwnNotBackToSenderMessageGoesPastItsTable) {
  auto doc = MakeDoc(nullptr);
  IMessageHandler* self = static_cast<IMessageHandler*>(doc.Get());
  EXPECT_EQ(doc->GetSenderOwner(), self);  // top level: its own owner
  // Both messages carry Id<2>, which the table handles. The flag is the only difference, so it
  // alone explains why the first gets S_FALSE and leaves no call.
  auto marked = nuxtest::MakeMessage(Id<2>(), kNUXMsgNotBackToSender);
  EXPECT_EQ(doc->Send(self, marked.Get()), S_FALSE);
  EXPECT_TRUE(TestDoc::calls.empty());
  auto plain = nuxtest::MakeMessage(Id<2>());
  EXPECT_EQ(doc->Send(self, plain.Get()), S_OK);
  EXPECT_EQ(TestDoc::calls, std::vector<std::string>{"mine"});
}

TEST_F(DocumentTest, ObserverEventsReachTheInnerDocumentFirst) {
  auto doc = MakeDoc(nullptr);
  nuxtest::TestSubject subject;
  nuxtest::TakeLog();
  EXPECT_EQ(doc->Subscribe(&subject), S_OK);
  EXPECT_EQ(nuxtest::TakeLog(), "doc.Subscribe\n");
  // Subscribing registers the ids of the observer entries; the command and message entries of the
  // same table add nothing.
  EXPECT_EQ(subject.registered, std::vector<DWORD>{Id<3>()});
  EXPECT_EQ(doc->OnEvent(&subject, Id<3>(), 0, nullptr), S_OK);
  EXPECT_NE(nuxtest::TakeLog().find("doc.OnEvent"), std::string::npos);
  EXPECT_EQ(TestDoc::calls, std::vector<std::string>{"results"});
}

TEST_F(DocumentTest, NotifyObserversGoesThroughTheInnerSubject) {
  auto doc = MakeDoc(nullptr);
  auto observed = MakeDoc(nullptr);
  ISubject* subject = doc->GetHostSubject();
  ASSERT_NE(subject, nullptr);
  EXPECT_EQ(subject->Attach(observed->AsObserver()), S_OK);  // subscribes: registers Id<3>
  // Both documents write to the same static list, so it is emptied to leave only what the
  // notification causes.
  TestDoc::calls.clear();
  EXPECT_EQ(doc->NotifyObservers(Id<3>(), nullptr), S_OK);
  EXPECT_EQ(TestDoc::calls, std::vector<std::string>{"results"});
  // Undone by hand because observed, declared later, is destroyed before the document whose
  // subject it was attached to.
  subject->Detach(observed->AsObserver());
}

using DocumentClassTest = Fixture;

TEST_F(DocumentClassTest, IdentityNamesAndCategory) {
  IUnknown* identity = Identity(static_cast<ICustomDocClass*>(cls.Get()));
  EXPECT_EQ(identity, static_cast<IUnknown*>(static_cast<ICustomDocClass*>(cls.Get())));
  auto docClass = Query<IDocClass>(identity);  // the inner's
  ASSERT_TRUE(docClass);
  EXPECT_EQ(docClass.Get(), cls->GetInnerDocClass());
  EXPECT_EQ(Identity(docClass.Get()), identity);

  BSTR name = nullptr;
  EXPECT_EQ(cls->GetName(&name), S_OK);
  EXPECT_EQ(std::wstring(name), L"TestDocument");
  EXPECT_EQ(cls->GetDisplayName(&name), S_OK);  // frees the first
  EXPECT_EQ(std::wstring(name), L"TestDocument");
  SysFreeString(name);

  // A copy at another address must match as well, so categories are compared by value.
  GUID copy = kCategory;
  EXPECT_EQ(cls->IsCategory(&copy), S_OK);
  EXPECT_EQ(cls->IsCategory(&kCategory), S_OK);
  EXPECT_EQ(cls->IsCategory(&kDocGuid), S_FALSE);
  EXPECT_EQ(cls->IsCategory(nullptr), S_FALSE);
  const GUID* g = nullptr;
  cls->GetDocumentGuid(&g);
  // Here the address itself is compared: the class object hands out the pointer it was constructed
  // with, so that GUID must outlive it.
  EXPECT_EQ(g, &kDocGuid);
  DWORD id = 0;
  cls->GetId(&id);
  EXPECT_EQ(id, Id<0>());
}

TEST_F(DocumentClassTest, ACommandTheInnerClassObjectHandlesNeverReachesTheTable) {
  // Id<1> also has an entry in TestDoc's table, so an empty call list shows that the inner class
  // object was asked first and ended the search.
  nuxtest::SetInnerHandledCommand(Id<1>());
  EXPECT_EQ(cls->Execute(Id<1>()), S_OK);
  EXPECT_TRUE(TestDoc::calls.empty());
  EXPECT_EQ(cls->Execute(Id<5>()), S_FALSE);  // neither answers
  nuxtest::TestEnabler enabler;
  EXPECT_EQ(cls->UpdateState(Id<1>(), &enabler), S_OK);
  EXPECT_TRUE(enabler.enables.empty());
}

TEST_F(DocumentClassTest, RegistrationMakesTheClassEntryAndDocumentsHoldTheClass) {
  // SetUp does not reset this counter, so the test does it before relying on an exact count.
  TestDoc::registrations = 0;
  nuxtest::TakeLog();
  EXPECT_EQ(cls->OnRegistered(nullptr), S_OK);
  EXPECT_EQ(TestDoc::registrations, 1);
  EXPECT_TRUE(cls->GetClassEntry().entry);
  EXPECT_NE(nuxtest::TakeLog().find("entry handler no-owner"), std::string::npos);
  GUID guid{};
  cls->GetClassEntry().entry->GetClassGuid(&guid);
  EXPECT_TRUE(IsEqualGUID(guid, kDocGuid));

  // Read after registration, so that only the references taken by the new document are measured.
  LONG before = cls->m_dwRef;
  auto doc = MakeDoc(nullptr, kNUXDocAggregated);
  EXPECT_EQ(cls->m_dwRef, before + 2);  // the class object and its IDocClass
  EXPECT_EQ(doc->GetClassObject(), static_cast<IUnknown*>(static_cast<ICustomDocClass*>(cls.Get())));
  EXPECT_EQ(doc->GetDocClass(), cls->GetInnerDocClass());
  EXPECT_NE(nuxtest::TakeLog().find("aggregate=1"), std::string::npos);
  doc.Release();
  EXPECT_EQ(cls->m_dwRef, before);
}

}  // namespace

namespace {

constexpr GUID kBareIds = win32::GuidFromString("{6F1C0004-0000-4000-8000-00000000D101}");

// Sits directly on NUXDocument, and each handler throws, one for every kind of entry, so the tests
// can see what becomes of an exception on each route.
class BareDoc : public NUXDocument {
  NUX_DECLARE_EVENT_TABLE(BareDoc, NUXEventHandlerBase)
 public:
  using NUXDocument::NUXDocument;
  void CmFail() { throw std::runtime_error("command failed"); }
  bool MsgFail() { throw std::runtime_error("message failed"); }
  void OnFail() { throw std::runtime_error("event failed"); }
};

NUX_BEGIN_EVENT_TABLE(BareDoc)
  NUX_EV_COMMAND((MsgIdClass<&kBareIds, 1>::Get), CmFail),
  NUX_EV_MESSAGE((MsgIdClass<&kBareIds, 2>::Get), 0xFFFF, MsgFail),
  NUX_EV_OBSERVER((MsgIdClass<&kBareIds, 3>::Get), OnFail),
NUX_END_EVENT_TABLE();

TEST(DocumentWithoutInner, AnswersOnlyItsOwnInterfacesAndSkipsTheInnerCalls) {
  nuxtest::Library();
  // The inner object is made during construction, so the hook is on for just that line. It is
  // global and must be switched off again before other objects are made.
  nuxtest::WithholdInnerObjects(true);
  ReleaseInterfacePtr<BareDoc> doc(new BareDoc(nullptr, nullptr, 0));
  nuxtest::WithholdInnerObjects(false);
  EXPECT_EQ(doc->GetInner(), nullptr);
  // Any non-null value will do as a start; it makes the null after the refused query meaningful.
  void* p = &p;
  EXPECT_EQ(doc->QueryInterface(uuidof<IDocument>(), &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(doc->QueryInterface(uuidof<ICustomDocument2>(), &p), S_OK);
  static_cast<IUnknown*>(p)->Release();
  EXPECT_EQ(doc->GetHostSubject(), nullptr);
  EXPECT_EQ(doc->GetHostDocument(), nullptr);
  // Without an inner subject there is nobody to notify, which is reported as S_FALSE and not as a
  // failure, whereas Subscribe below still succeeds.
  EXPECT_EQ(doc->NotifyObservers(1, nullptr), S_FALSE);
  nuxtest::TestSubject subject;
  EXPECT_EQ(doc->Subscribe(&subject), S_OK);
  auto message = nuxtest::MakeMessage(MsgIdClass<&kBareIds, 9>::Get());
  EXPECT_EQ(doc->HandleMessage(message.Get()), 0);
}

TEST(DocumentWithoutInner, NoExceptionCrossesItsHostEntries) {
  nuxtest::Library();
  ReleaseInterfacePtr<BareDoc> doc(new BareDoc(nullptr, nullptr, 0));
  EXPECT_EQ(doc->Execute(MsgIdClass<&kBareIds, 1>::Get()), E_FAIL);
  EXPECT_EQ(doc->OnEvent(nullptr, MsgIdClass<&kBareIds, 3>::Get(), 0, nullptr), E_FAIL);
  // Not handled, so the listeners and the inner document still hear of it.
  std::vector<std::string> log;
  // The listener answers 1 and the table's handler throws, so the 1 that HandleMessage returns can
  // only come from the listener.
  ReleaseInterfacePtr<nuxtest::TestHandler> listener(new nuxtest::TestHandler(&log, "listener", 1));
  doc->AddListener(listener.Get());
  auto message = nuxtest::MakeMessage(MsgIdClass<&kBareIds, 2>::Get());
  EXPECT_EQ(doc->HandleMessage(message.Get()), 1);
  EXPECT_EQ(log, std::vector<std::string>{"listener"});
  doc->RemoveListener(listener.Get());
}

TEST(DocumentClassWithoutInner, AnswersOnlyItsOwnInterfacesAndItsOwnTable) {
  nuxtest::Library();
  nuxtest::WithholdInnerObjects(true);
  ReleaseInterfacePtr<NUXDocumentClass<BareDoc>> cls(
      new NUXDocumentClass<BareDoc>(L"Bare", &kBareIds, &GUID_NUXDocCategory, 0, 1, false));
  nuxtest::WithholdInnerObjects(false);
  EXPECT_EQ(cls->GetInner(), nullptr);
  void* p = &p;
  EXPECT_EQ(cls->QueryInterface(uuidof<IDocClass>(), &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  // The number matches no table entry and there is no inner class object to ask, so the command
  // ends as S_FALSE.
  EXPECT_EQ(cls->Execute(12345), S_FALSE);
}

}  // namespace
