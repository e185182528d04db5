/*
 * Checks the class object through which the host makes settings objects: its interfaces and id,
 * creation with defaults, creation from a stream, and its place in the class-object list.
 * SavedStream produces real input by running Save, and CreateAndLoad must turn those bytes back
 * into an equal record or hand out nothing. Class objects live as long as their C++ scope, whereas
 * the instances they make are counted and belong to the caller. The id registry is requested ahead
 * of the id and class-object checks, because asking for it loads the framework.
 */
#include <gtest/gtest.h>

#include "engine/PersistSettings.h"
#include "framework/FrameworkAccess.h"
#include "framework/FrameworkIds.h"
#include "framework/FrameworkServices.h"
#include "foundation/XWYK.h"
#include "host/services/ComPtr.h"
#include "host/services/ObjectStream.h"
#include "platform/win32/oleauto.h"

using Oxavent::PersistSettings;

// The id under which the host stores the settings: the document family's
// class number with 1 below it.
TEST(SettingsClassId, IsTheDocumentFamilysClassNumberWithOne) {
  INUXIdRegistry* registry = GetIdRegistry();  // loads the framework library
  ASSERT_NE(registry, nullptr);
  WORD number = 0;
  ASSERT_EQ(registry->GetClassNumber(&GUID_OxaventDocObj, &number), S_OK);
  ASSERT_GE(number, 0x0100);

  host::ComPtr<PersistSettings> settings;
  ASSERT_EQ(PersistSettings::Create(settings.Out()), S_OK);
  int id = 0;
  EXPECT_EQ(settings->GetClassId(&id), S_OK);
  // The number fills the high word, so 0x0100 would give 0x01000001. It is widened before the
  // shift because a WORD promotes to int, where a number of 0x8000 or more would not fit after
  // shifting by 16.
  EXPECT_EQ(DWORD(id), DWORD(number) << 16 | 1);
  EXPECT_EQ(settings->GetClassId(nullptr), E_POINTER);
}

namespace {

// The class object as the host holds it, over a framework that is loaded.
struct PersistClassFixture : ::testing::Test {
  // Members are constructed before this body runs, so cls already exists when the registry is
  // requested, but no test body has used it yet.
  PersistClassFixture() { EXPECT_NE(GetIdRegistry(), nullptr); }
  NUXPersistClass<PersistSettings> cls;
  IPersistClassObject* Host() { return &cls; }
};

// The bytes are returned by value and outlive both the settings object and the stream.
std::vector<BYTE> SavedStream(const Oxavent::OxaventSettingsRecord& r) {
  host::ComPtr<PersistSettings> s;
  EXPECT_EQ(PersistSettings::Create(s.Out()), S_OK);
  s->Record() = r;
  auto out = host::ComPtr<host::ObjectOutStream>::Adopt(host::ObjectOutStream::Create());
  EXPECT_EQ(s->Save(out.Get()), S_OK);
  return out->Bytes();
}

}  // namespace

TEST_F(PersistClassFixture, InterfacesNameIdAndCategory) {
  IPersistClassObject* c = Host();
  // Both calls answer 1 because the class object is not counted; its scope decides its lifetime.
  // That is why the pointers obtained below are never released.
  EXPECT_EQ(c->AddRef(), 1u);
  EXPECT_EQ(c->Release(), 1u);
  void* p = nullptr;
  ASSERT_EQ(c->QueryInterface(IID_IUnknown, &p), S_OK);
  EXPECT_EQ(p, static_cast<void*>(c));
  ASSERT_EQ(c->QueryInterface(uuidof<IPersistClassObject>(), &p), S_OK);
  EXPECT_EQ(p, static_cast<void*>(c));
  ASSERT_EQ(c->QueryInterface(uuidof<IGenericClassObject>(), &p), S_OK);
  // The cast to the interface has to come before the one to void*: with several bases the
  // addresses can differ, and void* no longer carries the adjustment.
  EXPECT_EQ(p, static_cast<void*>(static_cast<IGenericClassObject*>(&cls)));
  ASSERT_EQ(c->QueryInterface(uuidof<INUXClassObject>(), &p), S_OK);
  EXPECT_EQ(p, static_cast<void*>(static_cast<INUXClassObject*>(&cls)));
  // p still holds the previous interface here, so the null afterwards was written by the failing
  // call.
  EXPECT_EQ(c->QueryInterface(uuidof<IPersistObject>(), &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);

  int id = 0, objectId = 0;
  EXPECT_EQ(c->GetClassId(&id), S_OK);
  host::ComPtr<PersistSettings> s;
  ASSERT_EQ(PersistSettings::Create(s.Out()), S_OK);
  s->GetClassId(&objectId);
  EXPECT_EQ(id, objectId);
  EXPECT_EQ(id & 0xFFFF, 1);

  // Starts non-null so that the null result is known to come from GetCategory.
  const GUID* category = &GUID_OxaventDocObj;
  EXPECT_EQ(c->GetCategory(&category), S_OK);
  EXPECT_EQ(category, nullptr);
  EXPECT_EQ(c->IsCategory(nullptr), S_OK);  // the same (null) pointer
  // S_FALSE is a success code; a caller testing with SUCCEEDED would take this for a match.
  EXPECT_EQ(c->IsCategory(&GUID_OxaventDocObj), S_FALSE);

  BSTR name = SysAllocString(L"left in the slot");  // freed by GetName
  EXPECT_EQ(c->GetName(&name), S_OK);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::wstring(name), L"struct Oxavent::PersistSettings");
  SysFreeString(name);
  // A null slot is accepted here, unlike in GetClassId, which returns E_POINTER for one.
  EXPECT_EQ(c->GetName(nullptr), S_OK);
}

