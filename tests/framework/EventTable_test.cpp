// Static event tables: resolution, lookup order, command enabling, message masks
// and observer records. Tables are resolved once per process, so every table
// here belongs to a class of this file and uses GUIDs of its own.
#include "framework/EventHandlerBase.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/framework/NuxHooks.h"
#include "tests/framework/TestHandlers.h"

namespace {

// Late's test needs the first lookups of its class number to fail, so kLate is used by nothing
// else here.
constexpr GUID kTable = win32::GuidFromString("{6F1C0002-0000-4000-8000-00000000B001}");
constexpr GUID kOtherClass = win32::GuidFromString("{6F1C0002-0000-4000-8000-00000000B002}");
constexpr GUID kLate = win32::GuidFromString("{6F1C0002-0000-4000-8000-00000000B003}");

template <DWORD N>
DWORD Id() {
  return MsgIdClass<&kTable, N>::Get();
}

// The members stand in the order and with the types of OnCounted's parameters, because the table
// reads the arguments out of an untyped record. {3, 42.0} arrives as count 3 and value 42.
struct EventRecord {
  int count;
  double value;
};

class Owner : public NUXEventHandlerBase {
  NUX_DECLARE_EVENT_TABLE(Owner, NUXEventHandlerBase)
 public:
  std::vector<std::string> calls;

  void CmOne() { calls.push_back("one"); }
  void CmOneAgain() { calls.push_back("one again"); }
  void CeTwo(INUXCommandEnabler*& enabler) {
    calls.push_back("enable two");
    enabler->Enable(VARIANT_FALSE);
  }
  void CmThree() { calls.push_back("three"); }
  void CmRange() { calls.push_back("range"); }
  // The returned value becomes the result of ExecuteCommandValue, here 5. CmInt below returns
  // nothing and yields 0.
  LONG CmDouble(void* data, double value) {
    calls.push_back("double " + std::to_string(int(value)) + (data ? " data" : ""));
    return 5;
  }
  void CmInt(void*, DWORD value) { calls.push_back("int " + std::to_string(value)); }
  bool MsgExact() {
    calls.push_back("exact");
    return true;
  }
  bool MsgAnyOfClass() {
    calls.push_back("any of class");
    return handleAny;
  }
  void OnCounted(int count, double value) {
    calls.push_back("counted " + std::to_string(count) + " " + std::to_string(int(value)));
  }
  void OnPlain() { calls.push_back("plain"); }

  bool handleAny = true;
};

// Order matters: of the two entries for Id<1> the first is used. The header and these eleven
// entries make the 12 that a later test counts, so adding an entry here changes that number.
NUX_BEGIN_EVENT_TABLE(Owner)
  NUX_EV_COMMAND(Id<1>, CmOne),
  NUX_EV_COMMAND(Id<1>, CmOneAgain),
  NUX_EV_COMMAND_ENABLE(Id<2>, CeTwo),
  NUX_EV_COMMAND(Id<3>, CmThree),
  NUX_EV_COMMAND_RANGE(Id<100>, Id<110>, CmRange),
  NUX_EV_COMMAND_DOUBLE(Id<20>, CmDouble),
  NUX_EV_COMMAND_INT(Id<21>, CmInt),
  NUX_EV_MESSAGE(Id<30>, 0xFFFF, MsgExact),
  NUX_EV_MESSAGE((MsgIdClass<&kOtherClass, 0>::Get), 0, MsgAnyOfClass),
  NUX_EV_OBSERVER(Id<40>, OnCounted),
  NUX_EV_OBSERVER(Id<41>, OnPlain),
NUX_END_EVENT_TABLE();

class Derived : public Owner {
  NUX_DECLARE_EVENT_TABLE(Derived, Owner)
 public:
  void CmOneDerived() { calls.push_back("one derived"); }
};

NUX_BEGIN_EVENT_TABLE(Derived)
  NUX_EV_COMMAND(Id<1>, CmOneDerived),
NUX_END_EVENT_TABLE();

class Empty : public NUXEventHandlerBase {
  NUX_DECLARE_EVENT_TABLE(Empty, NUXEventHandlerBase)
};
NUX_BEGIN_EVENT_TABLE(Empty)
NUX_END_EVENT_TABLE();

// Collects the kind of each visited entry in order, which shows both the extent of a walk and the
// sequence of the tables.
class Counter : public TableEntryAction {
 public:
  void Apply(const NUXEventTableEntry& e) override { kinds.push_back(e.kind); }
  std::vector<int> kinds;
};

TEST(EventTable, OnlyHeaderAndEndResolvesAndAnswersNothing) {
  Empty empty;
  // Holds only while nothing has used this table, since the first lookup resolves it for the rest
  // of the process.
  EXPECT_TRUE(Empty::s_eventTable[0].flags & kNUXTableUnresolved);
  // The two families of calls answer in opposite senses: for commands 0 is handled and 1 is not
  // found, for DispatchMessage 1 is handled and 0 is not.
  EXPECT_EQ(empty.ExecuteCommand(Id<1>()), 1);
  EXPECT_FALSE(Empty::s_eventTable[0].flags & kNUXTableUnresolved);
  nuxtest::TestEnabler enabler;
  EXPECT_EQ(empty.UpdateCommand(Id<1>(), &enabler), 1);
  auto message = nuxtest::MakeMessage(Id<30>());
  EXPECT_EQ(empty.DispatchMessage(message.Get()), 0);
  EXPECT_FALSE(empty.InvokeObserverEvent(nullptr, Id<40>(), nullptr));
  Counter counter;
  empty.ForEachEntry(counter);
  // The header is visited but the end marker is not.
  EXPECT_EQ(counter.kinds, std::vector<int>{kNUXEventHeader});
}

TEST(EventTable, CommandsFirstEntryWinsAndRangesAreHalfOpen) {
  Owner owner;
  EXPECT_EQ(owner.ExecuteCommand(Id<1>()), 0);
  EXPECT_EQ(owner.ExecuteCommand(Id<3>()), 0);
  EXPECT_EQ(owner.ExecuteCommand(Id<100>()), 0);
  // The range runs from 100 up to but not including 110, so 109 is the last id inside and 110
  // finds nothing.
  EXPECT_EQ(owner.ExecuteCommand(Id<109>()), 0);
  EXPECT_EQ(owner.ExecuteCommand(Id<110>()), 1);
  EXPECT_EQ(owner.ExecuteCommand(Id<4>()), 1);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"one", "three", "range", "range"}));
}

