/*
 * Writes typed values into a byte buffer and reads them back in the order they were written. Each
 * write reserves its item through Begin and fills the payload with PutLE; each read gets its
 * payload from Take and decodes it with GetLE. The reader must ask for the same sequence of types,
 * group ends included. In each stream failure_ keeps the first failure and blocks the calls after
 * it.
 */
#include "host/services/ObjectStream.h"

#include <cstring>
#include <string>

#include "host/services/HostString.h"
#include "platform/win32/interlocked.h"

namespace host {

namespace {

// Copying the value's bits lets floats and integers share one path, and the shifts store the low
// byte first: the short 0x1234 becomes 34 12. T may be at most 8 bytes, the size of bits.
template <class T>
void PutLE(BYTE* at, T value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof(T));
  for (std::size_t i = 0; i < sizeof(T); ++i) at[i] = BYTE(bits >> (8 * i));
}

template <class T>
T GetLE(const BYTE* at) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) bits |= std::uint64_t(at[i]) << (8 * i);
  T value;
  std::memcpy(&value, &bits, sizeof(T));
  return value;
}

template <class Itf, class Self>
HRESULT QueryStream(Self* self, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<Itf>())) {
    *ppv = static_cast<Itf*>(self);
    self->AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

}  // namespace

// --- out stream ---

ObjectOutStream* ObjectOutStream::Create(std::size_t limit) { return new ObjectOutStream(limit); }

HRESULT ObjectOutStream::QueryInterface(REFIID riid, void** ppv) {
  return QueryStream<IPersistOutStream>(this, riid, ppv);
}
ULONG ObjectOutStream::AddRef() { return ULONG(InterlockedIncrement(&refs_)); }
ULONG ObjectOutStream::Release() {
  const LONG n = InterlockedDecrement(&refs_);
  if (n == 0) delete this;
  return ULONG(n);
}

// The returned pointer is into bytes_ and holds only until the next Begin, which may move the
// buffer.
BYTE* ObjectOutStream::Begin(StreamTag tag, std::size_t payload) {
  if (FAILED(failure_)) return nullptr;
  const std::size_t size = 1 + payload;
  // Subtracting from the limit avoids a sum that could wrap, and the first test keeps that
  // subtraction from going below zero. With limit 10 and 6 bytes held, a short (3 bytes) fits, but
  // an int (5 bytes) fails since 6 > 5.
  if (size > limit_ || bytes_.size() > limit_ - size) {
    failure_ = kStreamFull;
    return nullptr;
  }
  const std::size_t at = bytes_.size();
  bytes_.resize(at + size);
  bytes_[at] = BYTE(tag);
  return bytes_.data() + at + 1;
}

HRESULT ObjectOutStream::EndGroup() { return Begin(StreamTag::EndGroup, 0) ? S_OK : failure_; }

HRESULT ObjectOutStream::WriteShort(SHORT value) {
  BYTE* p = Begin(StreamTag::Short, 2);
  if (!p) return failure_;
  PutLE(p, value);
  return S_OK;
}

HRESULT ObjectOutStream::WriteInt(int value) {
  BYTE* p = Begin(StreamTag::Int, 4);
  if (!p) return failure_;
  PutLE(p, std::int32_t(value));
  return S_OK;
}

HRESULT ObjectOutStream::WriteFloat(float value) {
  BYTE* p = Begin(StreamTag::Float, 4);
  if (!p) return failure_;
  PutLE(p, value);
  return S_OK;
}

HRESULT ObjectOutStream::WriteDouble(double value) {
  BYTE* p = Begin(StreamTag::Double, 8);
  if (!p) return failure_;
  PutLE(p, value);
  return S_OK;
}

HRESULT ObjectOutStream::WriteString(IWYKString* text) {
  // Tested first so that a null text cannot replace an earlier failure.
  if (FAILED(failure_)) return failure_;
  if (!text) {
    failure_ = E_POINTER;
    return failure_;
  }
  const std::wstring chars = CountedStringText(text);
  // Two characters take 13 bytes: tag 1, count 4, characters 8.
  BYTE* p = Begin(StreamTag::String, 4 + 4 * chars.size());
  if (!p) return failure_;
  PutLE(p, std::uint32_t(chars.size()));
  for (std::size_t i = 0; i < chars.size(); ++i) PutLE(p + 4 + 4 * i, std::uint32_t(chars[i]));
  return S_OK;
}

// --- in stream ---

