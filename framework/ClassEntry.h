// Class entries and commands through the framework's services, for the
// document and view class objects.
#pragma once

#include "foundation/InterfacePtr.h"
#include "foundation/WYKString.h"
#include "platform/host/NUXCommands.h"

struct ClassEntryHolder {
  bool flag = false;
  ReleaseInterfacePtr<INUXClassEntry> entry;
};

// The class entry for the class GUID, or an empty holder without the
// class-entry service.
ClassEntryHolder CreateClassEntry(const GUID* classGuid, INUXCommandHandler* handler, IUnknown* owner);
// A menu entry for the path: "-" alone is a separator (second text), any other
// path the entry's name (first text). Null without the command service.
ReleaseInterfacePtr<INUXCommand> CreateMenuItem(const WYK::String& path);
// A command whose texts are in the module's string table from *stringId on. Its
// id is the hint when the hint is non-zero, else the id the new command has;
// it is set on the command, and given once more to a command that takes ids
// after creation. Null without the command service.
ReleaseInterfacePtr<INUXCommand> CreateCommand(DWORD commandNumber, HINSTANCE module, const DWORD* stringId,
                                               const WYK::String& path, ULONGLONG idHint, DWORD style,
                                               DWORD imageId, const CommandImageArg* image,
                                               const WYK::String& group, const WYK::String& extra);
// CreateCommand with no hint, style 2, no image and empty group and extra texts.
ReleaseInterfacePtr<INUXCommand> CreateSimpleCommand(DWORD commandNumber, HINSTANCE module, const DWORD* stringId,
                                                     const WYK::String& path);
