/*
 * Forwards calls to the Windows visual style functions through binders looked up by name at run
 * time, so the program needs no import of that library to start. Each wrapper asks its own
 * accessor for a binder, which is built once around the shared library object, and then calls
 * through it. Results come back untouched, so failure codes are the caller's to check.
 */
#include "foundation/ThemeFunctions.h"

#include "foundation/LateBoundModules.h"

namespace WYKLinkingUtils {

namespace {
// The binder of each function, made on its first call and kept for the process.
#define OX_THEME_PROC(Name, Signature)                                              \
  const OWL::TModuleProc<Signature>& Name##Proc() {                                 \
    static const OWL::TModuleProc<Signature> proc(UxThemeDLL::Instance(), #Name);   \
    return proc;                                                                    \
  }

// The first argument serves twice: it forms the accessor's name, OpenThemeDataProc, and as text it
// is the name looked up in the library. It must therefore match the exported name exactly. The
// second argument must match the real function's signature, since the compiler cannot compare the
// two.
OX_THEME_PROC(OpenThemeData, HTHEME(HWND, LPCWSTR))
OX_THEME_PROC(CloseThemeData, HRESULT(HTHEME))
OX_THEME_PROC(DrawThemeBackground, HRESULT(HTHEME, HDC, int, int, const RECT*, const RECT*))
OX_THEME_PROC(GetThemePartSize, HRESULT(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE*))
OX_THEME_PROC(IsAppThemed, BOOL())
OX_THEME_PROC(DrawThemeParentBackground, HRESULT(HWND, HDC, const RECT*))
OX_THEME_PROC(DrawThemeText, HRESULT(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*))
OX_THEME_PROC(GetThemeTextExtent, HRESULT(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, const RECT*, RECT*))
OX_THEME_PROC(GetThemeBackgroundRegion, HRESULT(HTHEME, HDC, int, int, const RECT*, HRGN*))
OX_THEME_PROC(IsThemeActive, BOOL())
OX_THEME_PROC(EnableThemeDialogTexture, HRESULT(HWND, DWORD))

#undef OX_THEME_PROC
}  // namespace

// The first pair of parentheses fetches the binder, the second calls the function. A handle
// obtained here is to be given back through CloseThemeData.
HTHEME OpenThemeData(HWND window, LPCWSTR classList) { return OpenThemeDataProc()(window, classList); }

HRESULT CloseThemeData(HTHEME theme) { return CloseThemeDataProc()(theme); }

HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect) {
  // The null is the sixth argument, the clipping rectangle, which the wrapper's own signature
  // leaves out.
  return DrawThemeBackgroundProc()(theme, dc, part, state, rect, nullptr);
}

HRESULT GetThemePartSize(HTHEME theme, HDC dc, int part, int state, const RECT* rect, THEMESIZE kind, SIZE* size) {
  return GetThemePartSizeProc()(theme, dc, part, state, rect, kind, size);
}

// The bound function takes no arguments, so the second pair of parentheses is empty but still
// makes the call.
BOOL IsAppThemed() { return IsAppThemedProc()(); }

HRESULT DrawThemeParentBackground(HWND window, HDC dc, const RECT* rect) {
  return DrawThemeParentBackgroundProc()(window, dc, rect);
}

HRESULT DrawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags,
                      DWORD flags2, const RECT* rect) {
  return DrawThemeTextProc()(theme, dc, part, state, text, count, flags, flags2, rect);
}

HRESULT GetThemeTextExtent(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags,
                           const RECT* bounding, RECT* extent) {
  return GetThemeTextExtentProc()(theme, dc, part, state, text, count, flags, bounding, extent);
}

HRESULT GetThemeBackgroundRegion(HTHEME theme, HDC dc, int part, int state, const RECT* rect, HRGN* region) {
  return GetThemeBackgroundRegionProc()(theme, dc, part, state, rect, region);
}

BOOL IsThemeActive() { return IsThemeActiveProc()(); }

HRESULT EnableThemeDialogTexture(HWND window, DWORD flags) { return EnableThemeDialogTextureProc()(window, flags); }

}  // namespace WYKLinkingUtils
