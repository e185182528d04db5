/*
 * Builds one shared module object on the first call, located by the function's own address.
 */
#include "controls/LibraryModule.h"

#include "platform/win32/module.h"

namespace WYK {

OWL::TModule& LibraryModule() {
  static OWL::TModule module(L"Oxavent",
                             win32::ModuleFromAddress(reinterpret_cast<const void*>(&LibraryModule)), false);
  return module;
}

}  // namespace WYK
