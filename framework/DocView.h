// View wrappers: the view object the host holds for one open module window.
// The wrapper counts itself as an open window of its class, holds the document,
// builds its window inside the client window the host gives it, and binds the
// window's event handler to itself so that the host's commands, observer
// events and messages for the view reach the window's event table.
//
// Lifecycle: created (no window) -> attached (window made) -> closed (client
// closed, window deleted, document told and released) or detached (window
// deleted when its parent is an alias) -> destroyed at the host's last release.
// A window holds references to its wrapper: a view must be closed or detached
// before its last release, or both stay alive.
#pragma once

#include <memory>

#include "foundation/InterfacePtr.h"
#include "foundation/SimpleUnknownImp.h"
#include "foundation/WYKString.h"
#include "framework/CppEventHandler.h"
#include "framework/ProxyEventHandler.h"
#include "framework/ViewClass.h"
#include "platform/host/NUXViews.h"
#include "platform/owl/window.h"

// The client-window side of a wrapper.
class OwlExtClientWindowBase : public IClientWindow {
 public:
  // E_FAIL when a window exists already (only the client is kept) or when no
  // window could be made.
  HRESULT STDMETHODCALLTYPE AttachClientWindow(IHostClientWindow* client, HWND* window) override;
  HRESULT STDMETHODCALLTYPE DetachClientWindow() override;
  HRESULT STDMETHODCALLTYPE ClientWindowNotify() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetClientWindow(IHostClientWindow** client) override;

  // Makes the view's window as a child of parent; null when it can't.
  virtual OWL::TWindow* CreateWindow(OWL::TWindow* parent, OWL::TModule* module) = 0;
  // Called with each new window; does nothing.
  virtual void OnWindowCreated(OWL::TWindow* window);

  OWL::TWindow* GetWindow() const { return m_window; }
  // The alias made over the host's window, while there is one.
  OWL::TWindow* GetAliasParent() const { return m_aliasParent.get(); }

 protected:
  explicit OwlExtClientWindowBase(OWL::TModule* module) : m_module(module) {}
  virtual ~OwlExtClientWindowBase();
  // Deletes the window, then the alias made for it.
  void DeleteWindow();

  OWL::TModule* m_module;
  IHostClientWindow* m_client = nullptr;  // borrowed
  OWL::TWindow* m_window = nullptr;       // owned
  std::unique_ptr<OWL::TWindow> m_aliasParent;
};

// The view side of a wrapper (without a window of its own).
class DocViewBase : public IDocView2 {
 public:
  // Forwards to the document's vote.
  HRESULT STDMETHODCALLTYPE QueryClose(VARIANT_BOOL* canClose) override;
  // Tells the document and releases it.
  HRESULT STDMETHODCALLTYPE Close() override;
  HRESULT STDMETHODCALLTYPE SetIdPart1(int part) override;
  HRESULT STDMETHODCALLTYPE GetIdPart1(int* part) override;
  HRESULT STDMETHODCALLTYPE GetViewId(ULONGLONG* id) override;
  HRESULT STDMETHODCALLTYPE Activate() override;
  HRESULT STDMETHODCALLTYPE GetViewClass(IDocViewClass** cls) override;
  HRESULT STDMETHODCALLTYPE GetDocument(IDocument** document) override;
  HRESULT STDMETHODCALLTYPE QueryExtension(void** result) override;
  HRESULT STDMETHODCALLTYPE GetIdPart2(int* part) override;
  HRESULT STDMETHODCALLTYPE SetIdPart2(int part) override;

  OwlDocViewClassBase* GetViewClassObject() const { return m_viewClass.Get(); }
  IDocument* GetHeldDocument() const { return m_document.Get(); }
  bool IsClosed() const { return m_closed; }

 protected:
  // Holds both and counts an open window of the class.
  DocViewBase(OwlDocViewClassBase* viewClass, IDocument* document);
  virtual ~DocViewBase();
  void ReleaseDocument();

  IDocView2* AsView() { return static_cast<IDocView2*>(this); }

  bool m_closed = false;
  int m_idPart1 = 0;
  int m_idPart2 = 0;
  ReleaseInterfacePtr<OwlDocViewClassBase> m_viewClass;
  ReleaseInterfacePtr<IDocument> m_document;  // until closed
};

