/*
 * Answers version queries by walking a tree of nodes in place. The root is read first, then each
 * backslash-separated part of the path is looked up by key among the current node's children,
 * which becomes the current node. Each child is checked against the end of its parent before use.
 * The result points into the caller's block, so it is valid only as long as that block.
 */
#include "platform/win32/fileversion.h"

#include <cstring>
#include <cwchar>
#include <string>

namespace {

struct Node {
  const unsigned char* base;
  WORD length;
  WORD valueLength;
  WORD type;
  const wchar_t* key;
  const unsigned char* value;
  const unsigned char* children;
};

// Rounds up to a multiple of 4: 5 becomes 8, 8 stays 8. Callers round offsets from the node's
// start, not addresses.
size_t Align4(size_t n) { return (n + 3) & ~size_t(3); }

// Reads the node at p within [p, limit); false when it does not fit.
bool ReadNode(const unsigned char* p, const unsigned char* limit, Node& n) {
  if (limit - p < 8) return false;
  std::memcpy(&n.length, p, 2);
  std::memcpy(&n.valueLength, p + 2, 2);
  std::memcpy(&n.type, p + 4, 2);
  // The minimum of 8 also keeps the sibling scan moving, since it steps by this length.
  if (n.length < 8 || n.length > limit - p) return false;
  const unsigned char* end = p + n.length;
  n.base = p;
  n.key = reinterpret_cast<const wchar_t*>(p + 8);
  const wchar_t* k = n.key;
  while (reinterpret_cast<const unsigned char*>(k + 1) <= end && *k) ++k;
  if (reinterpret_cast<const unsigned char*>(k + 1) > end) return false;
  n.value = p + Align4(size_t(reinterpret_cast<const unsigned char*>(k + 1) - p));
  // A text's length is in characters: with a 4-byte wchar_t, 6 characters take 24 bytes.
  size_t valueBytes = n.type == 1 ? size_t(n.valueLength) * sizeof(wchar_t) : n.valueLength;
  if (n.value + valueBytes > end) return false;
  n.children = p + Align4(size_t(n.value + valueBytes - p));
  return true;
}

bool KeyEquals(const wchar_t* a, const std::wstring& b) {
  size_t i = 0;
  for (; a[i] && i < b.size(); ++i) {
    wchar_t x = a[i], y = b[i];
    if (x >= L'a' && x <= L'z') x = wchar_t(x - 32);
    if (y >= L'a' && y <= L'z') y = wchar_t(y - 32);
    if (x != y) return false;
  }
  // Both must end together, so a mere prefix does not match.
  return !a[i] && i == b.size();
}

}  // namespace

BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* buffer, PUINT length) {
  if (!block || !subBlock || !buffer) return FALSE;
  *buffer = nullptr;
  if (length) *length = 0;
  const auto* start = static_cast<const unsigned char*>(block);
  WORD total = 0;
  std::memcpy(&total, start, 2);
  Node node;
  if (!ReadNode(start, start + total, node)) return FALSE;
  std::wstring path = subBlock;
  size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == L'\\') ++i;
    if (i >= path.size()) break;
    size_t j = path.find(L'\\', i);
    std::wstring part = path.substr(i, j == std::wstring::npos ? std::wstring::npos : j - i);
    i = j == std::wstring::npos ? path.size() : j;
    const unsigned char* end = node.base + node.length;
    const unsigned char* c = node.children;
    bool found = false;
    Node child;
    while (c < end && ReadNode(c, end, child)) {
      if (KeyEquals(child.key, part)) {
        found = true;
        break;
      }
      c += Align4(child.length);
    }
    if (!found) return FALSE;
    node = child;
  }
  // A node that is found but holds no value fails like a missing one, with *buffer null.
  if (node.valueLength == 0) return FALSE;
  *buffer = const_cast<unsigned char*>(node.value);
  if (length) *length = node.valueLength;
  return TRUE;
}
