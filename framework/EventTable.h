// Static event tables: one per class that handles framework commands, observer
// events or messages. A table is an array: a Header entry, the class's entries
// in declaration order, an End entry. Each entry names its event by an id getter
// (FrameworkIds.h); the ids are taken from the getters on first use.
//
//   class MyWindow : public OWL::TWindow, public NUXCppEventHandler {
//     NUX_DECLARE_EVENT_TABLE(MyWindow, NUXEventHandlerBase);
//     void CmShow();
//     void CeShow(INUXCommandEnabler*& enabler);
//     bool MsgClose();                           // true: handled
//   };
//   NUX_BEGIN_EVENT_TABLE(MyWindow)
//     NUX_EV_COMMAND(DocObjIdClass<4>::Get, CmShow),
//     NUX_EV_COMMAND_ENABLE(DocObjIdClass<4>::Get, CeShow),
//     NUX_EV_MESSAGE(MsgIdClass<&GUID_OxaventDocObj, 11>::Get, 0xFFFF, MsgClose),
//   NUX_END_EVENT_TABLE();
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "framework/FrameworkIds.h"
#include "platform/host/NUXEvents.h"
#include "platform/host/NUXMessages.h"

enum NUXEventKind : std::uint8_t {
  kNUXEventEnd = 0,
  kNUXEventHeader = 1,
  kNUXEventCommand = 2,
  kNUXEventCommandEnable = 3,
  kNUXEventObserver = 4,
  kNUXEventMessage = 5,
  kNUXEventCommandDouble = 6,
  kNUXEventCommandInt = 7,
};

// Header flag: the table's ids are not (all) known yet.
inline constexpr std::uint8_t kNUXTableUnresolved = 2;
// Command match modes.
inline constexpr std::uint16_t kNUXMatchExact = 0;
inline constexpr std::uint16_t kNUXMatchRange = 1;

// An observer handler that takes this gets the event's record itself (null
// when there is none), for events whose record is written by the handler.
struct NUXEventData {
  void* data;
};

// What an event brings to its handler.
struct NUXEventCall {
  DWORD id = 0;
  INUXCommandEnabler** enabler = nullptr;  // CommandEnable
  void* data = nullptr;                    // CommandDouble/Int: the command's data; ObserverEvent: the record
  DWORD value = 0;                         // CommandDouble/Int
  ISubject* subject = nullptr;             // ObserverEvent
  IMessage* message = nullptr;             // Message
};

// Calls the entry's handler on the handler object (the subobject of the class
// that owns the table); answers the handler's status.
using NUXEventInvoker = LONG (*)(void* handlerObject, const NUXEventCall& call);

struct NUXEventTableEntry {
  std::uint8_t kind;
  std::uint8_t flags;       // Header only
  std::uint16_t matchMode;  // Command kinds: exact or range; Message: low 16 bits of the mask
  NUXIdGetter idGetter;
  NUXIdGetter idEndGetter;  // range end (matchMode kNUXMatchRange)
  // The resolved ids; 0 is no id and matches nothing. The getters are kept, so
  // an entry whose getter gave 0 asks again at the next resolution.
  DWORD id;
  DWORD idEnd;
  NUXEventInvoker invoker;
};

// Triggers: what an event looks for in a table.
class EventTrigger {
 public:
  virtual ~EventTrigger() = default;
  virtual NUXEventKind GetKind() const = 0;
  virtual bool Matches(const NUXEventTableEntry& entry) const = 0;
};

class CommandTrigger final : public EventTrigger {
 public:
  CommandTrigger(DWORD id, NUXEventKind kind) : m_id(id), m_kind(kind) {}
  NUXEventKind GetKind() const override { return m_kind; }
  bool Matches(const NUXEventTableEntry& e) const override {
    if (!e.id) return false;
    if (e.matchMode == kNUXMatchExact) return e.id == m_id;
    if (e.matchMode == kNUXMatchRange) return e.idEnd && e.id <= m_id && m_id < e.idEnd;
    return false;
  }

 private:
  DWORD m_id;
  NUXEventKind m_kind;
};

class ObserverEventTrigger final : public EventTrigger {
 public:
  explicit ObserverEventTrigger(DWORD id) : m_id(id) {}
  NUXEventKind GetKind() const override { return kNUXEventObserver; }
  bool Matches(const NUXEventTableEntry& e) const override { return e.id && e.id == m_id; }

 private:
  DWORD m_id;
};

class MsgEventTrigger final : public EventTrigger {
 public:
  MsgEventTrigger(DWORD id, DWORD flags) : m_id(id), m_flags(flags) {}
  NUXEventKind GetKind() const override { return kNUXEventMessage; }
  bool Matches(const NUXEventTableEntry& e) const override {
    if (!e.id) return false;
    DWORD mask = 0xFFFF0000u | e.matchMode;
    return (m_id & mask) == (e.id & mask);
  }
  DWORD GetFlags() const { return m_flags; }

