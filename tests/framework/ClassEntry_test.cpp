// Class entries, menu items and commands through the framework's services, as
// the framework's log shows the calls.
#include "framework/ClassEntry.h"

#include <gtest/gtest.h>

#include "tests/framework/NuxHooks.h"

namespace {

constexpr GUID kEntryGuid = win32::GuidFromString("{6F1C0006-0000-4000-8000-00000000F001}");

TEST(ClassEntry, CreateClassEntryHandsTheGuidHandlerAndOwnerToTheService) {
  nuxtest::Library();
  // Empties the log of whatever setting up the library wrote, so that the comparison below sees
  // this one call alone.
  nuxtest::TakeLog();
  ClassEntryHolder holder = CreateClassEntry(&kEntryGuid, nullptr, nullptr);
  ASSERT_TRUE(holder.entry);
  EXPECT_FALSE(holder.flag);
  EXPECT_EQ(nuxtest::TakeLog(), "entry no-handler no-owner\n");
  GUID guid{};
  holder.entry->GetClassGuid(&guid);
  EXPECT_TRUE(IsEqualGUID(guid, kEntryGuid));
}

// Only a path that is "-" and nothing else goes into the second text. "Oxavent|-" also ends in a
// separator but travels whole in the first text, as does a path ending in "|". All three are
// created with kind 2.
TEST(ClassEntry, MenuItemsPutASeparatorInTheSecondText) {
  nuxtest::Library();
  struct Case {
    const wchar_t* path;
    const char* log;
  } cases[] = {
      {L"-", "menu 0 first=(null) second=\"-\" group=(null) 0 0 0 null 0 kind=2\n"},
      {L"Oxavent|-", "menu 0 first=\"Oxavent|-\" second=(null) group=(null) 0 0 0 null 0 kind=2\n"},
      {L"Oxavent|Windows|", "menu 0 first=\"Oxavent|Windows|\" second=(null) group=(null) 0 0 0 null 0 kind=2\n"},
  };
  for (const Case& c : cases) {
    nuxtest::TakeLog();
    ReleaseInterfacePtr<INUXCommand> item = CreateMenuItem(WYK::String(c.path));
    EXPECT_TRUE(item);
    EXPECT_EQ(nuxtest::TakeLog(), c.log);
  }
}

TEST(ClassEntry, CommandIdsFromTheHintOrFromTheNewCommand) {
  nuxtest::Library();
  const DWORD stringId = 306;
  nuxtest::TakeLog();
  // No hint: the command's own id (the stand-in gives 0x7F00nnnn).
  ReleaseInterfacePtr<INUXCommand> plain = CreateSimpleCommand(4, nullptr, &stringId, WYK::String(L"Oxavent|Item"));
  ASSERT_TRUE(plain);
  DWORD id = 0;
  plain->GetId(&id);
  // The low part is the command number 4 passed above. The log then shows this id being set on the
  // command again, by SetId and SetCommandId, so the same steps run with and without a hint.
  EXPECT_EQ(id, 0x7F000004u);
  EXPECT_EQ(nuxtest::TakeLog(),
            "command 4 string=306 path=\"Oxavent|Item\" image=0 group=\"\" extra=\"\" style=2 0 0\n"
            "command.SetId 0x7F000004\n"
            "command.SetCommandId 0 0x7F000004\n"
            "command.SetImage 0\n");

  // A hint: high part from bits 32..47, low part from bits 0..31.
  const CommandImageArg image{nullptr, 820, 1};
  ReleaseInterfacePtr<INUXCommand> hinted =
      CreateCommand(1, nullptr, &stringId, WYK::String(L"Oxavent|Settings..."), (ULONGLONG(0x1234) << 32) | 0x56,
                    10, 820, &image, WYK::String(L"OXAVENTANALYSIS"), WYK::String());
  ASSERT_TRUE(hinted);
  hinted->GetId(&id);
  // The hint's high part 0x1234 moves to the top 16 bits and 0x56 stays below, which gives
  // 0x12340056 and not the id the new command came with.
  EXPECT_EQ(id, 0x12340056u);
  std::string log = nuxtest::TakeLog();
  // Only the parts that depend on the arguments are looked for; the log is printed if one is
  // missing.
  EXPECT_NE(log.find("image=820 group=\"OXAVENTANALYSIS\" extra=\"\" style=10"), std::string::npos) << log;
  EXPECT_NE(log.find("command.SetImage 820"), std::string::npos) << log;
}

}  // namespace

