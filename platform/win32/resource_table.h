// The form in which compiled resource scripts hand their data to the platform.
// A compiled script registers its table under the module handle of the binary
// that holds it (or of the running executable), so FindResourceExW and friends
// find it under the handle LoadLibraryW returns for that binary.
#pragma once

#include <cstddef>

#include "platform/win32/types.h"

namespace win32::resources {

struct Entry {
  const wchar_t* typeName;  // null: typeId
  WORD typeId;
  const wchar_t* name;      // null: nameId; names are upper case
  WORD nameId;
  WORD language;
  const void* data;
  DWORD size;
};

struct Table {
  const Entry* entries;
  std::size_t count;
};

enum class Owner { ThisBinary, Executable };

// Registers the table for as long as the object lives (a static of the binary).
class Registration {
 public:
  Registration(const Table* table, Owner owner);
  ~Registration();
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

 private:
  const Table* table_;
  HMODULE module_;
};

}  // namespace win32::resources
