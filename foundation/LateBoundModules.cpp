/*
 * Keeps one function-local static module per library, constructed by the first Instance call and
 * shared afterwards.
 */
#include "foundation/LateBoundModules.h"

namespace WYKLinkingUtils {

OWL::TModule& UxThemeDLL::Instance() {
  static OWL::TModule module(L"uxtheme.dll", true, true);
  return module;
}

OWL::TModule& ShcoreDLL::Instance() {
  static OWL::TModule module(L"shcore.dll", true, true);
  return module;
}

}  // namespace WYKLinkingUtils
