/*
 * Keeps a table as separately growing columns of floats and serves the same values through a table
 * interface and a one-block record interface. Adding, removing or filling columns edits the
 * vectors first and then calls a notification step, which sends the change or merges it into what
 * is held, depending on notifyCount_. Held changes wait for SendPendingNotifications; call it
 * after ResumeNotifications and before the next change, because a step that sends drops the range
 * held for it. Sampling calls take another path, straight to the registered sinks, with growth
 * measured on the longest column.
 */
#include "graph/CTabulatedData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "graph/CEnumColumnFloat.h"
#include "graph/CEnumColumnFloatPix.h"
#include "graph/PixMap.h"
#include "platform/win32/interlocked.h"
#include "platform/win32/return_if_failed.h"

namespace GUILib {

namespace {

// Values asked of a source per read, so that a large count sizes nothing.
constexpr int kReadChunk = 4096;

// A string sharing a borrowed rep of the family's layout ("" for null).
WYK::String TextOf(IWYKString* s) {
  WYK::String t;
  if (s) {
    // Attach takes over a reference without adding one, so the borrowed string gets an extra one
    // first; otherwise the caller's own reference would be released with t.
    s->AddRef();
    t.Attach(s);
  }
  return t;
}

// A new string holding the text; one reference for the caller.
IWYKString* NewText(const WYK::String& s) {
  WYK::String copy(s.CStr(), s.GetLength());
  IWYKString* rep = copy.Rep();
  // copy gives up its own reference at the end of the scope, so this one keeps the text alive for
  // the caller.
  rep->AddRef();
  return rep;
}

}  // namespace

CTabulatedData::CTabulatedData(int classId) : classId_(classId) { ATL::AtlModuleLock(); }

// Columns first, then the source object, then the three observer arrays.
CTabulatedData::~CTabulatedData() {
  columns_.clear();
  sourceObject_.Release();
  tableObservers_.RemoveAll();
  recordObservers_.RemoveAll();
  onlineSinks_.RemoveAll();
  // The module count is given back last, so the module still counts as in use while the releases
  // above run.
  ATL::AtlModuleUnlock();
}

// --- helpers ---

// The column's values for an enumerator; the holder keeps a reference to the
// column record, so the values outlive the column's place in the table.
ColumnCursor::Values CTabulatedData::ColumnValues(int column) const {
  // There is no range check here: both callers test the column with BadColumn first. The pointer
  // leads to the live vector, not to a copy, and the deleter does nothing but carry the record
  // reference.
  const ColumnPtr& c = columns_[std::size_t(column)];
  return ColumnCursor::Values(&c->values, [record = c](const std::vector<float>*) {});
}

int CTabulatedData::Longest() const {
  int longest = 0;
  for (const ColumnPtr& c : columns_) longest = std::max(longest, int(c->values.size()));
  return longest;
}

// Takes a reference to each member before anyone is called. A member removed during the round is
// therefore still called, and one added during it waits for the next round.
template <class T>
CTabulatedData::Snapshot<T> CTabulatedData::Members(const InterfaceArray<T>& array) {
  Snapshot<T> members;
  members.reserve(array.GetCount());
  for (unsigned i = 0; i < array.GetCount(); ++i) members.emplace_back(array[i]);
  return members;
}

// A null entry could only fail later, at the first notification.
template <class T>
HRESULT CTabulatedData::AddTo(InterfaceArray<T>& array, T* item) {
  if (!item) return E_INVALIDARG;
  array.Add(item);
  return S_OK;
}

template <class T>
HRESULT CTabulatedData::RemoveFrom(InterfaceArray<T>& array, T* item) {
  return array.Remove(item) ? S_OK : E_FAIL;
}

// Reads in chunks: a count of 10000 becomes requests for 4096, 4096 and 1808. A short chunk is
// taken as the end of the source and is still a success, so values may end up with fewer than
// count.
HRESULT CTabulatedData::ReadSource(IEnumFloatEx* source, int count, std::vector<float>& values, int* read) {
  *read = 0;
  if (count < 0) return E_INVALIDARG;
  if (!source) return E_INVALIDARG;
  std::vector<float> chunk;
  while (*read < count) {
    const int ask = std::min(count - *read, kReadChunk);
    chunk.resize(std::size_t(ask));
    int got = 0;
    const HRESULT hr = source->Next(ask, chunk.data(), &got);
    got = std::clamp(got, 0, ask);  // a source may report more than it was asked for
    *read += got;
    // The count in read already includes this chunk while values does not, so the two can differ
    // after a failure; the callers then leave the column as it was.
    if (FAILED(hr)) return hr;
    values.insert(values.end(), chunk.begin(), chunk.begin() + got);
    if (got < ask) break;
  }
  return S_OK;
}

// --- notification steps ---

void CTabulatedData::ColumnsChangedStep(int first, int end) {
  // The hold is cleared before the observers run, so a change that one of them makes under a new
  // suspension starts a fresh range instead of being wiped afterwards.
  if (notifyCount_ > 0) {
    pendingColumns_ = false;
    pendingColumnFirst_ = pendingColumnEnd_ = 0;
    for (const auto& o : Members(tableObservers_)) o->ColumnsChanged(first, end);
    return;
  }
  // Two ranges become the smallest one covering both: 1..2 held and 4..5 new give 1..5, so
  // untouched columns in between are reported too.
  if (pendingColumns_) {
    first = std::min(first, pendingColumnFirst_);
    end = std::max(end, pendingColumnEnd_);
  }
  pendingColumnFirst_ = first;
  pendingColumnEnd_ = end;
  pendingColumns_ = true;
}

// Row ranges are held in the column record itself, so they move with the column when an earlier
// one is removed and vanish when it is removed itself. The column must be a valid index.
void CTabulatedData::RowsChangedStep(int column, int first, int end) {
  NamedDataColumn& c = *columns_[std::size_t(column)];
  if (notifyCount_ > 0) {
    c.pendingRows = false;
    c.pendingFirst = c.pendingEnd = 0;
    for (const auto& o : Members(tableObservers_)) o->RowsChanged(column, first, end);
    return;
  }
  if (c.pendingRows) {
    first = std::min(first, c.pendingFirst);
    end = std::max(end, c.pendingEnd);
  }
  c.pendingFirst = first;
  c.pendingEnd = end;
  c.pendingRows = true;
}

// Reaches both kinds of observer, record observers first. The column and row steps do not call
// record observers, so this is the one change they hear of.
void CTabulatedData::AllChangedStep() {
  if (notifyCount_ > 0) {
    allChanged_ = false;
    for (const auto& o : Members(recordObservers_)) o->RecordDataChanged(0, 0);
    for (const auto& o : Members(tableObservers_)) o->AllChanged();
    return;
  }
  allChanged_ = true;
}

// Tells the sinks how many rows the longest column has gained since the last report: 10 then 12
// gives 2. They are also called with 0 when nothing grew, and with a negative number when the
// table shrank, as 12 to 9 gives -3.
void CTabulatedData::ReportOnlineGrowth() {
  if (!online_) return;
  // Measured once before the calls, so rows that a sink adds while being told fall into the next
  // report.
  const int longest = Longest();
  const int grown = longest - lastLongest_;
  for (const auto& s : Members(onlineSinks_)) s->NewData(grown);
  lastLongest_ = longest;
}

// --- ITabulatedData ---

HRESULT CTabulatedData::AddColumn(IWYKString* name, IWYKString* units) {
  auto c = ColumnPtr(new NamedDataColumn);
  c->name = TextOf(name);
  c->units = TextOf(units);
  columns_.push_back(std::move(c));
  const int count = int(columns_.size());
  // The new column goes at the end, so existing indexes stay valid; a third column is reported as
  // 2..3. It starts without rows, however long the others are.
  ColumnsChangedStep(count - 1, count);
  return S_OK;
}

// New names and units are stored without a notification, so observers do not hear of them.
HRESULT CTabulatedData::SetColumnName(int column, IWYKString* name) {
  if (BadColumn(column)) return E_INVALIDARG;
  columns_[std::size_t(column)]->name = TextOf(name);
  return S_OK;
}

HRESULT CTabulatedData::SetColumnUnits(int column, IWYKString* units) {
  if (BadColumn(column)) return E_INVALIDARG;
  columns_[std::size_t(column)]->units = TextOf(units);
  return S_OK;
}

HRESULT CTabulatedData::RemoveColumn(int column) {
  if (BadColumn(column)) return E_INVALIDARG;
  columns_.erase(columns_.begin() + column);
  // Later columns have moved down by one, so the range runs from the gap to the new end: removing
  // column 1 of 4 reports 1..3.
  ColumnsChangedStep(column, int(columns_.size()));
  return S_OK;
}

HRESULT CTabulatedData::AppendValue(int column, float value) {
  if (BadColumn(column)) return E_INVALIDARG;
  std::vector<float>& v = columns_[std::size_t(column)]->values;
  const int old = int(v.size());
  v.push_back(value);
  RowsChangedStep(column, old, old + 1);
  return S_OK;
}

HRESULT CTabulatedData::AppendValues(int column, int count, IEnumFloatEx* source, int* read) {
  int got = 0;
  int* out = read ? read : &got;
  *out = 0;
  if (BadColumn(column)) return E_INVALIDARG;
  // Values are collected aside first, so a failing source leaves the column untouched, and a
  // source that reads this very column is not disturbed by its vector growing.
  std::vector<float> values;
  OX_RETURN_IF_FAILED(ReadSource(source, count, values, out));
  std::vector<float>& v = columns_[std::size_t(column)]->values;
  const int old = int(v.size());
  v.insert(v.end(), values.begin(), values.end());
  RowsChangedStep(column, old, int(v.size()));
  return S_OK;
}

HRESULT CTabulatedData::InsertValues(int column, int at, int count, IEnumFloatEx* source, int* read) {
  int got = 0;
  int* out = read ? read : &got;
  *out = 0;
  if (BadColumn(column)) return E_INVALIDARG;
  std::vector<float>& v = columns_[std::size_t(column)]->values;
  // A position equal to the length is allowed and appends.
  if (at < 0 || at > int(v.size())) return E_INVALIDARG;
  std::vector<float> values;
  OX_RETURN_IF_FAILED(ReadSource(source, count, values, out));
  v.insert(v.begin() + at, values.begin(), values.end());
  // Rows behind the insertion have moved, so the range runs to the new end: two values put in at 3
  // in a column of 5 report 3..7.
  RowsChangedStep(column, at, int(v.size()));
  return S_OK;
}

HRESULT CTabulatedData::DeleteRows(int first, int end) {
  // An empty range is refused, and so is an end past the longest column; a table without rows
  // therefore refuses every range.
  if (first < 0 || first >= end || end > Longest()) return E_INVALIDARG;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    std::vector<float>& v = columns_[i]->values;
    // Each column loses the part of the range it has. With lengths 10 and 4, deleting 2..6 takes
    // four rows from the first and two from the second, reported as 2..6 and 2..4 in the numbering
    // from before the deletion; a column of 2 rows is skipped.
    const int e = std::min(int(v.size()), end);
    if (e <= first) continue;
    v.erase(v.begin() + first, v.begin() + e);
    RowsChangedStep(int(i), first, e);
  }
  return S_OK;
}

