/*
 * Checks how a table is written to an object stream and read back. SaveBytes and LoadBytes carry a
 * table through plain bytes, while Write builds streams by hand so that damaged input reaches Load
 * directly. The layout is the column count, all column lengths, then name, units and values column
 * by column, and an end-of-group mark. When the stream's content makes Load fail, the table ends
 * up with no columns, whatever it held before. Save stops at the first write that fails.
 */
#include <gtest/gtest.h>

#include <climits>

#include "TableFakes.h"
#include "host/services/ComPtr.h"
#include "host/services/ObjectStream.h"

using host::ComPtr;
using host::ObjectInStream;
using host::ObjectOutStream;
using tabletest::Counted;
using tabletest::Table;

namespace {

std::vector<BYTE> SaveBytes(Table& t) {
  auto out = ComPtr<ObjectOutStream>::Adopt(ObjectOutStream::Create());
  // An ASSERT needs a function that returns void, so this is an EXPECT; after a failed save the
  // bytes written so far are still returned.
  EXPECT_EQ(t->Save(out.Get()), S_OK);
  return out->Bytes();
}

HRESULT LoadBytes(Table& t, std::vector<BYTE> bytes) {
  auto in = ComPtr<ObjectInStream>::Adopt(ObjectInStream::Create(std::move(bytes)));
  return t->Load(in.Get());
}

// Writes a stream by hand.
template <class F>
std::vector<BYTE> Write(F fill) {
  auto out = ComPtr<ObjectOutStream>::Adopt(ObjectOutStream::Create());
  fill(out.Get());
  return out->Bytes();
}

// A table of three columns of different lengths, one with empty texts.
void FillSample(Table& t) {
  // Column 1 has neither texts nor values, which covers empty strings and a zero length in the
  // middle of the stream. The tag on column 2 is there to show that it does not survive a save and
  // load.
  t.AddColumn(L"Time", L"s");
  t.AddColumn();
  t.AddColumn(L"VO2", L"mL/kg/min");
  t.Fill(0, {10, 20, 30});
  t.Fill(2, {0.25f, -1.5f});
  t->SetColumnTag(2, 4);
}

// An out stream whose n-th write fails once; later writes succeed again.
struct FailingOnce : Counted<IPersistOutStream> {
  int failAt;
  int calls = 0;
  explicit FailingOnce(int n) : failAt(n) {}
  // The counter goes up before the comparison, so failAt counts from 1. A number beyond the last
  // write never fails and just counts the calls.
  HRESULT Count() { return ++calls == failAt ? STG_E_WRITEFAULT : S_OK; }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE EndGroup() override { return Count(); }
  HRESULT STDMETHODCALLTYPE WriteShort(SHORT) override { return Count(); }
  HRESULT STDMETHODCALLTYPE WriteInt(int) override { return Count(); }
  HRESULT STDMETHODCALLTYPE WriteFloat(float) override { return Count(); }
  HRESULT STDMETHODCALLTYPE WriteDouble(double) override { return Count(); }
  HRESULT STDMETHODCALLTYPE WriteString(IWYKString*) override { return Count(); }
};

}  // namespace

TEST(TabulatedDataPersist, SaveThenLoadGivesTheSameColumnsWithTagsCleared) {
  Table a;
  FillSample(a);
  const std::vector<BYTE> bytes = SaveBytes(a);
  Table b;
  // The table starts with other content to show that Load replaces the columns and does not append
  // to them.
  b.AddColumn(L"old");
  b.Fill(0, {1, 2, 3, 4, 5});
  std::vector<std::string> log;
  auto* obs = new tabletest::LogObserver(&log);
  b->AddObserver(obs);
  ASSERT_EQ(LoadBytes(b, bytes), S_OK);
  EXPECT_TRUE(log.empty());  // Load notifies nothing
  ASSERT_EQ(b.Count(), 3);
  EXPECT_EQ(b.Name(0), L"Time");
  EXPECT_EQ(b.Units(0), L"s");
  EXPECT_EQ(b.Name(1), L"");
  EXPECT_EQ(b.Units(1), L"");
  EXPECT_EQ(b.Units(2), L"mL/kg/min");
  EXPECT_EQ(b.Values(0), (std::vector<float>{10, 20, 30}));
  EXPECT_TRUE(b.Values(1).empty());
  EXPECT_EQ(b.Values(2), (std::vector<float>{0.25f, -1.5f}));
  LONGLONG tag = 9;
  b->GetColumnTag(2, &tag);
  EXPECT_EQ(tag, 0);
  obs->Release();
}

