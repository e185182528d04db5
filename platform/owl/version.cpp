/*
 * Finds a module's version resource, copies its fixed part and forms the language key once, in the
 * constructor; GetInfoString then uses that key for each lookup.
 */
#include "platform/owl/version.h"

#include <cwchar>

#include "platform/win32/resources.h"

namespace OWL {

TModuleVersionInfo::TModuleVersionInfo(HINSTANCE module) {
  HRSRC r = FindResourceW(module, MAKEINTRESOURCEW(1), RT_VERSION);
  if (!r) return;
  block_ = LockResource(LoadResource(module, r));
  void* p = nullptr;
  UINT len = 0;
  if (block_ && VerQueryValueW(block_, L"\\", &p, &len) && len >= sizeof fixed_)
    fixed_ = *static_cast<const VS_FIXEDFILEINFO*>(p);
  // Only the first language and code page pair is used: the words 0x0409 and 0x04B0 give the key
  // "040904B0".
  if (block_ && VerQueryValueW(block_, L"\\VarFileInfo\\Translation", &p, &len) && len >= 4) {
    const WORD* t = static_cast<const WORD*>(p);
    wchar_t key[16];
    std::swprintf(key, 16, L"%04X%04X", unsigned(t[0]), unsigned(t[1]));
    translation_ = key;
  }
}

bool TModuleVersionInfo::GetInfoString(LPCWSTR key, LPCWSTR& text) const {
  if (!block_ || !key) return false;
  std::wstring path = L"\\StringFileInfo\\" + translation_ + L"\\" + key;
  void* p = nullptr;
  UINT len = 0;
  if (!VerQueryValueW(block_, path.c_str(), &p, &len)) return false;
  // Points into the version block, not to a copy, so it must not be freed or used after the module
  // is unloaded. On failure text is left as it was.
  text = static_cast<LPCWSTR>(p);
  return true;
}

}  // namespace OWL
