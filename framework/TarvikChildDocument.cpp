/*
 * Connects a child document to its host recording document. The constructor queries the parent
 * once, keeps that one reference and caches plain pointers to the host's services. Those pointers
 * stay usable only while the reference is held, so ForgetHost clears them first and releases the
 * host last; both Detach and the destructor go through it.
 */
#include "framework/TarvikChildDocument.h"

#include <utility>

#include "foundation/InterfacePtr.h"

namespace {
// Keeps the pointer a call returned without its reference.
template <class I>
I* Borrow(I* p) {
  // The count drops here although the pointer is handed on, so p must have another owner that
  // outlives its use.
  if (p) p->Release();
  return p;
}
template <class I>
I* QueryBorrowed(IUnknown* object) {
  I* p = nullptr;
  if (!object || FAILED(object->QueryInterface(uuidof<I>(), reinterpret_cast<void**>(&p)))) return nullptr;
  return Borrow(p);
}
}  // namespace

TarvikChildDocument::TarvikChildDocument(IUnknown* parent, IUnknown* classObject, DWORD flags)
    : NUXDocument(parent, classObject, flags) {
  if (parent) parent->QueryInterface(uuidof<ITarvikDocument>(), reinterpret_cast<void**>(&m_tarvikDocument));
  if (!m_tarvikDocument) return;
  ITarvikDocument* host = m_tarvikDocument;
  ITarvikRecording* recording = nullptr;
  // Each fetch stands alone: a service the host refuses stays null and the later ones are still
  // tried.
  if (SUCCEEDED(host->GetRecording(&recording))) m_recording = Borrow(recording);
  ReleaseInterfacePtr<IUnknown> preferences;
  if (SUCCEEDED(host->GetDisplayPreferences(preferences.Out())))
    m_objectStore = QueryBorrowed<ITarvikObjectStore>(preferences.Get());
  ITarvikChannelInfo* info = nullptr;
  if (SUCCEEDED(host->GetChannelInfo(&info))) m_channelInfo = Borrow(info);
  ITarvikSampler* sampler = nullptr;
  if (SUCCEEDED(host->GetSampler(&sampler))) m_sampler = Borrow(sampler);
  IUnknown* other1 = nullptr;
  if (SUCCEEDED(host->GetOtherInterface1(&other1))) m_otherInterface1 = Borrow(other1);
  ITarvikSelection* selection = nullptr;
  if (SUCCEEDED(host->GetSelection(&selection))) m_selection = Borrow(selection);
  IUnknown* other2 = nullptr;
  if (SUCCEEDED(host->GetOtherInterface2(0, &other2))) m_otherInterface2 = Borrow(other2);
  // These two query pointers set above, so they come last; a null selection or recording gives
  // null.
  m_selectionExtra = QueryBorrowed<ITarvikSelectionExtra>(m_selection);
  m_recordData = QueryBorrowed<IRecordData>(m_recording);
}

TarvikChildDocument::~TarvikChildDocument() { ForgetHost(); }

void TarvikChildDocument::ForgetHost() {
  m_recordData = nullptr;
  m_recording = nullptr;
  m_selection = nullptr;
  m_otherInterface2 = nullptr;
  m_selectionExtra = nullptr;
  m_sampler = nullptr;
  m_otherInterface1 = nullptr;
  m_channelInfo = nullptr;
  m_objectStore = nullptr;
  // Emptying the member before the release lets the destructor run after Detach without a second
  // Release.
  if (ITarvikDocument* host = std::exchange(m_tarvikDocument, nullptr)) host->Release();
}

HRESULT TarvikChildDocument::Detach() {
  ForgetHost();
  return NUXDocument::Detach();
}
