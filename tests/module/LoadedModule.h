// The module library loaded the way the host loads it, in front of a recording
// framework: a class object of CLSID_NUXFrameWork that keeps what the module
// registers (class objects, message classes) and hands everything else to the
// stand-in framework, and a self-test registry of the same kind. Each fixture
// loads the library afresh and unloads it at the end, after the recorded
// objects have been released.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <string>
#include <vector>

#include "host/services/HostString.h"
#include "platform/host/IUnitTest.h"
#include "platform/host/NUXAutomation.h"
#include "platform/host/NUXDocuments.h"
#include "platform/host/NUXFramework.h"
#include "platform/host/NUXViews.h"
#include "platform/win32/codepage.h"
#include "platform/win32/com.h"
#include "platform/win32/module.h"
#include "platform/win32/oleconv.h"

namespace modtest {

// Each byte becomes one wide character. The cast keeps bytes from 0x80 up from turning negative
// where char is signed: 0xE9 gives 0x00E9, not a sign-extended value.
inline std::wstring Wide(const char* text) {
  std::wstring out;
  for (const char* c = text; *c; ++c) out += wchar_t(static_cast<unsigned char>(*c));
  return out;
}

// Borrows the string and releases nothing, unlike TakeBstr, which frees what it is given.
inline std::wstring Text(IWYKString* s) {
  if (!s) return {};
  int n = s->Length();
  return n > 0 ? std::wstring(s->GetChars(), std::size_t(n)) : std::wstring();
}

// The length comes from the BSTR itself, so embedded nulls survive. Null gives an empty string,
// and SysFreeString accepts it.
inline std::wstring TakeBstr(BSTR b) {
  std::wstring s = b ? std::wstring(b, SysStringLen(b)) : std::wstring();
  SysFreeString(b);
  return s;
}

// What the module registered, in the order it came.
struct Registration {
  enum Kind { ClassObject, MessageClass, Test } kind;
  IUnknown* object;  // one reference
};

class RecordingFramework final : public IClassObjectRegistry, public IMessageFactory, public INUXIdRegistry {
 public:
  // Must run before the module can reach this object, since the other methods forward to these
  // pointers without checking them. The reference behind the plain pointer is the one the caller
  // obtained; it is kept, not counted again.
  void Connect(IUnknown* real) {
    real->QueryInterface(uuidof<IClassObjectRegistry>(), reinterpret_cast<void**>(&realRegistry_));
    real->QueryInterface(uuidof<INUXIdRegistry>(), reinterpret_cast<void**>(&realIds_));
    real_ = real;
  }

