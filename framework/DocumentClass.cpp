/*
 * Answers the host's questions about a document class from values fixed at construction and
 * handles the class's commands. The constructor has the factory make the inner class object, and
 * OnRegistered later runs ClassInit to make the class entry. Each command is offered to the inner
 * object and falls through to the own event table unless the answer is exactly S_OK.
 */
#include "framework/DocumentClass.h"

#include <cstring>
#include <utility>

#include "framework/BstrOut.h"
#include "framework/ComEntry.h"
#include "framework/FrameworkServices.h"

NUXDocumentClassBase::NUXDocumentClassBase(const WYK::String& name, const GUID* documentGuid,
                                           const GUID* categoryGuid, DWORD id, DWORD flags, bool aggregated)
    : m_name(name), m_documentGuid(documentGuid), m_categoryGuid(categoryGuid), m_id(id), m_flags(flags) {
  // Holds the count above zero while the factory uses this object; otherwise a passing AddRef and
  // Release would end its life inside the constructor.
  InternalAddRef();
  if (INUXDocClassFactory* factory = GetDocClassFactory())
    factory->CreateClassObject(m_inner.Out(), static_cast<ICustomDocClass*>(this), aggregated ? 1 : 0);
  // References on an aggregated object's interfaces count on the outer object, so a kept one would
  // stop this object's count from ever reaching zero.
  if (m_inner && SUCCEEDED(m_inner->QueryInterface(uuidof<IDocClass>(), reinterpret_cast<void**>(&m_docClass))) &&
      m_docClass)
    m_docClass->Release();  // kept without a reference
  InternalRelease();
}

NUXDocumentClassBase::~NUXDocumentClassBase() {
  m_dwRef = ATL::kDestroyingRefCount;
  m_name.Release();
  m_commands.RemoveAll();
  m_classEntry.entry.Release();
  // Points into the inner object, so it is cleared before that is released.
  m_docClass = nullptr;
  m_inner.Release();
}

void* NUXDocumentClassBase::FindInterface(REFIID riid) {
  return WYK::FindComInterface<WYK::ComEntry<ICustomDocClass, INUXClassObject>, INUXCommandHandler,
                               WYK::ComEntry<IMessageHandler, ISimpleMessageHandler>, IObserver>(this, riid);
}

HRESULT NUXDocumentClassBase::GetId(DWORD* id) {
  if (!id) return E_POINTER;
  *id = m_id;
  return S_OK;
}

// Hands out the stored pointer itself, not a copy, so the caller must not free or change it.
HRESULT NUXDocumentClassBase::GetCategory(const GUID** category) {
  if (!category) return E_POINTER;
  *category = m_categoryGuid;
  return S_OK;
}

HRESULT NUXDocumentClassBase::GetDisplayName(BSTR* name) { return GetName(name); }

// Equal pointers match at once, which includes null against null; otherwise the GUID bytes decide.
// No match is S_FALSE, also a success code, so compare the result with S_OK.
HRESULT NUXDocumentClassBase::IsCategory(const GUID* category) {
  if (category == m_categoryGuid) return S_OK;
  if (category && m_categoryGuid && std::memcmp(category, m_categoryGuid, sizeof(GUID)) == 0) return S_OK;
  return S_FALSE;
}

HRESULT NUXDocumentClassBase::GetName(BSTR* name) {
  return WYKCOM::GuardHResult([&] { return WYKCOM::StringToBstrOut(m_name, name); });
}

HRESULT NUXDocumentClassBase::GetFlags(DWORD* flags) {
  if (!flags) return E_POINTER;
  *flags = m_flags;
  return S_OK;
}

HRESULT NUXDocumentClassBase::OnRegistered(IUnknown* argument) {
  WYKCOM::GuardHResult([&] {
    // This reference ends with the lambda: a ClassInit that keeps the handler needs one of its
    // own.
    ReleaseInterfacePtr<INUXCommandHandler> handler;
    if (SUCCEEDED(QueryInterface(uuidof<INUXCommandHandler>(), reinterpret_cast<void**>(handler.Out()))) && handler)
      return ClassInit(handler.Get(), argument);
    return S_OK;
  });
  // The result of ClassInit is dropped, so the host sees S_OK even when it fails.
  return S_OK;
}

HRESULT NUXDocumentClassBase::GetDocumentGuid(const GUID** guid) {
  if (!guid) return E_POINTER;
  *guid = m_documentGuid;
  return S_OK;
}

// The holder owns the reference, so the returned pointer is good only as long as the holder lives.
// Null without an inner object or when it has no command handler.
INUXCommandHandler* NUXDocumentClassBase::InnerCommandHandler(ReleaseInterfacePtr<INUXCommandHandler>& holder) {
  if (m_inner)
    m_inner->QueryInterface(uuidof<INUXCommandHandler>(), reinterpret_cast<void**>(holder.Out()));
  return holder.Get();
}

HRESULT NUXDocumentClassBase::Execute(DWORD id) {
  return WYKCOM::GuardHResult([&] {
    ReleaseInterfacePtr<INUXCommandHandler> inner;
    if (InnerCommandHandler(inner) && inner->Execute(id) == S_OK) return S_OK;
    // ExecuteCommand gives 0 for a command it found and 1 for an unknown one, which read as S_OK
    // and S_FALSE; an unknown id is therefore not a failure code.
    return HRESULT(ExecuteCommand(id));
  });
}

HRESULT NUXDocumentClassBase::UpdateState(DWORD id, INUXCommandEnabler* enabler) {
  return WYKCOM::GuardHResult([&] {
    ReleaseInterfacePtr<INUXCommandHandler> inner;
    if (InnerCommandHandler(inner) && inner->UpdateState(id, enabler) == S_OK) return S_OK;
    return HRESULT(UpdateCommand(id, enabler));
  });
}

HRESULT NUXDocumentClassBase::ExecuteWithArgument(DWORD id, DWORD kind, void* data, DWORD value) {
  return WYKCOM::GuardHResult([&] {
    ReleaseInterfacePtr<INUXCommandHandler> inner;
    if (InnerCommandHandler(inner) && inner->ExecuteWithArgument(id, kind, data, value) == S_OK) return S_OK;
    // Here the handler's own return value becomes the HRESULT.
    return HRESULT(ExecuteCommandValue(id, kind, data, value));
  });
}
