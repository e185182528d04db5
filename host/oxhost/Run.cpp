/*
 * Carries out one command line from parsing to exit status. Execute checks the options against the
 * file system and the recording, then sets up the host, the module and a session, and runs the
 * calibration, analysis or sampling. Results meant for files are queued in an OutputFiles and
 * committed as the last step, so a run that fails earlier replaces none of those targets. Failures
 * travel as exceptions to Run, which turns them into a message and a status.
 */
#include "host/oxhost/Run.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "host/oxhost/CommandLine.h"
#include "host/oxhost/ModuleLibrary.h"
#include "host/oxhost/OutputFiles.h"
#include "host/oxhost/ResultTable.h"
#include "host/oxhost/Selection.h"
#include "host/oxhost/Session.h"
#include "host/oxhost/SettingsDialogDriver.h"
#include "host/oxhost/ViewHost.h"
#include "host/oxhost/WindowOutputs.h"
#include "host/services/RecordingFile.h"
#include "host/services/host_application.h"
#include "platform/win32/testhooks/responder.h"

namespace oxhost {

namespace {

namespace fs = std::filesystem;

// A failed run (exit status 1) with its message.
class RunError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// No output may replace an input or another output.
void CheckOutputs(const Options& o) {
  // The paths are references into the options, so these entries must not outlive them.
  struct Named {
    const char* option;
    const std::string& path;
  };
  const Named outputs[] = {{"--csv", o.csv},
                           {"--save", o.saveDocument},
                           {"--write", o.writeRecording},
                           {"--data-pad", o.windows.dataPad},
                           {"--report", o.report}};
  const Named inputs[] = {{"the recording", o.recording}, {"--open", o.openDocument}};
  for (const Named& out : outputs) {
    // An option that was not given is an empty string and is passed over.
    if (out.path.empty()) continue;
    for (const Named& in : inputs)
      if (!in.path.empty() && SameFile(out.path, in.path))
        throw UsageError(std::string(out.option) + " " + out.path + " would overwrite " + in.option);
    std::error_code ec;
    if (fs::is_directory(out.path, ec)) throw UsageError(std::string(out.option) + " " + out.path + " is a folder");
  }
  if (!o.csv.empty() && !o.saveDocument.empty() && SameFile(o.csv, o.saveDocument))
    throw UsageError("--csv and --save name the same file");
  if (!o.writeRecording.empty() && !o.saveDocument.empty() && SameFile(o.writeRecording, o.saveDocument))
    throw UsageError("--write and --save name the same file");
  for (const Named& other : {Named{"--csv", o.csv}, Named{"--save", o.saveDocument}})
    if (!o.report.empty() && !other.path.empty() && SameFile(o.report, other.path))
      throw UsageError(std::string("--report and ") + other.option + " name the same file");
  for (const Named& folder : {Named{"--png", o.windows.png}, Named{"--copy", o.windows.copy},
                              Named{"--print", o.windows.print}}) {
    std::error_code ec;
    // A folder that does not exist yet is accepted here; only an existing path of another kind is
    // refused.
    if (!folder.path.empty() && fs::exists(folder.path, ec) && !fs::is_directory(folder.path, ec))
      throw UsageError(std::string(folder.option) + " " + folder.path + " is not a folder");
  }
}

// Channel numbers given on the command line must be channels of the recording.
void CheckChannels(const SettingsOptions& s, const host::RecordingFile& file) {
  // Signed on purpose: -1, which stands for no temperature channel, must compare below the count.
  // Against an unsigned count it would turn into a huge number and be refused.
  const int count = int(file.channels.size());
  const std::pair<const char*, const std::optional<int>&> channels[] = {{"--flow-channel", s.flowChannel},
                                                                         {"--o2-channel", s.o2Channel},
                                                                         {"--co2-channel", s.co2Channel},
                                                                         {"--temperature-channel", s.temperatureChannel}};
  for (const auto& [option, channel] : channels)
    if (channel && *channel >= count)
      throw UsageError(std::string(option) + " " + std::to_string(*channel + 1) + ": the recording has " +
                       std::to_string(count) + (count == 1 ? " channel" : " channels"));
}

void CheckReadable(const std::string& path) {
  std::error_code ec;
  // Tested first because opening a folder for reading can succeed on Linux, and the stream check
  // below would then let it through.
  if (fs::is_directory(path, ec)) throw RunError(path + ": is a folder, not a host document");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RunError(path + ": cannot open: " + std::strerror(errno));
}

// Every message box the module shows goes to err, a line each, as the user
// would read it; the run remembers that one was shown.
class MessageBoxReport {
 public:
  explicit MessageBoxReport(std::ostream& err) {
    // The observer keeps this object's address and a reference to err. That is why the class
    // cannot be copied, why the destructor removes the observer, and why err must outlive the
    // object.
    win32::testhooks::SetMessageBoxObserver([this, &err](const win32::testhooks::MessageBoxCall& box) {
      shown_ = true;
      const std::string caption = Utf8(box.caption);
      std::string text = Utf8(box.text);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      // Splits the text at line feeds and repeats the caption on each line. For "a\nb", size 3,
      // from goes 0, 2, 4 and two lines are written; an empty text still gives one line with the
      // caption.
      std::size_t from = 0;
      do {
        std::size_t to = text.find('\n', from);
        if (to == std::string::npos) to = text.size();
        err << "oxhost: " << caption << ": " << text.substr(from, to - from) << '\n';
        from = to + 1;
      } while (from <= text.size());
    });
  }
  ~MessageBoxReport() { win32::testhooks::SetMessageBoxObserver(nullptr); }
  MessageBoxReport(const MessageBoxReport&) = delete;
  MessageBoxReport& operator=(const MessageBoxReport&) = delete;
  bool Shown() const { return shown_; }

