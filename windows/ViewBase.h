// The common base window of the module's views (the plot views and the log
// window): the host's Copy and Print items with their texts and states, the
// print command of the view's document, a size grip in the bottom-right corner
// and the hit test that lets the grip size the view's frame.
//
// A derived view gives the two menu texts, may change the states, declares its
// own event table over this one (NUX_DECLARE_EVENT_TABLE(View, ViewBase)) and
// sends the messages it handles itself to ViewBase::WindowProc.
#pragma once

#include "foundation/ComObjectRoot.h"
#include "foundation/WYKString.h"
#include "framework/CppEventHandler.h"
#include "framework/EventTable.h"
#include "framework/FrameworkIds.h"
#include "platform/host/NUXDocuments.h"
#include "platform/host/NUXPrint.h"
#include "platform/host/NUXViews.h"
#include "platform/owl/dc.h"
#include "platform/owl/geometry.h"
#include "platform/owl/window.h"

namespace Oxavent {

// Host command and message ids the views answer.
inline constexpr DWORD kCopyCommand = 0x80170004;
inline constexpr DWORD kPrintCommand = 0x80170000;
inline constexpr DWORD kViewCommand1 = 0x80170001;
inline constexpr DWORD kPrintCommandMsg = 0x8001000D;

class ViewBase : public OWL::TWindow, public NUXCppEventHandler, public WYK::CComObjectRoot {
  NUX_DECLARE_EVENT_TABLE(ViewBase, NUXEventHandlerBase)

 public:
  // The three host pointers are kept without references: the view wrapper that
  // makes the window holds them for as long as the window lives.
  ViewBase(OWL::TWindow* parent, IDocViewClass* viewClass, IDocView2* docView, IDocument* document,
           const WYK::String& title, OWL::TModule* module);
  ~ViewBase() override;

  // The texts of the host's Copy and Print items for this view.
  virtual WYK::String GetCopyMenuText() = 0;
  virtual WYK::String GetPrintMenuText() = 0;
  // Print is enabled when the document's print service says it can print.
  virtual bool CanPrint();
  virtual bool CanCopy() { return true; }
  virtual bool IsViewCommand1Enabled() { return false; }

  // Paints the size grip (when drawSizeGrip is set). Called for every WM_PAINT
  // with the paint DC and the area to paint.
  virtual void Paint(OWL::TDC& dc, bool erase, OWL::TRect& rect);
  // WM_NCHITTEST: the grip square is the bottom-right sizing border while the
  // frame is not maximised; anything else is the default answer.
  UINT EvNCHitTest(const OWL::TPoint& screenPoint);

  // WM_PAINT and WM_NCHITTEST; the rest goes to TWindow.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The document's print service, asked on every call and returned without a
  // reference (the host keeps it alive); null when there is none.
  IHostPrintService* GetPrintInterface() const;

  IDocument* GetDocument() const { return document; }
  IDocViewClass* GetViewClass() const { return viewClass; }
  IDocView2* GetDocView() const { return docView; }
  OWL::TModule* GetViewModule() const { return module; }

  bool GetDrawSizeGrip() const { return drawSizeGrip; }
  void SetDrawSizeGrip(bool draw) { drawSizeGrip = draw; }
  bool GetSizeGripHitTest() const { return sizeGripHitTest; }
  void SetSizeGripHitTest(bool hitTest) { sizeGripHitTest = hitTest; }

  // The grip square in client coordinates: a scroll bar's width on each side,
  // in the bottom-right corner of the client area.
  OWL::TRect GetSizeGripRect() const;
  // Whether the view's frame (the parent of the view's parent window) is maximised.
  bool IsFrameMaximized() const;

  // Event handlers.
  void UpdateCopyCommand(INUXCommandEnabler*& enabler);
  void UpdatePrintCommand(INUXCommandEnabler*& enabler);
  void UpdateViewCommand1(INUXCommandEnabler*& enabler);
  bool OnPrintCommandMsg();

 protected:
  OWL::TModule* module;
  IDocument* document;
  IDocViewClass* viewClass;
  IDocView2* docView;
  bool drawSizeGrip = true;
  bool sizeGripHitTest = true;
};

// The print item's text as the host's UI language wants it: with a Spanish
// language (primary id 0x0A) a leading "&Print" reads "&Imprimir".
WYK::String LocalizePrintMenuText(const WYK::String& text);

}  // namespace Oxavent
