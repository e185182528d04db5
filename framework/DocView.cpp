/*
 * Holds the shared parts of the document views: a client-window half that creates and drops the
 * OWL window, a view half that talks to the view class and the document, and a wrapper joining
 * them. AttachClientWindow makes the window, the wrapper's QueryClose asks the window and then the
 * document, and its Close takes down client, window and document link in that order. Attach,
 * detach and the wrapper's Close hold a reference on the object while they run.
 */
#include "framework/DocView.h"

#include <utility>

#include "foundation/InterfacePtr.h"
#include "framework/BstrOut.h"
#include "framework/ComEntry.h"
#include "framework/FrameworkAccess.h"

namespace WYKCOM::detail {

GUID GuidOfClassNumber(WORD classNumber) {
  GUID guid = GUID_NULL;
  // GetGuid may have written to the result before failing, so it is reset; no registry and a
  // failed lookup both give GUID_NULL.
  if (INUXIdRegistry* registry = GetIdRegistry())
    if (FAILED(registry->GetGuid(classNumber, &guid))) guid = GUID_NULL;
  return guid;
}

HRESULT NameToBstr(const WYK::String& name, BSTR* out) {
  return GuardHResult([&] { return StringToBstrOut(name, out); });
}

}  // namespace WYKCOM::detail

// ---- client window -----------------------------------------------------------------

// The window itself is never deleted here (a closed or detached view has none).
OwlExtClientWindowBase::~OwlExtClientWindowBase() = default;

void OwlExtClientWindowBase::OnWindowCreated(OWL::TWindow*) {}

void OwlExtClientWindowBase::DeleteWindow() {
  // The window goes before the alias parent it was created under, and m_window is already null
  // while its destructor runs.
  delete std::exchange(m_window, nullptr);
  m_aliasParent.reset();
}

HRESULT OwlExtClientWindowBase::AttachClientWindow(IHostClientWindow* client, HWND* window) {
  if (window) *window = nullptr;
  m_client = client;
  HWND host = nullptr;
  if (client) client->GetWindowHandle(&host);
  if (m_window) return E_FAIL;
  // Window creation can run handlers that release this object, so a reference is held until the
  // result is in the local hr.
  AddRef();
  HRESULT hr = WYKCOM::GuardHResult([&] {
    // A host window that OWL doesn't know is wrapped in an alias TWindow, which gives the new
    // window an OWL parent.
    OWL::TWindow* parent = OWL::GetWindowPtr(host);
    if (!parent) {
      m_aliasParent = std::make_unique<OWL::TWindow>(host, m_module);
      parent = m_aliasParent.get();
    }
    OWL::TWindow* made = CreateWindow(parent, m_module);
    if (!made) {
      m_aliasParent.reset();
      return E_FAIL;
    }
    // Stored before Create so that code run during creation can find the window and DeleteWindow
    // can remove it on failure.
    m_window = made;
    if (!made->Create()) {
      DeleteWindow();
      return E_FAIL;
    }
    if (window) *window = made->GetHandle();
    return S_OK;
  });
  Release();
  return hr;
}

HRESULT OwlExtClientWindowBase::DetachClientWindow() {
  AddRef();
  if (m_window) {
    OWL::TWindow* parent = m_window->GetParentO();
    // Under an alias parent the window is deleted here; a real OWL parent deletes its own
    // children, so only the pointer is dropped.
    if (parent && parent->IsAlias())
      DeleteWindow();
    else
      m_window = nullptr;
  }
  if (!m_window) m_aliasParent.reset();
  m_client = nullptr;
  Release();
  return S_OK;
}

HRESULT OwlExtClientWindowBase::GetClientWindow(IHostClientWindow** client) {
  if (!client) return E_POINTER;
  *client = m_client;
  if (m_client) m_client->AddRef();
  return S_OK;
}

// ---- view ----------------------------------------------------------------------------

DocViewBase::DocViewBase(OwlDocViewClassBase* viewClass, IDocument* document)
    : m_viewClass(viewClass), m_document(document) {
  // Paired with DecrementOpenWindows in the destructor, which needs the view class and so runs
  // before that reference is released.
  if (m_viewClass) m_viewClass->IncrementOpenWindows(nullptr);
}

DocViewBase::~DocViewBase() {
  if (m_viewClass) m_viewClass->DecrementOpenWindows(nullptr);
  ReleaseDocument();
  m_viewClass.Release();
}

void DocViewBase::ReleaseDocument() {
  m_document.Release();
}

HRESULT DocViewBase::QueryClose(VARIANT_BOOL* canClose) {
  if (!canClose) return E_POINTER;
  // Without a document *canClose is left as the caller set it.
  if (m_document) m_document->QueryCloseView(AsView(), canClose);
  return S_OK;
}