// An enable entry decides the state itself. Failing that, a command that can be executed counts as
// enabled, and the handler must not run merely because its state was asked.
TEST(EventTable, CommandStateFromEnableEntryElseFromCommandEntry) {
  Owner owner;
  struct Case {
    DWORD id;
    LONG result;
    std::vector<VARIANT_BOOL> enables;
    std::vector<std::string> calls;
  } cases[] = {
      {Id<2>(), 0, {VARIANT_FALSE}, {"enable two"}},  // its own enable entry answers
      {Id<3>(), 0, {VARIANT_TRUE}, {}},               // only a Command entry: enabled
      {Id<5>(), 1, {}, {}},                           // neither: untouched
  };
  for (const Case& c : cases) {
    nuxtest::TestEnabler enabler;
    owner.calls.clear();
    EXPECT_EQ(owner.UpdateCommand(c.id, &enabler), c.result) << std::hex << c.id;
    EXPECT_EQ(enabler.enables, c.enables) << std::hex << c.id;
    EXPECT_EQ(enabler.texts, 0);
    EXPECT_EQ(owner.calls, c.calls) << std::hex << c.id;
  }
}

TEST(EventTable, CommandsWithAValue) {
  Owner owner;
  int data = 0;
  EXPECT_EQ(owner.ExecuteCommandValue(Id<20>(), kNUXCommandDouble, &data, 7), 5);
  EXPECT_EQ(owner.ExecuteCommandValue(Id<21>(), kNUXCommandInt, nullptr, 9), 0);
  // The kind must match as well as the id: Id<21> is an int entry, so asking for a double finds
  // nothing and CmInt is not called.
  EXPECT_EQ(owner.ExecuteCommandValue(Id<21>(), kNUXCommandDouble, nullptr, 9), 1);  // wrong kind
  EXPECT_EQ(owner.ExecuteCommandValue(Id<21>(), kNUXEventCommand, nullptr, 9), 1);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"double 7 data", "int 9"}));
}

TEST(EventTable, MessagesUnderTheirMasks) {
  Owner owner;
  // With n as 0 the low 16 bits are clear, so the rows below can put any number there and stay in
  // the same class.
  const DWORD otherClass = MsgIdClass<&kOtherClass, 0>::Get();
  struct Case {
    DWORD id;
    LONG handled;
    const char* call;
  } cases[] = {
      {Id<30>(), 1, "exact"},
      {Id<31>(), 0, nullptr},                   // same class, other n: the exact entry does not match
      {otherClass | 0x1234, 1, "any of class"},  // mask 0: any message of the class
      {otherClass, 1, "any of class"},
  };
  for (const Case& c : cases) {
    owner.calls.clear();
    auto message = nuxtest::MakeMessage(c.id, 0x40);
    EXPECT_EQ(owner.DispatchMessage(message.Get()), c.handled) << std::hex << c.id;
    EXPECT_EQ(owner.GetLastMessageFlags(), 0x40u);
    EXPECT_EQ(owner.calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
  }
  // A handler that answers false has not handled the message.
  owner.handleAny = false;
  auto message = nuxtest::MakeMessage(otherClass | 1);
  EXPECT_EQ(owner.DispatchMessage(message.Get()), 0);
}

TEST(EventTable, ObserverEventsReadTheirRecordAndSkipAMissingOne) {
  Owner owner;
  EventRecord record{3, 42.0};
  EXPECT_TRUE(owner.InvokeObserverEvent(nullptr, Id<40>(), &record));
  // True means that an entry was found, not that the handler ran. OnCounted needs a record and is
  // skipped, so the list at the end has one counted call and not two.
  EXPECT_TRUE(owner.InvokeObserverEvent(nullptr, Id<40>(), nullptr));  // found, but nothing to read
  EXPECT_TRUE(owner.InvokeObserverEvent(nullptr, Id<41>(), nullptr));
  EXPECT_FALSE(owner.InvokeObserverEvent(nullptr, Id<42>(), &record));
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"counted 3 42", "plain"}));
}

