// The host's object streams over a byte buffer. Every value is stored with its
// type, so a read of the wrong type, or past the end, fails instead of reading
// garbage. A failure is sticky: once one read or write fails, every later call,
// the final EndGroup included, fails with the same result.
//
// Format, one item after another, little-endian:
//   tag byte, then  1 short: 2 bytes | 2 int: 4 bytes | 3 float: 4 bytes |
//   4 double: 8 bytes | 5 string: 32-bit character count, then 32-bit code
//   units | 6 end of group: nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/host/IPersistObject.h"

namespace host {

enum class StreamTag : BYTE { Short = 1, Int = 2, Float = 3, Double = 4, String = 5, EndGroup = 6 };

// The next item has another type than the read asks for.
inline constexpr HRESULT kStreamTypeMismatch = DISP_E_TYPEMISMATCH;
// The stream ends before the item (or the string's characters) does.
inline constexpr HRESULT kStreamPastEnd = STG_E_READFAULT;
// A write would pass the out stream's size limit.
inline constexpr HRESULT kStreamFull = _HRESULT_TYPEDEF_(0x80030070L);

class ObjectOutStream final : public IPersistOutStream {
 public:
  // A new empty stream with count 1; writes that would take it past limit
  // bytes fail with kStreamFull.
  static ObjectOutStream* Create(std::size_t limit = SIZE_MAX);

  const std::vector<BYTE>& Bytes() const { return bytes_; }
  // S_OK, or the first failure.
  HRESULT Status() const { return failure_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE EndGroup() override;
  HRESULT STDMETHODCALLTYPE WriteShort(SHORT value) override;
  HRESULT STDMETHODCALLTYPE WriteInt(int value) override;
  HRESULT STDMETHODCALLTYPE WriteFloat(float value) override;
  HRESULT STDMETHODCALLTYPE WriteDouble(double value) override;
  HRESULT STDMETHODCALLTYPE WriteString(IWYKString* text) override;

 private:
  explicit ObjectOutStream(std::size_t limit) : limit_(limit) {}
  ~ObjectOutStream() = default;
  // Appends one item with room for payload bytes and points at that room;
  // null (and sticky) when it cannot.
  BYTE* Begin(StreamTag tag, std::size_t payload);

  LONG refs_ = 1;
  std::size_t limit_;
  HRESULT failure_ = S_OK;
  std::vector<BYTE> bytes_;
};

class ObjectInStream final : public IPersistInStream {
 public:
  // A stream over a copy of bytes, with count 1.
  static ObjectInStream* Create(std::vector<BYTE> bytes);
  static ObjectInStream* Create(const BYTE* data, std::size_t size);

  std::size_t Remaining() const { return bytes_.size() - at_; }
  HRESULT Status() const { return failure_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE EndGroup() override;
  HRESULT STDMETHODCALLTYPE ReadShort(SHORT* value) override;
  HRESULT STDMETHODCALLTYPE ReadInt(int* value) override;
  HRESULT STDMETHODCALLTYPE ReadFloat(float* value) override;
  HRESULT STDMETHODCALLTYPE ReadDouble(double* value) override;
  HRESULT STDMETHODCALLTYPE ReadString(IWYKString** text) override;
  HRESULT STDMETHODCALLTYPE ReadLong(LONG* value) override;

 private:
  explicit ObjectInStream(std::vector<BYTE> bytes) : bytes_(std::move(bytes)) {}
  ~ObjectInStream() = default;
  HRESULT Fail(HRESULT hr);
  // Consumes an item of the given type with payload bytes and points at its
  // payload; null on failure (recorded, sticky).
  const BYTE* Take(StreamTag tag, std::size_t payload);

  LONG refs_ = 1;
  HRESULT failure_ = S_OK;
  std::vector<BYTE> bytes_;
  std::size_t at_ = 0;
};

}  // namespace host
