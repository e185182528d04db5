// The build report: which version texts are reported to the host, and when
// the host's mode or the file version stop it.
#include "framework/BuildReport.h"

#include <gtest/gtest.h>

#include "host/services/host_application.h"

namespace {

using WYKCOM::BuildKind;

// Several rows match more than one test and so fix the order: "2.0 Dev Final" is Development and
// "N/A Final" is None, so both are tested before Final. A text without any of the words, or an
// empty one, is Other.
TEST(ClassifyBuild, FirstMatchingTestWins) {
  struct Case {
    const wchar_t* version;
    BuildKind kind;
  } cases[] = {
      {L"2.0 Alpha", BuildKind::Alpha}, {L"2.0 Beta", BuildKind::Beta},   {L"2.0 Preview", BuildKind::Development},
      {L"2.0 Final", BuildKind::Final}, {L"N/A Final", BuildKind::None}, {L"2.0 Dev Final", BuildKind::Development},
      {L"", BuildKind::Other},          {L"2.0", BuildKind::Other},
  };
  for (const Case& c : cases) EXPECT_EQ(WYKCOM::ClassifyBuild(c.version), c.kind) << int(c.kind);
}

// Each test gets a new host, so notes and the read count start empty.
struct Report : ::testing::Test {
  // Passes the version texts as a callback, the way ReportModuleBuild takes them, and counts its
  // calls in reads. The default low version part of 1 keeps the fourth component well under the
  // limit that stops a report. Returns the notes that the host has received.
  std::vector<std::wstring> Run(const wchar_t* version, DWORD fileVersionLS = 0x00000001,
                                const wchar_t* description = L"Oxavent test") {
    WYKCOM::ReportModuleBuild(&host, [&] {
      ++reads;
      return WYKCOM::ModuleVersionTexts{fileVersionLS, version, description};
    });
    return host.BuildNotes();
  }
  host::HostApplication host;
  int reads = 0;
};

TEST_F(Report, ABetaIsReportedWithItsDescription) {
  EXPECT_EQ(Run(L"2.0 Beta"), std::vector<std::wstring>{L"Oxavent test 2.0 Beta"});
}

TEST_F(Report, DevelopmentBuildsAreNotReported) { EXPECT_TRUE(Run(L"2.0 Preview").empty()); }

TEST_F(Report, AMissingOrEmptyVersionIsNotReported) {
  EXPECT_TRUE(Run(nullptr).empty());
  EXPECT_TRUE(Run(L"").empty());
}

TEST_F(Report, AMissingDescriptionReadsNA) {
  EXPECT_EQ(Run(L"2.0 Alpha", 1, nullptr), std::vector<std::wstring>{L"N/A 2.0 Alpha"});
}

TEST_F(Report, AFourthComponentOf1024SuppressesIt) {
  // The fourth component is the low 16 bits of this value: 0x400 is 1024 and stops the report,
  // 0x3FF is 1023 and lets it through.
  EXPECT_TRUE(Run(L"2.0 Final", 0x00000400).empty());
  EXPECT_EQ(Run(L"2.0 Final", 0x000003FF).size(), 1u);
}

TEST_F(Report, LongTextsAreCut) {
  std::wstring version(300, L'x');
  version += L" Final";
  const std::vector<std::wstring> notes = Run(version.c_str());
  ASSERT_EQ(notes.size(), 1u);
  // Uncut, the note would be 12 characters of description, a space and 306 of version, 319 in all.
  EXPECT_EQ(notes[0].size(), 255u);
}

TEST_F(Report, OnlyAnInteractiveHostIsTold) {
  // The mode is checked before the callback is called, so a host in this mode costs no version
  // lookup.
  host.SetMode(1, 0);
  EXPECT_TRUE(Run(L"2.0 Final").empty());
  EXPECT_EQ(reads, 0);  // the version is not even read
}

// A mode query that fails and leaves the mode alone ends the report.
class FailingModeHost final : public IHostApplication {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // Leaves both out values untouched, so a caller that ignored the result would go on with
  // whatever it had put there itself.
  HRESULT STDMETHODCALLTYPE GetMode(LONG, LONG*, LONG*) override { return E_FAIL; }
  HRESULT STDMETHODCALLTYPE GetMainWindow(HWND*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetUILanguage(LANGID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPropertyStore(IApplicationProperties**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ShowHelpTopic(IWYKString*, IWYKString*) override { return E_NOTIMPL; }
  // Only counts the calls; the test needs to know that none came.
  HRESULT STDMETHODCALLTYPE NoteModuleBuild(LONG, IWYKString*) override {
    ++notes;
    return S_OK;
  }
  int notes = 0;
};

// Both the callback and the host's counter are watched, since the report has to stop before the
// texts are read and not merely before they are sent. The last call passes a null host, which has
// to return without using it.
TEST(ReportWithFailingHost, AFailingModeQueryEndsIt) {
  FailingModeHost host;
  bool read = false;
  WYKCOM::ReportModuleBuild(&host, [&] {
    read = true;
    return WYKCOM::ModuleVersionTexts{1, L"2.0 Final", L"d"};
  });
  EXPECT_FALSE(read);
  EXPECT_EQ(host.notes, 0);
  WYKCOM::ReportModuleBuild(nullptr, [&] { return WYKCOM::ModuleVersionTexts{}; });  // no host: nothing
}

}  // namespace