HRESULT DocViewBase::Close() {
  if (IDocument* document = m_document.Get()) {
    // The document is told while m_document still holds it. A second call finds no document and
    // does nothing.
    document->ViewClosed(AsView());
    ReleaseDocument();
  }
  return S_OK;
}

HRESULT DocViewBase::SetIdPart1(int part) {
  m_idPart1 = part;
  return S_OK;
}

HRESULT DocViewBase::GetIdPart1(int* part) {
  if (!part) return E_POINTER;
  *part = m_idPart1;
  return S_OK;
}

HRESULT DocViewBase::GetViewId(ULONGLONG* id) {
  if (!id) return E_POINTER;
  int classId = 0;
  if (m_viewClass) m_viewClass->GetClassId(&classId);
  // Part 2, part 1 and the class id are packed from the top: 1, 2 and 0x8001 give
  // 0x0001000200008001. The mask and the DWORD cast keep a negative part 1 or class id from
  // spreading into the bits above; without a view class the low half is 0.
  const DWORD high = (DWORD(m_idPart2) << 16) | (DWORD(m_idPart1) & 0xFFFFu);
  *id = (ULONGLONG(high) << 32) | DWORD(classId);
  return S_OK;
}

HRESULT DocViewBase::Activate() {
  return WYKCOM::GuardHResult([&] {
    ReleaseInterfacePtr<IInnerViewClass> inner;
    // The inner interface is optional; when present it is told before the document.
    if (m_viewClass &&
        SUCCEEDED(m_viewClass->QueryInterface(uuidof<IInnerViewClass>(), reinterpret_cast<void**>(inner.Out()))) &&
        inner)
      inner->ViewActivated(AsView());
    if (m_document) m_document->ViewActivated(AsView());
    return S_OK;
  });
}

HRESULT DocViewBase::GetViewClass(IDocViewClass** cls) {
  if (!cls) return S_OK;
  *cls = m_viewClass.Get();
  if (*cls) (*cls)->AddRef();
  return S_OK;
}

HRESULT DocViewBase::GetDocument(IDocument** document) {
  if (!document) return S_OK;
  *document = m_document.Get();
  if (*document) (*document)->AddRef();
  return S_OK;
}

HRESULT DocViewBase::QueryExtension(void** result) {
  if (result) *result = nullptr;
  // S_FALSE passes SUCCEEDED, so a caller must test the pointer, which is null.
  return S_FALSE;
}

HRESULT DocViewBase::GetIdPart2(int* part) {
  if (!part) return E_POINTER;
  *part = m_idPart2;
  return S_OK;
}

HRESULT DocViewBase::SetIdPart2(int part) {
  m_idPart2 = part;
  return S_OK;
}

// ---- wrapper -------------------------------------------------------------------------

DocWindowViewBase::DocWindowViewBase(OwlDocViewClassBase* viewClass, IDocument* document, OWL::TModule* module)
    : OwlExtClientWindowBase(module), DocViewBase(viewClass, document) {}

// The count is moved away from zero so that an AddRef and Release pair during the base destructors
// can't start a second deletion.
DocWindowViewBase::~DocWindowViewBase() { m_dwRef = ATL::kDestroyingRefCount; }

void* DocWindowViewBase::FindInterface(REFIID riid) {
  return WYK::FindComInterface<WYK::ComEntry<IDocView2, IView, IDocView>, IClientWindow, INUXCommandHandler, IObserver,
                               WYK::ComEntry<IMessageHandler, ISimpleMessageHandler>>(this, riid);
}

HRESULT DocWindowViewBase::QueryClose(VARIANT_BOOL* canClose) {
  if (!canClose) return E_POINTER;
  // The document is asked only when the window agrees, and a view without a window answers no. A
  // refusal is S_FALSE, which is still a success code, so callers must look at *canClose or
  // compare with S_OK.
  return WYKCOM::GuardHResult([&] {
    *canClose = (m_window && m_window->CanClose()) ? VARIANT_TRUE : VARIANT_FALSE;
    if (*canClose == VARIANT_FALSE) return S_FALSE;
    if (m_document) m_document->QueryCloseView(AsView(), canClose);
    return *canClose != VARIANT_FALSE ? S_OK : S_FALSE;
  });
}

HRESULT DocWindowViewBase::Close() {
  if (m_closed) return S_OK;
  AddRef();
  HRESULT hr = WYKCOM::GuardHResult([&] {
    if (m_client) {
      // A failing client close returns with m_closed still false, so Close can be tried again.
      HRESULT closed = m_client->Close();
      if (FAILED(closed)) return closed;
    }
    m_client = nullptr;
    // Set before the window and the document are touched, so a nested Close from either returns at
    // once. The reference taken above keeps this object alive if ViewClosed drops the last other
    // one.
    m_closed = true;
    DeleteWindow();
    return DocViewBase::Close();
  });
  Release();
  return hr;
}
