/*
 * Ties an object to the proxy that observes on its behalf. m_observer carries the reference while
 * m_proxy is uncounted, so the two are changed together. Subjects recorded before a proxy swap are
 * attached to the new observer by AttachProxy.
 */
#include "framework/CppEventHandler.h"

#include <new>

#include "foundation/InterfacePtr.h"

NUXCppEventHandler::NUXCppEventHandler() { AttachProxy(new NUXProxyEventHandler); }

NUXCppEventHandler::~NUXCppEventHandler() {
  if (m_proxy) m_proxy->SetBoundHandler(nullptr);
  m_proxy = nullptr;
  if (IObserver* observer = m_observer) {
    m_observer = nullptr;
    observer->Release();
  }
  m_subjects.RemoveAll();
}

void NUXCppEventHandler::Observe(ISubject* subject) {
  if (!subject) return;
  // Without a bound observer the subject is only recorded, and the next AttachProxy attaches it.
  if (m_observer) subject->Attach(m_observer);
  m_subjects.Add(subject);
}

void NUXCppEventHandler::StopObserving(ISubject* subject) {
  if (!subject) return;
  if (m_observer) subject->Detach(m_observer);
  m_subjects.Remove(subject);
}

void NUXCppEventHandler::AttachProxy(NUXProxyEventHandlerBase* proxy) {
  if (!proxy) return;
  // The new proxy is held before the old one goes.
  IObserver* observer = proxy->AsObserver();
  observer->AddRef();
  NUXProxyEventHandlerBase* oldProxy = m_proxy;
  IObserver* oldObserver = m_observer;
  // Unbinding comes before binding, so passing the current proxy again still leaves it bound.
  if (oldProxy) oldProxy->SetBoundHandler(nullptr);
  m_observer = observer;
  m_proxy = proxy;
  proxy->SetBoundHandler(this);
  if (oldObserver) oldObserver->Release();

  ReleaseInterfacePtr<IMessageHandler> owner;
  proxy->GetOwner(owner.Out());
  NUXMessageSender::SetOwner(owner.Get(), true);

  // Observe calls Add on the very list being walked, so the count is fixed first: with 3 records
  // the loop makes 3 calls however far the list grows.
  const unsigned recorded = m_subjects.GetCount();
  for (unsigned i = 0; i < recorded; ++i) Observe(m_subjects[i]);
  m_subjects.RemoveAll();
}

void NUXCppEventHandler::DetachProxy() {
  if (m_proxy) m_proxy->SetBoundHandler(nullptr);
  m_proxy = nullptr;
  // m_observer is cleared before Release so that code run by the release finds no stale pointer.
  if (IObserver* observer = m_observer) {
    m_observer = nullptr;
    observer->Release();
  }
}
