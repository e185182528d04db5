// A module document over a stand-in host recording document, made through the
// document class object the way the host makes it, with the stand-in framework
// loaded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/COxaventDoc.h"
#include "framework/DocumentClass.h"
#include "framework/FrameworkServices.h"
#include "host/services/HostDocument.h"
#include "host/services/HostString.h"
#include "tests/engine/ExpectedRow.h"

namespace doctest {

using DocClass = NUXDocumentClass<Oxavent::COxaventDoc>;

// The value of each gas channel at a sample position; each drifts so that a
// window read from the wrong samples gives other means. Expired flow is negative.
inline float GasSignal(int channel, int position) {
  switch (channel) {
    case 0:
      return -0.5f - 0.0001f * float(position % 4000);
    case 1:
      return 16.0f + 0.0002f * float(position % 3000);
    case 2:
      return 4.0f - 0.0001f * float(position % 2000);
    default:
      return 36.0f + 0.0003f * float(position % 1000);
  }
}

// Counts the document's results-changed events.
class ResultsObserver final : public IObserver {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<IObserver>())) return E_NOINTERFACE;
    *ppv = static_cast<IObserver*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE Subscribe(ISubject* subject) override {
    return subject->RegisterEvent(this, DocObjIdClass<0>::Get(), 0);
  }
  HRESULT STDMETHODCALLTYPE OnEvent(ISubject*, DWORD eventId, DWORD, void*) override {
    if (eventId == DocObjIdClass<0>::Get()) ++events;
    return S_OK;
  }
  int events = 0;
};

class DocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(GetIdRegistry(), nullptr);  // loads the stand-in framework
    host.Attach(host::HostDocument::Create());
    rec = &host->GetRecordingObject();
    cls.Attach(new DocClass(L"OxaventDocument", &GUID_OxaventDocObj, &GUID_NUXDocCategory, DocObjIdClass<0>::Get(),
                            1, false));
    cls->AddRef();
  }
  void TearDown() override {
    if (subject) subject->Detach(&results);
    subject.Release();
    if (doc) doc->Detach();
    doc.Release();
    cls.Release();
    host.Release();
  }

  // Flow, %O2, %CO2 and a temperature channel with these units, and a first
  // block of `samples` samples of GasSignal.
  void GasChannels(const std::wstring& temperatureUnits = L"\u00B0C", int samples = 0, double interval = 0.01) {
    rec->AddChannel(L"Flow", L"L/s");
    rec->AddChannel(L"Oxygen", L"%O2");
    rec->AddChannel(L"Carbon dioxide", L"%CO2");
    rec->AddChannel(L"Temperature", temperatureUnits);
    AddBlock(samples, interval);
  }
  int AddBlock(int samples, double interval = 0.01) {
    const int b = rec->AddBlock(interval);
    for (int c = 0; c < rec->ChannelCount(); ++c) {
      std::vector<float> v;
      for (int p = 0; p < samples; ++p) v.push_back(GasSignal(c, p));
      rec->AppendSamples(b, c, v.data(), v.size());
    }
    return b;
  }

  void MakeDoc() {
    ReleaseInterfacePtr<IUnknown> made;
    ASSERT_EQ(cls->CreateInstance(nullptr, static_cast<ITarvikDocument*>(host.Get()), 0, made.Out()), S_OK);
    doc = static_cast<Oxavent::COxaventDoc*>(static_cast<ICustomDocument*>(made.Get()));
    subject.Attach(nullptr);
    doc->QueryInterface(uuidof<ISubject>(), reinterpret_cast<void**>(subject.Out()));
    ASSERT_TRUE(subject);
    subject->Attach(&results);
  }
  Oxavent::OxaventSettingsRecord& Settings() { return *doc->Record(); }
  Oxavent::COxaventDoc* Doc() { return doc.Get(); }
  ITabulatedData* Table() { return static_cast<ITabulatedData*>(doc->ResultTable()); }

  int Rows() {
    int n = -1;
    Table()->GetLongestColumn(&n);
    return n;
  }
  Row RowAt(int row) {
    Row r{};
    for (int c = 0; c < 8; ++c) {
      int copied = 0;
      Table()->GetValues(c, row, 1, &r[std::size_t(c)], &copied);
    }
    return r;
  }
  std::wstring ColumnName(int c) {
    IWYKString* s = nullptr;
    Table()->GetColumnName(c, &s);
    std::wstring t = host::StringText(s);
    if (s) s->Release();
    return t;
  }
  std::wstring ColumnUnits(int c) {
    IWYKString* s = nullptr;
    Table()->GetColumnUnits(c, &s);
    std::wstring t = host::StringText(s);
    if (s) s->Release();
    return t;
  }
  LONGLONG ColumnTag(int c) {
    LONGLONG tag = 0;
    static_cast<ITabulatedSettings*>(doc->ResultTable())->GetColumnTag(c, &tag);
    return tag;
  }
  // Expects row `row` to be the window [from, from + n) of the block, ended at `time`.
  void ExpectRow(int row, int block, int from, int n, double time, bool withTemperature = true,
                 int temperatureUnit = 0) {
    const Row want = ExpectedRow(Settings(), *rec->Samples(block, 0), *rec->Samples(block, 1),
                                 *rec->Samples(block, 2), withTemperature ? rec->Samples(block, 3) : nullptr,
                                 temperatureUnit, from, n, row + 1, time);
    const Row got = RowAt(row);
    for (int c = 0; c < 8; ++c) EXPECT_FLOAT_EQ(got[std::size_t(c)], want[std::size_t(c)]) << "row " << row << " column " << c;
  }

  ReleaseInterfacePtr<host::HostDocument> host;
  host::Recording* rec = nullptr;
  ReleaseInterfacePtr<DocClass> cls;
  ReleaseInterfacePtr<Oxavent::COxaventDoc> doc;
  ReleaseInterfacePtr<ISubject> subject;
  ResultsObserver results;
};

}  // namespace doctest