HRESULT CTabulatedData::Clear() {
  columns_.clear();
  AllChangedStep();
  return S_OK;
}

// Starts afresh even when the count equals the present one: names, units, tags and values all go,
// and observers get one all-changed call instead of one per column.
HRESULT CTabulatedData::SetColumnCount(int count) {
  if (count < 0) return E_INVALIDARG;
  columns_.clear();
  for (int i = 0; i < count; ++i) columns_.push_back(ColumnPtr(new NamedDataColumn));
  AllChangedStep();
  return S_OK;
}

HRESULT CTabulatedData::GetColumnName(int column, IWYKString** name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  if (BadColumn(column)) return E_INVALIDARG;
  *name = NewText(columns_[std::size_t(column)]->name);
  return S_OK;
}

HRESULT CTabulatedData::GetColumnUnits(int column, IWYKString** units) {
  if (!units) return E_POINTER;
  *units = nullptr;
  if (BadColumn(column)) return E_INVALIDARG;
  *units = NewText(columns_[std::size_t(column)]->units);
  return S_OK;
}

HRESULT CTabulatedData::CreateColumnEnum(int column, int start, int end, IEnumFloatEx** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (BadColumn(column) || start < 0) return E_INVALIDARG;
  return CEnumColumnFloat::Create(ColumnValues(column), start, end, out);
}

