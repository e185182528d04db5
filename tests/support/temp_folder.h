// A folder of its own for one test, under the test program's temporary folder
// (see temp_dir.cpp), named after the running test and removed when it goes;
// and the whole-file reads and writes the tests around files need.
//
//   oxtest::TempFolder folder;
//   oxtest::WriteFile(folder / "a.csv", "1,2\n");
#pragma once

#include <filesystem>
#include <string>

namespace oxtest {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The file's bytes; empty when it can't be read.
std::string ReadFile(const std::filesystem::path& path);
// Replaces the file with the bytes.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace oxtest
