// All twelve in one file: their construction order (and so the list order) is
// the order in which they are defined here.
#include "engine/AutomationMessages.h"

#include "engine/OxaventIds.h"
#include "framework/MsgIdMessageClassObject.h"

namespace Oxavent {

namespace {

// A different N gives a different OxaventMessage type, and so a separate class object type for
// that message.
template <DWORD N>
using MessageClass = WYK::StaticClassObject<WYK::MsgIdMessageClassObject<OxaventMessage<N>>>;

const wchar_t kGroup[] = L"Oxavent";

// C++ constructs these statics from top to bottom because they share one source file. Splitting
// them over several files would leave their relative order undefined, and with it the order of the
// list.
MessageClass<kMsgCalculate> g_calculate(L"OxaventCalculate", kGroup,
                                        L"Perform Oxavent Calculations with current settings", 0, 0, WYK::String());
MessageClass<kMsgShowLogView> g_showLogView(L"OxaventShowLogView", kGroup, L"Oxavent Show Log View", 0, 0,
                                            WYK::String());
// The registered name has an underscore between the two quantities, while the constant and the
// variable leave it out, so a search for one spelling misses the other.
MessageClass<kMsgShowVolVO2View> g_showVolVO2View(L"OxaventShowVol_VO2View", kGroup, L"Oxavent Show Vol_VO2 View", 0, 0,
                                                  WYK::String());
MessageClass<kMsgShowVolVCO2View> g_showVolVCO2View(L"OxaventShowVol_VCO2View", kGroup, L"Oxavent Show Vol_VCO2 View",
                                                    0, 0, WYK::String());
MessageClass<kMsgShowVCO2VO2View> g_showVCO2VO2View(L"OxaventShowVCO2_VO2View", kGroup, L"Oxavent Show VCO2_VO2 View",
                                                    0, 0, WYK::String());
MessageClass<kMsgShowRERTimeView> g_showRERTimeView(L"OxaventShowRER_TimeView", kGroup, L"Oxavent Show RER_Time View",
                                                    0, 0, WYK::String());
MessageClass<kMsgShowREETimeView> g_showREETimeView(L"OxaventShowREE_TimeView", kGroup, L"Oxavent Show REE_Time View",
                                                    0, 0, WYK::String());
MessageClass<kMsgShowVO2TimeView> g_showVO2TimeView(L"OxaventShowVO2_TimeView", kGroup, L"Oxavent Show VO2_Time View",
                                                    0, 0, WYK::String());
MessageClass<kMsgShowVCO2TimeView> g_showVCO2TimeView(L"OxaventShowVCO2_TimeView", kGroup,
                                                      L"Oxavent Show VCO2_Time View", 0, 0, WYK::String());
MessageClass<kMsgShowVolTimeView> g_showVolTimeView(L"OxaventShowVol_TimeView", kGroup, L"Oxavent Show Vol_Time View",
                                                    0, 0, WYK::String());
MessageClass<kMsgShowAllViews> g_showAllViews(L"OxaventShowAllViews", kGroup, L"Oxavent Show All Views", 0, 0,
                                              WYK::String());
MessageClass<kMsgCloseAllViews> g_closeAllViews(L"OxaventCloseAllViews", kGroup, L"Oxavent Close All Views", 0, 0,
                                                WYK::String());

}  // namespace

// The lookup has its own table, separate from the definitions above, so a new message needs a
// definition, an entry here at the matching index and a larger count.
IMsgIdMessageClassObject* AutomationMessageClass(int n) {
  // The table is filled on the first call, which therefore has to come after the statics above are
  // constructed. An entry forgotten here would compile and read as null.
  static IMsgIdMessageClassObject* const all[kAutomationMessageCount] = {
      g_calculate.Get(),        g_showLogView.Get(),     g_showVolVO2View.Get(),  g_showVolVCO2View.Get(),
      g_showVCO2VO2View.Get(),  g_showRERTimeView.Get(), g_showREETimeView.Get(), g_showVO2TimeView.Get(),
      g_showVCO2TimeView.Get(), g_showVolTimeView.Get(), g_showAllViews.Get(),    g_closeAllViews.Get()};
  // The range test guards the array access, so -1 and 12 both give null while 11 gives the
  // close-all message.
  return n >= 0 && n < kAutomationMessageCount ? all[n] : nullptr;
}

}  // namespace Oxavent
