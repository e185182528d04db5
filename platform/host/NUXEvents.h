// Observers, subjects and commands: the other two kinds of event the framework
// delivers to extension objects.
#pragma once

#include "platform/host/IWYKString.h"

struct IObserver;

// An event source. Its observers are held by the framework's event service.
struct ISubject : IUnknown {
  // data: the event's record, borrowed for the call.
  virtual HRESULT STDMETHODCALLTYPE Notify(DWORD eventId, void* data) = 0;
  virtual HRESULT STDMETHODCALLTYPE Attach(IObserver* observer) = 0;
  virtual HRESULT STDMETHODCALLTYPE Detach(IObserver* observer) = 0;
  // The observer wants events of this id.
  virtual HRESULT STDMETHODCALLTYPE RegisterEvent(IObserver* observer, DWORD eventId, DWORD flags) = 0;

 protected:
  ~ISubject() = default;
};
OX_DECLARE_IID(ISubject, "{F7D6C0D1-331F-11D1-8CEC-00C0D1570D74}");

struct IObserver : IUnknown {
  // The observer registers the event ids it answers with the subject.
  virtual HRESULT STDMETHODCALLTYPE Subscribe(ISubject* subject) = 0;
  // data: the event's record, borrowed for the call; may be null.
  virtual HRESULT STDMETHODCALLTYPE OnEvent(ISubject* subject, DWORD eventId, DWORD flags, void* data) = 0;

 protected:
  ~IObserver() = default;
};
OX_DECLARE_IID(IObserver, "{F7D6C0D2-331F-11D1-8CEC-00C0D1570D74}");

// The host's state of one menu or toolbar command, handed to a state query.
struct INUXCommandEnabler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetText(IWYKString* text) = 0;
  virtual HRESULT STDMETHODCALLTYPE Enable(VARIANT_BOOL enable) = 0;

 protected:
  ~INUXCommandEnabler() = default;
};
OX_DECLARE_IID(INUXCommandEnabler, "{812082B3-B7F0-11D3-80C8-005004AD3C53}");

// Command kinds of ExecuteWithArgument.
inline constexpr DWORD kNUXCommandDouble = 6;
inline constexpr DWORD kNUXCommandInt = 7;

// S_OK when the command was handled (or its state set), S_FALSE when not.
struct INUXCommandHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Execute(DWORD id) = 0;
  virtual HRESULT STDMETHODCALLTYPE UpdateState(DWORD id, INUXCommandEnabler* enabler) = 0;
  // kind: kNUXCommandDouble or kNUXCommandInt.
  virtual HRESULT STDMETHODCALLTYPE ExecuteWithArgument(DWORD id, DWORD kind, void* data, DWORD value) = 0;

 protected:
  ~INUXCommandHandler() = default;
};
OX_DECLARE_IID(INUXCommandHandler, "{812082B2-B7F0-11D3-80C8-005004AD3C53}");
