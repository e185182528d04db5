#include <deque>
#include <mutex>

#include "platform/win32/messagebox.h"
#include "platform/win32/testhooks/responder.h"

namespace {
struct Responder {
  std::mutex lock;
  std::deque<int> queued;
  int fixed = 0;
  std::vector<win32::testhooks::MessageBoxCall> calls;
  std::function<void(const win32::testhooks::MessageBoxCall&)> observer;
};
Responder& R() {
  static Responder* r = new Responder;  // lives as long as the process
  return *r;
}
}  // namespace

namespace win32::testhooks {

int DefaultMessageBoxAnswer(UINT flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
    case MB_CANCELTRYCONTINUE: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
  }
}
void QueueMessageBoxAnswer(int answer) {
  std::lock_guard<std::mutex> g(R().lock);
  R().queued.push_back(answer);
}
void SetMessageBoxAnswer(int answer) {
  std::lock_guard<std::mutex> g(R().lock);
  R().fixed = answer;
}
std::vector<MessageBoxCall> MessageBoxCalls() {
  std::lock_guard<std::mutex> g(R().lock);
  return R().calls;
}
void SetMessageBoxObserver(std::function<void(const MessageBoxCall&)> observer) {
  std::lock_guard<std::mutex> g(R().lock);
  R().observer = std::move(observer);
}
void ResetResponder() {
  std::lock_guard<std::mutex> g(R().lock);
  R().queued.clear();
  R().fixed = 0;
  R().calls.clear();
  R().observer = nullptr;
}

}  // namespace win32::testhooks

int MessageBoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, WORD languageId) {
  win32::testhooks::MessageBoxCall call{owner, caption ? caption : L"Error", text ? text : L"", type, languageId, 0};
  std::function<void(const win32::testhooks::MessageBoxCall&)> observer;
  {
    std::lock_guard<std::mutex> g(R().lock);
    if (!R().queued.empty()) {
      call.answer = R().queued.front();
      R().queued.pop_front();
    } else {
      call.answer = R().fixed ? R().fixed : win32::testhooks::DefaultMessageBoxAnswer(type);
    }
    R().calls.push_back(call);
    observer = R().observer;
  }
  if (observer) observer(call);
  return call.answer;
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  return MessageBoxExW(owner, text, caption, type, 0);
}
