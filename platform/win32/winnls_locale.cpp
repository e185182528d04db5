/*
 * Answers queries for regional settings from one process-wide map of wide strings keyed by item
 * number. Both public queries check the buffer and then get a copy of the value through Lookup;
 * the narrow one converts that copy to the ANSI code page. The test hooks change, erase or restore
 * entries under the mutex that Lookup takes, so a query sees a change whole or not at all.
 */
#include "platform/win32/winnls_locale.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/win32/codepage.h"
#include "platform/win32/errors.h"
#include "platform/win32/testhooks/locale_hooks.h"

namespace {

using Table = std::map<LCTYPE, std::wstring>;

Table DefaultTable() {
  return {
      {LOCALE_SDECIMAL, L"."},
      {LOCALE_STHOUSAND, L","},
      {LOCALE_SLIST, L","},
      {LOCALE_STIME, L":"},
      {LOCALE_SDATE, L"/"},
      {LOCALE_S1159, L"AM"},
      {LOCALE_S2359, L"PM"},
      {LOCALE_ITIME, L"0"},
      {LOCALE_ITIMEMARKPOSN, L"0"},
      {LOCALE_IDEFAULTCODEPAGE, L"437"},
      {LOCALE_STIMEFORMAT, L"h:mm:ss tt"},
      {LOCALE_SSHORTDATE, L"M/d/yyyy"},
      {LOCALE_SLONGDATE, L"dddd, MMMM d, yyyy"},
  };
}

std::mutex& TableLock() {
  static std::mutex m;
  return m;
}

// Callers hold TableLock for as long as they use the reference, since ResetLocaleInfo replaces the
// whole map.
Table& TheTable() {
  static Table t = DefaultTable();
  return t;
}

// The item's value, or false (with the last error set) when it cannot be read.
bool Lookup(LCID locale, LCTYPE type, std::wstring& value) {
  if (locale != LOCALE_USER_DEFAULT && locale != LOCALE_SYSTEM_DEFAULT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::lock_guard<std::mutex> lock(TableLock());
  auto it = TheTable().find(type);
  if (it == TheTable().end()) {
    SetLastError(ERROR_INVALID_FLAGS);
    return false;
  }
  // Copied while the lock is held: once it is released, a hook may erase or overwrite the entry.
  value = it->second;
  return true;
}

}  // namespace

int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size) {
  if (size < 0 || (size > 0 && !data)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::wstring value;
  if (!Lookup(locale, type, value)) return 0;
  // Counts the terminator, so "AM" needs 3.
  const int needed = int(value.size()) + 1;
  if (size == 0) return needed;
  if (size < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  value.copy(data, value.size());
  data[value.size()] = 0;
  return needed;
}

int GetLocaleInfoA(LCID locale, LCTYPE type, LPSTR data, int size) {
  if (size < 0 || (size > 0 && !data)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::wstring value;
  if (!Lookup(locale, type, value)) return 0;
  // Length -1 makes the conversion include the terminator, so the byte count already has room for
  // it. The value's character count would not do, as one character may take several bytes.
  const int needed = WideCharToMultiByte(CP_ACP, 0, value.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (needed == 0) return 0;
  if (size == 0) return needed;
  if (size < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  return WideCharToMultiByte(CP_ACP, 0, value.c_str(), -1, data, size, nullptr, nullptr);
}

namespace win32::testhooks {

void SetUserLocaleInfo(LCTYPE type, const std::wstring& value) {
  std::lock_guard<std::mutex> lock(TableLock());
  TheTable()[type] = value;
}

void RemoveUserLocaleInfo(LCTYPE type) {
  std::lock_guard<std::mutex> lock(TableLock());
  TheTable().erase(type);
}

void ResetLocaleInfo() {
  std::lock_guard<std::mutex> lock(TableLock());
  TheTable() = DefaultTable();
}

}  // namespace win32::testhooks
