// A table cell as one 64-bit value: the column in the high 32 bits, the row in
// the low 32 bits. Row 0 is the header row.
#pragma once

#include <cstdint>

using PackedCell = std::uint64_t;

constexpr PackedCell MakePackedCell(std::uint32_t column, std::uint32_t row) {
  return (PackedCell(column) << 32) | row;
}
constexpr std::uint32_t PackedCellColumn(PackedCell cell) { return std::uint32_t(cell >> 32); }
constexpr std::uint32_t PackedCellRow(PackedCell cell) { return std::uint32_t(cell); }
