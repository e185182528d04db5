// The module's id numbers in one table: the small numbers N of the ids it
// builds with the framework (class number << 16 | N, see FrameworkIds.h), what
// each stands for, and the menu and view registrations made from them. The
// document's event table, its command and message handlers and the module
// entry all take their numbers from here.
#pragma once

#include <iterator>

#include "framework/FrameworkIds.h"
#include "public/OxaventPublic.h"
#include "resources/resource.h"

namespace Oxavent {

// --- ids of the document family (GUID_OxaventDocObj) ---

// The document's own ids below the commands.
inline constexpr DWORD kDocumentClassNumber = 0;     // the document class's id
inline constexpr DWORD kResultsChangedEvent = 0;     // observer event: the result table was recomputed
inline constexpr DWORD kSettingsClassNumber = kOxaventSettingsClassNumber;  // the settings object's persisted class
inline constexpr DWORD kResultTableClassNumber = 2;  // the result table's class id

// Menu command numbers.
enum CommandNumber : DWORD {
  kCmdMenu = 0,             // the "Oxavent^EXTENSION|" entry
  kCmdSettings = 1,
  kCmdPrintReport = 2,
  kCmdCalibration = 3,
  kCmdWindows = 4,          // the Windows drop-down
  kCmdOpenAllWindows = 5,
  kCmdCloseAllWindows = 6,
  kCmdLogWindow = 7,        // 7 to 15: show view class 3 to 11
  kCmdVolVO2 = 8,
  kCmdVolVCO2 = 9,
  kCmdVCO2VO2 = 10,
  kCmdRERTime = 11,
  kCmdREETime = 12,
  kCmdVO2Time = 13,
  kCmdVCO2Time = 14,
  kCmdVolTime = 15,
  kCmdCalculate = 16,       // no menu entry
  kCmdHelp = 17,            // no menu entry
};

// Automation message numbers (group "Oxavent", see AutomationMessages.h).
enum MessageNumber : DWORD {
  kMsgCalculate = 0,
  kMsgShowLogView = 1,  // 1 to 9: show view class 3 to 11
  kMsgShowVolVO2View = 2,
  kMsgShowVolVCO2View = 3,
  kMsgShowVCO2VO2View = 4,
  kMsgShowRERTimeView = 5,
  kMsgShowREETimeView = 6,
  kMsgShowVO2TimeView = 7,
  kMsgShowVCO2TimeView = 8,
  kMsgShowVolTimeView = 9,
  kMsgShowAllViews = 10,
  kMsgCloseAllViews = 11,
};

// --- view classes (GUID_OxaventViewObj) ---

enum ViewClassNumber : DWORD {
  kViewLogWindow = 3,
  kViewVolVO2 = 4,  // 4 to 11: the plots
  kViewVolVCO2 = 5,
  kViewVCO2VO2 = 6,
  kViewRERTime = 7,
  kViewREETime = 8,
  kViewVO2Time = 9,
  kViewVCO2Time = 10,
  kViewVolTime = 11,
};
inline constexpr DWORD kFirstViewClass = kViewLogWindow;
inline constexpr DWORD kLastViewClass = kViewVolTime;

// The command and the automation message that show view class k.
constexpr DWORD ShowViewCommand(DWORD viewClass) { return viewClass - kViewLogWindow + kCmdLogWindow; }
constexpr DWORD ShowViewMessage(DWORD viewClass) { return viewClass - kViewLogWindow + kMsgShowLogView; }

// The views the module registers, in registration order: class number, the
// view's name, and the text id of its menu item.
struct ViewRegistration {
  DWORD number;
  const wchar_t* name;
  unsigned textId;
};
inline constexpr const wchar_t* kLogWindowName = L"Log Window";
inline constexpr const wchar_t* kVolVO2Name = L"VE(BTPS) vs VO2";
inline constexpr const wchar_t* kVolVCO2Name = L"VE(BTPS) vs VCO2";
inline constexpr const wchar_t* kVCO2VO2Name = L"VCO2 vs VO2";
inline constexpr const wchar_t* kRERTimeName = L"RER vs Time";
inline constexpr const wchar_t* kREETimeName = L"REE vs Time";
inline constexpr const wchar_t* kVO2TimeName = L"VO2 vs Time";
inline constexpr const wchar_t* kVCO2TimeName = L"VCO2 vs Time";
inline constexpr const wchar_t* kVolTimeName = L"VE(BTPS) vs Time";
inline constexpr ViewRegistration kViewRegistrations[] = {
    {kViewLogWindow, kLogWindowName, IDS_CMD_LOG_WINDOW}, {kViewVolVO2, kVolVO2Name, IDS_CMD_VOL_VO2},
    {kViewVolVCO2, kVolVCO2Name, IDS_CMD_VOL_VCO2},       {kViewVCO2VO2, kVCO2VO2Name, IDS_CMD_VCO2_VO2},
    {kViewRERTime, kRERTimeName, IDS_CMD_RER_TIME},       {kViewREETime, kREETimeName, IDS_CMD_REE_TIME},
    {kViewVO2Time, kVO2TimeName, IDS_CMD_VO2_TIME},       {kViewVCO2Time, kVCO2TimeName, IDS_CMD_VCO2_TIME},
    {kViewVolTime, kVolTimeName, IDS_CMD_VOL_TIME}};
static_assert(std::size(kViewRegistrations) == kLastViewClass - kFirstViewClass + 1);

// --- the menu ---

// The group every menu entry of the module belongs to.
inline constexpr const wchar_t* kMenuGroup = L"OXAVENTANALYSIS";
// The two further values of the top menu entry's creation, as the framework
// takes them for an extension's top-level menu.
inline constexpr DWORD kTopMenuValue5 = 56;
inline constexpr DWORD kTopMenuValue6 = 10000;

// One menu registration after the top entry, in creation order.
struct MenuRegistration {
  enum Kind { Simple, Full, Separator } kind;
  DWORD number;   // command number; none for a separator
  unsigned textId;
  const wchar_t* path;
  DWORD style;    // Full only
  DWORD image;    // Full only: the image resource
};
inline constexpr MenuRegistration kMenuRegistrations[] = {
    {MenuRegistration::Simple, kCmdMenu, IDS_CMD_MENU, L"Oxavent^EXTENSION|", 0, 0},
    {MenuRegistration::Full, kCmdSettings, IDS_CMD_SETTINGS, L"Oxavent|Settings...", 10, 820},
    {MenuRegistration::Simple, kCmdPrintReport, IDS_CMD_PRINT_REPORT, L"Oxavent|Print Report", 0, 0},
    {MenuRegistration::Separator, 0, 0, L"Oxavent|-", 0, 0},
    {MenuRegistration::Full, kCmdCalibration, IDS_CMD_CALIBRATION, L"Oxavent|Run Calibration", 10, 821},
    {MenuRegistration::Separator, 0, 0, L"Oxavent|-", 0, 0},
    {MenuRegistration::Full, kCmdWindows, IDS_CMD_WINDOWS, L"Oxavent|Windows|", 522, 822},
    {MenuRegistration::Simple, kCmdOpenAllWindows, IDS_CMD_OPEN_ALL, L"Oxavent|Windows|Open All Windows", 0, 0},
    {MenuRegistration::Simple, kCmdCloseAllWindows, IDS_CMD_CLOSE_ALL, L"Oxavent|Windows|Close All Windows", 0, 0},
    {MenuRegistration::Simple, kCmdLogWindow, IDS_CMD_LOG_WINDOW, L"Oxavent|Windows|Log Window", 0, 0},
    {MenuRegistration::Simple, kCmdVolVO2, IDS_CMD_VOL_VO2, L"Oxavent|Windows|VE(BTPS) vs VO2", 0, 0},
    {MenuRegistration::Simple, kCmdVolVCO2, IDS_CMD_VOL_VCO2, L"Oxavent|Windows|VE(BTPS) vs VCO2", 0, 0},
    {MenuRegistration::Simple, kCmdVCO2VO2, IDS_CMD_VCO2_VO2, L"Oxavent|Windows|VCO2 vs VO2", 0, 0},
    {MenuRegistration::Simple, kCmdRERTime, IDS_CMD_RER_TIME, L"Oxavent|Windows|RER vs Time", 0, 0},
    {MenuRegistration::Simple, kCmdREETime, IDS_CMD_REE_TIME, L"Oxavent|Windows|REE vs Time", 0, 0},
    {MenuRegistration::Simple, kCmdVO2Time, IDS_CMD_VO2_TIME, L"Oxavent|Windows|VO2 vs Time", 0, 0},
    {MenuRegistration::Simple, kCmdVCO2Time, IDS_CMD_VCO2_TIME, L"Oxavent|Windows|VCO2 vs Time", 0, 0},
    {MenuRegistration::Simple, kCmdVolTime, IDS_CMD_VOL_TIME, L"Oxavent|Windows|VE(BTPS) vs Time", 0, 0}};

// The Windows drop-down's items: 0 and 1 open and close all windows, 2 is a
// separator, 3 to 11 show the view class of the same number.
inline constexpr DWORD kWindowsOpenAllItem = 0;
inline constexpr DWORD kWindowsCloseAllItem = 1;
inline constexpr DWORD kWindowsSeparatorItem = 2;

// --- host document events (kHostDocEvent) the document answers ---

enum HostDocEventNumber : DWORD {
  kHostDocChanged = 0,        // recompute unless sampling is prepared
  kHostDocEvent4 = 4,         // registered, nothing done
  kHostChannelChanged = 6,    // payload: a channel number
  kHostDocEvent9 = 9,         // registered, nothing done
  kHostDocEvent10 = 10,       // registered, nothing done
  kHostDocEvent11 = 11,       // registered, nothing done
  kHostObjectChanged = 12,    // payload: a host object that reports its id
  kHostRangeChanged = 35,     // payload: two 64-bit positions
};
// The channel event (kHostChannelEvent) an object-changed object reports
// when channel units changed.
inline constexpr DWORD kHostChannelUnitsChanged = 6;

// --- the id getters (view classes: ViewObjIdClass<k>) ---

template <DWORD N>
using CommandId = DocObjIdClass<N>;
template <DWORD N>
using OxaventMessage = MsgIdClass<&GUID_OxaventDocObj, N>;
template <DWORD N>
using HostDocEvent = HostIdClass<&kHostDocEvent, N>;

}  // namespace Oxavent
