// Static class objects that link themselves into a module-wide list as they are
// constructed (each at the head), so that the registration at load finds every
// one of them. List names the list; each node yields its class object as Itf.
#pragma once

#include <atomic>

#include "platform/win32/unknwn.h"

namespace WYK {

template <class List, class Itf>
class LinkedClassObject {
 public:
  LinkedClassObject(const LinkedClassObject&) = delete;
  LinkedClassObject& operator=(const LinkedClassObject&) = delete;

  // The node's class object, borrowed (null for a null node).
  virtual Itf* GetClassObject() = 0;

  LinkedClassObject* Next() const { return m_next; }
  // The node linked last.
  static LinkedClassObject* Head() { return s_head; }

 protected:
  LinkedClassObject() : m_next(s_head) { s_head = this; }
  virtual ~LinkedClassObject() {
    for (LinkedClassObject** p = &s_head; *p; p = &(*p)->m_next) {
      if (*p == this) {
        *p = m_next;
        break;
      }
    }
  }

 private:
  LinkedClassObject* m_next;
  // Constant-initialised: usable from the first static constructor on.
  inline static constinit LinkedClassObject* s_head = nullptr;
};

// The list of class objects registered with the class-object registry.
struct ClassObjectListTag;
using ClassObjectList = LinkedClassObject<ClassObjectListTag, IUnknown>;

}  // namespace WYK

namespace WYK {

// An entry of the class-object list: the class object T, made at static
// construction, handed to the registry through a counted handle. The handle
// (and with it T) lives until both the entry and the registry have let go, so
// a registry that releases its objects after the module's statics are gone
// releases a live object. The handle answers IUnknown itself and every other
// interface through T.
template <class T>
class ListedClassObject final : public ClassObjectList {
 public:
  ListedClassObject() : m_handle(new Handle(new T)) {}
  ~ListedClassObject() override { m_handle->Release(); }

  IUnknown* GetClassObject() override { return m_handle; }
  T* Get() const { return m_handle->Object(); }

 private:
  class Handle final : public IUnknown {
   public:
    explicit Handle(T* object) : m_object(object) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
      if (!ppv) return E_POINTER;
      *ppv = nullptr;
      if (!IsEqualIID(riid, IID_IUnknown)) return m_object->QueryInterface(riid, ppv);
      *ppv = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++m_refs); }
    ULONG STDMETHODCALLTYPE Release() override {
      LONG n = --m_refs;
      if (n == 0) delete this;
      return ULONG(n);
    }
    T* Object() const { return m_object; }

   private:
    ~Handle() { delete m_object; }
    std::atomic<LONG> m_refs{1};
    T* m_object;
  };

  Handle* m_handle;
};

}  // namespace WYK