 private:
  DWORD m_id;
  DWORD m_flags;
};

class TableEntryAction {
 public:
  virtual ~TableEntryAction() = default;
  virtual void Apply(const NUXEventTableEntry& entry) = 0;
};

// Registers every ObserverEvent id with the subject for the observer.
class RegisterAction final : public TableEntryAction {
 public:
  RegisterAction(ISubject* subject, IObserver* observer) : m_subject(subject), m_observer(observer) {}
  void Apply(const NUXEventTableEntry& e) override {
    if (e.kind == kNUXEventObserver && e.id && m_subject) m_subject->RegisterEvent(m_observer, e.id, 0);
  }

 private:
  ISubject* m_subject;
  IObserver* m_observer;
};

// ---- invokers ----------------------------------------------------------------------

namespace nuxdetail {

template <class R>
LONG StatusOf(R r) {
  if constexpr (std::is_same_v<R, bool>)
    return r ? 1 : 0;
  else
    return LONG(r);
}

template <class C, auto H, class... A>
LONG Call(void* object, A&&... args) {
  C* self = static_cast<C*>(object);
  using R = decltype((self->*H)(static_cast<A&&>(args)...));
  if constexpr (std::is_void_v<R>) {
    (self->*H)(static_cast<A&&>(args)...);
    return 0;
  } else {
    return StatusOf((self->*H)(static_cast<A&&>(args)...));
  }
}

// The layout of an observer event's record: the handler's arguments one after
// the other, each at its natural alignment.
template <class... A>
struct RecordLayout {
  static constexpr std::size_t Offset(std::size_t index) {
    constexpr std::size_t sizes[] = {sizeof(A)..., 0};
    constexpr std::size_t aligns[] = {alignof(A)..., 1};
    std::size_t at = 0;
    for (std::size_t i = 0; i < index; ++i) {
      at = (at + aligns[i] - 1) / aligns[i] * aligns[i];
      at += sizes[i];
    }
    return (at + aligns[index] - 1) / aligns[index] * aligns[index];
  }
};

template <class T>
T ReadField(const void* record, std::size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof(T));
  return value;
}

template <class M>
struct MemberTraits;
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...)> {
  using Args = void (*)(A...);
  static constexpr std::size_t kArity = sizeof...(A);
};
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...) const> : MemberTraits<R (C::*)(A...)> {};

template <class C, auto H, class... A, std::size_t... I>
LONG CallWithRecord(void* object, const void* record, void (*)(A...), std::index_sequence<I...>) {
  static_assert((std::is_trivially_copyable_v<std::decay_t<A>> && ...), "record fields are plain values");
  return Call<C, H>(object, ReadField<std::decay_t<A>>(record, RecordLayout<std::decay_t<A>...>::Offset(I))...);
}

template <class C, auto H>
LONG InvokeCommand(void* object, const NUXEventCall&) {
  return Call<C, H>(object);
}
template <class C, auto H>
LONG InvokeCommandEnable(void* object, const NUXEventCall& call) {
  return Call<C, H>(object, *call.enabler);
}
template <class C, auto H>
LONG InvokeCommandDouble(void* object, const NUXEventCall& call) {
  // The value arrives as an unsigned 32-bit number.
  return Call<C, H>(object, call.data, double(call.value));
}
template <class C, auto H>
LONG InvokeCommandInt(void* object, const NUXEventCall& call) {
  return Call<C, H>(object, call.data, call.value);
}
// A handler with arguments reads them from the event's record; without a
// record it is not called.
template <class C, auto H>
LONG InvokeObserver(void* object, const NUXEventCall& call) {
  using Traits = MemberTraits<std::remove_cv_t<decltype(H)>>;
  if constexpr (Traits::kArity == 0) {
    return Call<C, H>(object);
  } else if constexpr (std::is_same_v<typename Traits::Args, void (*)(NUXEventData)>) {
    return Call<C, H>(object, NUXEventData{call.data});
  } else {
    static_assert(Traits::kArity <= 4, "an event record has at most four fields");
    if (!call.data) return 0;
    return CallWithRecord<C, H>(object, call.data, typename Traits::Args{}, std::make_index_sequence<Traits::kArity>{});
  }
}
// handler() or handler(payload); its status: true (1) when it handled the message.
template <class C, auto H>
LONG InvokeMessage(void* object, const NUXEventCall& call) {
  using Traits = MemberTraits<std::remove_cv_t<decltype(H)>>;
  if constexpr (Traits::kArity == 0) {
    return Call<C, H>(object);
  } else {
    void* payload = nullptr;
    if (call.message) call.message->GetPayload(&payload);
    return Call<C, H>(object, payload);
  }
}

}  // namespace nuxdetail

// ---- entries -----------------------------------------------------------------------

