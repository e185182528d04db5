/*
 * Shows the module's views in frame windows of its own and takes them down again, driven by
 * messages. ViewHost makes itself the message owner of both the module's document and the host
 * document, and HandleMessage turns show and close messages into Open and Close by class id. Open
 * finds the class object, creates the view, attaches it to a ViewFrame and stores all of it as one
 * entry in views_. Each entry owns its frame, so the view must be closed before the entry is
 * removed.
 */
#include "host/oxhost/ViewHost.h"

#include "host/services/HostMessage.h"
#include "platform/host/NUXEvents.h"
#include "platform/host/NUXDocuments.h"
#include "platform/win32/oleauto.h"
#include "platform/win32/user.h"

namespace oxhost {

namespace {

constexpr wchar_t kFrameClass[] = L"OxhostViewFrame";
constexpr DWORD kShowComment2Msg = 0x800C005A;

// A frame keeps its one child, the module's window, over its whole client area.
LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_SIZE packs the new client width in the low word of lParam and the height in the high word.
  // The message can arrive before a view is attached; then there is no child to move.
  if (message == WM_SIZE) {
    if (HWND child = GetWindow(window, GW_CHILD)) MoveWindow(child, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Runs for every frame made. Registering the same class name twice fails, so an existing
// registration counts as success.
bool RegisterFrameClass() {
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  if (GetClassInfoExW(nullptr, kFrameClass, &info)) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = FrameProc;
  wc.lpszClassName = kFrameClass;
  return RegisterClassExW(&wc) != 0;
}

// Gives an empty pointer for a null object or an unsupported interface. The result code is
// dropped, so callers must test the pointer.
template <class I>
host::ComPtr<I> Query(IUnknown* object) {
  host::ComPtr<I> out;
  if (object) object->QueryInterface(uuidof<I>(), reinterpret_cast<void**>(out.Out()));
  return out;
}

}  // namespace

// The host's client window of one view: a top-level window of the view's size.
class ViewFrame final : public IHostClientWindow {
 public:
  // A failed registration or window creation leaves the handle null, which Open checks before it
  // uses the frame.
  ViewFrame(int width, int height) {
    if (RegisterFrameClass())
      handle_ = CreateWindowExW(0, kFrameClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                                nullptr, nullptr);
  }
  ~ViewFrame() {
    // The window may have been destroyed before its frame object, hence the IsWindow test.
    if (handle_ && IsWindow(handle_)) DestroyWindow(handle_);
  }
  ViewFrame(const ViewFrame&) = delete;
  ViewFrame& operator=(const ViewFrame&) = delete;

  HWND Handle() const { return handle_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<IHostClientWindow>())) return E_NOINTERFACE;
    *ppv = static_cast<IHostClientWindow*>(this);
    return S_OK;
  }
  // The counts are fixed because the shared_ptr in the view's entry decides the lifetime. A
  // reference held by the view doesn't keep the frame alive.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetWindowHandle(HWND* window) override {
    if (!window) return E_POINTER;
    *window = handle_;
    return S_OK;
  }
  // The frame goes with the view's entry.
  HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }

 private:
  HWND handle_ = nullptr;
};

ViewHost::ViewHost(std::vector<host::ComPtr<IUnknown>> classObjects, IUnknown* moduleDocument,
                   host::HostDocument& hostDocument, int width, int height)
    : classObjects_(std::move(classObjects)),
      moduleDocument_(host::ComPtr<IUnknown>(moduleDocument)),
      hostDocument_(hostDocument),
      width_(width),
      height_(height) {
  if (auto handler = Query<IMessageHandler>(moduleDocument_.Get())) handler->SetOwner(this);
  hostDocument_.SetMessageOwner(static_cast<IMessageHandler*>(this));
}

ViewHost::~ViewHost() {
  // Views close in reverse order of opening while both documents still have this object as owner,
  // so messages sent during closing are still answered. The owners are reset last, before the
  // object they point to is gone.
  for (auto it = views_.rbegin(); it != views_.rend(); ++it) CloseView(*it);
  views_.clear();
  hostDocument_.SetMessageOwner(nullptr);
  if (auto handler = Query<IMessageHandler>(moduleDocument_.Get())) handler->SetOwner(nullptr);
}

HRESULT ViewHost::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // The message owner is the host document object: its services and recording.
  if (IsEqualIID(riid, uuidof<IHostDocumentObject>()) || IsEqualIID(riid, uuidof<ITarvikDocument>()))
    return static_cast<ITarvikDocument&>(hostDocument_).QueryInterface(riid, ppv);
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<IMessageHandler>()) &&
      !IsEqualIID(riid, uuidof<ISimpleMessageHandler>()))
    return E_NOINTERFACE;
  *ppv = static_cast<IMessageHandler*>(this);
  return S_OK;
}

