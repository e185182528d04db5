// Per-channel sample buffers read in step from several enumerators, so that
// index i of every buffer is the same sample position in the recording.
//
// Each buffer holds up to N samples. A channel that delivered more than the
// others keeps its surplus at the end of its buffer; `Held` counts only the
// samples present in every buffer.
#pragma once

#include <algorithm>

#include "foundation/Containers/CIArray.h"
#include "foundation/InterfacePtr.h"

template <class T, class Enum, int N>
class SyncBufferArray {
  static_assert(N > 0, "buffers need room");

 public:
  struct Buffer {
    explicit Buffer(Enum* e) : enumerator(e) {}
    ReleaseInterfacePtr<Enum> enumerator;  // one reference
    int cursor = 0;                        // index of the next free slot
    T samples[N];
  };

  SyncBufferArray() = default;
  SyncBufferArray(const SyncBufferArray&) = delete;
  SyncBufferArray& operator=(const SyncBufferArray&) = delete;

  // Appends a buffer for the enumerator (adds a reference). The array stays
  // aligned while every enumerator added stands where the first one did.
  void Add(Enum* enumerator) {
    int p = 0;
    enumerator->GetPosition(&p);
    if (list.GetCount() == 0) {
      position = p;
      aligned = true;
    } else {
      aligned = aligned && p == position;
    }
    list.Add(new Buffer(enumerator));
  }

  // Removes every buffer (releasing its enumerator) and forgets the positions.
  void Empty() {
    position = held = consumed = 0;
    aligned = false;
    list.RemoveAll();
  }

  // Reads new samples into the buffers; true when `Held` changed. Unaligned
  // enumerators are first moved to the first unconsumed position; nothing is
  // read until they all stand at the same place.
  bool Fill() {
    const unsigned count = list.GetCount();
    if (count == 0) return false;
    if (!aligned && !Align()) return false;

    if (held >= N) {
      held = consumed = 0;
      Rewind();
    } else if (restart) {
      Rewind();
    }
    restart = false;

    int newHeld = N;
    for (unsigned b = 0; b < count; ++b) {
      Buffer* buffer = list[b];
      const int room = N - buffer->cursor;
      if (room > 0) {
        int got = 0;
        buffer->enumerator->Next(room, buffer->samples + buffer->cursor, &got);
        buffer->cursor += std::clamp(got, 0, room);  // never trust a count beyond the room
      }
      newHeld = std::min(newHeld, buffer->cursor);
    }
    position += newHeld - held;
    const bool grew = newHeld != held;
    held = newHeld;
    return grew;
  }

  // Recording position that corresponds to buffer index Held().
  int Position() const { return position; }
  // Samples present in every buffer, 0..N.
  int Held() const { return held; }
  // Buffer index up to which the samples have been used, 0..Held().
  int Consumed() const { return consumed; }
  void SetConsumed(int index) { consumed = std::clamp(index, 0, held); }
  bool Aligned() const { return aligned; }
  unsigned Count() const { return list.GetCount(); }
  // The samples of buffer b (in the order added), or null.
  const T* Samples(unsigned b) const {
    const Buffer* buffer = list[b];
    return buffer ? buffer->samples : nullptr;
  }

 private:
  // Moves every enumerator to the first unconsumed position. False while
  // samples are partly consumed or the enumerators end up apart.
  bool Align() {
    if (consumed > 0 && consumed < held) return false;
    const int target = position + consumed - held;
    const unsigned count = list.GetCount();
    bool same = true;
    int first = 0;
    int lowest = 0;
    for (unsigned b = 0; b < count; ++b) {
      Enum* e = list[b]->enumerator.Get();
      int c = 0;
      e->GetPosition(&c);
      int k = 0;
      if (c != target) e->Skip(target - c, &k);
      const int reached = c + k;
      if (b == 0) {
        first = lowest = reached;
      } else {
        same = same && reached == first;
        lowest = std::min(lowest, reached);
      }
    }
    aligned = same;
    position = lowest;
    held = consumed = 0;
    restart = true;
    return aligned;
  }

  void Rewind() {
    for (unsigned b = 0; b < list.GetCount(); ++b) list[b]->cursor = 0;
  }

  int position = 0;
  int held = 0;
  int consumed = 0;
  CIArray<Buffer> list{0, 8, true, true};
  bool aligned = false;
  bool restart = false;
};
