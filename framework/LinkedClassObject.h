// Static class objects that link themselves into a module-wide list as they are
// constructed (each at the head), so that the registration at load finds every
// one of them. List names the list; each node yields its class object as Itf.
#pragma once

#include <atomic>

#include "foundation/SimpleUnknownImp.h"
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

// What the registration hands the class-object registry for a static class
// object of the list: a counted handle of its own, made with one reference.
// The registry may release its objects only after the module's statics are
// gone (it is freed by one of them); releasing the handle then never touches
// the static. The handle answers IUnknown itself and every other interface
// through the class object.
class ClassObjectHandle final : public ComObject<IUnknown> {
 public:
  explicit ClassObjectHandle(IUnknown* classObject) : m_object(classObject) { m_dwRef = 1; }

 private:
  ~ClassObjectHandle() override = default;
  IUnknown* InnerObject() const override { return m_object; }

  IUnknown* m_object;  // a static, borrowed
};

}  // namespace WYK
