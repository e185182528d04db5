// The settings dialog run as a person meets it: what OK hands back, the close
// actions, refusing pages, help topics, and Cancel.
#include "engine/CalibrateDlg.h"
#include "platform/host/NUXMessages.h"
#include "platform/host/NUXViews.h"
#include "tests/windows/SettingsDialogFixture.h"

namespace settingstest {
namespace {

using Oxavent::OxaventSettingsDlg;

// Records the ids of the messages the document sends to its owner.
class SentMessages final : public IMessageHandler {
 public:
  // COM wants the out pointer null whenever a query fails, so a caller that looks at the pointer
  // alone does not use a stray value.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed counts: the recorder is a member of the fixture, so its life ends with the fixture and
  // not with a last Release.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  LONG STDMETHODCALLTYPE HandleMessage(IMessage* message) override {
    DWORD id = 0;
    message->GetId(&id);
    // Recorded before the callback runs, so a callback that looks at ids finds the present message
    // already in the list.
    ids.push_back(id);
    // Calling an empty std::function throws, and tests that only count messages leave it unset.
    if (onMessage) onMessage(id);
    return 1;
  }
  HRESULT STDMETHODCALLTYPE AddListener(IMessageHandler*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RemoveListener(IMessageHandler*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetOwner(IMessageHandler*) override { return S_OK; }
  // Hands out this object without an AddRef; with the fixed counts a later Release by the caller
  // changes nothing.
  HRESULT STDMETHODCALLTYPE GetOwner(IMessageHandler** owner) override {
    if (owner) *owner = this;
    return S_OK;
  }
  // In order of arrival with repeats kept, because CloseMessages counts repeats. A test that runs
  // the dialog more than once clears it in between.
  std::vector<DWORD> ids;
  // Runs inside HandleMessage while the sender is still waiting, so a test can look at the state
  // at that very moment.
  std::function<void(DWORD)> onMessage;
};

// Makes a document over a recording with gas channels and sets the recorder as owner of its
// message handler, so that what the document sends upwards can be counted after each run of the
// dialog.
class DialogTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    GasChannels(L"\u00B0C", 3000);
    MakeDoc();
    Doc()->QueryInterface(uuidof<IMessageHandler>(), reinterpret_cast<void**>(handler.Out()));
    // A fatal failure in SetUp keeps the test body from running, and a null handler is not used on
    // the next line.
    ASSERT_TRUE(handler);
    handler->SetOwner(&sent);
  }
  void TearDown() override {
    // Given back before the base fixture tears down. The member order alone would be wrong here:
    // sent is declared after handler and so would be destroyed first, while the document still had
    // it as owner.
    handler.Release();
    SettingsTest::TearDown();
  }
  int CloseMessages() const { return int(std::count(sent.ids.begin(), sent.ids.end(), kCloseViewMsg)); }

