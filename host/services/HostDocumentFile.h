// The file a host document is saved to: the persisted objects that its
// extensions stored with it, each as its class and the bytes of its object
// stream (ObjectStream.h). A class is written as its family GUID and small
// number, never as a class id, since class numbers hold for one run only.
//
// UTF-8 text, lines ended by LF:
//   oxavent-host-document 1
//   object {B385C702-F3D4-4D56-AAFA-64951B7823E3} 1 0206000000...
// one "object" line per object: the GUID, the small number (0 to 65535) and the
// stream's bytes in hexadecimal (two digits a byte, possibly none).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/unknwn.h"

namespace host {

inline constexpr std::string_view kHostDocumentFileHeader = "oxavent-host-document 1";

struct StoredObject {
  GUID family{};
  WORD number = 0;
  std::vector<BYTE> stream;
  int line = 0;  // where it was read (0 for one not read from a file)
};

// A malformed host document file; what() is "FILE:LINE: MESSAGE".
class HostDocumentFileError : public std::runtime_error {
 public:
  HostDocumentFileError(const std::string& file, int line, const std::string& message);
};

std::string FormatHostDocumentFile(const std::vector<StoredObject>& objects);
// name: the file's name in messages. Throws HostDocumentFileError.
std::vector<StoredObject> ParseHostDocumentFile(std::string_view text, const std::string& name);
// Throws HostDocumentFileError (line 0 when the file can't be read).
std::vector<StoredObject> ReadHostDocumentFile(const std::filesystem::path& path);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
std::string GuidText(const GUID& guid);
// False for anything but that form (lower-case digits accepted).
bool ParseGuidText(std::string_view text, GUID& guid);

}  // namespace host
