#include <gtest/gtest.h>

#include "engine/PersistSettings.h"
#include "framework/FrameworkAccess.h"
#include "framework/FrameworkIds.h"
#include "framework/FrameworkServices.h"
#include "host/services/ComPtr.h"

using Oxavent::PersistSettings;

// The id under which the host stores the settings: the document family's
// class number with 1 below it.
TEST(SettingsClassId, IsTheDocumentFamilysClassNumberWithOne) {
  INUXIdRegistry* registry = GetIdRegistry();  // loads the framework library
  ASSERT_NE(registry, nullptr);
  WORD number = 0;
  ASSERT_EQ(registry->GetClassNumber(&GUID_OxaventDocObj, &number), S_OK);
  ASSERT_GE(number, 0x0100);

  host::ComPtr<PersistSettings> settings;
  ASSERT_EQ(PersistSettings::Create(settings.Out()), S_OK);
  int id = 0;
  EXPECT_EQ(settings->GetClassId(&id), S_OK);
  EXPECT_EQ(DWORD(id), DWORD(number) << 16 | 1);
  EXPECT_EQ(settings->GetClassId(nullptr), E_POINTER);
}
