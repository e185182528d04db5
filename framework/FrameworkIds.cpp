#include "framework/FrameworkIds.h"

#include "framework/FrameworkAccess.h"

namespace WYKCOM::detail {

WORD FetchClassNumber(const GUID& guid) {
  INUXIdRegistry* registry = GetIdRegistry();
  if (!registry) return 0;
  WORD n = 0;
  // A failing call leaves no number; whatever it wrote is not trusted.
  if (FAILED(registry->GetClassNumber(&guid, &n))) return 0;
  return n;
}

}  // namespace WYKCOM::detail
