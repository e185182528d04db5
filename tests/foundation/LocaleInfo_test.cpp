// The locale record. It is made once per process and changes the process's
// locale, so each case runs in a fresh child process with a pinned
// environment (LC_ALL=C.UTF-8 unless the case says otherwise) and checks its
// expectations there.
#include "foundation/LocaleInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/FormatTimeOfDay.h"
#include "foundation/LocaleFacets.h"
#include "foundation/ParseBitset.h"
#include "foundation/ResourceString.h"
#include "foundation/TimeGet.h"
#include "platform/win32/errors.h"
#include "platform/win32/formatmessage.h"
#include "platform/win32/messagebox.h"
#include "platform/win32/testhooks/locale_hooks.h"
#include "platform/win32/testhooks/responder.h"
#include "tests/support/child_process.h"

namespace {

namespace hooks = win32::testhooks;

// Expected texts are loaded by number like this, so a change of wording in the resources does not
// break the tests.
std::wstring HostText(unsigned id) {
  WYK::String s;
  WYK::LoadResourceString(s, nullptr, id, true);
  return s.CStr();
}

std::wstring WithArgument(unsigned id, const std::wstring& argument) {
  std::wstring text = HostText(id);
  // Only the first "%1" is replaced, and a text without one comes back unchanged, much as the
  // warning itself would read.
  const std::size_t at = text.find(L"%1");
  if (at != std::wstring::npos) text.replace(at, 2, argument);
  return text;
}

std::string Category(int category) {
  // A null name asks for the current locale and changes nothing. A null answer is turned into text
  // because a std::string must not be built from a null pointer.
  const char* name = std::setlocale(category, nullptr);
  return name ? name : "(null)";
}

// The boxes shown so far, as "caption|text|flags|owner".
std::vector<std::wstring> Boxes() {
  std::vector<std::wstring> boxes;
  for (const auto& c : hooks::MessageBoxCalls())
    boxes.push_back(c.caption + L"|" + c.text + L"|" + std::to_wstring(c.flags) + L"|" +
                    (c.owner ? L"owner" : L"none"));
  return boxes;
}

// Box and BoxText build the same four-part form as Boxes, with the caption from text 20007 and no
// owner, so whole lists can be compared at once.
std::wstring Box(unsigned id) { return HostText(20007) + L"|" + HostText(id) + L"|8192|none"; }
std::wstring BoxText(const std::wstring& text) { return HostText(20007) + L"|" + text + L"|8192|none"; }

template <class Facet, class Wanted>
bool GlobalFacetIs() {
  // The cast gives null if the global locale holds some other facet class. The reference stays
  // good after the temporary locale is gone because the global locale keeps the facet alive.
  return dynamic_cast<const Wanted*>(&std::use_facet<Facet>(std::locale())) != nullptr;
}

// The three facets are installed together or not at all, so one flag covers them.
void ExpectOwnFacets(bool expected) {
  EXPECT_EQ((GlobalFacetIs<std::numpunct<char>, WYK::NoThousandsSep<char>>()), expected);
  EXPECT_EQ((GlobalFacetIs<std::numpunct<wchar_t>, WYK::NoThousandsSep<wchar_t>>()), expected);
  EXPECT_EQ((GlobalFacetIs<std::time_get<wchar_t>, WYK::time_getEx>()), expected);
}

// A run-time library whose LC_NUMERIC change fails, leaving `failError` as
// the last error (or not touching it when kKeep).
constexpr DWORD kKeep = 0xFFFFFFFF;
// Shared by the scenarios and the fake below. Each scenario sets it before it builds a record,
// because the fake is called during construction.
DWORD failError = kKeep;
// Only setting LC_NUMERIC fails. Queries and the other categories reach the real setlocale, so the
// rest of the installation goes on as usual.
char* FailingNumeric(int category, const char* name) {
  if (category == LC_NUMERIC && name) {
    if (failError != kKeep) SetLastError(failError);
    return nullptr;
  }
  return std::setlocale(category, name);
}

// No hook is set here, so this pins the values a United States user has, and with them what a
// record installs when nothing is wrong.
void UsUser() {
  const LocaleInfo& info = LocaleInfo::Get();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_STREQ(info.decimalSeparatorA, ".");
  EXPECT_STREQ(info.decimalSeparator, L".");
  EXPECT_STREQ(info.thousandsSeparator, L",");
  EXPECT_STREQ(info.timeSeparator, L":");
  EXPECT_STREQ(info.dateSeparator, L"/");
  EXPECT_STREQ(info.listSeparator, L",");
  EXPECT_STREQ(info.amText, L"AM");
  EXPECT_STREQ(info.pmText, L"PM");
  EXPECT_STREQ(info.timeFormat.CStr(), L"h:mm:ss tt");
  EXPECT_STREQ(info.shortDateFormat.CStr(), L"M/d/yyyy");
  EXPECT_STREQ(info.longDateFormat.CStr(), L"dddd, MMMM d, yyyy");
  EXPECT_EQ(info.oemCodePage, 437);
  EXPECT_FALSE(info.is24Hour);
  EXPECT_FALSE(info.timeMarkerFirst);
  EXPECT_TRUE(info.installedLocale);
  ExpectOwnFacets(true);
  EXPECT_TRUE(info.locale == std::locale());
  EXPECT_EQ(Category(LC_NUMERIC), "C.UTF-8");
  EXPECT_EQ(Category(LC_TIME), "C.UTF-8");
  // A second call gives the same object, so references to the record may be kept.
  EXPECT_EQ(&LocaleInfo::Get(), &info);
  WYK::String text;
  // This overload takes no record and uses the process's own. 45296.5 is 12 x 3600 + 34 x 60 +
  // 56.5.
  FormatTimeOfDay(TimeOfDay{45296.5}, text);
  EXPECT_STREQ(text.CStr(), L"12:34:56.50 PM");
}

void HostSetItsLocaleFirst() {
  // Must come before the first Get: the record takes a numeric locale already set as the host's
  // choice. It then installs nothing, so LC_TIME stays "C", and it shows no warning, but it still
  // reads the user's values.
  std::setlocale(LC_NUMERIC, "C.UTF-8");
  hooks::SetUserLocaleInfo(LOCALE_SLIST, L".");  // would be warned about
  const LocaleInfo& info = LocaleInfo::Get();
  EXPECT_FALSE(info.installedLocale);
  EXPECT_TRUE(Boxes().empty());
  ExpectOwnFacets(false);
  EXPECT_EQ(Category(LC_TIME), "C");
  EXPECT_STREQ(info.listSeparator, L".");
}

void CommaDecimalPointDate() {
  hooks::SetUserLocaleInfo(LOCALE_SDECIMAL, L",");
  hooks::SetUserLocaleInfo(LOCALE_STHOUSAND, L".");
  // The date separator now equals the thousands separator, which is fine. Only a clash with the
  // decimal separator calls for a warning.
  hooks::SetUserLocaleInfo(LOCALE_SDATE, L".");
  hooks::SetUserLocaleInfo(LOCALE_SLIST, L";");
  const LocaleInfo& info = LocaleInfo::Get();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_STREQ(info.decimalSeparatorA, ",");
  EXPECT_TRUE(info.installedLocale);
}

void ListIsDecimal() {
  // The decimal separator is left at its default point, so this one change makes the two equal.
  hooks::SetUserLocaleInfo(LOCALE_SLIST, L".");
  LocaleInfo::Get();
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{Box(20010)});
}

