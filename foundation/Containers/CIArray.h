// The typed pointer array with a deletion policy.
#pragma once

#include "foundation/Containers/Array.h"

// Entries are deleted when cleared.
template <class T>
struct CIArray_CallDelete {
  static void Delete(T* entry) { delete entry; }
};

// Entries are never deleted by the array.
template <class T>
struct CIArray_NeverCallDeleteAtRuntime {
  static void Delete(T*) {}
};

template <class T, class Policy = CIArray_CallDelete<T>>
class CIArray : public CArrayVoidP {
 public:
  explicit CIArray(unsigned capacity = 0, unsigned step = 8, bool ownsEntries = true, bool growByHalf = true)
      : CArrayVoidP(capacity, step, ownsEntries, growByHalf) {}
  ~CIArray() override {
    ClearRange(0, m_count);
    m_count = 0;
  }

  // When the array owns its entries: from min(last, count) - 1 down to first,
  // empties each slot and then deletes its entry by the policy (so a destructor
  // that looks at the array sees no stale entry). Otherwise does nothing.
  virtual void ClearRange(unsigned first, unsigned last) {
    if (!m_ownsEntries) return;
    if (last > m_count) last = m_count;
    for (unsigned i = last; i > first;) {
      --i;
      T* entry = static_cast<T*>(m_entries[i]);
      m_entries[i] = nullptr;
      if (entry) Policy::Delete(entry);
    }
  }
  // Index of the first equal entry, or all bits set.
  virtual unsigned Find(const T* entry) const { return IndexOf(const_cast<T*>(entry)); }

  // Appends; an owning array takes ownership.
  void Add(T* entry) { AppendEntry(entry); }
  T* operator[](unsigned i) const { return static_cast<T*>(GetAt(i)); }
  // Takes the entry out, closing the gap; the caller owns it afterwards.
  T* RemoveAt(unsigned i) {
    if (i >= m_count) return nullptr;
    T* entry = static_cast<T*>(m_entries[i]);
    m_entries[i] = nullptr;
    CloseGap(i);
    return entry;
  }
  // Clears every entry and sets the count to 0.
  void RemoveAll() {
    ClearRange(0, m_count);
    m_count = 0;
  }
};
