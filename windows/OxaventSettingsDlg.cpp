/*
 * Runs a modal settings dialog over a private copy of the document's record. Each page is handed
 * pointers into that copy, so what it writes there outlasts a change of tab without touching the
 * live record. Leaving a page and pressing OK both ask the open page's CanClose first, and only
 * the dialog's own successful CanClose passes the copy to AcceptEditedSettings. The busy flag
 * keeps selection changes that arrive during setup or a page switch from being handled again. Once
 * the dialog object is gone, ActOnClose works from the live record's flags.
 */
#include "windows/OxaventSettingsDlg.h"

#include <exception>

#include "controls/DialogSettingsWarningDlg.h"
#include "controls/LibraryModule.h"
#include "engine/COxaventDoc.h"
#include "engine/ModuleMessage.h"
#include "engine/SettingsDialogRunner.h"
#include "foundation/XWYK.h"
#include "framework/FrameworkAccess.h"
#include "platform/host/IHostApplication.h"
#include "platform/host/NUXDocuments.h"
#include "windows/SettingsPages.h"

namespace Oxavent {

namespace {

constexpr const wchar_t* kHelpBook = L"OxaventHelp";
constexpr LPARAM kRedrawAll = 0xFFFF;
constexpr int kTabCount = 6;
const wchar_t* const kTabTexts[kTabCount] = {L"General", L"Subject", L"Environment",
                                             L"Channels", L"Calibration", L"Report"};

// Sets the flag for the life of the guard.
class FlagGuard {
 public:
  // Keeps the former value for the destructor to restore, so a guard nested in another does not
  // clear the flag while the outer one still runs.
  explicit FlagGuard(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~FlagGuard() { flag_ = was_; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& flag_;
  bool was_;
};

// Runs during static initialisation: the comma expression registers the dialog runner, then yields
// true.
const bool kRunnerSet = (SetSettingsDialogRunner(&RunOxaventSettingsDialog), true);

}  // namespace

OxaventSettingsDlg::OxaventSettingsDlg(OWL::TWindow* parent, COxaventDoc* document, int initialTab)
    : WYK::DialogBase(parent, kTemplate, &WYK::LibraryModule()),
      tabs_(this, kTabControl),
      help_(this, WYK::String()),
      document_(document),
      live_(document ? document->Record() : nullptr),
      currentTab_(initialTab >= 0 && initialTab < kTabCount ? initialTab : GeneralTab) {
  FlagGuard guard(busy_);
  if (live_) copy_ = *live_;
  (void)kRunnerSet;
}

// Only the page and the copy go; the closing actions are ActOnClose's.
OxaventSettingsDlg::~OxaventSettingsDlg() = default;

INT_PTR OxaventSettingsDlg::Execute() {
  if (!live_) return -1;
  return WYK::DialogBase::Execute();
}

void OxaventSettingsDlg::SetupWindow() {
  FlagGuard guard(busy_);
  WYK::DialogBase::SetupWindow();
  for (const wchar_t* text : kTabTexts) tabs_.Add(text);
  tabs_.SetSel(currentTab_);
  ShowPage(currentTab_);
  help_.SetGlyph(WYK::LibraryModule(), kHelpGlyph);
  help_.Repaint();
  help_.SetPopupText(LoadModuleString(kHelpTooltip));
}

void OxaventSettingsDlg::ShowPage(int tab) {
  // The old page is held here until the new one is up and is destroyed only at the end. page_ is
  // null from now on, so a tab outside the six leaves no page.
  std::unique_ptr<ExtLib::TabSubDlg> previous = std::move(page_);
  OWL::TModule* module = &WYK::LibraryModule();
  switch (tab) {
    case GeneralTab: page_ = std::make_unique<PreferencesPage>(this, &copy_, document_, module); break;
    case SubjectTab: page_ = std::make_unique<SubjectPage>(this, &copy_.subject, document_, module); break;
    case EnvironmentTab:
      page_ = std::make_unique<EnvironmentPage>(this, &copy_.environment, document_, &copy_.channels, module);
      break;
    case ChannelsTab: page_ = std::make_unique<HardwarePage>(this, &copy_.channels, document_, module); break;
    case CalibrationTab:
      page_ = std::make_unique<CalibrationPage>(this, &copy_.calibration, document_, module);
      break;
    case ReportTab: page_ = std::make_unique<ReportPage>(this, &copy_.reportOptions, document_, module); break;
    default: break;
  }
  if (page_ && page_->Create()) {
    RECT area{};
    ::GetWindowRect(tabs_.GetHandle(), &area);
    // Shrinks the tab control's window rectangle to its page area. The result stays in screen
    // coordinates, and ShowInRect receives it that way.
    tabs_.AdjustRect(false, area);
    page_->ShowInRect(area);
    // The page lies over the tab control, just above it in the Z order, so
    // that it gets the mouse and follows the tabs in the tab order.
    HWND above = GetWindow(tabs_.GetHandle(), GW_HWNDPREV);
    SetWindowPos(page_->GetHandle(), above ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  previous.reset();
}

// With no page, or one that does not implement RefusalReason, the cast gives null and the warning
// is due; only a page whose invalidFields is false suppresses it.
bool OxaventSettingsDlg::RefusalNeedsWarning() const {
  const auto* reason = dynamic_cast<const RefusalReason*>(page_.get());
  return !reason || reason->invalidFields;
}

void OxaventSettingsDlg::ShowWarning() {
  WYKControls::DialogSettingsWarningDlg warning(this);
  warning.Execute();
}

void OxaventSettingsDlg::EvTabSelChange() {
  if (busy_) return;
  FlagGuard guard(busy_);
  // The control has already moved to the new tab when TCN_SELCHANGE arrives, while currentTab_
  // still names the page on show. A refusal therefore sets the selection back to currentTab_
  // before a warning opens.
  if (!page_ || page_->CanClose()) {
    currentTab_ = tabs_.GetSel();
    ShowPage(currentTab_);
    return;
  }
  tabs_.SetSel(currentTab_);
  if (RefusalNeedsWarning()) ShowWarning();
}

const wchar_t* OxaventSettingsDlg::HelpTopic(int selection) {
  static const wchar_t* const topics[kTabCount] = {L"OXAV_settdlggen1",       L"OXAV_settdlgsubjdet1",
                                                   L"OXAV_settdlgenv1",       L"OXAV_settdlghwprefs1",
                                                   L"OXAV_settdlgcalibprefs1", L"OXAV_settdlgreptprnt1"};
  // No selection (-1) or an index past the last tab gives the General topic. The array must keep
  // the order of SettingsTab.
  return selection >= 0 && selection < kTabCount ? topics[selection] : topics[0];
}

void OxaventSettingsDlg::CmHelp() {
  IHostApplication* host = nullptr;
  try {
    host = WYKCOM::GetHostApplication();
  } catch (...) {
    host = nullptr;  // no host application: no help
  }
  if (!host) return;
  const WYK::String topic(HelpTopic(tabs_.GetSel()));
  const WYK::String book(kHelpBook);
  host->ShowHelpTopic(topic.Rep(), book.Rep());
}

bool OxaventSettingsDlg::CanClose() {
  // The pages are not among the bound children, so each question is asked once.
  if (!WYK::DialogBase::CanClose() || (page_ && !page_->CanClose())) {
    if (RefusalNeedsWarning()) ShowWarning();
    return false;
  }
  // live_ needs no test here: Execute returns before the dialog opens when it is null.
  AcceptEditedSettings(*live_, copy_);
  return true;
}

bool OxaventSettingsDlg::DialogProc(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
  if (message == WM_COMMAND && LOWORD(wParam) == WYKControls::TBmpTxtButton::kControlId &&
      HIWORD(wParam) == BN_CLICKED) {
    CmHelp();
    result = TRUE;
    return true;
  }
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // TCN_ codes are negative constants while NMHDR::code is unsigned, hence the cast.
    if (header && header->idFrom == UINT_PTR(kTabControl) && header->code == UINT(TCN_SELCHANGE)) {
      EvTabSelChange();
      result = TRUE;
      return true;
    }
  }
  return WYK::DialogBase::DialogProc(message, wParam, lParam, result);
}

void OxaventSettingsDlg::ActOnClose(COxaventDoc& document) {
  OxaventSettingsRecord* record = document.Record();
  if (!record) return;
  if (record->settingsChanged)
    if (IDocument* host = document.GetHostDocument()) host->UpdateAllViews(kRedrawAll);
  if (record->recalculationNeeded) document.Calculate();
  // Fetched anew because Calculate may have run in between, so the enabled test does not rest on
  // the earlier pointer.
  record = document.Record();
  if (record && !record->enabled) document.CloseAllViews();
}

void RunOxaventSettingsDialog(COxaventDoc& document, HWND parent, int initialTab) {
  HWND owner = parent ? parent : document.HostWindow();
  OWL::TWindow* window = OWL::GetWindowPtr(owner);
  std::unique_ptr<OWL::TWindow> temporary;
  // An owner handle without an OWL object gets a temporary wrapper, declared outside the dialog's
  // scope so that it outlives the dialog it parents.
  if (!window && owner) {
    temporary = std::make_unique<OWL::TWindow>(owner);
    window = temporary.get();
  }
  {
    OxaventSettingsDlg dialog(window, &document, initialTab);
    // A negative result, such as the -1 for a missing record, skips the closing actions. Leaving
    // this block destroys the dialog before ActOnClose can close any views.
    if (dialog.Execute() < 0) return;
  }
  try {
    OxaventSettingsDlg::ActOnClose(document);
  } catch (const XWYK& e) {
    ShowModuleMessage(e.GetMessage(), MB_OK | MB_ICONERROR);
  } catch (const std::exception& e) {
    ShowModuleMessage(WYK::String(std::wstring(e.what(), e.what() + std::strlen(e.what())).c_str()),
                      MB_OK | MB_ICONERROR);
  } catch (...) {
    ShowModuleMessage(WYK::String(L"The settings could not be applied."), MB_OK | MB_ICONERROR);
  }
}

}  // namespace Oxavent
