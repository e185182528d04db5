/*
 * Keeps the clipboard as an ordered list of format and handle pairs, together with the opener, the
 * owner, a change counter and the registered format names, all under one mutex. A writer opens,
 * empties to become owner, sets data and closes; a reader opens and asks for a format. A null
 * handle in the list is a promise that the owner fulfils when the format is first requested.
 * EmptyClipboard and GetClipboardData leave their own lock scope before they send the owner a
 * message, because its handler may call back into these functions.
 */
#include "platform/win32/clipboard.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/win32/codepage.h"
#include "platform/win32/emfsvg.h"
#include "platform/win32/testhooks/clipboard_hooks.h"
#include "platform/win32/wm_internal.h"

namespace {

struct Clip {
  // Recursive because SetClipboardText holds it while calling EmptyClipboard and SetClipboardData,
  // which lock it again.
  std::recursive_mutex lock;
  HWND openBy = nullptr;
  // Kept apart from openBy, since a null window may also open the clipboard.
  bool open = false;
  HWND owner = nullptr;
  std::vector<std::pair<UINT, HANDLE>> data;  // in the order set
  std::map<std::wstring, UINT> names;
  DWORD sequence = 1;
};
Clip& C() {
  static Clip* c = new Clip;  // lives as long as the process
  return *c;
}

// The format decides which call releases the handle; whatever is neither an enhanced metafile nor
// a bitmap is taken to be a global memory block.
void FreeData(UINT format, HANDLE h) {
  if (!h) return;
  if (format == CF_ENHMETAFILE) DeleteEnhMetaFile(static_cast<HENHMETAFILE>(h));
  else if (format == CF_BITMAP) DeleteObject(h);
  else GlobalFree(h);
}

// Folds only a to z; other characters stay as they are. Format names are stored in this form, so a
// name registered as "My Data" is read back as "MY DATA".
std::wstring Upper(LPCWSTR s) {
  std::wstring out;
  for (; s && *s; ++s) out += (*s >= L'a' && *s <= L'z') ? wchar_t(*s - 32) : *s;
  return out;
}

HGLOBAL TextBlock(const std::wstring& text) {
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  auto* p = static_cast<wchar_t*>(GlobalLock(g));
  std::wmemcpy(p, text.c_str(), text.size() + 1);
  GlobalUnlock(g);
  return g;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  std::lock_guard<std::recursive_mutex> g(C().lock);
  // The same window may open again, but openings are not counted: one CloseClipboard ends them
  // all.
  if (C().open && C().openBy != owner) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  C().open = true;
  C().openBy = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  std::lock_guard<std::recursive_mutex> g(C().lock);
  if (!C().open) return FALSE;
  C().open = false;
  C().openBy = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  HWND previous;
  std::vector<std::pair<UINT, HANDLE>> old;
  {
    std::lock_guard<std::recursive_mutex> g(C().lock);
    if (!C().open) return FALSE;
    previous = C().owner;
    // The handles are moved out under the lock and freed after it, once the previous owner has
    // been told. That owner therefore finds the list already empty and the ownership passed on.
    old.swap(C().data);
    C().owner = C().openBy;
    ++C().sequence;
  }
  if (previous && IsWindow(previous)) SendMessageW(previous, WM_DESTROYCLIPBOARD, 0, 0);
  for (auto& [f, h] : old) FreeData(f, h);
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  std::pair<UINT, HANDLE> replaced{0, nullptr};
  {
    std::lock_guard<std::recursive_mutex> g(C().lock);
    if (!C().open) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    bool found = false;
    for (auto& d : C().data)
      if (d.first == format) {
        // A format set twice keeps its first place in the enumeration order, and the old handle is
        // freed below, outside the lock.
        replaced = d;
        d.second = data;
        found = true;
      }
    if (!found) C().data.emplace_back(format, data);
    ++C().sequence;
  }
  // Setting the same handle again must not free it, as the list still holds it.
  if (replaced.second && replaced.second != data) FreeData(replaced.first, replaced.second);
  return data ? data : reinterpret_cast<HANDLE>(1);
}

HANDLE GetClipboardData(UINT format) {
  HWND owner = nullptr;
  {
    std::lock_guard<std::recursive_mutex> g(C().lock);
    if (!C().open) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    for (auto& d : C().data)
      if (d.first == format) {
        if (d.second) return d.second;
        // Set only for a format that is listed without data; an unlisted format leaves it null and
        // goes on to the CF_TEXT conversion.
        owner = C().owner;
      }
  }
  if (owner && IsWindow(owner)) {
    // Rendered on demand: the owner puts the data there now.
    SendMessageW(owner, WM_RENDERFORMAT, format, 0);
    // The list is searched afresh because the owner's SetClipboardData ran during the message. If
    // the owner set nothing, the handle is still null and so is the result.
    std::lock_guard<std::recursive_mutex> g(C().lock);
    for (auto& d : C().data)
      if (d.first == format) return d.second;
    return nullptr;
  }
  if (format == CF_TEXT) {
    // Made from the wide text.
    HANDLE wide = nullptr;
    {
      std::lock_guard<std::recursive_mutex> g(C().lock);
      for (auto& d : C().data)
        if (d.first == CF_UNICODETEXT) wide = d.second;
    }
    if (!wide) return nullptr;
    auto* w = static_cast<const wchar_t*>(GlobalLock(wide));
    // The length -1 includes the terminator, so "AB" gives 3 bytes.
    int n = WideCharToMultiByte(1252, 0, w, -1, nullptr, 0, nullptr, nullptr);
    HGLOBAL narrow = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(n > 0 ? n : 1));
    WideCharToMultiByte(1252, 0, w, -1, static_cast<char*>(GlobalLock(narrow)), n, nullptr, nullptr);
    GlobalUnlock(narrow);
    GlobalUnlock(wide);
    std::lock_guard<std::recursive_mutex> g(C().lock);
    // The block joins the list, so the clipboard frees it later and the next request finds it at
    // once. The sequence number stays, as the content is the same.
    C().data.emplace_back(CF_TEXT, narrow);
    return narrow;
  }
  return nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  std::lock_guard<std::recursive_mutex> g(C().lock);
  for (auto& d : C().data)
    if (d.first == format || (format == CF_TEXT && d.first == CF_UNICODETEXT)) return TRUE;
  return FALSE;
}

