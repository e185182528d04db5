// The persisted objects of a host document, keyed by the id of a message
// object made for a persisted-object class id. Also the document's
// display-preference object, which answers ITarvikObjectStore.
#pragma once

#include <atomic>
#include <map>

#include "platform/host/IDisplayPreferences.h"
#include "platform/host/ITarvikDocument.h"

namespace host {

class ObjectStore final : public ITarvikObjectStore, public IDisplayPreferences {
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

  // IDisplayPreferences: the plot windows' preferences start at the host's
  // defaults (grid shown, dotted, in colour index kDefaultGridColourIndex;
  // comments shown, plain style).
  static constexpr int kDefaultGridColourIndex = 7;
  HRESULT STDMETHODCALLTYPE GetInt(IMessage* key, int* value) override;
  HRESULT STDMETHODCALLTYPE GetOption(IMessage* key, int* value) override;
  HRESULT STDMETHODCALLTYPE GetFlag(IMessage* key, int* value) override;
  HRESULT STDMETHODCALLTYPE SetInt(IMessage* key, int value) override;
  void SetPreference(DWORD id, int value) { preferences_[id] = value; }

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
  std::map<DWORD, int> preferences_{{kPrefShowComments, 1}, {kPrefCommentStyleA, 0}, {kPrefShowGrid, 1},
                                    {kPrefGridColour, kDefaultGridColourIndex}, {kPrefGridStyle, 0},
                                    {kPrefCommentStyleB, 0}};
  HRESULT Read(IMessage* key, int* value) const;
};

}  // namespace host
