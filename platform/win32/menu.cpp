/*
 * Keeps menus as item lists in one process-wide table and answers the menu calls from it, without
 * drawing anything. A handle is a key into that table, and a submenu is linked by its handle, not
 * by a pointer. Calls that name an item find it through Locate, and new items go in through
 * InsertMenuW. TrackPopupMenuEx takes its choice from a queue that tests fill beforehand, tells
 * the owner window by messages and records what the menu held. The table, the queue and the
 * records share one lock.
 */
#include "platform/win32/menu.h"

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/win32/testhooks/menu_hooks.h"
#include "platform/win32/wm_internal.h"

namespace {

// A non-null sub makes the item a popup; FromFlags then leaves id at 0, because the same argument
// carried the handle.
struct Item {
  UINT type = MFT_STRING;
  UINT state = 0;
  UINT id = 0;
  HMENU sub = nullptr;
  std::wstring text;
  ULONG_PTR data = 0;
};
struct Menu {
  bool popup = false;
  std::vector<Item> items;
};
struct Menus {
  // Recursive because public calls nest while holding it: DeleteMenu calls RemoveMenu, and
  // GetMenuState calls GetMenuItemCount.
  std::recursive_mutex lock;
  std::map<HMENU, std::unique_ptr<Menu>> all;
  // Raised by 4 before use, so the first handle is 0x50004 and the next 0x50008. Values are not
  // reused, so a destroyed menu's handle stays unknown.
  uintptr_t next = 0x50000;
  std::deque<UINT> answers;
  std::vector<win32::testhooks::MenuCall> calls;
};
Menus& M() {
  static Menus* m = new Menus;  // lives as long as the process
  return *m;
}
// The caller must hold the lock. The pointer lasts until that menu is destroyed; adding other
// menus does not move it.
Menu* Get(HMENU h) {
  auto it = M().all.find(h);
  return it == M().all.end() ? nullptr : it->second.get();
}
HMENU New(bool popup) {
  std::lock_guard<std::recursive_mutex> g(M().lock);
  auto h = reinterpret_cast<HMENU>(M().next += 4);
  M().all[h] = std::make_unique<Menu>();
  M().all[h]->popup = popup;
  return h;
}
// The item by position, or by command searched through the submenus.
Item* Locate(HMENU h, UINT item, UINT flags, Menu** owner = nullptr, size_t* index = nullptr) {
  Menu* m = Get(h);
  if (!m) return nullptr;
  // By position, this menu alone is searched. A negative int position arrives as a huge UINT and
  // fails the range check.
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    if (owner) *owner = m;
    if (index) *index = item;
    return &m->items[item];
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    Item& it = m->items[i];
    // Popups and separators do not match by command. A separator often has id 0, so it would
    // otherwise answer a search for command 0.
    if (!it.sub && it.id == item && !(it.type & MF_SEPARATOR)) {
      if (owner) *owner = m;
      if (index) *index = i;
      return &it;
    }
    // Depth first: a command inside a popup is found before an equal id further down this menu.
    // owner and index then describe the submenu, which is where callers must insert or erase.
    if (it.sub)
      if (Item* found = Locate(it.sub, item, flags, owner, index)) return found;
  }
  return nullptr;
}
// MF_POPUP decides whether idOrPopup is a handle or a command id. Lookup bits such as
// MF_BYPOSITION are masked out and do not reach the stored item.
Item FromFlags(UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  Item it;
  it.type = flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBREAK | MF_MENUBARBREAK | MFT_RADIOCHECK);
  it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT);
  if (flags & MF_POPUP) it.sub = reinterpret_cast<HMENU>(idOrPopup);
  else it.id = UINT(idOrPopup);
  // For bitmap and owner-drawn items the text argument need not point to a string, so it is not
  // read.
  if (text && !(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW))) it.text = text;
  return it;
}
void Destroy(HMENU h) {
  auto it = M().all.find(h);
  if (it == M().all.end()) return;
  // The entry leaves the table before its submenus are visited. A handle that turns up again
  // further down is then unknown and ends the recursion at once.
  std::unique_ptr<Menu> m = std::move(it->second);
  M().all.erase(it);
  for (Item& i : m->items)
    if (i.sub) Destroy(i.sub);
}