int CountClipboardFormats() {
  std::lock_guard<std::recursive_mutex> g(C().lock);
  return int(C().data.size());
}

UINT EnumClipboardFormats(UINT format) {
  std::lock_guard<std::recursive_mutex> g(C().lock);
  if (!C().open) return 0;
  auto& d = C().data;
  if (format == 0) return d.empty() ? 0 : d.front().first;
  // Stops one short of the end, so the last format and an unknown one both answer 0. With 13 and 1
  // in the list, 0 gives 13, 13 gives 1, and 1 gives 0.
  for (size_t i = 0; i + 1 < d.size(); ++i)
    if (d[i].first == format) return d[i + 1].first;
  return 0;
}

UINT RegisterClipboardFormatW(LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::recursive_mutex> g(C().lock);
  std::wstring key = Upper(name);
  auto it = C().names.find(key);
  if (it != C().names.end()) return it->second;
  // Names are never removed, so the count yields a fresh number each time: 0xC000, then 0xC001.
  UINT id = UINT(0xC000 + C().names.size());
  C().names[key] = id;
  return id;
}

int GetClipboardFormatNameW(UINT format, LPWSTR name, int max) {
  if (!name || max <= 0) return 0;
  std::lock_guard<std::recursive_mutex> g(C().lock);
  for (auto& [n, id] : C().names)
    if (id == format) {
      // Leaves room for the terminator: with max 5, a name of 10 characters is cut to 4, and 4 is
      // returned.
      int k = std::min<int>(int(n.size()), max - 1);
      std::wmemcpy(name, n.data(), size_t(k));
      name[k] = 0;
      return k;
    }
  return 0;
}

HWND GetClipboardOwner() {
  std::lock_guard<std::recursive_mutex> g(C().lock);
  return C().owner;
}
HWND GetOpenClipboardWindow() {
  std::lock_guard<std::recursive_mutex> g(C().lock);
  return C().open ? C().openBy : nullptr;
}
DWORD GetClipboardSequenceNumber() {
  std::lock_guard<std::recursive_mutex> g(C().lock);
  return C().sequence;
}

namespace win32::windows {
// Data already set outlives its owner; promised formats can no longer be rendered once the owner
// is cleared.
void ClipboardWindowGone(HWND window) {
  std::lock_guard<std::recursive_mutex> g(C().lock);
  if (C().owner == window) C().owner = nullptr;
  if (C().open && C().openBy == window) {
    C().open = false;
    C().openBy = nullptr;
  }
}
}  // namespace win32::windows

namespace win32::testhooks {
std::wstring ClipboardText() {
  std::lock_guard<std::recursive_mutex> g(C().lock);
  for (auto& d : C().data)
    if (d.first == CF_UNICODETEXT && d.second) {
      auto* p = static_cast<const wchar_t*>(GlobalLock(d.second));
      std::wstring s = p ? p : L"";
      GlobalUnlock(d.second);
      return s;
    }
  return L"";
}
// Works even while a window has the clipboard open, by saving that state and restoring it
// afterwards. Opening for a null window makes EmptyClipboard leave the clipboard without an owner.
void SetClipboardText(const std::wstring& text) {
  std::lock_guard<std::recursive_mutex> g(C().lock);
  bool wasOpen = C().open;
  HWND by = C().openBy;
  C().open = true;
  C().openBy = nullptr;
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, TextBlock(text));
  C().open = wasOpen;
  C().openBy = by;
}
std::vector<UINT> ClipboardFormats() {
  std::lock_guard<std::recursive_mutex> g(C().lock);
  std::vector<UINT> out;
  for (auto& d : C().data) out.push_back(d.first);
  return out;
}
bool WriteClipboardPictureSvg(const char* path) {
  std::lock_guard<std::recursive_mutex> g(C().lock);
  for (auto& d : C().data)
    if (d.first == CF_ENHMETAFILE && d.second) return OxWriteEnhMetaFileSvg(static_cast<HENHMETAFILE>(d.second), path);
  return false;
}
// Frees the data without telling the owner. Registered names and the sequence number are kept, so
// format numbers held by callers remain valid.
void ResetClipboard() {
  std::vector<std::pair<UINT, HANDLE>> old;
  {
    std::lock_guard<std::recursive_mutex> g(C().lock);
    old.swap(C().data);
    C().open = false;
    C().openBy = C().owner = nullptr;
  }
  for (auto& [f, h] : old) FreeData(f, h);
}
}  // namespace win32::testhooks
