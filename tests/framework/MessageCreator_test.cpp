/*
 * Checks that MakeObjectKey refuses a null out pointer and otherwise yields a message with nothing
 * but its id, and that GetMessageCreator keeps answering the same pointer.
 */
#include "framework/MessageCreator.h"

#include <gtest/gtest.h>

#include "foundation/InterfacePtr.h"
#include "tests/framework/NuxHooks.h"

namespace {

TEST(MessageCreator, KeysAreBareMessagesOfTheId) {
  nuxtest::Library();
  EXPECT_EQ(MakeObjectKey(0x01230001, nullptr), E_POINTER);
  ReleaseInterfacePtr<IMessage> key;
  ASSERT_EQ(MakeObjectKey(0x01230001, key.Out()), S_OK);
  ASSERT_TRUE(key);
  // Flags, present and payload start out non-zero, so a getter that writes nothing fails the
  // checks.
  DWORD id = 0, flags = 7, value = 9, present = 9;
  void* payload = &id;
  key->GetId(&id);
  key->GetFlags(&flags);
  key->GetPayload(&payload);
  key->GetValue(&value, &present);
  EXPECT_EQ(id, 0x01230001u);
  EXPECT_EQ(flags, 0u);
  EXPECT_EQ(payload, nullptr);
  EXPECT_EQ(present, 0u);
  EXPECT_EQ(GetMessageCreator(), GetMessageCreator());
}

}  // namespace
