// The base of every class that owns an event table: finds the entry answering
// an event and calls its handler. Handler results: commands answer 0 when an
// entry ran and 1 when none exists; messages answer 1 when an entry handled
// the message (its handler returned true) and 0 otherwise.
#pragma once

#include "framework/EventTable.h"

class NUXEventHandlerBase {
 public:
  NUXEventHandlerBase() = default;
  NUXEventHandlerBase(const NUXEventHandlerBase&) = delete;
  NUXEventHandlerBase& operator=(const NUXEventHandlerBase&) = delete;

  // The entry answering the trigger, and the object whose member its handler is;
  // the base has no table.
  virtual const NUXEventTableEntry* FindEntry(const EventTrigger& trigger, void** handlerObject);
  // Applies the action to the entries of every table, own first.
  virtual void ForEachEntry(TableEntryAction& action);
  virtual LONG HandleMessage(IMessage* message);

  // Takes every entry's ids from its getters. Nothing is written until every
  // getter has answered, so a getter that throws leaves the table as it was;
  // while any getter answers 0 the table stays unresolved and is resolved
  // again at the next lookup.
  static void ResolveTable(NUXEventTableEntry* table);
  // The first entry of the trigger's kind that matches, in table order.
  static const NUXEventTableEntry* FindInTable(NUXEventTableEntry* table, const EventTrigger& trigger);
  // Every entry from the Header up to the End (not included).
  static void ForEachInTable(NUXEventTableEntry* table, TableEntryAction& action);

  LONG ExecuteCommand(DWORD id);
  // A CommandEnable entry answers the query; failing that, a Command entry for
  // the id enables the command; with neither the enabler is left alone and 1
  // is returned.
  LONG UpdateCommand(DWORD id, INUXCommandEnabler* enabler);
  // kind 6 or 7; the handler's result, 1 when there is no entry.
  LONG ExecuteCommandValue(DWORD id, DWORD kind, void* data, DWORD value);
  LONG DispatchMessage(IMessage* message);
  // Calls the entry for the observer event, if any; true when one ran.
  bool InvokeObserverEvent(ISubject* subject, DWORD eventId, void* data);

  // The flags of the message being dispatched.
  DWORD GetLastMessageFlags() const { return m_lastMessageFlags; }

 protected:
  virtual ~NUXEventHandlerBase() = default;

  DWORD m_lastMessageFlags = 0;
};
