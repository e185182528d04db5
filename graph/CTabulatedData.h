// The result table: an ordered set of named float columns with units, one row
// per averaging window. Observers hear of changes in batches; the host's online
// sampling calls fan out to sinks registered with the table; the table saves
// itself to and loads itself from a host object stream.
#pragma once

#include <vector>

#include "foundation/SimpleUnknownImp.h"
#include "foundation/Containers/InterfaceArray.h"
#include "foundation/InterfacePtr.h"
#include "foundation/SmartPtr.h"
#include "foundation/WYKString.h"
#include "graph/ColumnCursor.h"
#include "graph/ITabulatedData.h"
#include "platform/host/IOnlineDataSink.h"
#include "platform/host/IPersistObject.h"
#include "platform/host/IRecordData.h"

namespace GUILib {

// The identity is the ITabulatedData pointer.
class CTabulatedData : public WYK::ComObject<ITabulatedData, ITabulatedSettings, IRecordData, IRecordDataObservers,
                                             ITarvikDataObservers, IOnlineDataSink, IPersistObject> {
 public:
  struct NamedDataColumn {
    WYK::String name;
    WYK::String units;
    std::vector<float> values;  // the column's rows
    LONGLONG tag = 0;           // source channel tag
    // Changed rows held back while notifications are suspended.
    int pendingFirst = 0;
    int pendingEnd = 0;
    bool pendingRows = false;
  };

  // Load: a count or length in the stream that no table can have.
  static constexpr HRESULT kCorruptStream = HRESULT_FROM_WIN32(13L /* ERROR_INVALID_DATA */);

  // No reference yet: the creator takes the first.
  explicit CTabulatedData(int classId);
  CTabulatedData(const CTabulatedData&) = delete;
  CTabulatedData& operator=(const CTabulatedData&) = delete;

  // ITabulatedData. A negative count is refused with E_INVALIDARG.
  HRESULT STDMETHODCALLTYPE AddColumn(IWYKString* name, IWYKString* units) override;
  HRESULT STDMETHODCALLTYPE SetColumnName(int column, IWYKString* name) override;
  HRESULT STDMETHODCALLTYPE SetColumnUnits(int column, IWYKString* units) override;
  HRESULT STDMETHODCALLTYPE RemoveColumn(int column) override;
  HRESULT STDMETHODCALLTYPE AppendValue(int column, float value) override;
  HRESULT STDMETHODCALLTYPE AppendValues(int column, int count, IEnumFloatEx* source, int* read) override;
  HRESULT STDMETHODCALLTYPE InsertValues(int column, int at, int count, IEnumFloatEx* source, int* read) override;
  HRESULT STDMETHODCALLTYPE DeleteRows(int first, int end) override;
  HRESULT STDMETHODCALLTYPE Clear() override;
  HRESULT STDMETHODCALLTYPE SetColumnCount(int count) override;
  HRESULT STDMETHODCALLTYPE GetColumnName(int column, IWYKString** name) override;
  HRESULT STDMETHODCALLTYPE GetColumnUnits(int column, IWYKString** units) override;
  HRESULT STDMETHODCALLTYPE CreateColumnEnum(int column, int start, int end, IEnumFloatEx** out) override;
  HRESULT STDMETHODCALLTYPE GetValues(int column, int start, int count, float* dst, int* copied) override;
  HRESULT STDMETHODCALLTYPE AddObserver(ITabulatedDataObserver* observer) override;
  HRESULT STDMETHODCALLTYPE RemoveObserver(ITabulatedDataObserver* observer) override;
  HRESULT STDMETHODCALLTYPE SuspendNotifications() override;
  HRESULT STDMETHODCALLTYPE ResumeNotifications() override;
  HRESULT STDMETHODCALLTYPE SendPendingNotifications() override;
  HRESULT STDMETHODCALLTYPE GetColumnCount(int* count) override;
  HRESULT STDMETHODCALLTYPE GetLongestColumn(int* length) override;
  HRESULT STDMETHODCALLTYPE GetShortestColumn(int* length) override;
  HRESULT STDMETHODCALLTYPE GetColumnLength(int column, int* length) override;
  HRESULT STDMETHODCALLTYPE GetColumnMax(int column, float* value) override;
  HRESULT STDMETHODCALLTYPE GetColumnMin(int column, float* value) override;

  // ITabulatedSettings.
  HRESULT STDMETHODCALLTYPE SetSourceObject(IUnknown* source) override;
  HRESULT STDMETHODCALLTYPE GetSourceObject(IUnknown** source) override;
  HRESULT STDMETHODCALLTYPE SetSourceRange(const RecordPosition* start, const int* end) override;
  HRESULT STDMETHODCALLTYPE GetSourceRange(RecordPosition* start, int* end) override;
  HRESULT STDMETHODCALLTYPE SetColumnTag(int column, LONGLONG tag) override;
  HRESULT STDMETHODCALLTYPE GetColumnTag(int column, LONGLONG* tag) override;

  // IRecordData: every column a channel, every row a sample; the whole table
  // is block 0, which exists while online or when a column has rows. Other
  // blocks and bad channels are E_INVALIDARG; the flags are ignored.
  HRESULT STDMETHODCALLTYPE GetChannelName(DWORD flags, int channel, IWYKString** name) override;
  HRESULT STDMETHODCALLTYPE GetChannelCount(DWORD flags, int* count) override;
  HRESULT STDMETHODCALLTYPE GetSampleCount(DWORD flags, int* count) override;
  HRESULT STDMETHODCALLTYPE GetChannelSampleCount(DWORD flags, int channel, int* count) override;
  HRESULT STDMETHODCALLTYPE GetBlockCount(DWORD flags, int* count) override;
  HRESULT STDMETHODCALLTYPE GetBlockSampleCount(DWORD flags, int block, int* count) override;
  HRESULT STDMETHODCALLTYPE GetDataEnd(DWORD flags, RecordPosition* end) override;
  HRESULT STDMETHODCALLTYPE GetLastBlock(DWORD flags, int* block) override;
  HRESULT STDMETHODCALLTYPE HasChannelData(DWORD flags, int block, int channel, SHORT* has) override;
  HRESULT STDMETHODCALLTYPE GetChannelUnits(DWORD flags, int block, int channel, IWYKString** units) override;
  HRESULT STDMETHODCALLTYPE GetValueAsDouble(DWORD flags, RecordPosition at, int channel, const ValueScale* scale,
                                             double* value) override;
  HRESULT STDMETHODCALLTYPE GetValue(DWORD flags, RecordPosition at, int channel, const ValueScale* scale,
                                     float* value) override;
  HRESULT STDMETHODCALLTYPE CreateEnumerator(DWORD flags, int channel, RecordPosition start, int end, DWORD options,
                                             IEnumFloatEx** out) override;
  HRESULT STDMETHODCALLTYPE CreatePixMap(DWORD flags, IRecordDataPixMap** out) override;
  HRESULT STDMETHODCALLTYPE GetBlockLengthAtRatio(DWORD flags, int block, const LONGLONG* ratio,
                                                  LONGLONG* length) override;
  HRESULT STDMETHODCALLTYPE CreatePixEnumerator(DWORD flags, int channel, int reserved, const LONGLONG* start,
                                                LONGLONG end, int reserved2, int reserved3,
                                                IEnumFloatPixEx** out) override;
  HRESULT STDMETHODCALLTYPE GetBlockSampleInterval(DWORD flags, int block, double* seconds) override;
  HRESULT STDMETHODCALLTYPE GetBlockMarkers(DWORD flags, int block, IWYKBitset** markers) override;
  HRESULT STDMETHODCALLTYPE GetBlockItem(DWORD flags, int block, LONGLONG offset, int* item) override;

  // IRecordDataObservers (the flags are ignored).
  HRESULT STDMETHODCALLTYPE AddObserver(DWORD flags, IRecordDataObserver* observer) override;
  HRESULT STDMETHODCALLTYPE RemoveObserver(DWORD flags, IRecordDataObserver* observer) override;

  // ITarvikDataObservers.
  HRESULT STDMETHODCALLTYPE AddSink(IOnlineDataSink* sink) override;
  HRESULT STDMETHODCALLTYPE RemoveSink(IOnlineDataSink* sink) override;
  HRESULT STDMETHODCALLTYPE GetSinkCount(int* count) override;
  HRESULT STDMETHODCALLTYPE GetSink(int index, IOnlineDataSink** sink) override;

  // IOnlineDataSink: passed on to every registered sink in registration order.
  HRESULT STDMETHODCALLTYPE CheckStart(IWYKString** refusal, VARIANT_BOOL* answer) override;
  HRESULT STDMETHODCALLTYPE BeforeStartSampling(ULONG value) override;
  HRESULT STDMETHODCALLTYPE StartSampling(ULONG value, void* context, double time, SamplingStartRecord record,
                                          void* extra, int count, SHORT option) override;
  HRESULT STDMETHODCALLTYPE NewData(int sampleCount) override;
  HRESULT STDMETHODCALLTYPE StopSampling(ULONG value, int* flags) override;
  HRESULT STDMETHODCALLTYPE AfterStopSampling(SHORT value) override;
  HRESULT STDMETHODCALLTYPE SamplingNotice(ULONG value, void* data) override;
  HRESULT STDMETHODCALLTYPE SinkReserved1() override;
  HRESULT STDMETHODCALLTYPE SinkReserved2() override;
  HRESULT STDMETHODCALLTYPE SetSinkContext(void* context) override;
  HRESULT STDMETHODCALLTYPE GetSinkFlags(int* flags) override;
  HRESULT STDMETHODCALLTYPE GetSinkLevel(ULONG a, ULONG b, ULONG c, int* level) override;

  // IPersistObject: column count, column lengths, then each column's name,
  // units and values, then an end of group.
  HRESULT STDMETHODCALLTYPE Load(IPersistInStream* stream) override;
  HRESULT STDMETHODCALLTYPE Save(IPersistOutStream* stream) override;
  HRESULT STDMETHODCALLTYPE GetClassId(int* id) override;

 private:
  using ColumnPtr = RefCountPtr<NamedDataColumn>;
  // References to the members of an array at one moment, so that a callee may
  // change the array while it is notified.
  template <class T>
  using Snapshot = std::vector<ReleaseInterfacePtr<T>>;

  virtual ~CTabulatedData();

  bool BadColumn(int column) const { return column < 0 || column >= int(columns_.size()); }
  int Longest() const;
  ColumnCursor::Values ColumnValues(int column) const;
  // Reads up to count values from source into values; *read what the source reported.
  static HRESULT ReadSource(IEnumFloatEx* source, int count, std::vector<float>& values, int* read);
  HRESULT ColumnExtreme(int column, bool max, float* value);
  // The notification steps: send now, or hold back while suspended.
  void ColumnsChangedStep(int first, int end);
  void RowsChangedStep(int column, int first, int end);
  void AllChangedStep();
  void ReportOnlineGrowth();
  template <class T>
  static Snapshot<T> Members(const InterfaceArray<T>& array);
  template <class T>
  static HRESULT AddTo(InterfaceArray<T>& array, T* item);
  template <class T>
  static HRESULT RemoveFrom(InterfaceArray<T>& array, T* item);

  // Each array holds one reference per entry and starts without storage.
  InterfaceArray<ITabulatedDataObserver> tableObservers_{0};
  InterfaceArray<IRecordDataObserver> recordObservers_{0};
  InterfaceArray<IOnlineDataSink> onlineSinks_{0};
  int classId_;
  ReleaseInterfacePtr<IUnknown> sourceObject_;
  RecordPosition sourceStart_{0x7FFFFFFF, 0x7FFFFFFF};
  int sourceEnd_ = 0x7FFFFFFF;
  std::vector<ColumnPtr> columns_;
  int notifyCount_ = 1;
  int pendingColumnFirst_ = 0;
  int pendingColumnEnd_ = 0;
  bool pendingColumns_ = false;
  bool allChanged_ = false;
  bool online_ = false;
  int lastLongest_ = 0;
};

}  // namespace GUILib
