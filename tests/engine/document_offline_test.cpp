// The offline road and the host document's events: the document recomputes its
// table over the host selection of a stand-in host recording.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "host/services/HostSubject.h"
#include "host/services/SamplingDriver.h"
#include "platform/host/TarvikDocEvents.h"
#include "platform/win32/messagebox.h"
#include "platform/win32/testhooks/responder.h"
#include "tests/engine/DocFixture.h"

namespace {

using doctest::DocTest;
using win32::testhooks::MessageBoxCalls;

class OfflineTest : public DocTest {
 protected:
  // Block 0 holds 3000 samples 0.01 s apart, 30 s in all, and must exist before the document is
  // made. The module is switched on here because a disabled one ignores Calculate.
  void SetUp() override {
    DocTest::SetUp();
    GasChannels(L"degrees F", 3000);  // block 0
    MakeDoc();
    Settings().enabled = true;
    Settings().subject.weight = 82;
  }
};

// The selection covers 2200 samples and a window takes 1000, so two windows fit, starting at 500
// and 1500. The last 200 samples give no row.
TEST_F(OfflineTest, SelectionInOneBlockGivesItsWholeWindowsFromTheSelectionStart) {
  host->SetSelection({500, 0}, {2700, 0});
  // Set by hand so that the test can see Calculate clear it.
  Settings().recalculationNeeded = true;
  Doc()->Calculate();
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(Doc()->CalcTemperatureUnit(), Oxavent::Fahrenheit);
  // The expected time is the end of the window counted from the start of the block: 5 s before the
  // selection plus 10 s of window give 15 s, and the next row 25 s.
  ExpectRow(0, 0, 500, 1000, 5.0 + 10.0, true, Oxavent::Fahrenheit);
  ExpectRow(1, 0, 1500, 1000, 5.0 + 20.0, true, Oxavent::Fahrenheit);
  EXPECT_EQ(results.events, 1);
  EXPECT_FALSE(Settings().recalculationNeeded);
  EXPECT_TRUE(MessageBoxCalls().empty());
  RecordPosition start{};
  int end = 0;
  // The table reports the selection as its source, not the span of its rows: the end is 2700
  // although the last window stops at 2500.
  static_cast<ITabulatedSettings*>(Doc()->ResultTable())->GetSourceRange(&start, &end);
  EXPECT_EQ(start.offset, 500);
  EXPECT_EQ(end, 2700);

  // One sample too few for a window. The old rows go, and the views are told even though no new
  // ones appear.
  host->SetSelection({0, 0}, {999, 0});  // shorter than one window
  Doc()->Calculate();
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(results.events, 2);
}

TEST_F(OfflineTest, ASelectionOverTwoBlocksWarnsOnceAndCoversTheLastBlockFromItsStart) {
  AddBlock(1000);                   // block 1
  AddBlock(3000);                   // block 2
  const int last = AddBlock(2500);  // block 3
  // The start offset of 500 belongs to block 2 and must not be applied to block 3. Counting from
  // 0, the 2200 samples hold four windows of 500; counting from 500 there would be room for only
  // three.
  host->SetSelection({500, 2}, {2200, last});
  Settings().averagingTime = 5;  // 500-sample windows
  Doc()->Calculate();
  const auto calls = MessageBoxCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text,
            L"The selection extends over more than one block. Only data in the last block selected will be used "
            L"for calculations.");
  EXPECT_EQ(calls[0].caption, L"Oxavent");
  EXPECT_EQ(calls[0].flags, UINT(MB_ICONEXCLAMATION | MB_OK));
  ASSERT_EQ(Rows(), 4);
  for (int row = 0; row < 4; ++row) ExpectRow(row, last, row * 500, 500, (row + 1) * 5.0, true, Oxavent::Fahrenheit);
}

