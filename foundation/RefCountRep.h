// Holder of one plain object and its interlocked reference count, shared by the
// smart pointers that point at the object.
#pragma once

#include "platform/win32/interlocked.h"

template <class T>
class CRefCountRep {
 public:
  // Takes ownership of `object`. The count starts at 0; the first holder raises it.
  explicit CRefCountRep(T* object) : m_object(object), m_count(0) {}
  CRefCountRep(const CRefCountRep&) = delete;
  CRefCountRep& operator=(const CRefCountRep&) = delete;
  // Deletes the object (through its virtual destructor when T has one).
  virtual ~CRefCountRep() { delete m_object; }

  T* Get() const { return m_object; }
  LONG Count() const { return __atomic_load_n(&m_count, __ATOMIC_SEQ_CST); }
  LONG Increment() { return InterlockedIncrement(&m_count); }
  // Returns the count before the decrement.
  LONG Decrement() { return InterlockedDecrement(&m_count) + 1; }

 private:
  T* m_object;
  LONG m_count;
};
