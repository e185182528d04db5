// Reps of another module, for the paths that copy or adopt them.
#pragma once

#include <climits>
#include <cstring>
#include <string>

#include "foundation/StringRep.h"

namespace testfakes {

// A rep with its own layout (type code 1): the text is copied through the
// interface. Counts every AddRef, Release and Destroy; never deletes itself.
class ForeignString final : public IWYKString {
 public:
  // charSize is both what GetLengthAndCharSize reports and what picks the branch in CopyTo: 1
  // writes bytes, any other value writes wchar_t units, even when the reported size is 2.
  explicit ForeignString(std::wstring text, int charSize = int(sizeof(wchar_t)))
      : m_text(std::move(text)), m_charSize(charSize) {}

  // The first reference belongs to whoever made the fake; a test passes it on with Attach or an
  // out parameter. An extra Release shows up as a negative count.
  LONG refs = 1;
  int destroys = 0;
  int copyToCalls = 0;
  // Holds the byte count of the latest CopyTo, or -1 while there has been none.
  int lastCopyBytes = -1;
  // What GetLengthAndCharSize reports; kRealCount reports the real count.
  static constexpr int kRealCount = INT_MIN;
  // With INT_MIN as the marker for the real count, values such as -5, 0 and INT_MAX remain free to
  // be reported as false counts.
  int reportedCount = kRealCount;
  // Returned after count and size have been filled in, so a caller that ignores the result would
  // go on with believable numbers.
  HRESULT lengthResult = S_OK;
  // A failure code makes CopyTo return before it touches the destination, though the call has been
  // counted by then.
  HRESULT copyResult = S_OK;
  // When false, CopyTo writes the characters but not the terminator.
  bool writeTerminator = true;