TEST_F(OfflineTest, WithoutASelectionTheTableKeepsEightEmptyColumnsAndTheViewsHearOfIt) {
  host->SetSelection({0, 0}, {3000, 0});
  Doc()->Calculate();
  ASSERT_EQ(Rows(), 3);
  host->ClearSelection();
  Doc()->Calculate();
  int count = 0;
  Table()->GetColumnCount(&count);
  // The columns survive without rows, so a view can still ask for their names.
  EXPECT_EQ(count, 8);
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(ColumnName(2), L"VE(BTPS)");
  EXPECT_EQ(results.events, 2);
}

TEST_F(OfflineTest, ADisabledModuleDoesNothing) {
  host->SetSelection({0, 0}, {3000, 0});
  Doc()->Calculate();
  ASSERT_EQ(Rows(), 3);
  Settings().enabled = false;
  // The flag has to stay set while the module is off, so the pending recalculation isn't
  // forgotten.
  Settings().recalculationNeeded = true;
  // This selection would give one row, so the three that remain show that the table was not
  // touched.
  host->SetSelection({0, 0}, {1000, 0});
  Doc()->Calculate();
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(results.events, 1);
  EXPECT_TRUE(Settings().recalculationNeeded);
}

TEST_F(OfflineTest, WithoutTheGasChannelsNoRowsAndOnlyTheUnitWarning) {
  rec->SetChannelUnits(0, 2, L"ppm");  // no %CO2 channel detected: the default number stays
  // Detection replaces 7 for flow, %O2 and temperature but finds no %CO2. That number stays 7,
  // which the recording doesn't have, so the warning shows an empty unit and not ppm.
  Settings().channels = {Oxavent::Automatic, 7, 7, 7, 7};
  host->SetSelection({0, 0}, {3000, 0});
  Doc()->Calculate();
  EXPECT_EQ(Rows(), 0);
  const auto calls = MessageBoxCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, L"%CO2 channel units of \"\" do not match the expected units of \"%CO2\".\n");
  EXPECT_EQ(results.events, 1);
}

// Channel numbers from a corrupt or foreign document: nothing reaches the host,
// the units count as empty and no row is made.
TEST_F(OfflineTest, StoredChannelsOutsideTheHostMakeNoRows) {
  // Manual assignment keeps these numbers as they are, with no detection to replace them.
  Settings().channels = {Oxavent::Manual, -3, 4, 9, -5};
  // The recording's temperature channel is in degrees F, so Kelvin in the result can only come
  // from these settings.
  Settings().environment.temperatureUnit = Oxavent::Kelvin;
  host->SetSelection({0, 0}, {3000, 0});
  Doc()->Calculate();
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(Doc()->CalcTemperatureUnit(), Oxavent::Kelvin);
  const auto calls = MessageBoxCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text,
            L"Flow channel units of \"\" do not match the expected units of \"L/s\".\n"
            L"%O2 channel units of \"\" do not match the expected units of \"%O2\".\n"
            L"%CO2 channel units of \"\" do not match the expected units of \"%CO2\".\n"
            L"Temperature channel units of \"\" do not match the expected units of \"degrees C\", \"\u00B0C\", "
            L"\"degrees F\", \"\u00B0F\" or \"K\".\n");
}

