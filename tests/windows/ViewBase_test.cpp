// The common view window: Copy and Print items, the print command, the size
// grip and its hit test, over a small view of the test's own inside a host
// frame window.
#include "windows/ViewBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/services/HostDocument.h"
#include "tests/windows/TestApplication.h"
#include "platform/host/IWYKString.h"
#include "platform/win32/sysparams.h"
#include "tests/support/command_enabler.h"
#include "platform/win32/testhooks/screenshot_hooks.h"
#include "platform/win32/user.h"

namespace {

using Oxavent::kCopyCommand;
using Oxavent::kPrintCommand;
using Oxavent::kPrintCommandMsg;
using Oxavent::kViewCommand1;

using windowstest::App;

// Opens small views inside a real host frame window and asks them, through their proxy, what the
// host would: the state of a menu command, a message, a hit test or a painted grip. TestView
// supplies texts and a copy state that a test can alter between queries. CountingDocument plays
// the document, its services and its print service in one object and counts calls and references,
// so a test can see both what a view asked for and whether it gave it back. The document must
// outlive the view, which the fixture owns until TearDown or the next Open.
class TestView : public Oxavent::ViewBase {
 public:
  TestView(OWL::TWindow* parent, IDocument* document, const wchar_t* print = L"&Print Test View")
      : ViewBase(parent, nullptr, nullptr, document, L"Test View", nullptr), printText(print) {}
  WYK::String GetCopyMenuText() override { return L"&Copy Test View"; }
  WYK::String GetPrintMenuText() override { return printText; }
  bool CanCopy() override { return copyable; }

