// Class numbers for GUIDs: 0x0100 upward in the order of first request, each
// GUID keeping its number for the life of the process. Numbers at or above
// 0x8000 are the host's fixed ones and are never given out.
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "platform/win32/unknwn.h"

struct IWYKString;

namespace nux {

class IdRegistry {
 public:
  static constexpr WORD kFirst = 0x0100;
  static constexpr WORD kLimit = 0x8000;  // first number never given out

  // E_POINTER for null pointers; E_OUTOFMEMORY when every number is given out;
  // a refused request (see RefuseNext) answers E_FAIL and leaves *number alone.
  HRESULT GetClassNumber(const GUID* guid, WORD* number);
  // The number a GUID was given, without counting as a request; false when
  // it has none yet.
  bool Find(const GUID& guid, WORD* number);
  // E_INVALIDARG for a number not given out.
  HRESULT GetGuid(WORD number, GUID* guid);
  DWORD Count();
  // "{GUID}:n" for an id of a known class number, else "0xXXXXXXXX".
  HRESULT IdToText(DWORD id, IWYKString** text);
  HRESULT TextToId(IWYKString* text, DWORD* id);

  // For the tests: the next count requests fail; how many requests came.
  void RefuseNext(int count);
  int Requests();
  // For the tests: the next number given out (only ever raised).
  void SkipTo(WORD next);
  // For the tests: the next new GUID gets this number, whatever it is (as the
  // host's own fixed families have numbers at or above 0x8000).
  void ForceNext(WORD number);

 private:
  struct Less {
    bool operator()(const GUID& a, const GUID& b) const;
  };
  std::mutex lock_;
  std::map<GUID, WORD, Less> numbers_;
  std::vector<GUID> guids_;  // by number - kFirst
  std::map<WORD, GUID> forcedGuids_;
  WORD forced_ = 0;
  WORD next_ = kFirst;
  int refuse_ = 0;
  int requests_ = 0;
};

}  // namespace nux
