/*
 * Maps message ids to two kinds of values: reference-counted objects and plain integers. A key
 * message serves only for its id, so two messages with the same id reach the same entry. PutObject
 * and FindObject work on the objects; the three getters share Read over the preferences that
 * SetInt changes.
 */
#include "host/services/ObjectStore.h"

#include <new>

#include "platform/host/NUXMessages.h"

namespace host {

ObjectStore* ObjectStore::Create() { return new (std::nothrow) ObjectStore; }

ObjectStore::~ObjectStore() {
  for (auto& [key, object] : objects_) object->Release();
}

HRESULT ObjectStore::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // Both bases carry an IUnknown; answering it through ITarvikObjectStore each time gives callers
  // one identity pointer.
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<ITarvikObjectStore>()))
    *ppv = static_cast<ITarvikObjectStore*>(this);
  else if (IsEqualIID(riid, uuidof<IDisplayPreferences>()))
    *ppv = static_cast<IDisplayPreferences*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG ObjectStore::AddRef() { return ULONG(++refs_); }

ULONG ObjectStore::Release() {
  LONG n = --refs_;
  if (n == 0) delete this;
  return ULONG(n);
}

HRESULT ObjectStore::PutObject(IMessage* key, IPersistObject* object) {
  if (!key || !object) return E_INVALIDARG;
  DWORD id = 0;
  if (FAILED(key->GetId(&id))) return E_INVALIDARG;
  // The new reference is taken before the old one is dropped, so storing the same object again
  // cannot destroy it. For a new id operator[] makes a null slot, and there is nothing to release.
  object->AddRef();
  IPersistObject*& slot = objects_[id];
  IPersistObject* old = slot;
  slot = object;
  if (old) old->Release();
  return S_OK;
}

HRESULT ObjectStore::FindObject(IMessage* key, IPersistObject** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!key) return E_INVALIDARG;
  DWORD id = 0;
  if (FAILED(key->GetId(&id))) return E_INVALIDARG;
  auto it = objects_.find(id);
  if (it == objects_.end()) return S_FALSE;
  *object = it->second;
  (*object)->AddRef();
  return S_OK;
}

// S_FALSE passes SUCCEEDED, so a caller sees an unknown id only by comparing the result; the value
// is then 0.
HRESULT ObjectStore::Read(IMessage* key, int* value) const {
  if (!value) return E_POINTER;
  *value = 0;
  if (!key) return E_INVALIDARG;
  DWORD id = 0;
  if (FAILED(key->GetId(&id))) return E_INVALIDARG;
  auto it = preferences_.find(id);
  if (it == preferences_.end()) return S_FALSE;
  *value = it->second;
  return S_OK;
}

HRESULT ObjectStore::GetInt(IMessage* key, int* value) { return Read(key, value); }
HRESULT ObjectStore::GetOption(IMessage* key, int* value) { return Read(key, value); }
HRESULT ObjectStore::GetFlag(IMessage* key, int* value) { return Read(key, value); }

HRESULT ObjectStore::SetInt(IMessage* key, int value) {
  if (!key) return E_INVALIDARG;
  DWORD id = 0;
  if (FAILED(key->GetId(&id))) return E_INVALIDARG;
  preferences_[id] = value;
  return S_OK;
}

}  // namespace host
