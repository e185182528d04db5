// The record of the host recording document's observer events and the object
// some of them name.
#pragma once

#include "platform/win32/unknwn.h"

// Event 6: first is the channel number; event 35: second and third are two
// positions; event 12: first is an ITarvikChangedObject*.
struct TarvikDocEventRecord {
  void* first;
  LONGLONG second;
  LONGLONG third;
};

// The family of the host document's observer events: event n is (its class
// number << 16) | n; event 0 says the document changed.
inline constexpr GUID GUID_TarvikDocEvents = win32::GuidFromString("{3A7D80F0-59D6-11D3-80AE-005004AD3C53}");

// The host document is about to be saved: its extensions store their objects
// now (ITarvikObjectStore::PutObject). No record.
inline constexpr DWORD kTarvikStoreObjectsEvent = 0x80050005;

// The object of host document event 12: what changed.
struct ITarvikChangedObject : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Reserved4() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved6() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved7() = 0;
  // The id of the kind of change (operation 8).
  virtual HRESULT STDMETHODCALLTYPE GetId(int* id) = 0;

 protected:
  ~ITarvikChangedObject() = default;
};
OX_DECLARE_IID(ITarvikChangedObject, "{5C0F7E21-8B9A-4D3E-A6B1-2F4C9D8E7A10}");
