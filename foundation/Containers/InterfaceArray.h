// Arrays of interface pointers holding one reference each.
#pragma once

#include "foundation/Containers/Array.h"
#include "platform/win32/unknwn.h"

class IUnknownArray : public CArrayVoidP {
 public:
  // The module's interface arrays own their entries and grow by half, step 8.
  explicit IUnknownArray(unsigned capacity) : CArrayVoidP(capacity, 8, true, true) {}
  ~IUnknownArray() override {
    ReleaseItems(0, m_count);
    m_count = 0;
  }

  // Releases the entries in [first, last), from the top down. Each slot is
  // emptied before its entry is released, so a release that comes back into the
  // array (an observer removing itself) sees no stale entry.
  virtual void ReleaseItems(unsigned first, unsigned last) {
    if (last > m_count) last = m_count;
    for (unsigned i = last; i > first;) {
      --i;
      auto* entry = static_cast<IUnknown*>(m_entries[i]);
      m_entries[i] = nullptr;
      if (entry) entry->Release();
    }
  }

 protected:
  // Adds a reference to a non-null entry and appends it.
  void AddUnknown(IUnknown* entry) {
    AppendEntry(entry);
    if (entry) entry->AddRef();
  }
  // Removes the first occurrence and releases it; false when absent.
  bool RemoveUnknown(IUnknown* entry) {
    unsigned i = IndexOf(entry);
    if (i == unsigned(-1)) return false;
    m_entries[i] = nullptr;
    CloseGap(i);
    if (entry) entry->Release();
    return true;
  }
};

class InterfaceArrayBase : public IUnknownArray {
 public:
  using IUnknownArray::IUnknownArray;
};

template <class I>
class InterfaceArray : public InterfaceArrayBase {
 public:
  explicit InterfaceArray(unsigned capacity) : InterfaceArrayBase(capacity) {}
  // Clears while the array is still whole, so a release may call back into it.
  ~InterfaceArray() override { RemoveAll(); }

  // Adds a reference.
  void Add(I* entry) { AddUnknown(entry); }
  // Releases the removed entry.
  bool Remove(I* entry) { return RemoveUnknown(entry); }
  // Borrowed.
  I* operator[](unsigned i) const { return static_cast<I*>(static_cast<IUnknown*>(GetAt(i))); }
  unsigned Find(I* entry) const { return IndexOf(static_cast<IUnknown*>(entry)); }
  void RemoveAll() {
    ReleaseItems(0, m_count);
    m_count = 0;
  }
};