// An averaging time stored in a document that gives no window in the block is
// refused with a message before the calculation allocates anything.
TEST_F(OfflineTest, AnAveragingTimeWithoutAWindowInTheBlockIsRefusedWithAMessage) {
  host->SetSelection({0, 0}, {3000, 0});  // 3000 samples 0.01 s apart
  const wchar_t* range = L" s cannot be used: the calculation can use from 0.01 s (one sample) to 30 s (the whole block).\n";
  struct Case {
    double seconds;
    // NaN needs a case of its own because it compares false with both limits, so a test for too
    // small or too large would let it through. 30.001 exceeds the block by less than one sample
    // and is still refused, not rounded down.
    const wchar_t* shown;
  } cases[] = {{0, L"0"}, {-1, L"-1"}, {std::nan(""), L"nan"}, {INFINITY, L"inf"}, {1e8, L"1e+08"}, {30.001, L"30.001"}};
  for (const Case& c : cases) {
    win32::testhooks::ResetResponder();
    Settings().averagingTime = c.seconds;
    Doc()->Calculate();
    EXPECT_EQ(Rows(), 0) << c.seconds;
    const auto calls = MessageBoxCalls();
    ASSERT_EQ(calls.size(), 1u) << c.seconds;
    EXPECT_EQ(calls[0].text, std::wstring(L"The averaging time of ") + c.shown + range);
    EXPECT_EQ(calls[0].flags, UINT(MB_ICONEXCLAMATION | MB_OK));
  }
  EXPECT_EQ(Settings().averagingTime, 30.001) << "the stored value is kept";
  // At the limits, windows of one sample give 3000 rows and a window of the whole block gives one,
  // with no box.
  for (double seconds : {0.01, 30.0}) {  // one sample and the whole block
    win32::testhooks::ResetResponder();
    Settings().averagingTime = seconds;
    Doc()->Calculate();
    EXPECT_EQ(Rows(), seconds == 30.0 ? 1 : 3000) << seconds;
    EXPECT_TRUE(MessageBoxCalls().empty()) << seconds;
  }
}

// --- host document events ---

// The object of event 12.
class ChangedObject final : public ITarvikChangedObject {
 public:
  // The id is what the document reads to learn which kind of change took place.
  explicit ChangedObject(int id) : id_(id) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // Instances live on the test's stack, so the counts are constants and Release never deletes.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE Reserved4() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Reserved5() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Reserved6() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Reserved7() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetId(int* id) override {
    *id = id_;
    return S_OK;
  }

 private:
  int id_;
};

// Sends events along the host's own route, through a subject the document is attached to, so
// registration is tested together with handling.
class HostEventTest : public OfflineTest {
 protected:
  void SetUp() override {
    OfflineTest::SetUp();
    hostSubject.Attach(host::HostSubject::Create());
    ReleaseInterfacePtr<IObserver> observer;
    Doc()->QueryInterface(uuidof<IObserver>(), reinterpret_cast<void**>(observer.Out()));
    ASSERT_EQ(hostSubject->Attach(observer.Get()), S_OK);  // the document registers its events
    // With the whole block selected, any recalculation shows up as three rows and one results
    // event.
    host->SetSelection({0, 0}, {3000, 0});
  }
  // The observer is detached while the document still exists, before the base class tears it down.
  void TearDown() override {
    ReleaseInterfacePtr<IObserver> observer;
    Doc()->QueryInterface(uuidof<IObserver>(), reinterpret_cast<void**>(observer.Out()));
    hostSubject->Detach(observer.Get());
    hostSubject.Release();
    OfflineTest::TearDown();
  }
  template <DWORD N>
  HRESULT Raise(void* first = nullptr, LONGLONG second = 0, LONGLONG third = 0) {
    TarvikDocEventRecord record{first, second, third};
    return hostSubject->Raise(HostIdClass<&kHostDocEvent, N>::Get(), &record);
  }
  // The channel number travels as the pointer value itself and must never be dereferenced; going
  // through LONG_PTR widens it to pointer size first.
  static void* Channel(int channel) { return reinterpret_cast<void*>(static_cast<LONG_PTR>(channel)); }

  ReleaseInterfacePtr<host::HostSubject> hostSubject;
};

TEST_F(HostEventTest, ChannelEventRecalculatesOnlyForAChannelInUse) {
  Settings().channels = {Oxavent::Manual, 0, 1, 2, -1};
  // Channel 3 exists in the recording but isn't assigned, so the event is accepted without a
  // recalculation. Once it becomes the temperature channel below, the same event counts.
  EXPECT_EQ(Raise<6>(Channel(3)), S_OK);  // registered, not configured
  EXPECT_EQ(results.events, 0);
  EXPECT_EQ(Rows(), 0);
  Raise<6>(Channel(1));
  EXPECT_EQ(results.events, 1);
  EXPECT_EQ(Rows(), 3);
  Settings().channels.temperatureChannel = 3;
  Raise<6>(Channel(3));
  EXPECT_EQ(results.events, 2);
}

