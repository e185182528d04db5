// Commands and class entries as the host keeps them; each creation is logged.
#include <atomic>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "host/framework/log.h"
#include "host/framework/services.h"
#include "host/services/ComObject.h"

namespace nux {
namespace {

// Makes a string fit for the log. Readable text is put in quotes, so an empty string shows as a
// pair of quotes and stays distinct from a null pointer and from a string that cannot be read.
std::string Narrow(IWYKString* text) {
  if (!text) return "(null)";
  int count = 0;
  int size = 0;
  // The characters are read as wchar_t below, so a string with another character size is logged as
  // a question mark instead of being misread.
  if (FAILED(text->GetLengthAndCharSize(&count, &size)) || size != int(sizeof(wchar_t)) || count < 0) return "?";
  std::string out;
  const wchar_t* chars = text->GetChars();
  // Each wide unit outside ASCII becomes one question mark, which keeps the log plain but makes
  // different non-ASCII texts look alike.
  for (int i = 0; i < count; ++i) out += chars[i] < 128 ? char(chars[i]) : '?';
  return "\"" + out + "\"";
}

std::string Hex(unsigned long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%llX", v);
  return buf;
}

// One command as a caller sees it: an id, a path and a style. SetId is the only call that changes
// this state; SetCommandId and SetImage just leave a line in the log.
class Command final : public host::ComObject<INUXCommand, INUXCommandIdTarget, INUXCommandImage> {
 public:
  // The path is shared, not copied. The reference taken here is given back in the destructor, and
  // a null path is allowed throughout.
  Command(DWORD number, IWYKString* path, DWORD style) : id_(number), path_(path), style_(style) {
    if (path_) path_->AddRef();
  }
  ~Command() {
    if (path_) path_->Release();
  }