// Menu resource: per item a WORD of flags (MF_POPUP, MF_END, ...), then for a
// command its WORD id, then the text (wchar_t, 0-terminated); a popup's items follow it.
const BYTE* ReadMenu(HMENU into, const BYTE* p, const BYTE* end) {
  for (;;) {
    // Data that ends early returns end, which stops the enclosing levels too; items already
    // appended are kept.
    if (p + 2 > end) return end;
    WORD flags;
    std::memcpy(&flags, p, 2);
    p += 2;
    WORD id = 0;
    if (!(flags & MF_POPUP)) {
      std::memcpy(&id, p, 2);
      p += 2;
    }
    std::wstring text;
    for (;;) {
      wchar_t c;
      if (p + sizeof c > end) return end;
      std::memcpy(&c, p, sizeof c);
      p += sizeof c;
      if (!c) break;
      text += c;
    }
    // MF_END marks the last item of a level and is no property of the item. It shares its bit with
    // MF_HILITE, so it is cleared first: 0x90 is appended as 0x10, a plain MF_POPUP.
    UINT f = flags & ~UINT(MF_END);
    if (flags & MF_POPUP) {
      HMENU sub = CreatePopupMenu();
      // The nested call returns the position just after the popup's last item, where this level
      // reads on.
      p = ReadMenu(sub, p, end);
      AppendMenuW(into, f, reinterpret_cast<UINT_PTR>(sub), text.c_str());
    } else {
      // A separator is stored as a command with id 0 and empty text.
      AppendMenuW(into, text.empty() && id == 0 ? (f | MF_SEPARATOR) : f, id, text.c_str());
    }
    // Tests this level's own flags, so the MF_END inside a popup closes the popup and not its
    // parent.
    if (flags & MF_END) return p;
  }
}

}  // namespace

HMENU CreateMenu() { return New(false); }
HMENU CreatePopupMenu() { return New(true); }
BOOL DestroyMenu(HMENU menu) {
  std::lock_guard<std::recursive_mutex> g(M().lock);
  if (!Get(menu)) return FALSE;
  Destroy(menu);
  return TRUE;
}
BOOL IsMenu(HMENU menu) {
  std::lock_guard<std::recursive_mutex> g(M().lock);
  return Get(menu) != nullptr;
}

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
  HRSRC r = FindResourceW(instance, name, RT_MENU);
  if (!r) return nullptr;
  auto* p = static_cast<const BYTE*>(LockResource(LoadResource(instance, r)));
  if (!p) return nullptr;
  DWORD size = SizeofResource(instance, r);
  // From here on a menu is returned, though it may be empty. The caller owns it.
  HMENU m = CreateMenu();
  // A header of two WORDs (version, offset) comes first.
  if (size > 4) ReadMenu(m, p + 4, p + size);
  return m;
}