TEST_F(HostEventTest, DocumentEventRecalculatesExceptWhileOnlineSamplingIsPrepared) {
  host::SamplingDriver driver(rec, &host->Sinks());
  driver.SetChunkSize(300);
  ASSERT_TRUE(driver.Start());
  // Taken after Start, because starting already rebuilds the table and raises a results event of
  // its own.
  const int before = results.events;  // the start rebuilt the table
  Raise<0>();
  EXPECT_EQ(results.events, before);
  driver.Stop();
  // Selects the whole of block 0 again, so that the recalculation after Stop has a known result of
  // three rows.
  host->SetSelection({0, 0}, {3000, 0});
  Raise<0>();
  EXPECT_EQ(results.events, before + 1);
  EXPECT_EQ(Rows(), 3);
}

TEST_F(HostEventTest, RangeEventRecalculatesWhenThePositionsDiffer) {
  Raise<35>(nullptr, 0x100000005LL, 0x100000005LL);
  EXPECT_EQ(results.events, 0);
  // Both values have 5 in their low 32 bits, so a comparison cut down to 32 bits would miss the
  // change.
  Raise<35>(nullptr, 0x100000005LL, 0x200000005LL);  // the high halves differ
  EXPECT_EQ(results.events, 1);
  Raise<35>(nullptr, 5, 6);
  EXPECT_EQ(results.events, 2);
}

TEST_F(HostEventTest, UnitChangeEventChecksTheUnitsWhileEnabled) {
  Settings().channels = {Oxavent::Manual, 0, 1, 2, 3};
  rec->SetChannelUnits(0, 0, L"mL/s");
  // Of the two ids tried, only channel event 6 triggers the unit check.
  ChangedObject other(int(HostIdClass<&kHostChannelEvent, 5>::Get()));
  Raise<12>(&other);
  EXPECT_TRUE(MessageBoxCalls().empty());
  ChangedObject units(int(HostIdClass<&kHostChannelEvent, 6>::Get()));
  Settings().enabled = false;
  Raise<12>(&units);
  EXPECT_TRUE(MessageBoxCalls().empty());
  Settings().enabled = true;
  Raise<12>(&units);
  const auto calls = MessageBoxCalls();
  // Boxes are not reset between the steps, so a count of one also shows that the other id and the
  // disabled module added none. The check leaves the table alone, hence no results event.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, L"Flow channel units of \"mL/s\" do not match the expected units of \"L/s\".\n");
  EXPECT_EQ(results.events, 0);
}

TEST_F(HostEventTest, OtherRegisteredEventsDoNothing) {
  EXPECT_EQ(Raise<4>(), S_OK);
  EXPECT_EQ(Raise<9>(), S_OK);
  EXPECT_EQ(Raise<10>(), S_OK);
  EXPECT_EQ(Raise<11>(), S_OK);
  EXPECT_EQ(Raise<7>(), S_FALSE);  // not registered
  EXPECT_EQ(results.events, 0);
  EXPECT_EQ(Rows(), 0);
}

}  // namespace

namespace {

// A selection the host fails to give is not read: no rows, no message about
// positions or windows that came from nowhere, and the views still hear of it.
TEST_F(OfflineTest, ASelectionTheHostFailsToGiveLeavesTheTableWithoutRows) {
  host->SetSelection({0, 0}, {3000, 0});
  Doc()->Calculate();
  // Rows must exist first, so that the later zero shows they were removed and not merely that none
  // were added.
  ASSERT_EQ(Rows(), 3);
  host->SetSelectionFailure(E_FAIL);
  Doc()->Calculate();
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(results.events, 2);
  EXPECT_TRUE(MessageBoxCalls().empty());
}

}  // namespace
