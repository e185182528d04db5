// Holders of one reference to a COM interface.
#pragma once

#include <utility>

#include "platform/win32/unknwn.h"

// A member or local holding one reference. Assignment adds a reference to the
// new pointer first and then releases the old one; releasing empties the slot
// before calling Release, so a re-entrant call sees no stale pointer.
template <class I>
class ReleaseInterfacePtr {
 public:
  ReleaseInterfacePtr() = default;
  // Adds a reference.
  explicit ReleaseInterfacePtr(I* p) : m_p(p) {
    if (m_p) m_p->AddRef();
  }
  ReleaseInterfacePtr(const ReleaseInterfacePtr& other) : ReleaseInterfacePtr(other.m_p) {}
  ReleaseInterfacePtr(ReleaseInterfacePtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
  ~ReleaseInterfacePtr() { Release(); }

  ReleaseInterfacePtr& operator=(I* p) {
    if (p) p->AddRef();
    I* old = std::exchange(m_p, p);
    if (old) old->Release();
    return *this;
  }
  ReleaseInterfacePtr& operator=(const ReleaseInterfacePtr& other) { return *this = other.m_p; }
  ReleaseInterfacePtr& operator=(ReleaseInterfacePtr&& other) noexcept {
    if (this != &other) {
      I* old = std::exchange(m_p, std::exchange(other.m_p, nullptr));
      if (old) old->Release();
    }
    return *this;
  }

  void Release() {
    if (I* old = std::exchange(m_p, nullptr)) old->Release();
  }
  // Takes over a reference the caller owns.
  void Attach(I* p) {
    I* old = std::exchange(m_p, p);
    if (old) old->Release();
  }
  // Hands the reference to the caller.
  I* Detach() { return std::exchange(m_p, nullptr); }
  // The slot for an out-parameter that returns a reference; releases what it held.
  I** Out() {
    Release();
    return &m_p;
  }

  I* Get() const { return m_p; }
  I* operator->() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }

 private:
  I* m_p = nullptr;
};

// Releases, when it goes, the interface in a slot that lives elsewhere, and
// empties the slot first.
template <class I>
class ReleaseInterfacePtrRef {
 public:
  explicit ReleaseInterfacePtrRef(I** slot) : m_slot(slot) {}
  ReleaseInterfacePtrRef(const ReleaseInterfacePtrRef&) = delete;
  ReleaseInterfacePtrRef& operator=(const ReleaseInterfacePtrRef&) = delete;
  ~ReleaseInterfacePtrRef() {
    if (m_slot)
      if (I* p = std::exchange(*m_slot, nullptr)) p->Release();
  }
  // Keeps the slot's reference.
  void Dismiss() { m_slot = nullptr; }

 private:
  I** m_slot;
};
