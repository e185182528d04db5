// Writes the resources as a C++ source: the data, a table of entries and one
// static registration that hands the table to the platform when the binary that
// holds it is loaded (and takes it back when it is unloaded).
#pragma once

#include <ostream>
#include <string>

#include "tools/rc/script.h"

namespace oxrc {
// forExecutable: register under the running executable (module handle null)
// instead of the binary that holds the data.
void Emit(std::ostream& out, const std::vector<Resource>& resources, const std::string& scriptName,
          bool forExecutable);
}
