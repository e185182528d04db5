// Message sending and the listener/owner chain of message handlers.
#include "framework/MessageHandler.h"

#include <gtest/gtest.h>

#include "tests/framework/NuxHooks.h"
#include "tests/framework/TestHandlers.h"

namespace {

using nuxtest::TestHandler;

// Handlers start with count 0; a holder takes the first reference.
ReleaseInterfacePtr<TestHandler> Make(std::vector<std::string>* log, const char* name, LONG answer = 0) {
  return ReleaseInterfacePtr<TestHandler>(new TestHandler(log, name, answer));
}

TEST(MessageHandler, OwnerChainRootsAtTheTopLevelHandler) {
  auto top = Make(nullptr, "top");
  auto mid = Make(nullptr, "mid");
  auto leaf = Make(nullptr, "leaf");
  EXPECT_EQ(top->GetSenderOwner(), top.Get());  // top level: its own owner, no reference
  EXPECT_FALSE(top->HoldsOwnerReference());

  // Baseline for the reference checks: adding mid leaves it unchanged, adding leaf raises it by
  // one, and taking the chain apart brings it back.
  LONG topRefs = top->Refs();
  ASSERT_EQ(top->AddListener(mid.Get()), S_OK);
  EXPECT_EQ(mid->GetSenderOwner(), top.Get());
  EXPECT_FALSE(mid->HoldsOwnerReference());  // the owner already holds the listener
  EXPECT_EQ(top->Refs(), topRefs);
  EXPECT_EQ(mid->GetParent(), top.Get());
  ReleaseInterfacePtr<IMessageHandler> owner;
  mid->GetOwner(owner.Out());
  EXPECT_EQ(owner.Get(), top.Get());
  // The reference obtained through GetOwner has to go now; if kept, it would add one to the count
  // compared with topRefs + 1 below.
  owner.Release();

  ASSERT_EQ(mid->AddListener(leaf.Get()), S_OK);
  EXPECT_EQ(leaf->GetSenderOwner(), top.Get());  // deeper listeners hold the root
  EXPECT_TRUE(leaf->HoldsOwnerReference());
  EXPECT_EQ(top->Refs(), topRefs + 1);

  ASSERT_EQ(top->RemoveListener(mid.Get()), S_OK);
  EXPECT_EQ(mid->GetSenderOwner(), mid.Get());
  EXPECT_EQ(mid->GetParent(), nullptr);
  EXPECT_EQ(top->GetListenerCount(), 0u);
  EXPECT_EQ(mid->GetOwner(nullptr), S_OK);
  // The count on top is compared only after leaf has left mid, because leaf is the handler that
  // held a counted reference to the root.
  mid->RemoveListener(leaf.Get());
  EXPECT_EQ(top->Refs(), topRefs);
}

TEST(MessageHandler, RemovingANonListenerFailsAndLeavesItsOwner) {
  auto top = Make(nullptr, "top");
  auto other = Make(nullptr, "other");
  auto listener = Make(nullptr, "listener");
  ASSERT_EQ(top->AddListener(listener.Get()), S_OK);
  // The listener belongs to top, so other must fail before it touches any link: owner and parent
  // both still name top afterwards.
  EXPECT_EQ(other->RemoveListener(listener.Get()), E_FAIL);
  EXPECT_EQ(listener->GetSenderOwner(), top.Get());
  EXPECT_EQ(listener->GetParent(), top.Get());
  // Null has answers of its own, apart from the E_FAIL for a handler that is not in the list:
  // S_FALSE when removing, E_INVALIDARG when adding.
  EXPECT_EQ(top->RemoveListener(nullptr), S_FALSE);
  EXPECT_EQ(top->AddListener(nullptr), E_INVALIDARG);
  top->RemoveListener(listener.Get());
}

TEST(MessageHandler, ListenersInOrderUntilOneHandles) {
  std::vector<std::string> log;
  auto top = Make(&log, "top");
  auto message = nuxtest::MakeMessage(0x01000001);
  EXPECT_EQ(top->HandleMessage(message.Get()), 0);  // no listeners

  auto a = Make(&log, "a");
  auto b = Make(&log, "b", 1);
  auto c = Make(&log, "c", 1);
  top->AddListener(a.Get());
  top->AddListener(b.Get());
  top->AddListener(c.Get());
  // The dispatch without listeners has already logged top; clearing leaves the log of one dispatch
  // only.
  log.clear();
  EXPECT_EQ(top->HandleMessage(message.Get()), 1);
  // The handler itself comes first, then its listeners. Top and a answer 0, so the loop goes on; b
  // answers 1 and ends it, so c is not reached although it would answer 1 too.
  EXPECT_EQ(log, (std::vector<std::string>{"top", "a", "b"}));
  top->DetachSender();
  EXPECT_EQ(a->GetSenderOwner(), a.Get());
  EXPECT_EQ(top->GetListenerCount(), 0u);
}

TEST(MessageHandler, AListenerThatRemovesItselfLivesThroughItsCallAndTheNextStillRuns) {
  std::vector<std::string> log;
  auto top = Make(&log, "top");
  int destroyed = 0;
  TestHandler* leaving = new TestHandler(&log, "leaving");
  leaving->CountDestruction(&destroyed);
  top->AddListener(leaving);  // the list holds the only reference
  auto next = Make(&log, "next", 1);
  top->AddListener(next.Get());
  leaving->onHandle = [&] {
    // This drops the list's reference in the middle of the listener's own call. Since destroyed
    // must still be 0 on the next line, the dispatch has to hold a reference of its own until the
    // call returns.
    top->RemoveListener(leaving);
    EXPECT_EQ(destroyed, 0);
    log.push_back(leaving->Name() + " still here");
  };
  auto message = nuxtest::MakeMessage(0x01000002);
  // The removal moves next from position 1 to position 0. A loop that merely stepped its index
  // would look at position 1, find nothing and answer 0 instead of 1.
  EXPECT_EQ(top->HandleMessage(message.Get()), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"top", "leaving", "leaving still here", "next"}));
  EXPECT_EQ(destroyed, 1);
  top->DetachSender();
}

