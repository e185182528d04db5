/*
 * Queues file contents in memory and writes them in two passes. Commit writes one temporary per
 * queued file, then renames them in the same order, so temps[i] belongs to files_[i].
 */
#include "host/oxhost/OutputFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace oxhost {

namespace fs = std::filesystem;

void OutputFiles::Add(fs::path path, std::string content) { files_.push_back({std::move(path), std::move(content)}); }

void OutputFiles::Commit() {
  std::vector<fs::path> temps;
  auto dropAll = [&temps] {
    std::error_code ec;
    for (const fs::path& t : temps) fs::remove(t, ec);
  };
  for (const File& f : files_) {
    fs::path temp = f.path;
    // Staying in the target's folder keeps the rename within one file system; process 1234 writes
    // out.csv as out.csv.partial-1234.
    temp += ".partial-" + std::to_string(::getpid());
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      // Read before dropAll, whose removals may change errno.
      const std::string reason = std::strerror(errno);
      dropAll();
      throw std::runtime_error(f.path.string() + ": cannot write: " + reason);
    }
    temps.push_back(temp);
    out.write(f.content.data(), std::streamsize(f.content.size()));
    out.close();
    // Checked after close, since buffered bytes may fail only when flushed.
    if (!out) {
      dropAll();
      throw std::runtime_error(f.path.string() + ": cannot write");
    }
  }
  for (std::size_t i = 0; i < files_.size(); ++i) {
    std::error_code ec;
    fs::rename(temps[i], files_[i].path, ec);
    if (ec) {
      // Temporaries before i are already renamed; the rest are removed.
      temps.erase(temps.begin(), temps.begin() + std::ptrdiff_t(i));
      dropAll();
      throw std::runtime_error(files_[i].path.string() + ": cannot write: " + ec.message());
    }
  }
  files_.clear();
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ea, eb;
  // equivalent needs existing files; otherwise the normalised paths are compared.
  if (fs::exists(a, ea) && fs::exists(b, eb)) return fs::equivalent(a, b, ea);
  const fs::path ca = fs::weakly_canonical(fs::absolute(a, ea), ea);
  const fs::path cb = fs::weakly_canonical(fs::absolute(b, eb), eb);
  return ca == cb;
}

}  // namespace oxhost