void DateIsDecimal() {
  hooks::SetUserLocaleInfo(LOCALE_SDATE, L".");
  LocaleInfo::Get();
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{Box(20009)});
}

void LaterWarningReplacesEarlier() {
  // Both clashes are present, yet a single box appears and it is the one about the list separator.
  hooks::SetUserLocaleInfo(LOCALE_SDATE, L".");
  hooks::SetUserLocaleInfo(LOCALE_SLIST, L".");
  LocaleInfo::Get();
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{Box(20010)});
}

void UnsupportedDecimal() {
  hooks::SetUserLocaleInfo(LOCALE_SDECIMAL, L"'");
  LocaleInfo::Get();
  // The warning lists the characters as hexadecimal codes, each after a space: the apostrophe is
  // 27.
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{BoxText(WithArgument(20011, L" 27"))});
}

void LongDecimal() {
  // A separator of two characters is refused even though its first is a plain point. Both codes
  // are listed, 2e and b7.
  hooks::SetUserLocaleInfo(LOCALE_SDECIMAL, L".\u00b7");
  LocaleInfo::Get();
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{BoxText(WithArgument(20011, L" 2e b7"))});
}

// Construction stops at the first value it cannot read; what is left empty
// takes a United States user's value, so no text goes without separators.
void MissingValue() {
  hooks::SetUserLocaleInfo(LOCALE_SDECIMAL, L",");
  hooks::SetUserLocaleInfo(LOCALE_STHOUSAND, L" ");
  hooks::SetUserLocaleInfo(LOCALE_SLIST, L";");  // never read
  // The read of the date separator fails here. The decimal and thousands separators were read
  // before it and keep the user's values, while those after it get the defaults.
  hooks::RemoveUserLocaleInfo(LOCALE_SDATE);
  const LocaleInfo& info = LocaleInfo::Get();
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{Box(20008)});
  EXPECT_STREQ(info.decimalSeparator, L",");
  EXPECT_STREQ(info.thousandsSeparator, L" ");
  EXPECT_STREQ(info.timeSeparator, L":");
  EXPECT_STREQ(info.dateSeparator, L"/");
  // The default comma now equals the user's decimal comma, but no clash warning joins the one
  // about the missing value.
  EXPECT_STREQ(info.listSeparator, L",");
  EXPECT_STREQ(info.amText, L"AM");
  EXPECT_STREQ(info.pmText, L"PM");
  EXPECT_STREQ(info.timeFormat.CStr(), L"h:mm:ss tt");
  EXPECT_STREQ(info.shortDateFormat.CStr(), L"M/d/yyyy");
  EXPECT_STREQ(info.longDateFormat.CStr(), L"dddd, MMMM d, yyyy");
  EXPECT_EQ(info.oemCodePage, 437);
  EXPECT_FALSE(info.installedLocale);
  ExpectOwnFacets(false);
}

