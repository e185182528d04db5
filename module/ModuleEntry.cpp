// The library's two entry points: DllMain, run by the loader at process attach
// and detach, and DllRegisterClassObjects, which the host calls once after
// loading the library to take every class object of the module, in this order:
// the class-object list, the automation messages (11 down to 0), the document
// class, the nine view classes and the self-test.
#include <exception>

#include "engine/AutomationMessages.h"
#include "engine/COxaventDoc.h"
#include "engine/OxaventDocumentTest.h"
#include "engine/OxaventIds.h"
#include "foundation/InterfacePtr.h"
#include "framework/BuildReport.h"
#include "framework/ComEntry.h"
#include "framework/DocumentClass.h"
#include "framework/FrameworkAccess.h"
#include "framework/LinkedClassObject.h"
#include "framework/MsgIdMessageClassObject.h"
#include "framework/DocView.h"
#include "windows/OxaventTextView.h"
#include "windows/OxaventPlotView.h"
#include "windows/PlotKinds.h"
#include "platform/host/IUnitTest.h"
#include "platform/owl/module.h"

#define OX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The module object of the library instance, from attach to detach.
OWL::TModule* g_module = nullptr;

// What a step answers when a registry it needs cannot be had.
constexpr HRESULT kRegistryMissing = REGDB_E_CLASSNOTREG;

using MessageFactory = COMClassObjectAccessor<IMessageFactory, CLSID_NUXFrameWork>;
using UnitTestRegistry = COMClassObjectAccessor<IUnitTestRegistry, CLSID_UnitTestRegistry>;

HRESULT RegisterClassObjectList() {
  IClassObjectRegistry* registry = WYKCOM::GetClassObjectRegistry();
  if (!registry) return kRegistryMissing;
  for (WYK::ClassObjectList* node = WYK::ClassObjectList::Head(); node; node = node->Next()) {
    IUnknown* object = node->GetClassObject();
    if (!object) continue;
    ReleaseInterfacePtr<IUnknown> handle;
    handle.Attach(new WYK::ClassObjectHandle(object));
    registry->RegisterClassObject(handle.Get());
  }
  return S_OK;
}

HRESULT RegisterMessageClasses() {
  // The list must hold the module's messages: this also links them in.
  if (!Oxavent::AutomationMessageClass(0)) return E_UNEXPECTED;
  IMessageFactory* factory = MessageFactory::Get();
  if (!factory) return kRegistryMissing;
  for (WYK::MessageClassList* node = WYK::MessageClassList::Head(); node; node = node->Next())
    if (IMsgIdMessageClassObject* object = node->GetClassObject()) factory->RegisterMessageClass(0, object);
  return S_OK;
}

// The class id is computed once, like the other ids.
HRESULT RegisterDocumentClass() {
  IClassObjectRegistry* registry = WYKCOM::GetClassObjectRegistry();
  auto* made = new NUXDocumentClass<Oxavent::COxaventDoc>(Oxavent::kOxaventDocumentClassName, &GUID_OxaventDocObj,
                                                          &GUID_NUXDocCategory,
                                                          DocObjIdClass<Oxavent::kDocumentClassNumber>::Get(), 1, false);
  ReleaseInterfacePtr<IUnknown> hold(static_cast<ICustomDocClass*>(made));
  if (!registry) return kRegistryMissing;
  registry->RegisterClassObject(hold.Get());
  return S_OK;
}

// The class object starts at count 0; it is held around the registration, so
// that it is deleted when there is no registry.
template <class V>
void RegisterViewClass(IClassObjectRegistry* registry) {
  const WYK::String name = V::GetViewName();
  auto* made = new NUXOwlDocViewClass<NUXOwlDocView<V>>(name, &GUID_NUXViewCategory, 1, name.CStr());
  made->SetModule(g_module);
  ReleaseInterfacePtr<IUnknown> hold(static_cast<IDocViewClass*>(made));
  if (registry) registry->RegisterClassObject(hold.Get());
}

HRESULT RegisterViewClasses() {
  IClassObjectRegistry* registry = WYKCOM::GetClassObjectRegistry();
  using namespace Oxavent;
  RegisterViewClass<OxaventTextView>(registry);
  RegisterViewClass<OxaventPlotTemplate<VO2, VE, kViewVolVO2, 69, &kVol_VO2Name>>(registry);
  RegisterViewClass<OxaventPlotTemplate<VCO2, VE, kViewVolVCO2, 70, &kVol_VCO2Name>>(registry);
  RegisterViewClass<OxaventPlotTemplate<VO2, VCO2, kViewVCO2VO2, 71, &kVCO2_VO2Name>>(registry);
  RegisterViewClass<OxaventPlotTemplate<Time, RER, kViewRERTime, 72, &kRER_TimeName>>(registry);
  RegisterViewClass<OxaventPlotTemplate<Time, REE, kViewREETime, 73, &kREE_TimeName>>(registry);
  RegisterViewClass<OxaventPlotTemplate<Time, VO2, kViewVO2Time, 74, &kVO2_TimeName>>(registry);
  RegisterViewClass<OxaventPlotTemplate<Time, VCO2, kViewVCO2Time, 75, &kVCO2_TimeName>>(registry);
  RegisterViewClass<OxaventPlotTemplate<Time, VE, kViewVolTime, 76, &kVol_TimeName>>(registry);
  return registry ? S_OK : kRegistryMissing;
}

HRESULT RegisterSelfTest() {
  IUnitTestRegistry* registry = UnitTestRegistry::Get();
  ReleaseInterfacePtr<IUnitTest> hold(static_cast<IUnitTest*>(new Oxavent::Oxavent_Document));
  if (!registry) return kRegistryMissing;
  registry->RegisterTest(hold.Get());
  return S_OK;
}

}  // namespace

OX_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      try {
        g_module = new OWL::TModule(nullptr, instance, true);
      } catch (...) {
        g_module = nullptr;
      }
      DisableThreadLibraryCalls(instance);
      WYKCOM::ReportModuleBuild(instance);
      break;
    case DLL_PROCESS_DETACH:
      delete g_module;
      g_module = nullptr;
      break;
    default:
      break;
  }
  return TRUE;
}

// Every step runs even when an earlier one failed; the first failure is the
// answer (S_OK when all steps had what they needed).
OX_EXPORT HRESULT DllRegisterClassObjects(IUnknown*) {
  HRESULT result = S_OK;
  for (HRESULT (*step)() : {RegisterClassObjectList, RegisterMessageClasses, RegisterDocumentClass,
                             RegisterViewClasses, RegisterSelfTest}) {
    HRESULT hr = WYKCOM::GuardHResult(step);
    if (FAILED(hr) && SUCCEEDED(result)) result = hr;
  }
  return result;
}
