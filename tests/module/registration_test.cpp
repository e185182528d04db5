// Loading, registration in the fixed order, and unloading of the module library.
#include <gtest/gtest.h>

#include "framework/FrameworkIds.h"
#include "platform/host/IPersistClassObject.h"
#include "platform/win32/testhooks/module_hooks.h"
#include "tests/module/LoadedModule.h"

using modtest::LoadedModule;
using modtest::Registration;

namespace {

// A flat copy of one registration, so the order can be checked by index. The id stays 0 where none
// is read, as for the document class and the self-test.
struct Seen {
  Registration::Kind kind;
  std::wstring name;
  DWORD id;
  HINSTANCE instance = nullptr;  // of a view class: the module's
};

// The kind doesn't tell class objects apart, so each is asked for the view, document and
// persistence interfaces in turn, and the first one it answers sets the prefix of its name.
// References gained by these queries are released here; r.object itself is only borrowed.
std::vector<Seen> Describe(const std::vector<Registration>& registrations) {
  std::vector<Seen> out;
  for (const Registration& r : registrations) {
    Seen s{r.kind, L"", 0, nullptr};
    if (r.kind == Registration::MessageClass) {
      // The kind guarantees the type, so no query is needed and no reference is added.
      auto* m = static_cast<IMsgIdMessageClassObject*>(r.object);
      BSTR name = nullptr;
      m->GetName(&name);
      s.name = modtest::TakeBstr(name);
      m->GetId(&s.id);
    } else if (r.kind == Registration::ClassObject) {
      IDocViewClass* view = nullptr;
      ICustomDocClass* doc = nullptr;
      if (SUCCEEDED(r.object->QueryInterface(uuidof<IDocViewClass>(), reinterpret_cast<void**>(&view))) && view) {
        BSTR name = nullptr;
        view->GetName(&name);
        s.name = L"view:" + modtest::TakeBstr(name);
        int id = 0;
        view->GetClassId(&id);
        s.id = DWORD(id);
        HINSTANCE instance = nullptr;
        view->GetModuleInstance(&instance);
        s.instance = instance;
        view->Release();
      } else if (SUCCEEDED(r.object->QueryInterface(uuidof<ICustomDocClass>(), reinterpret_cast<void**>(&doc))) &&
                 doc) {
        BSTR name = nullptr;
        doc->GetName(&name);
        s.name = L"document:" + modtest::TakeBstr(name);
        doc->Release();
      } else if (IPersistClassObject* persist = nullptr;
                 SUCCEEDED(r.object->QueryInterface(uuidof<IPersistClassObject>(),
                                                    reinterpret_cast<void**>(&persist))) &&
                 persist) {
        BSTR name = nullptr;
        persist->GetName(&name);
        s.name = L"persist:" + modtest::TakeBstr(name);
        int id = 0;
        persist->GetClassId(&id);
        s.id = DWORD(id);
        persist->Release();
      } else {
        s.name = L"class object";
      }
    } else {
      s.name = L"self-test";
    }
    out.push_back(s);
  }
  return out;
}

// Expects 24 entries: the persistence class at index 0, messages 11 down to 0 at 1 to 12, the
// document class at 13, the nine views at 14 to 22 and the self-test at 23. The index i runs on
// through all the sections, so an extra or missing entry shifts everything after it.
TEST_F(LoadedModule, RegistersEverythingInTheFixedOrder) {
  LoadAndRegister();
  const std::vector<Seen> seen = Describe(Registrations());
  const DWORD docNumber = ClassNumberOf(GUID_OxaventDocObj);
  const DWORD viewNumber = ClassNumberOf(GUID_OxaventViewObj);
  // With a class number of 0 the ids below would shrink to their low words and prove little.
  ASSERT_NE(docNumber, 0u);

  std::size_t i = 0;
  // The class-object list: the persistence class of the settings.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[i].name, L"persist:struct Oxavent::PersistSettings");
  // Message 1 has this same id, so an id identifies an entry only together with its kind.
  EXPECT_EQ(seen[i].id, docNumber << 16 | 1);
  ++i;

  const wchar_t* const messages[12] = {
      L"OxaventCalculate",        L"OxaventShowLogView",      L"OxaventShowVol_VO2View",
      L"OxaventShowVol_VCO2View", L"OxaventShowVCO2_VO2View", L"OxaventShowRER_TimeView",
      L"OxaventShowREE_TimeView", L"OxaventShowVO2_TimeView", L"OxaventShowVCO2_TimeView",
      L"OxaventShowVol_TimeView", L"OxaventShowAllViews",     L"OxaventCloseAllViews"};
  // The table is in number order but registration runs backwards, so n counts down while i counts
  // up. n must be signed for the loop to end.
  for (int n = 11; n >= 0; --n, ++i) {
    ASSERT_LT(i, seen.size());
    EXPECT_EQ(seen[i].kind, Registration::MessageClass) << "message " << n;
    EXPECT_EQ(seen[i].name, messages[n]);
    EXPECT_EQ(seen[i].id, docNumber << 16 | DWORD(n));
  }

  ASSERT_LT(i, seen.size());
  EXPECT_EQ(seen[i].name, L"document:OxaventDocument");
  ++i;

  const wchar_t* const views[9] = {L"Log Window",       L"VE(BTPS) vs VO2", L"VE(BTPS) vs VCO2",
                                   L"VCO2 vs VO2",      L"RER vs Time",     L"REE vs Time",
                                   L"VO2 vs Time",      L"VCO2 vs Time",    L"VE(BTPS) vs Time"};
  for (int v = 0; v < 9; ++v, ++i) {
    ASSERT_LT(i, seen.size());
    EXPECT_EQ(seen[i].name, std::wstring(L"view:") + views[v]);
    // View numbers start at 3: the log window (v = 0) has 3 and the last plot (v = 8) has 11.
    EXPECT_EQ(seen[i].id, viewNumber << 16 | DWORD(3 + v));
    EXPECT_EQ(seen[i].instance, module);
  }
  // i still points at the last entry here, so this also proves that nothing follows the self-test.
  ASSERT_EQ(i + 1, seen.size());
  EXPECT_EQ(seen[i].kind, Registration::Test);
}

TEST_F(LoadedModule, UnloadsWhenTheHostLetsGo) {
  LoadAndRegister();
  // Without this check, a library that was never mapped would pass the test.
  ASSERT_TRUE(modtest::LibraryIsMapped());
  Unload();
  EXPECT_FALSE(modtest::LibraryIsMapped());
  int unloads = 0;
  for (const auto& e : win32::testhooks::LoaderEvents())
    if (e.kind == win32::testhooks::LoaderEvent::Unload && e.name.find(L"libOxavent") != std::wstring::npos)
      ++unloads;
  // Being unmapped doesn't show how often the unload ran, so the loader's events are counted as
  // well.
  EXPECT_EQ(unloads, 1);
}

// The second round must register as much as the first: state surviving the unload may neither skip
// a step nor add one. The count is saved first, because Unload ends what it describes.
TEST_F(LoadedModule, LoadsAgainAfterUnloading) {
  LoadAndRegister();
  const std::size_t first = Registrations().size();
  Unload();
  LoadAndRegister();
  EXPECT_EQ(Registrations().size(), first);
}

// Without the registry and the message factory the other steps still run, and
// the answer says something was missing. The class objects made for the skipped
// steps are deleted (the sanitizer build finds them otherwise).
TEST_F(LoadedModule, MissingRegistriesFailButTheOtherStepsRun) {
  // Set before Load, so the refusals already hold when the module looks for these services.
  stage.framework.refuseRegistry = true;
  stage.framework.refuseFactory = true;
  Load();
  EXPECT_TRUE(FAILED(Register()));
  // Of the 24 entries of a full registration, only the self-test remains, as it doesn't depend on
  // either refused service.
  ASSERT_EQ(Registrations().size(), 1u);
  EXPECT_EQ(Registrations()[0].kind, Registration::Test);
}

// The reverse case: the failing self-test step makes the whole answer a failure, but the 12
// message classes registered before it stay.
TEST_F(LoadedModule, MissingSelfTestRegistryFails) {
  stage.tests.refuse = true;
  Load();
  EXPECT_TRUE(FAILED(Register()));
  EXPECT_EQ(SelfTest(), nullptr);
  EXPECT_EQ(MessageClasses().size(), 12u);
}

}  // namespace
