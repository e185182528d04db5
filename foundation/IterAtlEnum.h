// A COM enumerator over a static array of entries (interface ids), optionally kept
// alive by an owner object.
#pragma once

#include "foundation/ComObjectRoot.h"
#include "platform/host/IEnumInterface.h"

namespace WYKCOM {

// Copies one entry.
template <class T>
struct MemCopy {
  static void Copy(T* to, const T* from) { *to = *from; }
};

// The position has reached the end of the array.
struct TestAgainstLast {
  template <class P>
  static bool AtEnd(P position, P last) {
    return position >= last;
  }
};

// Next, Skip and Reset over [first, end). Fields: current position, owner (one
// reference held), first entry, end of the array.
template <class Itf, class T, class Copy, class Test>
class IterEnumImpl : public Itf {
 public:
  HRESULT STDMETHODCALLTYPE Next(ULONG count, T* out, ULONG* fetched) override {
    if (!out || (count != 1 && !fetched)) return E_POINTER;
    ULONG copied = 0;
    while (copied < count && !Test::AtEnd(m_current, m_end)) Copy::Copy(out + copied++, m_current++);
    if (fetched) *fetched = copied;
    return copied == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    ULONG skipped = 0;
    while (skipped < count && !Test::AtEnd(m_current, m_end)) {
      ++m_current;
      ++skipped;
    }
    return skipped == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    m_current = m_first;
    return S_OK;
  }

  // Positions at `first`; adds a reference to a non-null owner.
  void Init(const T* first, const T* end, IUnknown* owner) {
    if (owner) owner->AddRef();
    if (m_owner) m_owner->Release();
    m_owner = owner;
    m_first = m_current = first;
    m_end = end;
  }

 protected:
  ~IterEnumImpl() {
    if (IUnknown* owner = m_owner) {
      m_owner = nullptr;
      owner->Release();
    }
  }

  const T* m_current = nullptr;
  IUnknown* m_owner = nullptr;
  const T* m_first = nullptr;
  const T* m_end = nullptr;
};

// The COM object: an object root plus the enumerator; Clone makes another Derived
// over the same array and owner, at the same position.
template <class Derived, class Itf, class T, class Copy, class Test>
class IterEnum : public WYK::CComObjectRoot, public IterEnumImpl<Itf, T, Copy, Test> {
 public:
  HRESULT STDMETHODCALLTYPE Clone(Itf** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    ATL::CComObject<Derived>* copy = nullptr;
    HRESULT hr;
    try {
      hr = ATL::CComObject<Derived>::CreateInstance(&copy);
    } catch (const std::bad_alloc&) {
      hr = E_OUTOFMEMORY;
    }
    if (FAILED(hr) || !copy) return E_OUTOFMEMORY;
    copy->Init(this->m_first, this->m_end, this->m_owner);
    copy->m_current = this->m_current;
    copy->AddRef();
    *out = copy;
    return S_OK;
  }
};

class IterAtlEnum
    : public IterEnum<IterAtlEnum, IEnumInterface, const GUID*, MemCopy<const GUID*>, TestAgainstLast> {
 public:
  BEGIN_COM_MAP(IterAtlEnum)
  COM_INTERFACE_ENTRY(IEnumInterface)
  END_COM_MAP()

  // An enumerator without owner over `count` entries of a static array, at the
  // first entry, with one reference.
  static HRESULT Create(const GUID* const* entries, unsigned count, IEnumInterface** out);
};

}  // namespace WYKCOM