  // Answers for its own three interfaces and passes any other request on, so such a pointer
  // belongs to the real framework and calls through it are not recorded.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<IClassObjectRegistry>())) {
      // IUnknown shares this branch, so the switch refuses that as well.
      if (refuseRegistry) return E_NOINTERFACE;
      *ppv = static_cast<IClassObjectRegistry*>(this);
    } else if (IsEqualIID(riid, uuidof<IMessageFactory>())) {
      if (refuseFactory) return E_NOINTERFACE;
      *ppv = static_cast<IMessageFactory*>(this);
    } else if (IsEqualIID(riid, uuidof<INUXIdRegistry>())) {
      *ppv = static_cast<INUXIdRegistry*>(this);
    } else {
      return real_->QueryInterface(riid, ppv);
    }
    return S_OK;
  }
  // The counts are fixed because the object is part of the static Stage and is not freed through
  // Release.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  // One service can be withheld to test how the module copes without it; the others come from the
  // real framework.
  HRESULT STDMETHODCALLTYPE GetService(NUXServiceId id, REFIID riid, void** ppv) override {
    if (refuseMessageBuilder && id == kNUXMessageBuilderService) {
      if (ppv) *ppv = nullptr;
      return E_NOINTERFACE;
    }
    return realRegistry_->GetService(id, riid, ppv);
  }
  HRESULT STDMETHODCALLTYPE RegisterClassObject(IUnknown* object) override {
    if (!object) return E_INVALIDARG;
    // The list owns this reference until the fixture's Unload releases it.
    object->AddRef();
    registrations.push_back({Registration::ClassObject, object});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RegisterMessageClass(LONG, IMsgIdMessageClassObject* messageClass) override {
    if (!messageClass) return E_INVALIDARG;
    messageClass->AddRef();
    registrations.push_back({Registration::MessageClass, messageClass});
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetClassNumber(const GUID* guid, WORD* n) override {
    return realIds_->GetClassNumber(guid, n);
  }
  HRESULT STDMETHODCALLTYPE GetGuid(WORD n, GUID* guid) override { return realIds_->GetGuid(n, guid); }
  HRESULT STDMETHODCALLTYPE GetClassCount(DWORD* count) override { return realIds_->GetClassCount(count); }
  HRESULT STDMETHODCALLTYPE IdToText(DWORD r, DWORD id, IWYKString** text) override {
    return realIds_->IdToText(r, id, text);
  }
  // Keeps each text it is asked about.
  HRESULT STDMETHODCALLTYPE TextToId(DWORD r, IWYKString* text, DWORD* id) override {
    // Noted before the lookup, so a text the real registry does not know is recorded too.
    idTexts.push_back(Text(text));
    return realIds_->TextToId(r, text, id);
  }

  // These switches outlive a test, because the Stage is shared; the fixture's destructor sets them
  // back.
  bool refuseRegistry = false;
  bool refuseFactory = false;
  bool refuseMessageBuilder = false;
  std::vector<Registration> registrations;
  std::vector<std::wstring> idTexts;

 private:
  IUnknown* real_ = nullptr;
  IClassObjectRegistry* realRegistry_ = nullptr;
  INUXIdRegistry* realIds_ = nullptr;
};

class RecordingTestRegistry final : public IUnitTestRegistry {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<IUnitTestRegistry>())) return E_NOINTERFACE;
    if (refuse) return E_NOINTERFACE;
    *ppv = static_cast<IUnitTestRegistry*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE RegisterTest(IUnitTest* test) override {
    if (!test) return E_INVALIDARG;
    test->AddRef();
    // Tests go into the framework's list rather than one of their own, which keeps the order
    // across the three kinds of registration.
    framework->registrations.push_back({Registration::Test, test});
    return S_OK;
  }
  RecordingFramework* framework = nullptr;
  bool refuse = false;
};

// One per process: the self-test registry goes in before the stand-in
// framework loads (and registers its own), so the module finds this one.
struct Stage {
  RecordingFramework framework;
  RecordingTestRegistry tests;
  HMODULE nux = nullptr;

  Stage() {
    // Set before the registry is published, since RegisterTest uses the pointer unchecked.
    tests.framework = &framework;
    DWORD cookie = 0;
    CoRegisterClassObject(CLSID_UnitTestRegistry, &tests, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    nux = LoadLibraryW(L"Nux.dll");
    // The real class object is fetched straight from the library, because the class id is about to
    // be registered for the recording framework instead.
    auto get = reinterpret_cast<PFN_DLLGETCLASSOBJECT>(GetProcAddress(nux, "DllGetClassObject"));
    IUnknown* real = nullptr;
    if (get) get(CLSID_NUXFrameWork, IID_IUnknown, reinterpret_cast<void**>(&real));
    framework.Connect(real);
    // Comes after Connect, so nobody can find the framework while its forwarding pointers are
    // null. The cast picks one of three bases that each contain IUnknown, as the plain conversion
    // would be ambiguous. The cookies are not kept: both registrations last as long as the
    // process.
    CoRegisterClassObject(CLSID_NUXFrameWork, static_cast<IClassObjectRegistry*>(&framework), CLSCTX_INPROC_SERVER,
                          REGCLS_MULTIPLEUSE, &cookie);
  }
  static Stage& Get() {
    static Stage stage;
    return stage;
  }
};

inline bool LibraryIsMapped() {
  // With RTLD_NOLOAD this yields a handle only if the library is already mapped. That handle
  // counts as a further reference, which must be closed or the query itself would keep the library
  // loaded.
  void* h = dlopen(OX_MODULE_LIBRARY, RTLD_LAZY | RTLD_NOLOAD);
  if (h) dlclose(h);
  return h != nullptr;
}

class LoadedModule : public ::testing::Test {
 protected:
  LoadedModule() : stage(Stage::Get()) {}
  // The registrations and switches belong to the shared Stage, so what is left here would leak
  // into the next test.
  ~LoadedModule() override {
    Unload();
    stage.framework.refuseRegistry = false;
    stage.framework.refuseFactory = false;
    stage.framework.refuseMessageBuilder = false;
    stage.tests.refuse = false;
    stage.framework.idTexts.clear();
  }

