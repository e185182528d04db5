// Plain event-handling objects behind their proxies: binding, observing,
// not-back-to-sender, and the rule that no exception crosses a host entry.
#include "framework/CppEventHandler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/framework/NuxHooks.h"
#include "tests/framework/TestHandlers.h"

namespace {

constexpr GUID kWindowIds = win32::GuidFromString("{6F1C0003-0000-4000-8000-00000000C001}");

// Passed to the table as a function and called in the tests for the value, so both sides take the
// id from the same place.
template <DWORD N>
DWORD Id() {
  return MsgIdClass<&kWindowIds, N>::Get();
}

// Each handler notes its name in calls, or throws, so a test can tell which one ran, how often and
// in what order.
class Window : public NUXCppEventHandler {
  NUX_DECLARE_EVENT_TABLE(Window, NUXEventHandlerBase)
 public:
  std::vector<std::string> calls;
  void CmRun() { calls.push_back("run"); }
  void CmThrow() { throw std::runtime_error("command failed"); }
  bool MsgShow() {
    calls.push_back("show");
    return true;
  }
  bool MsgThrow() { throw std::runtime_error("message failed"); }
  void OnChanged() { calls.push_back("changed"); }
  void OnThrow() { throw std::runtime_error("event failed"); }
};

// Ids 3 and 22 are left out on purpose of the table's reach: the tests use them to see what
// happens to a command and an event without an entry.
NUX_BEGIN_EVENT_TABLE(Window)
  NUX_EV_COMMAND(Id<1>, CmRun),
  NUX_EV_COMMAND(Id<2>, CmThrow),
  NUX_EV_MESSAGE(Id<10>, 0xFFFF, MsgShow),
  NUX_EV_MESSAGE(Id<11>, 0xFFFF, MsgThrow),
  NUX_EV_OBSERVER(Id<20>, OnChanged),
  NUX_EV_OBSERVER(Id<21>, OnThrow),
NUX_END_EVENT_TABLE();

TEST(CppEventHandler, HostEntriesReachTheTableThroughTheProxy) {
  nuxtest::Library();
  Window w;
  NUXProxyEventHandlerBase* proxy = w.GetProxy();
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(proxy->GetBoundHandler(), &w);
  EXPECT_EQ(w.GetSenderOwner(), static_cast<IMessageHandler*>(proxy));
  EXPECT_EQ(proxy->Execute(Id<1>()), S_OK);
  // A command without an entry is answered with S_FALSE, not with an error.
  EXPECT_EQ(proxy->Execute(Id<3>()), S_FALSE);
  nuxtest::TestEnabler enabler;
  EXPECT_EQ(proxy->UpdateState(Id<1>(), &enabler), S_OK);
  // The window has no state handler of its own; having an entry for the command is enough to get
  // it enabled.
  EXPECT_EQ(enabler.enables, std::vector<VARIANT_BOOL>{VARIANT_TRUE});
  auto show = nuxtest::MakeMessage(Id<10>());
  EXPECT_EQ(proxy->HandleMessage(show.Get()), 1);
  EXPECT_EQ(w.calls, (std::vector<std::string>{"run", "show"}));
}

TEST(CppEventHandler, NoExceptionCrossesAHostEntry) {
  nuxtest::Library();
  Window w;
  NUXProxyEventHandlerBase* proxy = w.GetProxy();
  // Commands and events turn an exception into E_FAIL. A message cannot report it that way,
  // because its result says whether it was handled, so there the exception counts as not handled.
  EXPECT_EQ(proxy->Execute(Id<2>()), E_FAIL);
  EXPECT_EQ(proxy->OnEvent(nullptr, Id<21>(), 0, nullptr), E_FAIL);
  // A failing table handler is "not handled": the listeners still hear of it.
  std::vector<std::string> log;
  ReleaseInterfacePtr<nuxtest::TestHandler> listener(new nuxtest::TestHandler(&log, "listener", 1));
  proxy->AddListener(listener.Get());
  auto message = nuxtest::MakeMessage(Id<11>());
  EXPECT_EQ(proxy->HandleMessage(message.Get()), 1);
  EXPECT_EQ(log, std::vector<std::string>{"listener"});
  proxy->RemoveListener(listener.Get());
  // With the listener gone nobody handles the message, and the result drops to 0.
  EXPECT_EQ(proxy->HandleMessage(message.Get()), 0);
}

TEST(CppEventHandler, NotBackToSenderThroughTheWindowsOwnSender) {
  nuxtest::Library();
  Window w;
  for (DWORD flags : {DWORD(0), kNUXMsgNotBackToSender}) {
    w.calls.clear();
    auto message = nuxtest::MakeMessage(Id<10>(), flags);
    // The sender is owned by the window's proxy, which is also the target here. With the flag set
    // the message is held back and Send returns S_FALSE; without it the window gets its own
    // message.
    HRESULT hr = w.Send(w.GetSenderOwner(), message.Get());
    EXPECT_EQ(hr, flags ? S_FALSE : S_OK) << flags;
    EXPECT_EQ(w.calls.size(), flags ? 0u : 1u) << flags;
  }
  // The same message from someone else reaches the window.
  auto message = nuxtest::MakeMessage(Id<10>(), kNUXMsgNotBackToSender);
  NUXMessageSender other;
  EXPECT_EQ(other.Send(w.GetSenderOwner(), message.Get()), S_OK);
}

TEST(CppEventHandler, ObservingThroughTheEventService) {
  nuxtest::Library();
  // Declared outside the block, the subject outlives the window and can be notified after it is
  // gone.
  nuxtest::TestSubject subject;
  {
    Window w;
    w.Observe(&subject);
    EXPECT_EQ(subject.attaches, 1);
    // Only the observer entries are registered; the command and message ids of the same table are
    // not.
    EXPECT_EQ(subject.registered, (std::vector<DWORD>{Id<20>(), Id<21>()}));
    subject.Notify(Id<20>(), nullptr);
    subject.Notify(Id<22>(), nullptr);
    EXPECT_EQ(w.calls, std::vector<std::string>{"changed"});
    w.StopObserving(&subject);
    EXPECT_EQ(subject.detaches, 1);
    EXPECT_EQ(w.GetObservedCount(), 0u);
    subject.Notify(Id<20>(), nullptr);
    EXPECT_EQ(w.calls.size(), 1u);
    // Observes again so that the window is destroyed while still attached, without a StopObserving
    // call.
    w.Observe(&subject);
  }
  // The proxy left the event service when it went.
  EXPECT_EQ(subject.Notify(Id<20>(), nullptr), S_FALSE);
}

TEST(CppEventHandler, BindingASecondProxyMovesTheSubjectsToIt) {
  nuxtest::Library();
  nuxtest::TestSubject first;
  nuxtest::TestSubject second;
  Window w;
  w.Observe(&first);
  w.Observe(&second);
  EXPECT_EQ(w.GetObservedCount(), 2u);

  auto* wrapper = new NUXProxyEventHandler;
  ReleaseInterfacePtr<IMessageHandler> hold(wrapper);
  // Both subjects are attached a second time, now for the wrapper, so no call to Observe is needed
  // after the change. The window's own record is emptied, which is why the observed count falls to
  // 0 while events still arrive.
  w.AttachProxy(wrapper);
  EXPECT_EQ(w.GetProxy(), wrapper);
  EXPECT_EQ(wrapper->GetBoundHandler(), &w);
  EXPECT_EQ(w.GetObservedCount(), 0u);
  EXPECT_EQ(first.attaches, 2);
  EXPECT_EQ(second.attaches, 2);
  EXPECT_EQ(w.GetSenderOwner(), static_cast<IMessageHandler*>(wrapper));
  first.Notify(Id<20>(), nullptr);
  EXPECT_EQ(w.calls, std::vector<std::string>{"changed"});  // once: the old proxy is gone
  EXPECT_EQ(wrapper->Execute(Id<1>()), S_OK);

  w.StopObserving(&first);  // not recorded any more, but still detached
  EXPECT_EQ(first.detaches, 1);
  first.Notify(Id<20>(), nullptr);
  // The count went from 1 to 2, so an event raised after StopObserving still reached the window:
  // detaching once undoes one of the two attachments counted for this subject.
  EXPECT_EQ(w.calls.size(), 2u);
  w.StopObserving(&second);
}

// With no handler bound, commands and events return S_OK without doing anything, subscribing
// returns S_FALSE, and a message is 0 because there is no listener either.
TEST(CppEventHandler, AnUnboundProxyAnswersThroughItsListenersOnly) {
  nuxtest::Library();
  ReleaseInterfacePtr<NUXProxyEventHandler> proxy(new NUXProxyEventHandler);
  EXPECT_EQ(proxy->Execute(1), S_OK);
  EXPECT_EQ(proxy->ExecuteWithArgument(1, kNUXCommandInt, nullptr, 0), S_OK);
  nuxtest::TestSubject subject;
  EXPECT_EQ(proxy->Subscribe(&subject), S_FALSE);
  EXPECT_EQ(proxy->OnEvent(&subject, 1, 0, nullptr), S_OK);
  auto message = nuxtest::MakeMessage(Id<10>());
  EXPECT_EQ(proxy->HandleMessage(message.Get()), 0);
  ReleaseInterfacePtr<IUnknown> unknown;
  EXPECT_EQ(proxy->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(unknown.Out())), S_OK);
  ReleaseInterfacePtr<IMessageHandler> handler;
  proxy->QueryInterface(uuidof<IMessageHandler>(), reinterpret_cast<void**>(handler.Out()));
  // Compared as plain addresses: both interfaces have to lie at the same place in the object for
  // this to hold.
  EXPECT_EQ(static_cast<void*>(unknown.Get()), static_cast<void*>(handler.Get()));
}

}  // namespace
