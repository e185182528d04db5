// Umbrella header of the Windows stand-in.
#pragma once

#include "platform/win32/types.h"
#include "platform/win32/errors.h"
#include "platform/win32/guid.h"
#include "platform/win32/interlocked.h"
#include "platform/win32/synch.h"
#include "platform/win32/unknwn.h"
#include "platform/win32/com.h"
#include "platform/win32/oleauto.h"
#include "platform/win32/codepage.h"
#include "platform/win32/windef.h"
#include "platform/win32/sysparams.h"
#include "platform/win32/wingdi.h"
