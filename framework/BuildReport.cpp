/*
 * Tells the host about the module's build when a chain of tests lets it through. The HINSTANCE
 * overload supplies the host and a reader for the version block and swallows exceptions; the other
 * overload checks host, mode, version number and build kind in that order, then sends one text.
 */
#include "framework/BuildReport.h"

#include <string>

#include "framework/FrameworkAccess.h"
#include "platform/owl/version.h"

namespace WYKCOM {

namespace {
constexpr std::size_t kBuildTextSize = 256;  // with the terminator
}  // namespace

BuildKind ClassifyBuild(const WYK::String& version) {
  const std::wstring v(version.CStr(), std::size_t(version.GetLength()));
  auto has = [&](const wchar_t* part) { return v.find(part) != std::wstring::npos; };
  if (has(L"N/A")) return BuildKind::None;
  // The searched parts leave out the first letter so that "Alpha" and "alpha" both match; find
  // itself is case-sensitive.
  if (has(L"lpha")) return BuildKind::Alpha;
  if (has(L"eta")) return BuildKind::Beta;
  if (has(L"ev")) return BuildKind::Development;
  if (has(L"inal")) return BuildKind::Final;
  return BuildKind::Other;
}

void ReportModuleBuild(IHostApplication* host, const std::function<ModuleVersionTexts()>& readVersion) {
  if (!host) return;
  LONG mode = 1;  // only an answer of 0 lets the report go on
  LONG value = 0;
  if (FAILED(host->GetMode(0, &mode, &value)) || mode != 0) return;

  const ModuleVersionTexts texts = readVersion();
  // The low word is the last of the four version numbers, so 1.2.3.1023 passes and 1.2.3.1024 ends
  // the report.
  if ((texts.fileVersionLS & 0xFFFF) >= 1024) return;
  // A missing version becomes "N/A", which ClassifyBuild answers with None and so stops the
  // report; a missing description is sent as "N/A".
  const std::wstring version = texts.version ? texts.version : L"N/A";
  const std::wstring description = texts.description ? texts.description : L"N/A";

  const BuildKind kind = ClassifyBuild(WYK::String(version));
  if (kind != BuildKind::Alpha && kind != BuildKind::Beta && kind != BuildKind::Final) return;
  std::wstring text = description + L" " + version;
  if (text.size() > kBuildTextSize - 1) text.resize(kBuildTextSize - 1);
  // The temporary string lives until the call returns, which keeps the borrowed rep valid during
  // it.
  host->NoteModuleBuild(0, WYK::String(text).Rep());
}

void ReportModuleBuild(HINSTANCE instance) noexcept {
  try {
    ReportModuleBuild(GetHostApplication(), [instance] {
      OWL::TModuleVersionInfo info(instance);
      ModuleVersionTexts texts;
      texts.fileVersionLS = info.GetFixedInfo().dwFileVersionLS;
      LPCWSTR text = nullptr;
      if (info.GetFileVersion(text)) texts.version = text;
      text = nullptr;
      if (info.GetFileDescription(text)) texts.description = text;
      return texts;
    });
  } catch (...) {
    // The report never fails visibly.
  }
}

}  // namespace WYKCOM
