/*
 * Prints the resources as C++ source text: one byte array per resource, then a table of entries,
 * then the registration of that table. An entry refers to its array by the index in the name
 * kData, so both loops must walk the vector in the same order.
 */
#include "tools/rc/emit.h"

#include <cstdio>

namespace oxrc {

namespace {
std::string WideLiteral(const std::u32string& s) {
  std::string out = "L\"";
  for (char32_t c : s) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[16];
      // The eight digits of \U are a fixed length, so a following character such as A cannot be
      // taken into the escape as it could after \x. U+00E9 becomes \U000000E9.
      std::snprintf(buf, sizeof buf, "\\U%08X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out + "\"";
}
// Fills two fields of an entry; a null pointer in the first marks a number.
std::string IdFields(const Id& id) {
  return id.isNumber ? "nullptr, " + std::to_string(id.number) : WideLiteral(id.text) + ", 0";
}
}  // namespace

void Emit(std::ostream& out, const std::vector<Resource>& resources, const std::string& scriptName,
          bool forExecutable) {
  out << "// Compiled from " << scriptName << " by the resource compiler; not to be edited.\n"
      << "#include \"platform/win32/resource_table.h\"\n\nnamespace {\n\n";
  for (std::size_t i = 0; i < resources.size(); ++i) {
    const auto& d = resources[i].data;
    out << "alignas(8) const unsigned char kData" << i << "[] = {";
    // C++ has no arrays of length zero, so empty data gets one filler byte while its entry still
    // says size 0.
    if (d.empty()) out << "0";
    for (std::size_t k = 0; k < d.size(); ++k) {
      if (k % 24 == 0) out << "\n ";
      out << ' ' << static_cast<unsigned>(d[k]) << ',';
    }
    out << "\n};\n";
  }
  out << "\nconst win32::resources::Entry kEntries[] = {\n";
  for (std::size_t i = 0; i < resources.size(); ++i) {
    const auto& r = resources[i];
    out << "  {" << IdFields(r.type) << ", " << IdFields(r.name) << ", " << r.language << ", kData" << i << ", "
        << r.data.size() << "},\n";
  }
  // A filler again, for an empty table; the count written below stays 0.
  if (resources.empty()) out << "  {nullptr, 0, nullptr, 0, 0, nullptr, 0},\n";
  out << "};\n\n"
      << "const win32::resources::Table kTable{kEntries, " << resources.size() << "};\n"
      << "const win32::resources::Registration kRegistration(&kTable, "
      << (forExecutable ? "win32::resources::Owner::Executable" : "win32::resources::Owner::ThisBinary")
      << ");\n\n}  // namespace\n";
}

}  // namespace oxrc
