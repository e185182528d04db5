// The plainest class object of the module: its interface map holds
// INUXClassObject alone. Class objects with more interfaces chain their own map
// to this one (NUXClassObject::ComMapQueryInterface after their own entries).
#pragma once

#include "foundation/ComObjectRoot.h"
#include "platform/host/NUXDocuments.h"

class NUXClassObject : public INUXClassObject, public WYK::CComObjectRoot {
 public:
  BEGIN_COM_MAP(NUXClassObject)
  COM_INTERFACE_ENTRY(INUXClassObject)
  END_COM_MAP()
};
