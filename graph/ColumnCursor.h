// A read position over one column of the result table, shared by the two
// column enumerators. The column's values are read in place and looked up at
// every call: the table may replace or grow the column while the cursor
// lives, and the cursor keeps the column record alive.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win32/errors.h"

namespace GUILib {

struct ColumnCursor {
  using Values = std::shared_ptr<const std::vector<float>>;

  Values values;               // null: an enumerator without data
  std::int64_t position = 0;   // absolute row, never below 0
  std::int64_t end = 0;        // rows at or after it are not delivered

  std::int64_t Length() const { return std::int64_t(values->size()); }

  // Copies up to n values from the position on; *read receives how many.
  HRESULT Next(std::int64_t n, float* dst, std::int64_t* read) {
    *read = 0;
    if (!values) return E_FAIL;
    if (n < 0) return E_INVALIDARG;
    const std::int64_t length = Length();
    if (position >= length || position >= end) return S_FALSE;
    const std::int64_t c = std::min(n, std::min(end, length) - position);
    if (c > 0 && !dst) return E_POINTER;
    std::copy_n(values->data() + position, c, dst);
    position += c;
    *read = c;
    return S_OK;
  }

  // Moves by n; a forward move stops at the nearer of the length and the end
  // (never going back when already beyond them), a backward one at row 0.
  HRESULT Skip(std::int64_t n, std::int64_t* skipped) {
    *skipped = 0;
    if (!values) return E_FAIL;
    std::int64_t target;
    if (n < 0) {
      target = position + std::max(n, -position);
    } else {
      const std::int64_t limit = std::max(position, std::min(end, Length()));
      target = n < limit - position ? position + n : limit;
    }
    *skipped = target - position;
    position = target;
    return S_OK;
  }
};

}  // namespace GUILib
