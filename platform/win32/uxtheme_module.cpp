// The theme API as the built-in module "uxtheme.dll", for callers that bind it
// late by name.
#include "platform/win32/module.h"
#include "platform/win32/uxtheme.h"

namespace {
// The registration runs while this constant is initialized at program start, so no caller has to
// trigger it. The constant exists for that side effect, and its value carries no result.
const bool g_registered = [] {
  using win32::AsFarProc;
  // Each row ties an export name to the address of the function behind it, and a late-binding
  // caller finds the function by that string. A function added to the theme header needs its own
  // row here before it can be bound this way.
  win32::RegisterBuiltinModule(
      L"uxtheme.dll",
      {
          {"OpenThemeData", 0, AsFarProc(&OpenThemeData)},
          {"CloseThemeData", 0, AsFarProc(&CloseThemeData)},
          {"DrawThemeBackground", 0, AsFarProc(&DrawThemeBackground)},
          {"DrawThemeText", 0, AsFarProc(&DrawThemeText)},
          {"GetThemeTextExtent", 0, AsFarProc(&GetThemeTextExtent)},
          {"GetThemePartSize", 0, AsFarProc(&GetThemePartSize)},
          {"GetThemeBackgroundRegion", 0, AsFarProc(&GetThemeBackgroundRegion)},
          {"GetThemeBackgroundContentRect", 0, AsFarProc(&GetThemeBackgroundContentRect)},
          {"GetThemeColor", 0, AsFarProc(&GetThemeColor)},
          {"DrawThemeParentBackground", 0, AsFarProc(&DrawThemeParentBackground)},
          {"EnableThemeDialogTexture", 0, AsFarProc(&EnableThemeDialogTexture)},
          {"IsThemeDialogTextureEnabled", 0, AsFarProc(&IsThemeDialogTextureEnabled)},
          {"SetWindowTheme", 0, AsFarProc(&SetWindowTheme)},
          {"IsThemePartDefined", 0, AsFarProc(&IsThemePartDefined)},
          {"IsAppThemed", 0, AsFarProc(&IsAppThemed)},
          {"IsThemeActive", 0, AsFarProc(&IsThemeActive)},
      });
  return true;
}();
}  // namespace
