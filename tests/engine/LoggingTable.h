// A real result table behind a front that writes down the notification
// bracket and the appends, so a test sees in which order the processor uses
// the table. Reads the rows back for comparison.
#pragma once

#include <string>
#include <vector>

#include "foundation/WYKString.h"
#include "graph/CTabulatedData.h"
#include "platform/win32/interlocked.h"

namespace proctest {

// Forwards table calls to an inner CTabulatedData and notes four of them by name in a log:
// AppendValue and the suspend, resume and send notification calls. A processor is given the front
// as its ITabulatedData. The test then takes the log to check the order of calls, and reads the
// rows back through helpers that go straight to the inner table and so leave no trace in the log.
// Lifetime follows the reference count: Create hands out the first reference, and the last Release
// deletes the front, which then releases the inner table.
class LoggingTable final : public ITabulatedData {
 public:
  // A table of `columns` empty columns; count 1 for the caller.
  static LoggingTable* Create(int columns = 8) { return new LoggingTable(columns); }

  // Borrowed: no reference is added, so the pointer holds only while this front lives. Calls made
  // through it are not logged.
  GUILib::CTabulatedData* Inner() const { return t_; }
  // The calls heard since the last Take: "Suspend", "Resume", "Send", "Append".
  std::vector<std::string> Take() { return std::exchange(log_, {}); }
  ULONG References() const { return ULONG(refs_); }

  // Counts by the longest column, so a row whose cells are only partly appended is counted
  // already.
  int Rows() {
    int n = 0;
    t_->GetLongestColumn(&n);
    return n;
  }
  // Row r of the first eight columns.
  std::vector<float> RowAt(int r) {
    // A cell that GetValues leaves unwritten keeps the -1, so a missing value shows up in the
    // comparison instead of passing for a zero.
    std::vector<float> v(8, -1.0f);
    for (int c = 0; c < 8; ++c) {
      int copied = 0;
      t_->GetValues(c, r, 1, &v[std::size_t(c)], &copied);
    }
    return v;
  }
  // One value in every column.
  void AppendRowOf(float value) {
    int columns = 0;
    t_->GetColumnCount(&columns);
    // Goes to the inner table directly, so a test can put rows in beforehand without adding
    // "Append" entries to the log.
    for (int c = 0; c < columns; ++c) t_->AppendValue(c, value);
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // Both interfaces are answered with the same pointer, which keeps the COM identity of the
    // object.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<ITabulatedData>())) {
      *ppv = static_cast<ITabulatedData*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The new count is kept in a local because refs_ is gone once the object has deleted itself.
    const LONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return ULONG(n);
  }

  HRESULT STDMETHODCALLTYPE AddColumn(IWYKString* name, IWYKString* units) override {
    return t_->AddColumn(name, units);
  }
  HRESULT STDMETHODCALLTYPE SetColumnName(int column, IWYKString* name) override {
    return t_->SetColumnName(column, name);
  }
  HRESULT STDMETHODCALLTYPE SetColumnUnits(int column, IWYKString* units) override {
    return t_->SetColumnUnits(column, units);
  }
  HRESULT STDMETHODCALLTYPE RemoveColumn(int column) override { return t_->RemoveColumn(column); }
  HRESULT STDMETHODCALLTYPE AppendValue(int column, float value) override {
    // Logged before forwarding, so an append the inner table refuses is heard too. Column and
    // value are not noted: a row of eight values appended one by one leaves eight equal entries.
    log_.push_back("Append");
    return t_->AppendValue(column, value);
  }
  HRESULT STDMETHODCALLTYPE AppendValues(int column, int count, IEnumFloatEx* source, int* read) override {
    // Bulk appends are forwarded without an entry; only AppendValue writes "Append".
    return t_->AppendValues(column, count, source, read);
  }
  HRESULT STDMETHODCALLTYPE InsertValues(int column, int at, int count, IEnumFloatEx* source, int* read) override {
    return t_->InsertValues(column, at, count, source, read);
  }
  HRESULT STDMETHODCALLTYPE DeleteRows(int first, int end) override { return t_->DeleteRows(first, end); }
  HRESULT STDMETHODCALLTYPE Clear() override { return t_->Clear(); }
  HRESULT STDMETHODCALLTYPE SetColumnCount(int count) override { return t_->SetColumnCount(count); }
  HRESULT STDMETHODCALLTYPE GetColumnName(int column, IWYKString** name) override {
    return t_->GetColumnName(column, name);
  }
  HRESULT STDMETHODCALLTYPE GetColumnUnits(int column, IWYKString** units) override {
    return t_->GetColumnUnits(column, units);
  }
  HRESULT STDMETHODCALLTYPE CreateColumnEnum(int column, int start, int end, IEnumFloatEx** out) override {
    return t_->CreateColumnEnum(column, start, end, out);
  }
  HRESULT STDMETHODCALLTYPE GetValues(int column, int start, int count, float* dst, int* copied) override {
    return t_->GetValues(column, start, count, dst, copied);
  }
  HRESULT STDMETHODCALLTYPE AddObserver(ITabulatedDataObserver* observer) override {
    // The observer is registered with the inner table, not with this front.
    return t_->AddObserver(observer);
  }
  HRESULT STDMETHODCALLTYPE RemoveObserver(ITabulatedDataObserver* observer) override {
    return t_->RemoveObserver(observer);
  }
  HRESULT STDMETHODCALLTYPE SuspendNotifications() override {
    log_.push_back("Suspend");
    return t_->SuspendNotifications();
  }
  HRESULT STDMETHODCALLTYPE ResumeNotifications() override {
    log_.push_back("Resume");
    return t_->ResumeNotifications();
  }
  HRESULT STDMETHODCALLTYPE SendPendingNotifications() override {
    log_.push_back("Send");
    return t_->SendPendingNotifications();
  }
  HRESULT STDMETHODCALLTYPE GetColumnCount(int* count) override { return t_->GetColumnCount(count); }
  HRESULT STDMETHODCALLTYPE GetLongestColumn(int* length) override { return t_->GetLongestColumn(length); }
  HRESULT STDMETHODCALLTYPE GetShortestColumn(int* length) override { return t_->GetShortestColumn(length); }
  HRESULT STDMETHODCALLTYPE GetColumnLength(int column, int* length) override {
    return t_->GetColumnLength(column, length);
  }
  HRESULT STDMETHODCALLTYPE GetColumnMax(int column, float* value) override {
    return t_->GetColumnMax(column, value);
  }
  HRESULT STDMETHODCALLTYPE GetColumnMin(int column, float* value) override {
    return t_->GetColumnMin(column, value);
  }

 private:
  // Names the columns by their index, "0", "1" and so on, with empty units. The AddRef here is
  // paired with the Release in the destructor.
  explicit LoggingTable(int columns) : t_(new GUILib::CTabulatedData(0x01230002)) {
    t_->AddRef();
    for (int c = 0; c < columns; ++c) {
      WYK::String name(std::to_wstring(c));
      WYK::String units(L"");
      t_->AddColumn(name.Rep(), units.Rep());
    }
  }
  // Private, so the front can only live on the heap and end through Release.
  ~LoggingTable() { t_->Release(); }

  // Starts at 1 for the caller of Create, who takes that reference over without another AddRef.
  LONG refs_ = 1;
  GUILib::CTabulatedData* t_;
  std::vector<std::string> log_;
};

}  // namespace proctest