TEST(EventTable, ADerivedTableIsSearchedBeforeItsBase) {
  Derived derived;
  EXPECT_EQ(derived.ExecuteCommand(Id<1>()), 0);
  EXPECT_EQ(derived.ExecuteCommand(Id<3>()), 0);  // from the base table
  EXPECT_EQ(derived.calls, (std::vector<std::string>{"one derived", "three"}));
  Counter counter;
  derived.ForEachEntry(counter);
  // Two from Derived and twelve from Owner make 14, with the base's header visited again in third
  // place.
  ASSERT_EQ(counter.kinds.size(), 2u + 12u);  // own header and entry, then the base's
  EXPECT_EQ(counter.kinds[0], kNUXEventHeader);
  EXPECT_EQ(counter.kinds[1], kNUXEventCommand);
  EXPECT_EQ(counter.kinds[2], kNUXEventHeader);
}

// ---- resolution failures -----------------------------------------------------------

int g_throws = 0;
// Fails as many times as g_throws says and then gives its id, so one test can see both a failed
// resolution and the retry.
DWORD ThrowingId() {
  if (g_throws > 0) {
    --g_throws;
    throw std::runtime_error("registry gone");
  }
  return 0x7F010002;
}

class Throwing : public NUXEventHandlerBase {
  NUX_DECLARE_EVENT_TABLE(Throwing, NUXEventHandlerBase)
 public:
  int first = 0;
  int second = 0;
  void CmFirst() { ++first; }
  void CmSecond() { ++second; }
};
// The entry with the working getter comes first on purpose. Had ids been stored one by one, it
// would already be written when the second getter throws.
NUX_BEGIN_EVENT_TABLE(Throwing)
  NUX_EV_COMMAND(FixedIdClass<0x7F010001>::Get, CmFirst),
  NUX_EV_COMMAND(ThrowingId, CmSecond),
NUX_END_EVENT_TABLE();

TEST(EventTable, AGetterThatThrowsLeavesTheTableUntouched) {
  Throwing t;
  g_throws = 1;
  // The command asked for has a working getter, yet the call throws, because the table is resolved
  // as a whole before it is searched.
  EXPECT_THROW(t.ExecuteCommand(0x7F010001), std::runtime_error);
  EXPECT_TRUE(Throwing::s_eventTable[0].flags & kNUXTableUnresolved);
  EXPECT_EQ(Throwing::s_eventTable[1].id, 0u);  // nothing half written
  // The single throw is used up, so this call resolves the table afresh and both commands work.
  EXPECT_EQ(t.ExecuteCommand(0x7F010001), 0);
  EXPECT_EQ(t.ExecuteCommand(0x7F010002), 0);
  EXPECT_EQ(t.first, 1);
  EXPECT_EQ(t.second, 1);
  EXPECT_FALSE(Throwing::s_eventTable[0].flags & kNUXTableUnresolved);
}

class Late : public NUXEventHandlerBase {
  NUX_DECLARE_EVENT_TABLE(Late, NUXEventHandlerBase)
 public:
  int runs = 0;
  void CmLate() { ++runs; }
};
NUX_BEGIN_EVENT_TABLE(Late)
  NUX_EV_COMMAND((MsgIdClass<&kLate, 1>::Get), CmLate),
NUX_END_EVENT_TABLE();

TEST(EventTable, AnEntryWithoutAnIdMatchesNothingAndIsResolvedAgainLater) {
  nuxtest::Library();
  Late late;
  // The two calls that follow each try to resolve the table and each use up one refusal, so the
  // third attempt succeeds.
  nuxtest::RefuseClassNumbers(2);  // one refusal per lookup
  EXPECT_EQ(late.ExecuteCommand(0), 1);  // id 0 is no id
  // While the class number is refused, the entry must not fall back to its n of 1, or this call
  // would run CmLate.
  EXPECT_EQ(late.ExecuteCommand(1), 1);  // nor is the small number alone
  EXPECT_TRUE(Late::s_eventTable[0].flags & kNUXTableUnresolved);
  EXPECT_EQ(late.runs, 0);
  EXPECT_EQ(late.ExecuteCommand(MsgIdClass<&kLate, 1>::Get()), 0);
  EXPECT_EQ(late.runs, 1);
  EXPECT_FALSE(Late::s_eventTable[0].flags & kNUXTableUnresolved);
}

}  // namespace