ObjectInStream* ObjectInStream::Create(std::vector<BYTE> bytes) { return new ObjectInStream(std::move(bytes)); }
ObjectInStream* ObjectInStream::Create(const BYTE* data, std::size_t size) {
  return new ObjectInStream(std::vector<BYTE>(data, data + size));
}

HRESULT ObjectInStream::QueryInterface(REFIID riid, void** ppv) {
  return QueryStream<IPersistInStream>(this, riid, ppv);
}
ULONG ObjectInStream::AddRef() { return ULONG(InterlockedIncrement(&refs_)); }
ULONG ObjectInStream::Release() {
  const LONG n = InterlockedDecrement(&refs_);
  if (n == 0) delete this;
  return ULONG(n);
}

// Answers the recorded failure, not hr: a null pointer passed after a type mismatch still gets the
// mismatch.
HRESULT ObjectInStream::Fail(HRESULT hr) {
  if (SUCCEEDED(failure_)) failure_ = hr;
  return failure_;
}

const BYTE* ObjectInStream::Take(StreamTag tag, std::size_t payload) {
  if (FAILED(failure_)) return nullptr;
  if (Remaining() < 1) {
    Fail(kStreamPastEnd);
    return nullptr;
  }
  // The tag is tested before the length, so a wrong type at a cut-off end reports a mismatch. at_
  // moves only once every test has passed, so a failed item stays unconsumed.
  if (bytes_[at_] != BYTE(tag)) {
    Fail(kStreamTypeMismatch);
    return nullptr;
  }
  if (Remaining() - 1 < payload) {
    Fail(kStreamPastEnd);
    return nullptr;
  }
  const BYTE* p = bytes_.data() + at_ + 1;
  at_ += 1 + payload;
  return p;
}

HRESULT ObjectInStream::EndGroup() { return Take(StreamTag::EndGroup, 0) ? S_OK : failure_; }

HRESULT ObjectInStream::ReadShort(SHORT* value) {
  if (!value) return Fail(E_POINTER);
  const BYTE* p = Take(StreamTag::Short, 2);
  if (!p) return failure_;
  *value = GetLE<SHORT>(p);
  return S_OK;
}

HRESULT ObjectInStream::ReadInt(int* value) {
  if (!value) return Fail(E_POINTER);
  const BYTE* p = Take(StreamTag::Int, 4);
  if (!p) return failure_;
  *value = GetLE<std::int32_t>(p);
  return S_OK;
}

HRESULT ObjectInStream::ReadLong(LONG* value) {
  if (!value) return Fail(E_POINTER);
  // Uses the Int tag, so it reads what WriteInt wrote.
  const BYTE* p = Take(StreamTag::Int, 4);
  if (!p) return failure_;
  *value = GetLE<std::int32_t>(p);
  return S_OK;
}

HRESULT ObjectInStream::ReadFloat(float* value) {
  if (!value) return Fail(E_POINTER);
  const BYTE* p = Take(StreamTag::Float, 4);
  if (!p) return failure_;
  *value = GetLE<float>(p);
  return S_OK;
}

HRESULT ObjectInStream::ReadDouble(double* value) {
  if (!value) return Fail(E_POINTER);
  const BYTE* p = Take(StreamTag::Double, 8);
  if (!p) return failure_;
  *value = GetLE<double>(p);
  return S_OK;
}

HRESULT ObjectInStream::ReadString(IWYKString** text) {
  if (!text) return Fail(E_POINTER);
  *text = nullptr;
  // Take consumes only the tag and the count; the start is kept so that missing characters can put
  // the position back at the tag.
  const std::size_t start = at_;
  const BYTE* p = Take(StreamTag::String, 4);
  if (!p) return failure_;
  const std::uint32_t count = GetLE<std::uint32_t>(p);
  // The length is checked against what remains before anything is sized from it.
  if (count > Remaining() / 4) {
    // The test divides what remains instead of multiplying count, which could overflow: with 11
    // bytes left, 11 / 4 is 2, so a count of 3 fails here.
    at_ = start;
    return Fail(kStreamPastEnd);
  }
  std::wstring chars(count, L'\0');
  for (std::uint32_t i = 0; i < count; ++i) chars[i] = wchar_t(GetLE<std::uint32_t>(bytes_.data() + at_ + 4 * i));
  at_ += 4 * std::size_t(count);
  *text = NewHostString(chars);
  return S_OK;
}

}  // namespace host
