// All twelve in one file: their construction order (and so the list order) is
// the order in which they are defined here.
#include "framework/AutomationMessages.h"

#include "framework/FrameworkIds.h"
#include "framework/MsgIdMessageClassObject.h"

namespace Oxavent {

namespace {

// N is part of the MsgIdClass type, so each message gets a class object type of its own although
// all twelve share one GUID.
template <DWORD N>
using MessageClass = WYK::StaticClassObject<WYK::MsgIdMessageClassObject<MsgIdClass<&GUID_OxaventDocObj, N>>>;

// A constant array needs no run-time construction, so it is ready before the first object below is
// built with it.
const wchar_t kGroup[] = L"Oxavent";

// The template number matches the object's place both among these definitions and in the table in
// AutomationMessageClass. Moving a definition changes the construction order but not its number,
// so keep the three in step.
MessageClass<0> g_calculate(L"OxaventCalculate", kGroup, L"Perform Oxavent Calculations with current settings", 0,
                            0, WYK::String());
MessageClass<1> g_showLogView(L"OxaventShowLogView", kGroup, L"Oxavent Show Log View", 0, 0, WYK::String());
MessageClass<2> g_showVolVO2View(L"OxaventShowVol_VO2View", kGroup, L"Oxavent Show Vol_VO2 View", 0, 0,
                                 WYK::String());
MessageClass<3> g_showVolVCO2View(L"OxaventShowVol_VCO2View", kGroup, L"Oxavent Show Vol_VCO2 View", 0, 0,
                                  WYK::String());
MessageClass<4> g_showVCO2VO2View(L"OxaventShowVCO2_VO2View", kGroup, L"Oxavent Show VCO2_VO2 View", 0, 0,
                                  WYK::String());
MessageClass<5> g_showRERTimeView(L"OxaventShowRER_TimeView", kGroup, L"Oxavent Show RER_Time View", 0, 0,
                                  WYK::String());
MessageClass<6> g_showREETimeView(L"OxaventShowREE_TimeView", kGroup, L"Oxavent Show REE_Time View", 0, 0,
                                  WYK::String());
MessageClass<7> g_showVO2TimeView(L"OxaventShowVO2_TimeView", kGroup, L"Oxavent Show VO2_Time View", 0, 0,
                                  WYK::String());
MessageClass<8> g_showVCO2TimeView(L"OxaventShowVCO2_TimeView", kGroup, L"Oxavent Show VCO2_Time View", 0, 0,
                                   WYK::String());
MessageClass<9> g_showVolTimeView(L"OxaventShowVol_TimeView", kGroup, L"Oxavent Show Vol_Time View", 0, 0,
                                  WYK::String());
MessageClass<10> g_showAllViews(L"OxaventShowAllViews", kGroup, L"Oxavent Show All Views", 0, 0, WYK::String());
MessageClass<11> g_closeAllViews(L"OxaventCloseAllViews", kGroup, L"Oxavent Close All Views", 0, 0,
                                 WYK::String());

}  // namespace

IMsgIdMessageClassObject* AutomationMessageClass(int n) {
  // The order is kept by hand: n = 3 must give g_showVolVCO2View, which is MessageClass<3>. More
  // entries than kAutomationMessageCount don't compile, while fewer would leave null pointers at
  // the end.
  static IMsgIdMessageClassObject* const all[kAutomationMessageCount] = {
      g_calculate.Get(),       g_showLogView.Get(),     g_showVolVO2View.Get(),  g_showVolVCO2View.Get(),
      g_showVCO2VO2View.Get(), g_showRERTimeView.Get(), g_showREETimeView.Get(), g_showVO2TimeView.Get(),
      g_showVCO2TimeView.Get(), g_showVolTimeView.Get(), g_showAllViews.Get(),   g_closeAllViews.Get()};
  // Both ends are checked, so -1 and kAutomationMessageCount itself give null. No reference is
  // added here for the caller.
  return n >= 0 && n < kAutomationMessageCount ? all[n] : nullptr;
}

}  // namespace Oxavent
