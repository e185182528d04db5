// The run's settings options applied through the module's settings dialog, as
// a user would apply them: the Settings command opens the dialog, each page
// that holds a given option is chosen by its tab, each value is typed into its
// field (the humidity in percent, as the page shows it), each choice is picked
// from its list, and OK closes the dialog (a question the pages ask takes the
// message box answer the run gives).
#pragma once

#include <filesystem>

#include "host/oxhost/CommandLine.h"
#include "host/oxhost/OutputFiles.h"
#include "host/oxhost/Session.h"

namespace oxhost {

// Throws UsageError for an option no page edits, a field the page has disabled
// for the chosen set-up, or a value the dialog refuses (with the page's own
// message). With a picture folder, every page is shown and written, as it looks
// after typing, as <folder>/<tab title>.png into files.
void ApplySettingsThroughDialog(Session& session, const SettingsOptions& settings,
                                const std::filesystem::path& pictureFolder, OutputFiles& files);

}  // namespace oxhost
