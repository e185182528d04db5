// Reference-counted pointers to plain objects. Copies share one CRefCountRep; the
// last one to go deletes the rep and with it the object.
#pragma once

#include <utility>

#include "foundation/RefCountRep.h"

template <class T, class Rep = CRefCountRep<T>>
class SmartPtr {
 public:
  SmartPtr() = default;
  // Takes ownership of `object` (null gives an empty pointer). If the rep can't be
  // made, the object is deleted and the exception passes on.
  explicit SmartPtr(T* object) {
    if (!object) return;
    try {
      m_rep = new Rep(object);
    } catch (...) {
      delete object;
      throw;
    }
    m_rep->Increment();
  }
  SmartPtr(const SmartPtr& other) : m_rep(other.m_rep) {
    if (m_rep) m_rep->Increment();
  }
  SmartPtr(SmartPtr&& other) noexcept : m_rep(std::exchange(other.m_rep, nullptr)) {}
  virtual ~SmartPtr() { Drop(std::exchange(m_rep, nullptr)); }

  // Takes the new reference before dropping the old one: the old object may own
  // `other` (p = p->next).
  SmartPtr& operator=(const SmartPtr& other) {
    if (m_rep == other.m_rep) return *this;
    Rep* fresh = other.m_rep;
    if (fresh) fresh->Increment();
    Drop(std::exchange(m_rep, fresh));
    return *this;
  }
  SmartPtr& operator=(SmartPtr&& other) noexcept {
    if (this != &other) Drop(std::exchange(m_rep, std::exchange(other.m_rep, nullptr)));
    return *this;
  }
  // Takes ownership of `object`.
  SmartPtr& operator=(T* object) { return *this = SmartPtr(object); }

  void Release() { Drop(std::exchange(m_rep, nullptr)); }

  T* Get() const { return m_rep ? m_rep->Get() : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const SmartPtr& other) const { return Get() == other.Get(); }
  // Holders sharing the object, 0 when empty.
  long UseCount() const { return m_rep ? m_rep->Count() : 0; }

 private:
  static void Drop(Rep* rep) {
    if (rep && rep->Decrement() <= 1) delete rep;
  }

  Rep* m_rep = nullptr;
};

// The form used for members and container elements; same layout and behaviour.
template <class T, class Rep = CRefCountRep<T>>
class RefCountPtr : public SmartPtr<T, Rep> {
 public:
  using SmartPtr<T, Rep>::SmartPtr;
  using SmartPtr<T, Rep>::operator=;
  RefCountPtr() = default;
  RefCountPtr(const RefCountPtr&) = default;
  RefCountPtr(RefCountPtr&&) noexcept = default;
  RefCountPtr& operator=(const RefCountPtr&) = default;
  RefCountPtr& operator=(RefCountPtr&&) noexcept = default;
};