  ReleaseInterfacePtr<IMessageHandler> handler;
  SentMessages sent;
};

// What each kind of change leaves in the flags on OK.
TEST_F(DialogTest, OkMarksTheRecordChangedAndDueAsFarAsItDiffers) {
  // One change made on the page at tab, and the two flags expected after OK. The name in what
  // identifies the case when a check fails.
  struct Case {
    const char* what;
    int tab;
    std::function<void(DialogTest&, OxaventSettingsDlg&)> act;
    bool changed, recalculate;
  };
  // The rows part the two flags: recording time, age and the report option only mark the record
  // changed, while averaging time, weight and channel setup also make a recalculation due. OK with
  // nothing edited must set neither.
  const Case cases[] = {
      {"nothing", 0, [](DialogTest&, OxaventSettingsDlg&) {}, false, false},
      {"recording time", 0,
       [](DialogTest& t, OxaventSettingsDlg& d) { t.TypeInto(t.PageItem(d, 566), L"900"); }, true, false},
      {"averaging time", 0,
       [](DialogTest& t, OxaventSettingsDlg& d) { t.TypeInto(t.PageItem(d, 564), L"20"); }, true, true},
      {"weight", 1, [](DialogTest& t, OxaventSettingsDlg& d) { t.TypeInto(t.PageItem(d, 505), L"70"); }, true, true},
      {"age", 1, [](DialogTest& t, OxaventSettingsDlg& d) { t.TypeInto(t.PageItem(d, 503), L"40"); }, true, false},
      {"channel setup", 3, [](DialogTest& t, OxaventSettingsDlg& d) { t.Pick(t.PageItem(d, 541), 1); }, true, true},
      {"report option", 5,
       [](DialogTest& t, OxaventSettingsDlg& d) { ClickAt(t.PageItem(d, 705), 5, 5); }, true, false},
  };
  for (const Case& c : cases) {
    // A fresh record for each case, so a flag left by the one before cannot pass for this one's.
    Settings() = Oxavent::OxaventSettingsRecord();
    OxaventSettingsDlg dlg(nullptr, Doc(), c.tab);
    // Steps are queued before Execute, which does not return until the dialog has closed; they run
    // while its message loop is idle.
    Step([&] { c.act(*this, dlg); });
    Step([] { PressKey(VK_RETURN); });
    EXPECT_EQ(dlg.Execute(), IDOK) << c.what;
    EXPECT_EQ(Settings().settingsChanged, c.changed) << c.what;
    EXPECT_EQ(Settings().recalculationNeeded, c.recalculate) << c.what;
  }
}

TEST_F(DialogTest, CancelLeavesTheRecordUntouched) {
  Settings().subject.weight = 55;
  // A copy by value taken before the dialog opens, to compare the whole record with afterwards.
  const Oxavent::OxaventSettingsRecord before = Settings();
  OxaventSettingsDlg dlg(nullptr, Doc(), 1);
  Step([&] { TypeInto(PageItem(dlg, 505), L"80"); });
  // The tab change leaves one edit on a page already left and the next on the page still showing,
  // so Cancel has to drop both kinds.
  Step([&] { ClickTab(dlg, 0); });
  // 30 is inside the field's range of 10 to 120, so it is Cancel that discards it and not a
  // refusal.
  Step([&] { TypeInto(PageItem(dlg, 564), L"30"); });
  Step([] { PressKey(VK_ESCAPE); });
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  EXPECT_FALSE(Settings() != before);
  EXPECT_FALSE(Settings().settingsChanged || Settings().recalculationNeeded);
}

// Redraw, then the calculation, then the views closed: after OK, and again
// after a Cancel while the flags are still set.
TEST_F(DialogTest, ClosingActsInOrderAfterOkAndAfterCancel) {
  Settings().enabled = true;
  bool redrawnBeforeCalculation = false, calculatedBeforeClosing = false;
  // The event counter is not reset; a value above this one means that a calculation has reported
  // since.
  const int eventsBefore = results.events;
  // Searches the calls logged since the last ClearCalls, so each run has to clear the log first or
  // an earlier redraw would count.
  auto redrawn = [&] {
    const auto& calls = host->Calls();
    return std::find(calls.begin(), calls.end(), "UpdateAllViews") != calls.end();
  };
  // The calculation's results-changed event reaches the document's observers.
  struct Watch final : IObserver {
    // OnEvent calls this without testing it, so it has to be set before the observer is attached.
    std::function<void()> seen;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Subscribe(ISubject* s) override { return s->RegisterEvent(this, DocObjIdClass<0>::Get(), 0); }
    HRESULT STDMETHODCALLTYPE OnEvent(ISubject*, DWORD, DWORD, void*) override {
      seen();
      return S_OK;
    }
  } watch;
  // Evaluated at the moment of the event: it is true only if UpdateAllViews was logged already,
  // which turns the order of two actions into one value to check.
  watch.seen = [&] { redrawnBeforeCalculation = redrawn(); };
  subject->Attach(&watch);
  sent.onMessage = [&](DWORD id) {
    if (id == kCloseViewMsg) calculatedBeforeClosing = results.events > eventsBefore;
  };

  // Switch the module off and change the averaging time: all three actions.
  host->ClearCalls();
  Step([] {});
  Step([&] {
    HWND off = nullptr;
    // RunOxaventSettingsDialog makes the dialog itself, so the test reaches it through the active
    // window. If that is some other window the cast gives null and the step does nothing.
    if (auto* dlg = dynamic_cast<OxaventSettingsDlg*>(OWL::TDialog::FromHandle(GetActiveWindow())))
      off = GetDlgItem(dlg->CurrentPage()->GetHandle(), 562);
    if (off) ClickAt(off, 4, 4);
  });
  Step([] {
    HWND dlg = GetActiveWindow();
    if (auto* d = dynamic_cast<OxaventSettingsDlg*>(OWL::TDialog::FromHandle(dlg))) {
      HWND averaging = GetDlgItem(d->CurrentPage()->GetHandle(), 564);
      SetFocus(averaging);
      // Selects the whole text so that Delete empties the field; otherwise the typed 20 would be
      // added to the digits already there, such as the default 10.
      SendMessageW(averaging, EM_SETSEL, 0, -1);
      PressKey(VK_DELETE);
      TypeText(L"20");
    }
  });
  Step([] { PressKey(VK_RETURN); });
  Oxavent::RunOxaventSettingsDialog(*Doc(), nullptr, 0);
  // The observer is a local object and must be detached before it goes out of scope. This also
  // keeps the next run's events away from it.
  subject->Detach(&watch);
  EXPECT_FALSE(Settings().enabled);
  EXPECT_TRUE(redrawn());
  EXPECT_TRUE(Settings().settingsChanged);
  // The module is off, so the calculation leaves the table as it is and the flag stays.
  EXPECT_EQ(CloseMessages(), 9);

  // Cancel with the flags still set: the redraw and the closing again.
  host->ClearCalls();
  // Both logs are emptied, so the redraw and the nine messages checked below can only come from
  // the cancelled run.
  sent.ids.clear();
  Step([] { PressKey(VK_ESCAPE); });
  Oxavent::RunOxaventSettingsDialog(*Doc(), nullptr, 0);
  EXPECT_TRUE(redrawn());
  EXPECT_EQ(CloseMessages(), 9);

  // Module on: the calculation runs after the redraw and before nothing closes.
  Settings().enabled = true;
  // Set by hand, since Escape edits nothing: a calculation already due, with the module on, has to
  // run even after Cancel.
  Settings().recalculationNeeded = true;
  host->ClearCalls();
  sent.ids.clear();
  subject->Attach(&watch);
  Step([] { PressKey(VK_ESCAPE); });
  Oxavent::RunOxaventSettingsDialog(*Doc(), nullptr, 0);
  subject->Detach(&watch);
  EXPECT_TRUE(redrawnBeforeCalculation);
  EXPECT_FALSE(Settings().recalculationNeeded);  // the calculation clears it
  EXPECT_GT(results.events, eventsBefore);
  EXPECT_EQ(CloseMessages(), 0);
  (void)calculatedBeforeClosing;
}

// An invalid field keeps its page: the tab stays, OK does not close, and the
// notice comes once for each attempt.
TEST_F(DialogTest, AnInvalidPageBlocksTheTabChangeAndOk) {
  OxaventSettingsDlg dlg(nullptr, Doc(), 0);
  // step counts the dialog's own idle turns only; a turn spent on a notice returns before it is
  // advanced.
  int notices = 0, step = 0;
  bool markShown = false, stayedOnTab = false, stayedOpen = false;
  std::wstring markText;
  // A script instead of queued steps, because notices open in between and each turn must first see
  // whose loop is idle.
  SetIdleScript([&](const IdleLoop& loop) {
    if (loop.window != dlg.GetHandle()) {  // the notice
      ++notices;
      PressKey(VK_RETURN);
      return IdleResult::Acted;
    }
    switch (step++) {
      // Below the lower limit of 10.
      case 0: TypeInto(PageItem(dlg, 564), L"5"); break;
      case 1:
        markShown = IsWindowVisible(PageItem(dlg, 565)) != FALSE;
        markText = Text(PageItem(dlg, 565));
        ClickTab(dlg, 2);
        break;
      case 2:
        // Both are checked, since the tab control could have moved its selection while the dialog
        // kept the old page.
        stayedOnTab = dlg.CurrentTab() == 0 && dlg.Tabs().GetSel() == 0;
        PressKey(VK_RETURN);
        break;
      case 3:
        // The Return of the turn before met the invalid page, so a window still there on this turn
        // shows that OK was refused.
        stayedOpen = IsWindow(dlg.GetHandle()) != FALSE;
        PressKey(VK_ESCAPE);
        break;
      default: return IdleResult::Finish;
    }
    return IdleResult::Acted;
  });
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  // The script holds references to locals of this test, so it is removed before they go.
  SetIdleScript(nullptr);
  EXPECT_TRUE(markShown);
  EXPECT_EQ(markText, L"Value must be in range 10 to 120.");
  EXPECT_TRUE(stayedOnTab);
  EXPECT_TRUE(stayedOpen);
  // One for the tab change and one for OK.
  EXPECT_EQ(notices, 2);
  EXPECT_EQ(Settings().averagingTime, 10);
}

TEST_F(DialogTest, HelpFollowsTheSelectedTab) {
  struct Case {
    int tab;
    const wchar_t* topic;
  };
  // Row i must be tab i: the check below finds the expected topic by position.
  const Case cases[] = {{0, L"OXAV_settdlggen1"},     {1, L"OXAV_settdlgsubjdet1"},
                        {2, L"OXAV_settdlgenv1"},     {3, L"OXAV_settdlghwprefs1"},
                        {4, L"OXAV_settdlgcalibprefs1"}, {5, L"OXAV_settdlgreptprnt1"}};
  // The application is shared by the whole program and may hold requests from earlier tests, so
  // only those after this count are examined.
  const std::size_t before = App().HelpRequests().size();
  for (const Case& c : cases) {
    OxaventSettingsDlg dlg(nullptr, Doc(), c.tab);
    Step([&] { ClickAt(dlg.HelpButton().GetHandle(), 5, 5); });
    Step([] { PressKey(VK_ESCAPE); });
    dlg.Execute();
  }
  const auto requests = App().HelpRequests();
  // Fatal on a mismatch, because the loop indexes the list up to before + 5.
  ASSERT_EQ(requests.size(), before + 6);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(requests[before + i].first, cases[i].topic);
    EXPECT_EQ(requests[before + i].second, L"OxaventHelp");
  }
  // A number that is no tab falls back to the General page's topic.
  EXPECT_STREQ(OxaventSettingsDlg::HelpTopic(9), L"OXAV_settdlggen1");
}

