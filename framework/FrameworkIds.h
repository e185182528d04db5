// Ids exchanged with the framework: (class number << 16) | n, where the class
// number is what the framework's id registry gives a GUID in this run. Each
// GUID's class number is asked for once per process and each id is built once;
// neither is ever stored across runs.
//
// A class number that cannot be had (registry missing or refusing) is not kept:
// the getters answer 0, which is no id (class numbers start at 0x0100), and the
// next call asks again.
#pragma once

#include <atomic>
#include <mutex>

#include "platform/win32/unknwn.h"
#include "public/OxaventPublic.h"

// The module's id families: its documents' (the module's class id) and its views'.
inline constexpr const GUID& GUID_OxaventDocObj = Oxavent::kOxaventClassId;
inline constexpr GUID GUID_OxaventViewObj = win32::GuidFromString("{2AEC2C28-9FD7-47E4-9CCC-7BE15BDF699C}");
// Host families the module builds ids in.
inline constexpr GUID kHostDocEvent = win32::GuidFromString("{3A7D80F0-59D6-11D3-80AE-005004AD3C53}");
inline constexpr GUID kHostCalibrationEvent = win32::GuidFromString("{4EC14960-9464-11D2-B7E7-008048C36FE8}");
inline constexpr GUID kHostChannelEvent = win32::GuidFromString("{41E725D4-917C-4ED4-93E7-84481BAFC360}");
inline constexpr GUID kHostDataPadFamily = win32::GuidFromString("{F27F875B-433B-4938-874D-D5142ED9D97B}");
inline constexpr GUID kHostFrameworkServices = win32::GuidFromString("{C203FC30-7AAA-11D3-80B9-005004AD3C53}");

// An id getter as event tables keep it.
using NUXIdGetter = DWORD (*)();

namespace WYKCOM::detail {
// The registry's class number for the GUID, or 0 when it can't be had.
WORD FetchClassNumber(const GUID& guid);
}  // namespace WYKCOM::detail

// The class number of *G, fetched once per process (the fetch is serialised).
template <const GUID* G>
class NUXClassNumber {
 public:
  static WORD Get() {
    if (WORD n = Cache().load(std::memory_order_acquire)) return n;
    std::lock_guard<std::mutex> lock(Mutex());
    WORD n = Cache().load(std::memory_order_relaxed);
    if (!n) {
      n = WYKCOM::detail::FetchClassNumber(*G);
      if (n) Cache().store(n, std::memory_order_release);
    }
    return n;
  }

 private:
  static std::atomic<WORD>& Cache() {
    static std::atomic<WORD> cache{0};
    return cache;
  }
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
};

// (class number of *G << 16) | N, built once; Family keeps the statics of two
// families over one GUID apart.
template <class Family, const GUID* G, DWORD N>
class NUXIdGetterT {
  static_assert(N <= 0xFFFF, "the small number of an id is 16 bits");

 public:
  // The id, 0 while the class number can't be had.
  static DWORD Get() {
    if (DWORD id = Cache().load(std::memory_order_acquire)) return id;
    DWORD cn = NUXClassNumber<G>::Get();
    if (!cn) return 0;
    DWORD id = (cn << 16) | N;
    Cache().store(id, std::memory_order_release);
    return id;
  }
  // The same, also written to *out when it is given.
  static DWORD GetId(DWORD* out) {
    DWORD id = Get();
    if (out) *out = id;
    return id;
  }

 private:
  static std::atomic<DWORD>& Cache() {
    static std::atomic<DWORD> cache{0};
    return cache;
  }
};

struct NUXMsgIdFamily;
struct NUXDocObjIdFamily;
struct NUXViewIdFamily;
struct NUXHostIdFamily;

// Automation message ids.
template <const GUID* G, DWORD N>
class MsgIdClass : public NUXIdGetterT<NUXMsgIdFamily, G, N> {};
// The document's observer event and menu command ids.
template <DWORD N, const GUID* G = &GUID_OxaventDocObj>
class DocObjIdClass : public NUXIdGetterT<NUXDocObjIdFamily, G, N> {};
// View class ids and the views' observer event.
template <DWORD N, const GUID* G = &GUID_OxaventViewObj>
class ViewObjIdClass : public NUXIdGetterT<NUXViewIdFamily, G, N> {};
// Ids of the host's families.
template <const GUID* G, DWORD N>
class HostIdClass : public NUXIdGetterT<NUXHostIdFamily, G, N> {};

// A fixed id, given as a constant rather than through the registry.
template <DWORD Id>
class FixedIdClass {
 public:
  static DWORD Get() { return Id; }
  static DWORD GetId(DWORD* out) {
    if (out) *out = Id;
    return Id;
  }
};
