/*
 * Checks the table in its role as an online data sink that hands calls on to other sinks. Three
 * LogSinks write into one shared log, each under its own tag, so a single comparison shows who was
 * called and in what order. Take empties the log between steps. Growth is reported only while the
 * table is sampling, so StartSampling has to come before NewData or SendPendingNotifications can
 * reach the sinks. The number reported is the growth of the longest column since the last report.
 */
#include <gtest/gtest.h>

#include "TableFakes.h"

using tabletest::Counted;
using tabletest::Table;
using Log = std::vector<std::string>;

namespace {

// Logs every sink call as "<tag><call>".
struct LogSink : Counted<IOnlineDataSink> {
  LogSink(Log* log, std::string tag) : log(log), tag(std::move(tag)) {}
  void Add(const std::string& s) { log->push_back(tag + s); }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE CheckStart(IWYKString** refusal, VARIANT_BOOL* answer) override {
    Add("check");
    // Keeps the address, not the text, so a test can see that the caller's own parameter was
    // handed through.
    seenRefusal = refusal;
    // An agreeing sink leaves the answer untouched, so a VARIANT_TRUE seen by the caller after an
    // earlier refusal was written by the table.
    if (refuse) *answer = VARIANT_FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE BeforeStartSampling(ULONG v) override {
    Add("before" + std::to_string(v));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE StartSampling(ULONG v, void*, double, SamplingStartRecord record, void*, int,
                                          SHORT) override {
    Add("start" + std::to_string(v) + ":" + std::to_string(record.bytes[0]));
    // Changed after logging, so that a record shared between the sinks would show 99 in the next
    // one's entry. The test expects 7 from all three.
    record.bytes[0] = 99;  // its own copy
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE NewData(int n) override {
    Add("new" + std::to_string(n));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE StopSampling(ULONG, int* flags) override {
    Add("stop");
    *flags = stopFlags;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AfterStopSampling(SHORT) override {
    Add("after");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SamplingNotice(ULONG, void*) override {
    Add("notice");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SinkReserved1() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SinkReserved2() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetSinkContext(void*) override {
    Add("context");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetSinkFlags(int* f) override {
    *f = 5;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetSinkLevel(ULONG, ULONG, ULONG, int* l) override {
    *l = 1;
    return S_OK;
  }

  Log* log;
  std::string tag;
  bool refuse = false;
  int stopFlags = 0;
  IWYKString** seenRefusal = nullptr;
};

struct Sinks : ::testing::Test {
  Sinks() {
    for (const char* tag : {"a:", "b:", "c:"}) {
      // The fixture keeps the reference from creation and the table adds its own. After RemoveSink
      // the sink is therefore still alive and can be inspected.
      sinks.push_back(new LogSink(&log, tag));
      table->AddSink(sinks.back());
    }
  }
  ~Sinks() override {
    for (LogSink* s : sinks) s->Release();
  }
  Log Take() { return std::exchange(log, {}); }

  // Declared before the table and so destroyed after it, because the sinks that the table still
  // holds point to this log.
  Log log;
  Table table;
  std::vector<LogSink*> sinks;
};

}  // namespace

TEST_F(Sinks, CheckStartStopsAtTheFirstRefusal) {
  sinks[1]->refuse = true;
  IWYKString* refusal = nullptr;
  VARIANT_BOOL answer = VARIANT_TRUE;
  EXPECT_EQ(table->CheckStart(&refusal, &answer), S_FALSE);
  EXPECT_EQ(answer, VARIANT_FALSE);
  // The third sink is not asked once the second has refused.
  EXPECT_EQ(Take(), (Log{"a:check", "b:check"}));
  EXPECT_EQ(sinks[0]->seenRefusal, &refusal);  // the same text parameter
  sinks[1]->refuse = false;
  EXPECT_EQ(table->CheckStart(&refusal, &answer), S_OK);
  EXPECT_EQ(answer, VARIANT_TRUE);

  Table bare;
  answer = VARIANT_FALSE;
  EXPECT_EQ(bare->CheckStart(&refusal, &answer), S_OK);
  EXPECT_EQ(answer, VARIANT_TRUE);
}

TEST_F(Sinks, CallsArePassedOnInRegistrationOrder) {
  SamplingStartRecord record{};
  record.bytes[0] = 7;
  table->BeforeStartSampling(3);
  table->StartSampling(1, nullptr, 0.5, record, nullptr, 0, 0);
  table->SamplingNotice(0, nullptr);
  table->AfterStopSampling(0);
  EXPECT_EQ(Take(), (Log{"a:before3", "b:before3", "c:before3", "a:start1:7", "b:start1:7", "c:start1:7",
                         "a:notice", "b:notice", "c:notice", "a:after", "b:after", "c:after"}));
  EXPECT_EQ(table->SetSinkContext(nullptr), S_OK);
  EXPECT_TRUE(Take().empty());  // not passed on
  int v = -1;
  // These answers are the table's own: the sinks would have said 5 and 1, but they are not asked.
  EXPECT_EQ(table->GetSinkFlags(&v), S_OK);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(table->GetSinkLevel(1, 2, 3, &v), S_OK);
  EXPECT_EQ(v, 100);
  EXPECT_EQ(table->SinkReserved1(), E_NOTIMPL);
  EXPECT_EQ(table->SinkReserved2(), E_NOTIMPL);
  EXPECT_EQ(table->GetSinkCount(&v), E_NOTIMPL);
}

TEST_F(Sinks, StopSamplingOrsTheSinksFlagsAndPassesOnWithoutAnOut) {
  sinks[0]->stopFlags = 1;
  sinks[2]->stopFlags = 4;
  int flags = 0;
  EXPECT_EQ(table->StopSampling(0, &flags), S_OK);
  // The second sink contributes 0, so the result is 1 | 0 | 4 = 5.
  EXPECT_EQ(flags, 5);
  Take();
  // LogSink writes through its flags pointer without checking it, so the table has to give each
  // sink a valid address even when its own caller passes null.
  EXPECT_EQ(table->StopSampling(0, nullptr), S_OK);
  EXPECT_EQ(Take(), (Log{"a:stop", "b:stop", "c:stop"}));
}

TEST_F(Sinks, OnlineGrowthIsReportedWhileSampling) {
  table.AddColumn();
  table.AddColumn();
  table.Fill(0, {1, 2});
  table->NewData(10);
  table->SendPendingNotifications();
  EXPECT_TRUE(Take().empty());  // not online
  // Starting does not count the rows already present as reported, so the first report below covers
  // both of them.
  table->StartSampling(0, nullptr, 0, {}, nullptr, 0, 0);
  Take();
  table->NewData(10);  // the count given is ignored: the longest column decides
  EXPECT_EQ(Take(), (Log{"a:new2", "b:new2", "c:new2"}));
  table->SuspendNotifications();
  // The longest column grows from 2 to 5 rows, so 3 are reported. Resuming by itself sends
  // nothing; the report goes out with SendPendingNotifications.
  table.Fill(1, {1, 2, 3, 4, 5});
  table->ResumeNotifications();
  table->SendPendingNotifications();
  EXPECT_EQ(Take(), (Log{"a:new3", "b:new3", "c:new3"}));
  table->SendPendingNotifications();
  EXPECT_EQ(Take(), (Log{"a:new0", "b:new0", "c:new0"}));  // even with no growth
  table->StopSampling(0, nullptr);
  Take();
  // After StopSampling the table is no longer online and NewData reaches nobody.
  table->NewData(0);
  EXPECT_TRUE(Take().empty());
}

TEST_F(Sinks, SinksAreRemovedByFirstOccurrence) {
  EXPECT_EQ(table->RemoveSink(sinks[1]), S_OK);
  EXPECT_EQ(table->RemoveSink(sinks[1]), E_FAIL);
  EXPECT_EQ(table->AddSink(nullptr), E_INVALIDARG);
  table->BeforeStartSampling(0);
  EXPECT_EQ(Take(), (Log{"a:before0", "c:before0"}));
  // Back to the fixture's own reference, so removal gave up the table's one, and the failed second
  // removal released nothing more.
  EXPECT_EQ(sinks[1]->refs, 1);
}
