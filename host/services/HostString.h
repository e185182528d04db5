// The host's own string rep: the family's shared layout (32-byte header, then
// the characters), type code 9, so a module holding it treats it as native.
// A rep is destroyed by the host, through Release or Destroy.
#pragma once

#include <string>
#include <string_view>

#include "platform/host/IWYKString.h"

namespace host {

class HostStringRep final : public IWYKString {
 public:
  // A new rep with count 1 holding text; capacity at least 8 characters.
  static HostStringRep* Create(std::wstring_view text, unsigned capacity = 0);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE SetFromBSTR(BSTR text) override;
  HRESULT STDMETHODCALLTYPE GetBSTR(BSTR* out) override;
  HRESULT STDMETHODCALLTYPE IsEmpty(VARIANT_BOOL* out) override;
  HRESULT STDMETHODCALLTYPE GetLength(int* out) override;
  HRESULT STDMETHODCALLTYPE IsEqual(IWYKString* other, VARIANT_BOOL* out) override;
  HRESULT STDMETHODCALLTYPE IsShared(VARIANT_BOOL* out) override;
  int STDMETHODCALLTYPE GetTypeCode() override;
  HRESULT STDMETHODCALLTYPE CopyTo(int byteCount, void* destination) override;
  HRESULT STDMETHODCALLTYPE GetLengthAndCharSize(int* count, int* charSize) override;
  HRESULT STDMETHODCALLTYPE GetCapacity(int* out) override;
  HRESULT STDMETHODCALLTYPE CreateNew(unsigned n, IWYKString** out) override;
  HRESULT STDMETHODCALLTYPE GetVariant(VARIANT* out) override;
  int STDMETHODCALLTYPE Length() override;
  HRESULT STDMETHODCALLTYPE Destroy() override;
  HRESULT STDMETHODCALLTYPE Spare() override;
  wchar_t* STDMETHODCALLTYPE GetChars() override;

  static void operator delete(void* p);

 private:
  HostStringRep(unsigned capacity);
  ~HostStringRep() override;
  static void* operator new(std::size_t size, unsigned capacity);
  static void operator delete(void* p, unsigned capacity);

  // Header fields after the interface table pointer, in the shared order.
  char* narrow_ = nullptr;  // malloc'd by whoever caches it, freed here
  INT32 narrowValid_ = 0;
  LONG refs_ = 1;
  UINT32 capacity_;
  UINT32 length_ = 1;  // terminator included
};

// A new host string holding text; one reference for the caller.
IWYKString* NewHostString(std::wstring_view text);

// The text of any rep (read through the interface) up to its first U+0000;
// "" for null.
std::wstring StringText(IWYKString* text);
// The whole counted text of any rep, U+0000 characters included; "" for null.
std::wstring CountedStringText(IWYKString* text);

}  // namespace host
