// TModuleVersionInfo: the version block of a module's resources.
#pragma once

#include <string>

#include "platform/win32/fileversion.h"

namespace OWL {

class TModuleVersionInfo {
 public:
  // Reads the version block of the module (null: the running executable). Texts
  // are looked up in the block's first translation (else US English, Unicode).
  explicit TModuleVersionInfo(HINSTANCE module);
  bool IsValid() const { return block_ != nullptr; }
  // All zero when the block is missing.
  const VS_FIXEDFILEINFO& GetFixedInfo() const { return fixed_; }
  // False when the block or the text is missing; the text stays with the module.
  bool GetInfoString(LPCWSTR key, LPCWSTR& text) const;
  bool GetFileVersion(LPCWSTR& text) const { return GetInfoString(L"FileVersion", text); }
  bool GetFileDescription(LPCWSTR& text) const { return GetInfoString(L"FileDescription", text); }
  bool GetProductVersion(LPCWSTR& text) const { return GetInfoString(L"ProductVersion", text); }
  bool GetProductName(LPCWSTR& text) const { return GetInfoString(L"ProductName", text); }

 private:
  const void* block_ = nullptr;
  VS_FIXEDFILEINFO fixed_{};
  std::wstring translation_ = L"040904B0";
};

}  // namespace OWL
