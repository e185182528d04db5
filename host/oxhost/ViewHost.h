// The host's side of the module's windows: it takes the messages the module's
// document sends its owner (open or close a view of a view class) and those
// its windows send the host document's message owner (show a comment), opens
// each view in a frame window of its own, and runs an open window's Copy and
// Print as the host's menu would.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/services/ComPtr.h"
#include "host/services/HostDocument.h"
#include "platform/host/NUXFramework.h"
#include "platform/host/NUXMessages.h"
#include "platform/host/NUXViews.h"

namespace oxhost {

class ViewFrame;

class ViewHost final : public IMessageHandler {
 public:
  // classObjects: what the module registered; document: the module's
  // document, whose owner this becomes. width x height: each view's size.
  ViewHost(std::vector<host::ComPtr<IUnknown>> classObjects, IUnknown* moduleDocument,
           host::HostDocument& hostDocument, int width, int height);
  // Closes every view and leaves the documents.
  ~ViewHost();
  ViewHost(const ViewHost&) = delete;
  ViewHost& operator=(const ViewHost&) = delete;

  struct View {
    host::ComPtr<IDocView2> view;
    std::shared_ptr<ViewFrame> frame;
    DWORD classId = 0;
    HWND window = nullptr;  // the module's window
    std::wstring title;
  };
  // The open views, in the order they were opened.
  const std::vector<View>& Views() const { return views_; }
  // Sends the view (through the host's view wrapper) a message of that id;
  // whether it was handled.
  bool Send(const View& view, DWORD messageId);
  // Tells every open view of a host document event, as the host does after
  // sampling (event 0: the document changed).
  void NotifyViews(DWORD eventId);
  // Comments the windows asked the host to show.
  int CommentRequests() const { return commentRequests_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  LONG STDMETHODCALLTYPE HandleMessage(IMessage* message) override;
  HRESULT STDMETHODCALLTYPE AddListener(IMessageHandler*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RemoveListener(IMessageHandler*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetOwner(IMessageHandler*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetOwner(IMessageHandler** owner) override;

 private:
  void Open(DWORD classId);
  void Close(DWORD classId);
  void CloseView(View& view);

  std::vector<host::ComPtr<IUnknown>> classObjects_;
  host::ComPtr<IUnknown> moduleDocument_;
  host::HostDocument& hostDocument_;
  int width_, height_;
  std::vector<View> views_;
  int commentRequests_ = 0;
};

}  // namespace oxhost