HRESULT CTabulatedData::GetValues(int column, int start, int count, float* dst, int* copied) {
  if (copied) *copied = 0;
  if (BadColumn(column) || count < 0) return E_INVALIDARG;
  const std::vector<float>& v = columns_[std::size_t(column)]->values;
  if (start < 0 || start > int(v.size())) return E_INVALIDARG;
  // A start equal to the length gives 0 values and S_OK, and a count past the end is cut: 5 values
  // asked from row 8 of 10 give 2. A null dst is accepted when nothing is to be copied.
  const int n = std::min(count, int(v.size()) - start);
  if (n > 0 && !dst) return E_POINTER;
  std::copy_n(v.begin() + start, n, dst);
  if (copied) *copied = n;
  return S_OK;
}

HRESULT CTabulatedData::AddObserver(ITabulatedDataObserver* observer) { return AddTo(tableObservers_, observer); }

HRESULT CTabulatedData::RemoveObserver(ITabulatedDataObserver* observer) {
  return RemoveFrom(tableObservers_, observer);
}

// The count is 1 while sending is on and drops by one per suspension, so nested suspensions need
// as many resumes: two lead to -1, and the first resume only reaches 0 and returns S_FALSE.
HRESULT CTabulatedData::SuspendNotifications() {
  --notifyCount_;
  return S_OK;
}

