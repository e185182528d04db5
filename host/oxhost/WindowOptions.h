// What the host program does with the module's windows: which it opens after
// the run (or, for sample, before sampling starts) and what it writes of each
// open window: a picture, what its Copy put on the clipboard, what its Print
// printed.
#pragma once

#include <string>
#include <vector>

namespace oxhost {

struct WindowOptions {
  bool showAll = false;
  std::vector<std::string> show;  // window names as the messages spell them ("Vol_VO2")
  std::string png;                // folders; empty: not written
  std::string copy;
  std::string print;
  std::string dataPad;            // a file: the data pad after the Log window's "Add to Data Pad"
  int width = 800;
  int height = 600;

  bool Any() const { return showAll || !show.empty(); }
};

// The window names --show takes, as the module's show messages spell them.
const std::vector<std::string>& WindowNames();
// "all" or NAME[,NAME...], names in any case. Throws UsageError naming the valid ones.
void ParseShow(WindowOptions& windows, const std::string& option, const std::string& value);
// WxH, each from 1 to 10000. Throws UsageError.
void ParseWindowSize(WindowOptions& windows, const std::string& option, const std::string& value);

}  // namespace oxhost
