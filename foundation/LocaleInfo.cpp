/*
 * Reads the user's regional settings into a record and, if the run-time library still has "C"
 * numerics, builds and installs a matching global locale. Construction reads the values first;
 * when a read fails, the gaps get defaults and the locales are left alone. Problems are only
 * stored during construction, as a flag or a warning text, and Get has them shown afterwards.
 * Warning texts come from host resources and are filled in through the positional formatter.
 */
#include "foundation/LocaleInfo.h"

#include <cwchar>
#include <map>
#include <mutex>
#include <stdexcept>

#include "foundation/FormatStream.h"
#include "foundation/LocaleFacets.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceString.h"
#include "foundation/TimeGet.h"
#include "platform/win32/errors.h"
#include "platform/win32/formatmessage.h"
#include "platform/win32/messagebox.h"
#include "platform/win32/winnls_locale.h"

namespace {

constexpr unsigned kCaption = 20007;
constexpr unsigned kValuesMissing = 20008;
constexpr unsigned kDateIsDecimal = 20009;
constexpr unsigned kListIsDecimal = 20010;
constexpr unsigned kBadDecimal = 20011;
constexpr unsigned kNumericFailedFirst = 20012;  // to 20017
constexpr unsigned kNumericFailed = 20018;
constexpr DWORD kRuntimeErrorFirst = 0x20000101;
// %1 of kNumericFailed when the failure left no error code behind.
constexpr const wchar_t kNoReason[] = L"the run-time library gave no reason";

// Host texts, each loaded once per process.
const WYK::String& HostText(unsigned id) {
  static std::mutex lock;
  static std::map<unsigned, WYK::String> cache;
  // The lock covers lookup and load, so two threads cannot load the same text twice. Map entries
  // do not move when others are added, so the returned reference stays valid after the lock is
  // released.
  std::lock_guard<std::mutex> guard(lock);
  auto it = cache.find(id);
  if (it == cache.end()) {
    WYK::String text;
    WYK::LoadResourceString(text, nullptr, id, true);
    it = cache.emplace(id, text).first;
  }
  return it->second;
}

// A value of more than its terminator.
template <std::size_t N>
bool ReadText(LCTYPE type, wchar_t (&dst)[N]) {
  // The count includes the terminator: "." returns 2, an empty value 1 and a failure 0, so the
  // last two both count as unread.
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, dst, int(N)) > 1) return true;
  dst[0] = 0;
  return false;
}

bool ReadNumber(LCTYPE type, long& value) {
  wchar_t text[16];
  if (!ReadText(type, text)) return false;
  value = std::wcstol(text, nullptr, 10);
  return true;
}

bool ReadFormat(LCTYPE type, WYK::String& out) {
  // This call only asks for the length, terminator included; the second one fills a buffer of that
  // size.
  const int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, nullptr, 0);
  if (n <= 1) return false;
  int read;
  {
    WYK::StringBufferHandle buffer = out.PrepareBuffer(unsigned(n));
    read = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, n);
    if (read <= 1) buffer.Get()[0] = 0;
  }
  return read > 1;
}

template <std::size_t N>
void Default(wchar_t (&field)[N], const wchar_t* value) {
  // Only a field that starts with a zero is filled, so values read before the failure survive.
  if (!field[0]) std::wcsncpy(field, value, N - 1);
}

WYK::String Formatted(unsigned id, const WYK::String& argument) {
  WYK::OFormatStringStream f(HostText(id));
  f << argument.CStr();
  // If the text has a placeholder, nothing is assembled before this call and str would be empty.
  f.NextArg();
  return f.str();
}

WYK::String SystemText(DWORD error) {
  wchar_t text[512] = {};
  // No insert values are passed, so inserts in the system's text have to stay unexpanded.
  if (!FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 1024, text, 511,
                      nullptr))
    return WYK::String();
  return WYK::String(text);
}

}  // namespace

const LocaleInfo& LocaleInfo::Get() {
  static LocaleInfo info;
  // Called outside the static's initialisation: a box's message loop may call Get again, and
  // entering an initialisation still in progress would be undefined.
  info.ShowWarnings();
  return info;
}

LocaleInfo::LocaleInfo() : LocaleInfo(Runtime{}) {}

LocaleInfo::LocaleInfo(const Runtime& runtime) {
  if (!ReadValues()) {
    m_valuesMissing = true;
    FillDefaults();
    return;
  }
  // A null name queries the category without changing it. If the query gives no answer, nothing is
  // installed either.
  const char* numeric = runtime.setLocale(LC_NUMERIC, nullptr);
  if (!numeric || WYK::String(numeric, 0) != WYK::String(L"C")) return;  // the host chose a locale
  InstallLocale(runtime);
}

LocaleInfo::~LocaleInfo() = default;