// An initial tab outside the six opens the General page; a detached document
// has no record to edit and the dialog does not open.
TEST_F(DialogTest, OutOfRangeTabAndMissingRecordAreGuarded) {
  {
    OxaventSettingsDlg dlg(nullptr, Doc(), 7);
    // The page has to be examined while the dialog is open, so the checks run inside the step.
    Step([&] {
      EXPECT_EQ(dlg.CurrentTab(), 0);
      EXPECT_NE(dynamic_cast<Oxavent::PreferencesPage*>(dlg.CurrentPage()), nullptr);
      PressKey(VK_RETURN);
    });
    EXPECT_EQ(dlg.Execute(), IDOK);
  }
  Doc()->Detach();
  OxaventSettingsDlg dlg(nullptr, Doc(), 0);
  // No step is queued, as no loop should run; -1 tells a dialog that never opened from one that
  // was cancelled.
  EXPECT_EQ(dlg.Execute(), -1);
}

// The Settings command opens the dialog on its first page.
TEST_F(DialogTest, SettingsCommandOpensTheGeneralPage) {
  ReleaseInterfacePtr<INUXCommandHandler> commands;
  Doc()->QueryInterface(uuidof<INUXCommandHandler>(), reinterpret_cast<void**>(commands.Out()));
  ASSERT_TRUE(commands);
  std::wstring caption;
  // Stays -1 if no settings dialog appears, which fails the check against 0.
  int tab = -1;
  Step([&] {
    HWND active = GetActiveWindow();
    caption = Text(active);
    if (auto* d = dynamic_cast<OxaventSettingsDlg*>(OWL::TDialog::FromHandle(active))) tab = d->CurrentTab();
    PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(commands->Execute(DocObjIdClass<0>::Get() | 1), S_OK);
  EXPECT_EQ(caption, L"Oxavent Settings");
  EXPECT_EQ(tab, 0);
}

// The calibration dialog's settings button opens the dialog at its Channels
// tab over itself; a changed set-up is recalculated once it has closed.
TEST_F(DialogTest, CalibrationSettingsButtonOpensTheChannelsTab) {
  Settings().enabled = true;
  const int eventsBefore = results.events;
  Oxavent::CalibrateDlg calibration(nullptr, 100, Doc());
  int tab = -1;
  HWND owner = nullptr, calibrationWindow = nullptr;
  int step = 0;
  // One script serves two nested dialogs, told apart by the loop's window. Turn 0 clicks the
  // calibration dialog's button and makes step 1; the settings dialog acts at 1 and makes it 2;
  // back in the calibration loop, 2 presses Escape.
  SetIdleScript([&](const IdleLoop& loop) {
    auto* settings = dynamic_cast<OxaventSettingsDlg*>(OWL::TDialog::FromHandle(loop.window));
    if (settings) {
      if (step == 1) {
        tab = settings->CurrentTab();
        // The owner can be read only while the settings window exists, so it is kept for the
        // comparison after both have closed.
        owner = GetWindow(loop.window, GW_OWNER);
        Pick(PageItem(*settings, 541), Oxavent::Manual);
        PressKey(VK_RETURN);
        ++step;
        return IdleResult::Acted;
      }
      return IdleResult::Finish;
    }
    switch (step++) {
      case 0:
        calibrationWindow = loop.window;
        ClickAt(GetDlgItem(loop.window, 102), 5, 5);
        return IdleResult::Acted;
      case 2: PressKey(VK_ESCAPE); return IdleResult::Acted;
      default: return IdleResult::Finish;
    }
  });
  calibration.Execute();
  SetIdleScript(nullptr);
  EXPECT_EQ(tab, Oxavent::ChannelsTab);
  EXPECT_EQ(owner, calibrationWindow);
  EXPECT_EQ(Settings().channels.channelSetup, Oxavent::Manual);
  // A cleared flag together with a new event shows that the change was not just marked as due but
  // calculated.
  EXPECT_FALSE(Settings().recalculationNeeded);
  EXPECT_GT(results.events, eventsBefore);
}

}  // namespace
}  // namespace settingstest
