/*
 * Finds the table entry for a command, message or observer event and calls its handler. Each entry
 * point wraps the event in a trigger, FindEntry returns the entry with the object to call, and the
 * entry's invoker gets a NUXEventCall holding the values of that event. Ids come from getters that
 * may not know them yet, so both table walks resolve the table first. The FindEntry and
 * ForEachEntry given here know no entries.
 */
#include "framework/EventHandlerBase.h"

#include <vector>

const NUXEventTableEntry* NUXEventHandlerBase::FindEntry(const EventTrigger&, void** handlerObject) {
  if (handlerObject) *handlerObject = nullptr;
  return nullptr;
}

void NUXEventHandlerBase::ForEachEntry(TableEntryAction&) {}

LONG NUXEventHandlerBase::HandleMessage(IMessage* message) { return DispatchMessage(message); }

// The first entry is a header whose flag says that ids are still open. An id of 0 counts as not
// known yet: if two getters give 0 and 500, both values are stored but the flag stays, and the
// next search asks both again.
void NUXEventHandlerBase::ResolveTable(NUXEventTableEntry* table) {
  if (!(table[0].flags & kNUXTableUnresolved)) return;
  struct Ids {
    DWORD id;
    DWORD idEnd;
  };
  // Ids are collected before the table is touched, so an exception from a getter or the vector
  // leaves it unchanged.
  std::vector<Ids> ids;
  bool complete = true;
  for (const NUXEventTableEntry* e = table + 1; e->kind != kNUXEventEnd; ++e) {
    // Starts from the stored values, which kinds without a getter keep.
    Ids v{e->id, e->idEnd};
    switch (e->kind) {
      case kNUXEventCommand:
      case kNUXEventCommandEnable:
      case kNUXEventCommandDouble:
      case kNUXEventCommandInt:
        v.id = e->idGetter ? e->idGetter() : 0;
        if (e->matchMode == kNUXMatchRange) v.idEnd = e->idEndGetter ? e->idEndGetter() : 0;
        if (!v.id || (e->matchMode == kNUXMatchRange && !v.idEnd)) complete = false;
        break;
      case kNUXEventObserver:
      case kNUXEventMessage:
        v.id = e->idGetter ? e->idGetter() : 0;
        if (!v.id) complete = false;
        break;
      default:
        break;
    }
    ids.push_back(v);
  }
  std::size_t i = 0;
  for (NUXEventTableEntry* e = table + 1; e->kind != kNUXEventEnd; ++e, ++i) {
    e->id = ids[i].id;
    e->idEnd = ids[i].idEnd;
  }
  if (complete) table[0].flags = std::uint8_t(table[0].flags & ~kNUXTableUnresolved);
}

const NUXEventTableEntry* NUXEventHandlerBase::FindInTable(NUXEventTableEntry* table, const EventTrigger& trigger) {
  ResolveTable(table);
  const NUXEventKind kind = trigger.GetKind();
  // The first match wins, so the order of entries matters when two fit the same trigger.
  for (const NUXEventTableEntry* e = table + 1; e->kind != kNUXEventEnd; ++e)
    if (e->kind == kind && trigger.Matches(*e)) return e;
  return nullptr;
}

void NUXEventHandlerBase::ForEachInTable(NUXEventTableEntry* table, TableEntryAction& action) {
  ResolveTable(table);
  // Unlike FindInTable this starts at the header entry, so an action must cope with it.
  for (const NUXEventTableEntry* e = table; e->kind != kNUXEventEnd; ++e) action.Apply(*e);
}

LONG NUXEventHandlerBase::ExecuteCommand(DWORD id) {
  void* object = nullptr;
  const NUXEventTableEntry* e = FindEntry(CommandTrigger(id, kNUXEventCommand), &object);
  // 1 means no entry and 0 means done, the reverse of DispatchMessage.
  if (!e) return 1;
  NUXEventCall call;
  call.id = id;
  e->invoker(object, call);
  return 0;
}

LONG NUXEventHandlerBase::UpdateCommand(DWORD id, INUXCommandEnabler* enabler) {
  void* object = nullptr;
  if (const NUXEventTableEntry* e = FindEntry(CommandTrigger(id, kNUXEventCommandEnable), &object)) {
    NUXEventCall call;
    call.id = id;
    call.enabler = &enabler;
    e->invoker(object, call);
    return 0;
  }
  // A command that has a handler but no enable entry of its own is simply enabled.
  if (FindEntry(CommandTrigger(id, kNUXEventCommand), &object)) {
    if (enabler) enabler->Enable(VARIANT_TRUE);
    return 0;
  }
  return 1;
}

LONG NUXEventHandlerBase::ExecuteCommandValue(DWORD id, DWORD kind, void* data, DWORD value) {
  // The number is cast to an entry kind below, so other kinds are turned away first.
  if (kind != kNUXEventCommandDouble && kind != kNUXEventCommandInt) return 1;
  void* object = nullptr;
  const NUXEventTableEntry* e = FindEntry(CommandTrigger(id, NUXEventKind(kind)), &object);
  if (!e) return 1;
  NUXEventCall call;
  call.id = id;
  call.data = data;
  call.value = value;
  return e->invoker(object, call);
}

LONG NUXEventHandlerBase::DispatchMessage(IMessage* message) {
  if (!message) return 0;
  // Preset so that a getter that writes nothing leaves 0.
  DWORD id = 0;
  DWORD flags = 0;
  message->GetId(&id);
  message->GetFlags(&flags);
  // Set before the lookup, so it is current when the handler runs and changes even if no entry
  // matches.
  m_lastMessageFlags = flags;
  void* object = nullptr;
  const NUXEventTableEntry* e = FindEntry(MsgEventTrigger(id, flags), &object);
  if (!e) return 0;
  NUXEventCall call;
  call.id = id;
  call.message = message;
  // A handler that returns 0 leaves the message unhandled, just as if there were no entry.
  return e->invoker(object, call) ? 1 : 0;
}

bool NUXEventHandlerBase::InvokeObserverEvent(ISubject* subject, DWORD eventId, void* data) {
  void* object = nullptr;
  const NUXEventTableEntry* e = FindEntry(ObserverEventTrigger(eventId), &object);
  if (!e) return false;
  NUXEventCall call;
  call.id = eventId;
  call.subject = subject;
  call.data = data;
  e->invoker(object, call);
  // Reports that an entry was found; the handler's own result is dropped.
  return true;
}
