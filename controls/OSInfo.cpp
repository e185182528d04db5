#include "controls/OSInfo.h"

namespace {

// The granularity at which the system hands out address space.
constexpr ULONG_PTR kAllocationGranularity = 0x10000;

OSInfo ReadOSInfo() {
  OSInfo info;
  info.version.dwOSVersionInfoSize = sizeof info.version;  // the plain version record
  GetVersionExW(&info.version);
  info.allocationGranularityMask = ~(kAllocationGranularity - 1);
  return info;
}

}  // namespace

const OSInfo& GetOSInfo() {
  static const OSInfo info = ReadOSInfo();
  return info;
}

bool OSSupportsThemes(const OSVERSIONINFOW& v) {
  if (v.dwPlatformId != VER_PLATFORM_WIN32_NT) return false;
  return v.dwMajorVersion > 5 || (v.dwMajorVersion == 5 && v.dwMinorVersion == 1);
}

bool OSSupportsThemes() { return OSSupportsThemes(GetOSInfo().version); }
