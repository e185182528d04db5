/*
 * Converts between bytes and wide characters for UTF-8 and Windows-1252. Both public functions
 * check their arguments, work out the input length, build the whole result in a string, and leave
 * it to Deliver to report its size or copy it out. An error found on the way therefore leaves the
 * destination untouched.
 */
#include "platform/win32/codepage.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "platform/win32/errors.h"

namespace {

// Windows-1252 bytes 0x80..0x9F; the five unassigned bytes map to the control
// character of the same value, as Windows does.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsAnsi(UINT cp) { return cp == CP_ACP || cp == CP_THREAD_ACP || cp == CP_OEMCP || cp == 1252; }

// Returns the byte for a character, or -1 if there is none. Outside 0x80 to 0x9F, byte and
// character are equal; the rest is searched in the table, so U+20AC at index 0 gives 0x80.
int ToCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == c) return 0x80 + i;
  return -1;
}

constexpr wchar_t kReplacement = 0xFFFD;

// Decodes UTF-8, replacing each maximal ill-formed subpart with U+FFFD.
bool DecodeUtf8(const unsigned char* s, size_t n, bool strict, std::wstring& out) {
  size_t i = 0;
  while (i < n) {
    unsigned char b = s[i];
    if (b < 0x80) {
      out.push_back(wchar_t(b));
      ++i;
      continue;
    }
    int need;
    char32_t cp;
    // Range allowed for the first continuation byte. Some lead bytes narrow it below, to shut out
    // overlong forms, surrogates and values above U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII; they end
    // in the last branch as invalid.
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      cp = b & 0x0F;
      // A smaller second byte would encode a value below 0x800, which has a shorter form.
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      // A larger second byte would pass U+10FFFF.
      if (b == 0xF4) hi = 0x8F;
    } else {
      if (strict) return false;
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < need; ++k, ++j) {
      unsigned char c = j < n ? s[j] : 0;
      unsigned char l = k == 0 ? lo : 0x80, h = k == 0 ? hi : 0xBF;
      if (j >= n || c < l || c > h) {
        // j stays on the byte that did not fit, which is then read again as a new start: E2 82 41
        // gives one U+FFFD followed by "A".
        ok = false;
        break;
      }
      // Each continuation byte adds six bits. For E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      if (strict) return false;
      out.push_back(kReplacement);
      i = j;  // the valid prefix is one ill-formed subpart
      continue;
    }
    out.push_back(wchar_t(cp));
    i = j;
  }
  return true;
}

bool EncodeUtf8(char32_t c, std::string& out) {
  // Surrogates and values beyond U+10FFFF have no UTF-8 form; nothing is appended, and the caller
  // chooses between failing and replacing.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
  if (c < 0x80) {
    out.push_back(char(c));
  } else if (c < 0x800) {
    out.push_back(char(0xC0 | (c >> 6)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // U+20AC becomes E2, 82, AC: the top four bits, then two groups of six.
    out.push_back(char(0xE0 | (c >> 12)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (c >> 18)));
    out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
  return true;
}

// Capacity 0 asks for the size only. A buffer that is too small gets nothing at all, not a cut
// result. No terminator is added: it is there only if the input included one.
template <class Str, class Ch>
int Deliver(const Str& result, Ch* dst, int capacity) {
  if (result.size() > size_t(0x7FFFFFFF)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int n = int(result.size());
  if (capacity == 0) return n;
  if (n > capacity) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(dst, result.data(), size_t(n) * sizeof(Ch));
  return n;
}

}  // namespace

UINT GetACP() { return 1252; }
UINT GetOEMCP() { return 1252; }

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int cbMultiByte, LPWSTR dst, int cchWideChar) {
  // The length must be positive or exactly -1, and source and destination may not be the same
  // buffer.
  if (!src || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 || (cchWideChar > 0 && !dst) ||
      (dst && static_cast<const void*>(dst) == static_cast<const void*>(src))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // With an explicit length, zero bytes inside the input are converted like others.
  size_t n = cbMultiByte == -1 ? std::strlen(src) + 1 : size_t(cbMultiByte);
  const auto* s = reinterpret_cast<const unsigned char*>(src);
  std::wstring out;
  out.reserve(n);
  if (codePage == CP_UTF8) {
    if (!DecodeUtf8(s, n, (flags & MB_ERR_INVALID_CHARS) != 0, out)) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
  } else if (IsAnsi(codePage)) {
    for (size_t i = 0; i < n; ++i) {
      unsigned char b = s[i];
      out.push_back(b >= 0x80 && b < 0xA0 ? wchar_t(kCp1252High[b - 0x80]) : wchar_t(b));
    }
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Deliver(out, dst, cchWideChar);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int cchWideChar, LPSTR dst, int cbMultiByte,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  if (!src || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 || (cbMultiByte > 0 && !dst) ||
      (dst && static_cast<const void*>(dst) == static_cast<const void*>(src))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t n = cchWideChar == -1 ? std::wcslen(src) + 1 : size_t(cchWideChar);
  std::string out;
  out.reserve(n);
  if (codePage == CP_UTF8) {
    // UTF-8 can represent every valid character, so a default character is refused, as on Windows.
    if (defaultChar || usedDefaultChar) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    for (size_t i = 0; i < n; ++i) {
      if (!EncodeUtf8(char32_t(src[i]), out)) {
        if (flags & WC_ERR_INVALID_CHARS) {
          SetLastError(ERROR_NO_UNICODE_TRANSLATION);
          return 0;
        }
        // Adds three bytes, EF BF BD, so the result can grow beyond the input length.
        EncodeUtf8(kReplacement, out);
      }
    }
  } else if (IsAnsi(codePage)) {
    // Only the first byte of defaultChar is used.
    char fallback = defaultChar ? defaultChar[0] : '?';
    bool used = false;
    for (size_t i = 0; i < n; ++i) {
      int b = ToCp1252(char32_t(src[i]));
      if (b < 0) {
        used = true;
        out.push_back(fallback);
      } else {
        out.push_back(char(b));
      }
    }
    // Written before Deliver, so the caller also learns it from a counting call or when the buffer
    // is too small.
    if (usedDefaultChar) *usedDefaultChar = used ? TRUE : FALSE;
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Deliver(out, dst, cbMultiByte);
}
