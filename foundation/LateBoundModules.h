// System libraries that the module binds late, so that it also loads where one
// of their functions is missing until that function is called: each library is
// loaded on first use, each function bound by name on its first call.
#pragma once

#include "platform/owl/module.h"

namespace WYKLinkingUtils {

// "uxtheme.dll", loaded on first use (it must load) and freed at unload.
class UxThemeDLL {
 public:
  static OWL::TModule& Instance();
};

// "shcore.dll", the same way.
class ShcoreDLL {
 public:
  static OWL::TModule& Instance();
};

}  // namespace WYKLinkingUtils
