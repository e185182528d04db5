// Memory streams: over a global block, and over a private copy of bytes.
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/win32/com.h"
#include "platform/win32/objidl.h"

namespace {

// Backed by block_ or by own_, fixed at construction; Size, Lock, Unlock and Resize hide the
// difference from the other methods. The reference count starts at 1, which belongs to the
// creator. Streams over owned bytes are read-only.
class MemoryStream : public IStream {
 public:
  // Over a global block (block != null) or over owned bytes.
  MemoryStream(HGLOBAL block, bool deleteOnRelease, bool readOnly)
      : block_(block), free_(deleteOnRelease), readOnly_(readOnly) {}
  explicit MemoryStream(std::vector<BYTE> bytes) : own_(std::move(bytes)), readOnly_(true) {}
  virtual ~MemoryStream() {
    // Without deleteOnRelease the block outlives the stream and remains the caller's to free.
    if (block_ && free_) GlobalFree(block_);
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == uuidof<ISequentialStream>() || riid == uuidof<IStream>()) {
      *ppv = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because refs_ is gone after the delete.
    ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }

  HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* read) override {
    if (!pv && cb) return STG_E_INVALIDPOINTER;
    size_t size = Size();
    // Seek may leave pos_ past the end, where size - pos_ would wrap, hence the test. With 10
    // bytes, pos_ 8 and cb 4, two bytes are copied and the short read is reported as S_FALSE.
    size_t n = pos_ < size ? std::min<size_t>(cb, size - pos_) : 0;
    if (n) {
      BYTE* d = Lock();
      std::memcpy(pv, d + pos_, n);
      Unlock();
    }
    pos_ += n;
    if (read) *read = (ULONG)n;
    return n == cb ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* written) override {
    if (written) *written = 0;
    if (readOnly_) return STG_E_ACCESSDENIED;
    if (!pv && cb) return STG_E_INVALIDPOINTER;
    // Grows to just the end of this write: 10 bytes, pos_ 8 and cb 4 make 12. It must come before
    // Lock, since resizing can move the data and leave an earlier pointer stale. On failure pos_
    // stays.
    if (pos_ + cb > Size() && FAILED(Resize(pos_ + cb))) return STG_E_MEDIUMFULL;
    BYTE* d = Lock();
    std::memcpy(d + pos_, pv, cb);
    Unlock();
    pos_ += cb;
    if (written) *written = cb;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* out) override {
    // -1 marks an unknown origin. A target before the start is refused and leaves pos_ alone,
    // while one past the end is accepted. With 10 bytes, -4 from the end gives 6.
    long long base = origin == STREAM_SEEK_SET ? 0 : origin == STREAM_SEEK_CUR ? (long long)pos_
                                                 : origin == STREAM_SEEK_END ? (long long)Size() : -1;
    if (base < 0) return STG_E_INVALIDFUNCTION;
    long long to = base + move.QuadPart;
    if (to < 0) return STG_E_INVALIDFUNCTION;
    pos_ = (size_t)to;
    if (out) out->QuadPart = (ULONGLONG)pos_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override {
    if (readOnly_) return STG_E_ACCESSDENIED;
    // pos_ is not moved, so after shrinking it may lie past the end; Read then returns no bytes.
    return Resize((size_t)size.QuadPart);
  }
  HRESULT STDMETHODCALLTYPE CopyTo(IStream* to, ULARGE_INTEGER cb, ULARGE_INTEGER* read,
                                   ULARGE_INTEGER* written) override {
    if (!to) return STG_E_INVALIDPOINTER;
    size_t size = Size();
    // Limits the request to what is left, so a huge cb meaning "everything" does not size the
    // buffer. Read moves this stream's position even if the write that follows fails.
    size_t n = pos_ < size ? (size_t)std::min<ULONGLONG>(cb.QuadPart, size - pos_) : 0;
    std::vector<BYTE> tmp(n);
    ULONG got = 0, put = 0;
    Read(tmp.data(), (ULONG)n, &got);
    HRESULT hr = to->Write(tmp.data(), got, &put);
    if (read) read->QuadPart = got;
    if (written) written->QuadPart = put;
    return hr;
  }
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT STDMETHODCALLTYPE Stat(STATSTG* out, DWORD) override {
    if (!out) return STG_E_INVALIDPOINTER;
    std::memset(out, 0, sizeof(*out));
    out->type = STGTY_STREAM;
    out->cbSize.QuadPart = Size();
    out->grfMode = readOnly_ ? STGM_READ : STGM_READWRITE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IStream** out) override {
    if (!out) return STG_E_INVALIDPOINTER;
    // The clone gets a snapshot of the bytes and the same position; later writes to this stream do
    // not show in it.
    std::vector<BYTE> copy(Size());
    if (!copy.empty()) {
      std::memcpy(copy.data(), Lock(), copy.size());
      Unlock();
    }
    auto* s = new MemoryStream(std::move(copy));
    s->pos_ = pos_;
    *out = s;
    return S_OK;
  }

  // Null for a stream over owned bytes.
  HGLOBAL Block() const { return block_; }

 private:
  size_t Size() const { return block_ ? GlobalSize(block_) : own_.size(); }
  BYTE* Lock() { return block_ ? static_cast<BYTE*>(GlobalLock(block_)) : own_.data(); }
  void Unlock() {
    if (block_) GlobalUnlock(block_);
  }
  HRESULT Resize(size_t n) {
    if (block_) return GlobalReAlloc(block_, n, GMEM_MOVEABLE) ? S_OK : E_OUTOFMEMORY;
    own_.resize(n);
    return S_OK;
  }

  std::atomic<ULONG> refs_{1};
  HGLOBAL block_ = nullptr;
  bool free_ = false;
  std::vector<BYTE> own_;
  bool readOnly_ = false;
  size_t pos_ = 0;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, LPSTREAM* out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (!block) {
    // An empty block that the first write grows. If deleteOnRelease is false, the caller gets the
    // handle from GetHGlobalFromStream to free it.
    block = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (!block) return E_OUTOFMEMORY;
  } else if (!GlobalLock(block)) {
    return E_INVALIDARG;
  } else {
    GlobalUnlock(block);
  }
  *out = new MemoryStream(block, deleteOnRelease != FALSE, false);
  return S_OK;
}

HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* out) {
  if (!stream || !out) return E_INVALIDARG;
  // The cast tells these streams from other IStream implementations. Streams over owned bytes are
  // refused too, having no block to hand out.
  auto* m = dynamic_cast<MemoryStream*>(stream);
  if (!m || !m->Block()) return E_INVALIDARG;
  *out = m->Block();
  return S_OK;
}

// The bytes are copied, so the caller may free its buffer at once. Null data with size 0 gives an
// empty stream.
IStream* SHCreateMemStream(const BYTE* data, UINT size) {
  if (!data && size) return nullptr;
  return new MemoryStream(std::vector<BYTE>(data, data + size));
}
