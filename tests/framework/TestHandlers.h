// Small COM objects on the module's message and event bases, for the tests:
// each counts its references and says when it is destroyed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/MessageHandler.h"
#include "platform/atl/atlcom.h"
#include "platform/host/NUXEvents.h"
#include "tests/support/command_enabler.h"

namespace nuxtest {

// A message handler that logs its name when asked, answers `answer` when its
// filter lets the message through, and else runs its listener loop.
class TestHandler final : public NUXMessageHandler {
 public:
  TestHandler(std::vector<std::string>* log, std::string name, LONG answer = 0)
      : m_log(log), m_name(std::move(name)), m_answer(answer) {}
  ~TestHandler() override {
    m_refs = ATL::kDestroyingRefCount;
    if (m_destroyed) ++*m_destroyed;
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<IMessageHandler>()) &&
        !IsEqualIID(riid, uuidof<ISimpleMessageHandler>()))
      return E_NOINTERFACE;
    *ppv = static_cast<IMessageHandler*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++m_refs); }
  ULONG STDMETHODCALLTYPE Release() override {
    LONG n = --m_refs;
    if (n == 0) delete this;
    return ULONG(n);
  }
  LONG STDMETHODCALLTYPE HandleMessage(IMessage* message) override {
    if (m_log) m_log->push_back(m_name);
    if (onHandle) onHandle();
    if (!Filter(message)) return 0;
    if (m_answer) return m_answer;
    return NUXMessageHandler::HandleMessage(message);
  }

  LONG Refs() const { return m_refs; }
  void CountDestruction(int* counter) { m_destroyed = counter; }
  const std::string& Name() const { return m_name; }

  std::function<void()> onHandle;

 private:
  std::vector<std::string>* m_log;
  std::string m_name;
  LONG m_answer;
  LONG m_refs = 0;
  int* m_destroyed = nullptr;
};

// A subject whose observers the framework's event service holds.
class TestSubject final : public ISubject {
 public:
  ~TestSubject();
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<ISubject>())) return E_NOINTERFACE;
    *ppv = static_cast<ISubject*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE Notify(DWORD eventId, void* data) override;
  HRESULT STDMETHODCALLTYPE Attach(IObserver* observer) override;
  HRESULT STDMETHODCALLTYPE Detach(IObserver* observer) override;
  HRESULT STDMETHODCALLTYPE RegisterEvent(IObserver* observer, DWORD eventId, DWORD flags) override;

  std::vector<DWORD> registered;  // event ids registered with it
  int attaches = 0;
  int detaches = 0;
};

// A command enabler that records what it is told.
using TestEnabler = oxtest::CommandEnabler;

}  // namespace nuxtest
