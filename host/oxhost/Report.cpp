// The module's Print Report command, run as the host's menu runs it.
#include <fstream>
#include <iterator>

#include "host/oxhost/Session.h"
#include "public/OxaventPublic.h"

namespace oxhost {

namespace {

// n of the Print Report command's id.
constexpr WORD kPrintReportCommand = 2;

}  // namespace

std::string Session::PrintReport() {
  const EnabledCommand command = ModuleCommand(kPrintReportCommand, "Print Report");

  host::PrintService& printer = document_->Printer();
  const std::size_t before = printer.Jobs().size();
  command.handler->Execute(command.id);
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
