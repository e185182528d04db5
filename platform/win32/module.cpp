/*
 * Loads, looks up and frees modules by Windows names on top of the ELF dynamic linker. A name is
 * matched first against built-in modules registered in the process, then turned into a path for
 * dlopen. A module handle is either the address of a built-in's record or the base address of a
 * mapped library. Loads are counted per module; the first one runs DllMain, and the last
 * FreeLibrary or process exit runs it again to detach. One lock guards this state and is released
 * around DllMain. Loads and frees are recorded for tests.
 */
#include "platform/win32/module.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <mutex>

#include "platform/win32/detail/utf8.h"
#include "platform/win32/errors.h"
#include "platform/win32/resources.h"
#include "platform/win32/testhooks/module_hooks.h"

using win32::detail::AsciiLower;
using win32::detail::FromUtf8;
using win32::detail::ToUtf8;

namespace {

// The record's address is the module handle, so it must stay put for the life of the process.
struct Builtin {
  std::wstring name;
  std::vector<win32::BuiltinExport> exports;
  int refs = 0;
  bool available = true;
};

// refs counts LoadLibrary calls, while dl holds a single dlopen reference however high refs is.
struct Loaded {
  void* dl = nullptr;
  int refs = 0;
  std::wstring path;
  PFN_DLLMAIN main = nullptr;
  bool detached = false;  // DllMain has seen DLL_PROCESS_DETACH (at process exit)
};

struct Loader {
  std::recursive_mutex lock;
  std::map<std::wstring, Builtin*> builtins;  // by lower-case file name; never freed
  // Keyed by base address, so different names for one library meet in the same record.
  std::map<HMODULE, Loaded> loaded;
  std::vector<HMODULE> order;  // first loads, oldest first
  std::map<std::wstring, std::wstring> nameMap{{L"nux.dll", L"libnux.so"}};
  std::wstring frameworkOverride;
  std::vector<win32::testhooks::LoaderEvent> events;
  // Set when the exit handler runs; from then on FreeLibrary no longer unmaps libraries.
  bool exiting = false;
};

// Not destroyed at exit, because exit handlers and static destructors may still free modules.
Loader& State() {
  static Loader* l = new Loader;  // lives as long as the process
  return *l;
}

std::wstring Slashes(std::wstring p) {
  std::replace(p.begin(), p.end(), L'\\', L'/');
  return p;
}
// Accepts both kinds of slash: "bin\nux.dll" gives "nux.dll".
std::wstring BaseName(const std::wstring& p) {
  std::wstring s = Slashes(p);
  size_t k = s.rfind(L'/');
  return k == std::wstring::npos ? s : s.substr(k + 1);
}
std::wstring Folder(const std::wstring& p) {
  std::wstring s = Slashes(p);
  size_t k = s.rfind(L'/');
  return k == std::wstring::npos ? std::wstring() : s.substr(0, k);
}
bool FileExists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::wstring ExecutablePath() {
  char buf[PATH_MAX];
  // readlink writes no terminator, so one byte is kept free for it.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  buf[n] = 0;
  return FromUtf8(buf);
}

HMODULE ExecutableBase() {
  static HMODULE base = [] {
    uintptr_t found = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
          // The lowest loaded segment, rounded down to a page, is the base that dladdr reports
          // too: with 4096-byte pages 0x401234 becomes 0x401000. GetProcAddress compares the two,
          // so they must agree.
          uintptr_t low = UINTPTR_MAX;
          for (int i = 0; i < info->dlpi_phnum; ++i)
            if (info->dlpi_phdr[i].p_type == PT_LOAD)
              low = std::min<uintptr_t>(low, info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
          *static_cast<uintptr_t*>(data) = low & ~uintptr_t(::sysconf(_SC_PAGESIZE) - 1);
          return 1;  // the first entry is the program itself
        },
        &found);
    return reinterpret_cast<HMODULE>(found);
  }();
  return base;
}

