// The printout base: what it answers the print service and the DCs it holds.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "foundation/BitsetRep.h"
#include "framework/NUXPrintout.h"
#include "platform/win32/wingdi.h"

namespace {

// Counts the references others hold on it; never deletes itself.
struct Owner final : IUnknown {
  // Starts at zero because the test takes no reference itself, so the value shows just what others
  // hold: 1 while a printout has the owner, 2 after GetOwner, 0 once both have let go.
  LONG refs = 0;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
};

// One call to DrawPage. The rectangle is copied by value since the caller's pointer may be null or
// gone by the time a test looks; the DC is only a handle to compare and is not owned.
struct Drawn {
  int page;
  HDC hdc;
  RECT rect;
};

// Draws each page by selecting a pen of its own into the DC and leaving it there.
class TestPrintout final : public NUXPrintout {
 public:
  TestPrintout(IUnknown* owner, const WYK::String& name, const WYK::Bitset& pages, int numPages)
      : NUXPrintout(owner, name, kNUXPrintoutTable, pages), numPages_(numPages) {}
  // GDI does not delete a pen that is still selected into a DC, so this relies on the base having
  // put the DC's own pen back after each page.
  ~TestPrintout() override { DeleteObject(pen_); }

  std::vector<Drawn> drawn;
  bool throwOnDraw = false;
  int numPagesAsked = 0;
  HPEN pen_ = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
  // Overwritten by each DrawPage, so it tells about the last page drawn. It is sampled inside the
  // call because PrintDC is protected and its answer matters while drawing.
  bool hadPrintDC = false;

 protected:
  void DrawPage(int page, PrintoutDC& dc, const RECT* rect) override {
    drawn.push_back({page, dc.GetHDC(), rect ? *rect : RECT{}});
    hadPrintDC = PrintDC() != nullptr;
    SelectObject(dc, pen_);
    // Throws only after the page is recorded and the pen selected, so a failing page still leaves
    // an entry in drawn and a changed DC for the base to restore.
    if (throwOnDraw) throw std::runtime_error("no page");
  }
  int GetNumPages() override {
    ++numPagesAsked;
    return numPages_;
  }

