/*
 * Builds a message text in stages: pick the source text, expand its inserts and escapes unless
 * told not to, optionally strip line breaks, then copy it to the caller's buffer or to a new one.
 * The stages work on local strings, so a failure leaves no partial text behind. Expand parses the
 * percent sequences, fetches each argument by number through Arguments and leaves its formatting
 * to Insert.
 */
#include "platform/win32/formatmessage.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "platform/win32/errors.h"
#include "platform/win32/localalloc.h"
#include "platform/win32/system_messages.h"

namespace {

// Only the primary language counts, so 0x0409 and 0x0809 both pass as English.
bool LanguageKnown(DWORD lang) {
  return lang == 0 || PRIMARYLANGID(lang) == LANG_NEUTRAL || PRIMARYLANGID(lang) == LANG_ENGLISH;
}

struct Arguments {
  bool array;
  const DWORD_PTR* values;
  va_list* list;
  // Walks a fresh copy of the list from its start on each call, so inserts may come in any order
  // and repeat: %3 reads three arguments and keeps the third.
  DWORD_PTR Get(int n) const {  // n from 1
    if (array) return values ? values[n - 1] : 0;
    if (!list) return 0;
    va_list copy;
    va_copy(copy, *list);
    DWORD_PTR v = 0;
    for (int i = 0; i < n; ++i) v = va_arg(copy, DWORD_PTR);
    va_end(copy);
    return v;
  }
};

// One insert. The format between the '!' marks comes from the message text, so
// only flags, width, precision, size prefixes and one integer conversion pass to
// swprintf; anything else (%n above all) is refused.
bool Insert(const std::wstring& format, DWORD_PTR value, std::wstring& out) {
  if (format.find_first_of(L"sS") != std::wstring::npos) {
    if (format.find_first_not_of(L"-0123456789.lhsS") != std::wstring::npos) return false;
    const wchar_t* text = reinterpret_cast<const wchar_t*>(value);
    // A null text pointer adds nothing and is not an error.
    out += text ? text : L"";
    return true;
  }
  if (format.empty() || std::wstring(L"diuxXo").find(format.back()) == std::wstring::npos) return false;
  std::wstring body = format.substr(0, format.size() - 1);
  bool wide = body.find(L"I64") != std::wstring::npos || body.find(L"ll") != std::wstring::npos;
  std::wstring printfFormat = L"%";
  for (wchar_t c : body) {
    // Size prefixes are dropped here and put back below as ll or nothing, to match the type the
    // value is cast to.
    if (c == L'I' || c == L'l' || c == L'h') continue;
    if (std::wstring(L"-+ #0123456789.").find(c) == std::wstring::npos) return false;
    printfFormat += c;
  }
  // For "08I64x" the loop leaves "%0864"; removing "64" gives "%08", and the result is "%08llx".
  if (body.find(L"I64") != std::wstring::npos) {  // the digits of "I64" are not a width
    size_t at = printfFormat.find(L"64");
    if (at != std::wstring::npos) printfFormat.erase(at, 2);
  }
  printfFormat += wide ? L"ll" : L"";
  printfFormat += format.back();
  wchar_t buf[128];
  int n = wide ? std::swprintf(buf, 128, printfFormat.c_str(), static_cast<long long>(value))
               : std::swprintf(buf, 128, printfFormat.c_str(), static_cast<int>(value));
  // Output that does not fit in 128 characters, as with a large width, also ends here and fails
  // the whole call.
  if (n < 0) return false;
  out.append(buf, size_t(n));
  return true;
}

// Expands the inserts and escapes; false on a malformed insert.
bool Expand(const std::wstring& in, const Arguments& args, std::wstring& out) {
  for (size_t i = 0; i < in.size(); ++i) {
    wchar_t c = in[i];
    if (c != L'%') {
      out += c;
      continue;
    }
    // A lone % at the very end is dropped without an error.
    if (++i >= in.size()) return true;
    wchar_t d = in[i];
    if (d >= L'1' && d <= L'9') {
      int n = d - L'0';
      // At most two digits are taken: %123 is insert 12 followed by the character 3.
      if (i + 1 < in.size() && in[i + 1] >= L'0' && in[i + 1] <= L'9') n = n * 10 + (in[++i] - L'0');
      std::wstring format = L"s";
      if (i + 1 < in.size() && in[i + 1] == L'!') {
        size_t end = in.find(L'!', i + 2);
        if (end == std::wstring::npos) return false;
        format = in.substr(i + 2, end - i - 2);
        // Leaves i on the closing '!'; the loop's increment steps past it.
        i = end;
      }
      if (!Insert(format, args.Get(n), out)) return false;
    } else if (d == L'0') {
      return true;
    } else if (d == L'n') {
      out += L"\r\n";
    } else if (d == L't') {
      out += L'\t';
    } else if (d == L'r') {
      out += L'\r';
    } else {
      out += d;  // %% %. %! %space and others: the character itself
    }
  }
  return true;
}

}  // namespace

DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer, DWORD size,
                     va_list* arguments) {
  if (!buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Every failure hands out no buffer.
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) *reinterpret_cast<LPWSTR*>(buffer) = nullptr;
  std::wstring text;
  // A caller's string takes precedence over the system texts when both flags are set, and the
  // message id and language then play no part.
  if (flags & FORMAT_MESSAGE_FROM_STRING) {
    if (!source) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    text = static_cast<const wchar_t*>(source);
  } else if (flags & FORMAT_MESSAGE_FROM_SYSTEM) {
    if (!LanguageKnown(languageId)) {
      SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
      return 0;
    }
    auto found = win32::detail::SystemMessage(messageId);
    if (!found) {
      SetLastError(ERROR_MR_MID_NOT_FOUND);
      return 0;
    }
    text = *found;
  } else {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);  // no message tables in modules here
    return 0;
  }

  std::wstring result;
  if (flags & FORMAT_MESSAGE_IGNORE_INSERTS) {
    result = text;
  } else {
    // The same pointer is stored under both views; the array flag decides which one Get reads.
    Arguments args{(flags & FORMAT_MESSAGE_ARGUMENT_ARRAY) != 0, reinterpret_cast<const DWORD_PTR*>(arguments),
                   arguments};
    if (!Expand(text, args, result)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  }
  // Runs after expansion, so breaks that came from %n, %r or an argument are removed too.
  if ((flags & FORMAT_MESSAGE_MAX_WIDTH_MASK) == FORMAT_MESSAGE_MAX_WIDTH_MASK) {
    std::wstring joined;
    for (wchar_t c : result)
      if (c != L'\r' && c != L'\n') joined += c;
    result = joined;
  }

  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    if (result.empty()) return 0;  // the answer 0 is a failure: nothing to free
    // size is a minimum here: a 5-character text with size 100 gets 100 characters, with size 0 it
    // gets 6.
    size_t chars = std::max<size_t>(result.size() + 1, size);
    auto* p = static_cast<wchar_t*>(LocalAlloc(LMEM_FIXED, chars * sizeof(wchar_t)));
    if (!p) return 0;
    std::wmemcpy(p, result.c_str(), result.size() + 1);
    *reinterpret_cast<LPWSTR*>(buffer) = p;
    return DWORD(result.size());
  }
  // The terminator must fit too: 10 characters need a size of 11. Nothing is written to a buffer
  // that is too small.
  if (result.size() + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::wmemcpy(buffer, result.c_str(), result.size() + 1);
  return DWORD(result.size());
}