TEST(TabulatedDataPersist, EveryTruncationFailsAndLeavesTheTableEmpty) {
  Table a;
  FillSample(a);
  const std::vector<BYTE> bytes = SaveBytes(a);
  // The cuts run from an empty stream to one lacking only its last byte. The table is filled
  // before each load, so a count of 0 proves that the failed load cleared it.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    Table b;
    FillSample(b);
    EXPECT_EQ(LoadBytes(b, std::vector<BYTE>(bytes.begin(), bytes.begin() + long(cut))), host::kStreamPastEnd);
    EXPECT_EQ(b.Count(), 0);
  }
}

// Counts and lengths are never trusted: the stream's end bounds what is built.
TEST(TabulatedDataPersist, CorruptCountsAndLengthsFailWithoutSizingAnything) {
  WYK::String name(L"n");
  struct Case {
    const char* what;
    std::function<void(IPersistOutStream*)> fill;
    HRESULT hr;
  };
  const Case cases[] = {
      {"count above INT_MAX", [](IPersistOutStream* s) { s->WriteInt(int(0x80000000u)); },
       GUILib::CTabulatedData::kCorruptStream},
      {"length above INT_MAX",
       [](IPersistOutStream* s) {
         // One column is announced, and its length turns negative when converted to int, so it is
         // refused before any name or value is read.
         s->WriteInt(1);
         s->WriteInt(int(0xFFFFFFF0u));
       },
       GUILib::CTabulatedData::kCorruptStream},
      {"huge count, no lengths", [](IPersistOutStream* s) { s->WriteInt(INT_MAX); }, host::kStreamPastEnd},
      {"huge length, two values",
       [&](IPersistOutStream* s) {
         s->WriteInt(1);
         // INT_MAX is still an acceptable length, so reading goes ahead. The two floats are read,
         // and the third read meets the end-of-group mark instead of a float, hence a type
         // mismatch and not the end of the stream.
         s->WriteInt(INT_MAX);
         s->WriteString(name.Rep());
         s->WriteString(name.Rep());
         s->WriteFloat(1);
         s->WriteFloat(2);
         s->EndGroup();
       },
       host::kStreamTypeMismatch},
      {"wrong type for a length",
       [](IPersistOutStream* s) {
         s->WriteInt(1);
         s->WriteFloat(3);
       },
       host::kStreamTypeMismatch},
      {"no end of group",
       [&](IPersistOutStream* s) {
         s->WriteInt(1);
         // A column of length 0 needs no values, so everything but the closing mark is present and
         // the read for that mark runs past the end.
         s->WriteInt(0);
         s->WriteString(name.Rep());
         s->WriteString(name.Rep());
       },
       host::kStreamPastEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t;
    FillSample(t);
    EXPECT_EQ(LoadBytes(t, Write(c.fill)), c.hr);
    EXPECT_EQ(t.Count(), 0);
  }
}

TEST(TabulatedDataPersist, SaveReturnsTheFirstFailedWrite) {
  Table t;
  FillSample(t);
  // Writes: count, 3 lengths, then per column name, units, values; then the end.
  for (int n : {1, 3, 5, 8, 13}) {
    SCOPED_TRACE(n);
    auto* s = new FailingOnce(n);
    EXPECT_EQ(t->Save(s), STG_E_WRITEFAULT);
    // Because later writes would succeed, a Save that carried on after the error would show up
    // here as a higher count.
    EXPECT_EQ(s->calls, n);  // nothing written after the failure
    s->Release();
  }
  auto* s = new FailingOnce(16);  // the end of group
  EXPECT_EQ(t->Save(s), STG_E_WRITEFAULT);
  s->Release();
  auto* ok = new FailingOnce(100);
  EXPECT_EQ(t->Save(ok), S_OK);
  EXPECT_EQ(ok->calls, 16);
  ok->Release();
  EXPECT_EQ(t->Save(nullptr), E_POINTER);
  EXPECT_EQ(t->Load(nullptr), E_POINTER);
}
