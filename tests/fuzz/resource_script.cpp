// The resource compiler over a script: it compiles or fails with an error
// that names the file and line; nothing else may escape (no library error, no
// exhausted memory or stack).
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/fuzz/FuzzCheck.h"
#include "tools/rc/emit.h"
#include "tools/rc/lexer.h"
#include "tools/rc/parser.h"

namespace {

// The script's folder: empty, so file resources and includes named relative
// to it are not found; removed at exit.
struct ScriptFolder {
  std::filesystem::path path;
  ScriptFolder() {
    path = std::filesystem::temp_directory_path() / ("oxrc-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
  }
  ~ScriptFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScriptFolder folder;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path name = folder.path / "input.rc";
  try {
    oxrc::Lexer lexer(text, name, {});
    oxrc::Parser parser(lexer, name.parent_path());
    const std::vector<oxrc::Resource> resources = parser.Parse();
    std::ostringstream out;
    oxrc::Emit(out, resources, "input.rc", false);
  } catch (const oxrc::Error& e) {
    const std::string what = e.what();
    FUZZ_CHECK(what.rfind(name.string() + ":", 0) == 0);
  }
  return 0;
}
