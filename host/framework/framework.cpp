// The stand-in framework library ("Nux.dll" to the module, libnux.so here): its
// class object answers the class-object registry and the framework's service
// interfaces: the id registry, the event service and the message dispatcher;
// the registry hands out the other services by number.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "host/framework/event_service.h"
#include "host/framework/id_registry.h"
#include "host/framework/log.h"
#include "host/framework/message_creator.h"
#include "host/framework/messages.h"
#include "host/framework/progress.h"
#include "host/framework/registered_objects.h"
#include "host/framework/services.h"
#include "host/services/UnitConversion.h"
#include "platform/host/NUXFramework.h"
#include "platform/host/NUXMessages.h"
#include "platform/win32/com.h"
#include "platform/win32/interlocked.h"
#include "platform/win32/module.h"

#define OX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The family of the framework's own numbered services (the progress factory).
constexpr GUID kFrameworkServicesFamily = win32::GuidFromString("{C203FC30-7AAA-11D3-80B9-005004AD3C53}");

class Framework final : public IClassObjectRegistry,
                        public IMessageFactory,
                        public INUXEventService,
                        public INUXMessageDispatcher,
                        public INUXIdRegistry,
                        public IHostRegisteredObjects {
 public:
  ~Framework() { Shutdown(); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<IClassObjectRegistry>()))
      *ppv = static_cast<IClassObjectRegistry*>(this);
    else if (IsEqualIID(riid, uuidof<IMessageFactory>()))
      *ppv = static_cast<IMessageFactory*>(this);
    else if (IsEqualIID(riid, uuidof<INUXEventService>()))
      *ppv = static_cast<INUXEventService*>(this);
    else if (IsEqualIID(riid, uuidof<INUXMessageDispatcher>()))
      *ppv = static_cast<INUXMessageDispatcher*>(this);
    else if (IsEqualIID(riid, uuidof<INUXIdRegistry>()))
      *ppv = static_cast<INUXIdRegistry*>(this);
    else if (IsEqualIID(riid, uuidof<IHostRegisteredObjects>()))
      *ppv = static_cast<IHostRegisteredObjects*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  // The object lives as long as the library; the count only tells who still holds it.
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs_); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs_); }

  HRESULT STDMETHODCALLTYPE GetService(NUXServiceId id, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    IUnknown* service = nullptr;
    switch (id) {
      case kNUXMessageBuilderService: service = nux::MessageBuilder(); break;
      case kNUXMessageCreatorService: service = nux::MessageCreator(); break;
      case kNUXGenericClassObjectService: service = nux::GenericClassObject(); break;
      case kNUXDocumentFactoryService: service = nux::DocumentFactory(); break;
      case kNUXDocClassFactoryService: service = nux::DocClassFactory(); break;
      case kNUXCommandService: service = nux::CommandService(); break;
      case kNUXClassEntryService: service = nux::ClassEntryService(); break;
      case kCopyServiceId: service = nux::CopyService(); break;
      default: {
        // Services of a framework family are numbered within its class number.
        WORD family = 0;
        if (ids_.Find(GUID_DragScaleService, &family) &&
            id == ((NUXServiceId(family) << 16) | kDragScaleFactoryServiceNumber)) {
          service = nux::DragScaleFactory();
          break;
        }
        if (ids_.Find(kFrameworkServicesFamily, &family) &&
            id == ((NUXServiceId(family) << 16) | kProgressFactoryNumber)) {
          service = nux::ProgressFactory();
          break;
        }
        if (!id || id != UnitConversionServiceId()) return E_NOINTERFACE;
        service = host::UnitConversionFactory();
      }
    }
    return service->QueryInterface(riid, ppv);
  }
  // The conversion factory's id: its family's class number << 16 (0 when the
  // registry gives none).
  DWORD UnitConversionServiceId() {
    WORD number = 0;
    if (FAILED(ids_.GetClassNumber(&kUnitConversionServiceFamily, &number)) || !number) return 0;
    return DWORD(number) << 16;
  }
  HRESULT STDMETHODCALLTYPE RegisterClassObject(IUnknown* classObject) override {
    if (!classObject) return E_INVALIDARG;
    classObject->AddRef();
    std::lock_guard<std::mutex> g(lock_);
    classObjects_.push_back(classObject);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RegisterMessageClass(LONG, IMsgIdMessageClassObject* messageClass) override {
    if (!messageClass) return E_INVALIDARG;
    messageClass->AddRef();
    std::lock_guard<std::mutex> g(lock_);
    messageClasses_.push_back(messageClass);
    return S_OK;
  }

  // IHostRegisteredObjects
  HRESULT STDMETHODCALLTYPE GetClassObjectCount(int* count) override {
    if (!count) return E_POINTER;
    *count = ClassObjectCount();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetClassObject(int index, IUnknown** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    std::lock_guard<std::mutex> g(lock_);
    if (index < 0 || index >= int(classObjects_.size())) return E_INVALIDARG;
    *object = classObjects_[std::size_t(index)];
    (*object)->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetMessageClassCount(int* count) override {
    if (!count) return E_POINTER;
    *count = MessageClassCount();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetMessageClass(int index, IMsgIdMessageClassObject** messageClass) override {
    if (!messageClass) return E_POINTER;
    *messageClass = nullptr;
    std::lock_guard<std::mutex> g(lock_);
    if (index < 0 || index >= int(messageClasses_.size())) return E_INVALIDARG;
    *messageClass = messageClasses_[std::size_t(index)];
    (*messageClass)->AddRef();
    return S_OK;
  }

  // INUXIdRegistry
  HRESULT STDMETHODCALLTYPE GetClassNumber(const GUID* guid, WORD* number) override {
    return ids_.GetClassNumber(guid, number);
  }
  HRESULT STDMETHODCALLTYPE GetGuid(WORD number, GUID* guid) override { return ids_.GetGuid(number, guid); }
  HRESULT STDMETHODCALLTYPE GetClassCount(DWORD* count) override {
    if (!count) return E_POINTER;
    *count = ids_.Count();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE IdToText(DWORD, DWORD id, IWYKString** text) override { return ids_.IdToText(id, text); }
  HRESULT STDMETHODCALLTYPE TextToId(DWORD, IWYKString* text, DWORD* id) override { return ids_.TextToId(text, id); }

  // INUXEventService
  HRESULT STDMETHODCALLTYPE Notify(ISubject* subject, DWORD eventId, void* data) override {
    return events_.Notify(subject, eventId, data);
  }
  HRESULT STDMETHODCALLTYPE Attach(ISubject* subject, IObserver* observer) override {
    return events_.Attach(subject, observer);
  }
  HRESULT STDMETHODCALLTYPE Detach(ISubject* subject, IObserver* observer) override {
    return events_.Detach(subject, observer);
  }
  HRESULT STDMETHODCALLTYPE RegisterEvent(ISubject* subject, IObserver* observer, DWORD eventId,
                                          DWORD flags) override {
    return events_.RegisterEvent(subject, observer, eventId, flags);
  }
  HRESULT STDMETHODCALLTYPE RemoveObserver(IObserver* observer) override { return events_.RemoveObserver(observer); }
  HRESULT STDMETHODCALLTYPE RemoveSubject(ISubject* subject) override { return events_.RemoveSubject(subject); }

  // INUXMessageDispatcher: the message goes to the target alone.
  HRESULT STDMETHODCALLTYPE SendMessage(IMessage* message, IMessageHandler* target) override {
    return nux::Dispatch(message, target);
  }

  nux::IdRegistry& Ids() { return ids_; }
  nux::EventService& Events() { return events_; }

  // Releases what extensions registered, newest first.
  void Shutdown() {
    std::vector<IUnknown*> objects;
    std::vector<IMsgIdMessageClassObject*> messages;
    {
      std::lock_guard<std::mutex> g(lock_);
      objects.swap(classObjects_);
      messages.swap(messageClasses_);
    }
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) (*it)->Release();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) (*it)->Release();
  }
  int ClassObjectCount() {
    std::lock_guard<std::mutex> g(lock_);
    return int(classObjects_.size());
  }
  int MessageClassCount() {
    std::lock_guard<std::mutex> g(lock_);
    return int(messageClasses_.size());
  }
  LONG References() const { return refs_; }

 private:
  std::atomic<LONG> refs_{0};
  nux::IdRegistry ids_;
  nux::EventService events_;
  std::mutex lock_;
  std::vector<IUnknown*> classObjects_;
  std::vector<IMsgIdMessageClassObject*> messageClasses_;
};

// The framework lives from the first request until the library is detached;
// it is never a static with a destructor, since detaching may come after the
// library's static destructors at process exit.
std::atomic<Framework*> g_framework{nullptr};

// With OX_NUX_REPORT set, the library tells on stderr when it is entered and
// whether COM still held its class object when it was unloaded; tests of the
// loading order read it from a child process.
void Report(const char* what) {
  if (!std::getenv("OX_NUX_REPORT")) return;
  std::fprintf(stderr, "nux: %s\n", what);
  std::fflush(stderr);
}

Framework& TheFramework() {
  Framework* f = g_framework.load();
  if (f) return *f;
  auto* made = new Framework;
  if (!g_framework.compare_exchange_strong(f, made)) {
    delete made;
    return *f;
  }
  return *made;
}

// Null once the library has been detached (or before the first request).
Framework* ExistingFramework() { return g_framework.load(); }

}  // namespace

namespace nux {
HRESULT NotifyThroughService(ISubject* subject, DWORD eventId, void* data) {
  Framework* f = ExistingFramework();
  return f ? f->Events().Notify(subject, eventId, data) : E_UNEXPECTED;
}
HRESULT AttachThroughService(ISubject* subject, IObserver* observer) {
  Framework* f = ExistingFramework();
  return f ? f->Events().Attach(subject, observer) : E_UNEXPECTED;
}
HRESULT DetachThroughService(ISubject* subject, IObserver* observer) {
  Framework* f = ExistingFramework();
  return f ? f->Events().Detach(subject, observer) : E_UNEXPECTED;
}
HRESULT RegisterThroughService(ISubject* subject, IObserver* observer, DWORD eventId, DWORD flags) {
  Framework* f = ExistingFramework();
  return f ? f->Events().RegisterEvent(subject, observer, eventId, flags) : E_UNEXPECTED;
}
HRESULT ForgetSubject(ISubject* subject) {
  Framework* f = ExistingFramework();
  return f ? f->Events().RemoveSubject(subject) : S_FALSE;
}
}  // namespace nux

OX_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  Report("DllGetClassObject");
  if (!IsEqualCLSID(clsid, CLSID_NUXFrameWork)) return CLASS_E_CLASSNOTAVAILABLE;
  return TheFramework().QueryInterface(riid, ppv);
}

