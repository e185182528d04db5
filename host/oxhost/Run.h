// One run of the host program, from its arguments to its exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace oxhost {

// args without the program's name. Prints the result table to out and every
// message to err, each message starting with "oxhost: ". Returns 0 on
// success, 1 for a failed run, 2 for a wrong command line. Output files are
// written only when everything before succeeded, each whole or not at all.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace oxhost