HMODULE BaseOfHandle(void* dl) {
  link_map* map = nullptr;
  if (dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
  // l_ld points at the dynamic section inside the library, so looking that address up gives the
  // base. l_addr would not do, as it is an offset that can differ from the base.
  return win32::ModuleFromAddress(map->l_ld);
}

// Compares addresses without following h, so a null or stale handle simply finds nothing.
Builtin* AsBuiltin(HMODULE h) {
  for (auto& [name, b] : State().builtins)
    if (reinterpret_cast<HMODULE>(b) == h) return b;
  return nullptr;
}

// Resolves a requested name to a built-in module or to a file path.
Builtin* ResolveBuiltin(const std::wstring& request) {
  // Folder and letter case are ignored, so a full path to a registered name still finds the
  // built-in.
  auto it = State().builtins.find(AsciiLower(BaseName(request)));
  return it == State().builtins.end() ? nullptr : it->second;
}
// Tries in order: a mapped name, the path as given, then the lib*.so form of a .dll name. If none
// fits, the path is returned unchanged and dlopen reports the failure.
std::string ResolvePath(const std::wstring& request) {
  Loader& l = State();
  std::wstring base = AsciiLower(BaseName(request));
  auto mapped = l.nameMap.find(base);
  if (mapped != l.nameMap.end()) {
    if (base == L"nux.dll" && !l.frameworkOverride.empty()) return ToUtf8(l.frameworkOverride);
    std::wstring folder = Folder(request);
    // A mapped name without a folder is looked for beside the executable.
    if (folder.empty()) folder = Folder(ExecutablePath());
    return ToUtf8(folder + L"/" + mapped->second);
  }
  std::string path = ToUtf8(Slashes(request));
  if (FileExists(path)) return path;
  if (base.size() > 4 && base.compare(base.size() - 4, 4, L".dll") == 0) {
    // Taken from the request, not from the lower-case copy, since file names are case-sensitive
    // here: "plugins\Foo.dll" becomes "plugins/libFoo.so".
    std::wstring stem = BaseName(request);
    stem.resize(stem.size() - 4);
    std::wstring folder = Folder(request);
    std::string alt = ToUtf8((folder.empty() ? L"" : folder + L"/") + L"lib" + stem + L".so");
    // Without a folder the name goes to dlopen untested, so the linker's own search path applies.
    // With a folder the file must exist.
    if (folder.empty() || FileExists(alt)) return alt;
  }
  return path;
}

// Registered once per first load, so it can run several times at exit. The detached flag keeps a
// module from being told twice.
void DetachAtExit() {
  Loader& l = State();
  std::vector<std::pair<HMODULE, PFN_DLLMAIN>> todo;
  {
    std::lock_guard<std::recursive_mutex> g(l.lock);
    l.exiting = true;
    // Newest first, so a library is told before those loaded ahead of it.
    for (auto it = l.order.rbegin(); it != l.order.rend(); ++it) {
      auto f = l.loaded.find(*it);
      if (f == l.loaded.end() || f->second.refs <= 0 || f->second.detached) continue;
      f->second.detached = true;
      if (f->second.main) todo.emplace_back(*it, f->second.main);
    }
  }
  // Called after the lock is released. The non-null last argument tells DllMain that the process
  // is ending, not that the library is being freed.
  for (auto& [h, main] : todo) main(h, DLL_PROCESS_DETACH, reinterpret_cast<LPVOID>(1));
}

}  // namespace

