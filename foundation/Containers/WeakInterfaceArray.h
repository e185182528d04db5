// Interface pointers held without references (the entries outlive the array or
// remove themselves).
#pragma once

#include "foundation/Containers/CIArray.h"

template <class I>
class WeakInterfaceArray : public CIArray<I, CIArray_NeverCallDeleteAtRuntime<I>> {
  using Base = CIArray<I, CIArray_NeverCallDeleteAtRuntime<I>>;

 public:
  explicit WeakInterfaceArray(unsigned capacity) : Base(capacity, 8, false, true) {}

  // No reference is added or released.
  bool Remove(I* entry) {
    unsigned i = this->Find(entry);
    if (i == unsigned(-1)) return false;
    this->RemoveAt(i);
    return true;
  }
};