HRESULT CTabulatedData::ResumeNotifications() {
  ++notifyCount_;
  if (notifyCount_ <= 0) return S_FALSE;
  // Capping at 1 keeps a surplus resume from cancelling a later suspension. Nothing held is sent
  // here.
  notifyCount_ = 1;
  return S_OK;
}

// Exactly one kind goes out per call: all changed, else the column range,
// else the held row ranges.
HRESULT CTabulatedData::SendPendingNotifications() {
  if (notifyCount_ <= 0) return S_FALSE;
  ReportOnlineGrowth();
  // The kinds not chosen stay held, so a further call may still have something to send.
  if (allChanged_) {
    AllChangedStep();
  } else if (pendingColumns_) {
    ColumnsChangedStep(pendingColumnFirst_, pendingColumnEnd_);
  } else {
    for (std::size_t i = 0; i < columns_.size(); ++i) {  // an observer may change the table
      NamedDataColumn& c = *columns_[i];
      if (c.pendingRows) RowsChangedStep(int(i), c.pendingFirst, c.pendingEnd);
    }
  }
  return S_OK;
}

HRESULT CTabulatedData::GetColumnCount(int* count) {
  if (!count) return E_POINTER;
  *count = int(columns_.size());
  return S_OK;
}

HRESULT CTabulatedData::GetLongestColumn(int* length) {
  if (!length) return E_POINTER;
  *length = Longest();
  return S_OK;
}

HRESULT CTabulatedData::GetShortestColumn(int* length) {
  if (!length) return E_POINTER;
  int shortest = 0;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const int n = int(columns_[i]->values.size());
    // The first column seeds the minimum, since starting from 0 would give 0 for every table; 0
    // remains for a table without columns.
    shortest = i == 0 ? n : std::min(shortest, n);
  }
  *length = shortest;
  return S_OK;
}