// The list is read anew at every step: a listener added during the loop is
// reached, and removing an earlier one neither repeats nor skips any.
TEST(MessageHandler, TheLoopFollowsChangesMadeDuringIt) {
  std::vector<std::string> log;
  auto top = Make(&log, "top");
  auto first = Make(&log, "first");
  auto adder = Make(&log, "adder");
  auto late = Make(&log, "late", 1);
  auto after = Make(&log, "after");
  top->AddListener(first.Get());
  top->AddListener(adder.Get());
  top->AddListener(after.Get());
  // When adder runs, the list is first, adder, after; the callback turns it into adder, after,
  // late. Adder thereby moves from position 1 to 0, and the loop must continue with after at
  // position 1, then reach late, whose answer 1 becomes the result.
  adder->onHandle = [&] {
    top->RemoveListener(first.Get());
    top->AddListener(late.Get());
  };
  auto message = nuxtest::MakeMessage(0x01000003);
  EXPECT_EQ(top->HandleMessage(message.Get()), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"top", "first", "adder", "after", "late"}));
  top->DetachSender();
}

TEST(MessageHandler, SettingTheSameOwnerAgainKeepsItAlive) {
  auto owner = Make(nullptr, "owner");
  NUXMessageSender sender;
  sender.SetOwner(owner.Get(), true);
  TestHandler* raw = owner.Get();
  owner.Release();  // the sender holds the only reference now
  // The owner passed in is kept alive by the sender alone. Releasing the old owner before
  // referencing the new one would destroy it halfway through, so the new reference has to come
  // first. The count ends at 1, neither lost nor doubled.
  sender.SetOwner(raw, true);
  EXPECT_EQ(raw->Refs(), 1);
  EXPECT_EQ(sender.GetSenderOwner(), raw);
  // This gives up the last reference, so raw must not be used afterwards.
  sender.DetachSender();
  EXPECT_EQ(sender.GetSenderOwner(), nullptr);
}

TEST(MessageHandler, DetachOfAListenerHeldOnlyByItsParent) {
  auto top = Make(nullptr, "top");
  int destroyed = 0;
  TestHandler* listener = new TestHandler(nullptr, "listener");
  listener->CountDestruction(&destroyed);
  top->AddListener(listener);
  auto sub = Make(nullptr, "sub");
  listener->AddListener(sub.Get());
  // The call runs on the very object whose last reference it gives up, so the object must survive
  // until its own work is done. That work includes letting go of sub, which ends up as its own
  // owner without a parent.
  listener->DetachSender();  // leaving the parent drops the last reference
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(top->GetListenerCount(), 0u);
  EXPECT_EQ(sub->GetSenderOwner(), sub.Get());
  EXPECT_EQ(sub->GetParent(), nullptr);
}

TEST(MessageSender, NotBackToSenderIsRefusedByTheSendersOwnFilterOnly) {
  nuxtest::Library();
  std::vector<std::string> log;
  auto a = Make(&log, "a");
  auto b = Make(&log, "b");
  for (DWORD flags : {DWORD(0), kNUXMsgNotBackToSender}) {
    bool aFilter = false;
    bool bFilter = false;
    auto probe = Make(&log, "probe");
    auto message = nuxtest::MakeMessage(0x01000003, flags);
    // The filters are asked from inside the probe's handling, because the message carries the
    // sender's stamp only while it is being dispatched.
    probe->onHandle = [&] {
      aFilter = a->Filter(message.Get());
      bFilter = b->Filter(message.Get());
    };
    // The probe answers 0, so the message was delivered but not handled, which is reported as
    // S_FALSE.
    EXPECT_EQ(a->SendMessage(probe.Get(), message.Get()), S_FALSE);
    // With flags 0 both filters accept the message. With kNUXMsgNotBackToSender, a refuses it as
    // the sender while b still accepts.
    EXPECT_EQ(aFilter, flags == 0) << flags;
    EXPECT_TRUE(bFilter) << flags;
    // The stamp is gone after the dispatch.
    EXPECT_TRUE(a->Filter(message.Get()));
  }
}

TEST(MessageSender, RefusesANullMessageAndSendsNothingWhileDisabled) {
  nuxtest::Library();
  std::vector<std::string> log;
  auto target = Make(&log, "target", 1);
  NUXMessageSender sender;
  EXPECT_EQ(sender.SendMessage(target.Get(), nullptr), E_POINTER);
  EXPECT_EQ(sender.Send(target.Get(), nullptr), E_POINTER);
  auto message = nuxtest::MakeMessage(0x01000004);
  sender.EnableSending(false);
  EXPECT_EQ(sender.Send(target.Get(), message.Get()), E_FAIL);
  // The log also covers the two null-message calls above: none of the three failed sends reached
  // the target, which would have logged its name.
  EXPECT_TRUE(log.empty());
  sender.EnableSending(true);
  EXPECT_EQ(sender.Send(target.Get(), message.Get()), S_OK);
  EXPECT_EQ(log, std::vector<std::string>{"target"});
}

}  // namespace
