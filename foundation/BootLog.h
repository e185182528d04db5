// The start-up log: lines on the standard error stream that the host collects
// while it loads its extensions.
#pragma once

#include "foundation/WYKString.h"

namespace WYK {

// Writes "WYKBOOTLOG: ", `text` and a line end as UTF-8 in one write, and
// flushes. All wide log text goes through here, so the error stream keeps one
// (narrow) orientation.
void WriteBootLogLine(const String& text);

}  // namespace WYK