void MissingFirstValueAndEmptyFormat() {
  // The very first read fails, so nothing comes from the user and even the decimal separator is
  // the default point.
  hooks::RemoveUserLocaleInfo(LOCALE_SDECIMAL);
  const LocaleInfo& info = LocaleInfo::Get();
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{Box(20008)});
  EXPECT_STREQ(info.decimalSeparatorA, ".");
  EXPECT_STREQ(info.decimalSeparator, L".");
  EXPECT_STREQ(info.listSeparator, L",");
}

void EmptyFormatCountsAsMissing() {
  // An empty format is read without an error but is handled like a missing one: the user is warned
  // and the default takes its place.
  hooks::SetUserLocaleInfo(LOCALE_SLONGDATE, L"");
  const LocaleInfo& info = LocaleInfo::Get();
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{Box(20008)});
  EXPECT_STREQ(info.shortDateFormat.CStr(), L"M/d/yyyy");
  EXPECT_STREQ(info.longDateFormat.CStr(), L"dddd, MMMM d, yyyy");
}

// A message handled by the box's loop asks for the record: it exists already
// and its warning is marked shown, so nothing waits and nothing is shown twice.
void BoxLoopAsksForTheRecord() {
  // Leaves a value unreadable so that there is a warning to show; without a box the observer would
  // never run.
  hooks::RemoveUserLocaleInfo(LOCALE_STIME);
  int calls = 0;
  const LocaleInfo* seen = nullptr;
  hooks::SetMessageBoxObserver([&](const hooks::MessageBoxCall&) {
    ++calls;
    // This runs inside the outer Get, while the box is up. A record still under construction at
    // this point could not be handed out.
    seen = &LocaleInfo::Get();
  });
  const LocaleInfo& info = LocaleInfo::Get();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, &info);
  EXPECT_EQ(Boxes().size(), 1u);
  LocaleInfo::Get();
  EXPECT_EQ(Boxes().size(), 1u);
}