class DocWindowViewBase : public OwlExtClientWindowBase,
                          public DocViewBase,
                          public NUXProxyEventHandlerBase,
                          public WYK::ComObjectBody {
 public:
  DocWindowViewBase(OwlDocViewClassBase* viewClass, IDocument* document, OWL::TModule* module);
  ~DocWindowViewBase() override;

  // IClientWindow with the wrapper itself, the rest through the view part.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override { return QueryObject(riid, ppv); }
  ULONG STDMETHODCALLTYPE AddRef() override { return AddRefObject(); }
  ULONG STDMETHODCALLTYPE Release() override { return ReleaseObject(); }

  // The window's CanClose, then the document's vote: S_OK when both agree.
  HRESULT STDMETHODCALLTYPE QueryClose(VARIANT_BOOL* canClose) override;
  // Closes the client (its failure is returned and the view stays open), deletes
  // the window, tells the document and releases it. Again: S_OK, nothing.
  HRESULT STDMETHODCALLTYPE Close() override;

 protected:
  void* FindInterface(REFIID riid) override;

  // Binds the window's event handler to this wrapper.
  void BindWindow(NUXCppEventHandler* handler) { handler->AttachProxy(this); }
};

// The wrapper of windows V: V(parent, view class, view, document, module), a
// TWindow and a NUXCppEventHandler. V::GetViewName() names the kind; a window
// with GetViewTitle() names its own view.
template <class V>
class NUXOwlDocView : public DocWindowViewBase {
 public:
  using DocWindowViewBase::DocWindowViewBase;

  HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override;

  OWL::TWindow* CreateWindow(OWL::TWindow* parent, OWL::TModule* module) override {
    V* window = new V(parent, m_viewClass.Get(), AsView(), m_document.Get(), module);
    m_window = window;
    OnWindowCreated(window);
    BindWindow(static_cast<NUXCppEventHandler*>(window));
    return window;
  }
  V* GetViewWindow() const { return static_cast<V*>(m_window); }
};

// The class object of the view kind W (an NUXOwlDocView<V>); V::ViewClassId is
// the id getter of the kind's class id.
template <class W>
class NUXOwlDocViewClass;

template <class V>
class NUXOwlDocViewClass<NUXOwlDocView<V>> : public OwlDocViewClassBase {
 public:
  using OwlDocViewClassBase::OwlDocViewClassBase;

  DWORD ClassId() override { return V::ViewClassId::Get(); }
  HRESULT STDMETHODCALLTYPE CreateView(IUnknown*, IDocument* document, IDocView** view) override {
    if (!view) return E_POINTER;
    *view = nullptr;
    try {
      auto* made = new NUXOwlDocView<V>(this, document, m_module);
      made->AddRef();
      *view = static_cast<IDocView2*>(made);
      return S_OK;
    } catch (...) {
      return E_FAIL;
    }
  }
  // The class entry for the GUID of the class number of the class id.
  HRESULT ClassInit(INUXCommandHandler* handler) override { return InitClassEntry(ClassId(), handler); }

 private:
  HRESULT InitClassEntry(DWORD classId, INUXCommandHandler* handler);
};

namespace WYKCOM::detail {
// The GUID the registry gives the class number, or GUID_NULL.
GUID GuidOfClassNumber(WORD classNumber);
HRESULT NameToBstr(const WYK::String& name, BSTR* out);
}  // namespace WYKCOM::detail

template <class V>
HRESULT NUXOwlDocViewClass<NUXOwlDocView<V>>::InitClassEntry(DWORD classId, INUXCommandHandler* handler) {
  const GUID guid = WYKCOM::detail::GuidOfClassNumber(WORD(classId >> 16));
  m_classEntry = CreateClassEntry(&guid, handler, static_cast<IDocViewClass*>(this));
  return S_OK;
}

template <class V>
HRESULT NUXOwlDocView<V>::GetName(BSTR* name) {
  if constexpr (requires(V* v) { v->GetViewTitle(); }) {
    if (m_window) return WYKCOM::detail::NameToBstr(GetViewWindow()->GetViewTitle(), name);
  }
  return WYKCOM::detail::NameToBstr(V::GetViewName(), name);
}
