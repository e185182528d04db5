// The document's menu commands, their enable queries, the Windows drop-down,
// the automation messages and the storing of its settings with the host
// document, driven through the interfaces the host calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/services/HostMessage.h"
#include "platform/host/NUXViews.h"
#include "platform/host/TarvikDocEvents.h"
#include "platform/win32/menu.h"
#include "tests/engine/DocFixture.h"
#include "tests/framework/NuxHooks.h"
#include "tests/support/command_enabler.h"

namespace {

using doctest::DocTest;

using Enabler = oxtest::CommandEnabler;

// The host's side of the document's messages: records each one and, when
// told, passes it back to the document, as the host routes messages to every
// handler of the document.
class HostHandler final : public IMessageHandler {
 public:
  // A copy of what the message held, so a test can look at it after the message is gone.
  // hasPayload tells a zeroed payload from one that was really sent.
  struct Seen {
    DWORD id;
    DWORD flags;
    NUXViewMessagePayload payload;
    bool hasPayload;
  };
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The handler is a member of the fixture, so the reference counts are constants and Release
  // never deletes it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // Recording comes before passing back, so an automation message stands ahead of the messages it
  // causes. Those arrive in nested calls that may grow seen, which is harmless because s is a
  // local copy.
  LONG STDMETHODCALLTYPE HandleMessage(IMessage* message) override {
    Seen s{};
    message->GetId(&s.id);
    message->GetFlags(&s.flags);
    void* payload = nullptr;
    message->GetPayload(&payload);
    s.hasPayload = payload != nullptr;
    // Holds only for messages whose payload is a NUXViewMessagePayload; another kind sent to this
    // handler would be misread.
    if (payload) s.payload = *static_cast<NUXViewMessagePayload*>(payload);
    seen.push_back(s);
    if (back) back->HandleMessage(message);
    return 1;
  }
  HRESULT STDMETHODCALLTYPE AddListener(IMessageHandler*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RemoveListener(IMessageHandler*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetOwner(IMessageHandler*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetOwner(IMessageHandler** owner) override {
    if (owner) *owner = this;
    return S_OK;
  }
  std::vector<Seen> seen;
  // While null, messages are recorded but not routed on. Tests of Open and Close All must set it,
  // or only the first message would arrive.
  IMessageHandler* back = nullptr;  // borrowed
};

// Command and Message build their ids alike but number different things: Command(7) and Message(1)
// both show the Log Window, whose view class is 3. Views therefore sit at command k + 4 and
// message k - 2 for view class k.
DWORD Command(DWORD n) { return DocObjIdClass<0>::Get() | n; }
DWORD Message(DWORD n) { return DocObjIdClass<0>::Get() | n; }
DWORD ViewClass(DWORD k) { return ViewObjIdClass<0>::Get() | k; }

class CommandTest : public DocTest {
 protected:
  // The recording is filled before the document is made. Making hostHandler the owner is what lets
  // the tests see the messages the document sends.
  void SetUp() override {
    DocTest::SetUp();
    GasChannels(L"\u00B0C", 3000);
    MakeDoc();
    Doc()->QueryInterface(uuidof<INUXCommandHandler>(), reinterpret_cast<void**>(commands.Out()));
    Doc()->QueryInterface(uuidof<IMessageHandler>(), reinterpret_cast<void**>(handler.Out()));
    ASSERT_TRUE(commands && handler);
    handler->SetOwner(&hostHandler);
  }
  // The interface pointers refer to the document, so they are dropped before the base class takes
  // its setup down.
  void TearDown() override {
    commands.Release();
    handler.Release();
    DocTest::TearDown();
  }
  // Uses a fresh enabler for each query, so one command's state can't carry over to the next.
  int State(DWORD n) {
    Enabler e;
    EXPECT_EQ(commands->UpdateState(Command(n), &e), S_OK) << "command " << n;
    return e.State();
  }
  // Delivers straight to the document, bypassing hostHandler; seen therefore holds only what the
  // document itself sends out.
  LONG Send(DWORD n) {
    ReleaseInterfacePtr<host::HostMessage> m;
    m.Attach(host::HostMessage::Create(Message(n)));
    return handler->HandleMessage(m.Get());
  }

  ReleaseInterfacePtr<INUXCommandHandler> commands;
  ReleaseInterfacePtr<IMessageHandler> handler;
  HostHandler hostHandler;
};

// Settings 1, Print Report 2, Calibration 3, Windows 4, Open/Close All 5 and 6,
// the views 7 to 15, Calculate 16, Help 17.
TEST_F(CommandTest, EnableQueriesFollowTheModuleTheSelectionAndTheSampling) {
  struct Case {
    const char* state;
    bool enabled, selection, prepared;
    int samplerState;
    int settings, print, calibration, windows, views, calculate, help;
  };
  const Case cases[] = {
      {"off", false, true, false, 1, 1, 0, 0, 1, 0, 0, 1},
      {"on, no selection", true, false, false, 1, 1, 1, 1, 1, 1, 0, 1},
      {"on, selection", true, true, false, 1, 1, 1, 1, 1, 1, 1, 1},
      {"on, host cannot sample", true, true, false, 0, 1, 1, 0, 1, 1, 1, 1},
      {"sampling prepared", true, true, true, 1, 0, 1, 0, 1, 1, 1, 1},
      {"off, sampling prepared", false, false, true, 1, 0, 0, 0, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Settings().enabled = c.enabled;
    if (c.selection)
      host->SetSelection({0, 0}, {3000, 0});
    else
      host->ClearSelection();
    host->SetSamplerState(c.samplerState);
    // Must be paired with AfterStopSampling below, or the prepared state would leak into the next
    // case.
    if (c.prepared) Doc()->BeforeStartSampling(0);
    EXPECT_EQ(State(1), c.settings);
    EXPECT_EQ(State(2), c.print);
    EXPECT_EQ(State(3), c.calibration);
    EXPECT_EQ(State(4), c.windows);
    for (DWORD n = 5; n <= 15; ++n) EXPECT_EQ(State(n), c.views) << "command " << n;
    EXPECT_EQ(State(16), c.calculate);
    EXPECT_EQ(State(17), c.help);
    if (c.prepared) Doc()->AfterStopSampling(0);
  }
}

TEST_F(CommandTest, ShowMessagesAskForOneViewEach) {
  Settings().enabled = true;
  for (DWORD n = 1; n <= 9; ++n) EXPECT_EQ(Send(n), 1) << "message " << n;
  ASSERT_EQ(commands->Execute(Command(7)), S_OK);   // Log Window
  ASSERT_EQ(commands->Execute(Command(15)), S_OK);  // VE(BTPS) vs Time
  // Nine messages and two commands, each asking for a single view.
  ASSERT_EQ(hostHandler.seen.size(), 11u);
  for (std::size_t i = 0; i < 11; ++i) {
    const auto& s = hostHandler.seen[i];
    // Entries 0 to 8 come from messages 1 to 9 and map to view classes 3 to 11. Entries 9 and 10
    // come from commands 7 and 15, which are classes 3 and 11 again.
    const DWORD k = i < 9 ? DWORD(3 + i) : i == 9 ? 3 : 11;
    EXPECT_EQ(s.id, kShowViewMsg);
    EXPECT_EQ(s.flags, 0u);
    ASSERT_TRUE(s.hasPayload);
    EXPECT_EQ(s.payload.kind, kNUXPayloadViewClassId);
    EXPECT_EQ(s.payload.value, ViewClass(k)) << "message " << i;
  }
}

// Open and Close All Windows send the automation messages, which come back to
// the document through the host; nine show (log first) or close messages follow.
TEST_F(CommandTest, AllWindowsGoThroughTheirMessages) {
  hostHandler.back = handler.Get();
  ASSERT_EQ(commands->Execute(Command(5)), S_OK);
  // One automation message and the nine show messages it leads to. Had the show messages caused
  // more when routed back, the count would be higher.
  ASSERT_EQ(hostHandler.seen.size(), 10u);
  EXPECT_EQ(hostHandler.seen[0].id, Message(10));
  EXPECT_FALSE(hostHandler.seen[0].hasPayload);
  for (DWORD k = 3; k <= 11; ++k) {
    // Index 0 is the automation message, so view class 3 is found at index 1 and class 11 at index
    // 9. The flags are 1 here, against 0 when a single view is asked for.
    const auto& s = hostHandler.seen[k - 2];
    EXPECT_EQ(s.id, kShowViewMsg);
    EXPECT_EQ(s.flags, 1u);
    EXPECT_EQ(s.payload.kind, kNUXPayloadViewClassId);
    EXPECT_EQ(s.payload.value, ViewClass(k));
  }

  hostHandler.seen.clear();
  ASSERT_EQ(commands->Execute(Command(6)), S_OK);  // no views open: nine all the same
  ASSERT_EQ(hostHandler.seen.size(), 10u);
  EXPECT_EQ(hostHandler.seen[0].id, Message(11));
  for (DWORD k = 3; k <= 11; ++k) {
    const auto& s = hostHandler.seen[k - 2];
    EXPECT_EQ(s.id, kCloseViewMsg);
    EXPECT_EQ(s.flags, 1u);
    // Closing carries the view class in the 64-bit payload kind, unlike showing, so the two can't
    // be checked alike.
    EXPECT_EQ(s.payload.kind, kNUXPayloadViewClassId64);
    EXPECT_EQ(s.payload.value, ULONGLONG(ViewClass(k)));
  }
}

TEST_F(CommandTest, NothingIsSentOnceDetached) {
  Doc()->Detach();
  // Message 10 would normally lead to nine show messages. After Detach it is still answered with
  // 1, but nothing goes out.
  EXPECT_EQ(Send(10), 1);
  EXPECT_TRUE(hostHandler.seen.empty());
}

TEST_F(CommandTest, WindowsDropDownIsRefilledAndGreyedWhileOff) {
  HMENU menu = CreatePopupMenu();
  // An item that has to disappear: the count of 12 below fails if filling only appends. The second
  // pass checks the same against the document's own items.
  AppendMenuW(menu, MF_STRING, 77, L"left over");
  // The order matters, because the module must be left on for the choices tested after the loop.
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    Settings().enabled = on;
    ASSERT_EQ(commands->ExecuteWithArgument(Command(4), kNUXCommandDouble, menu, 0), S_OK);
    const wchar_t* texts[] = {L"Open All Windows", L"Close All Windows", nullptr,          L"Log Window",
                              L"VE(BTPS) vs VO2",  L"VE(BTPS) vs VCO2",  L"VCO2 vs VO2",    L"RER vs Time",
                              L"REE vs Time",      L"VO2 vs Time",       L"VCO2 vs Time",   L"VE(BTPS) vs Time"};
    ASSERT_EQ(GetMenuItemCount(menu), 12);
    for (int i = 0; i < 12; ++i) {
      // Item ids equal positions, the separator at 2 included, so the id of a choice is enough to
      // identify its entry.
      EXPECT_EQ(GetMenuItemID(menu, i), UINT(i));
      const UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
      EXPECT_EQ((state & MF_GRAYED) != 0, !on) << i;
      EXPECT_EQ((state & MF_SEPARATOR) != 0, texts[i] == nullptr) << i;
      if (texts[i]) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, UINT(i), text, 64, MF_BYPOSITION);
        EXPECT_STREQ(text, texts[i]);
      }
    }
  }
  DestroyMenu(menu);

  // The same command now gets an item number instead of a menu handle, and the argument kind tells
  // the two uses apart. Routing back is needed for items 0 and 1 to produce their nine further
  // messages.
  hostHandler.back = handler.Get();
  struct Choice {
    DWORD item;
    std::size_t messages;
    DWORD first;
  };
  // Item 2 is the separator and 12 lies past the end, so neither sends anything. Items 3 and 11
  // are the first and last view and send one message each; 0 and 1 send ten.
  for (const Choice& c : {Choice{2, 0, 0}, Choice{12, 0, 0}, Choice{3, 1, kShowViewMsg},
                          Choice{11, 1, kShowViewMsg}, Choice{0, 10, Message(10)}, Choice{1, 10, Message(11)}}) {
    SCOPED_TRACE(c.item);
    hostHandler.seen.clear();
    EXPECT_EQ(commands->ExecuteWithArgument(Command(4), kNUXCommandInt, nullptr, c.item), S_OK);
    ASSERT_EQ(hostHandler.seen.size(), c.messages);
    if (c.messages) {
      EXPECT_EQ(hostHandler.seen[0].id, c.first);
    }
    if (c.first == kShowViewMsg) {
      // For the views the item number is also the view class number, with no offset.
      EXPECT_EQ(hostHandler.seen[0].payload.value, ViewClass(c.item));
    }
  }
}

TEST_F(CommandTest, CalculateCommandAndMessageComputeTheSelection) {
  Settings().enabled = true;
  // The selection spans 30 s, so 10 s windows give three rows.
  Settings().averagingTime = 10;
  host->SetSelection({0, 0}, {3000, 0});
  EXPECT_EQ(Send(0), 1);
  EXPECT_EQ(Rows(), 3);
  // Empties the table, so the three rows after the command can't be left over from the message.
  Doc()->BuildResultTable(false);
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(commands->Execute(Command(16)), S_OK);
  EXPECT_EQ(Rows(), 3);
}

TEST_F(CommandTest, HelpShowsTheIntroduction) {
  // Drops the calls made during setup, so a match must come from the command.
  host->ClearCalls();
  EXPECT_EQ(commands->Execute(Command(17)), S_OK);
  const auto& calls = host->Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ShowHelp OxaventHelp OXAV_Intro1"), calls.end());
}

// Untouched settings stay out of the host document; changed ones, and ones
// that came from it, go in when the host is about to save.
TEST_F(CommandTest, SettingsAreStoredWhenChangedOrFoundInTheDocument) {
  ReleaseInterfacePtr<IObserver> observer;
  Doc()->QueryInterface(uuidof<IObserver>(), reinterpret_cast<void**>(observer.Out()));
  // Calls the observer directly, standing in for the host about to save.
  auto raise = [&] { observer->OnEvent(nullptr, kTarvikStoreObjectsEvent, 0, nullptr); };
  raise();
  // Default settings leave the store empty; the changed averaging time then adds exactly one
  // object.
  EXPECT_EQ(host->GetStore().Count(), 0);
  Settings().averagingTime = 20;
  raise();
  ASSERT_EQ(host->GetStore().Count(), 1);

  // A second document finds them and stores them back unchanged.
  ReleaseInterfacePtr<host::HostMessage> key;
  // Stored objects are looked up by a message that carries their id, and the object found must
  // report the same id as its class.
  key.Attach(host::HostMessage::Create(DocObjIdClass<1>::Get()));
  ReleaseInterfacePtr<IPersistObject> stored;
  ASSERT_EQ(host->GetStore().FindObject(key.Get(), stored.Out()), S_OK);
  int id = 0;
  EXPECT_EQ(stored->GetClassId(&id), S_OK);
  EXPECT_EQ(DWORD(id), DocObjIdClass<1>::Get());

  // The first document is detached before a second one is made on the same host. commands and
  // handler still refer to the first until TearDown, so they must not be used to test the second.
  observer.Release();
  subject->Detach(&results);
  Doc()->Detach();
  doc.Release();
  MakeDoc();
  EXPECT_TRUE(Doc()->IsSettingsFromFile());
  EXPECT_EQ(Settings().averagingTime, 20);
}

// The menu, in order, each entry on the document class's entry; the Windows
// drop-down marks the entry.
TEST_F(DocTest, RegisteringTheClassCreatesTheMenu) {
  // Discards what was logged during setup, so the log read below covers only the registration.
  nuxtest::TakeLog();
  ASSERT_EQ(cls->OnRegistered(nullptr), S_OK);
  ClassEntryHolder& entry = cls->GetClassEntry();
  ASSERT_TRUE(entry.entry);
  DWORD count = 0;
  entry.entry->GetCommandCount(&count);
  // The expected list further down has 19 entries as well, counting the two separators; Calculate
  // and Help are not among them.
  EXPECT_EQ(count, 19u);
  EXPECT_TRUE(entry.flag);

  std::vector<std::string> made;
  const std::string log = nuxtest::TakeLog();
  for (std::size_t at = 0; at < log.size();) {
    std::size_t end = log.find('\n', at);
    // The last line may lack a newline; it then ends at the end of the log, and at moves past it
    // to stop the loop.
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(at, end - at);
    at = end + 1;
    // Menu lines name their entry after first=, command lines after path=. The cut runs from there
    // to the space after the closing quote, so spaces inside a name such as Print Report don't
    // shorten it.
    const std::size_t path = line.find(line.rfind("menu", 0) == 0 ? "first=" : "path=");
    // The space after command keeps lines such as command.SetId out of the list.
    if (line.rfind("menu", 0) == 0 || line.rfind("command ", 0) == 0)
      made.push_back(line.substr(path, line.find(' ', line.find('"', path + 7)) - path));
  }
  const std::vector<std::string> want = {
      "first=\"Oxavent\"", "path=\"Oxavent^EXTENSION|\"", "path=\"Oxavent|Settings...\"",
      "path=\"Oxavent|Print Report\"", "first=\"Oxavent|-\"", "path=\"Oxavent|Run Calibration\"",
      "first=\"Oxavent|-\"", "path=\"Oxavent|Windows|\"", "path=\"Oxavent|Windows|Open All Windows\"",
      "path=\"Oxavent|Windows|Close All Windows\"", "path=\"Oxavent|Windows|Log Window\"",
      "path=\"Oxavent|Windows|VE(BTPS) vs VO2\"", "path=\"Oxavent|Windows|VE(BTPS) vs VCO2\"",
      "path=\"Oxavent|Windows|VCO2 vs VO2\"", "path=\"Oxavent|Windows|RER vs Time\"",
      "path=\"Oxavent|Windows|REE vs Time\"", "path=\"Oxavent|Windows|VO2 vs Time\"",
      "path=\"Oxavent|Windows|VCO2 vs Time\"", "path=\"Oxavent|Windows|VE(BTPS) vs Time\""};
  EXPECT_EQ(made, want) << log;
  EXPECT_NE(log.find("command " + std::to_string(DocObjIdClass<0>::Get() | 1) +
                     " string=306 path=\"Oxavent|Settings...\" image=820 group=\"OXAVENTANALYSIS\" extra=\"\" style=10"),
            std::string::npos)
      << log;
  // The last view, command 15, is looked up as upper-case hex, the form the log uses for SetId.
  EXPECT_NE(log.find("command.SetId " + [] {
              char t[16];
              std::snprintf(t, sizeof t, "0x%X", unsigned(DocObjIdClass<0>::Get() | 15));
              return std::string(t);
            }()),
            std::string::npos);
}

}  // namespace
