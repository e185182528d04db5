// Objects persisted in a host document and the typed object streams they are
// saved to and loaded from.
#pragma once

#include "platform/host/IWYKString.h"

// Written values come back in the order written. Save's result is the result of
// the last EndGroup.
struct IPersistOutStream : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE EndGroup() = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteShort(SHORT value) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteInt(int value) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteFloat(float value) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteDouble(double value) = 0;
  // Borrowed: the stream copies the text.
  virtual HRESULT STDMETHODCALLTYPE WriteString(IWYKString* text) = 0;

 protected:
  ~IPersistOutStream() = default;
};
OX_DECLARE_IID(IPersistOutStream, "{54A84301-C16A-4B32-9ACF-4522C72B8C64}");

// Each read gives the value of the matching write; ReadLong, like ReadInt,
// reads a WriteInt value.
struct IPersistInStream : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE EndGroup() = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadShort(SHORT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadInt(int* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadFloat(float* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadDouble(double* value) = 0;
  // *text receives a new string with one reference for the caller.
  virtual HRESULT STDMETHODCALLTYPE ReadString(IWYKString** text) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadLong(LONG* value) = 0;

 protected:
  ~IPersistInStream() = default;
};
OX_DECLARE_IID(IPersistInStream, "{71CCBBD6-55FA-479B-A1B7-445737FD084D}");

struct IPersistObject : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Load(IPersistInStream* stream) = 0;
  virtual HRESULT STDMETHODCALLTYPE Save(IPersistOutStream* stream) = 0;
  // The persisted-object class id: a class number << 16 combined with a small number.
  virtual HRESULT STDMETHODCALLTYPE GetClassId(int* id) = 0;

 protected:
  ~IPersistObject() = default;
};
OX_DECLARE_IID(IPersistObject, "{7B3091F0-7395-11D2-81F7-00C0DFE13362}");
