// Class entries and commands: how an extension's classes and their menu and
// toolbar commands are made known to the host.
#pragma once

#include "platform/host/IWYKString.h"
#include "platform/host/NUXEvents.h"

struct INUXCommand : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetId(DWORD* id) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetId(DWORD id) = 0;
  // The command's path ("Group|Item"); *path receives one reference.
  virtual HRESULT STDMETHODCALLTYPE GetPath(IWYKString** path) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetStyle(DWORD* style) = 0;
  // Non-zero when the class entry holding the command must be marked.
  virtual HRESULT STDMETHODCALLTYPE GetEntryFlag(DWORD* flag) = 0;

 protected:
  ~INUXCommand() = default;
};
OX_DECLARE_IID(INUXCommand, "{812082B4-B7F0-11D3-80C8-005004AD3C53}");

// Commands that take their id once more, after creation.
struct INUXCommandIdTarget : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetCommandId(DWORD reserved, DWORD id) = 0;

 protected:
  ~INUXCommandIdTarget() = default;
};
OX_DECLARE_IID(INUXCommandIdTarget, "{5F2C4030-33A3-49D6-AC57-2548895C5F7F}");

// The image of a command: a resource of a module, or nothing.
struct CommandImageArg {
  HINSTANCE module = nullptr;
  DWORD resourceId = 0;
  DWORD kind = 0;
};

struct INUXCommandImage : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetImage(const CommandImageArg* image) = 0;

 protected:
  ~INUXCommandImage() = default;
};
OX_DECLARE_IID(INUXCommandImage, "{2F2D19E9-687A-4664-BAC6-92610BD87F45}");

// Framework service 0x80000013.
struct INUXCommandService : IUnknown {
  // A menu entry with no command behind it (a group, a submenu or a separator),
  // named by the first text or, for a bare separator "-", by the second. kind
  // (the tenth argument) is 2 for an item. *entry receives one reference.
  virtual HRESULT STDMETHODCALLTYPE CreateMenuEntry(DWORD commandNumber, IWYKString* first, IWYKString* second,
                                                    IWYKString* group, DWORD value5, DWORD value6, DWORD value7,
                                                    void* reserved8, DWORD value9, DWORD kind,
                                                    INUXCommand** entry) = 0;
  // A command whose texts are in the module's string table from stringId on
  // (menu text, description, short name). *command receives one reference.
  virtual HRESULT STDMETHODCALLTYPE CreateCommand(DWORD commandNumber, HINSTANCE module, DWORD stringId,
                                                  IWYKString* path, DWORD imageId, IWYKString* group,
                                                  IWYKString* extra, DWORD style, DWORD reserved1, DWORD reserved2,
                                                  INUXCommand** command) = 0;

 protected:
  ~INUXCommandService() = default;
};
OX_DECLARE_IID(INUXCommandService, "{812082B1-B7F0-11D3-80C8-005004AD3C53}");

// The host's record of one extension class: its command handler and commands.
struct INUXClassEntry : IUnknown {
  // Holds the command with a reference.
  virtual HRESULT STDMETHODCALLTYPE AddCommand(INUXCommand* command) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCommandCount(DWORD* count) = 0;
  // The class's handler with a reference (null when none was given).
  virtual HRESULT STDMETHODCALLTYPE GetCommandHandler(INUXCommandHandler** handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetClassGuid(GUID* guid) = 0;

 protected:
  ~INUXClassEntry() = default;
};
OX_DECLARE_IID(INUXClassEntry, "{812082B5-B7F0-11D3-80C8-005004AD3C53}");

// Framework service 0x80000014.
struct INUXClassEntryService : IUnknown {
  // The entry borrows the handler and the owner: the owner holds the entry.
  virtual HRESULT STDMETHODCALLTYPE CreateEntry(const GUID* classGuid, INUXCommandHandler* handler, IUnknown* owner,
                                                INUXClassEntry** entry) = 0;

 protected:
  ~INUXClassEntryService() = default;
};
OX_DECLARE_IID(INUXClassEntryService, "{812082B6-B7F0-11D3-80C8-005004AD3C53}");
