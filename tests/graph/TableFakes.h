// Fakes shared by the result-table tests: a recording observer, a counting
// sink and float sources.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/WYKString.h"
#include "graph/CTabulatedData.h"

namespace tabletest {

// Counts its references and deletes itself at zero, so a dangling use fails
// under the sanitizers.
template <class... Itf>
struct Counted : Itf... {
  // Starts at 1: whoever creates the object already holds a reference and must release it once.
  LONG refs = 1;
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override {
    // Kept in a local because refs can't be read once the object has deleted itself.
    const LONG n = --refs;
    if (n == 0) delete this;
    return ULONG(n);
  }
  // Virtual so that the delete in Release also destroys the members of the derived fake.
  virtual ~Counted() = default;
};

// Writes every notification it hears into a shared log, as "R(1,0,7)" etc.
struct LogObserver : Counted<ITabulatedDataObserver, IRecordDataObserver> {
  // The log is borrowed and must outlive the observer. Observers can share one log, where the tag
  // tells them apart: tag "x" turns "A" into "xA".
  explicit LogObserver(std::vector<std::string>* log, std::string tag = "") : log(log), tag(std::move(tag)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE ColumnsChanged(int first, int end) override {
    Add("C(" + std::to_string(first) + "," + std::to_string(end) + ")");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RowsChanged(int column, int first, int end) override {
    Add("R(" + std::to_string(column) + "," + std::to_string(first) + "," + std::to_string(end) + ")");
    // Runs after the entry is logged, so whatever the callback causes to be logged comes behind
    // it.
    if (onRows) onRows();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AllChanged() override {
    Add("A");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RecordDataChanged(int first, int end) override {
    Add("D(" + std::to_string(first) + "," + std::to_string(end) + ")");
    return S_OK;
  }
  void Add(std::string s) { log->push_back(tag + s); }

  std::vector<std::string>* log;
  std::string tag;
  std::function<void()> onRows;
};

// Hands out values from a list; can fail or over-report.
struct ListSource : Counted<IEnumFloatEx> {
  std::vector<float> values;
  std::size_t at = 0;
  HRESULT failWith = S_OK;
  // Added to the reported count without writing values: 3 values copied with 2 extra are reported
  // as 5.
  int extraReported = 0;

  explicit ListSource(std::vector<float> v) : values(std::move(v)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumFloatEx**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Skip(int, int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPosition(int* p) override {
    *p = int(at);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QueryFlag(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetInfo(EnumFloatInfo*) override { return E_NOTIMPL; }
  // Three values read two at a time give 2 with S_OK, 1 with S_OK, then 0 with S_FALSE; a short
  // read is still S_OK. It stops at n, so dst needs room for n floats.
  HRESULT STDMETHODCALLTYPE Next(int n, float* dst, int* got) override {
    int c = 0;
    while (c < n && at < values.size()) dst[c++] = values[at++];
    *got = c + extraReported;
    // Checked only after the copy, so a failing call has already filled dst, set the count and
    // moved the position.
    if (FAILED(failWith)) return failWith;
    return c ? S_OK : S_FALSE;
  }
  // Rewinds the list only; failWith and extraReported stay in force.
  HRESULT STDMETHODCALLTYPE Reset() override {
    at = 0;
    return S_OK;
  }
};

// Holds the first reference of a new table with a few helpers.
struct Table {
  Table() : t(new GUILib::CTabulatedData(0x01230002)) { t->AddRef(); }
  ~Table() { t->Release(); }
  // A copy would release the same single reference a second time in its destructor.
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  GUILib::CTabulatedData* operator->() const { return t; }
  ITabulatedData* data() const { return t; }

  void AddColumn(const wchar_t* name = L"", const wchar_t* units = L"") {
    WYK::String n(name), u(units);
    t->AddColumn(n.Rep(), u.Rep());
  }
  // Appends to what the column already holds, so a second call extends it.
  void Fill(int column, std::vector<float> v) {
    for (float x : v) t->AppendValue(column, x);
  }
  int Length(int column) const {
    // The -1 keeps a call that writes nothing from looking like an empty column.
    int n = -1;
    t->GetColumnLength(column, &n);
    return n;
  }
  std::vector<float> Values(int column) const {
    // A negative length becomes 0 here; converted to size_t directly, -1 would ask for an enormous
    // vector.
    std::vector<float> v(std::size_t(Length(column) > 0 ? Length(column) : 0));
    int copied = 0;
    // The copied count is not looked at: elements the table doesn't write stay 0.
    t->GetValues(column, 0, int(v.size()), v.data(), &copied);
    return v;
  }
  std::wstring Name(int column) const {
    IWYKString* s = nullptr;
    t->GetColumnName(column, &s);
    WYK::String w;
    w.Attach(s);
    return w.CStr();
  }
  std::wstring Units(int column) const {
    IWYKString* s = nullptr;
    t->GetColumnUnits(column, &s);
    WYK::String w;
    w.Attach(s);
    return w.CStr();
  }
  int Count() const {
    int n = -1;
    t->GetColumnCount(&n);
    return n;
  }

  GUILib::CTabulatedData* t;
};

}  // namespace tabletest
