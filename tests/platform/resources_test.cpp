/*
 * Reads strings, raw data and version information out of the resources built into the test
 * executable. Load asks LoadStringW, which chooses a language itself, while FromBlock fetches the
 * block of one given language and walks it by hand, so the two can be checked against each other.
 * Data is reached by finding a resource, loading it and locking it, in that order. The thread's
 * user interface language is shared state that steers the choice, and tests that change it do so
 * through UiLanguage, which puts it back.
 */
#include "platform/win32/resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32/errors.h"
#include "platform/win32/fileversion.h"
#include "platform/win32/module.h"

namespace {

const WORD kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
const WORD kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);

// The module that holds this test's resources: the test executable.
HMODULE Self() { return win32::ModuleFromAddress(reinterpret_cast<const void*>(&Self)); }

// Builds the string from the count that LoadStringW answers. An absent entry gives 0 and so an
// empty string, which looks the same as an entry defined as empty.
std::wstring Load(HMODULE m, UINT id) {
  wchar_t buf[256];
  int n = LoadStringW(m, id, buf, 256);
  return std::wstring(buf, size_t(n));
}

// Reads entry `id` straight from its block in the given language, as a caller of
// FindResourceExW does.
std::wstring FromBlock(HMODULE m, UINT id, WORD lang) {
  // Strings are stored in blocks of 16, numbered from 1. Id 1000 is in block 1000 / 16 + 1 = 63,
  // at slot 1000 % 16 = 8.
  HRSRC h = FindResourceExW(m, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), lang);
  if (!h) return L"<none>";
  auto* p = static_cast<const wchar_t*>(LockResource(LoadResource(m, h)));
  // Each slot is a length followed by that many characters without a terminator. An empty slot is
  // just a 0, so the step is then 1.
  for (UINT i = 0; i < id % 16; ++i) p += 1 + *p;
  return std::wstring(p + 1, size_t(*p));
}

// Switches the thread's user interface language for one scope. The old value is read in the
// initialiser, before the body changes it.
struct UiLanguage {
  explicit UiLanguage(LANGID l) : old(GetThreadUILanguage()) { SetThreadUILanguage(l); }
  ~UiLanguage() { SetThreadUILanguage(old); }
  LANGID old;
};

TEST(Resources, ExecutableHandleIsTheModuleThatHoldsTheData) {
  EXPECT_EQ(Self(), GetModuleHandleW(nullptr));
  EXPECT_EQ(Load(nullptr, 1000), L"First");  // null is the running executable
  EXPECT_EQ(Load(Self(), 1000), L"First");
}

TEST(Resources, StringEntries) {
  struct Case {
    UINT id;
    const wchar_t* text;
  } cases[] = {
      {1000, L"First"},
      {1001, L"Tab\there, quote \" and \"slash\" \\ done"},
      {1002, L""},  // length 0 counts as absent
      {1003, L""},  // never defined, inside an existing block
      {1015, L"Last of block 63"},
      {1016, L"First of block 64 continued"},
      {1030, L"Gr\u00fc\u00dfe \u2013 \u2211 \U0001F600"},
      {4000, L""},  // no block at all
      {200, L"Oxavent"},
  };
  for (auto& c : cases) EXPECT_EQ(Load(Self(), c.id), c.text) << c.id;
}

TEST(Resources, BlockLayoutIsLengthThenCharacters) {
  // Block 63 holds ids 992..1007: 1000 ("First") at slot 8, 1001 at slot 9, all else empty.
  HRSRC h = FindResourceExW(Self(), RT_STRING, MAKEINTRESOURCEW(1000 / 16 + 1), kEnglish);
  ASSERT_NE(h, nullptr);
  auto* p = static_cast<const wchar_t*>(LockResource(LoadResource(Self(), h)));
  const std::wstring second = L"Tab\there, quote \" and \"slash\" \\ done";
  // 16 length fields, the 5 characters of "First" and the second text; no terminators are stored.
  EXPECT_EQ(SizeofResource(Self(), h), sizeof(wchar_t) * (16 + 5 + second.size()));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(p[i], 0) << i;
  EXPECT_EQ(p[8], 5);
  EXPECT_EQ(std::wstring(p + 9, 5), L"First");
  // Slots 0 to 7 take one element each, the length of "First" is at 8 and its text at 9 to 13, so
  // the next length is at 14 and its text begins at 15.
  EXPECT_EQ(size_t(p[14]), second.size());
  EXPECT_EQ(std::wstring(p + 15, second.size()), second);
  // Slots 10 to 15 are the six empty ones left.
  for (size_t i = 15 + second.size(); i < 15 + second.size() + 6; ++i) EXPECT_EQ(p[i], 0) << i;
}

TEST(Resources, LoadStringTruncatesAndCanPointIntoTheBlock) {
  wchar_t small[4];
  // The size counts the terminator, so a buffer of 4 holds three characters, and the answer is the
  // number copied.
  EXPECT_EQ(LoadStringW(Self(), 1000, small, 4), 3);
  EXPECT_STREQ(small, L"Fir");
  const wchar_t* direct = nullptr;
  // With a size of 0 the buffer argument receives a pointer into the resource itself. The text
  // there has no terminator, so the returned length must be used.
  EXPECT_EQ(LoadStringW(Self(), 1000, reinterpret_cast<LPWSTR>(&direct), 0), 5);
  EXPECT_EQ(std::wstring(direct, 5), L"First");
  // Filled beforehand, to show that a missing string still clears the buffer.
  wchar_t buf[8] = L"junk";
  EXPECT_EQ(LoadStringW(Self(), 1003, buf, 8), 0);
  EXPECT_STREQ(buf, L"");
}

