// Process-wide objects of the foundation that class objects still use when the
// framework lets go of them at unload: the framework is freed by a static
// destructor of this library, so whatever those objects need must be made
// before any static can load the framework, and so be destroyed after it.
#include "foundation/WYKString.h"

namespace {

struct EarlyStatics {
  EarlyStatics() {
    WYK::String empty;  // the shared empty text of every default string
    (void)empty;
  }
};

// Before the statics of default priority: the first of them may load the framework.
__attribute__((init_priority(101))) EarlyStatics g_earlyStatics;

}  // namespace
