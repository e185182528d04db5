/*
 * Answers the host's questions about one view class and aggregates an inner framework object
 * behind it. The constructor creates that inner object with this one as its outer unknown, and
 * OnRegistered later reaches the interfaces it needs through QueryInterface on the outer object.
 * The open-window count changes only through the increment and decrement calls.
 */
#include "framework/ViewClass.h"

#include <cstring>
#include <utility>

#include "foundation/InterfacePtr.h"
#include "foundation/IterAtlEnum.h"
#include "framework/BstrOut.h"
#include "framework/ComEntry.h"
#include "framework/FrameworkServices.h"
#include "public/OxaventPublic.h"

OwlDocViewClassBase::OwlDocViewClassBase(const WYK::String& name, const GUID* category, int flags,
                                         const wchar_t* displayText)
    : m_name(name), m_category(category), m_flags(flags) {
  m_displayName = displayText ? WYK::String(displayText) : m_name;
  // The count is still 0 here. Without this extra reference, an AddRef and Release pair made on
  // the outer object while the inner one is created would bring it back to 0 and destroy it half
  // built. InternalRelease then takes the count back to 0 without deleting, which leaves the first
  // reference to the creator.
  InternalAddRef();
  if (IGenericClassObject* generic = GetGenericClassObject()) {
    generic->CreateInstance(static_cast<IDocViewClass*>(this), IID_IUnknown, reinterpret_cast<void**>(m_inner.Out()));
  }
  InternalRelease();
}

OwlDocViewClassBase::~OwlDocViewClassBase() {
  // Set before the inner object goes, since its release may AddRef and Release this outer object,
  // which must not start a second destruction.
  m_dwRef = ATL::kDestroyingRefCount;
  m_inner.Release();
  m_displayName.Release();
  m_name.Release();
  m_classEntry.entry.Release();
}

HRESULT OwlDocViewClassBase::GetClassId(int* id) {
  if (!id) return E_POINTER;
  return WYKCOM::GuardHResult([&] {
    *id = int(ClassId());
    return S_OK;
  });
}

HRESULT OwlDocViewClassBase::GetCategory(const GUID** category) {
  if (!category) return E_POINTER;
  *category = m_category;
  return S_OK;
}

HRESULT OwlDocViewClassBase::GetDisplayName(BSTR* text) {
  return WYKCOM::GuardHResult(
      [&] { return WYKCOM::StringToBstrOut(m_displayName.IsEmpty() ? m_name : m_displayName, text); });
}

HRESULT OwlDocViewClassBase::IsCategory(const GUID* category) {
  // The same address is the quick match; otherwise the 16 bytes are compared, so equal GUIDs at
  // different addresses match too. Null matches only a null m_category.
  if (category == m_category) return S_OK;
  if (category && m_category && std::memcmp(category, m_category, sizeof(GUID)) == 0) return S_OK;
  return S_FALSE;
}

HRESULT OwlDocViewClassBase::GetName(BSTR* text) {
  return WYKCOM::GuardHResult([&] { return WYKCOM::StringToBstrOut(m_name, text); });
}

HRESULT OwlDocViewClassBase::GetModuleInstance(HINSTANCE* instance) {
  if (!instance) return E_POINTER;
  *instance = m_module ? m_module->GetHandle() : nullptr;
  return S_OK;
}

HRESULT OwlDocViewClassBase::GetFlags(int* flags) {
  if (!flags) return E_POINTER;
  *flags = m_flags;
  return S_OK;
}

HRESULT OwlDocViewClassBase::OnRegistered() {
  WYKCOM::GuardHResult([&] {
    ReleaseInterfacePtr<IInnerViewClass> inner;
    if (SUCCEEDED(QueryInterface(uuidof<IInnerViewClass>(), reinterpret_cast<void**>(inner.Out()))) && inner)
      inner->ClassRegistered();
    ReleaseInterfacePtr<INUXCommandHandler> handler;
    if (SUCCEEDED(QueryInterface(uuidof<INUXCommandHandler>(), reinterpret_cast<void**>(handler.Out()))) && handler)
      ClassInit(handler.Get());
    return S_OK;
  });
  // The guarded result is dropped: registration succeeds even when a step inside fails.
  return S_OK;
}

HRESULT OwlDocViewClassBase::EnumRequiredInterfaces(IEnumInterface** result) {
  static const GUID* const required[] = {&uuidof<IDocument>(), &uuidof<Oxavent::IOxaventChildDoc>()};  // every view needs the module document
  return WYKCOM::GuardHResult([&] { return WYKCOM::IterAtlEnum::Create(required, 2, result); });
}

HRESULT OwlDocViewClassBase::IncrementOpenWindows(IDocView*) {
  ++m_openWindows;
  return S_OK;
}

HRESULT OwlDocViewClassBase::DecrementOpenWindows(IDocView*) {
  --m_openWindows;
  return S_OK;
}

HRESULT OwlDocViewClassBase::GetOpenWindowCount(IUnknown*, int* count) {
  if (!count) return E_POINTER;
  *count = m_openWindows;
  return S_OK;
}

HRESULT OwlDocViewClassBase::ClassInit(INUXCommandHandler*) { return S_OK; }
