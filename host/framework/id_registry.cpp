/*
 * Gives GUIDs 16-bit numbers and turns ids, which carry such a number in their high half, into
 * text and back. GetClassNumber is the one place that assigns numbers: it fills numbers_ for
 * lookup by GUID and guids_ or forcedGuids_ for the way back, so the two directions must change
 * together. The tables are shared under lock_, a non-recursive mutex, so a method holding it must
 * not call another that takes it.
 */
#include "host/framework/id_registry.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>

#include "host/services/HostString.h"

namespace nux {

bool IdRegistry::Less::operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }

bool IdRegistry::Find(const GUID& guid, WORD* number) {
  std::lock_guard<std::mutex> g(lock_);
  auto it = numbers_.find(guid);
  if (it == numbers_.end()) return false;
  *number = it->second;
  return true;
}

HRESULT IdRegistry::GetClassNumber(const GUID* guid, WORD* number) {
  if (!guid || !number) return E_POINTER;
  std::lock_guard<std::mutex> g(lock_);
  ++requests_;
  // Refusal comes before the lookup, so even a GUID that has its number is refused, and a forced
  // number stays pending.
  if (refuse_ > 0) {
    --refuse_;
    return E_FAIL;
  }
  auto it = numbers_.find(*guid);
  if (it != numbers_.end()) {
    *number = it->second;
    return S_OK;
  }
  // Zero means nothing is forced. The number may lie outside the range guids_ indexes, hence its
  // own map, and next_ does not move.
  if (forced_) {
    *number = std::exchange(forced_, WORD(0));
    numbers_.emplace(*guid, *number);
    forcedGuids_[*number] = *guid;
    return S_OK;
  }
  if (next_ >= kLimit) return E_OUTOFMEMORY;
  // Numbers passed over by SkipTo get GUID_NULL fillers, so that the index stays number - kFirst:
  // after SkipTo(0x0103) on a fresh registry, slots 0 to 2 are fillers and the GUID lands in slot
  // 3.
  WORD n = next_++;
  while (guids_.size() < size_t(n - kFirst)) guids_.push_back(GUID_NULL);
  guids_.push_back(*guid);
  numbers_.emplace(*guid, n);
  *number = n;
  return S_OK;
}

HRESULT IdRegistry::GetGuid(WORD number, GUID* guid) {
  if (!guid) return E_POINTER;
  std::lock_guard<std::mutex> g(lock_);
  auto forced = forcedGuids_.find(number);
  if (forced != forcedGuids_.end()) {
    *guid = forced->second;
    return S_OK;
  }
  if (number < kFirst || size_t(number - kFirst) >= guids_.size()) return E_INVALIDARG;
  const GUID& found = guids_[number - kFirst];
  // A filler slot stands for a number that was skipped.
  if (IsEqualGUID(found, GUID_NULL)) return E_INVALIDARG;
  *guid = found;
  return S_OK;
}

DWORD IdRegistry::Count() {
  std::lock_guard<std::mutex> g(lock_);
  return DWORD(numbers_.size());
}

HRESULT IdRegistry::IdToText(DWORD id, IWYKString** text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  GUID guid{};
  wchar_t buffer[64];
  // GetGuid locks for itself. With a known class 0x0100, id 0x01000005 becomes the GUID in braces
  // followed by ":5".
  if (SUCCEEDED(GetGuid(WORD(id >> 16), &guid))) {
    std::swprintf(buffer, 64, L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}:%u", unsigned(guid.Data1),
                  unsigned(guid.Data2), unsigned(guid.Data3), guid.Data4[0], guid.Data4[1], guid.Data4[2],
                  guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7], unsigned(id & 0xFFFF));
  } else {
    std::swprintf(buffer, 64, L"0x%08X", unsigned(id));
  }
  *text = host::HostStringRep::Create(buffer);
  return *text ? S_OK : E_OUTOFMEMORY;
}

HRESULT IdRegistry::TextToId(IWYKString* text, DWORD* id) {
  if (!text || !id) return E_POINTER;
  *id = 0;
  int count = 0;
  int size = 0;
  if (FAILED(text->GetLengthAndCharSize(&count, &size)) || size != int(sizeof(wchar_t)) || count <= 0 ||
      count > 60)
    return E_INVALIDARG;
  std::wstring s(text->GetChars(), size_t(count));
  unsigned value = 0;
  if (s.size() == 10 && s.compare(0, 2, L"0x") == 0) {
    if (std::swscanf(s.c_str(), L"0x%8X", &value) != 1) return E_INVALIDARG;
    *id = value;
    return S_OK;
  }
  size_t colon = s.find(L"}:");
  // A braced GUID takes 38 characters, so its closing brace must be at index 37 and the decimal
  // part starts at 39.
  if (s.empty() || s[0] != L'{' || colon != 37) return E_INVALIDARG;
  GUID guid{};
  try {
    std::string narrow(s.begin(), s.begin() + 38);
    guid = win32::GuidFromString(narrow.c_str());
  } catch (...) {
    return E_INVALIDARG;
  }
  // A larger value would spill into the class number in the high half.
  if (std::swscanf(s.c_str() + colon + 2, L"%u", &value) != 1 || value > 0xFFFF) return E_INVALIDARG;
  std::lock_guard<std::mutex> g(lock_);
  // Only looks up: a GUID without a number is an error here and is not given one.
  auto it = numbers_.find(guid);
  if (it == numbers_.end()) return E_INVALIDARG;
  *id = (DWORD(it->second) << 16) | value;
  return S_OK;
}

void IdRegistry::RefuseNext(int count) {
  std::lock_guard<std::mutex> g(lock_);
  refuse_ = count;
}

int IdRegistry::Requests() {
  std::lock_guard<std::mutex> g(lock_);
  return requests_;
}

void IdRegistry::ForceNext(WORD number) {
  std::lock_guard<std::mutex> g(lock_);
  forced_ = number;
}

void IdRegistry::SkipTo(WORD next) {
  std::lock_guard<std::mutex> g(lock_);
  if (next > next_) next_ = next;
}

}  // namespace nux
