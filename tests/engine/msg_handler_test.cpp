// The document's message hook as the stand-in host screens its own messages.
#include <gtest/gtest.h>

#include "engine/OxaventMsgHandler.h"
#include "platform/win32/messagebox.h"
#include "platform/win32/testhooks/responder.h"
#include "tests/engine/DocFixture.h"

namespace {

using doctest::DocTest;
using win32::testhooks::MessageBoxCalls;

// A true result from a Screen call means the hook consumed the message, false that it let it
// through.
class MsgHookTest : public DocTest {
 protected:
  // The base set-up has to come first, and the document is made last, so every test body starts
  // with one in place.
  void SetUp() override {
    DocTest::SetUp();
    GasChannels();
    MakeDoc();
  }
  DWORD RecordingTimeRequest() { return HostIdClass<&Oxavent::kHostRecordingFamily, 47>::Get(); }
  DWORD LogWindow() { return ViewObjIdClass<3>::Get(); }
};

TEST_F(MsgHookTest, ModuleOffLetsTheTriggerAndTheRecordingTimeThrough) {
  EXPECT_FALSE(host->Hooks().ScreenCommand(kTriggerCommand, 1));
  EXPECT_FALSE(host->Hooks().ScreenRequest(RecordingTimeRequest()));
  EXPECT_EQ(host->RecordingTime(), 0);
  EXPECT_TRUE(MessageBoxCalls().empty());
}

// The call with flag 0 goes first, while no box has been shown, which proves that the box belongs
// to the consumed trigger and not to the command alone.
TEST_F(MsgHookTest, ModuleOnStopsTheTriggerAndSaysWhy) {
  Settings().enabled = true;
  EXPECT_FALSE(host->Hooks().ScreenCommand(kTriggerCommand, 0));  // flag 0: not consumed
  EXPECT_TRUE(MessageBoxCalls().empty());
  EXPECT_TRUE(host->Hooks().ScreenCommand(kTriggerCommand, 1));
  const auto calls = MessageBoxCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, L"The Oxavent module overrides normal Sovrena trigger functionality.");
  EXPECT_EQ(calls[0].caption, L"Oxavent");
  EXPECT_EQ(calls[0].flags, UINT(MB_ICONSTOP | MB_OK));
  EXPECT_FALSE(host->Hooks().ScreenCommand(0x800D0007, 1));  // another command
}

// The reverse of the trigger: this command is consumed while the module is off and passes while it
// is on, in both cases without a message box.
TEST_F(MsgHookTest, LogWindowCommandIsStoppedOnlyWhileTheModuleIsOff) {
  ASSERT_NE(LogWindow(), 0u);
  EXPECT_TRUE(host->Hooks().ScreenCommand(LogWindow(), 1));
  EXPECT_FALSE(host->Hooks().ScreenCommand(LogWindow(), 0));
  Settings().enabled = true;
  EXPECT_FALSE(host->Hooks().ScreenCommand(LogWindow(), 1));
  EXPECT_TRUE(MessageBoxCalls().empty());
}

TEST_F(MsgHookTest, RecordingTimeRequestIsAnsweredWithTheSetting) {
  Settings().enabled = true;
  EXPECT_TRUE(host->Hooks().ScreenRequest(RecordingTimeRequest()));
  EXPECT_EQ(host->RecordingTime(), 600.0);
  // Changing the setting between two requests shows that the hook reads it afresh for each answer:
  // 600 first, then 1800.
  Settings().recordingTime = 1800;
  EXPECT_TRUE(host->Hooks().ScreenRequest(RecordingTimeRequest()));
  EXPECT_EQ(host->RecordingTime(), 1800.0);
  EXPECT_FALSE(host->Hooks().ScreenRequest(RecordingTimeRequest() + 1));
}

TEST_F(MsgHookTest, HookHoldsTheHostDocumentAndTheSettingsUntilReleased) {
  ReleaseInterfacePtr<Oxavent::IOxaventSettings> settings;
  Doc()->GetSettings(settings.Out());
  IMessageHook* hook = nullptr;
  // Counted after GetSettings and before Create, so the difference of one is the hook's own
  // reference.
  const LONG before = host->References();
  ASSERT_EQ(Oxavent::OxaventMsgHandler::Create(host.Get(), settings.Get(), &hook), S_OK);
  EXPECT_EQ(host->References(), before + 1);
  // A null message and a null pointer to the message are both let through with 0.
  IMessage* none = nullptr;
  EXPECT_EQ(hook->ScreenMessage(&none), 0);
  EXPECT_EQ(hook->ScreenMessage(nullptr), 0);
  hook->Release();
  EXPECT_EQ(host->References(), before);
}

}  // namespace
