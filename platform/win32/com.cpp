/*
 * Implements the class table, the initialisation counts, task memory and GUID text. Registering
 * stores an object under a cookie; CoGetClassObject finds it by class id and queries it for an
 * interface, and CoCreateInstance builds on that to get a factory and make the object. The table
 * is shared by the process under a mutex, while the initialisation counts belong to each thread.
 */
#include "platform/win32/com.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <mutex>

namespace {

struct Registration {
  CLSID clsid;
  IUnknown* object;  // one reference held by the table
};

struct ClassTable {
  std::mutex lock;
  std::map<DWORD, Registration> entries;
  DWORD nextCookie = 1;
};

ClassTable& Table() {
  static ClassTable* table = new ClassTable;  // lives as long as the process
  return *table;
}

thread_local int t_comInits = 0;
thread_local int t_oleInits = 0;

}  // namespace

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* unk, DWORD, DWORD, LPDWORD cookie) {
  if (!unk || !cookie) return E_INVALIDARG;
  ClassTable& t = Table();
  unk->AddRef();
  std::lock_guard<std::mutex> g(t.lock);
  DWORD c = t.nextCookie++;
  t.entries[c] = Registration{clsid, unk};
  *cookie = c;
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
  ClassTable& t = Table();
  IUnknown* released = nullptr;
  {
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.entries.find(cookie);
    if (it == t.entries.end()) return CO_E_OBJNOTREG;
    released = it->second.object;
    t.entries.erase(it);
  }
  // Released outside the lock, since this may destroy the object, and its clean-up may call back
  // into the table, whose mutex is not recursive.
  released->Release();
  return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD, COSERVERINFO*, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  ClassTable& t = Table();
  IUnknown* found = nullptr;
  {
    std::lock_guard<std::mutex> g(t.lock);
    // Runs in cookie order, so the earliest of several registrations for one class wins.
    for (auto& [cookie, reg] : t.entries) {
      if (IsEqualGUID(reg.clsid, clsid)) {
        found = reg.object;
        // Taken under the lock, so that a revoke on another thread cannot destroy the object
        // before QueryInterface is done with it.
        found->AddRef();
        break;
      }
    }
  }
  if (!found) return REGDB_E_CLASSNOTREG;
  HRESULT hr = found->QueryInterface(riid, ppv);
  found->Release();
  return hr;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD ctx, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(clsid, ctx, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(outer, riid, ppv);
  factory->Release();
  return hr;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

HRESULT CoInitializeEx(LPVOID, DWORD) { return t_comInits++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  if (t_comInits > 0) --t_comInits;
}

HRESULT OleInitialize(LPVOID) {
  HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(hr)) return hr;
  // Each success raises both counts, and OleUninitialize lowers both. The answer depends on the
  // OLE count alone: S_OK comes back even if COM was already initialised on the thread.
  return t_oleInits++ == 0 ? S_OK : S_FALSE;
}

void OleUninitialize() {
  // A surplus call does nothing, so it cannot use up a COM initialisation made separately.
  if (t_oleInits > 0) {
    --t_oleInits;
    CoUninitialize();
  }
}

// A size of 0 becomes 1, so that null means only that memory ran out.
LPVOID CoTaskMemAlloc(SIZE_T cb) { return std::malloc(cb ? cb : 1); }
LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb) { return std::realloc(pv, cb ? cb : 1); }
void CoTaskMemFree(LPVOID pv) { std::free(pv); }

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
  if (!text || !clsid) return E_INVALIDARG;
  char narrow[40] = {};
  size_t n = std::wcslen(text);
  // 32 hex digits, 4 dashes and 2 braces make 38 characters.
  if (n != 38) return E_INVALIDARG;
  for (size_t i = 0; i < n; ++i) {
    // Checked before narrowing, which would otherwise turn U+0130 into the digit "0".
    if (text[i] > 0x7f) return E_INVALIDARG;
    narrow[i] = char(text[i]);
  }
  if (narrow[0] != '{' || narrow[37] != '}') return E_INVALIDARG;
  for (size_t i = 1; i < 37; ++i) {
    char c = narrow[i];
    // The groups have 8, 4, 4, 4 and 12 digits; after the brace at 0, the first dash falls on 9.
    bool dash = (i == 9 || i == 14 || i == 19 || i == 24);
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (dash ? c != '-' : !hex) return E_INVALIDARG;
  }
  *clsid = win32::GuidFromString(narrow);
  return S_OK;
}

int StringFromGUID2(REFGUID g, LPOLESTR buffer, int cchMax) {
  // 38 characters and the terminator, which the returned count includes.
  if (!buffer || cchMax < 39) return 0;
  char narrow[40];
  std::snprintf(narrow, sizeof narrow, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(g.Data1),
                unsigned(g.Data2), unsigned(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                g.Data4[5], g.Data4[6], g.Data4[7]);
  for (int i = 0; i < 39; ++i) buffer[i] = wchar_t(narrow[i]);
  return 39;
}
