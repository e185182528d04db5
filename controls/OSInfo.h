// The operating system's version record, read once per process.
#pragma once

#include "platform/win32/osversion.h"

struct OSInfo {
  OSVERSIONINFOW version{};
  // The negated allocation granularity.
  ULONG_PTR allocationGranularityMask = 0;
};

// The process's record, filled on first use (thread-safe).
const OSInfo& GetOSInfo();

// Whether a system of this version draws visual styles: NT with a major version
// above 5, or exactly 5.1.
bool OSSupportsThemes(const OSVERSIONINFOW& version);
bool OSSupportsThemes();
