/*
 * Keeps a process-wide map from module handle to resource tables and answers lookups from it.
 * Registration objects add and remove tables; Find gathers the matching entries under the lock,
 * then chooses one by language. The HRSRC handed out is the address of the Entry itself, so
 * LoadResource and SizeofResource just read its fields, and it is good only while that table
 * exists. LoadStringW takes the same path and then walks the string block it found.
 */
#include "platform/win32/resources.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <mutex>
#include <vector>

#include "platform/win32/errors.h"
#include "platform/win32/module.h"
#include "platform/win32/resource_table.h"

namespace {

struct Registry {
  std::mutex lock;
  std::map<HMODULE, std::vector<const win32::resources::Table*>> tables;
};
// Created on first use, so static Registration objects can reach it in whatever order they are
// built; never deleted, so their destructors can still take the lock at exit.
Registry& State() {
  static Registry* r = new Registry;  // lives as long as the process
  return *r;
}

thread_local LANGID t_uiLanguage = 0x0409;

// Folds a to z only; other letters must match exactly.
wchar_t Upper(wchar_t c) { return (c >= L'a' && c <= L'z') ? wchar_t(c - L'a' + L'A') : c; }

// A resource type or name as asked for: a number, "#123", or a text.
struct Key {
  bool isNumber = true;
  WORD number = 0;
  const wchar_t* text = nullptr;
};
Key MakeKey(LPCWSTR p) {
  Key k;
  // A number is no address, so this test must come before p is read.
  if (IS_INTRESOURCE(p)) {
    k.number = LOWORD(p);
    return k;
  }
  if (p[0] == L'#') {
    unsigned long v = 0;
    // Stops at the first character that is no digit: "#12x" gives 12 and "#" gives 0.
    for (const wchar_t* q = p + 1; *q >= L'0' && *q <= L'9'; ++q) v = v * 10 + unsigned(*q - L'0');
    k.number = WORD(v);
    return k;
  }
  k.isNumber = false;
  k.text = p;
  return k;
}
bool Matches(const Key& k, const wchar_t* name, WORD id) {
  if (k.isNumber) return !name && id == k.number;
  if (!name) return false;
  const wchar_t* a = k.text;
  const wchar_t* b = name;
  for (; *a && *b; ++a, ++b)
    if (Upper(*a) != Upper(*b)) return false;
  // Both texts must have ended, so "MAIN" does not match "MAINFRAME".
  return *a == *b;
}

HMODULE Normalise(HMODULE m) { return m ? m : GetModuleHandleW(nullptr); }

// All entries of the module with this type and name, in script order.
std::vector<const win32::resources::Entry*> Candidates(HMODULE module, LPCWSTR type, LPCWSTR name) {
  std::vector<const win32::resources::Entry*> out;
  Key t = MakeKey(type), n = MakeKey(name);
  HMODULE key = Normalise(module);
  Registry& r = State();
  std::lock_guard<std::mutex> g(r.lock);
  auto it = r.tables.find(key);
  if (it == r.tables.end()) return out;
  for (auto* table : it->second)
    for (size_t i = 0; i < table->count; ++i) {
      const auto& e = table->entries[i];
      if (Matches(t, e.typeName, e.typeId) && Matches(n, e.name, e.nameId)) out.push_back(&e);
    }
  return out;
}

HRSRC Find(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language, bool anyLanguage) {
  if (!type || !name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto found = Candidates(module, type, name);
  if (found.empty()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // Of several entries with the same language, the first in script order wins.
  auto pick = [&](WORD lang) -> HRSRC {
    for (auto* e : found)
      if (e->language == lang) return reinterpret_cast<HRSRC>(const_cast<win32::resources::Entry*>(e));
    return nullptr;
  };
  if (!anyLanguage) {
    if (HRSRC h = pick(language)) return h;
    SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
    return nullptr;
  }
  LANGID ui = t_uiLanguage;
  // With ui 0x0407 the order is 0x0407, 0x0007, 0, 0x0409.
  const WORD order[] = {ui, WORD(MAKELANGID(PRIMARYLANGID(ui), SUBLANG_NEUTRAL)), 0, 0x0409};
  for (WORD lang : order)
    if (HRSRC h = pick(lang)) return h;
  return reinterpret_cast<HRSRC>(const_cast<win32::resources::Entry*>(found.front()));
}

const win32::resources::Entry* AsEntry(HRSRC h) { return reinterpret_cast<const win32::resources::Entry*>(h); }

}  // namespace

namespace win32::resources {

// For ThisBinary the table's own address tells which module it belongs to.
Registration::Registration(const Table* table, Owner owner)
    : table_(table), module_(owner == Owner::Executable ? GetModuleHandleW(nullptr) : ModuleFromAddress(table)) {
  Registry& r = State();
  std::lock_guard<std::mutex> g(r.lock);
  r.tables[module_].push_back(table_);
}

Registration::~Registration() {
  Registry& r = State();
  std::lock_guard<std::mutex> g(r.lock);
  auto& v = r.tables[module_];
  v.erase(std::remove(v.begin(), v.end(), table_), v.end());
  if (v.empty()) r.tables.erase(module_);
}

}  // namespace win32::resources

// The public order is name, then type; Find takes the type first.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) { return Find(module, type, name, 0, true); }

HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
  return Find(module, type, name, language, language == MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (!resource) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return const_cast<void*>(AsEntry(resource)->data);
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource) { return resource ? AsEntry(resource)->size : 0; }

// FALSE means success here: the data belongs to the table, so there is nothing to free.
BOOL FreeResource(HGLOBAL) { return FALSE; }

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax) {
  if (!buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // With bufferMax 0 the buffer is a pointer slot, so it is left untouched on failure.
  auto fail = [&] {
    if (bufferMax > 0) buffer[0] = 0;
    return 0;
  };
  // String 37 is in block (37 >> 4) + 1 = 3, at index 37 & 15 = 5.
  HRSRC h = FindResourceW(instance, MAKEINTRESOURCEW((id >> 4) + 1), RT_STRING);
  if (!h) return fail();
  const auto* e = AsEntry(h);
  const wchar_t* p = static_cast<const wchar_t*>(e->data);
  const wchar_t* end = p + e->size / sizeof(wchar_t);
  // Each step skips a length slot and its characters; index 5 takes five steps.
  for (UINT i = 0; i < (id & 15) && p < end; ++i) p += 1 + (WORD(*p) & 0xFFFF);
  if (p >= end) return fail();
  int length = int(WORD(*p));
  if (p + 1 + length > end) length = int(end - p - 1);  // a damaged block is cut, never overread
  if (length == 0) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return fail();
  }
  // The text has no terminator, so the caller must go by the returned length.
  if (bufferMax == 0) {
    *reinterpret_cast<const wchar_t**>(buffer) = p + 1;
    return length;
  }
  // One place is kept for the terminator: length 9 with bufferMax 5 copies 4. A negative bufferMax
  // writes nothing.
  int n = std::min(length, bufferMax - 1);
  if (n < 0) return 0;
  std::wmemcpy(buffer, p + 1, size_t(n));
  buffer[n] = 0;
  return n;
}

LANGID GetThreadUILanguage() { return t_uiLanguage; }
LANGID SetThreadUILanguage(LANGID language) {
  // 0 goes back to the default, and the result is the language now in force.
  t_uiLanguage = language ? language : 0x0409;
  return t_uiLanguage;
}
LANGID GetUserDefaultUILanguage() { return 0x0409; }
