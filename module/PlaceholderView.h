// The window of a view kind whose window is not built yet: an empty child
// window inside the host's client window, with the kind's name and class
// number. The log window and the plot views take its place.
#pragma once

#include "framework/CppEventHandler.h"
#include "framework/DocView.h"
#include "framework/FrameworkIds.h"
#include "platform/owl/window.h"

namespace Oxavent {

template <DWORD N, const wchar_t* const* Name>
class PlaceholderView : public OWL::TWindow, public NUXCppEventHandler {
 public:
  using ViewClassId = ViewObjIdClass<N>;
  static WYK::String GetViewName() { return *Name; }

  PlaceholderView(OWL::TWindow* parent, OwlDocViewClassBase*, IDocView2*, IDocument*, OWL::TModule* module)
      : OWL::TWindow(parent, *Name, module) {}
};

}  // namespace Oxavent
