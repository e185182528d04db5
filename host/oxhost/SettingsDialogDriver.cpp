/*
 * Applies settings by working the module's settings dialog as a user would. The options are
 * planned as pages of actions, and Driver flattens these into a list of steps ending with a press
 * of OK. The command that opens the dialog runs a modal loop, which calls the driver back whenever
 * it is idle; each call does at most one step, so the dialog handles its messages before the next.
 * The first failure is kept as a message, ends the script and is thrown once the command has
 * returned.
 */
#include "host/oxhost/SettingsDialogDriver.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "host/oxhost/ResultTable.h"
#include "platform/host/NUXEvents.h"
#include "platform/win32/commctrl.h"
#include "platform/win32/controls.h"
#include "platform/win32/dialog.h"
#include "platform/win32/input.h"
#include "platform/win32/testhooks/input_hooks.h"
#include "platform/win32/testhooks/queue_hooks.h"
#include "platform/win32/testhooks/responder.h"
#include "platform/win32/testhooks/screenshot_hooks.h"
#include "platform/win32/user.h"
#include "public/OxaventPublic.h"

namespace oxhost {

namespace {

namespace fs = std::filesystem;
namespace hooks = win32::testhooks;

constexpr WORD kSettingsCommand = 1;
// Indexed by tab number, both for messages and for picture file names; kTabs must match the number
// of titles.
const wchar_t* const kTabTitles[] = {L"General", L"Subject", L"Environment", L"Channels", L"Calibration", L"Report"};
constexpr int kTabs = 6;

// Widens byte by byte, which is right for ASCII only; here it is given number text.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// An ampersand in a caption marks the access key, so captions are compared without it.
std::wstring WithoutAmpersands(std::wstring text) {
  std::erase(text, L'&');
  return text;
}

// Text beyond 511 characters is cut off.
std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

// The shortest text that reads back as the value.
std::wstring NumberText(double value) {
  // 20.0 becomes "20" and 0.1 becomes "0.1". CheckTyped later compares the field with this same
  // text.
  char buffer[64];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return Wide(std::string(buffer, r.ptr));
}

// One thing the user does on a page.
struct Action {
  // Type uses text, Pick uses item and Check uses on; Press needs only the label.
  enum Kind { Type, Pick, Check, Press } kind;
  std::string option;  // as given on the command line, for messages
  std::wstring label;  // the field's label, or the button's text, without "&"
  std::wstring text;   // what is typed
  int item = 0;        // the list entry picked
  bool on = false;     // the check box's state
  int occurrence = 0;  // which of the page's fields with this label (first gas 0, second gas 1)
};

struct Page {
  int tab;
  std::vector<Action> actions;
};

// Plans only the options that were given, and leaves out pages with nothing to do. Pages come in
// tab order, and the actions of a page run in the order they are added here.
std::vector<Page> PlanPages(const SettingsOptions& s) {
  auto text = [](const char* option, const wchar_t* label, double v) {
    return Action{Action::Type, option, label, NumberText(v)};
  };
  std::vector<Page> pages;
  Page general{0, {}};
  // Enabling is done with two buttons, so the value chooses which one to press, and the message
  // names the matching option.
  if (s.enabled) general.actions.push_back({Action::Press, *s.enabled ? "--enable" : "--disable", *s.enabled ? L"On" : L"Off", L""});
  if (s.averagingTime) general.actions.push_back(text("--averaging-time", L"Averaging time:", *s.averagingTime));
  if (s.relativeToWeight)
    general.actions.push_back({Action::Check, *s.relativeToWeight ? "--relative-to-weight" : "--absolute",
                               L"VO2 and VCO2 relative to subject weight", L"", 0, *s.relativeToWeight});
  Page subject{1, {}};
  if (s.weight) subject.actions.push_back({Action::Type, "--weight", L"Weight:", std::to_wstring(*s.weight)});
  Page environment{2, {}};
  if (s.volumeType) environment.actions.push_back({Action::Pick, "--volume-type", L"Measuring:", L"", *s.volumeType});
  if (s.temperatureUnit)
    environment.actions.push_back({Action::Pick, "--temperature-unit", L"Temperature unit:", L"", *s.temperatureUnit});
  if (s.pressure) environment.actions.push_back(text("--pressure", L"Pressure:", *s.pressure));
  // The option holds a fraction and the page takes a percentage, so 0.5 is typed as 50.
  if (s.humidity) environment.actions.push_back(text("--humidity", L"Relative humidity:", *s.humidity * 100));
  if (s.airTemperature) environment.actions.push_back(text("--air-temperature", L"Air temperature:", *s.airTemperature));
  if (s.breathTemperature)
    environment.actions.push_back(text("--breath-temperature", L"Breath temperature:", *s.breathTemperature));
  Page channels{3, {}};
  if (s.channelSetup) channels.actions.push_back({Action::Pick, "--channels", L"Channel setup:", L"", *s.channelSetup});
  if (s.flowChannel) channels.actions.push_back({Action::Pick, "--flow-channel", L"Flow:", L"", *s.flowChannel});
  if (s.o2Channel) channels.actions.push_back({Action::Pick, "--o2-channel", L"%O2:", L"", *s.o2Channel});
  if (s.co2Channel) channels.actions.push_back({Action::Pick, "--co2-channel", L"%CO2:", L"", *s.co2Channel});
  // Channel 0 is therefore entry 1 of the list, and a value of -1 would land on entry 0.
  if (s.temperatureChannel)  // "Use Constant" comes first
    channels.actions.push_back(
        {Action::Pick, "--temperature-channel", L"Temperature:", L"", *s.temperatureChannel + 1});
  Page calibration{4, {}};
  // Both gases share one page and the same labels, so a label alone is ambiguous; occurrence 0
  // means the first gas's field and 1 the second's.
  auto whole = [](const char* option, const wchar_t* label, int v, int occurrence) {
    return Action{Action::Type, option, label, std::to_wstring(v), 0, false, occurrence};
  };
  auto percent = [&](const char* option, const wchar_t* label, double v, int occurrence) {
    Action a = text(option, label, v);
    a.occurrence = occurrence;
    return a;
  };
  if (s.firstGasFlushTime)
    calibration.actions.push_back(whole("--first-gas-flush-time", L"Flush time:", *s.firstGasFlushTime, 0));
  if (s.firstGasSampleTime)
    calibration.actions.push_back(whole("--first-gas-sample-time", L"Sample time:", *s.firstGasSampleTime, 0));
  if (s.firstGasO2Percent)
    calibration.actions.push_back(percent("--first-gas-o2-percent", L"O2 concentration:", *s.firstGasO2Percent, 0));
  if (s.firstGasCO2Percent)
    calibration.actions.push_back(
        percent("--first-gas-co2-percent", L"CO2 concentration:", *s.firstGasCO2Percent, 0));
  if (s.gasSwitchWaitTime)
    calibration.actions.push_back(whole("--gas-switch-wait-time", L"Wait for gas switch:", *s.gasSwitchWaitTime, 0));
  if (s.secondGasFlushTime)
    calibration.actions.push_back(whole("--second-gas-flush-time", L"Flush time:", *s.secondGasFlushTime, 1));
  if (s.secondGasSampleTime)
    calibration.actions.push_back(whole("--second-gas-sample-time", L"Sample time:", *s.secondGasSampleTime, 1));
  if (s.secondGasO2Percent)
    calibration.actions.push_back(
        percent("--second-gas-o2-percent", L"O2 concentration:", *s.secondGasO2Percent, 1));
  if (s.secondGasCO2Percent)
    calibration.actions.push_back(
        percent("--second-gas-co2-percent", L"CO2 concentration:", *s.secondGasCO2Percent, 1));
  // The Report tab has no actions, so it is visited only when pictures are wanted.
  for (Page* p : {&general, &subject, &environment, &channels, &calibration})
    if (!p->actions.empty()) pages.push_back(*p);
  return pages;
}

// Looks at whether an option was given, not at its value, and runs before the dialog opens, so a
// refusal here leaves the settings as they were.
void RefuseOptionsNoPageEdits(const SettingsOptions& s) {
  const std::pair<const char*, bool> unedited[] = {{"--expired-humidity", bool(s.expiredHumidity)},
                                                   {"--inspired-o2", bool(s.inspiredO2Fraction)},
                                                   {"--inspired-co2", bool(s.inspiredCO2Fraction)},
                                                   {"--inspired-n2", bool(s.inspiredN2Fraction)}};
  for (const auto& [option, given] : unedited)
    if (given) throw UsageError(std::string(option) + ": no page of the settings dialog edits it (leave out --dialog)");
}

// The shown page: the visible child dialog of the settings dialog.
HWND ShownPage(HWND dialog) {
  // #32770 is the window class of Windows dialogs. Pages that are not in front are hidden, so the
  // first visible one is the current page.
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    wchar_t cls[32] = {};
    GetClassNameW(c, cls, 32);
    if (std::wstring(cls) == L"#32770" && IsWindowVisible(c)) return c;
  }
  return nullptr;
}

// The control a label names (its occurrence-th on the page): the label itself
// for a button, else the control after it.
HWND ControlOf(HWND page, const std::wstring& label, bool button, int occurrence) {
  // Relies on the order of the page's controls, where a field follows its label directly.
  // occurrence counts down only on a matching label: with 1, the first match is passed over and
  // the second is taken.
  for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (WithoutAmpersands(WindowText(c)) == label && occurrence-- == 0) return button ? c : GetWindow(c, GW_HWNDNEXT);
  return nullptr;
}

// The first error mark shown on the page, with its field's label: "label: text".
std::wstring ShownMark(HWND page) {
  // Static controls with SS_NOTIFY are error marks and those without it are labels, so the last
  // label passed is the one that belongs to the mark. Hidden or empty marks are not errors.
  HWND previous = nullptr, label = nullptr;
  for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    wchar_t cls[32] = {};
    GetClassNameW(c, cls, 32);
    const bool isStatic = std::wstring(cls) == L"Static";
    if (isStatic && IsWindowVisible(c) && (GetWindowLongW(c, GWL_STYLE) & SS_NOTIFY) && !WindowText(c).empty())
      return (label ? WithoutAmpersands(WindowText(label)) + L" " : L"") + WindowText(c);
    if (isStatic && !(GetWindowLongW(c, GWL_STYLE) & SS_NOTIFY)) label = c;
    previous = c;
  }
  (void)previous;
  return L"";
}

