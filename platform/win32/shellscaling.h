// The shell-scaling library, a built-in module "shcore.dll" (bound late by the
// module; declared here for the stand-ins and tests).
#pragma once

#include "platform/win32/windef.h"

enum MONITOR_DPI_TYPE { MDT_EFFECTIVE_DPI = 0, MDT_ANGULAR_DPI = 1, MDT_RAW_DPI = 2, MDT_DEFAULT = MDT_EFFECTIVE_DPI };

// The monitor's DPI from the display table; E_INVALIDARG for a stale handle or a
// null output. A test hook can make it fail (display_hooks.h).
HRESULT GetDpiForMonitor(HMONITOR monitor, MONITOR_DPI_TYPE type, UINT* dpiX, UINT* dpiY);
