// oxrc: compiles a resource script into a C++ source.
//   oxrc [-I dir]... [--executable] -o out.cpp [-d out.d] script.rc
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/rc/emit.h"
#include "tools/rc/lexer.h"
#include "tools/rc/parser.h"

// Returns 2 for a bad command line, 1 when reading, compiling or writing throws, and 0 on success.
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> includes;
  std::string out, dep, script;
  bool forExecutable = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option that needs a value matches only when one follows, so a trailing -I or -o ends in
    // the unknown-argument branch.
    if (a == "-I" && i + 1 < argc) includes.emplace_back(argv[++i]);
    else if (a.rfind("-I", 0) == 0 && a.size() > 2) includes.emplace_back(a.substr(2));
    else if (a == "-o" && i + 1 < argc) out = argv[++i];
    else if (a == "-d" && i + 1 < argc) dep = argv[++i];
    else if (a == "--executable") forExecutable = true;
    else if (!a.empty() && a[0] != '-' && script.empty()) script = a;
    else {
      std::cerr << "oxrc: unknown argument " << a << "\n";
      return 2;
    }
  }
  if (script.empty() || out.empty()) {
    std::cerr << "usage: oxrc [-I dir]... [--executable] -o out.cpp [-d out.d] script.rc\n";
    return 2;
  }
  try {
    oxrc::Lexer lexer(script, includes);
    oxrc::Parser parser(lexer, fs::path(script).parent_path());
    auto resources = parser.Parse();
    // Written under a temporary name first, so an exception while emitting leaves an existing
    // output as it was; the inner scope closes the stream before the rename.
    std::string tmp = out + ".tmp";
    {
      std::ofstream o(tmp, std::ios::binary);
      oxrc::Emit(o, resources, fs::path(script).filename().string(), forExecutable);
      if (!o) throw oxrc::Error("cannot write " + out);
    }
    fs::rename(tmp, out);
    if (!dep.empty()) {
      // A make-style rule: the output depends on the files the lexer read, one per continued line
      // with an absolute path.
      std::ofstream d(dep);
      d << out << ":";
      for (auto& f : lexer.Files()) d << " \\\n  " << fs::absolute(f).string();
      d << "\n";
    }
  } catch (const std::exception& e) {
    std::cerr << "oxrc: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
