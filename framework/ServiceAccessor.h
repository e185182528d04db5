// A framework service, fetched once per process from the framework's
// class-object registry by its service number and cached like the class
// objects (no reference held: the framework keeps its services alive). Null
// when the registry or the service cannot be had; the next call tries again.
#pragma once

#include <atomic>

#include "framework/FrameworkAccess.h"

template <class Itf, NUXServiceId Id>
class NUXServiceAccessor {
 public:
  static Itf* Get() {
    return WYKCOM::detail::CachedInterface<NUXServiceAccessor, Itf>::Get([]() -> Itf* {
      IClassObjectRegistry* registry = WYKCOM::GetClassObjectRegistry();
      void* out = nullptr;
      if (!registry || FAILED(registry->GetService(Id, uuidof<Itf>(), &out))) return nullptr;
      return static_cast<Itf*>(out);
    });
  }
};