HRESULT CTabulatedData::GetColumnLength(int column, int* length) {
  if (!length) return E_POINTER;
  if (BadColumn(column)) return E_INVALIDARG;
  *length = int(columns_[std::size_t(column)]->values.size());
  return S_OK;
}

// A NaN counts as below every number for the maximum and above every number
// for the minimum; ties keep the earlier value.
HRESULT CTabulatedData::ColumnExtreme(int column, bool max, float* value) {
  if (!value) return E_POINTER;
  if (BadColumn(column)) return E_INVALIDARG;
  const std::vector<float>& v = columns_[std::size_t(column)]->values;
  // An empty column leaves the output untouched, while a column of nothing but NaN writes NaN;
  // both return E_FAIL.
  if (v.empty()) return E_FAIL;
  float best = v[0];
  for (std::size_t i = 1; i < v.size(); ++i) {
    const float x = v[i];
    if (std::isnan(x)) continue;
    // For NaN, 3, 5, 5 the maximum goes from NaN to 3, then to 5, and the second 5 changes
    // nothing.
    if (std::isnan(best) || (max ? x > best : x < best)) best = x;
  }
  *value = best;
  return std::isnan(best) ? E_FAIL : S_OK;
}

HRESULT CTabulatedData::GetColumnMax(int column, float* value) { return ColumnExtreme(column, true, value); }
HRESULT CTabulatedData::GetColumnMin(int column, float* value) { return ColumnExtreme(column, false, value); }

// --- ITabulatedSettings ---

HRESULT CTabulatedData::SetSourceObject(IUnknown* source) {
  sourceObject_ = source;  // the new reference is taken before the old one goes
  return S_OK;
}

HRESULT CTabulatedData::GetSourceObject(IUnknown** source) {
  if (!source) return S_OK;
  *source = sourceObject_.Get();
  if (*source) (*source)->AddRef();
  return S_OK;
}

HRESULT CTabulatedData::SetSourceRange(const RecordPosition* start, const int* end) {
  if (!start || !end) return E_FAIL;
  sourceStart_ = *start;
  sourceEnd_ = *end;
  return S_OK;
}

HRESULT CTabulatedData::GetSourceRange(RecordPosition* start, int* end) {
  if (!start || !end) return E_FAIL;
  *start = sourceStart_;
  *end = sourceEnd_;
  return S_OK;
}

HRESULT CTabulatedData::SetColumnTag(int column, LONGLONG tag) {
  if (BadColumn(column)) return E_INVALIDARG;
  columns_[std::size_t(column)]->tag = tag;
  return S_OK;
}

HRESULT CTabulatedData::GetColumnTag(int column, LONGLONG* tag) {
  if (!tag || BadColumn(column)) return E_INVALIDARG;
  *tag = columns_[std::size_t(column)]->tag;
  return S_OK;
}

// --- IRecordData: every column a channel, every row a sample, one block 0 ---

HRESULT CTabulatedData::GetChannelName(DWORD, int channel, IWYKString** name) {
  return GetColumnName(channel, name);
}

HRESULT CTabulatedData::GetChannelCount(DWORD, int* count) { return GetColumnCount(count); }

HRESULT CTabulatedData::GetSampleCount(DWORD, int* count) { return GetLongestColumn(count); }

// A short column is counted at the table's full length, matching GetValue, which reads its missing
// rows as 0. HasChannelData looks at the column's own rows instead.
HRESULT CTabulatedData::GetChannelSampleCount(DWORD, int channel, int* count) {
  if (!count) return E_POINTER;
  *count = 0;
  if (BadColumn(channel)) return E_INVALIDARG;
  *count = Longest();
  return S_OK;
}

HRESULT CTabulatedData::GetBlockCount(DWORD, int* count) {
  if (!count) return E_POINTER;
  *count = online_ || Longest() > 0 ? 1 : 0;
  return S_OK;
}

