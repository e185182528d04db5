/*
 * Wraps the framework's creation services so that callers get an owning pointer, null when the
 * service is absent or made nothing. CreateSimpleCommand feeds CreateCommand, which makes the
 * command, settles its id, and then passes id and image on through interfaces the command may or
 * may not have.
 */
#include "framework/ClassEntry.h"

#include "framework/FrameworkServices.h"

ClassEntryHolder CreateClassEntry(const GUID* classGuid, INUXCommandHandler* handler, IUnknown* owner) {
  ClassEntryHolder holder;
  if (INUXClassEntryService* service = GetClassEntryService())
    service->CreateEntry(classGuid, handler, owner, holder.entry.Out());
  return holder;
}

ReleaseInterfacePtr<INUXCommand> CreateMenuItem(const WYK::String& path) {
  ReleaseInterfacePtr<INUXCommand> item;
  INUXCommandService* service = GetCommandService();
  if (!service) return item;
  // Just a single hyphen is a separator: "-" goes in as the second text with a null first, while
  // "--" is an ordinary name.
  const bool separator = path.GetLength() == 1 && path.CStr()[0] == L'-';
  IWYKString* text = path.Rep();
  service->CreateMenuEntry(0, separator ? nullptr : text, separator ? text : nullptr, nullptr, 0, 0, 0, nullptr, 0,
                           2, item.Out());
  return item;
}

ReleaseInterfacePtr<INUXCommand> CreateCommand(DWORD commandNumber, HINSTANCE module, const DWORD* stringId,
                                               const WYK::String& path, ULONGLONG idHint, DWORD style,
                                               DWORD imageId, const CommandImageArg* image,
                                               const WYK::String& group, const WYK::String& extra) {
  ReleaseInterfacePtr<INUXCommand> command;
  INUXCommandService* service = GetCommandService();
  if (!service) return command;
  service->CreateCommand(commandNumber, module, stringId ? *stringId : 0, path.Rep(), imageId, group.Rep(),
                         extra.Rep(), style, 0, 0, command.Out());
  // The out pointer, not the returned HRESULT, tells whether a command was made.
  if (!command) return command;

  // Bits 32 to 47 of the hint become the upper half of the id: 0x0000000200000005 gives high 2,
  // low 5 and id 0x00020005. Bits 48 to 63 are dropped, so a hint with only those set counts as
  // none.
  DWORD high = DWORD(idHint >> 32) & 0xFFFF;
  DWORD low = DWORD(idHint);
  if (high == 0 && low == 0) {
    DWORD id = 0;
    if (SUCCEEDED(command->GetId(&id)) && id != 0) {
      high = id >> 16;
      low = id & 0xFFFF;
    }
  }
  const DWORD id = (high << 16) | low;
  command->SetId(id);
  ReleaseInterfacePtr<INUXCommandIdTarget> target;
  // This interface and the image one below are optional; a command without them skips the step and
  // is still returned.
  if (SUCCEEDED(command->QueryInterface(uuidof<INUXCommandIdTarget>(), reinterpret_cast<void**>(target.Out()))) &&
      target)
    target->SetCommandId(0, id);
  ReleaseInterfacePtr<INUXCommandImage> imageTarget;
  if (SUCCEEDED(command->QueryInterface(uuidof<INUXCommandImage>(), reinterpret_cast<void**>(imageTarget.Out()))) &&
      imageTarget)
    imageTarget->SetImage(image);
  return command;
}

ReleaseInterfacePtr<INUXCommand> CreateSimpleCommand(DWORD commandNumber, HINSTANCE module, const DWORD* stringId,
                                                     const WYK::String& path) {
  const CommandImageArg none{};
  // The hint of 0 makes CreateCommand read the id back from the new command.
  return CreateCommand(commandNumber, module, stringId, path, 0, 2, 0, &none, WYK::String(), WYK::String());
}