// No locale of the user's name: the classic locale, still writing the user's
// decimal and thousands characters in wide streams.
void UserLocaleMissing() {
  // Replaces the value that the child set for all scenarios, and must do so before Get looks for
  // the user's locale.
  setenv("LC_ALL", "xx_XX.NOSUCHCODESET", 1);
  hooks::SetUserLocaleInfo(LOCALE_SDECIMAL, L",");
  hooks::SetUserLocaleInfo(LOCALE_STHOUSAND, L".");
  hooks::SetUserLocaleInfo(LOCALE_SDATE, L"-");
  hooks::SetUserLocaleInfo(LOCALE_SLIST, L";");
  const LocaleInfo& info = LocaleInfo::Get();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(info.installedLocale);
  EXPECT_EQ(Category(LC_NUMERIC), "C");
  EXPECT_EQ(Category(LC_TIME), "C");
  const auto& punct = std::use_facet<std::numpunct<wchar_t>>(std::locale());
  EXPECT_EQ(punct.decimal_point(), L',');
  EXPECT_EQ(punct.thousands_sep(), L'.');
  // An empty grouping means that digits are never grouped, so 1234.5 is written as 1234,5 although
  // a thousands character is set.
  EXPECT_EQ(punct.grouping(), "");
  EXPECT_TRUE((GlobalFacetIs<std::time_get<wchar_t>, WYK::time_getEx>()));
  std::wostringstream wide;
  wide << 1234.5;
  EXPECT_EQ(wide.str(), L"1234,5");
  std::ostringstream narrow;
  // The narrow stream keeps the point: the user's characters apply to wide streams only.
  narrow << 1234.5;
  EXPECT_EQ(narrow.str(), "1234.5");
  // The parser takes the user's date separator.
  std::wistringstream in(L"12-25-2020");
  std::tm tm{};
  std::ios_base::iostate err = std::ios_base::goodbit;
  // Month comes first, so 25 is the day. Reading to the end of the text sets eofbit alone; a date
  // that did not fit would set failbit too.
  std::use_facet<std::time_get<wchar_t>>(std::locale())
      .get_date(std::istreambuf_iterator<wchar_t>(in), {}, in, err, &tm);
  EXPECT_EQ(err, std::ios_base::eofbit);
  EXPECT_EQ(tm.tm_mday, 25);
}

void NumericFailsWithoutAnError() {
  failError = kKeep;
  // The fake leaves the last error as it finds it. The record has to clear it before the call, or
  // this old error would be given as the reason.
  SetLastError(ERROR_ACCESS_DENIED);  // an earlier, unrelated error
  // Built directly, because Get takes no replacement for the run-time library. Such a record shows
  // nothing by itself, so ShowWarnings is called, and its second call must add no box.
  LocaleInfo info(LocaleInfo::Runtime{&FailingNumeric});
  info.ShowWarnings();
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{BoxText(WithArgument(20018, L"the run-time library gave no reason"))});
  info.ShowWarnings();
  EXPECT_EQ(Boxes().size(), 1u);
}

void NumericFailsWithARuntimeCode() {
  failError = 0x20000103;
  LocaleInfo info(LocaleInfo::Runtime{&FailingNumeric});
  info.ShowWarnings();
  // This code gets a text of its own without an argument, unlike a system error, whose description
  // is put into text 20018.
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{Box(20014)});
  // A failed numeric category does not undo the rest of the installation.
  EXPECT_TRUE(info.installedLocale);
}

void NumericFailsWithASystemError() {
  failError = ERROR_ACCESS_DENIED;
  wchar_t system[512] = {};
  // The expected reason is asked of the system itself, so the test does not depend on its wording.
  // 511 leaves room for the terminator in the 512 characters.
  ASSERT_GT(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_ACCESS_DENIED,
                           1024, system, 511, nullptr),
            0u);
  LocaleInfo info(LocaleInfo::Runtime{&FailingNumeric});
  info.ShowWarnings();
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{BoxText(WithArgument(20018, system))});
}

// Lists the set bits from 0 to 99 in rising order; a bit above that range would go unseen.
std::vector<std::uint32_t> Bits(const WYK::Bitset& b) {
  std::vector<std::uint32_t> bits;
  for (std::uint32_t n = 0; n < 100; ++n)
    if (b.Test(n)) bits.push_back(n);
  return bits;
}

void BitsetTextWithTheUsersSeparator() {
  hooks::SetUserLocaleInfo(LOCALE_SLIST, L";");
  WYK::Bitset b;
  // Numbers in the text start at 1 and bits at 0, so "1-3;5" sets bits 0, 1, 2 and 4. The comma is
  // not this user's separator, so the 7 behind it is not taken as another entry.
  WYK::ParseBitset(b, L"1-3;5,7", L"");
  EXPECT_EQ(Bits(b), (std::vector<std::uint32_t>{0, 1, 2, 4}));
  WYK::ParseBitset(b, L"all pages", L"");  // the host's word
  // The fill value stands for the bits beyond those stored, so all ones means that the set has no
  // upper end.
  EXPECT_EQ(WYK::FieldsOf(b.Rep()).fill, 0xFFFFFFFFu);
  // The word matches without regard to case and with more text behind it.
  WYK::ParseBitset(b, L"every page", L"Every");
  EXPECT_EQ(WYK::FieldsOf(b.Rep()).fill, 0xFFFFFFFFu);
  // Each parse replaces the earlier content: the full set is gone, and only bit 1, for the number
  // 2, remains.
  WYK::ParseBitset(b, L"2;all", L"Every");
  EXPECT_EQ(Bits(b), (std::vector<std::uint32_t>{1}));
}

