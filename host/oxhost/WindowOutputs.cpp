/*
 * Opens the module's windows by message and collects what each one yields as named contents in an
 * OutputFiles. Pictures and clipboard drawings go through a scratch file that is read back and
 * removed, while printed jobs are read from the files the printer made. ShowWindows has to run
 * before AddWindowOutputs, which handles just the views open at that moment. Failures that end the
 * run are thrown as SessionError.
 */
#include "host/oxhost/WindowOutputs.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "host/oxhost/ResultTable.h"
#include "platform/win32/controls.h"
#include "platform/win32/testhooks/clipboard_hooks.h"
#include "platform/win32/testhooks/screenshot_hooks.h"

namespace oxhost {

namespace {

namespace fs = std::filesystem;

constexpr DWORD kCopyMsg = 0x80010008;
constexpr DWORD kPrintMsg = 0x8001000B;
constexpr int kAddToDataPadButton = 10;
constexpr wchar_t kLogWindowTitle[] = L"Log Window";

// A file that cannot be opened reads as an empty string, with no error raised.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A scratch file of this run, removed when the object goes.
class Scratch {
 public:
  // The process id keeps two running programs apart and the counter keeps the objects of one
  // program apart. Only the name is made here; whoever writes to Path() creates the file.
  explicit Scratch(const char* suffix) {
    static int counter = 0;
    path_ = fs::temp_directory_path() /
            ("oxhost-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + suffix);
  }
  // The error_code overload keeps the destructor from throwing, also when the file was never
  // written.
  ~Scratch() {
    std::error_code ec;
    fs::remove(path_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// A window title as a file name: no folder separators.
std::string FileName(const std::wstring& title, const char* extension) {
  // A title "VO2/Time" with ".png" becomes "VO2_Time.png"; an empty title becomes "window.png".
  std::string name = Utf8(title);
  std::replace(name.begin(), name.end(), '/', '_');
  if (name.empty()) name = "window";
  return name + extension;
}

}  // namespace

void ShowWindows(Session& session, const WindowOptions& options) {
  std::vector<std::wstring> messages;
  if (options.showAll) messages.push_back(L"OxaventShowAllViews");
  // Widening char by char is enough because the names ParseShow stores come from WindowNames and
  // are plain ASCII.
  for (const std::string& name : options.show)
    messages.push_back(L"OxaventShow" + std::wstring(name.begin(), name.end()) + L"View");
  for (const std::wstring& m : messages)
    if (!session.SendModuleMessage(m))
      throw SessionError("the module did not take the message \"" + Utf8(m) + "\"");
}

void AddWindowOutputs(ViewHost& views, host::HostDocument& document, const WindowOptions& options,
                      OutputFiles& files) {
  for (const ViewHost::View& v : views.Views()) {
    if (!options.png.empty()) {
      Scratch picture(".png");
      if (!win32::testhooks::WriteWindowPng(v.window, picture.Path().c_str()))
        throw SessionError("the window \"" + Utf8(v.title) + "\" cannot be drawn");
      files.Add(fs::path(options.png) / FileName(v.title, ".png"), ReadAll(picture.Path()));
    }
    if (!options.copy.empty()) {
      // Emptied first, so whatever is found afterwards was put there by this window and not by the
      // one before it.
      win32::testhooks::ResetClipboard();
      views.Send(v, kCopyMsg);
      const std::vector<UINT> formats = win32::testhooks::ClipboardFormats();
      // A picture wins when the window offers both a picture and text; any other format writes no
      // file.
      if (std::find(formats.begin(), formats.end(), UINT(CF_ENHMETAFILE)) != formats.end()) {
        Scratch svg(".svg");
        if (win32::testhooks::WriteClipboardPictureSvg(svg.Path().c_str()))
          files.Add(fs::path(options.copy) / FileName(v.title, ".svg"), ReadAll(svg.Path()));
      } else if (std::find(formats.begin(), formats.end(), UINT(CF_UNICODETEXT)) != formats.end()) {
        files.Add(fs::path(options.copy) / FileName(v.title, ".txt"), Utf8(win32::testhooks::ClipboardText()));
      }
      win32::testhooks::ResetClipboard();
    }
    if (!options.print.empty()) {
      // The printer's job list covers the whole session, so this count marks where the jobs of
      // this window begin.
      const std::size_t before = document.Printer().Jobs().size();
      views.Send(v, kPrintMsg);
      const auto& jobs = document.Printer().Jobs();
      int n = 0;
      for (std::size_t j = before; j < jobs.size(); ++j) {
        // Failed jobs and jobs without a file are passed over before n is raised, so they leave no
        // gap in the numbering.
        if (FAILED(jobs[j].result) || jobs[j].file.empty()) continue;
        const std::string content = ReadAll(jobs[j].file);
        std::error_code ec;
        fs::remove(jobs[j].file, ec);
        // The first job takes the bare title and later ones a number: "Log Window.pdf", then "Log
        // Window 2.pdf".
        const std::wstring title = ++n == 1 ? v.title : v.title + L" " + std::to_wstring(n);
        files.Add(fs::path(options.print) / FileName(title, ".pdf"), content);
      }
    }
  }
  if (!options.dataPad.empty()) {
    const ViewHost::View* log = nullptr;
    // There is no early exit, so of several windows with this title the one opened last is used.
    for (const ViewHost::View& v : views.Views())
      if (v.title == kLogWindowTitle) log = &v;
    HWND button = log ? GetDlgItem(log->window, kAddToDataPadButton) : nullptr;
    if (!button) throw SessionError("the Log window has no \"Add to Data Pad\" button");
    // SendMessageW returns only after the click has been handled, so the pad is read with the new
    // cells in it.
    SendMessageW(button, BM_CLICK, 0, 0);
    files.Add(options.dataPad, document.Pad().Utf8Text());
  }
}

void MakeWindowFolders(const WindowOptions& options) {
  for (const std::string* folder : {&options.png, &options.copy, &options.print}) {
    if (folder->empty()) continue;
    std::error_code ec;
    // A folder that already exists sets no error, so repeated runs into the same place work.
    fs::create_directories(*folder, ec);
    if (ec) throw SessionError(*folder + ": cannot make the folder: " + ec.message());
  }
}

}  // namespace oxhost