 private:
  int numPages_;
};

// A set with the given bits, or of every bit.
WYK::Bitset Bits(std::vector<unsigned> bits, bool all = false) {
  // The returned Bitset ends up as the sole holder of this rep; SelectionIsCopied depends on that
  // when it expects a count of 1.
  WYK::BitsetRep* rep = WYK::BitsetRep::Create();
  if (all) rep->SetAll();
  for (unsigned b : bits) rep->SetStored(b);
  return WYK::Bitset(rep);
}

// A printout held by the test's one reference.
struct Held {
  // This reference pairs with the Release in the destructor, which destroys the printout unless a
  // test still holds another one.
  explicit Held(TestPrintout* p) : printout(p) { printout->AddRef(); }
  ~Held() { printout->Release(); }
  // A copy would release the same printout twice while having added only one reference.
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  TestPrintout* operator->() const { return printout; }
  TestPrintout* printout;
};

Held Make(int pages = 1, WYK::Bitset selection = WYK::Bitset(), IUnknown* owner = nullptr,
          const wchar_t* name = L"Table") {
  // Returned as a temporary, so C++17 builds it directly in the caller's variable; Held has no
  // copy or move to fall back on.
  return Held(new TestPrintout(owner, name, selection, pages));
}

TEST(NUXPrintout, PageSelection) {
  struct Case {
    const char* what;
    WYK::Bitset selection;
    std::vector<int> pages;
    std::vector<int> skipped;
  };
  // Bit n stands for page n, counted from 0. With bits 0 and 2 set, pages 1 and 3 are skipped; an
  // empty selection skips nothing, just like a set of every bit.
  Case cases[] = {
      {"empty", WYK::Bitset(), {0, 1, 2, 100}, {0, 0, 0, 0}},
      {"bits 0 and 2", Bits({0, 2}), {0, 1, 2, 3}, {0, 1, 0, 1}},
      {"every bit", Bits({}, true), {0, 1, 63, 100}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Held p = Make(1, c.selection);
    // The two lists run in parallel: skipped[i] is the answer expected for pages[i], so they must
    // have the same length.
    for (std::size_t i = 0; i < c.pages.size(); ++i)
      EXPECT_EQ(p->IsPageSkipped(c.pages[i]), c.skipped[i]) << c.what << ", page " << c.pages[i];
  }
}

TEST(NUXPrintout, SelectionIsCopied) {
  WYK::Bitset selection = Bits({1});
  Held p = Make(1, selection);
  EXPECT_EQ(WYK::FieldsOf(selection.Rep()).refCount, 1) << "the printout keeps a copy, not the caller's set";

  WYK::Bitset other = Bits({0});
  // The new set replaces the one given at construction instead of adding to it: page 1 was
  // selected before and is skipped now, while page 0 is printed.
  EXPECT_EQ(p->SetPages(other.Rep()), S_OK);
  EXPECT_EQ(WYK::FieldsOf(other.Rep()).refCount, 1);
  EXPECT_EQ(p->IsPageSkipped(0), 0);
  EXPECT_EQ(p->IsPageSkipped(1), 1);
  EXPECT_EQ(p->SetPages(nullptr), S_OK);
  EXPECT_EQ(p->IsPageSkipped(1), 0) << "no set: every page";
}

TEST(NUXPrintout, Options) {
  // The cases fit (start & ~mask) | set. For 7 with set 0 and mask 2, bit 2 is cleared and 5
  // remains; for 0 with set 4 and mask 0, the bit is set although the mask does not cover it.
  struct Case {
    int start, set, mask, expected;
  } cases[] = {{2, 1, 3, 1}, {2, 0, 0, 2}, {0, 4, 0, 4}, {7, 0, 2, 5}};
  for (const Case& c : cases) {
    Held p = Make();
    // A mask of -1 covers every bit, so the options become exactly the start value whatever the
    // printout began with.
    p->SetOptions(c.start, -1);
    EXPECT_EQ(p->SetOptions(c.set, c.mask), S_OK);
    int options = -1;
    EXPECT_EQ(p->GetOptions(&options), S_OK);
    EXPECT_EQ(options, c.expected) << c.start << " set " << c.set << " mask " << c.mask;
  }
}

TEST(NUXPrintout, NameKindAndOwner) {
  Owner owner;
  {
    Held p = Make(1, WYK::Bitset(), &owner, L"Plot 1");
    EXPECT_EQ(owner.refs, 1);
    BSTR name = SysAllocString(L"old");  // freed by GetName
    EXPECT_EQ(p->GetName(&name), S_OK);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, L"Plot 1");
    SysFreeString(name);
    EXPECT_EQ(p->GetName(nullptr), S_OK);

    int kind = 0;
    EXPECT_EQ(p->GetKind(&kind), S_OK);
    EXPECT_EQ(kind, kNUXPrintoutTable);

    IUnknown* got = nullptr;
    EXPECT_EQ(p->GetOwner(&got), S_OK);
    EXPECT_EQ(got, &owner);
    // GetOwner hands the caller a reference of its own, so the count goes from 1 to 2 and the
    // Release below has to balance it.
    EXPECT_EQ(owner.refs, 2);
    got->Release();
    EXPECT_EQ(p->GetOwner(nullptr), S_OK);
  }
  EXPECT_EQ(owner.refs, 0) << "the owner is released with the printout";

  // An empty name comes back as a null string, not as an empty one, and still replaces the old
  // string passed in.
  Held unnamed = Make(1, WYK::Bitset(), nullptr, L"");
  BSTR name = SysAllocString(L"old");
  EXPECT_EQ(unnamed->GetName(&name), S_OK);
  EXPECT_EQ(name, nullptr);
  // A non-null start value shows that GetOwner writes null when there is no owner. It is
  // overwritten without being used, unlike the string given to GetName, which must be a real BSTR
  // or null.
  IUnknown* got = reinterpret_cast<IUnknown*>(0x1);
  EXPECT_EQ(unnamed->GetOwner(&got), S_OK);
  EXPECT_EQ(got, nullptr);
}

TEST(NUXPrintout, PageCountAndLastPage) {
  Held p = Make(3);
  EXPECT_EQ(p->IsLastPage(0), 1) << "no page count before it is asked for";
  EXPECT_EQ(p.printout->numPagesAsked, 0);
  int count = 0;
  EXPECT_EQ(p->GetPageCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  struct Case {
    // With a count of 3, page 2 is not the last but page 3 is, and so is anything beyond it: the
    // answers fit page >= count.
    int page, last;
  } cases[] = {{0, 0}, {2, 0}, {3, 1}, {4, 1}};
  for (const Case& c : cases) EXPECT_EQ(p->IsLastPage(c.page), c.last) << c.page;
  EXPECT_EQ(p.printout->numPagesAsked, 1) << "the count is cached";
}

TEST(NUXPrintout, HooksAndInterfaces) {
  Held p = Make();
  EXPECT_EQ(p->BeginPrinting(), S_OK);
  EXPECT_EQ(p->PrintHook1(), S_OK);
  EXPECT_EQ(p->PrintHook2(), S_OK);
  EXPECT_EQ(p->PrintHook3(1, 2, 3), S_OK);
  EXPECT_EQ(p->PrintHook4(), E_NOTIMPL);

  IUnknown* identity = nullptr;
  ASSERT_EQ(p->QueryInterface(uuidof<IUnknown>(), reinterpret_cast<void**>(&identity)), S_OK);
  // COM's identity rule: asking any interface of an object for IUnknown must give the same
  // pointer, so each one is queried back and compared with the first answer.
  for (const IID& iid : {uuidof<INUXPrintout>(), uuidof<INUXPrintoutEx>(), uuidof<INUXPrintoutType>()}) {
    IUnknown* itf = nullptr;
    ASSERT_EQ(p->QueryInterface(iid, reinterpret_cast<void**>(&itf)), S_OK);
    IUnknown* back = nullptr;
    itf->QueryInterface(uuidof<IUnknown>(), reinterpret_cast<void**>(&back));
    EXPECT_EQ(back, identity);
    back->Release();
    itf->Release();
  }
  void* none = nullptr;
  EXPECT_EQ(p->QueryInterface(uuidof<IWYKBitset>(), &none), E_NOINTERFACE);
  identity->Release();
}

// A screen-like memory DC and a printer DC.
struct PrintoutDCs : ::testing::Test {
  void SetUp() override {
    screen = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(screen, 200, 100);
    SelectObject(screen, bitmap);
    printer = CreateDCW(L"WINSPOOL", L"Printer", nullptr, nullptr);
  }
  void TearDown() override {
    DeleteDC(printer);
    // The DC goes before the bitmap, because a bitmap cannot be deleted properly while it is
    // selected into a DC.
    DeleteDC(screen);
    DeleteObject(bitmap);
  }
  HDC screen = nullptr, printer = nullptr;
  HBITMAP bitmap = nullptr;
};

TEST_F(PrintoutDCs, PrintPageNeedsASetUp) {
  Held p = Make();
  const RECT r{0, 0, 10, 10};
  // Without a set-up the page is refused before DrawPage is reached, which is why drawn stays
  // empty.
  EXPECT_EQ(p->PrintPage(0, &r), E_UNEXPECTED);
  EXPECT_TRUE(p.printout->drawn.empty());
  EXPECT_EQ(p->SetupDC(&r, nullptr, nullptr), S_OK);
  EXPECT_EQ(p->PrintPage(0, &r), E_UNEXPECTED) << "a set-up with neither DC holds none";
}

TEST_F(PrintoutDCs, ScreenOnly) {
  Held p = Make();
  const RECT page{10, 20, 190, 90};
  // DrawPage leaves its own pen selected, so finding this one again afterwards proves that the
  // base restored the DC.
  HGDIOBJ firstPen = GetCurrentObject(screen, OBJ_PEN);
  EXPECT_EQ(p->SetupDC(&page, screen, nullptr), S_OK);
  // Differs from the set-up's page rectangle, so a right edge of 3, not 190, shows that DrawPage
  // gets the rectangle passed to PrintPage.
  const RECT clip{1, 2, 3, 4};
  EXPECT_EQ(p->PrintPage(4, &clip), S_OK);
  ASSERT_EQ(p.printout->drawn.size(), 1u);
  EXPECT_EQ(p.printout->drawn[0].page, 4);
  EXPECT_EQ(p.printout->drawn[0].hdc, screen);
  EXPECT_EQ(p.printout->drawn[0].rect.right, 3);
  EXPECT_FALSE(p.printout->hadPrintDC);
  EXPECT_EQ(GetCurrentObject(screen, OBJ_PEN), firstPen) << "the page's pen is deselected";

  // A page that fails still gives the DC its objects back.
  p.printout->throwOnDraw = true;
  // The exception thrown by DrawPage is turned into a result code and does not cross the interface
  // call.
  EXPECT_EQ(p->PrintPage(5, &clip), E_FAIL);
  EXPECT_EQ(GetCurrentObject(screen, OBJ_PEN), firstPen);
}

TEST_F(PrintoutDCs, PrinterDrawnThroughItsOwnDC) {
  Held p = Make();
  const RECT page{0, 0, 2000, 3000};
  // The same DC in both places means there is nothing to preview, so the page is drawn straight
  // into it.
  EXPECT_EQ(p->SetupDC(&page, printer, printer), S_OK);
  EXPECT_EQ(p->PrintPage(0, &page), S_OK);
  ASSERT_EQ(p.printout->drawn.size(), 1u);
  EXPECT_EQ(p.printout->drawn[0].hdc, printer);
  EXPECT_TRUE(p.printout->hadPrintDC);
}

TEST_F(PrintoutDCs, PreviewAnswersAsThePrinterAndGoesAtTheNextSetUp) {
  Held p = Make();
  const RECT page{0, 0, 2480, 3508};
  // Two different DCs make the base draw into a third one, which is neither of the caller's but
  // reports the printer's resolution and page width.
  EXPECT_EQ(p->SetupDC(&page, screen, printer), S_OK);
  EXPECT_EQ(p->PrintPage(0, &page), S_OK);
  ASSERT_EQ(p.printout->drawn.size(), 1u);
  HDC preview = p.printout->drawn[0].hdc;
  EXPECT_NE(preview, screen);
  EXPECT_NE(preview, printer);
  EXPECT_EQ(GetDeviceCaps(preview, LOGPIXELSX), GetDeviceCaps(printer, LOGPIXELSX));
  EXPECT_EQ(GetDeviceCaps(preview, HORZRES), GetDeviceCaps(printer, HORZRES));

  // The second set-up deletes the first one's preview DC; the caller's DCs stay.
  EXPECT_EQ(p->SetupDC(&page, screen, nullptr), S_OK);
  // GetObjectType returns 0 for a handle that no longer names a GDI object, so this shows the
  // preview DC was deleted.
  EXPECT_EQ(GetObjectType(preview), 0u);
  EXPECT_NE(GetObjectType(screen), 0u);
  EXPECT_NE(GetObjectType(printer), 0u);
}

}  // namespace
