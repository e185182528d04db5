// Growable array of values: constructs, moves and destroys its elements as C++
// requires, grows by the array growth rule.
#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "foundation/Containers/Array.h"

template <class T>
class CArrayCtor {
 public:
  explicit CArrayCtor(unsigned step = 8, bool growByHalf = true) : m_step(step), m_growByHalf(growByHalf) {}
  CArrayCtor(const CArrayCtor&) = delete;
  CArrayCtor& operator=(const CArrayCtor&) = delete;
  // Destroys the elements, sets the count to 0 and frees the block.
  virtual ~CArrayCtor() {
    DestroyAll();
    Free(m_elements, m_capacity);
  }

  // Grows the block to n elements, moving the elements over; a smaller n than the
  // count is ignored (the count never changes here).
  virtual void SetCapacity(unsigned n) {
    if (n < m_count) return;
    if (n == m_capacity) return;
    T* block = Allocate(n);
    try {
      std::uninitialized_move_n(m_elements, m_count, block);
    } catch (...) {
      Free(block, n);
      throw;
    }
    std::destroy_n(m_elements, m_count);
    Free(m_elements, m_capacity);
    m_elements = block;
    m_capacity = n;
  }

  // Appends a copy; `value` may be an element of this array.
  void Add(const T& value) { Emplace(value); }
  void Add(T&& value) { Emplace(std::move(value)); }
  template <class... Args>
  T& Emplace(Args&&... args) {
    if (m_count < m_capacity) {
      T* slot = ::new (static_cast<void*>(m_elements + m_count)) T(std::forward<Args>(args)...);
      ++m_count;
      return *slot;
    }
    // Build the new element first, while the arguments are still valid, then move
    // the old ones over.
    unsigned capacity = NextArrayCapacity(m_capacity, m_step, m_growByHalf);
    T* block = Allocate(capacity);
    T* slot;
    try {
      slot = ::new (static_cast<void*>(block + m_count)) T(std::forward<Args>(args)...);
    } catch (...) {
      Free(block, capacity);
      throw;
    }
    try {
      std::uninitialized_move_n(m_elements, m_count, block);
    } catch (...) {
      slot->~T();
      Free(block, capacity);
      throw;
    }
    std::destroy_n(m_elements, m_count);
    Free(m_elements, m_capacity);
    m_elements = block;
    m_capacity = capacity;
    ++m_count;
    return *slot;
  }

  void RemoveAt(unsigned i) {
    if (i >= m_count) return;
    std::move(m_elements + i + 1, m_elements + m_count, m_elements + i);
    std::destroy_at(m_elements + m_count - 1);
    --m_count;
  }
  void RemoveAll() { DestroyAll(); }

  unsigned GetCount() const { return m_count; }
  unsigned GetCapacity() const { return m_capacity; }
  T& operator[](unsigned i) { return m_elements[i]; }
  const T& operator[](unsigned i) const { return m_elements[i]; }
  T* begin() { return m_elements; }
  T* end() { return m_elements + m_count; }
  const T* begin() const { return m_elements; }
  const T* end() const { return m_elements + m_count; }

 protected:
  static T* Allocate(unsigned n) {
    if (n == 0) return nullptr;
    return std::allocator<T>().allocate(n);
  }
  static void Free(T* block, unsigned n) {
    if (block) std::allocator<T>().deallocate(block, n);
  }
  void DestroyAll() {
    unsigned n = m_count;
    m_count = 0;
    std::destroy_n(m_elements, n);
  }

  T* m_elements = nullptr;
  unsigned m_capacity = 0;
  unsigned m_count = 0;
  unsigned m_step;
  bool m_growByHalf;
};

// The same array whose count can be set directly; new elements are value-initialised.
template <class T>
class CArrayCtorInit : public CArrayCtor<T> {
 public:
  using CArrayCtor<T>::CArrayCtor;

  void SetCount(unsigned n) {
    while (this->m_count > n) this->RemoveAt(this->m_count - 1);
    if (n > this->m_capacity) this->SetCapacity(n);
    while (this->m_count < n) this->Emplace();
  }
};
