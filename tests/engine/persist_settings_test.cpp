/*
 * Checks the settings object through its COM interfaces: the getters, the way back from an
 * interface to the object, and the reference count. The fixture owns one reference for the whole
 * test, and tests change the record directly to see what the getters report.
 */
#include <gtest/gtest.h>

#include "engine/PersistSettings.h"

using Oxavent::IOxaventSettings;
using Oxavent::PersistSettings;

namespace {
// Holds the first reference of a new settings object.
struct SettingsFixture : ::testing::Test {
  SettingsFixture() { EXPECT_EQ(PersistSettings::Create(&obj), S_OK); }
  ~SettingsFixture() override { obj->Release(); }
  // The pointer returned is borrowed: callers must not release it or use it after the fixture is
  // gone.
  IOxaventSettings* Settings() {
    IOxaventSettings* s = nullptr;
    EXPECT_EQ(obj->QueryInterface(IID_PPV_ARGS(&s)), S_OK);
    s->Release();  // obj keeps it alive
    return s;
  }
  PersistSettings* obj = nullptr;
};
}  // namespace

TEST_F(SettingsFixture, GettersReadTheRecord) {
  IOxaventSettings* s = Settings();
  int ch = 0;
  EXPECT_EQ(s->GetTemperatureChannel(&ch), S_OK);
  EXPECT_EQ(ch, -1);
  obj->Record().channels.flowChannel = 6;
  obj->Record().channels.o2Channel = 3;
  obj->Record().channels.co2Channel = 2;
  obj->Record().recordingTime = 120;
  obj->Record().averagingTime = 30;
  // s was obtained before the record changed, so these checks show that the getters read the live
  // record, not a copy.
  s->GetFlowChannel(&ch);
  EXPECT_EQ(ch, 6);
  s->GetO2Channel(&ch);
  EXPECT_EQ(ch, 3);
  s->GetCO2Channel(&ch);
  EXPECT_EQ(ch, 2);
  double t = 0;
  s->GetRecordingTime(&t);
  EXPECT_EQ(t, 120);
  s->GetAveragingTime(&t);
  EXPECT_EQ(t, 30);
  // Starts at 1, which is neither VARIANT_TRUE nor VARIANT_FALSE, so the getter must have written
  // the result.
  VARIANT_BOOL on = 1;
  EXPECT_EQ(s->GetEnabled(&on), S_OK);
  EXPECT_EQ(on, VARIANT_FALSE);
  obj->Record().enabled = true;
  s->GetEnabled(&on);
  EXPECT_EQ(on, VARIANT_TRUE);  // -1, never 1
  EXPECT_EQ(s->GetEnabled(nullptr), E_POINTER);
}

TEST_F(SettingsFixture, InterfacesAndCastBack) {
  IOxaventSettings* s = Settings();
  EXPECT_EQ(PersistSettings::FromInterface(s), obj);
  EXPECT_EQ(&PersistSettings::FromInterface(s)->Record(), &obj->Record());
  IUnknown* unk = nullptr;
  IPersistObject* persist = nullptr;
  ASSERT_EQ(s->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unk)), S_OK);
  ASSERT_EQ(obj->QueryInterface(IID_PPV_ARGS(&persist)), S_OK);
  // COM requires the same IUnknown pointer whichever interface is asked.
  EXPECT_EQ(unk, static_cast<IUnknown*>(persist));
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(obj->QueryInterface(uuidof<IPersistInStream>(), &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(persist->Load(nullptr), E_POINTER);
  EXPECT_EQ(persist->Save(nullptr), E_POINTER);
  unk->Release();
  // One reference is left, the fixture's own; FromInterface therefore adds none.
  EXPECT_EQ(persist->Release(), 1u);
}
