/*
 * Answers message boxes and save dialogs without showing anything, using answers queued
 * beforehand, and records the calls for later reading. A message box takes the oldest queued
 * answer, else the fixed one, else a default for its buttons; a save dialog takes the oldest
 * queued path. One mutex guards the shared state, so dialogs may come from other threads than the
 * one that queues answers.
 */
#include <algorithm>
#include <deque>
#include <mutex>

#include "platform/win32/commdlg.h"
#include "platform/win32/messagebox.h"
#include "platform/win32/testhooks/responder.h"

namespace {
struct Responder {
  std::mutex lock;
  std::deque<int> queued;
  int fixed = 0;
  std::vector<win32::testhooks::MessageBoxCall> calls;
  std::function<void(const win32::testhooks::MessageBoxCall&)> observer;
  std::deque<std::wstring> savePaths;
  std::vector<win32::testhooks::SaveFileCall> saveCalls;
};
Responder& R() {
  static Responder* r = new Responder;  // lives as long as the process
  return *r;
}
}  // namespace

namespace win32::testhooks {

int DefaultMessageBoxAnswer(UINT flags) {
  // The mask drops icon and other flags; MB_OK and unknown types reach IDOK.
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
  // 0 means no fixed answer, so the default applies again.
  R().fixed = answer;
}
std::vector<MessageBoxCall> MessageBoxCalls() {
  std::lock_guard<std::mutex> g(R().lock);
  // The copy is made while the lock is held, so later calls do not disturb it.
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
  R().savePaths.clear();
  R().saveCalls.clear();
}
void QueueSaveFileAnswer(const std::wstring& path) {
  std::lock_guard<std::mutex> g(R().lock);
  R().savePaths.push_back(path);
}
std::vector<SaveFileCall> SaveFileCalls() {
  std::lock_guard<std::mutex> g(R().lock);
  return R().saveCalls;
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
  // Runs after the lock is released, because the observer may call back into these functions and
  // the mutex is not recursive. The call is already recorded by then.
  if (observer) observer(call);
  return call.answer;
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  return MessageBoxExW(owner, text, caption, type, 0);
}

BOOL GetSaveFileNameW(OPENFILENAMEW* info) {
  // A call refused here uses up no queued path and is not recorded.
  if (!info || info->lStructSize != sizeof(OPENFILENAMEW) || !info->lpstrFile || info->nMaxFile == 0) return FALSE;
  win32::testhooks::SaveFileCall call{info->hwndOwner, info->lpstrTitle ? info->lpstrTitle : L"", L"",
                                      info->lpstrInitialDir ? info->lpstrInitialDir : L"",
                                      info->lpstrDefExt ? info->lpstrDefExt : L"", info->Flags, L""};
  if (const wchar_t* f = info->lpstrFilter) {
    // The filter is a run of terminated texts closed by an empty one: "Text", "*.txt" becomes
    // "Text|*.txt|".
    while (*f) {
      const std::wstring part(f);
      call.filter += part + L"|";
      f += part.size() + 1;
    }
  }
  {
    std::lock_guard<std::mutex> g(R().lock);
    // With nothing queued the answer stays empty, which acts as a cancelled dialog.
    if (!R().savePaths.empty()) {
      call.answer = R().savePaths.front();
      R().savePaths.pop_front();
    }
  }
  std::wstring path = call.answer;
  if (!path.empty() && info->lpstrDefExt && *info->lpstrDefExt) {
    const std::size_t slash = path.find_last_of(L"/\\");
    const std::size_t dot = path.find_last_of(L'.');
    // A dot before the last slash belongs to a folder: "/a.b/file" with "txt" becomes
    // "/a.b/file.txt", while "/a/file.doc" stays.
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
      path += std::wstring(L".") + info->lpstrDefExt;
  }
  {
    std::lock_guard<std::mutex> g(R().lock);
    call.answer = path;
    // Recorded with its extension, even when the result below is FALSE.
    R().saveCalls.push_back(call);
  }
  // The terminator needs a place too: 9 characters need nMaxFile 10.
  if (path.empty() || path.size() + 1 > info->nMaxFile) return FALSE;
  std::copy(path.begin(), path.end(), info->lpstrFile);
  info->lpstrFile[path.size()] = L'\0';
  return TRUE;
}
