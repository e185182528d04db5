// Test hooks of the theme: switch themes off and on. Never called by module code.
#pragma once

namespace win32::testhooks {
void SetThemesActive(bool active);  // IsAppThemed and IsThemeActive answer this
void ResetTheme();                  // themes on, dialog textures forgotten
}  // namespace win32::testhooks
