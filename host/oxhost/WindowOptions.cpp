/*
 * Turns the text of command-line values into fields of a WindowOptions. Each parser builds its
 * complete error text first and throws it as a UsageError from whichever check fails, so every
 * failure of one option reads the same. WindowNames is the one table of names: parsing matches
 * against it and the error text is built from it.
 */
#include "host/oxhost/WindowOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "host/oxhost/CommandLine.h"

namespace oxhost {

namespace {

constexpr int kMaxWindowSide = 10000;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char may hold.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

std::string NameList() {
  std::string list = "all";
  for (const std::string& n : WindowNames()) list += ", " + n;
  return list;
}

}  // namespace

const std::vector<std::string>& WindowNames() {
  static const std::vector<std::string> names = {"Log",      "Vol_VO2",  "Vol_VCO2",  "VCO2_VO2", "RER_Time",
                                                 "REE_Time", "VO2_Time", "VCO2_Time", "Vol_Time"};
  return names;
}

void ParseShow(WindowOptions& windows, const std::string& option, const std::string& value) {
  const std::string bad = option + " needs " + NameList() + " (or a list of names with commas), not \"" + value + "\"";
  if (Lower(value) == "all") {
    windows.showAll = true;
    return;
  }
  std::size_t at = 0;
  // Names gather here first, so a bad name late in the list throws with windows.show still
  // untouched.
  std::vector<std::string> names;
  for (;;) {
    const std::size_t comma = value.find(',', at);
    // For "log,VO2_time" the first comma is at 3, so the item is "log" and the search resumes at
    // 4; the second round finds no comma and takes the rest. An empty value or a trailing comma
    // gives an empty item, which matches no name and throws.
    const std::string item = value.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    auto it = std::find_if(WindowNames().begin(), WindowNames().end(),
                           [&](const std::string& n) { return Lower(n) == Lower(item); });
    if (it == WindowNames().end()) throw UsageError(bad);
    // Stores the table's spelling, not the user's, because ShowWindows builds message names from
    // it.
    if (std::find(names.begin(), names.end(), *it) == names.end()) names.push_back(*it);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  // Adds to what an earlier use of the option left, skipping names already there.
  for (const std::string& n : names)
    if (std::find(windows.show.begin(), windows.show.end(), n) == windows.show.end()) windows.show.push_back(n);
}

void ParseWindowSize(WindowOptions& windows, const std::string& option, const std::string& value) {
  const std::string bad = option + " needs a size WIDTHxHEIGHT from 1x1 to 10000x10000, not \"" + value + "\"";
  const std::size_t x = value.find_first_of("xX");
  if (x == std::string::npos) throw UsageError(bad);
  auto number = [&](const std::string& text) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character it cannot use, so comparing r.ptr with the end
    // refuses "600px" and the "2x3" left over from "1x2x3". A number too large for int comes back
    // through r.ec.
    if (text.empty() || r.ec != std::errc() || r.ptr != end || v < 1 || v > kMaxWindowSide) throw UsageError(bad);
    return v;
  };
  windows.width = number(value.substr(0, x));
  windows.height = number(value.substr(x + 1));
}

}  // namespace oxhost
