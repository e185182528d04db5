// The root of the growable pointer arrays: a block of entries allocated with
// new[] and owned by the array, a count in use, and the growth rule.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

// Capacity after growing a full array: max(floor((3 x capacity + 1) / 2), step)
// with grow-by-half, else capacity + step. Throws std::length_error when the
// result can't be represented.
inline unsigned NextArrayCapacity(unsigned capacity, unsigned step, bool growByHalf) {
  std::uint64_t next = growByHalf ? (3 * std::uint64_t(capacity) + 1) / 2 : std::uint64_t(capacity) + step;
  if (next < step) next = step;
  if (next <= capacity) next = std::uint64_t(capacity) + 1;
  if (next > 0xFFFFFFFFu) throw std::length_error("array capacity");
  return unsigned(next);
}

template <class T>
class Array {
 public:
  Array(unsigned capacity, unsigned step, bool ownsEntries, bool growByHalf)
      : m_capacity(0), m_entries(nullptr), m_count(0), m_step(step), m_ownsEntries(ownsEntries),
        m_growByHalf(growByHalf) {
    if (capacity) {
      m_entries = new T[capacity]();
      m_capacity = capacity;
    }
  }
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;
  // Derived arrays clear their entries first; this frees the block.
  virtual ~Array() {
    m_count = 0;
    delete[] m_entries;
  }

  // Reallocates to exactly n entries, keeping the first min(n, count). The count
  // never changes, so n below the count is refused (std::invalid_argument).
  virtual void SetSize(unsigned n) {
    if (n < m_count) throw std::invalid_argument("array size below its count");
    T* block = n ? new T[n]() : nullptr;
    if (m_count) std::memcpy(static_cast<void*>(block), m_entries, sizeof(T) * m_count);
    delete[] m_entries;
    m_entries = block;
    m_capacity = n;
  }

  unsigned GetCount() const { return m_count; }
  unsigned GetCapacity() const { return m_capacity; }
  unsigned GetGrowthStep() const { return m_step; }
  bool OwnsEntries() const { return m_ownsEntries; }
  T GetAt(unsigned i) const { return i < m_count ? m_entries[i] : T(); }

 protected:
  // Appends one entry, growing a full block by the growth rule.
  void AppendEntry(T entry) {
    if (m_count == m_capacity) SetSize(NextArrayCapacity(m_capacity, m_step, m_growByHalf));
    m_entries[m_count++] = entry;
  }
  // Index of the first equal entry, or all bits set.
  unsigned IndexOf(T entry) const {
    for (unsigned i = 0; i < m_count; ++i)
      if (m_entries[i] == entry) return i;
    return unsigned(-1);
  }
  // Closes the gap at i (whose slot the caller has already emptied).
  void CloseGap(unsigned i) {
    if (i + 1 < m_count)
      std::memmove(static_cast<void*>(m_entries + i), m_entries + i + 1, sizeof(T) * (m_count - i - 1));
    m_entries[--m_count] = T();
  }

  unsigned m_capacity;
  T* m_entries;
  unsigned m_count;
  unsigned m_step;
  bool m_ownsEntries;
  bool m_growByHalf;
};

class CArrayVoidP : public Array<void*> {
 public:
  using Array<void*>::Array;
};