  // Handed out afresh on every query, so a test can change it while the view is open.
  WYK::String printText;
  bool copyable = true;
};

// A view that enables the further command.
class QuietView : public TestView {
 public:
  using TestView::TestView;
  bool IsViewCommand1Enabled() override { return true; }
};

// What the host's menu learns from one state query.
using Enabler = oxtest::CommandEnabler;

// A message that carries nothing but its id. It lives on a test's stack, so its reference counts
// are fixed and Release frees nothing.
class Message final : public IMessage {
 public:
  explicit Message(DWORD id) : id_(id) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    if (ppv) *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetId(DWORD* id) override {
    *id = id_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetFlags(DWORD* flags) override {
    *flags = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPayload(void** payload) override {
    *payload = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetSender(const void*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE WasSentBy(const void*, VARIANT_BOOL* result) override {
    *result = VARIANT_FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetValue(DWORD* value, DWORD* present) override {
    *value = 0;
    *present = 0;
    return S_OK;
  }

 private:
  DWORD id_;
};

// A document whose services and print service count what they are asked.
class CountingDocument final : public IDocument, public IHostServices, public IHostPrintService {
 public:
  // Refuses every query, so a view gets at the services and the print service only through the two
  // getters that count references.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    if (ppv) *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // A real count that never deletes: the object is a local of the test, which compares refs with
  // its starting value of 1.
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
  HRESULT STDMETHODCALLTYPE QueryCloseView(IDocView*, VARIANT_BOOL*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ViewClosed(IDocView*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ViewActivated(IDocView*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE UpdateAllViews(LPARAM) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetWindowHandle(HWND* window) override {
    *window = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetHostServices(IHostServices** services) override {
    // Counted before the answer is chosen, so a refused request counts too.
    ++serviceQueries;
    *services = nullptr;
    // S_FALSE is a success code, so a caller that tests only for failure would go on with a null
    // pointer.
    if (!hasServices) return S_FALSE;
    *services = this;
    // The pointer handed out carries a reference that the caller must release. A full print query
    // goes from 1 to 2 here and to 3 in GetPrintService, and has to come back to 1.
    ++refs;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetMessageOwner(IUnknown** owner) override {
    *owner = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE ShowHelp(IWYKString*, IWYKString*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetPrintService(IHostPrintService** service) override {
    *service = this;
    ++refs;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PrintPrintout(INUXPrintout*, int) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SubmitPrintout(INUXPrintout*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE CanPrint(VARIANT_BOOL* can) override {
    *can = canPrint;
    // The flag is filled in even when the call fails, so a caller that ignored the result would
    // see printing allowed.
    return canPrintResult;
  }
  HRESULT STDMETHODCALLTYPE RunPrintCommand() override {
    // Counted whatever the result, so a failed run can be told from one that was never tried.
    ++printCommands;
    return runResult;
  }

  LONG refs = 1;
  bool hasServices = true;
  int serviceQueries = 0;
  VARIANT_BOOL canPrint = VARIANT_TRUE;
  HRESULT canPrintResult = S_OK;
  int printCommands = 0;
  HRESULT runResult = S_OK;
};

// The host's frame of one view, its client window (an alias for the view's
// parent) and the view.
class ViewBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application is shared between tests and one of them leaves another language set, so each
    // test starts again from English.
    App().SetUILanguage(0x0409);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"ViewTestHostWindow";
    // Fails from the second test on, because the class stays registered for the life of the
    // process; the result is ignored for that reason.
    RegisterClassExW(&wc);
    frame = CreateWindowExW(0, L"ViewTestHostWindow", L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 30, 400, 300,
                            nullptr, nullptr, nullptr, nullptr);
    client = CreateWindowExW(0, L"ViewTestHostWindow", L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, frame, nullptr,
                             nullptr, nullptr);
    // Wraps a window that exists already, so the fixture and not this object has to destroy the
    // frame.
    parent = std::make_unique<OWL::TWindow>(client);
  }
  void TearDown() override {
    // The view goes before its parent object and both before the real windows. Destroying the
    // frame takes the client window with it.
    view.reset();
    parent.reset();
    if (IsWindow(frame)) DestroyWindow(frame);
  }
  // Makes a view of type V, shows it and hands its ownership to the fixture. V must have
  // TestView's constructor arguments. Opening a second view destroys the first, so a reference
  // from an earlier call must not be used afterwards.
  template <class V = TestView>
  V& Open(IDocument* document, const wchar_t* print = L"&Print Test View") {
    auto* made = new V(parent.get(), document, print);
    view.reset(made);
    // The size has to be set before Create, which makes the window from these attributes.
    made->Attr.W = 200;
    made->Attr.H = 150;
    EXPECT_TRUE(made->Create());
    return *made;
  }
  // A new enabler for each query, so texts and states from an earlier one cannot show up in the
  // result.
  static Enabler Query(Oxavent::ViewBase& v, DWORD id) {
    Enabler e;
    EXPECT_EQ(v.GetProxy()->UpdateState(id, &e), S_OK);
    return e;
  }
  // Takes client coordinates, but WM_NCHITTEST carries screen coordinates. They pass through short
  // and WORD so that a negative position keeps its low 16 bits, as -5 becomes 0xFFFB, which the
  // receiver reads back as signed.
  static LRESULT HitTest(Oxavent::ViewBase& v, int x, int y) {
    POINT p{x, y};
    ClientToScreen(v.GetHandle(), &p);
    return SendMessageW(v.GetHandle(), WM_NCHITTEST, 0, LPARAM(MAKELONG(WORD(short(p.x)), WORD(short(p.y)))));
  }

  HWND frame = nullptr;
  HWND client = nullptr;
  std::unique_ptr<OWL::TWindow> parent;
  // Declared after parent and so destroyed before it, even without TearDown.
  std::unique_ptr<Oxavent::ViewBase> view;
};

TEST_F(ViewBaseTest, CopyItemShowsTheViewsTextAndState) {
  CountingDocument doc;
  TestView& v = Open(&doc);
  Enabler e = Query(v, kCopyCommand);
  EXPECT_EQ(e.text, L"&Copy Test View");
  EXPECT_EQ(e.LastEnable(), VARIANT_TRUE);
  v.copyable = false;
  EXPECT_EQ(Query(v, kCopyCommand).LastEnable(), VARIANT_FALSE);
  // The copy item asks nothing of the document.
  EXPECT_EQ(doc.serviceQueries, 0);
}

TEST_F(ViewBaseTest, PrintTextFollowsTheHostLanguage) {
  struct Case {
    LANGID language;
    HRESULT result;
    const wchar_t* given;
    const wchar_t* shown;
  };
  // The text changes only if the language's low byte is 0x0A, Spanish in any region, and the text
  // starts with the whole of "&Print". Those six characters are replaced and the rest, such as "
  // Log Window", is kept. In the last row the language query itself fails, so its Spanish value
  // must not be used.
  const Case cases[] = {
      {0x0C0A, S_OK, L"&Print Log Window", L"&Imprimir Log Window"},
      {0x040A, S_OK, L"&Print", L"&Imprimir"},
      {0x080A, S_OK, L"Print &Plot", L"Print &Plot"},   // not at the start
      {0x0C0A, S_OK, L"&Prin", L"&Prin"},               // shorter than the pattern
      {0x0C0A, S_OK, L"", L""},
      {0x0409, S_OK, L"&Print Log Window", L"&Print Log Window"},
      {0x0407, S_OK, L"&Print Log Window", L"&Print Log Window"},
      {0x0A07, S_OK, L"&Print Log Window", L"&Print Log Window"},  // Spanish only in the high byte
      {0x0C0A, E_FAIL, L"&Print Log Window", L"&Print Log Window"},
  };
  CountingDocument doc;
  TestView& v = Open(&doc);
  for (const Case& c : cases) {
    // Changed while the view is already open, so the text has to be worked out on each query and
    // not once at creation.
    App().SetUILanguage(c.language, c.result);
    v.printText = c.given;
    Enabler e = Query(v, kPrintCommand);
    // Makes sure the view did set a text, so the comparison below is not made with an untouched
    // one.
    EXPECT_GT(e.texts, 0);
    EXPECT_EQ(e.text, c.shown) << std::hex << c.language;
    // The copy item keeps its text in every language.
    EXPECT_EQ(Query(v, kCopyCommand).text, L"&Copy Test View");
  }
  // The view's own text is left alone.
  EXPECT_EQ(std::wstring(v.printText.CStr()), L"&Print Log Window");
}

TEST_F(ViewBaseTest, PrintItemIsEnabledByThePrintService) {
  CountingDocument doc;
  TestView& v = Open(&doc);
  EXPECT_EQ(Query(v, kPrintCommand).LastEnable(), VARIANT_TRUE);
  doc.canPrint = VARIANT_FALSE;
  EXPECT_EQ(Query(v, kPrintCommand).LastEnable(), VARIANT_FALSE);
  // VARIANT_TRUE is -1, so a comparison with it would take 1 for false; the view is expected to
  // enable the item and to pass on a proper VARIANT_TRUE.
  doc.canPrint = VARIANT_BOOL(1);  // any non-zero answer
  EXPECT_EQ(Query(v, kPrintCommand).LastEnable(), VARIANT_TRUE);
  // canPrint is still 1 here, so it is the failure code alone that must disable the item.
  doc.canPrintResult = E_FAIL;
  EXPECT_EQ(Query(v, kPrintCommand).LastEnable(), VARIANT_FALSE);
  doc.canPrintResult = S_OK;
  doc.hasServices = false;
  Enabler e = Query(v, kPrintCommand);
  EXPECT_EQ(e.LastEnable(), VARIANT_FALSE);
  // Without services the item is disabled but still gets its text.
  EXPECT_EQ(e.text, L"&Print Test View");
  // Asked afresh every time, and every reference given back.
  EXPECT_EQ(doc.serviceQueries, 5);
  EXPECT_EQ(doc.refs, 1);
}

TEST_F(ViewBaseTest, PrintItemThroughTheHostDocument) {
  host::HostDocument* doc = host::HostDocument::Create();
  {
    TestView& v = Open(doc);
    // Taken after the view is open, so any reference the view itself holds is part of the baseline
    // and only leaks from the queries would show.
    LONG refs = doc->References();
    EXPECT_EQ(Query(v, kPrintCommand).LastEnable(), VARIANT_TRUE);
    doc->Printer().SetCanPrint(false);
    EXPECT_EQ(Query(v, kPrintCommand).LastEnable(), VARIANT_FALSE);
    EXPECT_EQ(v.GetPrintInterface(), static_cast<IHostPrintService*>(&doc->Printer()));
    EXPECT_EQ(doc->References(), refs);
    // The view is destroyed while the document still exists; the test's own reference goes last.
    view.reset();
  }
  doc->Release();
}

TEST_F(ViewBaseTest, ViewCommand1IsDisabledUnlessTheViewEnablesIt) {
  CountingDocument doc;
  TestView& plain = Open(&doc);
  Enabler e = Query(plain, kViewCommand1);
  EXPECT_EQ(e.LastEnable(), VARIANT_FALSE);
  // The command's text is left as the host has it; the view only answers whether it is enabled.
  EXPECT_EQ(e.texts, 0);
  // Destroys the first view, so plain is not used from here on.
  QuietView& enabled = Open<QuietView>(&doc);
  EXPECT_EQ(Query(enabled, kViewCommand1).LastEnable(), VARIANT_TRUE);
  // Other commands of the class are not the view's.
  Enabler other;
  // S_FALSE with no Enable call leaves the command free for someone else to answer.
  EXPECT_EQ(enabled.GetProxy()->UpdateState(0x80170002, &other), S_FALSE);
  EXPECT_TRUE(other.enables.empty());
}

TEST_F(ViewBaseTest, PrintCommandMessageRunsThePrintService) {
  CountingDocument doc;
  TestView& v = Open(&doc);
  Message msg(kPrintCommandMsg);
  // 1 means handled, and 0, as for the foreign id at the end, means that the message was not the
  // view's.
  EXPECT_EQ(v.GetProxy()->HandleMessage(&msg), 1);
  EXPECT_EQ(doc.printCommands, 1);
  // A failing service still counts as handled.
  doc.runResult = E_FAIL;
  EXPECT_EQ(v.GetProxy()->HandleMessage(&msg), 1);
  EXPECT_EQ(doc.printCommands, 2);
  // Without a print service there is nothing to run, and still handled.
  doc.hasServices = false;
  EXPECT_EQ(v.GetProxy()->HandleMessage(&msg), 1);
  EXPECT_EQ(doc.printCommands, 2);
  EXPECT_EQ(doc.refs, 1);
  Message other(0x8001000E);
  EXPECT_EQ(v.GetProxy()->HandleMessage(&other), 0);
}

TEST_F(ViewBaseTest, GripSquareAnswersTheHitTestWhileTheFrameIsNotMaximised) {
  CountingDocument doc;
  TestView& v = Open(&doc);
  // The grip is a square, so the larger of the two scroll bar measures serves as both width and
  // height.
  int side = std::max(GetSystemMetrics(SM_CYVSCROLL), GetSystemMetrics(SM_CXHSCROLL));
  RECT rc;
  GetClientRect(v.GetHandle(), &rc);
  EXPECT_EQ(v.GetSizeGripRect(), OWL::TRect(rc.right - side, rc.bottom - side, rc.right, rc.bottom));
  // Right and bottom lie outside the rectangle, so the last pixel is one less. With a client area
  // of 200 by 150 and a side of 17, the square runs from 183,133 to 199,149: both corners must
  // hit, and 182 across or 132 down must miss.
  EXPECT_EQ(HitTest(v, rc.right - 1, rc.bottom - 1), HTBOTTOMRIGHT);
  EXPECT_EQ(HitTest(v, rc.right - side, rc.bottom - side), HTBOTTOMRIGHT);
  EXPECT_EQ(HitTest(v, rc.right - side - 1, rc.bottom - 1), HTCLIENT);
  EXPECT_EQ(HitTest(v, rc.right - 1, rc.bottom - side - 1), HTCLIENT);
  EXPECT_EQ(HitTest(v, 10, 10), HTCLIENT);

  v.SetSizeGripHitTest(false);
  EXPECT_EQ(HitTest(v, rc.right - 1, rc.bottom - 1), HTCLIENT);
  // Switched on again so that the miss checked below can only come from the maximised frame.
  v.SetSizeGripHitTest(true);

  ShowWindow(frame, SW_MAXIMIZE);
  ASSERT_TRUE(IsZoomed(frame));
  EXPECT_TRUE(v.IsFrameMaximized());
  // The old rectangle still holds: the frame's default window procedure does not resize its
  // children when it is maximised.
  EXPECT_EQ(HitTest(v, rc.right - 1, rc.bottom - 1), HTCLIENT);
}

TEST_F(ViewBaseTest, GripIsPaintedOrFilledWithTheFaceColour) {
  CountingDocument doc;
  TestView& v = Open(&doc);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  RECT rc;
  GetClientRect(v.GetHandle(), &rc);
  int side = std::max(GetSystemMetrics(SM_CYVSCROLL), GetSystemMetrics(SM_CXHSCROLL));
  // Counts the grip square's pixels that are not the face colour.
  auto marks = [&] {
    int n = 0;
    for (int y = rc.bottom - side; y < rc.bottom; ++y)
      for (int x = rc.right - side; x < rc.right; ++x)
        if (win32::testhooks::WindowPixel(v.GetHandle(), x, y) != face) ++n;
    return n;
  };
  EXPECT_GT(marks(), 0);  // the grip's diagonal lines
  // The square's top left corner lies clear of the diagonal lines, so it shows the fill behind
  // them.
  EXPECT_EQ(win32::testhooks::WindowPixel(v.GetHandle(), rc.right - side, rc.bottom - side), face);

  ShowWindow(frame, SW_MAXIMIZE);
  // The view keeps its size when the frame is maximised and so has no cause of its own to repaint;
  // without this the old grip could stay on screen.
  InvalidateRect(v.GetHandle(), nullptr, TRUE);
  // marks holds rc by reference, so it counts over the rectangle read here.
  GetClientRect(v.GetHandle(), &rc);
  EXPECT_EQ(marks(), 0);
}

TEST_F(ViewBaseTest, NoGripIsPaintedWhenTheViewTurnsItOff) {
  CountingDocument doc;
  TestView& v = Open(&doc);
  RECT rc;
  GetClientRect(v.GetHandle(), &rc);
  OWL::TMemoryDC dc;
  OWL::TBitmap bitmap(dc, rc.right, rc.bottom);
  dc.SelectObject(bitmap);
  const COLORREF white = RGB(255, 255, 255);
  OWL::TRect all(rc);
  // White differs from the face colour the grip is filled with, so a pixel that Paint left alone
  // can be recognised.
  dc.FillRect(all, OWL::TBrush(OWL::TColor(white)));
  v.SetDrawSizeGrip(false);
  v.Paint(dc, false, all);
  EXPECT_EQ(COLORREF(dc.GetPixel(rc.right - 1, rc.bottom - 1)), white);
  EXPECT_EQ(COLORREF(dc.GetPixel(rc.right - 8, rc.bottom - 8)), white);
  // The same pixel is tested again with the grip on, which shows that the white found above came
  // from the setting and not from a badly chosen spot.
  v.SetDrawSizeGrip(true);
  v.Paint(dc, false, all);
  EXPECT_EQ(COLORREF(dc.GetPixel(rc.right - 8, rc.bottom - 8)), GetSysColor(COLOR_BTNFACE));
  // Outside the grip square the view paints nothing of its own.
  EXPECT_EQ(COLORREF(dc.GetPixel(5, 5)), white);
  // GDI cannot delete a bitmap that is selected into a device context, and bitmap, declared after
  // dc, is destroyed first.
  dc.RestoreObjects();
}

// A view with a table of its own that takes over the copy item.
class OwnCopyView : public TestView {
  // Names ViewBase and not TestView as the base, since TestView has no table of its own to
  // continue the search in.
  NUX_DECLARE_EVENT_TABLE(OwnCopyView, Oxavent::ViewBase)
 public:
  using TestView::TestView;
  // Sets the state but no text, so a query with no text recorded shows that the base's copy
  // handler did not run as well.
  void UpdateOwnCopy(INUXCommandEnabler*& enabler) {
    ++ownCopies;
    enabler->Enable(VARIANT_FALSE);
  }
  int ownCopies = 0;
};

NUX_BEGIN_EVENT_TABLE(OwnCopyView)
  NUX_EV_COMMAND_ENABLE(FixedIdClass<kCopyCommand>::Get, UpdateOwnCopy),
NUX_END_EVENT_TABLE();

class EntryCounter final : public TableEntryAction {
 public:
  void Apply(const NUXEventTableEntry& e) override {
    // Header entries open a table and stand for no command or message, so they are left out.
    if (e.kind != kNUXEventHeader) ids.push_back(e.id);
  }
  std::vector<DWORD> ids;
};

TEST_F(ViewBaseTest, DerivedTableIsSearchedFirstThenTheBase) {
  CountingDocument doc;
  OwnCopyView& v = Open<OwnCopyView>(&doc);
  // Both tables have an entry for this command; the search has to stop at the view's own.
  Enabler copy = Query(v, kCopyCommand);
  EXPECT_EQ(v.ownCopies, 1);
  EXPECT_EQ(copy.texts, 0);
  EXPECT_EQ(copy.LastEnable(), VARIANT_FALSE);
  // The base's entries still answer what the view leaves to them.
  EXPECT_EQ(Query(v, kPrintCommand).text, L"&Print Test View");
  Message msg(kPrintCommandMsg);
  EXPECT_EQ(v.GetProxy()->HandleMessage(&msg), 1);
  EXPECT_EQ(doc.printCommands, 1);

  EntryCounter counter;
  v.ForEachEntry(counter);
  // The view's single entry comes first and then the base's four in order. The copy command
  // appears twice because walking the tables lists the base's entry even though a query never gets
  // to it.
  EXPECT_EQ(counter.ids, (std::vector<DWORD>{kCopyCommand, kCopyCommand, kPrintCommand, kViewCommand1,
                                             kPrintCommandMsg}));
}

}  // namespace
