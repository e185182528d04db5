// The event-handler base of windows and dialogs: the object's own table,
// reached through a bound proxy (its own at first, a view wrapper's once the
// view binds itself), and the subjects it observes.
#pragma once

#include "foundation/Containers/WeakInterfaceArray.h"
#include "framework/EventHandlerBase.h"
#include "framework/MessageSender.h"
#include "framework/ProxyEventHandler.h"

class NUXCppEventHandler : public NUXEventHandlerBase, public NUXMessageSender {
 public:
  // Makes its own proxy and binds it.
  NUXCppEventHandler();
  ~NUXCppEventHandler() override;

  // Attaches the bound observer to the subject and records the subject (without
  // a reference; it must outlive the observation or be stopped first).
  void Observe(ISubject* subject);
  void StopObserving(ISubject* subject);
  // Binds the proxy instead of the current one: the proxy's owner becomes this
  // object's sender owner and every recorded subject is attached to the new
  // observer (the record is emptied).
  void AttachProxy(NUXProxyEventHandlerBase* proxy);
  // Unbinds the current proxy.
  void DetachProxy();

  IObserver* GetObserver() const { return m_observer; }
  NUXProxyEventHandlerBase* GetProxy() const { return m_proxy; }
  unsigned GetObservedCount() const { return m_subjects.GetCount(); }

 private:
  IObserver* m_observer = nullptr;             // the bound proxy's, with a reference
  NUXProxyEventHandlerBase* m_proxy = nullptr;  // the proxy m_observer belongs to
  WeakInterfaceArray<ISubject> m_subjects{8};
};