  // All three accepted interfaces get the same pointer, with a reference that the caller must
  // release. For others the out pointer is cleared, so no old value survives a failure.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (riid == uuidof<IUnknown>() || riid == uuidof<IWYKString>() || riid == uuidof<IAutoWYKString>()) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
  HRESULT STDMETHODCALLTYPE SetFromBSTR(BSTR text) override {
    // The length comes from the BSTR's own prefix, so zeros inside the text are kept. A null BSTR
    // stands for the empty text.
    m_text = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetBSTR(BSTR* out) override {
    if (!out) return E_FAIL;
    // Whatever the out variable holds is freed first, so it must come in as null or as a valid
    // BSTR. The caller owns the new string, and an empty text gives null rather than a BSTR of
    // length zero.
    SysFreeString(*out);
    *out = m_text.empty() ? nullptr : SysAllocStringLen(m_text.data(), UINT(m_text.size()));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE IsEmpty(VARIANT_BOOL* out) override {
    *out = m_text.empty() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetLength(int* out) override {
    *out = int(m_text.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE IsEqual(IWYKString*, VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsShared(VARIANT_BOOL* out) override {
    *out = refs > 1 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  int STDMETHODCALLTYPE GetTypeCode() override { return 1; }
  // byteCount is in bytes for both character sizes. With a four-byte wchar_t, "abc" and 16 bytes
  // give room for 4 units: three characters and a terminator. With 12 bytes the three characters
  // fill the room and no terminator is written.
  HRESULT STDMETHODCALLTYPE CopyTo(int byteCount, void* destination) override {
    ++copyToCalls;
    lastCopyBytes = byteCount;
    if (FAILED(copyResult)) return copyResult;
    // Writes what it holds, bounded by the byte count it was given.
    std::size_t chars = m_text.size();
    auto* bytes = static_cast<unsigned char*>(destination);
    if (m_charSize == 1) {
      std::size_t n = chars < std::size_t(byteCount) ? chars : std::size_t(byteCount);
      // Each character is cut to its low byte, so a text used with size 1 should stay within 0 to
      // 255; L"\xe9" becomes the single byte E9.
      for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(m_text[i]);
      // When the terminator is withheld an X is written in its place. Leaving the byte alone could
      // let a zero already in the buffer pass for a terminator.
      if (writeTerminator && n < std::size_t(byteCount)) bytes[n] = 0;
      else if (!writeTerminator && n < std::size_t(byteCount)) bytes[n] = 'X';
    } else {
      std::size_t room = std::size_t(byteCount) / sizeof(wchar_t);
      std::size_t n = chars < room ? chars : room;
      std::memcpy(bytes, m_text.data(), n * sizeof(wchar_t));
      wchar_t last = writeTerminator ? L'\0' : L'X';
      // Copying through memcpy needs no wchar_t alignment from the destination, which is only
      // known as a byte pointer here.
      if (n < room) std::memcpy(bytes + n * sizeof(wchar_t), &last, sizeof last);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetLengthAndCharSize(int* count, int* size) override {
    *count = reportedCount != kRealCount ? reportedCount : int(m_text.size());
    *size = m_charSize;
    return lengthResult;
  }
  HRESULT STDMETHODCALLTYPE GetCapacity(int* out) override {
    *out = int(m_text.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreateNew(unsigned, IWYKString** out) override {
    *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetVariant(VARIANT*) override { return E_NOTIMPL; }
  int STDMETHODCALLTYPE Length() override { return int(m_text.size()); }
  HRESULT STDMETHODCALLTYPE Destroy() override {
    ++destroys;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Spare() override { return S_OK; }
  // The pointer leads into m_text, so it holds only until SetFromBSTR changes the text.
  wchar_t* STDMETHODCALLTYPE GetChars() override { return m_text.data(); }

 private:
  std::wstring m_text;
  int m_charSize;
};

// A rep of another module in the native layout (type code 9, its own table):
// read and written in place, destroyed through Destroy when a count reaches 0.
class ForeignNativeRep final : public IWYKString {
 public:
  // Counts the terminator too, so a text given to the constructor may have at most 15 characters;
  // the constructor does not check this.
  static constexpr std::uint32_t kCapacity = 16;

  explicit ForeignNativeRep(const wchar_t* text) : fields{nullptr, 0, 1, kCapacity, 0} {
    std::size_t n = std::wcslen(text);
    // All slots are cleared first because the copy below brings no terminator. The stored length
    // includes it, so "abc" gives 4.
    std::wmemset(chars, 0, kCapacity);
    std::wmemcpy(chars, text, n);
    fields.length = std::uint32_t(n + 1);
  }

  // Tests set the reference count here directly to play the part of the rep's maker.
  WYKString::RepFields fields;
  wchar_t chars[kCapacity];
  int destroys = 0;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++fields.refCount); }
  ULONG STDMETHODCALLTYPE Release() override {
    LONG n = --fields.refCount;
    // Destroy runs only at the step to exactly zero, and it just counts, so a test can still read
    // the rep afterwards.
    if (n == 0) Destroy();
    return ULONG(n);
  }
  HRESULT STDMETHODCALLTYPE SetFromBSTR(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetBSTR(BSTR* out) override {
    SysFreeString(*out);
    *out = fields.length > 1 ? SysAllocStringLen(chars, fields.length - 1) : nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE IsEmpty(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetLength(int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsEqual(IWYKString*, VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsShared(VARIANT_BOOL*) override { return E_NOTIMPL; }
  // This code marks the layout that a String may keep and read directly instead of copying.
  int STDMETHODCALLTYPE GetTypeCode() override { return WYK_STRINGREP_NATIVE; }
  // Copying through the interface fails here, as does GetLengthAndCharSize below. A String that
  // shows this rep's text must therefore have read the fields and characters in place.
  HRESULT STDMETHODCALLTYPE CopyTo(int, void*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetLengthAndCharSize(int*, int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCapacity(int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CreateNew(unsigned, IWYKString**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetVariant(VARIANT*) override { return E_NOTIMPL; }
  // The stored length less the terminator: 4 for "abc" gives 3.
  int STDMETHODCALLTYPE Length() override { return int(fields.length) - 1; }
  HRESULT STDMETHODCALLTYPE Destroy() override {
    ++destroys;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Spare() override { return S_OK; }
  wchar_t* STDMETHODCALLTYPE GetChars() override { return chars; }
};

}  // namespace testfakes
