// TFileName: a file name taken apart into server ("\\server\share"), device
// ("C:"), path (folders with the closing separator), file (the stem) and
// extension (with its dot). Both '/' and '\' separate folders.
#pragma once

#include <string>

#include "platform/win32/types.h"

namespace OWL {

class TFileName {
 public:
  enum TPart : unsigned { Server = 1, Device = 2, Path = 4, File = 8, Ext = 16 };
  static constexpr unsigned FullPath = Server | Device | Path;
  static constexpr unsigned FullName = File | Ext;
  static constexpr unsigned Complete = FullPath | FullName;

  TFileName() = default;
  TFileName(LPCWSTR name);  // NOLINT: a name converts
  TFileName(const std::wstring& name);  // NOLINT

  // The chosen parts, in order, joined.
  std::wstring GetParts(unsigned parts) const;
  bool HasParts(unsigned parts) const;
  TFileName& SetPart(TPart part, const std::wstring& value);
  // Takes the chosen parts from source, keeping the others.
  TFileName& MergeParts(unsigned parts, const TFileName& source);
  // The complete name with "." and ".." folders resolved and repeated separators
  // merged; the separator is the one the path uses.
  std::wstring Canonical() const;
  std::wstring ToString() const { return GetParts(Complete); }
  bool Exists() const;

 private:
  void Parse(const std::wstring& name);
  std::wstring server_, device_, path_, file_, ext_;
};

}  // namespace OWL
