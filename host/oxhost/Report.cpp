// The module's Print Report command, run as the host's menu runs it.
#include <fstream>
#include <iterator>

#include "host/oxhost/Session.h"
#include "public/OxaventPublic.h"

namespace oxhost {

namespace {

// n of the Print Report command's id.
constexpr WORD kPrintReportCommand = 2;

class ReportEnabler final : public INUXCommandEnabler {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<INUXCommandEnabler>())) return E_NOINTERFACE;
    *ppv = static_cast<INUXCommandEnabler*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE SetText(IWYKString*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Enable(VARIANT_BOOL on) override {
    enabled = on != VARIANT_FALSE;
    return S_OK;
  }
  bool enabled = false;
};

}  // namespace

std::string Session::PrintReport() {
  host::ComPtr<INUXCommandHandler> commands;
  if (moduleDocument_)
    moduleDocument_->QueryInterface(uuidof<INUXCommandHandler>(), reinterpret_cast<void**>(commands.Out()));
  const DWORD id = ClassId(Oxavent::kOxaventClassId, kPrintReportCommand);
  if (!commands || !id) throw SessionError(module_.Path().string() + ": the module's document takes no commands");
  ReportEnabler enabler;
  commands->UpdateState(id, &enabler);
  if (!enabler.enabled)
    throw SessionError("the module's Print Report command is disabled (is the module enabled? give --enable)");

  host::PrintService& printer = document_->Printer();
  const std::size_t before = printer.Jobs().size();
  commands->Execute(id);
  const auto& jobs = printer.Jobs();
  if (jobs.size() == before) throw SessionError("the module printed no report");
  const host::PrintService::Job& job = jobs.back();
  if (FAILED(job.result) || job.file.empty()) throw SessionError("the report could not be printed");
  std::string content;
  {
    std::ifstream in(job.file, std::ios::binary);
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::error_code ec;
  std::filesystem::remove(job.file, ec);
  if (content.empty()) throw SessionError("the report could not be printed");
  return content;
}

}  // namespace oxhost