  void Load() {
    module = LoadLibraryW(Wide(OX_MODULE_LIBRARY).c_str());
    // A failed ASSERT leaves this function but not its caller, which is why LoadAndRegister tests
    // the handle again before it registers.
    ASSERT_NE(module, nullptr);
  }
  // The module must be loaded first. If the entry point is missing, the test fails and E_FAIL is
  // returned in place of a call through null.
  HRESULT Register() {
    auto reg = reinterpret_cast<HRESULT (*)(IUnknown*)>(GetProcAddress(module, "DllRegisterClassObjects"));
    EXPECT_NE(reg, nullptr);
    return reg ? reg(nullptr) : E_FAIL;
  }
  void LoadAndRegister() {
    Load();
    if (module) {
      EXPECT_EQ(Register(), S_OK);
    }
  }
  // What the host does at shutdown: let go of the class objects, then the library.
  void Unload() {
    // The objects are released newest first and before the library is freed, because their Release
    // code lies inside it. With the list cleared and the handle nulled, a second call does
    // nothing, so a test may unload early and leave the destructor to call this again.
    for (auto it = Registrations().rbegin(); it != Registrations().rend(); ++it) it->object->Release();
    Registrations().clear();
    if (module) FreeLibrary(module);
    module = nullptr;
  }

  std::vector<Registration>& Registrations() { return stage.framework.registrations; }
  // The pointers are borrowed from the registrations and must not be used after Unload. The
  // recorded kind is what makes the cast from IUnknown valid.
  std::vector<IMsgIdMessageClassObject*> MessageClasses() {
    std::vector<IMsgIdMessageClassObject*> out;
    for (const Registration& r : Registrations())
      if (r.kind == Registration::MessageClass) out.push_back(static_cast<IMsgIdMessageClassObject*>(r.object));
    return out;
  }
  // Message class n (by its id's low word); null when not registered.
  IMsgIdMessageClassObject* Message(DWORD n) {
    for (IMsgIdMessageClassObject* m : MessageClasses()) {
      DWORD id = 0;
      m->GetId(&id);
      // An id of 0x00050003, for example, matches n = 3: the high word is ignored, and the first
      // match in registration order wins.
      if ((id & 0xFFFF) == n) return m;
    }
    return nullptr;
  }
  // Gives the first test registered, without a reference of its own, or null when there is none.
  IUnitTest* SelfTest() {
    for (const Registration& r : Registrations())
      if (r.kind == Registration::Test) return static_cast<IUnitTest*>(r.object);
    return nullptr;
  }
  WORD ClassNumberOf(const GUID& guid) {
    // Stays 0 if the lookup fails without writing a number.
    WORD n = 0;
    stage.framework.GetClassNumber(&guid, &n);
    return n;
  }

  Stage& stage;
  HMODULE module = nullptr;
};

}  // namespace modtest
