/*
 * Joins the module's document to an inner one that the framework's factory makes in the
 * constructor. Calls from the host are answered from this object's own fields, sent to the own
 * event table, or passed to the inner document through interface pointers that are looked up on
 * first use. Those pointers carry no reference, so they depend on m_inner staying alive, just as
 * the parent pointers depend on the host's document until Detach clears them.
 */
#include "framework/Document.h"

#include <utility>

#include "foundation/InterfacePtr.h"
#include "framework/BstrOut.h"
#include "framework/ComEntry.h"
#include "framework/FrameworkServices.h"

namespace {
// Gives null for a null object and for one that doesn't answer I. The result is good only while
// something else keeps the object alive.
template <class I>
I* QueryBorrowed(IUnknown* object) {
  if (!object) return nullptr;
  I* p = nullptr;
  if (FAILED(object->QueryInterface(uuidof<I>(), reinterpret_cast<void**>(&p))) || !p) return nullptr;
  p->Release();  // kept without a reference
  return p;
}
}  // namespace

NUXDocument::NUXDocument(IUnknown* parent, IUnknown* classObject, DWORD flags) : m_flags(flags) {
  m_parentDocument = QueryBorrowed<IDocument>(parent);
  m_classObject = classObject;
  if (m_classObject) m_classObject->QueryInterface(uuidof<IDocClass>(), reinterpret_cast<void**>(m_docClass.Out()));
  // The inner document takes and drops references on this object while it is made.
  InternalAddRef();
  // Queries made on this object during the call reach only NUXDocument's own FindInterface,
  // because a derived class's override isn't active inside the base constructor. Without a factory
  // m_inner stays null.
  if (INUXDocumentFactory* factory = GetDocumentFactory())
    factory->CreateDocument(classObject, parent, static_cast<ICustomDocument*>(this),
                            (flags & kNUXDocAggregated) ? 1 : 0, m_inner.Out());
  // Takes the count back to 0 without destroying the object, so that the creator's AddRef makes it
  // 1.
  InternalRelease();
}

NUXDocument::~NUXDocument() {
  // The releases below may lead to AddRef and Release calls on this object; the special count
  // keeps such a pair from reaching zero and destroying it a second time.
  m_dwRef = ATL::kDestroyingRefCount;
  m_docClass.Release();
  m_classObject.Release();
  m_title.Release();
  m_name.Release();
  // These four point into the inner document, so they are cleared before it is released.
  m_hostMessageHandler = nullptr;
  m_hostObserver = nullptr;
  m_hostSubject = nullptr;
  m_hostDocument = nullptr;
  m_inner.Release();
}

HRESULT NUXDocument::QueryInterface(REFIID riid, void** ppv) {
  // A null ppv skips this test and is left to QueryObject.
  if (ppv && IsEqualIID(riid, kNUXRefusedDocumentIID)) {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  return QueryObject(riid, ppv);
}

void* NUXDocument::FindInterface(REFIID riid) {
  return WYK::FindComInterface<WYK::ComEntry<ICustomDocument2, ICustomDocument>,
                               WYK::ComEntry<IMessageHandler, ISimpleMessageHandler>, INUXCommandHandler, IObserver>(
      this, riid);
}

HRESULT NUXDocument::GetName(BSTR* name) {
  return WYKCOM::GuardHResult([&] { return WYKCOM::StringToBstrOut(m_name, name); });
}

HRESULT NUXDocument::GetBoolProperty(VARIANT_BOOL* value) {
  if (!value) return E_POINTER;
  *value = VARIANT_TRUE;
  return S_OK;
}

HRESULT NUXDocument::Detach() {
  // Both pointers have to go: with only the service cleared, the next GetParentService would fetch
  // it from the parent again.
  m_parentDocument = nullptr;
  m_parentService = nullptr;
  NUXMessageSender::DetachSender();
  return S_OK;
}

HRESULT NUXDocument::GetFlags(DWORD* flags) {
  if (!flags) return E_POINTER;
  *flags = m_flags;
  return S_OK;
}

HRESULT NUXDocument::GetParentService(IParentDocumentService** service) {
  if (!service) return E_POINTER;
  // A failed lookup isn't remembered, so it is tried again on the next call; the caller then gets
  // S_OK with a null service.
  if (!m_parentService) m_parentService = QueryBorrowed<IParentDocumentService>(m_parentDocument);
  *service = m_parentService;
  if (m_parentService) m_parentService->AddRef();
  return S_OK;
}

HRESULT NUXDocument::Reserved7(DWORD* first, DWORD* second) {
  if (first) *first = 0;
  if (second) *second = 0;
  return E_NOTIMPL;
}

HRESULT NUXDocument::SetTitle(IWYKString* title) {
  return WYKCOM::GuardHResult([&] {
    // Attach takes over one reference, so one is added here and the caller keeps its own.
    if (title) title->AddRef();
    m_title.Attach(title);  // adopts a native rep, copies (and releases) any other
    return S_OK;
  });
}

HRESULT NUXDocument::GetTitle(IWYKString** title) {
  if (!title) return E_POINTER;
  *title = m_title.Rep();
  (*title)->AddRef();
  return S_OK;
}

HRESULT NUXDocument::GetIntProperty(LONG* value) {
  if (!value) return E_POINTER;
  *value = m_intProperty;
  return S_OK;
}

HRESULT NUXDocument::SetIntProperty(LONG value) {
  m_intProperty = value;
  return S_OK;
}

HRESULT NUXDocument::Subscribe(ISubject* subject) {
  return WYKCOM::GuardHResult([&] {
    if (IObserver* inner = GetHostObserver()) inner->Subscribe(subject);
    RegisterAction action(subject, AsObserver());
    ForEachEntry(action);
    return S_OK;
  });
}

HRESULT NUXDocument::OnEvent(ISubject* subject, DWORD eventId, DWORD flags, void* data) {
  return WYKCOM::GuardHResult([&] {
    // Only the inner document sees flags. Whether the own table had an entry for the event doesn't
    // change the result.
    if (IObserver* inner = GetHostObserver()) inner->OnEvent(subject, eventId, flags, data);
    InvokeObserverEvent(subject, eventId, data);
    return S_OK;
  });
}

LONG NUXDocument::HandleMessage(IMessage* message) {
  return WYKCOM::GuardFlag([&]() -> LONG {
    if (HandleOwnMessage(message)) return 1;
    IMessageHandler* inner = GetHostMessageHandler();
    return inner ? inner->HandleMessage(message) : 0;
  });
}

template <class I>
I* NUXDocument::InnerInterface(I*& cache) {
  // Null is not cached as an answer: an interface that is missing now is asked for again at the
  // next call.
  if (!cache) cache = QueryBorrowed<I>(m_inner.Get());
  return cache;
}

IMessageHandler* NUXDocument::GetHostMessageHandler() { return InnerInterface(m_hostMessageHandler); }
IObserver* NUXDocument::GetHostObserver() { return InnerInterface(m_hostObserver); }
ISubject* NUXDocument::GetHostSubject() { return InnerInterface(m_hostSubject); }
IDocument* NUXDocument::GetHostDocument() { return InnerInterface(m_hostDocument); }

HRESULT NUXDocument::NotifyObservers(DWORD eventId, void* data) {
  ISubject* subject = GetHostSubject();
  // S_FALSE means there was no subject to tell; it still passes a SUCCEEDED test.
  return subject ? subject->Notify(eventId, data) : S_FALSE;
}