// Position UINT(-1) appends. By position, a number past the end is clamped, so 9 in a menu of
// three items inserts at 3. By command, the item goes in front of the one found, possibly in a
// submenu; if none is found, it is appended to this menu.
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  std::lock_guard<std::recursive_mutex> g(M().lock);
  Menu* m = Get(menu);
  if (!m) return FALSE;
  Item it = FromFlags(flags, idOrPopup, text);
  size_t at = m->items.size();
  if (position != UINT(-1)) {
    if (flags & MF_BYPOSITION) {
      at = std::min<size_t>(position, m->items.size());
    } else {
      Menu* owner = nullptr;
      size_t index = 0;
      if (Locate(menu, position, MF_BYCOMMAND, &owner, &index)) {
        // Inserting can move the vector's items, so an Item pointer from Locate must not be kept
        // across it.
        owner->items.insert(owner->items.begin() + long(index), it);
        return TRUE;
      }
    }
  }
  m->items.insert(m->items.begin() + long(at), it);
  return TRUE;
}
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  return InsertMenuW(menu, UINT(-1), flags | MF_BYPOSITION, idOrPopup, text);
}
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  std::lock_guard<std::recursive_mutex> g(M().lock);
  // flags serves twice: it selects the lookup and describes the replacement. The whole item is
  // replaced, so a checked item loses its check unless flags holds MF_CHECKED, and data returns to
  // 0.
  Item* it = Locate(menu, position, flags);
  if (!it) return FALSE;
  *it = FromFlags(flags, idOrPopup, text);
  return TRUE;
}
BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info) {
  if (!info) return FALSE;
  UINT flags = byPosition ? MF_BYPOSITION : MF_BYCOMMAND;
  if (!InsertMenuW(menu, item, flags | ((info->fMask & MIIM_FTYPE) ? (info->fType & MF_SEPARATOR) : 0), info->wID, L""))
    return FALSE;
  // The new item sits where InsertMenuW put it; set the rest on it.
  std::lock_guard<std::recursive_mutex> g(M().lock);
  Menu* m = Get(menu);
  // By position this repeats InsertMenuW's clamping after the insertion: position 9 in a former
  // three-item menu gives min(9, 3), the slot just filled.
  size_t at = byPosition ? std::min<size_t>(item, m->items.size() - 1) : m->items.size() - 1;
  if (!byPosition)
    for (size_t i = 0; i < m->items.size(); ++i)
      if (m->items[i].id == info->wID && m->items[i].text.empty()) at = i;
  return SetMenuItemInfoW(menu, UINT(at), TRUE, info);
}
// Changes just the fields that fMask selects. A null dwTypeData leaves the text as it was.
BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info) {
  if (!info) return FALSE;
  std::lock_guard<std::recursive_mutex> g(M().lock);
  Item* it = Locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!it) return FALSE;
  if (info->fMask & MIIM_FTYPE) it->type = info->fType;
  if (info->fMask & MIIM_STATE) it->state = info->fState;
  if (info->fMask & MIIM_ID) it->id = info->wID;
  if (info->fMask & MIIM_SUBMENU) it->sub = info->hSubMenu;
  if (info->fMask & MIIM_DATA) it->data = info->dwItemData;
  if ((info->fMask & (MIIM_STRING | MIIM_TYPE)) && info->dwTypeData) it->text = info->dwTypeData;
  return TRUE;
}
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info) {
  if (!info) return FALSE;
  std::lock_guard<std::recursive_mutex> g(M().lock);
  Item* it = Locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!it) return FALSE;
  if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) info->fType = it->type;
  if (info->fMask & MIIM_STATE) info->fState = it->state;
  if (info->fMask & MIIM_ID) info->wID = it->id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = it->sub;
  if (info->fMask & MIIM_DATA) info->dwItemData = it->data;
  if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
    // On entry cch is the buffer size including the terminator; on return it is the full text
    // length. With "Open" and cch 3 the buffer gets "Op" and cch becomes 4. A null buffer asks for
    // the length alone.
    if (info->dwTypeData && info->cch) {
      size_t n = std::min<size_t>(it->text.size(), info->cch - 1);
      std::wmemcpy(info->dwTypeData, it->text.data(), n);
      info->dwTypeData[n] = 0;
    }
    info->cch = UINT(it->text.size());
  }
  return TRUE;
}
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  std::lock_guard<std::recursive_mutex> g(M().lock);
  Menu* owner = nullptr;
  size_t index = 0;
  if (!Locate(menu, position, flags, &owner, &index)) return FALSE;
  // Erases from the menu that holds the item, which by command may be a submenu. A popup taken out
  // this way stays valid under its own handle.
  owner->items.erase(owner->items.begin() + long(index));
  return TRUE;
}
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  std::lock_guard<std::recursive_mutex> g(M().lock);
  Item* it = Locate(menu, position, flags);
  if (!it) return FALSE;
  // The submenu goes first, while the item still holds its handle. The item itself stays in place,
  // so RemoveMenu finds it again under the same lock.
  if (it->sub) Destroy(it->sub);
  return RemoveMenu(menu, position, flags);
}
int GetMenuItemCount(HMENU menu) {
  std::lock_guard<std::recursive_mutex> g(M().lock);
  Menu* m = Get(menu);
  // -1 tells an unknown handle from an empty menu, which gives 0.
  return m ? int(m->items.size()) : -1;
}
UINT GetMenuItemID(HMENU menu, int position) {
  std::lock_guard<std::recursive_mutex> g(M().lock);
  Item* it = Locate(menu, UINT(position), MF_BYPOSITION);
  if (!it) return UINT(-1);
  // A popup has no command id, so it gives the same UINT(-1) as a position out of range.
  return it->sub ? UINT(-1) : it->id;
}
HMENU GetSubMenu(HMENU menu, int position) {
  std::lock_guard<std::recursive_mutex> g(M().lock);
  Item* it = Locate(menu, UINT(position), MF_BYPOSITION);
  return it ? it->sub : nullptr;
}
int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int max, UINT flags) {
  std::lock_guard<std::recursive_mutex> g(M().lock);
  Item* it = Locate(menu, item, flags);
  if (!it) return 0;
  // With a buffer the result is the number of characters copied: "Open" with max 3 gives "Op" and
  // 2. Without one it is the full length.
  if (text && max > 0) {
    size_t n = std::min<size_t>(it->text.size(), size_t(max - 1));
    std::wmemcpy(text, it->text.data(), n);
    text[n] = 0;
    return int(n);
  }
  return int(it->text.size());
}
UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::recursive_mutex> g(M().lock);
  Item* it = Locate(menu, item, flags);
  if (!it) return UINT(-1);
  UINT s = it->state | it->type;
  // A popup's item count goes into the bits from 8 up: three items give 0x300, and with MF_POPUP
  // 0x310.
  if (it->sub) s |= MF_POPUP | (UINT(GetMenuItemCount(it->sub)) << 8);
  return s;
}
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  std::lock_guard<std::recursive_mutex> g(M().lock);
  // check carries both the lookup mode and the new state. MF_UNCHECKED is 0, so leaving out
  // MF_CHECKED clears the check.
  Item* it = Locate(menu, item, check);
  if (!it) return DWORD(-1);
  DWORD old = it->state & MF_CHECKED;
  it->state = (it->state & ~UINT(MF_CHECKED)) | (check & MF_CHECKED);
  return old;
}
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  std::lock_guard<std::recursive_mutex> g(M().lock);
  Item* it = Locate(menu, item, enable);
  // -1 means no such item; 0 means the item was enabled before.
  if (!it) return -1;
  BOOL old = BOOL(it->state & (MF_GRAYED | MF_DISABLED));
  it->state = (it->state & ~UINT(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return old;
}
// Runs over the whole range, so first 10, last 12 and check 11 leave 11 as the one checked. Ids
// that match no item are passed over.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  for (UINT i = first; i <= last; ++i) CheckMenuItem(menu, i, (flags & MF_BYPOSITION) | (i == check ? MF_CHECKED : 0));
  return TRUE;
}
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
  std::lock_guard<std::recursive_mutex> g(M().lock);
  Menu* m = Get(menu);
  if (!m) return FALSE;
  // The old default is cleared before the lookup, so UINT(-1) or an item not found leaves this
  // menu's own items without one.
  for (Item& i : m->items) i.state &= ~UINT(MF_DEFAULT);
  if (item == UINT(-1)) return TRUE;
  Item* it = Locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!it) return FALSE;
  it->state |= MF_DEFAULT;
  return TRUE;
}
HMENU GetMenu(HWND window) {
  std::lock_guard<std::recursive_mutex> g(win32::windows::Lock());
  auto* w = win32::windows::Find(window);
  // A window with a parent reports no menu, just as SetMenu refuses to give it one.
  return w && !w->parent ? w->menu : nullptr;
}
BOOL SetMenu(HWND window, HMENU menu) {
  {
    std::lock_guard<std::recursive_mutex> g(win32::windows::Lock());
    auto* w = win32::windows::Find(window);
    if (!w || w->parent) return FALSE;
    w->menu = menu;
  }
  // Called after the window lock is released, because it can send messages to the window. The
  // flags keep place, size and order, and have the frame worked out anew for the menu.
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}
BOOL DrawMenuBar(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  return TRUE;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS*) {
  if (!IsMenu(menu) || !IsWindow(owner)) return FALSE;
  // Sent without the menu lock, and before the items are copied, so changes the owner makes on
  // WM_INITMENUPOPUP show in the record.
  if (!(flags & TPM_NONOTIFY)) {
    SendMessageW(owner, WM_ENTERMENULOOP, TRUE, 0);
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  }
  win32::testhooks::MenuCall call{owner, flags, POINT{x, y}, {}, 0};
  UINT answer = 0;
  {
    std::lock_guard<std::recursive_mutex> g(M().lock);
    for (const Item& i : Get(menu)->items)
      call.items.push_back({i.sub ? UINT(-1) : i.id, i.text, i.state, i.sub != nullptr});
    // An empty queue leaves answer at 0, as if the menu were closed without a choice. A queued
    // answer is used up even when it is turned down below.
    if (!M().answers.empty()) {
      answer = M().answers.front();
      M().answers.pop_front();
      Item* it = Locate(menu, answer, MF_BYCOMMAND);
      if (!it || (it->state & (MF_GRAYED | MF_DISABLED))) answer = 0;  // such an item cannot be chosen
    }
    call.answer = answer;
    M().calls.push_back(call);
  }
  if (!(flags & TPM_NONOTIFY)) {
    SendMessageW(owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);
  }
  if (flags & TPM_RETURNCMD) return BOOL(answer);
  // Posted, not sent: the owner handles the command after this call has returned.
  if (answer && !(flags & TPM_NONOTIFY)) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(answer, 0), 0);
  return TRUE;
}
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

namespace win32::testhooks {
// Each tracked menu takes one answer, in the order queued. Queue 0 for a menu closed without a
// choice.
void QueueMenuAnswer(UINT command) {
  std::lock_guard<std::recursive_mutex> g(M().lock);
  M().answers.push_back(command);
}
std::vector<MenuCall> MenuCalls() {
  std::lock_guard<std::recursive_mutex> g(M().lock);
  return M().calls;
}
// Clears answers and records; the menus and their handles stay.
void ResetMenus() {
  std::lock_guard<std::recursive_mutex> g(M().lock);
  M().answers.clear();
  M().calls.clear();
}
}  // namespace win32::testhooks