HRESULT ViewHost::GetOwner(IMessageHandler** owner) {
  if (!owner) return E_POINTER;
  *owner = this;
  return S_OK;
}

// Returns 1 for a message it acts on and 0 for others or a missing payload. A 1 for a show message
// doesn't tell that a view opened, as Open reports no failure.
LONG ViewHost::HandleMessage(IMessage* message) {
  if (!message) return 0;
  DWORD id = 0;
  message->GetId(&id);
  // Only counted; this message needs no payload and opens nothing.
  if (id == kShowComment2Msg) {
    ++commentRequests_;
    return 1;
  }
  if (id != kShowViewMsg && id != kCloseViewMsg) return 0;
  void* payload = nullptr;
  message->GetPayload(&payload);
  if (!payload) return 0;
  const auto* p = static_cast<const NUXViewMessagePayload*>(payload);
  const DWORD classId = DWORD(p->value);
  if (id == kShowViewMsg)
    Open(classId);
  else
    Close(classId);
  return 1;
}

// Gives up without an entry in views_ if any required step fails, so stored entries have a view, a
// window and a frame.
void ViewHost::Open(DWORD classId) {
  for (const View& v : views_)
    if (v.classId == classId) return;  // shown already
  host::ComPtr<IDocViewClass> cls;
  for (const host::ComPtr<IUnknown>& object : classObjects_) {
    auto candidate = Query<IDocViewClass>(object.Get());
    int id = 0;
    // The class gives its id as an int while the message carries a DWORD, so the comparison is
    // made unsigned. The first match wins.
    if (candidate && SUCCEEDED(candidate->GetClassId(&id)) && DWORD(id) == classId) {
      cls = candidate;
      break;
    }
  }
  auto document = Query<IDocument>(moduleDocument_.Get());
  if (!cls || !document) return;
  host::ComPtr<IDocView> made;
  if (FAILED(cls->CreateView(nullptr, document.Get(), made.Out())) || !made) return;
  View v;
  v.view = Query<IDocView2>(made.Get());
  auto client = Query<IClientWindow>(made.Get());
  v.frame = std::make_shared<ViewFrame>(width_, height_);
  if (!v.view || !client || !v.frame->Handle()) return;
  if (FAILED(client->AttachClientWindow(v.frame.get(), &v.window)) || !v.window) {
    // The view exists but has no window. It is closed while v still holds the frame, which goes
    // when v leaves scope.
    v.view->Close();
    return;
  }
  // The frame got its size before it had a child, so FrameProc has not fitted this window yet.
  MoveWindow(v.window, 0, 0, width_, height_, TRUE);
  // The view hears of the module document's events (results changed).
  if (auto subject = Query<ISubject>(moduleDocument_.Get()))
    if (auto observer = Query<IObserver>(made.Get())) subject->Attach(observer.Get());
  BSTR name = nullptr;
  v.view->GetName(&name);
  // The length comes from the BSTR itself, and a view without a name gets an empty title.
  // SysFreeString accepts null.
  v.title = name ? std::wstring(name, SysStringLen(name)) : std::wstring();
  SysFreeString(name);
  v.classId = classId;
  views_.push_back(std::move(v));
}

// Open refuses a second view of the same class, so one match is enough. Erasing invalidates the
// iterator, hence the immediate return. An id that isn't shown changes nothing.
void ViewHost::Close(DWORD classId) {
  for (auto it = views_.begin(); it != views_.end(); ++it)
    if (it->classId == classId) {
      CloseView(*it);
      views_.erase(it);
      return;
    }
}

void ViewHost::CloseView(View& v) {
  if (!v.view) return;
  // Detached before closing, so the document no longer sends events to a closed view. The frame
  // stays until the caller removes the entry.
  if (auto subject = Query<ISubject>(moduleDocument_.Get()))
    if (auto observer = Query<IObserver>(v.view.Get())) subject->Detach(observer.Get());
  v.view->Close();
}

// Calls the observers directly with no sender and no data, so a view must rely on the event id
// alone. Views without IObserver are passed over.
void ViewHost::NotifyViews(DWORD eventId) {
  for (const View& v : views_)
    if (auto observer = Query<IObserver>(v.view.Get())) observer->OnEvent(nullptr, eventId, 0, nullptr);
}

// True means that the view handled the message. A view without a handler, a message that couldn't
// be created and a handler returning 0 all give false.
bool ViewHost::Send(const View& view, DWORD messageId) {
  auto handler = Query<IMessageHandler>(view.view.Get());
  if (!handler) return false;
  auto message = host::ComPtr<host::HostMessage>::Adopt(host::HostMessage::Create(messageId));
  return message && handler->HandleMessage(message.Get()) != 0;
}

}  // namespace oxhost
