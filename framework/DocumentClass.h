// The class object through which the host creates the module's documents. It
// aggregates the framework's inner class object, which answers every interface
// the class object does not implement itself and sees its commands first.
#pragma once

#include <type_traits>

#include "foundation/InterfacePtr.h"
#include "foundation/SimpleUnknownImp.h"
#include "foundation/Containers/InterfaceArray.h"
#include "foundation/WYKString.h"
#include "framework/ClassEntry.h"
#include "framework/EventHandlerT.h"
#include "platform/host/NUXDocuments.h"

inline constexpr GUID GUID_NUXDocCategory = win32::GuidFromString("{D6F52E84-B34D-11D3-80C7-005004AD3C53}");

class NUXDocumentClassBase : public ICustomDocClass, public NUXEventHandlerT<1>, public WYK::ComObjectBody {
 public:
  // The GUIDs must outlive the object. Count 0: the creator takes the first reference.
  NUXDocumentClassBase(const WYK::String& name, const GUID* documentGuid, const GUID* categoryGuid, DWORD id,
                       DWORD flags, bool aggregated);
  ~NUXDocumentClassBase() override;

  // IUnknown: the class object answers IUnknown itself; its own interfaces,
  // then the inner class object's.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override { return QueryObject(riid, ppv); }
  ULONG STDMETHODCALLTYPE AddRef() override { return AddRefObject(); }
  ULONG STDMETHODCALLTYPE Release() override { return ReleaseObject(); }

  HRESULT STDMETHODCALLTYPE GetId(DWORD* id) override;
  HRESULT STDMETHODCALLTYPE GetCategory(const GUID** category) override;
  HRESULT STDMETHODCALLTYPE GetDisplayName(BSTR* name) override;
  HRESULT STDMETHODCALLTYPE IsCategory(const GUID* category) override;
  HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override;
  HRESULT STDMETHODCALLTYPE GetFlags(DWORD* flags) override;
  HRESULT STDMETHODCALLTYPE Reserved10() override { return S_OK; }
  // Runs ClassInit with the class object's command handler.
  HRESULT STDMETHODCALLTYPE OnRegistered(IUnknown* argument) override;
  HRESULT STDMETHODCALLTYPE GetDocumentGuid(const GUID** guid) override;

  // The inner class object first; its S_OK ends the command, else the own table answers.
  HRESULT STDMETHODCALLTYPE Execute(DWORD id) override;
  HRESULT STDMETHODCALLTYPE UpdateState(DWORD id, INUXCommandEnabler* enabler) override;
  HRESULT STDMETHODCALLTYPE ExecuteWithArgument(DWORD id, DWORD kind, void* data, DWORD value) override;

  // Makes the class entry (and the class's menu commands).
  virtual HRESULT ClassInit(INUXCommandHandler* handler, IUnknown* argument) = 0;

  ClassEntryHolder& GetClassEntry() { return m_classEntry; }
  InterfaceArray<INUXCommand>& GetCommands() { return m_commands; }
  IUnknown* GetInner() const { return m_inner.Get(); }
  IDocClass* GetInnerDocClass() const { return m_docClass; }

 protected:
  // ICustomDocClass (and INUXClassObject), INUXCommandHandler, IMessageHandler
  // (and ISimpleMessageHandler) and IObserver; then the inner object's.
  void* FindInterface(REFIID riid) override;
  IUnknown* InnerObject() const override { return m_inner.Get(); }

  IDocClass* m_docClass = nullptr;  // the inner's, no reference
  ReleaseInterfacePtr<IUnknown> m_inner;
  ClassEntryHolder m_classEntry;
  InterfaceArray<INUXCommand> m_commands{8};
  WYK::String m_name;
  const GUID* m_documentGuid;
  const GUID* m_categoryGuid;
  DWORD m_id;
  DWORD m_flags;

 private:
  INUXCommandHandler* InnerCommandHandler(ReleaseInterfacePtr<INUXCommandHandler>& holder);
};

// The class object of documents D, made as D(parent, class object, flags).
// D::RegisterCommands(ClassEntryHolder&), when D has it, creates the class's
// menu commands on the class entry.
template <class D>
class NUXDocumentClass : public NUXDocumentClassBase {
 public:
  using NUXDocumentClassBase::NUXDocumentClassBase;

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, IUnknown* parent, DWORD flags, IUnknown** document) override {
    if (!document) return E_POINTER;
    *document = nullptr;
    try {
      D* made = new D(parent, static_cast<ICustomDocClass*>(this), flags);
      made->AddRef();
      *document = static_cast<ICustomDocument*>(made);
      return S_OK;
    } catch (...) {
      return E_FAIL;
    }
  }
  HRESULT STDMETHODCALLTYPE Reserved8() override { return E_NOTIMPL; }

  HRESULT ClassInit(INUXCommandHandler* handler, IUnknown* argument) override {
    m_classEntry = CreateClassEntry(m_documentGuid, handler, argument);
    if constexpr (requires(ClassEntryHolder& e) { D::RegisterCommands(e); }) D::RegisterCommands(m_classEntry);
    return S_OK;
  }
};
