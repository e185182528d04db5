// Global memory blocks, all of them movable underneath: the handle is a record
// that owns the bytes, so a block can grow without the handle changing.
#include "platform/win32/globalmem.h"

#include <cstring>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/win32/errors.h"

namespace {
// Hands out zero-filled memory blocks through handles that are really Block pointers. Allocation
// enters each pointer in one set, and the other calls look it up there under g_mutex before
// touching it, so a handle outside the set gets a failure result instead of being dereferenced.
struct Block {
  std::vector<BYTE> bytes;
  int locks = 0;
};
std::mutex g_mutex;
std::unordered_set<Block*>& Blocks() {
  // Never deleted, so handles stay usable while other static objects are destroyed at exit.
  static auto* blocks = new std::unordered_set<Block*>;
  return *blocks;
}
Block* Find(HGLOBAL h) {
  auto* b = static_cast<Block*>(h);
  return b && Blocks().count(b) ? b : nullptr;
}
}  // namespace

HGLOBAL GlobalAlloc(UINT, SIZE_T bytes) {
  auto* b = new Block;
  try {
    b->bytes.assign(bytes, 0);  // always zeroed
  } catch (const std::bad_alloc&) {
    delete b;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard<std::mutex> g(g_mutex);
  Blocks().insert(b);
  return b;
}

HGLOBAL GlobalReAlloc(HGLOBAL h, SIZE_T bytes, UINT) {
  std::lock_guard<std::mutex> g(g_mutex);
  Block* b = Find(h);
  if (!b) return nullptr;
  try {
    // Growing can move the bytes, so a pointer from an earlier GlobalLock has to be fetched again.
    b->bytes.resize(bytes, 0);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return h;
}

LPVOID GlobalLock(HGLOBAL h) {
  std::lock_guard<std::mutex> g(g_mutex);
  Block* b = Find(h);
  if (!b) return nullptr;
  ++b->locks;
  // data() of an empty vector may be null, which callers would take for a bad handle.
  static BYTE empty;
  return b->bytes.empty() ? &empty : b->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL h) {
  std::lock_guard<std::mutex> g(g_mutex);
  Block* b = Find(h);
  if (!b || b->locks == 0) return FALSE;
  // After two locks, the first unlock returns TRUE and the second FALSE.
  return --b->locks > 0;
}

SIZE_T GlobalSize(HGLOBAL h) {
  std::lock_guard<std::mutex> g(g_mutex);
  Block* b = Find(h);
  return b ? b->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  std::lock_guard<std::mutex> g(g_mutex);
  Block* b = Find(h);
  if (!b) return h;
  Blocks().erase(b);
  delete b;
  return nullptr;
}
