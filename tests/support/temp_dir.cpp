// Every test program gets a temporary folder of its own (what ::testing::TempDir()
// answers), so suites running side by side never share a file name. A child
// process re-run from a test inherits its parent's folder; only the process that
// made the folder removes it.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct OwnTempDir {
  std::string path;
  pid_t owner = 0;

  OwnTempDir() {
    if (std::getenv("OX_TEST_TMPDIR_OWNED")) return;  // a child: keep the parent's folder
    std::string base = std::filesystem::temp_directory_path().string() + "/oxtest-XXXXXX";
    if (!mkdtemp(base.data())) return;
    path = base;
    owner = getpid();
    setenv("TEST_TMPDIR", (path + "/").c_str(), 1);
    setenv("OX_TEST_TMPDIR_OWNED", "1", 1);
  }
  ~OwnTempDir() {
    if (path.empty() || getpid() != owner) return;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

OwnTempDir g_tempDir;

}  // namespace
