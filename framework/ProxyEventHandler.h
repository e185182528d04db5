// The COM face of a plain event-handling object (a window, a dialog): the host
// sends commands, observer events and messages to the proxy, which hands them
// to the object it is bound to.
#pragma once

#include "foundation/SimpleUnknownImp.h"
#include "framework/MessageHandler.h"
#include "platform/host/NUXEvents.h"

class NUXCppEventHandler;

class NUXProxyEventHandlerBase : public INUXCommandHandler, public IObserver, public NUXMessageHandler {
 public:
  NUXProxyEventHandlerBase() = default;
  // Unbinds the handler and leaves the event service.
  ~NUXProxyEventHandlerBase() override;

  // Unbound: S_OK and nothing. Bound: the handler's table (S_OK when an entry
  // ran, S_FALSE when none exists). An exception becomes a failure HRESULT.
  HRESULT STDMETHODCALLTYPE Execute(DWORD id) override;
  HRESULT STDMETHODCALLTYPE UpdateState(DWORD id, INUXCommandEnabler* enabler) override;
  HRESULT STDMETHODCALLTYPE ExecuteWithArgument(DWORD id, DWORD kind, void* data, DWORD value) override;
  // Registers the handler's observer event ids with the subject; S_FALSE unbound.
  HRESULT STDMETHODCALLTYPE Subscribe(ISubject* subject) override;
  HRESULT STDMETHODCALLTYPE OnEvent(ISubject* subject, DWORD eventId, DWORD flags, void* data) override;
  // The filter, then the handler's table, then the listeners; 1 when handled.
  LONG STDMETHODCALLTYPE HandleMessage(IMessage* message) override;

  NUXCppEventHandler* GetBoundHandler() const { return m_handler; }
  // Set by NUXCppEventHandler::AttachProxy and cleared by its unbinding only.
  void SetBoundHandler(NUXCppEventHandler* handler) { m_handler = handler; }
  IObserver* AsObserver() { return static_cast<IObserver*>(this); }

 protected:
  NUXCppEventHandler* m_handler = nullptr;  // borrowed
};

// The proxy a plain object makes for itself.
class NUXProxyEventHandler final : public NUXProxyEventHandlerBase, public WYK::ComObjectBody {
 public:
  // Count 0: the binding takes the first reference.
  NUXProxyEventHandler() = default;
  ~NUXProxyEventHandler() override { m_dwRef = ATL::kDestroyingRefCount; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override { return QueryObject(riid, ppv); }
  ULONG STDMETHODCALLTYPE AddRef() override { return AddRefObject(); }
  ULONG STDMETHODCALLTYPE Release() override { return ReleaseObject(); }

 private:
  // IMessageHandler, INUXCommandHandler and IObserver.
  void* FindInterface(REFIID riid) override;
};
