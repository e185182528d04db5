/*
 * Keeps what the host reports about itself and answers it through COM. The owner fills in the
 * window, mode and language with setters, while help requests and build notes arrive from callers
 * and are collected in lists for the owner to read. The methods that touch this state hold lock_,
 * so setters and callers may run on different threads. Register and Revoke work on cookie_ without
 * that lock.
 */
#include "host/services/host_application.h"

#include "platform/win32/com.h"

namespace host {

namespace {
// Gives an empty string for a null object, null characters or a length of zero or less. Copying by
// length keeps any zero characters inside the text.
std::wstring Text(IWYKString* s) {
  if (!s) return {};
  const wchar_t* chars = s->GetChars();
  int n = s->Length();
  return chars && n > 0 ? std::wstring(chars, size_t(n)) : std::wstring();
}
}  // namespace

// COM's class table holds a pointer to this object, which must be gone before the object is.
HostApplication::~HostApplication() { Revoke(); }

HRESULT HostApplication::Register() {
  // A cookie other than 0 means registered, so a second call changes nothing and says so with
  // S_FALSE.
  if (cookie_) return S_FALSE;
  return CoRegisterClassObject(CLSID_HostApplication, static_cast<IHostApplication*>(this), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_);
}

void HostApplication::Revoke() {
  if (cookie_) CoRevokeClassObject(cookie_);
  // Cleared so that a repeated Revoke does nothing and Register can be used again.
  cookie_ = 0;
}

void HostApplication::SetMainWindow(HWND window) {
  std::lock_guard<std::mutex> g(lock_);
  mainWindow_ = window;
}
void HostApplication::SetMode(LONG mode, LONG value) {
  std::lock_guard<std::mutex> g(lock_);
  mode_ = mode;
  modeValue_ = value;
}
void HostApplication::SetUILanguage(LANGID language, HRESULT result) {
  std::lock_guard<std::mutex> g(lock_);
  language_ = language;
  languageResult_ = result;
}
std::vector<std::wstring> HostApplication::BuildNotes() const {
  std::lock_guard<std::mutex> g(lock_);
  // Returns a copy made under the lock, so the caller can read it while more notes arrive.
  return buildNotes_;
}
std::vector<std::pair<std::wstring, std::wstring>> HostApplication::HelpRequests() const {
  std::lock_guard<std::mutex> g(lock_);
  return helpRequests_;
}

// Each interface is a separate base with its own pointer, hence the casts. IUnknown is answered
// with the IHostApplication one, so every query for it gives the same pointer, as COM's identity
// rule asks.
HRESULT HostApplication::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<IHostApplication>()))
    *ppv = static_cast<IHostApplication*>(this);
  else if (IsEqualIID(riid, uuidof<IHostColours>()))
    *ppv = static_cast<IHostColours*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

namespace {
// A COLORREF holds blue in the high byte and red in the low one, so 0xFF0000 at index 9 is blue
// and 0x0000FF at index 12 is red.
const COLORREF kHostColours[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
}  // namespace

HRESULT HostApplication::GetColour(int index, COLORREF* colour) {
  if (!colour) return E_POINTER;
  // The limit follows the table's size: 0 to 15 are accepted for its sixteen entries.
  if (index < 0 || index >= int(sizeof kHostColours / sizeof kHostColours[0])) return E_INVALIDARG;
  *colour = kHostColours[index];
  return S_OK;
}

HRESULT HostApplication::GetColourCount(int* count) {
  if (!count) return E_POINTER;
  *count = int(sizeof kHostColours / sizeof kHostColours[0]);
  return S_OK;
}

HRESULT HostApplication::GetMode(LONG, LONG* mode, LONG* value) {
  if (!mode || !value) return E_POINTER;
  // Both values are read under one lock, so they come from the same SetMode call.
  std::lock_guard<std::mutex> g(lock_);
  *mode = mode_;
  *value = modeValue_;
  return S_OK;
}

HRESULT HostApplication::GetMainWindow(HWND* window) {
  if (!window) return E_POINTER;
  std::lock_guard<std::mutex> g(lock_);
  *window = mainWindow_;
  // With no window set, the caller gets a null handle and S_FALSE, which SUCCEEDED still accepts.
  return mainWindow_ ? S_OK : S_FALSE;
}

HRESULT HostApplication::GetUILanguage(LANGID* language) {
  if (!language) return E_POINTER;
  std::lock_guard<std::mutex> g(lock_);
  // The configured result decides: if it is a failure, the caller's variable keeps its value and
  // the failure is returned.
  if (SUCCEEDED(languageResult_)) *language = language_;
  return languageResult_;
}

HRESULT HostApplication::GetPropertyStore(IApplicationProperties** store) {
  if (!store) return E_POINTER;
  *store = nullptr;
  return S_FALSE;  // the stand-in host keeps no properties yet
}

HRESULT HostApplication::ShowHelpTopic(IWYKString* topic, IWYKString* book) {
  std::lock_guard<std::mutex> g(lock_);
  // A null topic or book is recorded as an empty string, so each call adds exactly one pair.
  helpRequests_.emplace_back(Text(topic), Text(book));
  return S_OK;
}

HRESULT HostApplication::NoteModuleBuild(LONG, IWYKString* text) {
  std::lock_guard<std::mutex> g(lock_);
  buildNotes_.push_back(Text(text));
  return S_OK;
}

}  // namespace host