namespace win32 {

// Can be called repeatedly for one file name: an export with a known name replaces the old one,
// others are added. Exports without a name are added each time.
void RegisterBuiltinModule(const wchar_t* fileName, const std::vector<BuiltinExport>& exports) {
  Loader& l = State();
  std::lock_guard<std::recursive_mutex> g(l.lock);
  std::wstring key = AsciiLower(fileName);
  Builtin*& b = l.builtins[key];
  if (!b) {
    b = new Builtin;
    b->name = fileName;
  }
  for (auto& e : exports) {
    auto same = [&](const BuiltinExport& x) { return e.name && x.name && std::strcmp(x.name, e.name) == 0; };
    auto it = std::find_if(b->exports.begin(), b->exports.end(), same);
    if (it != b->exports.end()) *it = e;
    else b->exports.push_back(e);
  }
}

// Null when the address lies in no mapped program or library.
HMODULE ModuleFromAddress(const void* address) {
  Dl_info info{};
  if (!address || dladdr(address, &info) == 0) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

}  // namespace win32

HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE, DWORD) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Loader& l = State();
  std::unique_lock<std::recursive_mutex> g(l.lock);
  std::wstring request = fileName;
  if (Builtin* b = ResolveBuiltin(request)) {
    // A built-in switched off fails here and does not fall back to a file of the same name.
    if (!b->available) {
      l.events.push_back({win32::testhooks::LoaderEvent::LoadFailed, request, nullptr});
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
    ++b->refs;
    auto h = reinterpret_cast<HMODULE>(b);
    l.events.push_back({win32::testhooks::LoaderEvent::Load, request, h});
    return h;
  }
  std::string path = ResolvePath(request);
  // RTLD_NOW makes unresolved symbols fail the load here instead of at a later call. RTLD_LOCAL
  // keeps the library's symbols from serving others loaded later.
  void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  HMODULE base = dl ? BaseOfHandle(dl) : nullptr;
  if (!base) {
    if (dl) dlclose(dl);
    l.events.push_back({win32::testhooks::LoaderEvent::LoadFailed, request, nullptr});
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // Creates a record with refs 0 on the first load and finds the existing one on later loads.
  Loaded& rec = l.loaded[base];
  rec.dl = dl;
  l.events.push_back({win32::testhooks::LoaderEvent::Load, request, base});
  // The first load sees 0 and goes on to run DllMain; the second sees 1 and returns the same base.
  if (rec.refs++ > 0) {
    dlclose(dl);  // one dlopen reference per module is enough
    return base;
  }
  rec.path = FromUtf8(path);
  void* entry = dlsym(dl, "DllMain");
  // dlsym also searches the libraries this one depends on, so a DllMain found in one of those is
  // not taken.
  rec.main = entry && win32::ModuleFromAddress(entry) == base ? reinterpret_cast<PFN_DLLMAIN>(entry) : nullptr;
  l.order.push_back(base);
  std::atexit(DetachAtExit);  // runs before the static destructors of the library just loaded
  // Copied out because the record may be changed or erased once the lock is released.
  PFN_DLLMAIN main = rec.main;
  g.unlock();
  // A DllMain that returns FALSE is told to detach, and the record is dropped so that a later load
  // starts afresh. The Load event stays in the list.
  if (main && !main(base, DLL_PROCESS_ATTACH, nullptr)) {
    main(base, DLL_PROCESS_DETACH, nullptr);
    g.lock();
    l.loaded.erase(base);
    l.order.erase(std::remove(l.order.begin(), l.order.end(), base), l.order.end());
    dlclose(dl);
    SetLastError(ERROR_DLL_INIT_FAILED);
    return nullptr;
  }
  return base;
}

HMODULE LoadLibraryW(LPCWSTR fileName) { return LoadLibraryExW(fileName, nullptr, 0); }

BOOL FreeLibrary(HMODULE module) {
  Loader& l = State();
  std::unique_lock<std::recursive_mutex> g(l.lock);
  if (Builtin* b = AsBuiltin(module)) {
    // Stops at 0. The record remains, so the module can be loaded again under the same handle.
    if (b->refs > 0) --b->refs;
    l.events.push_back({win32::testhooks::LoaderEvent::Free, b->name, module});
    return TRUE;
  }
  auto it = l.loaded.find(module);
  if (it == l.loaded.end() || it->second.refs <= 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  l.events.push_back({win32::testhooks::LoaderEvent::Free, it->second.path, module});
  if (--it->second.refs > 0) return TRUE;
  // A copy, since the record is erased below. Its refs is already 0, so during DllMain a further
  // FreeLibrary on this module fails and GetModuleHandleW passes over its record.
  Loaded rec = it->second;
  g.unlock();
  // Skipped if the exit handler has already told this module.
  if (rec.main && !rec.detached) rec.main(module, DLL_PROCESS_DETACH, nullptr);
  g.lock();
  l.loaded.erase(module);
  l.order.erase(std::remove(l.order.begin(), l.order.end(), module), l.order.end());
  l.events.push_back({win32::testhooks::LoaderEvent::Unload, rec.path, module});
  bool exiting = l.exiting;
  g.unlock();
  if (!exiting) dlclose(rec.dl);  // at exit the library stays mapped for its own destructors
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  if (!procName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Loader& l = State();
  std::lock_guard<std::recursive_mutex> g(l.lock);
  if (Builtin* b = AsBuiltin(module)) {
    for (auto& e : b->exports) {
      // A procName below 0x10000 is an ordinal, not a pointer. An export with ordinal 0 has none
      // and cannot be found that way.
      bool hit = IS_INTRESOURCE(procName) ? e.ordinal != 0 && e.ordinal == LOWORD(procName)
                                          : e.name && std::strcmp(e.name, procName) == 0;
      if (hit) return e.proc;
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  if (IS_INTRESOURCE(procName)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  HMODULE base = module ? module : ExecutableBase();
  void* dl = nullptr;
  // True when dl is a temporary reference taken here; the one in a Loaded record must not be
  // closed.
  bool close = false;
  auto it = l.loaded.find(base);
  if (it != l.loaded.end()) {
    dl = it->second.dl;
  } else if (base == ExecutableBase()) {
    dl = dlopen(nullptr, RTLD_NOW);
    close = true;
  } else {
    Dl_info info{};
    // RTLD_NOLOAD gives a handle only if the library is already mapped, so a lookup loads nothing.
    // It still adds a reference, which is dropped after dlsym.
    if (dladdr(base, &info) && info.dli_fname) dl = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    close = dl != nullptr;
  }
  if (!dl) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  void* sym = dlsym(dl, procName);
  if (close) dlclose(dl);
  // Only the module's own exports count, not those of the libraries it uses.
  if (!sym || win32::ModuleFromAddress(sym) != base) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(sym);
}

// Adds no reference, so the handle is good only while someone else keeps the module loaded.
HMODULE GetModuleHandleW(LPCWSTR moduleName) {
  if (!moduleName) return ExecutableBase();
  Loader& l = State();
  std::lock_guard<std::recursive_mutex> g(l.lock);
  std::wstring want = AsciiLower(BaseName(moduleName));
  if (Builtin* b = ResolveBuiltin(moduleName)) {
    // A built-in counts as loaded once LoadLibrary has been called for it and not yet balanced by
    // FreeLibrary.
    if (b->refs > 0) return reinterpret_cast<HMODULE>(b);
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  auto mapped = l.nameMap.find(want);
  if (mapped != l.nameMap.end()) want = AsciiLower(mapped->second);
  for (auto& [h, rec] : l.loaded)
    if (rec.refs > 0 && AsciiLower(BaseName(rec.path)) == want) return h;
  struct Search {
    std::wstring want;
    HMODULE found = nullptr;
  } search{want};
  // Covers libraries not loaded through LoadLibrary, such as those linked to the program.
  // Returning 0 goes on to the next one, 1 ends the search.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        // The program itself is listed with an empty name and is passed over.
        if (!info->dlpi_name || !*info->dlpi_name) return 0;
        if (AsciiLower(BaseName(FromUtf8(info->dlpi_name))) != s->want) return 0;
        for (int i = 0; i < info->dlpi_phnum; ++i)
          if (info->dlpi_phdr[i].p_type == PT_LOAD) {
            s->found = win32::ModuleFromAddress(reinterpret_cast<void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr));
            return 1;
          }
        return 0;
      },
      &search);
  if (!search.found) SetLastError(ERROR_MOD_NOT_FOUND);
  return search.found;
}

// With the from-address flag moduleName is not a string but any address inside the wanted module.
BOOL GetModuleHandleExW(DWORD flags, LPCWSTR moduleName, HMODULE* module) {
  if (!module) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *module = (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) ? win32::ModuleFromAddress(moduleName)
                                                             : GetModuleHandleW(moduleName);
  if (!*module) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  std::wstring path;
  {
    Loader& l = State();
    std::lock_guard<std::recursive_mutex> g(l.lock);
    if (!module || module == ExecutableBase()) {
      path = ExecutablePath();
    } else if (Builtin* b = AsBuiltin(module)) {
      path = b->name;
    } else if (auto it = l.loaded.find(module); it != l.loaded.end()) {
      path = it->second.path;
    } else {
      Dl_info info{};
      // The handle must be the base itself; an address in the middle of a library is turned down.
      if (dladdr(module, &info) && info.dli_fname && win32::ModuleFromAddress(module) == module)
        path = FromUtf8(info.dli_fname);
    }
  }
  if (path.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    if (fileName && size) fileName[0] = 0;
    return 0;
  }
  if (path[0] != L'/') {  // make a relative dlopen name absolute
    char buf[PATH_MAX];
    // If realpath finds no such file, as can happen with a built-in's bare name, the path stays as
    // it is.
    if (::realpath(ToUtf8(path).c_str(), buf)) path = FromUtf8(buf);
  }
  if (!fileName || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Equal length is too long as well, since the terminator needs a place. "/a/b.so" with size 5
  // gives "/a/b", result 5 and the error code.
  if (path.size() >= size) {
    std::wmemcpy(fileName, path.data(), size - 1);
    fileName[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::wmemcpy(fileName, path.data(), path.size());
  fileName[path.size()] = 0;
  return DWORD(path.size());
}

// DllMain is called here for process attach and detach alone, so there are no thread calls to turn
// off.
BOOL DisableThreadLibraryCalls(HMODULE) { return TRUE; }

namespace win32::testhooks {
// Used for nux.dll at the next load, as a complete path; an empty one restores the normal search.
void SetFrameworkLibraryPath(const std::wstring& path) {
  std::lock_guard<std::recursive_mutex> g(State().lock);
  State().frameworkOverride = path;
}
// Affects later loads; handles already given out keep working. An unregistered name is ignored.
void SetBuiltinModuleAvailable(const wchar_t* fileName, bool available) {
  std::lock_guard<std::recursive_mutex> g(State().lock);
  auto it = State().builtins.find(AsciiLower(fileName));
  if (it != State().builtins.end()) it->second->available = available;
}
std::vector<LoaderEvent> LoaderEvents() {
  std::lock_guard<std::recursive_mutex> g(State().lock);
  return State().events;
}
// Reference counts and loaded libraries are left alone, so a test must free what it loaded.
void ResetLoader() {
  std::lock_guard<std::recursive_mutex> g(State().lock);
  State().events.clear();
  State().frameworkOverride.clear();
  for (auto& [name, b] : State().builtins) b->available = true;
}
}  // namespace win32::testhooks
