// The module's windows in a run of the host program: opening them through the
// module's own show messages, and the files written of each open window.
#pragma once

#include "host/oxhost/OutputFiles.h"
#include "host/oxhost/Session.h"
#include "host/oxhost/ViewHost.h"
#include "host/oxhost/WindowOptions.h"

namespace oxhost {

// Sends "OxaventShowAllViews" or each "OxaventShowNAMEView". Throws
// SessionError when the module has no such message or does not take it.
void ShowWindows(Session& session, const WindowOptions& options);

// For every open window, in the order they were opened: its picture
// (DIR/TITLE.png), what its Copy put on the clipboard (DIR/TITLE.svg for a
// picture, DIR/TITLE.txt for text) and what its Print printed (DIR/TITLE.pdf).
// A window whose Copy or Print gives nothing writes no file for it. Throws
// SessionError when a window cannot be drawn.
void AddWindowOutputs(ViewHost& views, host::HostDocument& document, const WindowOptions& options,
                      OutputFiles& files);

// Makes the folders of the options that are missing.
void MakeWindowFolders(const WindowOptions& options);

}  // namespace oxhost