TEST(Resources, ExactLanguageOrAny) {
  EXPECT_EQ(FromBlock(Self(), 1000, kEnglish), L"First");
  EXPECT_EQ(FromBlock(Self(), 1000, kGerman), L"Erste");
  // The German table has no block 65; the English one has.
  EXPECT_EQ(FromBlock(Self(), 1030, kGerman), L"<none>");
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_LANG_NOT_FOUND));
  // Without a language the lookup succeeds for the block that was just refused for German.
  EXPECT_NE(FindResourceW(Self(), MAKEINTRESOURCEW(1030 / 16 + 1), RT_STRING), nullptr);
  // Block 64 exists in both; its entry 1016 only in English.
  EXPECT_EQ(FromBlock(Self(), 1016, kGerman), L"");
  // The German block is the one being read, since 1017 has its text there.
  EXPECT_EQ(FromBlock(Self(), 1017, kGerman), L"Nur deutsch");
}

TEST(Resources, AnyLanguagePrefersTheUserInterfaceLanguage) {
  {
    UiLanguage german(kGerman);
    EXPECT_EQ(Load(Self(), 1000), L"Erste");
    EXPECT_EQ(Load(Self(), 1030), L"Gr\u00fc\u00dfe \u2013 \u2211 \U0001F600");  // only in English
  }
  {
    UiLanguage french(MAKELANGID(LANG_FRENCH, SUBLANG_DEFAULT));
    EXPECT_EQ(Load(Self(), 1000), L"First");  // neither French nor neutral: English
    EXPECT_EQ(Load(Self(), 1040), L"neutral");
    EXPECT_EQ(Load(Self(), 1070), L"Nur deutsch");  // the only language that has the block
    EXPECT_EQ(Load(Self(), 1017), L"");  // the English block 64 is taken, and lacks it
  }
  {
    UiLanguage italian(MAKELANGID(LANG_ITALIAN, SUBLANG_DEFAULT));
    EXPECT_EQ(Load(Self(), 1100), L"d'abord en fran\u00e7ais");  // the language declared first
  }
}

TEST(Resources, NamedTypesAndNames) {
  const unsigned char expected[] = {'A', 'B', 'C', 0, 1, 0xff};
  // Three ways to reach the same kind of data: a type given by name, the type number written as
  // "#10", which equals RT_RCDATA, and a resource name in another case.
  for (auto [type, name] : {std::pair<LPCWSTR, LPCWSTR>{L"png", MAKEINTRESOURCEW(77)},
                            {L"#10", L"picture"},
                            {RT_RCDATA, L"PICTURE"}}) {
    HRSRC h = FindResourceW(Self(), name, type);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(SizeofResource(Self(), h), sizeof expected);
    // The data contains a zero byte, so it is compared by size and memory, not as a string.
    EXPECT_EQ(std::memcmp(LockResource(LoadResource(Self(), h)), expected, sizeof expected), 0);
  }
  EXPECT_EQ(FindResourceW(Self(), MAKEINTRESOURCEW(1041), RT_RCDATA), nullptr);  // under #if 0
  EXPECT_EQ(FindResourceW(Self(), L"other", RT_RCDATA), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST(Resources, IntResourceMacros) {
  EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCEW(0xFFFF)));
  EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCEW(0x12345)));  // keeps the low 16 bits
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(MAKEINTRESOURCEW(0x12345)), 0x2345u);
  EXPECT_FALSE(IS_INTRESOURCE(L"NAME"));
}

TEST(Resources, VersionBlock) {
  HRSRC h = FindResourceW(Self(), MAKEINTRESOURCEW(1), RT_VERSION);
  ASSERT_NE(h, nullptr);
  const void* block = LockResource(LoadResource(Self(), h));
  void* p = nullptr;
  UINT len = 0;
  ASSERT_TRUE(VerQueryValueW(block, L"\\", &p, &len));
  ASSERT_EQ(len, sizeof(VS_FIXEDFILEINFO));
  auto* fixed = static_cast<VS_FIXEDFILEINFO*>(p);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // Each half packs two 16-bit numbers, the higher first: 0x00020000 and 0x00000001 are version
  // 2.0.0.1.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00020000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
  EXPECT_EQ(fixed->dwFileType, DWORD(VFT_DLL));
  ASSERT_TRUE(VerQueryValueW(block, L"\\VarFileInfo\\Translation", &p, &len));
  ASSERT_EQ(len, 4u);
  EXPECT_EQ(static_cast<WORD*>(p)[0], 0x409);
  // 1200 is 0x04B0. Together with the language 0x0409 it spells the table name 040904b0 used in
  // the queries below.
  EXPECT_EQ(static_cast<WORD*>(p)[1], 1200);
  ASSERT_TRUE(VerQueryValueW(block, L"\\StringFileInfo\\040904b0\\ExtensionType", &p, &len));
  EXPECT_STREQ(static_cast<wchar_t*>(p), L"Module");
  // For strings the length counts characters with the terminator: "Module" is 6 + 1.
  EXPECT_EQ(len, 7u);
  // The table name is written with a capital B here and a small one above; both find it.
  ASSERT_TRUE(VerQueryValueW(block, L"\\StringFileInfo\\040904B0\\ExtensionVersion", &p, &len));
  EXPECT_STREQ(static_cast<wchar_t*>(p), L"2.0");
  EXPECT_FALSE(VerQueryValueW(block, L"\\StringFileInfo\\040904B0\\NoSuchKey", &p, &len));
  EXPECT_FALSE(VerQueryValueW(block, L"\\StringFileInfo\\04070000\\FileVersion", &p, &len));
}

}  // namespace
