// The framework's inner objects: the part of a document, of a document class
// object and of a view class object that the framework keeps for itself. Each
// logs what it is asked, so tests can see what reached it.
#include <atomic>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "host/framework/inner_object.h"
#include "host/framework/log.h"
#include "host/framework/services.h"
#include "platform/host/NUXEvents.h"
#include "platform/host/NUXMessages.h"
#include "platform/host/NUXViews.h"
#include "platform/win32/return_if_failed.h"

namespace nux {

// In framework.cpp: the event service every subject forwards to.
HRESULT NotifyThroughService(ISubject* subject, DWORD eventId, void* data);
HRESULT AttachThroughService(ISubject* subject, IObserver* observer);
HRESULT DetachThroughService(ISubject* subject, IObserver* observer);
HRESULT RegisterThroughService(ISubject* subject, IObserver* observer, DWORD eventId, DWORD flags);
HRESULT ForgetSubject(ISubject* subject);

namespace {

// Zero means no command is handled, since Handles turns id 0 away.
std::atomic<DWORD> g_handledCommand{0};
// While set, MakeInner fails with E_FAIL for every kind of inner object; those already made carry
// on.
std::atomic<bool> g_withholdInner{false};
constexpr IID kPrivateDocumentIID = win32::GuidFromString("{C60D5F9C-196E-4750-9450-251C268422D2}");

// Eight digits with leading zeros, so 5 gives "0x00000005"; that is 10 characters and the
// terminator, within the 16 of the buffer.
std::string Hex(DWORD v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", unsigned(v));
  return buf;
}

// The framework's part of a document: its own message handler (listeners
// only), observer, subject and host-document face.
class InnerDocument final : public InnerObject,
                            public IMessageHandler,
                            public IObserver,
                            public ISubject,
                            public IDocument {
 public:
  // parent: the host document; its window is the document's (borrowed, the
  // host keeps it alive while it holds the document).
  InnerDocument(IUnknown* outer, IUnknown* parent) : InnerObject(outer) {
    // The reference that QueryInterface took is given back at once, so parent_ is usable only as
    // long as the host keeps its document. Without a parent, or with one that has no IDocument,
    // parent_ stays null and the methods below use their fallbacks.
    if (parent && SUCCEEDED(parent->QueryInterface(uuidof<IDocument>(), reinterpret_cast<void**>(&parent_))) &&
        parent_)
      parent_->Release();
  }
  // ForgetSubject gets the same ISubject pointer that Notify, Attach, Detach and RegisterEvent
  // pass to the service. The loop gives back the references that AddListener took.
  ~InnerDocument() override {
    ForgetSubject(static_cast<ISubject*>(this));
    for (IMessageHandler* l : listeners_) l->Release();
  }
  // One set of overrides serves the IUnknown part of all the interface bases, so a reference taken
  // through any of them is counted by the outer object.
  NUX_DELEGATING_IUNKNOWN

  LONG STDMETHODCALLTYPE HandleMessage(IMessage* message) override {
    // Stays 0 in the log when there is no message; the listeners are still called with the null
    // pointer.
    DWORD id = 0;
    if (message) message->GetId(&id);
    Log("doc.HandleMessage " + Hex(id));
    // A listener may add or remove listeners while it is being called, which would invalidate
    // iterators into listeners_. The pass therefore runs over a copy with a reference on each
    // entry: one removed meanwhile is still alive and still gets its turn, and one added meanwhile
    // waits for the next message.
    std::vector<IMessageHandler*> snapshot = listeners_;
    for (IMessageHandler* l : snapshot) l->AddRef();
    LONG handled = 0;
    for (IMessageHandler* l : snapshot) {
      // The first listener that handles the message ends the calls but not the loop, since the
      // later entries must still be released. If the second of three handles it, the third is only
      // released and the result is 1.
      if (!handled && l->HandleMessage(message)) handled = 1;
      l->Release();
    }
    return handled;
  }
  HRESULT STDMETHODCALLTYPE AddListener(IMessageHandler* listener) override {
    if (!listener) return E_INVALIDARG;
    // The list owns this reference until RemoveListener or the destructor. Duplicates are not
    // filtered: a listener added twice is stored twice and needs two removals.
    listener->AddRef();
    listeners_.push_back(listener);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RemoveListener(IMessageHandler* listener) override {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (*it == listener) {
        // Erased before the release, so that a listener destroyed by it is no longer in the list.
        // The iterator is invalid from here on, which is why the method returns without going on
        // with the loop.
        listeners_.erase(it);
        listener->Release();
        return S_OK;
      }
    return E_FAIL;
  }
  // The owner is accepted but not kept, so GetOwner answers null with success.
  HRESULT STDMETHODCALLTYPE SetOwner(IMessageHandler*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetOwner(IMessageHandler** owner) override {
    if (owner) *owner = nullptr;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Subscribe(ISubject*) override {
    Log("doc.Subscribe");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnEvent(ISubject*, DWORD eventId, DWORD, void*) override {
    Log("doc.OnEvent " + Hex(eventId));
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Notify(DWORD eventId, void* data) override {
    // Logged before forwarding, so this line precedes whatever the observers log in answer.
    Log("doc.Notify " + Hex(eventId));
    return NotifyThroughService(static_cast<ISubject*>(this), eventId, data);
  }
  HRESULT STDMETHODCALLTYPE Attach(IObserver* observer) override {
    return AttachThroughService(static_cast<ISubject*>(this), observer);
  }
  HRESULT STDMETHODCALLTYPE Detach(IObserver* observer) override {
    return DetachThroughService(static_cast<ISubject*>(this), observer);
  }
  HRESULT STDMETHODCALLTYPE RegisterEvent(IObserver* observer, DWORD eventId, DWORD flags) override {
    return RegisterThroughService(static_cast<ISubject*>(this), observer, eventId, flags);
  }

  // The result flag is not written, so the caller keeps the value it put there.
  HRESULT STDMETHODCALLTYPE QueryCloseView(IDocView*, VARIANT_BOOL*) override {
    Log("doc.QueryCloseView");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ViewClosed(IDocView*) override {
    Log("doc.ViewClosed");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ViewActivated(IDocView*) override {
    Log("doc.ViewActivated");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetWindowHandle(HWND* window) override {
    if (!window) return E_POINTER;
    *window = nullptr;
    // Without a parent the answer is success with a null window; GetHostServices does the same,
    // while GetMessageOwner reports S_FALSE.
    return parent_ ? parent_->GetWindowHandle(window) : S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetHostServices(IHostServices** services) override {
    if (!services) return E_POINTER;
    *services = nullptr;
    return parent_ ? parent_->GetHostServices(services) : S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetMessageOwner(IUnknown** owner) override {
    if (!owner) return E_POINTER;
    *owner = nullptr;
    return parent_ ? parent_->GetMessageOwner(owner) : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE UpdateAllViews(LPARAM hint) override {
    Log("doc.UpdateAllViews");
    return parent_ ? parent_->UpdateAllViews(hint) : S_OK;
  }

 protected:
  // The result travels as void* and OwnUnknown::QueryInterface casts it straight to IUnknown*.
  // Each branch must therefore cast to the exact interface first; returning plain this would give
  // a pointer to the wrong base. IUnknown itself is answered by OwnUnknown and does not get here.
  void* FindInterface(REFIID riid) override {
    if (IsEqualIID(riid, uuidof<IMessageHandler>()) || IsEqualIID(riid, uuidof<ISimpleMessageHandler>()))
      return static_cast<IMessageHandler*>(this);
    if (IsEqualIID(riid, uuidof<IObserver>())) return static_cast<IObserver*>(this);
    if (IsEqualIID(riid, uuidof<ISubject>())) return static_cast<ISubject*>(this);
    if (IsEqualIID(riid, uuidof<IDocument>())) return static_cast<IDocument*>(this);
    // The framework's document answers one more interface that extension
    // documents keep to themselves.
    if (IsEqualIID(riid, kPrivateDocumentIID)) return static_cast<IDocument*>(this);
    return nullptr;
  }

 private:
  // Each entry holds one reference, in the order the listeners were added.
  std::vector<IMessageHandler*> listeners_;
  IDocument* parent_ = nullptr;  // no reference
};

// The framework's part of a document class object: its class face and a
// command handler that answers the one command the tests name.
class InnerDocClass final : public InnerObject, public IDocClass, public INUXCommandHandler {
 public:
  explicit InnerDocClass(IUnknown* outer) : InnerObject(outer) {}
  NUX_DELEGATING_IUNKNOWN

  HRESULT STDMETHODCALLTYPE GetClassName(BSTR* name) override {
    if (!name) return E_POINTER;
    *name = nullptr;
    return S_OK;
  }
  // Carries nothing out: the log line and the result are the whole effect. S_FALSE tells the
  // caller that the command was not handled here.
  HRESULT STDMETHODCALLTYPE Execute(DWORD id) override {
    Log("class.Execute " + Hex(id));
    return Handles(id) ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE UpdateState(DWORD id, INUXCommandEnabler*) override {
    Log("class.UpdateState " + Hex(id));
    return Handles(id) ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE ExecuteWithArgument(DWORD id, DWORD kind, void*, DWORD value) override {
    // The id is logged in hex, kind and value in decimal, as in "class.ExecuteWithArgument
    // 0x00000005 1 20". The pointer argument is neither logged nor read.
    Log("class.ExecuteWithArgument " + Hex(id) + " " + std::to_string(kind) + " " + std::to_string(value));
    return Handles(id) ? S_OK : S_FALSE;
  }

 protected:
  void* FindInterface(REFIID riid) override {
    if (IsEqualIID(riid, uuidof<IDocClass>())) return static_cast<IDocClass*>(this);
    if (IsEqualIID(riid, uuidof<INUXCommandHandler>())) return static_cast<INUXCommandHandler*>(this);
    return nullptr;
  }

 private:
  // The id 0 is excluded because it is also the initial value of g_handledCommand, which would
  // otherwise match.
  static bool Handles(DWORD id) { return id != 0 && id == g_handledCommand.load(); }
};

// The framework's part of any other class object (view classes among them).
class InnerGeneric final : public InnerObject, public IInnerViewClass, public INUXCommandHandler {
 public:
  explicit InnerGeneric(IUnknown* outer) : InnerObject(outer) {}
  NUX_DELEGATING_IUNKNOWN

  // The class's commands: none of its own.
  HRESULT STDMETHODCALLTYPE Execute(DWORD) override { return S_FALSE; }
  // Unlike the document class object, this one does not log commands.
  HRESULT STDMETHODCALLTYPE UpdateState(DWORD, INUXCommandEnabler*) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE ExecuteWithArgument(DWORD, DWORD, void*, DWORD) override { return S_FALSE; }

  HRESULT STDMETHODCALLTYPE ClassRegistered() override {
    Log("view.ClassRegistered");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ViewActivated(IDocView*) override {
    Log("view.ViewActivated");
    return S_OK;
  }

 protected:
  void* FindInterface(REFIID riid) override {
    if (IsEqualIID(riid, uuidof<IInnerViewClass>())) return static_cast<IInnerViewClass*>(this);
    if (IsEqualIID(riid, uuidof<INUXCommandHandler>())) return static_cast<INUXCommandHandler*>(this);
    return nullptr;
  }
};

// Hands out the inner object's own IUnknown with one reference.
template <class T, class... A>
HRESULT MakeInner(IUnknown* outer, IUnknown** inner, A... args) {
  // The out pointer is checked and cleared before anything can fail, so a failing call leaves null
  // there.
  if (!inner) return E_POINTER;
  *inner = nullptr;
  if (g_withholdInner.load()) return E_FAIL;
  // The object starts with a count of 0. The AddRef below, made on its own IUnknown and not on the
  // outer object, brings it to 1, and the matching last Release deletes it.
  T* object = new (std::nothrow) T(outer, args...);
  if (!object) return E_OUTOFMEMORY;
  *inner = object->Own();
  (*inner)->AddRef();
  return S_OK;
}

class Generic final : public IGenericClassObject {
 public:
  NUX_STATIC_IUNKNOWN(IGenericClassObject)
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** inner) override {
    if (!inner) return E_POINTER;
    *inner = nullptr;
    // An outer object has to hold the inner object's own IUnknown. Any other interface would count
    // its references on the outer object and leave the inner one without an owner.
    if (outer && !IsEqualIID(riid, IID_IUnknown)) return E_INVALIDARG;
    IUnknown* own = nullptr;
    OX_RETURN_IF_FAILED(MakeInner<InnerGeneric>(outer, &own));
    // The reference in own keeps the object alive during the query. After the release it lives on
    // the reference the query took, or is deleted if the interface was not found.
    HRESULT hr = own->QueryInterface(riid, inner);
    own->Release();
    return hr;
  }
};

class DocFactory final : public INUXDocumentFactory {
 public:
  NUX_STATIC_IUNKNOWN(INUXDocumentFactory)
  HRESULT STDMETHODCALLTYPE CreateDocument(IUnknown* classObject, IUnknown* parent, IUnknown* outer,
                                           DWORD aggregate, IUnknown** inner) override {
    // The class object and the aggregate number go only into the log; whether the document is
    // aggregated depends on outer alone.
    Log(std::string("factory.CreateDocument") + (classObject ? " class" : " no-class") +
        (parent ? " parent" : " no-parent") + " aggregate=" + std::to_string(aggregate));
    return MakeInner<InnerDocument>(outer, inner, parent);
  }
};

class ClassFactory final : public INUXDocClassFactory {
 public:
  NUX_STATIC_IUNKNOWN(INUXDocClassFactory)
  HRESULT STDMETHODCALLTYPE CreateClassObject(IUnknown** inner, IUnknown* outer, DWORD aggregated) override {
    // The log line is written first, so a request is recorded even when MakeInner then fails or
    // withholds the object.
    Log("factory.CreateClassObject aggregated=" + std::to_string(aggregated));
    return MakeInner<InnerDocClass>(outer, inner);
  }
};

}  // namespace

IGenericClassObject* GenericClassObject() {
  // Built on the first call; every later call returns the same object.
  static Generic service;
  return &service;
}

INUXDocumentFactory* DocumentFactory() {
  static DocFactory service;
  return &service;
}

INUXDocClassFactory* DocClassFactory() {
  static ClassFactory service;
  return &service;
}

// Applies at once to class objects that already exist, since Handles reads the value on each call.
void SetInnerHandledCommand(DWORD id) { g_handledCommand.store(id); }
void WithholdInnerObjects(bool withhold) { g_withholdInner.store(withhold); }

}  // namespace nux
