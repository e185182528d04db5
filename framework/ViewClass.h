// View class objects: one per kind of module window. The host asks one for a
// view of a document; the view (a view wrapper, DocView.h) builds the window.
// Each class object aggregates an inner object of the framework.
#pragma once

#include "foundation/InterfacePtr.h"
#include "foundation/SimpleUnknownImp.h"
#include "foundation/WYKString.h"
#include "framework/ClassEntry.h"
#include "platform/host/NUXViews.h"
#include "platform/owl/module.h"

inline constexpr GUID GUID_NUXViewCategory = win32::GuidFromString("{D6F52E80-B34D-11D3-80C7-005004AD3C53}");

class OwlDocViewClassBase : public WYK::ComObject<WYK::ComEntry<IDocViewClass, IViewClass>, INUXClassObject> {
 public:
  // displayText null: the name serves as display name. Count 0: the creator
  // takes the first reference.
  OwlDocViewClassBase(const WYK::String& name, const GUID* category, int flags, const wchar_t* displayText);
  ~OwlDocViewClassBase() override;

  HRESULT STDMETHODCALLTYPE GetClassId(int* id) override;
  HRESULT STDMETHODCALLTYPE GetCategory(const GUID** category) override;
  HRESULT STDMETHODCALLTYPE GetDisplayName(BSTR* text) override;
  HRESULT STDMETHODCALLTYPE IsCategory(const GUID* category) override;
  HRESULT STDMETHODCALLTYPE GetName(BSTR* text) override;
  HRESULT STDMETHODCALLTYPE GetModuleInstance(HINSTANCE* instance) override;
  HRESULT STDMETHODCALLTYPE GetFlags(int* flags) override;
  // Tells the inner object, then runs ClassInit with the class's command handler.
  HRESULT STDMETHODCALLTYPE OnRegistered() override;
  HRESULT STDMETHODCALLTYPE EnumRequiredInterfaces(IEnumInterface** result) override;
  HRESULT STDMETHODCALLTYPE IncrementOpenWindows(IDocView* view) override;
  HRESULT STDMETHODCALLTYPE DecrementOpenWindows(IDocView* view) override;
  HRESULT STDMETHODCALLTYPE GetOpenWindowCount(IUnknown* reserved, int* count) override;

  // The class id: (class number of the views' GUID << 16) | the kind's number.
  virtual DWORD ClassId() = 0;
  // Makes the class entry; nothing in the base.
  virtual HRESULT ClassInit(INUXCommandHandler* handler);

  // The module the views' windows are made with (borrowed; it outlives the class).
  void SetModule(OWL::TModule* module) { m_module = module; }
  OWL::TModule* GetModule() const { return m_module; }
  ClassEntryHolder& GetClassEntry() { return m_classEntry; }
  IUnknown* GetInner() const { return m_inner.Get(); }
  int OpenWindows() const { return m_openWindows; }

 protected:
  // IDocViewClass (and IViewClass) and INUXClassObject, then the inner object's.
  IUnknown* InnerObject() const override { return m_inner.Get(); }

  ClassEntryHolder m_classEntry;
  WYK::String m_name;
  WYK::String m_displayName;
  ReleaseInterfacePtr<IUnknown> m_inner;
  const GUID* m_category;
  int m_flags;
  int m_openWindows = 0;
  OWL::TModule* m_module = nullptr;
};