HRESULT CTabulatedData::GetBlockSampleCount(DWORD, int block, int* count) {
  if (!count) return E_POINTER;
  *count = 0;
  if (block != 0) return E_INVALIDARG;
  *count = Longest();
  return S_OK;
}

HRESULT CTabulatedData::GetDataEnd(DWORD, RecordPosition* end) {
  if (!end) return E_INVALIDARG;
  end->block = 0;
  end->offset = Longest();
  return S_OK;
}

// Gives 0 even when GetBlockCount reports no block, so it does not tell whether there is data.
HRESULT CTabulatedData::GetLastBlock(DWORD, int* block) {
  if (!block) return E_POINTER;
  *block = 0;
  return S_OK;
}

HRESULT CTabulatedData::HasChannelData(DWORD, int block, int channel, SHORT* has) {
  if (!has) return E_POINTER;
  *has = VARIANT_FALSE;
  if (block != 0 || BadColumn(channel)) return E_INVALIDARG;
  if (!columns_[std::size_t(channel)]->values.empty()) *has = VARIANT_TRUE;
  return S_OK;
}

HRESULT CTabulatedData::GetChannelUnits(DWORD, int block, int channel, IWYKString** units) {
  if (block != 0) {
    if (units) *units = nullptr;
    return E_INVALIDARG;
  }
  return GetColumnUnits(channel, units);
}

// Goes through the float version, so the result has float precision and is 0 on a bad block or
// channel.
HRESULT CTabulatedData::GetValueAsDouble(DWORD flags, RecordPosition at, int channel, const ValueScale* scale,
                                         double* value) {
  if (!value) return E_POINTER;
  float v = 0;
  const HRESULT hr = GetValue(flags, at, channel, scale, &v);
  *value = v;
  return hr;
}

// A row the column does not have reads as 0 (and is then transformed).
HRESULT CTabulatedData::GetValue(DWORD, RecordPosition at, int channel, const ValueScale* scale, float* value) {
  if (!value) return E_POINTER;
  *value = 0;
  if (at.block != 0 || BadColumn(channel)) return E_INVALIDARG;
  const std::vector<float>& v = columns_[std::size_t(channel)]->values;
  float x = at.offset >= 0 && at.offset < int(v.size()) ? v[std::size_t(at.offset)] : 0.0f;
  // The offset is added before scaling: with offset 1 and scale 10, a stored 2 gives 30 and a
  // missing row gives 10.
  if (scale) x = float((x + scale->offset) * scale->scale);
  *value = x;
  return S_OK;
}

HRESULT CTabulatedData::CreateEnumerator(DWORD, int channel, RecordPosition start, int end, DWORD,
                                         IEnumFloatEx** out) {
  if (start.block != 0) {
    if (out) *out = nullptr;
    return E_INVALIDARG;
  }
  return CreateColumnEnum(channel, start.offset, end, out);
}

