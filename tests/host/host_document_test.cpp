// The minimal host recording document and its object store.
#include "host/services/HostDocument.h"

#include <gtest/gtest.h>

#include "host/services/ComPtr.h"
#include "platform/host/NUXMessages.h"
#include "platform/win32/oleauto.h"

namespace {

// A message key with a fixed id.
struct Key final : IMessage {
  // In the initializer the outer id is the field and the inner one the parameter.
  explicit Key(DWORD id) : id(id) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed numbers, because nothing is counted here: the key belongs to the test's stack.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetId(DWORD* out) override {
    *out = id;
    return S_OK;
  }
  // The store tests depend on GetId alone; this and the calls below fill their outputs with
  // neutral values.
  HRESULT STDMETHODCALLTYPE GetFlags(DWORD* f) override {
    *f = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPayload(void** p) override {
    *p = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetSender(const void*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE WasSentBy(const void*, VARIANT_BOOL* r) override {
    *r = VARIANT_FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetValue(DWORD* v, DWORD* p) override {
    *v = *p = 0;
    return S_OK;
  }
  DWORD id;
};

// Counts references but does not delete itself at zero, so a test can read refs after the store
// has let go.
struct Stored final : IPersistObject {
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
  HRESULT STDMETHODCALLTYPE Load(IPersistInStream*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Save(IPersistOutStream*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetClassId(int* id) override {
    *id = 0;
    return S_OK;
  }
  LONG refs = 0;
};

TEST(HostDocument, HandsOutItsServicesAndRecordsTheCalls) {
  auto doc = host::ComPtr<host::HostDocument>::Adopt(host::HostDocument::Create());
  // The one channel behind the checks below: the count is 1 and index 0 is the valid one, so index
  // 5 is refused.
  doc->GetRecordingObject().AddChannel(L"Flow", L"L/s");
  host::ComPtr<ITarvikRecording> recording;
  ASSERT_EQ(doc->GetRecording(recording.Out()), S_OK);
  host::ComPtr<IRecordData> data;
  EXPECT_EQ(recording->QueryInterface(uuidof<IRecordData>(), reinterpret_cast<void**>(data.Out())), S_OK);
  host::ComPtr<IUnknown> preferences;
  ASSERT_EQ(doc->GetDisplayPreferences(preferences.Out()), S_OK);
  host::ComPtr<ITarvikObjectStore> store;
  EXPECT_EQ(preferences->QueryInterface(uuidof<ITarvikObjectStore>(), reinterpret_cast<void**>(store.Out())), S_OK);
  host::ComPtr<IUnknown> none;
  EXPECT_EQ(doc->GetOtherInterface2(0, none.Out()), S_FALSE);
  // The log keeps call order and writes the argument into the text. Adding the channel and
  // querying the returned objects left no entry.
  EXPECT_EQ(doc->Calls(), (std::vector<std::string>{"GetRecording", "GetDisplayPreferences", "GetOtherInterface2(0)"}));

  int count = 0;
  doc->GetChannelCount(0, &count);
  EXPECT_EQ(count, 1);
  SHORT enabled = 0;
  EXPECT_EQ(doc->IsChannelEnabled(0, 0, &enabled), S_OK);
  // Compared with zero and not with a fixed value, as the flag is a SHORT whose non-zero value is
  // not part of the check.
  EXPECT_NE(enabled, 0);
  doc->SetChannelEnabled(0, false);
  doc->IsChannelEnabled(0, 0, &enabled);
  EXPECT_EQ(enabled, 0);
  EXPECT_EQ(doc->IsChannelEnabled(0, 5, &enabled), E_INVALIDARG);

  // Starts at the opposite of the expected answer, so the zero must come from the call.
  SHORT has = 1;
  doc->HasSelection(&has);
  EXPECT_EQ(has, 0);
  doc->SetSelection({10, 0}, {20, 0});
  RecordPosition start{}, end{};
  EXPECT_EQ(doc->GetSelection(&start, &end), S_OK);
  EXPECT_EQ(end.offset, 20);

  // Also starts opposite to the vote, so VARIANT_FALSE shows that the vote was passed on.
  VARIANT_BOOL can = VARIANT_TRUE;
  doc->SetCloseVote(VARIANT_FALSE);
  doc->QueryCloseView(nullptr, &can);
  EXPECT_EQ(can, VARIANT_FALSE);
}

// The document's name through ICustomDocument2: none until set, a BSTR
// already in the slot freed, and the document's own count and interfaces.
TEST(HostDocument, AnswersTheNameItWasOpenedUnder) {
  auto doc = host::ComPtr<host::HostDocument>::Adopt(host::HostDocument::Create());
  host::ComPtr<ICustomDocument2> custom;
  // The cast names the base through which the query is made; the comparison at the end of the test
  // uses the same one.
  ASSERT_EQ(static_cast<IDocument*>(doc.Get())->QueryInterface(uuidof<ICustomDocument2>(),
                                                                reinterpret_cast<void**>(custom.Out())),
            S_OK);
  // One reference from Create, which Adopt took over without adding to it, and one held by custom.
  EXPECT_EQ(doc->References(), 2);
  BSTR name = SysAllocString(L"stale");
  // Having no name is a success with a null BSTR, not an error. The slot must hold a valid BSTR or
  // null on entry, because the call frees what it finds.
  EXPECT_EQ(custom->GetName(&name), S_OK);
  EXPECT_EQ(name, nullptr);

  doc->SetName(L"example.oxr");
  ASSERT_EQ(custom->GetName(&name), S_OK);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::wstring(name, SysStringLen(name)), L"example.oxr");
  EXPECT_EQ(custom->GetName(&name), S_OK);  // frees the one it gave before
  // The caller owns the last name it was given.
  SysFreeString(name);
  EXPECT_EQ(custom->GetName(nullptr), E_POINTER);

  host::ComPtr<IDocument> back;
  EXPECT_EQ(custom->QueryInterface(uuidof<IDocument>(), reinterpret_cast<void**>(back.Out())), S_OK);
  // Pointers to different bases of one object can differ, so both sides are compared as IDocument.
  EXPECT_EQ(back.Get(), static_cast<IDocument*>(doc.Get()));
}

TEST(HostDocument, ObjectStoreKeysByMessageIdAndHoldsOneReference) {
  auto doc = host::ComPtr<host::HostDocument>::Adopt(host::HostDocument::Create());
  host::ObjectStore& store = doc->GetStore();
  Key key(0x01000001), other(0x01000002);
  Stored first, second;
  EXPECT_EQ(store.PutObject(&key, &first), S_OK);
  // Follow the count of first: 1 after this put, 2 after the find, 1 after the release, 0 once it
  // is replaced.
  EXPECT_EQ(first.refs, 1);
  IPersistObject* found = nullptr;
  EXPECT_EQ(store.FindObject(&key, &found), S_OK);
  EXPECT_EQ(found, &first);
  // A found object comes with its own reference. Without this release, first would still stand at
  // 1 after the replacement.
  found->Release();
  // found still points at first here, so the null check shows that a miss clears the output.
  EXPECT_EQ(store.FindObject(&other, &found), S_FALSE);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(store.PutObject(&key, &second), S_OK);  // replaces
  EXPECT_EQ(first.refs, 0);
  // Both refused puts leave the entry for key as it was, with second held once.
  EXPECT_EQ(store.PutObject(nullptr, &second), E_INVALIDARG);
  EXPECT_EQ(store.PutObject(&key, nullptr), E_INVALIDARG);
  // Ends the document while second is still alive; second is declared after doc and would
  // otherwise be destroyed before it. The store reference must not be used past this point.
  doc.Reset();
  EXPECT_EQ(second.refs, 0);  // released with the document
}

}  // namespace
