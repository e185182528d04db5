// The files a run writes, replaced together at its end: each content goes to
// a new file beside its path first, and only when every one of them is
// written are they renamed over their paths. A failure removes what was
// written and leaves the old files as they were.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace oxhost {

class OutputFiles {
 public:
  void Add(std::filesystem::path path, std::string content);
  // Throws std::runtime_error naming the file that could not be written.
  void Commit();

 private:
  struct File {
    std::filesystem::path path;
    std::string content;
  };
  std::vector<File> files_;
};

// Whether two paths name the same file (also when neither exists yet).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace oxhost