// The name travels to the child process and picks the body to run there, so it must be unique in
// the table.
struct Scenario {
  const char* name;
  void (*body)();
};

// An entry here runs only if a test below passes its name to RunChild. A name that is not in the
// table would make the child skip instead of fail.
const Scenario kScenarios[] = {
    {"us", &UsUser},
    {"host-first", &HostSetItsLocaleFirst},
    {"comma-decimal", &CommaDecimalPointDate},
    {"list-is-decimal", &ListIsDecimal},
    {"date-is-decimal", &DateIsDecimal},
    {"later-replaces", &LaterWarningReplacesEarlier},
    {"unsupported-decimal", &UnsupportedDecimal},
    {"long-decimal", &LongDecimal},
    {"missing", &MissingValue},
    {"missing-first", &MissingFirstValueAndEmptyFormat},
    {"empty-format", &EmptyFormatCountsAsMissing},
    {"box-loop", &BoxLoopAsksForTheRecord},
    {"no-user-locale", &UserLocaleMissing},
    {"numeric-no-error", &NumericFailsWithoutAnError},
    {"numeric-runtime-code", &NumericFailsWithARuntimeCode},
    {"numeric-system-error", &NumericFailsWithASystemError},
    {"bitset", &BitsetTextWithTheUsersSeparator},
};

void RunChild(const char* scenario) {
  // Starts a new process that runs just LocaleInfoChild.Run for this scenario. The child's output
  // goes into the failure message, since its failed expectations are not seen here otherwise.
  auto r = oxtest::RunInFreshProcess("LocaleInfoChild.Run", scenario);
  EXPECT_TRUE(r.exited) << "signal " << r.status << "\n" << r.out << r.err;
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// Does the work in the child process. In an ordinary run no scenario name matches, so the loop
// finds nothing and the test is skipped.
TEST(LocaleInfoChild, Run) {
  for (const Scenario& s : kScenarios) {
    if (!oxtest::IsChild(s.name)) continue;
    // The default action of the alarm signal ends the process, which RunChild then reports as a
    // death by signal.
    alarm(30);  // a wait for ever ends the child
    // Set before the body runs, since the body's first Get reads the environment.
    setenv("LC_ALL", "C.UTF-8", 1);
    s.body();
    // One scenario for each process: the record cannot be made a second time, and the locale it
    // changed would carry over.
    return;
  }
  GTEST_SKIP() << "runs as the child of another test";
}

TEST(LocaleInfo, UnitedStatesUser) { RunChild("us"); }
TEST(LocaleInfo, HostThatSetItsLocaleFirst) { RunChild("host-first"); }
TEST(LocaleInfo, CommaDecimalWithPointDateIsFine) { RunChild("comma-decimal"); }
TEST(LocaleInfo, ListSeparatorEqualToDecimal) { RunChild("list-is-decimal"); }
TEST(LocaleInfo, DateSeparatorEqualToDecimal) { RunChild("date-is-decimal"); }
TEST(LocaleInfo, LaterWarningReplacesEarlier) { RunChild("later-replaces"); }
TEST(LocaleInfo, UnsupportedDecimalListsItsCodes) {
  RunChild("unsupported-decimal");
  RunChild("long-decimal");
}
// Three children, because each case needs a record built from different values and a process has
// only one.
TEST(LocaleInfo, MissingValueKeepsWorkingWithDefaults) {
  RunChild("missing");
  RunChild("missing-first");
  RunChild("empty-format");
}
TEST(LocaleInfo, WarningBoxLoopMayAskForTheRecord) { RunChild("box-loop"); }
TEST(LocaleInfo, WithoutTheUsersLocaleTheClassicOneKeepsTheUsersCharacters) { RunChild("no-user-locale"); }
// The three children differ only in the error the failed call leaves behind: none, a run-time
// library code or a system error.
TEST(LocaleInfo, FailedNumericCategory) {
  RunChild("numeric-no-error");
  RunChild("numeric-runtime-code");
  RunChild("numeric-system-error");
}
TEST(LocaleInfo, BitsetTextUsesTheListSeparatorAndTheHostsWord) { RunChild("bitset"); }

}  // namespace
