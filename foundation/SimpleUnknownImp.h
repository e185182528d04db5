// The IUnknown of the module's COM objects: one interlocked count for all
// interfaces (the object root's), QueryInterface over a list of interfaces, and
// deletion at the last Release. Objects start at count 0; the creator takes
// the first reference.
//
// A class whose interfaces all come through this base derives from
// ComObject<Entries...>; a class that gets interfaces through other bases as
// well derives from ComObjectBody and forwards its three IUnknown operations
// to QueryObject, AddRefObject and ReleaseObject. Either may answer more
// (FindOwnInterface), pass what it doesn't answer to an aggregated inner
// object (InnerObject), or keep itself alive at count 0 (MayDelete).
#pragma once

#include "foundation/ComObjectRoot.h"
#include "platform/atl/atlcom.h"
#include "platform/win32/unknwn.h"

namespace WYK {

// An entry of an interface list: the ids of I and of each of Also answer the
// object's I (Also: the interfaces I extends).
template <class I, class... Also>
struct ComEntry {
  using Interface = I;
  template <class T>
  static void* Find(T* self, REFIID riid) {
    if (IsEqualIID(riid, uuidof<I>()) || (IsEqualIID(riid, uuidof<Also>()) || ...))
      return static_cast<I*>(self);
    return nullptr;
  }
};

namespace detail {
template <class E>
struct EntryOf {
  using type = ComEntry<E>;
};
template <class I, class... Also>
struct EntryOf<ComEntry<I, Also...>> {
  using type = ComEntry<I, Also...>;
};
template <class E>
using EntryInterface = typename EntryOf<E>::type::Interface;
}  // namespace detail

// The object's pointer for riid among the entries (an interface or a
// ComEntry), IUnknown answered with the first; null when none matches. Adds
// no reference.
template <class First, class... Rest, class T>
void* FindComInterface(T* self, REFIID riid) {
  if (IsEqualIID(riid, IID_IUnknown)) return static_cast<detail::EntryInterface<First>*>(self);
  void* found = detail::EntryOf<First>::type::Find(self, riid);
  ((found = found ? found : detail::EntryOf<Rest>::type::Find(self, riid)), ...);
  return found;
}

// The count, the interface query and the delete of a heap COM object.
class ComObjectBody : public CComObjectRoot {
 public:
  ComObjectBody() = default;
  ComObjectBody(const ComObjectBody&) = delete;
  ComObjectBody& operator=(const ComObjectBody&) = delete;

  // FindInterface, then FindOwnInterface, then the inner object; a match
  // adds one reference.
  HRESULT QueryObject(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    void* found = FindInterface(riid);
    if (!found) found = FindOwnInterface(riid);
    if (found) {
      *ppv = found;
      static_cast<IUnknown*>(found)->AddRef();
      return S_OK;
    }
    IUnknown* inner = InnerObject();
    return inner ? inner->QueryInterface(riid, ppv) : E_NOINTERFACE;
  }
  ULONG AddRefObject() { return InternalAddRef(); }
  ULONG ReleaseObject() {
    const ULONG n = InternalRelease();
    if (n == 0 && MayDelete()) {
      m_dwRef = ATL::kDestroyingRefCount;  // references taken while dying can't delete it again
      delete this;
    }
    return n;
  }

 protected:
  // The class's own interfaces (no reference added); null for another id.
  virtual void* FindInterface(REFIID riid) = 0;
  // Interfaces a derived class adds; none by default.
  virtual void* FindOwnInterface(REFIID) { return nullptr; }
  // Asked for what this object doesn't answer (borrowed); none by default.
  virtual IUnknown* InnerObject() const { return nullptr; }
  // False keeps the object at count 0 rather than deleting it.
  virtual bool MayDelete() const { return true; }
};

// A COM object whose interfaces are the entries, the first one primary.
template <class... Entries>
class ComObject : public detail::EntryInterface<Entries>..., public ComObjectBody {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override { return QueryObject(riid, ppv); }
  ULONG STDMETHODCALLTYPE AddRef() override { return AddRefObject(); }
  ULONG STDMETHODCALLTYPE Release() override { return ReleaseObject(); }

 protected:
  void* FindInterface(REFIID riid) override { return FindComInterface<Entries...>(this, riid); }
};

}  // namespace WYK

// The names the module's plain COM objects use.
template <class I>
using SimpleUnknownImp1 = WYK::ComObject<I>;
template <class I1, class... More>
using SimpleUnknownImpN = WYK::ComObject<I1, More...>;
template <class I1, class I2>
using SimpleUnknownImp2 = WYK::ComObject<I1, I2>;
template <class I1, class I2, class I3, class I4, class I5>
using SimpleUnknownImp5 = WYK::ComObject<I1, I2, I3, I4, I5>;
