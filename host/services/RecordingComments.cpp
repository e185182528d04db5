// The recording's comments: each is a host comment object that draws its mark
// as a dashed vertical line with its text at the top, and is hit within a few
// pixels of the line.
#include <algorithm>
#include <atomic>
#include <new>

#include "host/services/Recording.h"
#include "platform/win32/wingdi.h"

namespace host {

namespace {

constexpr COLORREF kCommentColour = RGB(0, 0, 160);
// The line's own column and three pixels to each side count as a hit.
constexpr int kHitHalfWidth = 3;

// Holds its own copies of the position and text, so it does not depend on the recording once made.
// It starts with one reference, which belongs to whoever created it.
class RecordComment final : public IRecordComment {
 public:
  RecordComment(int position, std::wstring text) : position_(position), text_(std::move(text)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<IRecordComment>())) return E_NOINTERFACE;
    *ppv = static_cast<IRecordComment*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG n = --refs_;
    if (n == 0) delete this;
    return ULONG(n);
  }
  HRESULT STDMETHODCALLTYPE GetPosition(int* offset) override {
    if (!offset) return E_POINTER;
    *offset = position_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DrawMarker(HDC dc, HDC attributeDc, CommentMarker* marker, CommentMarkerWork*,
                                       DWORD) override {
    if (!dc || !marker) return E_INVALIDARG;
    // A mark whose line is clipped away keeps its label off the plot too.
    RECT clip{};
    // The clip box's right edge is exclusive, hence >=. If the box cannot be read, the mark is
    // drawn anyway.
    if (GetClipBox(dc, &clip) != ERROR && (marker->x < clip.left || marker->x >= clip.right)) return S_OK;
    // The resolution for the text size comes from the attribute context when one is given, while
    // all drawing goes to dc.
    HDC metrics = attributeDc ? attributeDc : dc;
    const int saved = SaveDC(dc);
    HPEN pen = CreatePen(PS_DOT, 1, kCommentColour);
    SelectObject(dc, pen);
    MoveToEx(dc, marker->x, marker->top, nullptr);
    LineTo(dc, marker->x, marker->bottom);
    const int dpi = std::max(1, GetDeviceCaps(metrics, LOGPIXELSY));
    // A negative height asks for the character height rather than the cell height. Eight points at
    // 96 dpi make 8 * 96 / 72, rounded to 11 pixels.
    HFONT font = CreateFontW(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kCommentColour);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    // The gap between line and text grows with the resolution: 2 pixels at 96 dpi, 12 at 600.
    TextOutW(dc, marker->x + std::max(2, dpi / 48), marker->top + 1, text_.c_str(), int(text_.size()));
    // Must come before the deletes: it selects the previous pen and font again, and GDI objects
    // should not be deleted while selected into a context. It also undoes the colour, alignment
    // and background mode.
    RestoreDC(dc, saved);
    DeleteObject(pen);
    DeleteObject(font);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE HitTestMarker(HDC, CommentMarker* marker, POINT point, DWORD,
                                          CommentMarkerWork*) override {
    if (!marker) return E_INVALIDARG;
    // For a line at x 100, a hit is x 97 to 103. The top row counts and the bottom row does not.
    const bool hit = std::abs(point.x - marker->x) <= kHitHalfWidth && point.y >= marker->top &&
                     point.y < marker->bottom;
    return hit ? S_OK : S_FALSE;
  }

 private:
  std::atomic<LONG> refs_{1};
  int position_;
  std::wstring text_;
};

// Owns one reference to each comment for its whole life, so Reset can start again and hand out the
// same objects.
class CommentList final : public IEnumComments {
 public:
  explicit CommentList(std::vector<IRecordComment*> comments) : comments_(std::move(comments)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<IEnumComments>())) return E_NOINTERFACE;
    *ppv = static_cast<IEnumComments*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG n = --refs_;
    if (n == 0) delete this;
    return ULONG(n);
  }
  HRESULT STDMETHODCALLTYPE Next(int count, IRecordComment** out, int, int* fetched) override {
    if (!out || !fetched) return E_POINTER;
    *fetched = 0;
    // With five comments and a count of 3, calls give 3, then 2, then none. A short batch still
    // answers S_OK; S_FALSE means nothing was fetched, which is also the answer for a count of 0
    // or less.
    while (*fetched < count && next_ < comments_.size()) {
      out[*fetched] = comments_[next_++];
      // The caller gets a reference of its own, apart from the one the list keeps.
      out[*fetched]->AddRef();
      ++*fetched;
    }
    return *fetched > 0 ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    next_ = 0;
    return S_OK;
  }

 private:
  ~CommentList() {
    for (IRecordComment* c : comments_) c->Release();
  }
  std::atomic<LONG> refs_{1};
  std::vector<IRecordComment*> comments_;  // one reference each
  std::size_t next_ = 0;
};

}  // namespace

HRESULT Recording::EnumComments(DWORD, int channel, RecordPosition start, int end, DWORD, IEnumComments** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  int block = 0;
  if (FAILED(ResolveBlock(start.block, &block))) return E_INVALIDARG;
  std::vector<const Comment*> wanted;
  for (const Comment& c : comments_) {
    // Both ends are included, so a comment after the block's last sample is found when end reaches
    // the block's length.
    if (c.block != block || c.offset < start.offset || c.offset > end) continue;
    // Comments for every channel pass whatever channel is asked for. The channel is not validated,
    // so an unknown one gets just those.
    if (c.channel != -1 && c.channel != channel) continue;
    wanted.push_back(&c);
  }
  // Comments are stored in the order added, not by position. The stable sort keeps that order
  // among comments at the same offset.
  std::stable_sort(wanted.begin(), wanted.end(), [](const Comment* a, const Comment* b) { return a->offset < b->offset; });
  // The first reference of each new comment passes to the list, so no AddRef is needed here.
  std::vector<IRecordComment*> found;
  for (const Comment* c : wanted)
    if (auto* made = new (std::nothrow) RecordComment(c->offset, c->text)) found.push_back(made);
  *out = new (std::nothrow) CommentList(std::move(found));
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace host