// Gives -1 when there is no tab control as well as when no tab is selected.
int CurrentTab(HWND dialog) {
  HWND tabs = GetDlgItem(dialog, 842);
  return tabs ? int(SendMessageW(tabs, TCM_GETCURSEL, 0, 0)) : -1;
}

// Clicks the middle of the tab instead of setting the selection, so the page being left gets its
// chance to refuse, which ShowTab checks for.
void ClickTab(HWND dialog, int index) {
  HWND tabs = GetDlgItem(dialog, 842);
  RECT r{};
  SendMessageW(tabs, TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
  hooks::ClickAt(tabs, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The picture can only be written to a named file, so it goes through a temporary one. mkstemp
// creates that file under an unused name, its descriptor is closed at once because only the name
// is needed, and the file is removed whether or not the picture was written.
std::string ReadPicture(HWND dialog) {
  char name[] = "/tmp/oxhost-dialog-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return {};
  close(fd);
  std::string bytes;
  if (hooks::WriteWindowPng(dialog, name)) {
    std::ifstream in(name, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::remove(name);
  return bytes;
}

// Drives the dialog from the idle steps of its modal loop.
class Driver {
 public:
  // The steps capture this, so a Driver must stay where it was built and not be copied or moved.
  Driver(std::vector<Page> pages, fs::path pictures, OutputFiles& files)
      : pages_(std::move(pages)), pictures_(std::move(pictures)), files_(files) {
    // Tabs without actions get an empty page. With --weight as the only setting, pictures make 14
    // steps: six tab switches, one typed field, six pictures and OK. Without pictures there are
    // three.
    if (!pictures_.empty()) {  // every page is shown and pictured, in tab order
      std::vector<Page> all;
      for (int t = 0; t < kTabs; ++t) {
        Page p{t, {}};
        for (const Page& given : pages_)
          if (given.tab == t) p = given;
        all.push_back(p);
      }
      pages_ = all;
    }
    for (const Page& p : pages_) {
      steps_.push_back([this, tab = p.tab](HWND d) { return ShowTab(d, tab); });
      for (const Action& a : p.actions) steps_.push_back([this, a](HWND d) { return Act(d, a); });
      // Added after the page's actions, so the picture shows the new values; a value just typed
      // has been checked by then, because Idle does that before the next step.
      if (!pictures_.empty())
        steps_.push_back([this, tab = p.tab](HWND d) {
          files_.Add(pictures_ / (Utf8(kTabTitles[tab]) + ".png"), ReadPicture(d));
          return true;
        });
    }
    steps_.push_back([this](HWND d) {
      // Counted just before the click, so Refused can tell a message box raised by OK from earlier
      // ones.
      boxesBefore_ = hooks::MessageBoxCalls().size();
      hooks::ClickAt(GetDlgItem(d, IDOK), 5, 5);
      pressedOk_ = true;
      return true;
    });
  }

  // Runs one step per call. The first window seen is taken as the settings dialog; a different one
  // later is closed with Return, and the steps go on when the dialog is idle again.
  hooks::IdleResult Idle(const hooks::IdleLoop& loop) {
    if (!dialog_) dialog_ = loop.window;
    if (loop.window != dialog_) {  // the invalid-settings notice
      invalidNotice_ = true;
      hooks::PressKey(VK_RETURN);
      return hooks::IdleResult::Acted;
    }
    if (!error_.empty()) return hooks::IdleResult::Finish;
    // The check of a typed value waits for this next call, when the loop has had the chance to
    // handle the keys. Planned actions all carry an option name, so an empty one means that
    // nothing is pending.
    if (!pendingCheck_.option.empty() && !CheckTyped(dialog_)) return hooks::IdleResult::Finish;
    if (next_ < steps_.size()) {
      // next_ moves on before the step runs, which is what lets ShowTab step it back to be called
      // again.
      if (!steps_[next_++](dialog_)) return hooks::IdleResult::Finish;
      return hooks::IdleResult::Acted;
    }
    // All steps are done and the dialog is still there, so OK did not close it.
    if (pressedOk_) Refused(dialog_);  // OK did not close it
    return hooks::IdleResult::Finish;
  }

  const std::string& Error() const { return error_; }

 private:
  // Returns false so that a step can record its error and end the script in one statement.
  bool Fail(const std::string& message) {
    error_ = message;
    return false;
  }

  // Takes two calls when the tab has to change. The first clicks the tab and asks to be run again;
  // the second finds the wanted tab in front, or else takes it that the current page refused to
  // close and reports the mark shown on it.
  bool ShowTab(HWND d, int tab) {
    if (CurrentTab(d) == tab) {
      switching_ = false;
      return true;
    }
    if (!switching_) {
      switching_ = true;
      ClickTab(d, tab);
      --next_;  // check the switch on the next step
      return true;
    }
    switching_ = false;
    const std::wstring mark = ShownMark(ShownPage(d));
    return Fail("the " + Utf8(kTabTitles[CurrentTab(d) >= 0 ? CurrentTab(d) : 0]) + " page refuses to close" +
                (mark.empty() ? std::string() : ": " + Utf8(mark)));
  }

  bool Act(HWND d, const Action& a) {
    // Looks only on the page now in front, so the page's ShowTab step must have come before.
    HWND page = ShownPage(d);
    HWND control = page ? ControlOf(page, a.label, a.kind == Action::Press || a.kind == Action::Check, a.occurrence) : nullptr;
    if (!control) return Fail(a.option + ": the dialog has no \"" + Utf8(a.label) + "\" field");
    if (!IsWindowEnabled(control))
      return Fail(a.option + ": the \"" + Utf8(a.label) + "\" field is disabled for this set-up");
    switch (a.kind) {
      case Action::Type:
        // Keys go to the window with the focus, so it is set first. The old text is then selected
        // and deleted, or the new text would be added to it.
        SetFocus(control);  // as the Tab key brings it there
        SendMessageW(control, EM_SETSEL, 0, -1);
        hooks::PressKey(VK_DELETE);
        hooks::TypeText(a.text);
        pendingCheck_ = a;
        pendingField_ = control;
        return true;
      case Action::Pick:
        // An entry outside the list is refused here, because CB_SETCURSEL with -1 would clear the
        // choice instead.
        if (a.item < 0 || a.item >= int(SendMessageW(control, CB_GETCOUNT, 0, 0)))
          return Fail(a.option + ": the \"" + Utf8(a.label) + "\" list has no such entry");
        SendMessageW(control, CB_SETCURSEL, WPARAM(a.item), 0);
        // CB_SETCURSEL does not notify the parent, so the page is sent the message a user's choice
        // would cause; without it the page would not learn of the change.
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(control));
        return true;
      case Action::Check:
        // A click toggles the box, so it is clicked only when its state differs from the wanted
        // one.
        if ((SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) != a.on) hooks::ClickAt(control, 3, 3);
        return true;
      case Action::Press: hooks::ClickAt(control, 3, 3); return true;
    }
    return true;
  }

  // The mark after a typed field says whether the page takes the value.
  bool CheckTyped(HWND) {
    // The pending action is copied and cleared first, so each typed value is checked once.
    const Action a = pendingCheck_;
    pendingCheck_ = Action{};
    HWND field = pendingField_;
    // A field that drops characters or limits the length ends up with other text than was typed,
    // which counts as a refusal.
    if (WindowText(field) != a.text)
      return Fail(a.option + " " + Utf8(a.text) + ": the \"" + Utf8(a.label) + "\" field does not take it");
    // The mark belonging to a field is the control directly after it; visible text there is the
    // page's reason for refusing the value.
    HWND mark = GetWindow(field, GW_HWNDNEXT);
    if (mark && IsWindowVisible(mark) && !WindowText(mark).empty())
      return Fail(a.option + " " + Utf8(a.text) + ": " + Utf8(a.label) + " " + Utf8(WindowText(mark)));
    return true;
  }

  // A message box raised since OK was pressed gives the reason; failing that, the mark on the
  // shown page does, and with neither the message stands alone.
  void Refused(HWND d) {
    const auto boxes = hooks::MessageBoxCalls();
    if (boxes.size() > boxesBefore_) {
      error_ = "the settings dialog refuses the settings: " + Utf8(boxes.back().text);
      return;
    }
    const std::wstring mark = ShownMark(ShownPage(d));
    error_ = "the settings dialog refuses the settings" + (mark.empty() ? std::string() : ": " + Utf8(mark));
    (void)invalidNotice_;
  }

  std::vector<Page> pages_;
  fs::path pictures_;
  // Held by reference, so it must outlive the driver; the pictures are added to it during the run.
  OutputFiles& files_;
  std::vector<std::function<bool(HWND)>> steps_;
  std::size_t next_ = 0;
  HWND dialog_ = nullptr;
  bool switching_ = false;
  bool pressedOk_ = false;
  bool invalidNotice_ = false;
  std::size_t boxesBefore_ = 0;
  Action pendingCheck_{};
  HWND pendingField_ = nullptr;
  std::string error_;
};

}  // namespace

// Runs the Settings command with a driver answering the dialog. Options that the dialog cannot
// edit and a document that takes no commands are refused before anything opens.
void ApplySettingsThroughDialog(Session& session, const SettingsOptions& settings, const fs::path& pictureFolder,
                                OutputFiles& files) {
  RefuseOptionsNoPageEdits(settings);
  host::ComPtr<INUXCommandHandler> commands;
  IUnknown* document = session.ModuleDocument();
  if (!document || FAILED(document->QueryInterface(uuidof<INUXCommandHandler>(), reinterpret_cast<void**>(commands.Out()))) ||
      !commands)
    throw SessionError("the module's document takes no commands");
  Driver driver(PlanPages(settings), pictureFolder, files);
  // The script refers to the local driver, so it has to be removed again below before the driver
  // goes out of scope.
  hooks::SetIdleScript([&driver](const hooks::IdleLoop& loop) { return driver.Idle(loop); });
  const HRESULT hr = commands->Execute(session.FamilyId(Oxavent::kOxaventClassId, kSettingsCommand));
  hooks::SetIdleScript(nullptr);
  // Comes before the test of hr, because the driver's message names the option or the page's
  // reason while hr says only that the command failed.
  if (!driver.Error().empty()) throw UsageError(driver.Error());
  // Success codes other than S_OK, such as S_FALSE, count as failure too.
  if (hr != S_OK) throw SessionError("the module's Settings command failed");
}

}  // namespace oxhost