TEST_F(PersistClassFixture, CreateInstanceMakesDefaultSettings) {
  IPersistClassObject* c = Host();
  IUnknown* outer = c;
  // A non-null start value shows that the refused call clears the slot. Any outer object is
  // refused, since these settings cannot be aggregated.
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(c->CreateInstance(outer, uuidof<IPersistObject>(), &p), E_FAIL);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(c->CreateInstance(nullptr, uuidof<IPersistInStream>(), &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(c->CreateInstance(nullptr, uuidof<IPersistObject>(), nullptr), E_POINTER);

  ASSERT_EQ(c->CreateInstance(nullptr, uuidof<Oxavent::IOxaventSettings>(), &p), S_OK);
  auto* settings = static_cast<Oxavent::IOxaventSettings*>(p);
  double t = 0;
  EXPECT_EQ(settings->GetAveragingTime(&t), S_OK);
  EXPECT_EQ(t, Oxavent::OxaventSettingsRecord().averagingTime);
  // Zero proves that the caller received the sole reference.
  EXPECT_EQ(settings->Release(), 0u);

  // Through IGenericClassObject too.
  IGenericClassObject* generic = &cls;
  ASSERT_EQ(generic->CreateInstance(nullptr, uuidof<IPersistObject>(), &p), S_OK);
  EXPECT_EQ(static_cast<IPersistObject*>(p)->Release(), 0u);
}

TEST_F(PersistClassFixture, CreateAndLoadGivesTheStoredSettingsOrNothing) {
  IPersistClassObject* c = Host();
  Oxavent::OxaventSettingsRecord stored;
  stored.enabled = true;
  stored.averagingTime = 20;
  stored.subject.weight = 70;
  const std::vector<BYTE> bytes = SavedStream(stored);

  auto in = host::ComPtr<host::ObjectInStream>::Adopt(host::ObjectInStream::Create(bytes));
  IPersistObject* object = nullptr;
  ASSERT_EQ(c->CreateAndLoad(nullptr, in.Get(), &object), S_OK);
  ASSERT_NE(object, nullptr);
  PersistSettings* loaded = static_cast<PersistSettings*>(object);
  EXPECT_FALSE(loaded->Record() != stored);
  EXPECT_EQ(object->Release(), 0u);

  struct Bad {
    std::vector<BYTE> stream;
    HRESULT result;
  };
  // Byte 0 is the type tag and bytes 1 to 4 hold the version, low byte first, so this one change
  // turns version 6 into 7.
  std::vector<BYTE> newer = bytes;
  newer[1] = 7;  // the version's low byte
  const Bad bad[] = {
      {std::vector<BYTE>(bytes.begin(), bytes.end() - 1), host::kStreamPastEnd},
      {newer, WYK_E_OLDDLL},
      {{}, host::kStreamPastEnd},
  };
  for (const Bad& b : bad) {
    auto s = host::ComPtr<host::ObjectInStream>::Adopt(host::ObjectInStream::Create(b.stream));
    // Reset to a junk pointer in each round, so that a failure which left the slot untouched would
    // show.
    object = reinterpret_cast<IPersistObject*>(1);
    EXPECT_EQ(c->CreateAndLoad(nullptr, s.Get(), &object), b.result);
    EXPECT_EQ(object, nullptr);  // nothing handed out, nothing leaked
  }
  EXPECT_EQ(c->CreateAndLoad(nullptr, nullptr, &object), E_POINTER);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(c->CreateAndLoad(nullptr, in.Get(), nullptr), E_POINTER);
}

// Each class object is in the class-object list while it lives, and the list
// hands out its IPersistClassObject.
TEST(PersistClassList, ClassObjectLinksItselfIn) {
  EXPECT_NE(GetIdRegistry(), nullptr);
  auto inList = [](IUnknown* object) {
    for (WYK::ClassObjectList* node = WYK::ClassObjectList::Head(); node; node = node->Next())
      if (node->GetClassObject() == object) return true;
    return false;
  };
  IUnknown* object = nullptr;
  {
    NUXPersistClass<PersistSettings> cls;
    // The cast selects the base under which the list knows the object, which makes the pointers
    // comparable.
    object = static_cast<IPersistClassObject*>(&cls);
    EXPECT_TRUE(inList(object));
    void* p = nullptr;
    // Relies on the newest class object being at the head of the list.
    EXPECT_EQ(WYK::ClassObjectList::Head()->GetClassObject()->QueryInterface(uuidof<IPersistClassObject>(), &p), S_OK);
    EXPECT_EQ(p, object);
  }
  // The object is gone by now; its address is merely compared, never followed.
  EXPECT_FALSE(inList(object));
}