constexpr NUXEventTableEntry NUXTableHeader() {
  return {kNUXEventHeader, kNUXTableUnresolved, 0, nullptr, nullptr, 0, 0, nullptr};
}
constexpr NUXEventTableEntry NUXTableEnd() { return {kNUXEventEnd, 0, 0, nullptr, nullptr, 0, 0, nullptr}; }

template <class C, auto H>
constexpr NUXEventTableEntry NUXCommandEntry(NUXIdGetter id) {
  return {kNUXEventCommand, 0, kNUXMatchExact, id, nullptr, 0, 0, &nuxdetail::InvokeCommand<C, H>};
}
// Commands with ids in [first, end).
template <class C, auto H>
constexpr NUXEventTableEntry NUXCommandRangeEntry(NUXIdGetter first, NUXIdGetter end) {
  return {kNUXEventCommand, 0, kNUXMatchRange, first, end, 0, 0, &nuxdetail::InvokeCommand<C, H>};
}
template <class C, auto H>
constexpr NUXEventTableEntry NUXCommandEnableEntry(NUXIdGetter id) {
  return {kNUXEventCommandEnable, 0, kNUXMatchExact, id, nullptr, 0, 0, &nuxdetail::InvokeCommandEnable<C, H>};
}
template <class C, auto H>
constexpr NUXEventTableEntry NUXCommandDoubleEntry(NUXIdGetter id) {
  return {kNUXEventCommandDouble, 0, kNUXMatchExact, id, nullptr, 0, 0, &nuxdetail::InvokeCommandDouble<C, H>};
}
template <class C, auto H>
constexpr NUXEventTableEntry NUXCommandIntEntry(NUXIdGetter id) {
  return {kNUXEventCommandInt, 0, kNUXMatchExact, id, nullptr, 0, 0, &nuxdetail::InvokeCommandInt<C, H>};
}
template <class C, auto H>
constexpr NUXEventTableEntry NUXObserverEntry(NUXIdGetter id) {
  return {kNUXEventObserver, 0, 0, id, nullptr, 0, 0, &nuxdetail::InvokeObserver<C, H>};
}
// mask: 0xFFFF the exact id; 0 any message of the id's class number.
template <class C, auto H>
constexpr NUXEventTableEntry NUXMessageEntry(NUXIdGetter id, std::uint16_t mask) {
  return {kNUXEventMessage, 0, mask, id, nullptr, 0, 0, &nuxdetail::InvokeMessage<C, H>};
}

// Inside the class: its table, and the lookups that search it before Base's
// (Base is NUXEventHandlerBase for a class that derives from no other owner).
#define NUX_DECLARE_EVENT_TABLE(Class, Base)                                                           \
 public:                                                                                              \
  using NUXTableOwner = Class;                                                                        \
  static NUXEventTableEntry s_eventTable[];                                                           \
  const NUXEventTableEntry* FindEntry(const EventTrigger& trigger, void** handlerObject) override {   \
    if (const NUXEventTableEntry* e = NUXEventHandlerBase::FindInTable(s_eventTable, trigger)) {      \
      *handlerObject = static_cast<Class*>(this);                                                     \
      return e;                                                                                       \
    }                                                                                                 \
    return Base::FindEntry(trigger, handlerObject);                                                   \
  }                                                                                                   \
  void ForEachEntry(TableEntryAction& action) override {                                              \
    NUXEventHandlerBase::ForEachInTable(s_eventTable, action);                                        \
    Base::ForEachEntry(action);                                                                       \
  }                                                                                                   \
                                                                                                      \
 private:

#define NUX_BEGIN_EVENT_TABLE(Class) NUXEventTableEntry Class::s_eventTable[] = { NUXTableHeader(),
#define NUX_END_EVENT_TABLE() NUXTableEnd() }

#define NUX_EV_COMMAND(getter, handler) NUXCommandEntry<NUXTableOwner, &NUXTableOwner::handler>(getter)
#define NUX_EV_COMMAND_RANGE(first, end, handler) \
  NUXCommandRangeEntry<NUXTableOwner, &NUXTableOwner::handler>(first, end)
#define NUX_EV_COMMAND_ENABLE(getter, handler) NUXCommandEnableEntry<NUXTableOwner, &NUXTableOwner::handler>(getter)
#define NUX_EV_COMMAND_DOUBLE(getter, handler) NUXCommandDoubleEntry<NUXTableOwner, &NUXTableOwner::handler>(getter)
#define NUX_EV_COMMAND_INT(getter, handler) NUXCommandIntEntry<NUXTableOwner, &NUXTableOwner::handler>(getter)
#define NUX_EV_OBSERVER(getter, handler) NUXObserverEntry<NUXTableOwner, &NUXTableOwner::handler>(getter)
#define NUX_EV_MESSAGE(getter, mask, handler) NUXMessageEntry<NUXTableOwner, &NUXTableOwner::handler>(getter, mask)
