// The document's menu commands, their enable queries, the Windows drop-down,
// the automation messages and the storing of the settings with the host
// document.
#include <array>

#include <memory>

#include "engine/CalibrateDlg.h"
#include "engine/COxaventDoc.h"
#include "engine/ModuleMessage.h"
#include "engine/OxaventIds.h"
#include "engine/ReportMaker.h"
#include "engine/SettingsDialogRunner.h"
#include "framework/ComEntry.h"
#include "framework/FrameworkIds.h"
#include "framework/FrameworkServices.h"
#include "framework/MessageCreator.h"
#include "platform/host/NUXViews.h"
#include "platform/win32/menu.h"
#include "platform/win32/return_if_failed.h"
#include "resources/resource.h"

namespace Oxavent {

namespace {

constexpr const wchar_t* kHelpBook = L"OxaventHelp";
constexpr const wchar_t* kIntroTopic = L"OXAV_Intro1";
// How the report is handed to the print service.
constexpr int kReportPrintFlag = 2;

// The command id of command N: class number of GUID_OxaventDocObj << 16 | N.
DWORD CommandIdOf(DWORD n) {
  const DWORD base = DocObjIdClass<0>::Get();
  return base ? (base & 0xFFFF0000u) | n : 0;
}

// The same id as CreateCommand's hint: the class number in bits 32..47, N below.
ULONGLONG CommandIdHint(DWORD n) {
  const DWORD id = CommandIdOf(n);
  return id ? (ULONGLONG(id >> 16) << 32) | (id & 0xFFFF) : 0;
}

// The id of view class k: class number of GUID_OxaventViewObj << 16 | k.
DWORD ViewClassIdOf(DWORD k) {
  const DWORD base = ViewObjIdClass<0>::Get();
  return base ? (base & 0xFFFF0000u) | k : 0;
}

void Enable(INUXCommandEnabler* enabler, bool on) {
  if (enabler) enabler->Enable(on ? VARIANT_TRUE : VARIANT_FALSE);
}

// Adds the command to the class entry; a command that asks for it marks the entry.
void AddToEntry(ClassEntryHolder& entry, const ReleaseInterfacePtr<INUXCommand>& command) {
  if (!command || !entry.entry) return;
  entry.entry->AddCommand(command.Get());
  DWORD flag = 0;
  if (command->GetEntryFlag(&flag) == S_OK && flag) entry.flag = true;
}

// The Windows drop-down: its items in order, each with its string id; the
// separator has none. Items 3 to 11 are the view classes of the same number.
// The texts are loaded once, for the module's life.
constexpr int kWindowsItems = int(kLastViewClass) + 1;

const std::array<WYK::String, kWindowsItems>& WindowsItemTexts() {
  static const std::array<WYK::String, kWindowsItems> texts = [] {
    std::array<WYK::String, kWindowsItems> t;
    t[kWindowsOpenAllItem] = LoadModuleString(IDS_CMD_OPEN_ALL);
    t[kWindowsCloseAllItem] = LoadModuleString(IDS_CMD_CLOSE_ALL);
    for (const ViewRegistration& view : kViewRegistrations) t[view.number] = LoadModuleString(view.textId);
    return t;
  }();
  return texts;
}

}  // namespace

// --- the menu ---

void COxaventDoc::RegisterCommands(ClassEntryHolder& entry) {
  INUXCommandService* service = GetCommandService();
  if (!service) return;
  const HINSTANCE module = ModuleInstance();
  const WYK::String group(kMenuGroup);
  const WYK::String none;

  {
    const WYK::String name = LoadModuleString(IDS_MODULE_NAME);
    ReleaseInterfacePtr<INUXCommand> top;
    service->CreateMenuEntry(0, name.Rep(), nullptr, group.Rep(), kTopMenuValue5, kTopMenuValue6, 0, nullptr, 0, 0,
                             top.Out());
    AddToEntry(entry, top);
  }
  for (const MenuRegistration& item : kMenuRegistrations) {
    const WYK::String path(item.path);
    DWORD stringId = item.textId;
    switch (item.kind) {
      case MenuRegistration::Simple:
        AddToEntry(entry, CreateSimpleCommand(CommandIdOf(item.number), module, &stringId, path));
        break;
      case MenuRegistration::Full: {
        const CommandImageArg picture{module, item.image, 0};
        AddToEntry(entry, CreateCommand(CommandIdOf(item.number), module, &stringId, path,
                                        CommandIdHint(item.number), item.style, item.image, &picture, group, none));
        break;
      }
      case MenuRegistration::Separator:
        AddToEntry(entry, CreateMenuItem(path));
        break;
    }
  }
}

// --- messages to the host ---

HRESULT COxaventDoc::SendModuleMessage(const ModuleMessage& message, DWORD extraFlags) {
  INUXMessageBuilder* builder = GetMessageBuilder();
  if (!builder) return E_FAIL;
  ReleaseInterfacePtr<IMessage> made;
  OX_RETURN_IF_FAILED(
      builder->CreateMessage(message.id, message.flags | extraFlags, 0, 0, message.payload, made.Out()));
  if (!made) return E_FAIL;
  IMessageHandler* owner = GetSenderOwner();
  if (!owner) return E_FAIL;  // detached: nothing more is sent
  return Send(owner, made.Get());
}

void COxaventDoc::ShowView(DWORD viewClassNumber) {
  NUXViewMessagePayload payload{kNUXPayloadViewClassId, 0, ViewClassIdOf(viewClassNumber)};
  SendModuleMessage({kShowViewMsg, 0, &payload}, 0);
}

void COxaventDoc::ShowAllViews() {
  for (DWORD k = kFirstViewClass; k <= kLastViewClass; ++k) {
    NUXViewMessagePayload payload{kNUXPayloadViewClassId, 0, ViewClassIdOf(k)};
    SendModuleMessage({kShowViewMsg, 1, &payload}, 0);
  }
}

void COxaventDoc::CloseAllViews() {
  for (DWORD k = kFirstViewClass; k <= kLastViewClass; ++k) {
    NUXViewMessagePayload payload{kNUXPayloadViewClassId64, 0, ULONGLONG(ViewClassIdOf(k))};
    SendModuleMessage({kCloseViewMsg, 1, &payload}, 0);
  }
}

// --- commands ---

bool COxaventDoc::HostHasSelection() {
  SHORT has = 0;
  if (ITarvikSelection* selection = GetSelection()) selection->HasSelection(&has);
  return has != 0;
}

// The dialog on its first page; what closing it leaves to do follows it.
void COxaventDoc::CmSettings() { RunSettingsDialog(*this, nullptr, 0); }

void COxaventDoc::CeSettings(INUXCommandEnabler*& enabler) { Enable(enabler, !onlinePrepared); }

void COxaventDoc::CmCalculate() { Calculate(); }

void COxaventDoc::CeCalculate(INUXCommandEnabler*& enabler) { Enable(enabler, Enabled() && HostHasSelection()); }

void COxaventDoc::CmCalibration() {
  const HWND before = hostWindow;
  OWL::TWindow* parent = OWL::GetWindowPtr(hostWindow);
  std::unique_ptr<OWL::TWindow> temporary;
  if (!parent && hostWindow) {
    temporary = std::make_unique<OWL::TWindow>(hostWindow);
    parent = temporary.get();
  }
  CalibrateDlg dialog(parent, IDD_CALIBRATION, this);
  calibrating = true;
  dialog.Execute();
  hostWindow = before;
  calibrating = false;
}

void COxaventDoc::CeCalibration(INUXCommandEnabler*& enabler) {
  bool on = Enabled() && !onlinePrepared;
  if (on) {
    int state = 0;
    ITarvikSampler* sampler = GetSampler();
    on = sampler && SUCCEEDED(sampler->GetState(0, &state)) && state != 0;
  }
  Enable(enabler, on);
}

// The report titled with the host document's name and string 411, handed to
// the host's print service.
void COxaventDoc::CmPrintReport() {
  std::wstring title;
  if (IDocument* parent = GetParentDocument()) {
    ReleaseInterfacePtr<ICustomDocument2> custom;
    BSTR name = nullptr;
    if (SUCCEEDED(parent->QueryInterface(IID_PPV_ARGS(custom.Out()))) && custom &&
        SUCCEEDED(custom->GetName(&name)) && name)
      title.assign(name, SysStringLen(name));
    SysFreeString(name);
  }
  const WYK::String suffix = LoadModuleString(IDS_REPORT_TITLE);
  if (suffix.CStr()) title += suffix.CStr();
  IDocument* document = GetHostDocument();
  if (!document) return;
  ReleaseInterfacePtr<IHostServices> services;
  if (FAILED(document->GetHostServices(services.Out())) || !services) return;
  ReleaseInterfacePtr<IHostPrintService> printService;
  if (FAILED(services->GetPrintService(printService.Out())) || !printService) return;
  ReleaseInterfacePtr<INUXPrintout> report;
  report.Attach(MakeReport(this, title.c_str()));
  if (report) printService->PrintPrintout(report.Get(), kReportPrintFlag);
}

void COxaventDoc::CeModuleEnabled(INUXCommandEnabler*& enabler) { Enable(enabler, Enabled()); }

void COxaventDoc::CmOpenAllWindows() {
  SendModuleMessage({OxaventMessage<kMsgShowAllViews>::Get(), 0, nullptr}, 0);
}

void COxaventDoc::CmCloseAllWindows() {
  SendModuleMessage({OxaventMessage<kMsgCloseAllViews>::Get(), 0, nullptr}, 0);
}

void COxaventDoc::CmHelp() {
  IDocument* document = GetHostDocument();
  if (!document) return;
  ReleaseInterfacePtr<IHostServices> services;
  if (FAILED(document->GetHostServices(services.Out())) || !services) return;
  const WYK::String book(kHelpBook);
  const WYK::String topic(kIntroTopic);
  services->ShowHelp(book.Rep(), topic.Rep());
}

void COxaventDoc::CeAlways(INUXCommandEnabler*& enabler) { Enable(enabler, true); }

// The host hands the drop-down's menu in the data pointer.
void COxaventDoc::CmWindowsMenu(void* data, double) {
  HMENU menu = static_cast<HMENU>(data);
  if (!IsMenu(menu)) return;
  for (int n = GetMenuItemCount(menu); n > 0; --n) DeleteMenu(menu, 0, MF_BYPOSITION);
  const UINT grey = Enabled() ? MF_ENABLED : MF_GRAYED;
  const auto& texts = WindowsItemTexts();
  for (int i = 0; i < kWindowsItems; ++i) {
    if (DWORD(i) == kWindowsSeparatorItem)
      AppendMenuW(menu, MF_SEPARATOR | grey, UINT_PTR(i), nullptr);
    else
      AppendMenuW(menu, MF_STRING | grey, UINT_PTR(i), texts[std::size_t(i)].CStr());
  }
}

void COxaventDoc::CmWindowsChoice(void*, DWORD item) {
  if (item == kWindowsOpenAllItem)
    CmOpenAllWindows();
  else if (item == kWindowsCloseAllItem)
    CmCloseAllWindows();
  else if (item >= kFirstViewClass && item <= kLastViewClass)
    ShowView(item);  // the log window, then the plots
}

// --- storing with the host document ---

void COxaventDoc::OnStoreSettings() {
  ITarvikObjectStore* store = GetObjectStore();
  if (!settings || !store) return;
  int classId = 0;
  if (FAILED(settings->GetClassId(&classId))) return;
  ReleaseInterfacePtr<IMessage> key;
  if (FAILED(MakeObjectKey(DWORD(classId), key.Out())) || !key) return;
  if (settingsFromFile || settings->Record().settingsChanged || settings->Record() != openingCopy)
    store->PutObject(key.Get(), static_cast<IPersistObject*>(settings.Get()));
}

// --- automation messages: each acts and answers handled ---

bool COxaventDoc::MsgCalculate() {
  Calculate();
  return true;
}

bool COxaventDoc::MsgShowAllViews() {
  ShowAllViews();
  return true;
}

bool COxaventDoc::MsgCloseAllViews() {
  CloseAllViews();
  return true;
}

}  // namespace Oxavent
