/*
 * Checks the table's columns, values, row edits, notifications and source data. Observed attaches
 * one LogObserver through two observer interfaces and turns reports into short texts: C(first,end)
 * for columns, R(column,first,end) for rows, and D(0,0) with A when everything changed. Ends are
 * exclusive. Tests usually build a table, call Take to drop the reports of the setup, act, and
 * compare the log. Under suspension changes are only marked; they go out when
 * SendPendingNotifications is called after resuming.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TableFakes.h"
#include "host/services/ComPtr.h"
#include "host/services/Recording.h"

using tabletest::ListSource;
using tabletest::LogObserver;
using tabletest::Table;
using Log = std::vector<std::string>;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A table with an observer whose notifications go to log.
struct Observed : ::testing::Test {
  Observed() : obs(new LogObserver(&log)) {
    table->AddObserver(static_cast<ITabulatedDataObserver*>(obs));
    table->AddObserver(0, static_cast<IRecordDataObserver*>(obs));
  }
  ~Observed() override { obs->Release(); }
  Log Take() { return std::exchange(log, {}); }

  // Has to outlive the table, which may still hold the observer that writes here. Members are
  // destroyed in reverse order, so log stays above table.
  Log log;
  LogObserver* obs;
  Table table;
};
}  // namespace

TEST(TabulatedData, NewTableIsEmpty) {
  Table t;
  int n = -1;
  t->GetColumnCount(&n);
  EXPECT_EQ(n, 0);
  t->GetLongestColumn(&n);
  EXPECT_EQ(n, 0);
  t->GetShortestColumn(&n);
  EXPECT_EQ(n, 0);
  float v = 0;
  // Column 0 does not exist yet, which is an argument error. An existing column without values
  // gives E_FAIL instead.
  EXPECT_EQ(t->GetColumnMax(0, &v), E_INVALIDARG);
  int id = 0;
  t->GetClassId(&id);
  EXPECT_EQ(id, 0x01230002);
}

TEST(TabulatedData, BadColumnsAndNegativeCountsAreRefused) {
  Table t;
  t.AddColumn();
  t.Fill(0, {1, 2});
  auto* src = new ListSource({1, 2, 3});
  WYK::String s(L"x");
  IWYKString* out = nullptr;
  float f = 0;
  int n = 0;
  LONGLONG tag = 0;
  float buf[4];
  // Column 0 is the only valid one, so these lie directly on either side of it.
  for (int bad : {-1, 1}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(t->SetColumnName(bad, s.Rep()), E_INVALIDARG);
    EXPECT_EQ(t->SetColumnUnits(bad, s.Rep()), E_INVALIDARG);
    EXPECT_EQ(t->RemoveColumn(bad), E_INVALIDARG);
    EXPECT_EQ(t->AppendValue(bad, 1), E_INVALIDARG);
    EXPECT_EQ(t->AppendValues(bad, 1, src, &n), E_INVALIDARG);
    EXPECT_EQ(t->InsertValues(bad, 0, 1, src, &n), E_INVALIDARG);
    EXPECT_EQ(t->GetColumnName(bad, &out), E_INVALIDARG);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(t->GetValues(bad, 0, 1, buf, &n), E_INVALIDARG);
    EXPECT_EQ(t->GetColumnLength(bad, &n), E_INVALIDARG);
    EXPECT_EQ(t->GetColumnMin(bad, &f), E_INVALIDARG);
    EXPECT_EQ(t->SetColumnTag(bad, 1), E_INVALIDARG);
    EXPECT_EQ(t->GetColumnTag(bad, &tag), E_INVALIDARG);
  }
  EXPECT_EQ(t->AppendValues(0, -1, src, &n), E_INVALIDARG);
  EXPECT_EQ(t->InsertValues(0, 0, -1, src, &n), E_INVALIDARG);
  EXPECT_EQ(t->InsertValues(0, 3, 1, src, &n), E_INVALIDARG);  // past the length
  EXPECT_EQ(t->InsertValues(0, -1, 1, src, &n), E_INVALIDARG);
  EXPECT_EQ(t->GetValues(0, 0, -1, buf, &n), E_INVALIDARG);
  // Row 3 lies beyond the length of 2. A start equal to the length would be accepted and copy
  // nothing.
  EXPECT_EQ(t->GetValues(0, 3, 1, buf, &n), E_INVALIDARG);
  EXPECT_EQ(t->SetColumnCount(-1), E_INVALIDARG);
  EXPECT_EQ(t->GetColumnTag(0, nullptr), E_INVALIDARG);
  EXPECT_EQ(src->at, 0u);  // the source was never asked
  EXPECT_EQ(t.Values(0), (std::vector<float>{1, 2}));
  EXPECT_EQ(t.Count(), 1);
  src->Release();
}

TEST_F(Observed, ColumnChangesAreReportedAtOnceWhileNotSuspended) {
  table.AddColumn(L"Time", L"s");
  table.AddColumn();
  table.AddColumn(L"VO2", L"L/min");
  EXPECT_EQ(Take(), (Log{"C(0,1)", "C(1,2)", "C(2,3)"}));
  // Null is accepted for both texts and stored as empty.
  EXPECT_EQ(table->AddColumn(nullptr, nullptr), S_OK);
  EXPECT_EQ(table.Name(3), L"");
  EXPECT_EQ(table.Units(0), L"s");
  EXPECT_EQ(table.Name(2), L"VO2");
  Take();
  table->RemoveColumn(1);
  // Every column behind the removed one moves down, so the report runs from column 1 to the new
  // count of 3.
  EXPECT_EQ(Take(), (Log{"C(1,3)"}));
  EXPECT_EQ(table.Name(1), L"VO2");
  WYK::String n(L"VE(BTPS)");
  table->SetColumnName(1, n.Rep());
  EXPECT_EQ(table.Name(1), L"VE(BTPS)");
  EXPECT_TRUE(Take().empty());  // renaming notifies nothing
}

TEST_F(Observed, SuspendTwiceNeedsTwoResumes) {
  table->SuspendNotifications();
  table->SuspendNotifications();
  // S_FALSE means that notifications are still held back. Suspensions are counted, and only the
  // resume that matches the first one returns S_OK.
  EXPECT_EQ(table->ResumeNotifications(), S_FALSE);
  EXPECT_EQ(table->SendPendingNotifications(), S_FALSE);
  EXPECT_EQ(table->ResumeNotifications(), S_OK);
  EXPECT_EQ(table->ResumeNotifications(), S_OK);  // stays at 1
  // The surplus resume above was not saved up, otherwise this suspension would be cancelled by it
  // and the new column reported at once.
  table->SuspendNotifications();
  table.AddColumn();
  EXPECT_TRUE(Take().empty());  // one suspension is enough to hold back
  table->ResumeNotifications();
  EXPECT_TRUE(Take().empty());  // resuming sends nothing
  EXPECT_EQ(table->SendPendingNotifications(), S_OK);
  EXPECT_EQ(Take(), (Log{"C(0,1)"}));
}

TEST_F(Observed, RowRangesHeldBackMergeIntoOneNotificationPerColumn) {
  table.AddColumn();
  table.AddColumn();
  table.AddColumn();
  Take();
  table->SuspendNotifications();
  table.Fill(1, {0, 1, 2});
  table.Fill(1, {3, 4, 5, 6});
  table.Fill(2, {9});
  table->ResumeNotifications();
  table->SendPendingNotifications();
  // The two fills of column 1 cover rows 0 to 3 and 3 to 7 and are joined to one range. Column 0
  // was not touched and gets no report.
  EXPECT_EQ(Take(), (Log{"R(1,0,7)", "R(2,0,1)"}));
  table->SendPendingNotifications();
  EXPECT_TRUE(Take().empty());  // the marks were cleared by sending
}

TEST_F(Observed, OnlyOneKindGoesOutPerSend) {
  table.AddColumn();
  Take();
  table->SuspendNotifications();
  // Leaves three kinds of marks pending together with the next two calls: everything changed, a
  // row range in column 3, and a column range.
  table->SetColumnCount(8);
  table->AppendValue(3, 1.5f);
  table.AddColumn();
  table->ResumeNotifications();
  // Each send delivers the widest kind that is pending and keeps the rest: first everything, then
  // columns, then rows. The order of the changes does not matter, as the row was appended before
  // the column. A caller who wants all of it has to send three times.
  table->SendPendingNotifications();
  EXPECT_EQ(Take(), (Log{"D(0,0)", "A"}));
  table->SendPendingNotifications();  // the column range was held on
  EXPECT_EQ(Take(), (Log{"C(8,9)"}));
  table->SendPendingNotifications();  // and then the rows
  EXPECT_EQ(Take(), (Log{"R(3,0,1)"}));
  EXPECT_EQ(table.Count(), 9);
  EXPECT_EQ(table.Name(0), L"");
}

TEST_F(Observed, ClearAndSetColumnCountReportEverythingChanged) {
  table.AddColumn(L"a");
  table->SetColumnCount(2);
  EXPECT_EQ(table.Count(), 2);
  // Setting the count does not keep the existing columns: the name "a" is gone although column 0
  // still exists.
  EXPECT_EQ(table.Name(0), L"");
  table->Clear();
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(Take(), (Log{"C(0,1)", "D(0,0)", "A", "D(0,0)", "A"}));
}

TEST_F(Observed, DeleteRowsCutsEveryColumnToItsOwnLength) {
  table.AddColumn();
  table.AddColumn();
  std::vector<float> twelve, five;
  for (int i = 0; i < 12; ++i) twelve.push_back(float(i));
  for (int i = 0; i < 5; ++i) five.push_back(float(100 + i));
  table.Fill(0, twelve);
  table.Fill(1, five);
  Take();
  // Rows 2 to 9 go. The second column has only 5 rows, so its range is cut to end at 5 and it
  // keeps rows 0 and 1. The reports give the removed ranges in the old row numbers.
  EXPECT_EQ(table->DeleteRows(2, 10), S_OK);
  EXPECT_EQ(Take(), (Log{"R(0,2,10)", "R(1,2,5)"}));
  EXPECT_EQ(table.Values(0), (std::vector<float>{0, 1, 10, 11}));
  EXPECT_EQ(table.Values(1), (std::vector<float>{100, 101}));
  // A column no longer than first is left alone and not reported.
  EXPECT_EQ(table->DeleteRows(2, 4), S_OK);
  EXPECT_EQ(Take(), (Log{"R(0,2,4)"}));
  // A negative start, an empty range and a reversed one are refused. The last pair fails because
  // of the end: both columns are down to 2 rows, so 3 lies beyond the longest.
  for (auto [first, end] : {std::pair{-1, 1}, {1, 1}, {1, 0}, {0, 3}}) {
    SCOPED_TRACE(first);
    EXPECT_EQ(table->DeleteRows(first, end), E_INVALIDARG);
  }
  EXPECT_TRUE(Take().empty());
}

TEST(TabulatedData, MaxAndMinIgnoreNaNs) {
  struct Case {
    std::vector<float> values;
    HRESULT hr;
    float max, min;  // NaN: a NaN is written
  };
  const Case cases[] = {
      {{kNaN, 3, 1}, S_OK, 3, 1},
      {{1, kNaN, 3, kNaN, -2}, S_OK, 3, -2},
      {{kNaN, kNaN}, E_FAIL, kNaN, kNaN},
      {{2, 2}, S_OK, 2, 2},
      {{-0.0f, 0.0f}, S_OK, -0.0f, -0.0f},  // ties keep the earlier value
  };
  for (const Case& c : cases) {
    Table t;
    t.AddColumn();
    t.Fill(0, c.values);
    float mx = 42, mn = 42;
    EXPECT_EQ(t->GetColumnMax(0, &mx), c.hr);
    EXPECT_EQ(t->GetColumnMin(0, &mn), c.hr);
    // A NaN is unequal even to itself, so it needs isnan. A column holding only NaNs fails but
    // still writes a NaN, whereas an empty column leaves the output as it was.
    if (std::isnan(c.max)) {
      EXPECT_TRUE(std::isnan(mx));
      EXPECT_TRUE(std::isnan(mn));
    } else {
      EXPECT_EQ(mx, c.max);
      EXPECT_EQ(mn, c.min);
      // -0.0f and 0.0f compare equal, so only the sign bit tells which of the two was kept.
      EXPECT_EQ(std::signbit(mx), std::signbit(c.max));
    }
  }
  Table empty;
  empty.AddColumn();
  float v = 42;
  EXPECT_EQ(empty->GetColumnMax(0, &v), E_FAIL);
  EXPECT_EQ(v, 42);  // untouched
}

TEST_F(Observed, AppendAndInsertReadFromAnEnumerator) {
  auto rec = host::ComPtr<host::Recording>::Adopt(host::Recording::Create());
  rec->AddChannel(L"Flow", L"L/s");
  rec->AddBlock(0.01);
  rec->AppendSamples(0, 0, {1, 2, 3, 4, 5});
  host::ComPtr<IEnumFloatEx> e;
  ASSERT_EQ(rec->CreateEnumerator(kRecordDataFlags, 0, {0, 0}, INT_MAX, 0, e.Out()), S_OK);
  table.AddColumn();
  table.Fill(0, {10, 20});
  Take();
  int read = -1;
  // The enumerator keeps its position between calls. This takes 1 and 2, and the insert below asks
  // for 10 but gets the remaining 3, 4 and 5, which go in front of row 1 and push 20, 1 and 2
  // back.
  EXPECT_EQ(table->AppendValues(0, 2, e.Get(), &read), S_OK);
  EXPECT_EQ(read, 2);
  EXPECT_EQ(table->InsertValues(0, 1, 10, e.Get(), &read), S_OK);
  EXPECT_EQ(read, 3);
  EXPECT_EQ(table.Values(0), (std::vector<float>{10, 3, 4, 5, 20, 1, 2}));
  EXPECT_EQ(table->AppendValues(0, 4, e.Get(), &read), S_OK);  // the source is exhausted
  EXPECT_EQ(read, 0);
  // An insert moves every row behind it, so its report runs from row 1 to the new length of 7.
  // Appending from the exhausted source still reports, with the empty range from 7 to 7.
  EXPECT_EQ(Take(), (Log{"R(0,2,4)", "R(0,1,7)", "R(0,7,7)"}));

  float buf[8] = {};
  int copied = -1;
  // Rows 5 and 6 are all that is left of 7, so a request for 8 is cut to 2. Starting exactly at
  // the end is valid and copies none.
  EXPECT_EQ(table->GetValues(0, 5, 8, buf, &copied), S_OK);
  EXPECT_EQ(copied, 2);
  EXPECT_EQ(buf[1], 2);
  EXPECT_EQ(table->GetValues(0, 7, 8, buf, &copied), S_OK);
  EXPECT_EQ(copied, 0);
}

TEST_F(Observed, AFailingSourceChangesNothing) {
  table.AddColumn();
  table.Fill(0, {1});
  Take();
  auto* src = new ListSource({5, 6, 7});
  // The source hands over a count together with its error. The error decides: the count is passed
  // on to the caller, but no value is stored and nothing is reported.
  src->failWith = E_UNEXPECTED;
  int read = -1;
  EXPECT_EQ(table->AppendValues(0, 3, src, &read), E_UNEXPECTED);
  EXPECT_EQ(read, 3);  // what the source reported
  EXPECT_EQ(table->InsertValues(0, 0, 3, src, &read), E_UNEXPECTED);
  EXPECT_EQ(table.Values(0), (std::vector<float>{1}));
  EXPECT_TRUE(Take().empty());
  src->Release();
}

TEST(TabulatedData, ASourceReportingMoreThanAskedIsClamped) {
  Table t;
  t.AddColumn();
  auto* src = new ListSource({5, 6, 7, 8});
  // The source claims more values than it was asked for. Only the 2 requested are taken; trusting
  // the larger count would mean storing values that were never delivered.
  src->extraReported = 1000;
  int read = -1;
  EXPECT_EQ(t->AppendValues(0, 2, src, &read), S_OK);
  EXPECT_EQ(read, 2);
  EXPECT_EQ(t.Values(0), (std::vector<float>{5, 6}));
  src->Release();
}

TEST(TabulatedData, AnObserverThatRemovesItselfWhileNotifiedLeavesTheOthersTheirNotification) {
  Log log;
  Table t;
  t.AddColumn();
  auto* first = new LogObserver(&log, "1");
  auto* second = new LogObserver(&log, "2");
  t->AddObserver(first);
  t->AddObserver(second);
  ITabulatedData* data = t.data();
  // Removal drops the table's reference while first is still running its own callback. The
  // notifying code therefore has to keep the observer alive until the call returns, and must not
  // skip second when the list gets shorter.
  first->onRows = [first, data] { data->RemoveObserver(first); };
  first->Release();  // the table holds the only reference now
  second->Release();
  t->AppendValue(0, 1);
  EXPECT_EQ(log, (Log{"1R(0,0,1)", "2R(0,0,1)"}));
  t->AppendValue(0, 2);
  // Only second is left, so this append adds a single entry and the log grows from 2 to 3.
  EXPECT_EQ(log.back(), "2R(0,1,2)");
  EXPECT_EQ(log.size(), 3u);
}

TEST(TabulatedData, ObserversAreRemovedByFirstOccurrence) {
  Log log;
  Table t;
  auto* obs = new LogObserver(&log);
  t->AddObserver(obs);
  t->AddObserver(obs);  // the same one twice
  t.AddColumn();
  // Each registration counts for itself, so one new column is reported twice. Each also holds a
  // reference: the count goes from 3 to 2 and then 1 as they are removed one by one.
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(t->RemoveObserver(obs), S_OK);
  EXPECT_EQ(obs->refs, 2);
  EXPECT_EQ(t->RemoveObserver(obs), S_OK);
  EXPECT_EQ(t->RemoveObserver(obs), E_FAIL);
  // This overload belongs to the record-data observers, where obs was never added.
  EXPECT_EQ(t->RemoveObserver(0, obs), E_FAIL);
  // The cast gives the null pointer a type, which settles the overload.
  EXPECT_EQ(t->AddObserver(static_cast<ITabulatedDataObserver*>(nullptr)), E_INVALIDARG);
  EXPECT_EQ(obs->refs, 1);
  obs->Release();
}

TEST(TabulatedData, SourceObjectRangeAndTags) {
  Table t;
  auto* a = new ListSource({});
  auto* b = new ListSource({});
  t->SetSourceObject(a);
  // The table holds a reference to its source object and gives it up when another object or null
  // takes its place.
  EXPECT_EQ(a->refs, 2);
  t->SetSourceObject(b);
  EXPECT_EQ(a->refs, 1);
  IUnknown* got = nullptr;
  EXPECT_EQ(t->GetSourceObject(&got), S_OK);
  EXPECT_EQ(got, static_cast<IUnknown*>(b));
  // The returned pointer carries a reference of its own. Without this release the count of b would
  // not be back at 1 below.
  got->Release();
  EXPECT_EQ(t->GetSourceObject(nullptr), S_OK);
  t->SetSourceObject(nullptr);
  EXPECT_EQ(b->refs, 1);
  a->Release();
  b->Release();

  RecordPosition start{};
  int end = 0;
  EXPECT_EQ(t->GetSourceRange(&start, &end), S_OK);
  // INT_MAX in all three numbers stands for a range that has not been set.
  EXPECT_EQ(start.offset, INT_MAX);
  EXPECT_EQ(start.block, INT_MAX);
  EXPECT_EQ(end, INT_MAX);
  const RecordPosition s{5, 2};
  const int e = 90;
  // Both pointers are required. With one missing the call fails, and the same goes for reading the
  // range.
  EXPECT_EQ(t->SetSourceRange(&s, nullptr), E_FAIL);
  EXPECT_EQ(t->SetSourceRange(&s, &e), S_OK);
  EXPECT_EQ(t->GetSourceRange(nullptr, &end), E_FAIL);
  t->GetSourceRange(&start, &end);
  EXPECT_EQ(start.offset, 5);
  EXPECT_EQ(start.block, 2);
  EXPECT_EQ(end, 90);

  t.AddColumn();
  LONGLONG tag = 7;
  t->GetColumnTag(0, &tag);
  EXPECT_EQ(tag, 0);
  // -1 is stored like any other tag and does not mean that there is none; an untouched column
  // reads as 0.
  t->SetColumnTag(0, -1);
  t->GetColumnTag(0, &tag);
  EXPECT_EQ(tag, -1);
}

TEST(TabulatedData, EveryInterfaceOfTheMapHasItsOwnPointer) {
  Table t;
  const IID ids[] = {uuidof<ITabulatedData>(),      uuidof<ITabulatedSettings>(),   uuidof<IRecordData>(),
                     uuidof<IRecordDataObservers>(), uuidof<ITarvikDataObservers>(), uuidof<IOnlineDataSink>(),
                     uuidof<IPersistObject>()};
  std::vector<void*> seen;
  for (const IID& id : ids) {
    void* p = nullptr;
    ASSERT_EQ(t->QueryInterface(id, &p), S_OK);
    // The reference can go at once because the table keeps the object alive. From here on the
    // pointer serves only as an address to compare.
    static_cast<IUnknown*>(p)->Release();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), p), 0);
    seen.push_back(p);
  }
  void* unk = nullptr;
  t->QueryInterface(IID_IUnknown, &unk);
  // COM requires every query for IUnknown to return the same pointer, as that is how two
  // references are recognised as one object. Here it is the one for ITabulatedData, the first in
  // the list.
  EXPECT_EQ(unk, seen[0]);
  static_cast<IUnknown*>(unk)->Release();
  // Starts non-null to show that a query for an unsupported interface sets the output to null.
  void* none = &unk;
  EXPECT_EQ(t->QueryInterface(uuidof<IEnumFloatEx>(), &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);

  t.AddColumn();
  double interval = 0;
  EXPECT_EQ(t->GetBlockSampleInterval(0, 0, &interval), E_NOTIMPL);
  int item = 0;
  EXPECT_EQ(t->GetBlockItem(0, 0, 0, &item), E_NOTIMPL);
}
