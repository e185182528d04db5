// oxhost: the stand-in host as a command-line program (see host/README.md).
#include <iostream>
#include <string>
#include <vector>

#include "host/oxhost/Run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status = oxhost::Run(args, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