OX_EXPORT HRESULT DllCanUnloadNow() { return TheFramework().References() == 0 ? S_OK : S_FALSE; }

OX_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) Report("attach");
  if (reason == DLL_PROCESS_DETACH) {
    IUnknown* still = nullptr;
    bool registered = SUCCEEDED(CoGetClassObject(CLSID_NUXFrameWork, CLSCTX_ALL, nullptr, IID_IUnknown,
                                                 reinterpret_cast<void**>(&still)));
    if (still) still->Release();
    Report(registered ? "detach while registered" : "detach");
    if (Framework* f = g_framework.exchange(nullptr)) {
      f->Shutdown();
      delete f;
    }
  }
  return TRUE;
}

// Host shutdown: releases the class objects and message classes extensions
// registered, before the extensions unload (so that no release runs in a
// library whose statics are already gone).
OX_EXPORT void NuxReleaseExtensions() { TheFramework().Shutdown(); }

// For the tests: what extensions registered, and how many references are held.
OX_EXPORT int NuxRegisteredClassObjectCount() { return TheFramework().ClassObjectCount(); }
OX_EXPORT int NuxRegisteredMessageClassCount() { return TheFramework().MessageClassCount(); }
OX_EXPORT LONG NuxFrameworkReferences() { return TheFramework().References(); }
// The next count class-number requests fail; how many requests came so far.
OX_EXPORT void NuxRefuseClassNumbers(int count) { TheFramework().Ids().RefuseNext(count); }
OX_EXPORT int NuxClassNumberRequests() { return TheFramework().Ids().Requests(); }
// Raises the next class number to be given out (to reach the end of the range).
OX_EXPORT void NuxSkipClassNumbersTo(WORD next) { TheFramework().Ids().SkipTo(next); }
// The next new GUID gets this class number, even one of the host's range.
OX_EXPORT void NuxForceNextClassNumber(WORD number) { TheFramework().Ids().ForceNext(number); }
// Observer records the event service holds.
OX_EXPORT int NuxObserverRecordCount() { return TheFramework().Events().ObserverCount(); }
// The command id the inner class objects handle (0: none).
OX_EXPORT void NuxSetInnerHandledCommand(DWORD id) { nux::SetInnerHandledCommand(id); }
// While set, the factories and the generic class object fail and make no inner objects.
OX_EXPORT void NuxWithholdInnerObjects(int withhold) { nux::WithholdInnerObjects(withhold != 0); }
// What the inner objects, factories and services were asked since the last
// call, one line each; copies at most size - 1 characters and answers the length.
OX_EXPORT int NuxTakeLog(char* buffer, int size) {
  std::string log = nux::TakeLog();
  if (buffer && size > 0) {
    size_t n = log.size() < size_t(size - 1) ? log.size() : size_t(size - 1);
    std::memcpy(buffer, log.data(), n);
    buffer[n] = 0;
  }
  return int(log.size());
}
