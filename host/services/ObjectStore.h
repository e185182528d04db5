// The persisted objects of a host document, keyed by the id of a message
// object made for a persisted-object class id. Also the document's
// display-preference object, which answers ITarvikObjectStore.
#pragma once

#include <atomic>
#include <map>

#include "platform/host/ITarvikDocument.h"

namespace host {

class ObjectStore final : public ITarvikObjectStore {
 public:
  // A new empty store with count 1.
  static ObjectStore* Create();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // E_INVALIDARG for a null key or object; a second object for a key replaces the first.
  HRESULT STDMETHODCALLTYPE PutObject(IMessage* key, IPersistObject* object) override;
  // S_FALSE and null when nothing is stored for the key.
  HRESULT STDMETHODCALLTYPE FindObject(IMessage* key, IPersistObject** object) override;

  int Count() const { return int(objects_.size()); }
  // The stored objects by key id, in ascending order (borrowed).
  template <class F>
  void ForEach(F&& visit) const {
    for (const auto& [id, object] : objects_) visit(id, object);
  }

 private:
  ObjectStore() = default;
  ~ObjectStore();
  std::atomic<LONG> refs_{1};
  std::map<DWORD, IPersistObject*> objects_;  // one reference each
};

}  // namespace host
