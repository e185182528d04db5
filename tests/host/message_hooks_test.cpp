/*
 * Tests two ways of passing something on to registered parties. MessageHooks shows a message to
 * its hooks in the order they were added and stops at the first that consumes it; HostSubject
 * hands an event to the observers that registered its id. The hooks write to one shared log, which
 * makes their order visible, while each observer keeps its own list. Both helper classes count
 * references without deleting themselves, so the tests can see what is held and what is let go.
 */
#include "host/services/MessageHooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/services/ComPtr.h"
#include "host/services/HostSubject.h"

namespace {

using host::ComPtr;

// A hook that notes what it saw and consumes what it is told to.
class NoteHook final : public IMessageHook {
 public:
  // The log is kept by reference and must outlive the hook.
  NoteHook(std::vector<std::string>& log, std::string name, DWORD consumes)
      : log_(log), name_(std::move(name)), consumes_(consumes) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
  LONG STDMETHODCALLTYPE ScreenMessage(IMessage** message) override {
    DWORD id = 0;
    (*message)->GetId(&id);
    void* payload = nullptr;
    (*message)->GetPayload(&payload);
    char seen[64];
    // A request carries no payload and is logged by id alone. Any payload is read as a
    // HostCommandPayload without a check, so the hook suits only messages that carry that type.
    if (payload) {
      const auto* p = static_cast<const HostCommandPayload*>(payload);
      std::snprintf(seen, sizeof seen, "%s %u %u/%u", name_.c_str(), unsigned(id), unsigned(p->command),
                    unsigned(p->flag));
    } else {
      std::snprintf(seen, sizeof seen, "%s %u", name_.c_str(), unsigned(id));
    }
    log_.push_back(seen);
    // Matches the message id or the command number: with 7, hook b consumes command 7 although the
    // message carrying it has another id.
    return id == consumes_ || (payload && static_cast<const HostCommandPayload*>(payload)->command == consumes_);
  }
  int refs = 0;

 private:
  std::vector<std::string>& log_;
  std::string name_;
  DWORD consumes_;
};

TEST(MessageHooks, EveryHookScreensInOrderUntilOneConsumes) {
  std::vector<std::string> log;
  NoteHook a(log, "a", 5), b(log, "b", 7);
  ComPtr<host::MessageHooks> hooks = ComPtr<host::MessageHooks>::Adopt(host::MessageHooks::Create());
  EXPECT_EQ(hooks->AddHook(nullptr), E_INVALIDARG);
  hooks->AddHook(&a);
  hooks->AddHook(&b);
  EXPECT_EQ(a.refs, 1);
  EXPECT_FALSE(hooks->ScreenRequest(9));
  EXPECT_TRUE(hooks->ScreenRequest(5));
  EXPECT_TRUE(hooks->ScreenCommand(7, 1));
  // Request 9 passes both hooks. Request 5 stops at a, so there is no "b 5". Command 7 passes a
  // and is consumed by b; the long number is the id of the message that carries commands, and 7/1
  // its command and flag.
  const std::vector<std::string> expected = {"a 9", "b 9", "a 5", "a 2147549206 7/1", "b 2147549206 7/1"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(hooks->RemoveHook(&a), S_OK);
  EXPECT_EQ(hooks->RemoveHook(&a), E_FAIL);
  // Zero and not below: the second, failing removal did not release the hook again.
  EXPECT_EQ(a.refs, 0);
  hooks->RemoveHook(&b);
}

// An observer that registers one event id when it subscribes.
class OneEventObserver final : public IObserver {
 public:
  explicit OneEventObserver(DWORD id) : id_(id) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
  // The tests call only Attach, so the subject calls back here. It must already know the observer
  // by then, since RegisterEvent refuses one that is not attached.
  HRESULT STDMETHODCALLTYPE Subscribe(ISubject* subject) override { return subject->RegisterEvent(this, id_, 0); }
  HRESULT STDMETHODCALLTYPE OnEvent(ISubject*, DWORD eventId, DWORD, void* data) override {
    seen.push_back(eventId);
    last = data;
    return S_OK;
  }
  int refs = 0;
  std::vector<DWORD> seen;
  void* last = nullptr;

 private:
  DWORD id_;
};

TEST(HostSubject, RaisedEventsReachTheObserversThatRegisteredThem) {
  ComPtr<host::HostSubject> subject = ComPtr<host::HostSubject>::Adopt(host::HostSubject::Create());
  OneEventObserver first(0x01000006), second(0x01000000);
  EXPECT_EQ(subject->Attach(&first), S_OK);
  EXPECT_EQ(subject->Attach(&first), S_FALSE);
  subject->Attach(&second);
  // The repeated Attach answered S_FALSE and took no second reference.
  EXPECT_EQ(first.refs, 1);
  int record = 42;
  EXPECT_EQ(subject->Raise(0x01000006, &record), S_OK);
  EXPECT_EQ(subject->Raise(0x01000023, &record), S_FALSE);
  EXPECT_EQ(first.seen, std::vector<DWORD>({0x01000006}));
  // The data pointer arrives unchanged, so the observer sees the caller's own record.
  EXPECT_EQ(first.last, &record);
  EXPECT_TRUE(second.seen.empty());
  // An attached observer may add further ids later, outside Subscribe.
  EXPECT_EQ(subject->RegisterEvent(&first, 1, 0), S_OK);
  OneEventObserver stranger(1);
  EXPECT_EQ(subject->RegisterEvent(&stranger, 1, 0), E_INVALIDARG);
  subject->Detach(&first);
  subject->Detach(&second);
  EXPECT_EQ(first.refs, 0);
  // Detaching also ended the registration, so an id that was delivered before now finds nobody.
  EXPECT_EQ(subject->Raise(0x01000006, nullptr), S_FALSE);
}

}  // namespace