 private:
  bool shown_ = false;
};

// The order of the locals matters, as they are destroyed in reverse: the views go before the
// session, the session before the module unloads, and the module before the application it was
// registered with. The option and file checks come first, so a usage mistake found there ends the
// run before the module is loaded.
int Execute(const Options& o, std::ostream& out, std::ostream& err) {
  // Declared first, so message boxes shown while the module loads or shuts down are reported too.
  MessageBoxReport boxes(err);
  CheckOutputs(o);
  host::RecordingFile file = host::ReadRecordingFile(o.recording);
  CheckChannels(o.settings, file);
  Selection selection;
  // Only an analysis uses the resolved selection; sampling takes just the block option further
  // down.
  if (o.command == Command::Analyse) selection = ResolveSelection(o.selection, file);
  if (!o.openDocument.empty()) CheckReadable(o.openDocument);

  host::HostApplication application;
  if (FAILED(application.Register())) throw RunError("cannot register the host application");
  ModuleLibrary module(o.module.empty() ? ModuleLibrary::DefaultPath() : fs::path(o.module));
  module.RegisterClassObjects(static_cast<IHostApplication*>(&application));

  Session session(module, file);
  session.HostDocument().SetName(fs::path(o.recording).filename().wstring());
  if (!o.openDocument.empty()) session.OpenHostDocument(o.openDocument);
  // Direct settings are applied before the module's document is created, whereas the dialog route
  // below works on the session after that.
  if (o.settings.Any() && !o.dialog) session.ApplySettings(o.settings);
  session.CreateModuleDocument();
  OutputFiles files;
  if (o.dialog) ApplySettingsThroughDialog(session, o.settings, o.dialogPictures, files);
  if (o.command == Command::Calibrate) {
    const CalibrationReport report = session.Calibrate();
    // Printed before the success check, so a failed calibration still shows its figures; the throw
    // then leaves the queued files unwritten.
    PrintCalibrationReport(out, report, file.channels);
    if (!report.succeeded) throw RunError("the calibration failed: " + Utf8(report.state));
    if (!o.saveDocument.empty()) files.Add(o.saveDocument, session.SaveHostDocument());
    if (!o.writeRecording.empty())
      files.Add(o.writeRecording,
                host::FormatRecordingFile(CaptureRecording(session.HostDocument().GetRecordingObject(), file.channels)));
    // Commit creates files but no folders, so the picture folder must exist by then.
    if (!o.dialogPictures.empty()) fs::create_directories(o.dialogPictures);
    files.Commit();
    return 0;
  }
  // The windows go before the session: they hold the module's document.
  ViewHost views(session.ClassObjects(), session.ModuleDocument(), session.HostDocument(), o.windows.width,
                 o.windows.height);
  ResultTable table;
  if (o.command == Command::Analyse) {
    table = session.Analyse(selection);
    if (o.windows.Any()) ShowWindows(session, o.windows);
  } else {
    // Open before sampling starts, the windows follow the table as it grows.
    table = session.Sample(o.chunk, o.selection.block, [&] {
      if (o.windows.Any()) ShowWindows(session, o.windows);
    });
    views.NotifyViews(session.HostDocumentEvent(0));
  }
  // An empty table alone is no failure: without a message box it is printed as headings only and
  // the run goes on.
  if (table.Rows() == 0 && boxes.Shown()) throw RunError("the module made no rows (its message is above)");
  PrintResultTable(out, table);

  if (!o.csv.empty()) files.Add(o.csv, FormatCsv(table));
  if (!o.saveDocument.empty()) {
    files.Add(o.saveDocument, session.SaveHostDocument());
  }
  AddWindowOutputs(views, session.HostDocument(), o.windows, files);
  // The report is produced while the session is still alive and queued as bytes, like the other
  // outputs.
  if (!o.report.empty()) files.Add(o.report, session.PrintReport());
  MakeWindowFolders(o.windows);
  if (!o.dialogPictures.empty()) fs::create_directories(o.dialogPictures);
  files.Commit();
  return 0;
}

}  // namespace

// Returns 0 for success or requested help, 1 for a failed run and 2 for a command line that cannot
// be run. UsageError must be caught before std::exception, its base, or usage mistakes would end
// with 1. Execute stays inside the try because its checks throw UsageError as well.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    // With no arguments the usage text goes to err with status 2; asked for as help, it goes to
    // out with 0.
    err << UsageText();
    return 2;
  }
  Options o;
  try {
    o = ParseCommandLine(args);
    if (o.command == Command::Help) {
      out << UsageText();
      return 0;
    }
    return Execute(o, out, err);
  } catch (const UsageError& e) {
    err << "oxhost: " << e.what() << "\nRun 'oxhost --help' for the options.\n";
    return 2;
  } catch (const std::exception& e) {
    // Recording faults name their file and line; module faults their library.
    err << "oxhost: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace oxhost
