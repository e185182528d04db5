/*
 * Answers version queries from one process-wide Version guarded by g_lock. Queries work on a copy
 * taken by Current, so each sees one consistent version even while a test hook replaces it. A
 * condition mask holds three bits for each type bit; VerSetConditionMask writes them and Condition
 * reads them back for VerifyVersionInfoW.
 */
#include "platform/win32/osversion.h"

#include <mutex>
#include <tuple>

#include "platform/win32/errors.h"
#include "platform/win32/testhooks/osversion_hooks.h"

namespace {

struct Version {
  DWORD major = 10, minor = 0, build = 19045;
  WORD servicePack = 0;
};
std::mutex g_lock;
Version g_version;

Version Current() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_version;
}

// Gives the index of a single type bit, for example 1 for VER_MAJORVERSION (2), and -1 for a value
// that is not exactly one of the low eight bits.
int Slot(DWORD type) {
  for (int i = 0; i < 8; ++i)
    if (type == (1u << i)) return i;
  return -1;
}
// VER_SERVICEPACKMAJOR (0x20) has index 5, so its condition lies in bits 15 to 17.
BYTE Condition(DWORDLONG mask, DWORD type) { return BYTE((mask >> (3 * Slot(type))) & 7); }

template <class T>
bool Compare(const T& actual, const T& wanted, BYTE condition) {
  switch (condition) {
    case VER_EQUAL: return actual == wanted;
    case VER_GREATER: return actual > wanted;
    case VER_GREATER_EQUAL: return actual >= wanted;
    case VER_LESS: return actual < wanted;
    case VER_LESS_EQUAL: return actual <= wanted;
    // A condition that was never set reads as 0 and fails the comparison.
    default: return false;
  }
}

}  // namespace

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
  if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) &&
                info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Version v = Current();
  info->dwMajorVersion = v.major;
  info->dwMinorVersion = v.minor;
  info->dwBuildNumber = v.build;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  info->szCSDVersion[0] = 0;
  // The extra fields are written only when the size field declares the larger structure; otherwise
  // they would lie past the caller's memory.
  if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW)) {
    auto* ex = reinterpret_cast<LPOSVERSIONINFOEXW>(info);
    ex->wServicePackMajor = v.servicePack;
    ex->wServicePackMinor = 0;
    ex->wSuiteMask = 0;
    ex->wProductType = VER_NT_WORKSTATION;
    ex->wReserved = 0;
  }
  return TRUE;
}

DWORD GetVersion() {
  Version v = Current();
  // Major is in the lowest byte, minor in the next, build in the high word: 10.0 build 19045 gives
  // 0x4A65000A.
  return (v.major & 0xFF) | ((v.minor & 0xFF) << 8) | ((v.build & 0x7FFF) << 16);
}

ULONGLONG VerSetConditionMask(ULONGLONG mask, DWORD typeMask, BYTE condition) {
  for (int i = 0; i < 8; ++i)
    if (typeMask & (1u << i)) {
      // The old condition is cleared first, since OR alone would mix it with the new one.
      mask &= ~(ULONGLONG(7) << (3 * i));
      mask |= ULONGLONG(condition & 7) << (3 * i);
    }
  return mask;
}

BOOL VerifyVersionInfoW(LPOSVERSIONINFOEXW info, DWORD typeMask, DWORDLONG mask) {
  if (!info || typeMask == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Version v = Current();
  bool ok = true;
  DWORD rest = typeMask;
  const DWORD triple = VER_MAJORVERSION | VER_MINORVERSION;
  // Tuples compare in order, so 10.0 is at least 6.1. Compared field by field, minor 0 against 1
  // would fail.
  if ((typeMask & triple) == triple && Condition(mask, VER_MAJORVERSION) == Condition(mask, VER_MINORVERSION)) {
    BYTE c = Condition(mask, VER_MAJORVERSION);
    // The service pack joins only under the same condition. Otherwise both sides get 0, and it is
    // compared alone below.
    bool withSp = (typeMask & VER_SERVICEPACKMAJOR) && Condition(mask, VER_SERVICEPACKMAJOR) == c;
    auto actual = std::make_tuple(v.major, v.minor, withSp ? DWORD(v.servicePack) : 0u);
    auto wanted = std::make_tuple(info->dwMajorVersion, info->dwMinorVersion,
                                  withSp ? DWORD(info->wServicePackMajor) : 0u);
    ok = Compare(actual, wanted, c);
    // Fields settled by the tuple must not be tested again one by one.
    rest &= ~triple;
    if (withSp) rest &= ~DWORD(VER_SERVICEPACKMAJOR);
  }
  if (rest & VER_MAJORVERSION) ok = ok && Compare(v.major, info->dwMajorVersion, Condition(mask, VER_MAJORVERSION));
  if (rest & VER_MINORVERSION) ok = ok && Compare(v.minor, info->dwMinorVersion, Condition(mask, VER_MINORVERSION));
  if (rest & VER_BUILDNUMBER) ok = ok && Compare(v.build, info->dwBuildNumber, Condition(mask, VER_BUILDNUMBER));
  if (rest & VER_SERVICEPACKMAJOR)
    ok = ok && Compare(DWORD(v.servicePack), DWORD(info->wServicePackMajor), Condition(mask, VER_SERVICEPACKMAJOR));
  if (rest & VER_PLATFORMID)
    ok = ok && Compare(DWORD(VER_PLATFORM_WIN32_NT), info->dwPlatformId, Condition(mask, VER_PLATFORMID));
  if (!ok) SetLastError(ERROR_OLD_WIN_VERSION);
  return ok ? TRUE : FALSE;
}

namespace win32::testhooks {
void SetOsVersion(DWORD major, DWORD minor, DWORD build, WORD servicePack) {
  std::lock_guard<std::mutex> g(g_lock);
  g_version = Version{major, minor, build, servicePack};
}
void ResetOsVersion() {
  std::lock_guard<std::mutex> g(g_lock);
  g_version = Version{};
}
}  // namespace win32::testhooks