HRESULT CTabulatedData::CreatePixMap(DWORD, IRecordDataPixMap** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // A failed allocation becomes a result code, since an exception must not cross a COM interface.
  try {
    auto* map = new PixMap(static_cast<IRecordData*>(this));
    map->AddRef();
    *out = map;
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

// Gives the plain row count whatever ratio is passed; a block other than 0 gives 0 with
// E_INVALIDARG.
HRESULT CTabulatedData::GetBlockLengthAtRatio(DWORD flags, int block, const LONGLONG*, LONGLONG* length) {
  if (!length) return E_POINTER;
  int count = 0;
  const HRESULT hr = GetBlockSampleCount(flags, block, &count);
  *length = count;
  return hr;
}

HRESULT CTabulatedData::CreatePixEnumerator(DWORD, int channel, int, const LONGLONG* start, LONGLONG end, int, int,
                                            IEnumFloatPixEx** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (BadColumn(channel) || !start || *start < 0) return E_INVALIDARG;
  return CEnumColumnFloatPix::Create(ColumnValues(channel), *start, end, out);
}

HRESULT CTabulatedData::GetBlockSampleInterval(DWORD, int, double*) { return E_NOTIMPL; }
HRESULT CTabulatedData::GetBlockMarkers(DWORD, int, IWYKBitset** markers) {
  if (markers) *markers = nullptr;
  return E_NOTIMPL;
}
HRESULT CTabulatedData::GetBlockItem(DWORD, int, LONGLONG, int*) { return E_NOTIMPL; }

// --- IRecordDataObservers ---

HRESULT CTabulatedData::AddObserver(DWORD, IRecordDataObserver* observer) {
  return AddTo(recordObservers_, observer);
}
HRESULT CTabulatedData::RemoveObserver(DWORD, IRecordDataObserver* observer) {
  return RemoveFrom(recordObservers_, observer);
}

// --- ITarvikDataObservers ---

HRESULT CTabulatedData::AddSink(IOnlineDataSink* sink) { return AddTo(onlineSinks_, sink); }
HRESULT CTabulatedData::RemoveSink(IOnlineDataSink* sink) { return RemoveFrom(onlineSinks_, sink); }
HRESULT CTabulatedData::GetSinkCount(int*) { return E_NOTIMPL; }
HRESULT CTabulatedData::GetSink(int, IOnlineDataSink** sink) {
  if (sink) *sink = nullptr;
  return E_NOTIMPL;
}

// --- IOnlineDataSink ---

HRESULT CTabulatedData::CheckStart(IWYKString** refusal, VARIANT_BOOL* answer) {
  if (!answer) return E_POINTER;
  // Sinks are asked in turn up to the first refusal: if the second of three refuses, the third is
  // not asked. The answer starts as true, so a sink that leaves it unset counts as agreeing.
  for (const auto& s : Members(onlineSinks_)) {
    VARIANT_BOOL ok = VARIANT_TRUE;
    s->CheckStart(refusal, &ok);
    if (ok == VARIANT_FALSE) {
      *answer = VARIANT_FALSE;
      return S_FALSE;
    }
  }
  *answer = VARIANT_TRUE;
  return S_OK;
}

// What the sinks return is dropped, so a failing sink does not keep later ones from being called;
// the other sampling calls below do the same.
HRESULT CTabulatedData::BeforeStartSampling(ULONG value) {
  for (const auto& s : Members(onlineSinks_)) s->BeforeStartSampling(value);
  return S_OK;
}

HRESULT CTabulatedData::StartSampling(ULONG value, void* context, double time, SamplingStartRecord record,
                                      void* extra, int count, SHORT option) {
  // Set before the sinks are called, so one that asks for the block count already gets 1. With the
  // last length at 0, rows present at the start count in the first growth report.
  online_ = true;
  lastLongest_ = 0;
  for (const auto& s : Members(onlineSinks_)) s->StartSampling(value, context, time, record, extra, count, option);
  return S_OK;
}

// The number passed in is not used; sinks are told the table's own growth in rows instead.
HRESULT CTabulatedData::NewData(int) {
  ReportOnlineGrowth();
  return S_OK;
}

HRESULT CTabulatedData::StopSampling(ULONG value, int* flags) {
  // Going offline first silences ReportOnlineGrowth, so rows added from here on are not announced
  // to the sinks.
  online_ = false;
  lastLongest_ = 0;
  int all = 0;
  for (const auto& s : Members(onlineSinks_)) {
    int f = 0;
    s->StopSampling(value, &f);
    // The sinks' flags are joined bit by bit: 1 and 4 give 5.
    all |= f;
  }
  if (flags) *flags = all;
  return S_OK;
}

HRESULT CTabulatedData::AfterStopSampling(SHORT value) {
  for (const auto& s : Members(onlineSinks_)) s->AfterStopSampling(value);
  return S_OK;
}

HRESULT CTabulatedData::SamplingNotice(ULONG value, void* data) {
  for (const auto& s : Members(onlineSinks_)) s->SamplingNotice(value, data);
  return S_OK;
}

HRESULT CTabulatedData::SinkReserved1() { return E_NOTIMPL; }
HRESULT CTabulatedData::SinkReserved2() { return E_NOTIMPL; }
HRESULT CTabulatedData::SetSinkContext(void*) { return S_OK; }

HRESULT CTabulatedData::GetSinkFlags(int* flags) {
  if (!flags) return E_POINTER;
  *flags = 0;
  return S_OK;
}

HRESULT CTabulatedData::GetSinkLevel(ULONG, ULONG, ULONG, int* level) {
  if (!level) return E_POINTER;
  *level = 100;
  return S_OK;
}

// --- IPersistObject ---

// Stops at the first failed write and returns it; else the end group's result.
HRESULT CTabulatedData::Save(IPersistOutStream* stream) {
  if (!stream) return E_POINTER;
  // All lengths go ahead of the first name, as Load expects: columns of 3 and 1 rows write 2, 3,
  // 1, then name, units and 3 values, then name, units and 1 value. Tags and held ranges are not
  // written.
  HRESULT hr = stream->WriteInt(int(columns_.size()));
  for (std::size_t i = 0; i < columns_.size() && SUCCEEDED(hr); ++i)
    hr = stream->WriteInt(int(columns_[i]->values.size()));
  for (std::size_t i = 0; i < columns_.size() && SUCCEEDED(hr); ++i) {
    const NamedDataColumn& c = *columns_[i];
    hr = stream->WriteString(c.name.Rep());
    if (SUCCEEDED(hr)) hr = stream->WriteString(c.units.Rep());
    for (std::size_t r = 0; r < c.values.size() && SUCCEEDED(hr); ++r) hr = stream->WriteFloat(c.values[r]);
  }
  if (FAILED(hr)) return hr;
  return stream->EndGroup();
}

// Nothing is sized from the stream: counts and lengths that do not fit an int
// are corrupt, and a value is appended only once its read succeeded, so the
// stream's own end bounds what is built. The new columns are built aside and
// swapped in on success; on any failure the table is left empty. No
// notification is sent.
HRESULT CTabulatedData::Load(IPersistInStream* stream) {
  if (!stream) return E_POINTER;
  std::vector<ColumnPtr> loaded;
  auto fail = [this](HRESULT hr) {
    columns_.clear();
    return hr;
  };
  int count = 0;
  HRESULT hr = stream->ReadInt(&count);
  if (FAILED(hr)) return fail(hr);
  if (count < 0) return fail(kCorruptStream);
  std::vector<int> lengths;
  for (int i = 0; i < count; ++i) {
    int length = 0;
    hr = stream->ReadInt(&length);
    if (FAILED(hr)) return fail(hr);
    if (length < 0) return fail(kCorruptStream);
    lengths.push_back(length);
  }
  for (int length : lengths) {
    auto c = ColumnPtr(new NamedDataColumn);
    IWYKString* text = nullptr;
    hr = stream->ReadString(&text);
    // Attached before the result is checked, so a string handed over by a failing read is still
    // released with the column.
    c->name.Attach(text);
    if (FAILED(hr)) return fail(hr);
    // The name owns that string now; without the reset, a second read that fails without writing
    // would attach it again and release it twice.
    text = nullptr;
    hr = stream->ReadString(&text);
    c->units.Attach(text);
    if (FAILED(hr)) return fail(hr);
    for (int r = 0; r < length; ++r) {
      float v = 0;
      hr = stream->ReadFloat(&v);
      if (FAILED(hr)) return fail(hr);
      c->values.push_back(v);
    }
    loaded.push_back(std::move(c));
  }
  hr = stream->EndGroup();
  if (FAILED(hr)) return fail(hr);
  // The former columns go away with the local vector on return. Loaded columns have tag 0 and
  // nothing held.
  columns_.swap(loaded);
  return hr;
}

HRESULT CTabulatedData::GetClassId(int* id) {
  if (!id) return E_POINTER;
  *id = classId_;
  return S_OK;
}

}  // namespace GUILib