  HRESULT STDMETHODCALLTYPE GetId(DWORD* id) override {
    if (!id) return E_POINTER;
    *id = id_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetId(DWORD id) override {
    id_ = id;
    Log("command.SetId " + Hex(id));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPath(IWYKString** path) override {
    if (!path) return E_POINTER;
    *path = path_;
    // The caller gets its own reference; a command without a path yields null and still S_OK.
    if (path_) path_->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetStyle(DWORD* style) override {
    if (!style) return E_POINTER;
    *style = style_;
    return S_OK;
  }
  // Drop-down commands (style bit 0x200) mark their class entry.
  HRESULT STDMETHODCALLTYPE GetEntryFlag(DWORD* flag) override {
    if (!flag) return E_POINTER;
    *flag = (style_ & 0x200) ? 1 : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetCommandId(DWORD reserved, DWORD id) override {
    // id_ is left alone, so GetId keeps returning the id from the constructor or the last SetId.
    Log("command.SetCommandId " + std::to_string(reserved) + " " + Hex(id));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetImage(const CommandImageArg* image) override {
    // Only the resource number is read, and only during the call; the image argument is not kept.
    Log("command.SetImage " + (image ? std::to_string(image->resourceId) : std::string("(null)")));
    return S_OK;
  }

 private:
  DWORD id_;
  IWYKString* path_;
  DWORD style_;
};

// Creates commands and passes them to the caller without keeping a list of them. It has no data
// members, so one static instance can serve all callers.
class Service final : public INUXCommandService {
 public:
  NUX_STATIC_IUNKNOWN(INUXCommandService)

  HRESULT STDMETHODCALLTYPE CreateMenuEntry(DWORD number, IWYKString* first, IWYKString* second, IWYKString* group,
                                            DWORD value5, DWORD value6, DWORD value7, void* reserved8,
                                            DWORD value9, DWORD kind, INUXCommand** entry) override {
    if (!entry) return E_POINTER;
    // The line is logged before the allocation, so it appears even when creation fails. Below,
    // second becomes the path only when first is null; an empty first still wins. The number is
    // the id unchanged, and kind is stored as the style, so a kind with bit 0x200 makes
    // GetEntryFlag report 1.
    Log("menu " + std::to_string(number) + " first=" + Narrow(first) + " second=" + Narrow(second) +
        " group=" + Narrow(group) + " " + std::to_string(value5) + " " + std::to_string(value6) + " " +
        std::to_string(value7) + " " + (reserved8 ? "ptr" : "null") + " " + std::to_string(value9) +
        " kind=" + std::to_string(kind));
    *entry = new (std::nothrow) Command(number, first ? first : second, kind);
    return *entry ? S_OK : E_OUTOFMEMORY;
  }
  // Only number, path and style reach the command; the module handle is ignored and the rest is
  // just logged. As ids, 5 becomes 0x7F000005, 0xFFFF becomes 0x7F00FFFF, 0x10000 stays as it is
  // and 0 stays 0.
  HRESULT STDMETHODCALLTYPE CreateCommand(DWORD number, HINSTANCE, DWORD stringId, IWYKString* path,
                                          DWORD imageId, IWYKString* group, IWYKString* extra, DWORD style,
                                          DWORD reserved1, DWORD reserved2, INUXCommand** command) override {
    if (!command) return E_POINTER;
    Log("command " + std::to_string(number) + " string=" + std::to_string(stringId) + " path=" + Narrow(path) +
        " image=" + std::to_string(imageId) + " group=" + Narrow(group) + " extra=" + Narrow(extra) +
        " style=" + std::to_string(style) + " " + std::to_string(reserved1) + " " + std::to_string(reserved2));
    // A number that is a whole id (a class number in its top half) is the
    // command's id; small numbers get the id 0x7F00nnnn, as the host's own
    // commands do.
    const DWORD id = number > 0xFFFF ? number : number ? (0x7F000000u | number) : 0;
    *command = new (std::nothrow) Command(id, path, style);
    // The nothrow new leaves *command null when memory runs out, which is reported here as a
    // result code instead of an exception.
    return *command ? S_OK : E_OUTOFMEMORY;
  }
};

// Ties a class GUID to its handler and to the commands added for it. The commands are counted
// references, the handler is not, so the handler must stay alive as long as the entry can be asked
// for it.
class ClassEntry final : public host::ComObject<INUXClassEntry> {
 public:
  ClassEntry(const GUID& guid, INUXCommandHandler* handler) : guid_(guid), handler_(handler) {}
  ~ClassEntry() {
    // Gives back one reference for each AddCommand; a command added twice is held twice and
    // released twice.
    for (INUXCommand* c : commands_) c->Release();
  }
  HRESULT STDMETHODCALLTYPE AddCommand(INUXCommand* command) override {
    if (!command) return E_INVALIDARG;
    // The entry takes its own reference, so the caller still has to release the one it holds.
    command->AddRef();
    commands_.push_back(command);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCommandCount(DWORD* count) override {
    if (!count) return E_POINTER;
    *count = DWORD(commands_.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCommandHandler(INUXCommandHandler** handler) override {
    if (!handler) return E_POINTER;
    *handler = handler_;
    // Although the entry holds no reference itself, the one it hands out is counted and belongs to
    // the caller.
    if (handler_) handler_->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetClassGuid(GUID* guid) override {
    if (!guid) return E_POINTER;
    *guid = guid_;
    return S_OK;
  }

 private:
  GUID guid_;
  INUXCommandHandler* handler_;  // borrowed: the owner holds this entry
  std::vector<INUXCommand*> commands_;
};

class EntryService final : public INUXClassEntryService {
 public:
  NUX_STATIC_IUNKNOWN(INUXClassEntryService)
  HRESULT STDMETHODCALLTYPE CreateEntry(const GUID* classGuid, INUXCommandHandler* handler, IUnknown* owner,
                                        INUXClassEntry** entry) override {
    if (!entry) return E_POINTER;
    *entry = nullptr;
    // *entry is already null at this point, so a caller never finds a stale pointer after this
    // refusal.
    if (!classGuid) return E_INVALIDARG;
    // The owner is only noted in the log as present or not; the entry neither stores nor
    // references it.
    Log(std::string("entry ") + (handler ? "handler" : "no-handler") + " " + (owner ? "owner" : "no-owner"));
    *entry = new (std::nothrow) ClassEntry(*classGuid, handler);
    return *entry ? S_OK : E_OUTOFMEMORY;
  }
};

}  // namespace

INUXCommandService* CommandService() {
  // Built on the first call and shared by later ones; C++ guarantees a single initialization even
  // when threads race here.
  static Service service;
  return &service;
}

INUXClassEntryService* ClassEntryService() {
  static EntryService service;
  return &service;
}

}  // namespace nux
