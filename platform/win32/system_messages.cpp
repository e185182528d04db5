/*
 * Finds the text for a numeric system code in two layers: a map of overrides that tests can fill,
 * then a constant table of built-in texts. SystemMessage asks the overrides first, so a test can
 * replace a built-in text or give one to a code the table lacks. A failure HRESULT that wraps a
 * Win32 error falls back to the entry of the plain error number. The mutex guards only the
 * overrides; the table does not change once it is built.
 */
#include "platform/win32/system_messages.h"

#include <map>
#include <mutex>

#include "platform/win32/errors.h"
#include "platform/win32/testhooks/message_hooks.h"

namespace {

// Worded for this platform; only the codes the module and its host meet.
const std::map<DWORD, const wchar_t*>& Table() {
  // Built on the first call, which C++ makes thread-safe for a local static, and only read
  // afterwards. The casts turn the signed HRESULT constants into the unsigned key type, so E_FAIL
  // is found under 0x80004005. Entries carry no line end, because SystemMessage appends it.
  static const std::map<DWORD, const wchar_t*> table = {
      {0, L"The operation completed successfully."},
      {1, L"Incorrect function."},
      {2, L"The system cannot find the file specified."},
      {3, L"The system cannot find the path specified."},
      {5, L"Access is denied."},
      {6, L"The handle is invalid."},
      {8, L"Not enough memory is available to process this command."},
      {14, L"Not enough memory is available to complete this operation."},
      {87, L"The parameter is incorrect."},
      {122, L"The data area passed to a system call is too small."},
      {126, L"The specified module could not be found."},
      {127, L"The specified procedure could not be found."},
      {1004, L"Invalid flags."},
      {1113, L"No mapping for the Unicode character exists in the target multi-byte code page."},
      {1114, L"A library's initialisation routine failed."},
      {1150, L"The program needs a newer version of the system."},
      {1223, L"The operation was cancelled by the user."},
      {1400, L"Invalid window handle."},
      {1407, L"Cannot find the window class."},
      {1410, L"The class already exists."},
      {1411, L"The class does not exist."},
      {1812, L"The specified image file does not contain a resource section."},
      {1813, L"The specified resource type cannot be found in the image file."},
      {1814, L"The specified resource name cannot be found in the image file."},
      {1815, L"The specified resource language ID cannot be found in the image file."},
      {DWORD(E_UNEXPECTED), L"Unexpected failure."},
      {DWORD(E_NOTIMPL), L"Not implemented."},
      {DWORD(E_NOINTERFACE), L"No such interface supported."},
      {DWORD(E_POINTER), L"Invalid pointer."},
      {DWORD(E_ABORT), L"Operation aborted."},
      {DWORD(E_FAIL), L"Unspecified error."},
      {DWORD(E_PENDING), L"The data necessary to complete this operation is not yet available."},
      {DWORD(E_BOUNDS), L"The operation attempted to access data outside the valid range."},
      {DWORD(CLASS_E_NOAGGREGATION), L"Class does not support aggregation."},
      {DWORD(CLASS_E_CLASSNOTAVAILABLE), L"The class factory cannot supply the requested class."},
      {DWORD(REGDB_E_CLASSNOTREG), L"Class not registered."},
      {DWORD(CO_E_NOTINITIALIZED), L"The COM library has not been initialised."},
      {DWORD(CO_E_ALREADYINITIALIZED), L"The COM library is already initialised."},
      {DWORD(CO_E_OBJNOTREG), L"The object is not registered."},
      {DWORD(RPC_E_CHANGED_MODE), L"The threading mode cannot be changed after it has been set."},
      {DWORD(DISP_E_UNKNOWNINTERFACE), L"Unknown interface."},
      {DWORD(DISP_E_MEMBERNOTFOUND), L"Member not found."},
      {DWORD(DISP_E_PARAMNOTFOUND), L"Parameter not found."},
      {DWORD(DISP_E_TYPEMISMATCH), L"Type mismatch."},
      {DWORD(DISP_E_UNKNOWNNAME), L"Unknown name."},
      {DWORD(DISP_E_NONAMEDARGS), L"No named arguments."},
      {DWORD(DISP_E_BADVARTYPE), L"Bad variable type."},
      {DWORD(DISP_E_EXCEPTION), L"Exception occurred."},
      {DWORD(DISP_E_OVERFLOW), L"Out of present range."},
      {DWORD(DISP_E_BADINDEX), L"Invalid index."},
      {DWORD(DISP_E_BADPARAMCOUNT), L"Invalid number of parameters."},
      {DWORD(DISP_E_PARAMNOTOPTIONAL), L"Parameter not optional."},
      {DWORD(STG_E_INVALIDFUNCTION), L"Unable to perform requested operation."},
      {DWORD(STG_E_FILENOTFOUND), L"The file could not be found."},
      {DWORD(STG_E_INSUFFICIENTMEMORY), L"There is insufficient memory available to complete the operation."},
      {DWORD(STG_E_INVALIDPOINTER), L"Invalid pointer error."},
      {DWORD(STG_E_WRITEFAULT), L"A disk error occurred during a write operation."},
      {DWORD(STG_E_READFAULT), L"A disk error occurred during a read operation."},
      {DWORD(STG_E_INVALIDPARAMETER), L"Invalid parameter error."},
      {DWORD(STG_E_INVALIDHEADER), L"The file is not a valid stored document."},
      {DWORD(STG_E_UNKNOWN), L"An unexpected error occurred while storing the data."},
      {DWORD(STG_E_OLDFORMAT), L"The stored data was written in an older format."},
      {DWORD(STG_E_OLDDLL), L"The stored data was written by a newer version of the program."},
  };
  return table;
}

// Held for every access to g_overrides.
std::mutex g_lock;
// Entries last until ResetSystemMessages, so a text set in one test would otherwise show up in the
// next.
std::map<DWORD, std::wstring> g_overrides;

}  // namespace

namespace win32::detail {
std::optional<std::wstring> SystemMessage(DWORD code) {
  {
    // The inner block releases the lock before the table lookup, which does not need it.
    std::lock_guard<std::mutex> g(g_lock);
    auto o = g_overrides.find(code);
    // An override is returned exactly as it was set, with no CR LF added, and an empty one still
    // counts as found. The copy is made while the lock is held, so a later change of the map
    // cannot affect it.
    if (o != g_overrides.end()) return o->second;
  }
  auto it = Table().find(code);
  // The exact code is tried first, so an HRESULT with its own entry keeps its own text. Otherwise
  // 0x80070005 has the Win32 facility and the failure bit, and its low 16 bits give 5, "Access is
  // denied." Without the failure bit, 0x00070005 stays unknown. This second lookup reads only the
  // table: an override set for 5 does not apply to 0x80070005.
  if (it == Table().end() && HRESULT_FACILITY(code) == FACILITY_WIN32 && (code & 0x80000000u))
    it = Table().find(code & 0xFFFF);
  // No value means an unknown code, which callers can tell apart from a text that is empty.
  if (it == Table().end()) return std::nullopt;
  return std::wstring(it->second) + L"\r\n";
}
}  // namespace win32::detail

namespace win32::testhooks {
void SetSystemMessage(DWORD code, const std::wstring& text) {
  std::lock_guard<std::mutex> g(g_lock);
  // Replaces an earlier override of the same code. The key is matched exactly, so a Win32 number
  // and its HRESULT form need one call each.
  g_overrides[code] = text;
}
void ResetSystemMessages() {
  std::lock_guard<std::mutex> g(g_lock);
  g_overrides.clear();
}
}  // namespace win32::testhooks
