// The compiled form of a resource script: a list of resources, each with its
// type, name, language and data bytes in the layout the run time reads back.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace oxrc {

// A resource type or name: a 16-bit number, or an upper-case wide text.
struct Id {
  bool isNumber = true;
  std::uint16_t number = 0;
  std::u32string text;
};

struct Resource {
  Id type;
  Id name;
  std::uint16_t language = 0;
  std::vector<unsigned char> data;
};

// A script error with the place it was found.
struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Well-known type numbers.
enum : std::uint16_t {
  kRtCursor = 1,
  kRtBitmap = 2,
  kRtIcon = 3,
  kRtMenu = 4,
  kRtDialog = 5,
  kRtString = 6,
  kRtRcData = 10,
  kRtGroupCursor = 12,
  kRtGroupIcon = 14,
  kRtVersion = 16,
};

// Appends a value in the machine's byte order; the compiler runs on the machine it builds for.
template <class T>
void Append(std::vector<unsigned char>& out, T value) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(&value);
  out.insert(out.end(), p, p + sizeof value);
}
inline void PadTo(std::vector<unsigned char>& out, std::size_t align) {
  while (out.size() % align) out.push_back(0);
}

}  // namespace oxrc
