// What the framework's inner objects were asked, as lines for the tests
// ("doc.OnEvent 0x01020003"). Kept in order; taken and cleared by a test hook.
#pragma once

#include <string>

namespace nux {
void Log(const std::string& line);
// The lines so far, each ended by '\n'; clears them.
std::string TakeLog();
}  // namespace nux
