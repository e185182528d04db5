// The module document's construction, child-document interface and end of life.
#include <gtest/gtest.h>

#include "framework/MessageCreator.h"
#include "tests/engine/DocFixture.h"

namespace {

using doctest::DocTest;

template <class I>
ReleaseInterfacePtr<I> Query(IUnknown* object) {
  ReleaseInterfacePtr<I> out;
  if (object) object->QueryInterface(uuidof<I>(), reinterpret_cast<void**>(out.Out()));
  return out;
}

TEST_F(DocTest, ANewRecordingGetsDefaultSettingsNotFromTheFile) {
  GasChannels();
  MakeDoc();
  EXPECT_FALSE(Doc()->IsSettingsFromFile());
  const Oxavent::OxaventSettingsRecord defaults;
  EXPECT_FALSE(Settings() != defaults);
  EXPECT_FALSE(Doc()->OpeningCopy() != defaults);
  EXPECT_EQ(host->GetStore().Count(), 0);  // storing comes with the settings' persistence
  EXPECT_EQ(Doc()->CalcTemperatureUnit(), Oxavent::Celsius);
  int count = 0;
  Table()->GetColumnCount(&count);
  EXPECT_EQ(count, 8);
  EXPECT_EQ(ColumnUnits(3), L"L/min");
  EXPECT_EQ(ColumnTag(2), 2);  // the default flow channel
  int classId = 0;
  Doc()->ResultTable()->GetClassId(&classId);
  EXPECT_EQ(DWORD(classId), DocObjIdClass<2>::Get());
}

TEST_F(DocTest, SettingsStoredWithTheRecordingAreTakenAndCopied) {
  GasChannels();
  Oxavent::PersistSettings* stored = nullptr;
  // The record has to be in the store before MakeDoc, which is when the document looks for it.
  ASSERT_EQ(Oxavent::PersistSettings::Create(&stored), S_OK);
  stored->Record().averagingTime = 30;
  stored->Record().relativeToWeight = true;
  ReleaseInterfacePtr<IMessage> key;
  ASSERT_EQ(MakeObjectKey(DocObjIdClass<1>::Get(), key.Out()), S_OK);
  ASSERT_EQ(host->GetStore().PutObject(key.Get(), stored), S_OK);
  MakeDoc();
  EXPECT_TRUE(Doc()->IsSettingsFromFile());
  // Equal addresses show that the document works on the stored object itself, so an edit through
  // Settings() reaches the stored record.
  EXPECT_EQ(&Settings(), &stored->Record());
  EXPECT_EQ(Doc()->OpeningCopy().averagingTime, 30);
  EXPECT_EQ(ColumnUnits(3), L"mL/kg/min");
  EXPECT_EQ(ColumnUnits(4), L"mL/kg/min");
  stored->Release();
}

TEST_F(DocTest, PerKilogramUnitsFollowTheSettingAtTheNextRebuild) {
  GasChannels();
  MakeDoc();
  Settings().relativeToWeight = true;
  // Changing the setting alone leaves the column units as they were; BuildResultTable is what
  // applies it.
  EXPECT_EQ(ColumnUnits(3), L"L/min");
  Doc()->BuildResultTable(false);
  EXPECT_EQ(ColumnUnits(3), L"mL/kg/min");
  EXPECT_EQ(ColumnUnits(4), L"mL/kg/min");
  EXPECT_EQ(ColumnUnits(6), L"kJ/min");
  EXPECT_EQ(results.events, 0);
  Settings().relativeToWeight = false;
  // The flag decides whether listeners hear of the rebuild: false above left the event count at 0,
  // true raises it to 1.
  Doc()->BuildResultTable(true);
  EXPECT_EQ(ColumnUnits(4), L"L/min");
  EXPECT_EQ(results.events, 1);
}

TEST_F(DocTest, HostWindowIsAskedForOnceAtConstruction) {
  GasChannels();
  HWND window = reinterpret_cast<HWND>(0x4321);
  host->SetWindow(window);
  MakeDoc();
  EXPECT_EQ(Doc()->HostWindow(), window);
  // Changing the host's window afterwards must not show, since the document answers with the
  // handle it fetched while being built.
  host->SetWindow(nullptr);
  EXPECT_EQ(Doc()->HostWindow(), window);
}

TEST_F(DocTest, ChildDocumentInterface) {
  GasChannels();
  MakeDoc();
  ReleaseInterfacePtr<Oxavent::IOxaventChildDoc> child = Query<Oxavent::IOxaventChildDoc>(
      static_cast<ICustomDocument*>(Doc()));
  ASSERT_TRUE(child);
  EXPECT_TRUE(Query<IOnlineDataSink>(child.Get()));
  EXPECT_EQ(child->GetTabulatedData(nullptr), S_OK);
  ReleaseInterfacePtr<ITabulatedData> table;
  EXPECT_EQ(child->GetTabulatedData(table.Out()), S_OK);
  EXPECT_EQ(table.Get(), Table());
  ReleaseInterfacePtr<IRecordData> data;
  EXPECT_EQ(child->GetRecordData(data.Out()), S_OK);
  EXPECT_EQ(data.Get(), static_cast<IRecordData*>(Doc()->ResultTable()));
  // The odd starting value shows that the call clears its output even though it returns E_NOTIMPL.
  LONG_PTR reserved = 99;
  EXPECT_EQ(child->GetReserved(&reserved), E_NOTIMPL);
  EXPECT_EQ(reserved, 0);
  SHORT has = 7;
  EXPECT_EQ(child->HasSelection(&has), S_OK);
  EXPECT_EQ(has, 0);
  host->SetSelection({0, 0}, {10, 0});
  child->HasSelection(&has);
  EXPECT_NE(has, 0);
  ReleaseInterfacePtr<Oxavent::IOxaventSettings> settings;
  EXPECT_EQ(child->GetSettings(settings.Out()), S_OK);
  ASSERT_TRUE(settings);
  double seconds = 0;
  settings->GetRecordingTime(&seconds);
  EXPECT_EQ(seconds, 600.0);
}

TEST_F(DocTest, DetachLeavesTheHostAndKeepsNothing) {
  GasChannels();
  MakeDoc();
  int sinks = 0;
  host->Sinks().GetSinkCount(&sinks);
  EXPECT_EQ(sinks, 1);
  EXPECT_EQ(host->Hooks().Count(), 1);
  const LONG hostReferences = host->References();

  // The interface is fetched before Detach so that it can be called on the detached document
  // below.
  ReleaseInterfacePtr<Oxavent::IOxaventChildDoc> child =
      Query<Oxavent::IOxaventChildDoc>(static_cast<ICustomDocument*>(Doc()));
  EXPECT_EQ(Doc()->Detach(), S_OK);
  host->Sinks().GetSinkCount(&sinks);
  EXPECT_EQ(sinks, 0);
  EXPECT_EQ(host->Hooks().Count(), 0);
  EXPECT_LT(host->References(), hostReferences);
  ReleaseInterfacePtr<Oxavent::IOxaventSettings> settings;
  // GetSettings still returns S_OK after Detach but hands out nothing, so a caller has to check
  // the pointer as well as the result.
  EXPECT_EQ(child->GetSettings(settings.Out()), S_OK);
  EXPECT_FALSE(settings);
  ReleaseInterfacePtr<ITabulatedData> table;
  child->GetTabulatedData(table.Out());
  EXPECT_FALSE(table);
  Doc()->Calculate();  // nothing left to calculate with
  IWYKString* text = nullptr;
  VARIANT_BOOL answer = VARIANT_TRUE;
  EXPECT_EQ(Doc()->CheckStart(&text, &answer), S_OK);
  // A detached document does not veto a start, unlike the enabled document without a recording in
  // the next test, which answers VARIANT_FALSE.
  EXPECT_EQ(answer, VARIANT_TRUE);
}

TEST_F(DocTest, ADocumentWithoutAHostRecordingAnswersSafely) {
  ReleaseInterfacePtr<IUnknown> made;
  ASSERT_EQ(cls->CreateInstance(nullptr, nullptr, 0, made.Out()), S_OK);
  // static_cast does no lookup, so this relies on the returned IUnknown being the ICustomDocument
  // base of the object.
  auto* lone = static_cast<Oxavent::COxaventDoc*>(static_cast<ICustomDocument*>(made.Get()));
  EXPECT_FALSE(lone->IsSettingsFromFile());
  lone->Record()->enabled = true;
  lone->Calculate();
  IWYKString* text = nullptr;
  VARIANT_BOOL answer = VARIANT_TRUE;
  lone->CheckStart(&text, &answer);
  EXPECT_EQ(answer, VARIANT_FALSE);
  // A refusal may come with a text, whose reference belongs to the caller.
  if (text) text->Release();
  EXPECT_EQ(lone->Detach(), S_OK);
}

}  // namespace
