// The result table's own interfaces: named float columns with units, observed
// in batches, and the source the results were computed from.
#pragma once

#include "platform/host/IEnumFloatEx.h"
#include "platform/host/IRecordData.h"
#include "platform/host/IWYKString.h"

// Ranges are half-open.
struct ITabulatedDataObserver : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE ColumnsChanged(int first, int end) = 0;
  virtual HRESULT STDMETHODCALLTYPE RowsChanged(int column, int first, int end) = 0;
  virtual HRESULT STDMETHODCALLTYPE AllChanged() = 0;

 protected:
  ~ITabulatedDataObserver() = default;
};
OX_DECLARE_IID(ITabulatedDataObserver, "{F328BC64-5F7F-45AD-9B28-2FA262C55887}");

// A bad column (below 0 or not below the count) gives E_INVALIDARG. Texts
// passed in are borrowed; texts handed out carry one reference for the caller.
struct ITabulatedData : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE AddColumn(IWYKString* name, IWYKString* units) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetColumnName(int column, IWYKString* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetColumnUnits(int column, IWYKString* units) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveColumn(int column) = 0;
  virtual HRESULT STDMETHODCALLTYPE AppendValue(int column, float value) = 0;
  virtual HRESULT STDMETHODCALLTYPE AppendValues(int column, int count, IEnumFloatEx* source, int* read) = 0;
  virtual HRESULT STDMETHODCALLTYPE InsertValues(int column, int at, int count, IEnumFloatEx* source, int* read) = 0;
  virtual HRESULT STDMETHODCALLTYPE DeleteRows(int first, int end) = 0;
  virtual HRESULT STDMETHODCALLTYPE Clear() = 0;
  virtual HRESULT STDMETHODCALLTYPE SetColumnCount(int count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetColumnName(int column, IWYKString** name) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetColumnUnits(int column, IWYKString** units) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateColumnEnum(int column, int start, int end, IEnumFloatEx** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetValues(int column, int start, int count, float* dst, int* copied) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddObserver(ITabulatedDataObserver* observer) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveObserver(ITabulatedDataObserver* observer) = 0;
  virtual HRESULT STDMETHODCALLTYPE SuspendNotifications() = 0;
  virtual HRESULT STDMETHODCALLTYPE ResumeNotifications() = 0;
  virtual HRESULT STDMETHODCALLTYPE SendPendingNotifications() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetColumnCount(int* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetLongestColumn(int* length) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetShortestColumn(int* length) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetColumnLength(int column, int* length) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetColumnMax(int column, float* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetColumnMin(int column, float* value) = 0;

 protected:
  ~ITabulatedData() = default;
};
OX_DECLARE_IID(ITabulatedData, "{ACDB7226-F88C-45E4-8394-87543571F4EF}");

// The host object the results were computed from and its range; the table
// keeps them for its readers and interprets nothing.
struct ITabulatedSettings : IUnknown {
  // Takes a reference to the new object, then releases the old; null clears it.
  virtual HRESULT STDMETHODCALLTYPE SetSourceObject(IUnknown* source) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSourceObject(IUnknown** source) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSourceRange(const RecordPosition* start, const int* end) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSourceRange(RecordPosition* start, int* end) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetColumnTag(int column, LONGLONG tag) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetColumnTag(int column, LONGLONG* tag) = 0;

 protected:
  ~ITabulatedSettings() = default;
};
OX_DECLARE_IID(ITabulatedSettings, "{EF7797DB-0169-49B8-899C-0488CA09DE92}");