bool LocaleInfo::ReadValues() {
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimalSeparatorA, 8) <= 1) {
    decimalSeparatorA[0] = 0;
    return false;
  }
  long itime = 0, markPosition = 0, codePage = 0;
  if (!ReadText(LOCALE_SDECIMAL, decimalSeparator) || !ReadText(LOCALE_STHOUSAND, thousandsSeparator) ||
      !ReadText(LOCALE_STIME, timeSeparator) || !ReadText(LOCALE_SDATE, dateSeparator) ||
      !ReadText(LOCALE_SLIST, listSeparator) || !ReadText(LOCALE_S1159, amText) || !ReadText(LOCALE_S2359, pmText))
    return false;
  if (!ReadNumber(LOCALE_ITIME, itime)) return false;
  // Left unread, this stays false, which agrees with the 12-hour format in FillDefaults.
  is24Hour = itime == 1;
  if (!ReadNumber(LOCALE_ITIMEMARKPOSN, markPosition)) return false;
  timeMarkerFirst = markPosition != 0;
  if (!ReadNumber(LOCALE_IDEFAULTCODEPAGE, codePage)) return false;
  oemCodePage = std::uint16_t(codePage);
  return ReadFormat(LOCALE_STIMEFORMAT, timeFormat) && ReadFormat(LOCALE_SSHORTDATE, shortDateFormat) &&
         ReadFormat(LOCALE_SLONGDATE, longDateFormat);
}

// So that nothing the module writes (such as CSV rows) goes without separators.
void LocaleInfo::FillDefaults() {
  if (!decimalSeparatorA[0]) decimalSeparatorA[0] = '.';
  Default(decimalSeparator, L".");
  Default(thousandsSeparator, L",");
  Default(timeSeparator, L":");
  Default(dateSeparator, L"/");
  Default(listSeparator, L",");
  Default(amText, L"AM");
  Default(pmText, L"PM");
  if (!oemCodePage) oemCodePage = 437;
  if (timeFormat.IsEmpty()) timeFormat = L"h:mm:ss tt";
  if (shortDateFormat.IsEmpty()) shortDateFormat = L"M/d/yyyy";
  if (longDateFormat.IsEmpty()) longDateFormat = L"dddd, MMMM d, yyyy";
}

void LocaleInfo::InstallLocale(const Runtime& runtime) {
  std::locale built;
  const char* numericName;
  try {
    // An empty name selects the user's locale. If the std::locale constructor below throws, the
    // handler sets this category back to "C" to match the classic locale.
    runtime.setLocale(LC_TIME, "");
    const std::locale user("");  // std::runtime_error for a name the library lacks
    // Each step copies the previous locale with one facet replaced. The punctuation facets are
    // created with refs 0, so the locale owns and deletes them.
    built = std::locale(user, new WYK::NoThousandsSep<char>(""));
    built = std::locale(built, new WYK::NoThousandsSep<wchar_t>(""));
    built = std::locale(built, new WYK::time_getEx(user, dateSeparator[0]));
    numericName = "";
  } catch (const std::runtime_error&) {
    // The classic locale, answering the user's own decimal and thousands
    // characters to the wide streams.
    runtime.setLocale(LC_TIME, "C");
    const std::locale classic = std::locale::classic();
    built = std::locale(classic, new WYK::CRTBug_UserRadix_NoThousandsSep("C", decimalSeparator[0],
                                                                          thousandsSeparator[0]));
    built = std::locale(built, new WYK::time_getEx(classic, dateSeparator[0]));
    numericName = "C";
  }
  locale = built;
  // A locale with replaced facets has no name, so making it global need not change the C library's
  // locale; LC_NUMERIC is therefore set separately below.
  std::locale::global(built);
  installedLocale = true;

  // A later check replaces an earlier one.
  const WYK::String decimal(decimalSeparator);
  if (std::wcscmp(dateSeparator, decimalSeparator) == 0) m_warning = HostText(kDateIsDecimal);
  if (std::wcscmp(listSeparator, decimalSeparator) == 0) m_warning = HostText(kListIsDecimal);
  if (decimal.GetLength() > 1 || (decimal != WYK::String(L",") && decimal != WYK::String(L"."))) {
    WYK::OFormatStringStream f(HostText(kBadDecimal));
    // Lists the separator's code units in hexadecimal: ",," gives " 2c 2c".
    for (const wchar_t* c = decimalSeparator; *c; ++c) f << L' ' << std::hex << unsigned(*c);
    f.NextArg();
    m_warning = f.str();
  }
  // The run-time library leaves the last error alone: clear it, so that a
  // failure is never explained by an unrelated earlier error.
  SetLastError(0);
  if (!runtime.setLocale(LC_NUMERIC, numericName)) {
    const DWORD error = GetLastError();
    // The subtraction is unsigned, so an error below the first code, including 0, wraps to a large
    // number and one comparison checks both ends. 0x20000103 gives 2 and selects text 20014.
    if (error - kRuntimeErrorFirst <= 5)
      m_warning = HostText(kNumericFailedFirst + (error - kRuntimeErrorFirst));
    else {
      WYK::String reason = error ? SystemText(error) : WYK::String();
      if (reason.IsEmpty()) reason = kNoReason;
      m_warning = Formatted(kNumericFailed, reason);
    }
  }
}

void LocaleInfo::ShowWarnings() {
  // The flag is set before a box opens, so a nested call from its message loop returns at once.
  if (m_warningsShown.exchange(true)) return;
  // Missing values end construction before InstallLocale, which sets m_warning, so at most one of
  // these two boxes appears.
  if (m_valuesMissing) ShowMessageBox(nullptr, HostText(kValuesMissing).CStr(), HostText(kCaption).CStr(), MB_TASKMODAL);
  if (!m_warning.IsEmpty()) ShowMessageBox(nullptr, m_warning.CStr(), HostText(kCaption).CStr(), MB_TASKMODAL);
}
