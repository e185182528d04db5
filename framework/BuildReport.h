// The build report at process attach: when the host runs interactively (mode
// 0) and the library's version text marks an alpha, beta or final build, the
// host is told the file description, a blank and the version text. Every
// missing piece ends the report silently.
#pragma once

#include <functional>

#include "foundation/WYKString.h"
#include "platform/host/IHostApplication.h"

namespace WYKCOM {

enum class BuildKind { None, Alpha, Beta, Development, Final, Other };

// The first test that holds, in this order: "N/A" none, "lpha" alpha, "eta"
// beta, "ev" development, "inal" final; otherwise other.
BuildKind ClassifyBuild(const WYK::String& version);

// What the version block says; a text that can't be read is null.
struct ModuleVersionTexts {
  DWORD fileVersionLS = 0;  // the low half of the fixed file version
  const wchar_t* version = nullptr;
  const wchar_t* description = nullptr;
};

// The report to host (none: nothing); readVersion is asked only once the
// host's mode is 0. A failing mode query ends it.
void ReportModuleBuild(IHostApplication* host, const std::function<ModuleVersionTexts()>& readVersion);
// The report for the library instance, to the host application; never throws.
void ReportModuleBuild(HINSTANCE instance) noexcept;

}  // namespace WYKCOM
