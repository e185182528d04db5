/*
 * Draws columns of a record data source as XY plots with a grid, comment marks and a cursor mark
 * that follows the mouse. AddPlot registers a column pair, UpdateData loads values and comments,
 * and Paint draws the entries marked valid. Mouse moves look up the nearest loaded point, move the
 * mark by XOR and send the values to the parent window. Both maps use the column pair as key, and
 * currentKey_ selects the plot the mouse reads. Plots take the scales held when they are added;
 * SetScales passes later ones on.
 */
#include "graph/CGraph2D.h"

#include <climits>

#include "graph/ITabulatedData.h"
#include "graph/NearestPoint.h"
#include "graph/PixelMapping.h"
#include "platform/win32/input.h"
#include "platform/win32/paint.h"
#include "platform/win32/sysparams.h"

namespace GUILib {

namespace {

inline constexpr DWORD kReadFlags = 0xC0000000;
inline constexpr DWORD kCommentEnumFlags = 1;

}  // namespace

CGraph2D::CGraph2D(OWL::TWindow* parent, OWL::TModule* module)
    : OWL::TWindow(parent, nullptr, module),
      cursorMark_(new CBitmapCursor(nullptr, kGraphCursorBitmap, OWL::TPoint(8, 8))),
      grid_(new GridPlot(nullptr, nullptr, kDefaultGridColour, kGridDottedLines)) {}

// Drawing objects go before the scales and the data source they were set up with.
CGraph2D::~CGraph2D() {
  grid_ = RefCountPtr<GridPlot>();
  cursorMark_ = RefCountPtr<CCursor>();
  plots_.clear();
  commentPlots_.clear();
  yScale_.Release();
  xScale_.Release();
  messageTarget_.Release();
  dataSource_.Release();
}

void CGraph2D::SetDataSource(IRecordData* source) { dataSource_ = source; }

void CGraph2D::SetMessageTarget(IMessageHandler* target) { messageTarget_ = target; }

void CGraph2D::SetScales(IScale* xScale, IScale* yScale) {
  xScale_ = xScale;
  yScale_ = yScale;
  if (grid_) {
    grid_->SetScales(xScale, yScale);
    grid_->SetMargins(kGridScaleMargin, kGridScaleMargin);
  }
  for (auto& [key, info] : plots_)
    if (info->plot) info->plot->SetScales(xScale, yScale);
  for (auto& [key, info] : commentPlots_)
    if (info->commentPlot) info->commentPlot->SetScales(xScale, yScale);
}

// Returns true only when a new plot entry was made. Adding a known pair returns false but still
// makes it the current plot, may add its comment entry and reloads the data.
bool CGraph2D::AddPlot(int xColumn, int yColumn, const std::wstring& name, int timeAxis) {
  if (!dataSource_ || xColumn < 0 || yColumn < 0) return false;
  PlotKey key(xColumn, yColumn);
  currentKey_ = key;
  bool added = false;
  if (plots_.find(key) == plots_.end()) {
    RefCountPtr<PlotInfo> info(new PlotInfo);
    info->name = name;
    info->plot = RefCountPtr<DataPlotXY>(new DataPlotXY(xScale_.Get(), yScale_.Get()));
    plots_.emplace(key, info);
    added = true;
  }
  // Comments have their own map, so a pair first added with timeAxis 0 can gain comments in a
  // later call.
  if (timeAxis != 0 && commentPlots_.find(key) == commentPlots_.end()) {
    RefCountPtr<CommentInfo> info(new CommentInfo);
    info->commentPlot =
        RefCountPtr<CommentPlot>(new CommentPlot(xScale_.Get(), yScale_.Get(), timeAxis, kDefaultCommentFlags));
    commentPlots_.emplace(key, info);
  }
  UpdateData();
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, TRUE);
  return added;
}

bool CGraph2D::SetPlotStyle(int xColumn, int yColumn, int layer, int style, int size) {
  auto it = plots_.find(PlotKey(xColumn, yColumn));
  if (it == plots_.end() || !it->second->plot) return false;
  return it->second->plot->SetDrawStyle(layer, style, size);
}

bool CGraph2D::SetPlotColour(int xColumn, int yColumn, int layer, COLORREF colour) {
  auto it = plots_.find(PlotKey(xColumn, yColumn));
  if (it == plots_.end() || !it->second->plot) return false;
  DrawLayer* l = it->second->plot->FindLayer(layer);
  if (!l) return false;
  l->colour = colour;
  it->second->colour = colour;
  return true;
}

// Reloads every plot from position {0, 0} and then the comments. It does not repaint; AddPlot
// invalidates the window itself.
void CGraph2D::UpdateData() {
  if (!dataSource_) return;
  for (auto& [key, info] : plots_) {
    info->xEnum.Release();
    info->yEnum.Release();
    dataSource_->CreateEnumerator(kReadFlags, key.first, RecordPosition{0, 0}, INT_MAX, 0, info->xEnum.Out());
    dataSource_->CreateEnumerator(kReadFlags, key.second, RecordPosition{0, 0}, INT_MAX, 0, info->yEnum.Out());
    if (info->plot) info->Load(info->xEnum.Get(), info->yEnum.Get());
  }
  UpdateComments();
}

// Needs dataSource_ set, which UpdateData checks. The path runs from the data source to its
// settings, then to the source object behind them and that object's comments; where a link is
// missing, it returns and the comment entries stay as they were.
void CGraph2D::UpdateComments() {
  ReleaseInterfacePtr<ITabulatedSettings> settings;
  if (FAILED(dataSource_->QueryInterface(IID_PPV_ARGS(settings.Out()))) ||
      !settings)
    return;
  ReleaseInterfacePtr<IUnknown> source;
  if (FAILED(settings->GetSourceObject(source.Out())) || !source) return;
  ReleaseInterfacePtr<IRecordComments> comments;
  if (FAILED(source->QueryInterface(IID_PPV_ARGS(comments.Out()))) || !comments)
    return;
  RecordPosition start{0, 0};
  int end = 0;
  settings->GetSourceRange(&start, &end);
  // The recording's seconds per sample in the source block.
  double interval = 0.0;
  // The interval stays 0.0 when the source has no IRecordData or gives no interval.
  ReleaseInterfacePtr<IRecordData> recording;
  if (SUCCEEDED(source->QueryInterface(IID_PPV_ARGS(recording.Out()))) && recording) {
    double seconds = 0.0;
    if (SUCCEEDED(recording->GetBlockSampleInterval(kReadFlags, start.block, &seconds))) interval = seconds;
  }
  for (auto& [key, info] : commentPlots_) {
    LONGLONG tag = 0;
    settings->GetColumnTag(key.second, &tag);
    // The low 32 bits of the column tag are the channel: a tag of 0x0000000200000005 gives channel
    // 5.
    int channel = int(DWORD(ULONGLONG(tag) & 0xFFFFFFFFu));
    info->commentEnum.Release();
    comments->EnumComments(kCommentEnumFlags, channel, start, end, 0, info->commentEnum.Out());
    info->ReleaseComments();
    if (info->commentEnum) {
      for (;;) {
        IRecordComment* comment = nullptr;
        int fetched = 0;
        // Comments come one at a time. A failure or a count of 0 ends the list, and a pointer
        // delivered with it is released here since it is not stored.
        if (FAILED(info->commentEnum->Next(1, &comment, INT_MAX, &fetched)) || fetched <= 0) {
          if (comment) comment->Release();
          break;
        }
        if (comment) info->comments.push_back(comment);
      }
      info->valid = true;
    } else {
      info->valid = false;
    }
    info->sampleInterval = interval;
  }
}

void CGraph2D::SetGridColour(COLORREF colour) {
  gridColour_ = colour;
  if (grid_) grid_->SetColour(colour);
}

void CGraph2D::SetGridStyle(int style) {
  if (grid_) grid_->SetStyle(style);
}

void CGraph2D::Paint(OWL::TDC& dc, bool erase, const OWL::TRect& rect) {
  if (erase) dc.FillRect(rect, OWL::TBrush(OWL::TColor(GetSysColor(COLOR_WINDOW))));
  // With drawing off, or a side of 3 pixels or less, nothing is drawn over the background.
  if (!drawEnabled_ || rect.Width() <= 3 || rect.Height() <= 3) return;
  if (grid_ && gridVisible_) {
    grid_->SetRect(rect);
    grid_->Draw(dc, rect);
  }
  {
    OWL::TPen pen(OWL::TColor(RGB(0, 0, 0)), 1, PS_SOLID);
    dc.SelectObject(pen);
    dc.MoveTo(rect.left, rect.top);
    // LineTo leaves out its end pixel, and right and bottom lie outside rect: for (0, 0, 200, 100)
    // the lines run down x = 0 and then along y = 99 from x = 0 to x = 198.
    dc.LineTo(rect.left, rect.bottom - 1);
    dc.LineTo(rect.right - 1, rect.bottom - 1);
    dc.RestorePen();
  }
  if (dataSource_) {
    for (auto& [key, info] : plots_) {
      if (!info->plot || !info->valid) continue;
      info->plot->SetPlotRect(rect);
      info->plot->SetClip(true);
      info->plot->Draw(dc, rect, info->xValues, info->yValues);
    }
    if (commentsVisible_) {
      for (auto& [key, info] : commentPlots_) {
        if (!info->commentPlot || !info->valid) continue;
        info->commentPlot->SetPlotRect(rect);
        info->commentPlot->SetClip(true);
        info->commentPlot->SetFlags(commentFlags_);
        info->commentPlot->Draw(dc, rect, info->comments, info->sampleInterval);
      }
    }
  }
  // Drawn last, so the XOR picture on screen agrees with the shown flag and the next Draw at this
  // point erases it.
  if (cursorMark_ && cursorMark_->IsShown()) cursorMark_->Draw(dc);
}

void CGraph2D::EvPaint() {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(GetHandle(), &ps);
  RECT client{};
  GetClientRect(GetHandle(), &client);
  OWL::TRect rect(client.left, client.top, client.right, client.bottom);
  {
    OWL::TDC paintDc(hdc);
    OWL::TMemoryDC mem(paintDc);
    // Made from the window's DC, as a bitmap compatible with a fresh memory DC would be
    // monochrome. An empty client area still gets 1 by 1.
    OWL::TBitmap bitmap(hdc, rect.Width() > 0 ? rect.Width() : 1, rect.Height() > 0 ? rect.Height() : 1);
    mem.SelectObject(bitmap);
    mem.SetBkMode(TRANSPARENT);
    Paint(mem, true, rect);
    paintDc.BitBlt(rect, mem, OWL::TPoint(0, 0), SRCCOPY);
    mem.RestoreBitmap();
  }
  EndPaint(GetHandle(), &ps);
}

PlotInfo* CGraph2D::CurrentPlot() const {
  auto it = plots_.find(currentKey_);
  if (it == plots_.end() || !it->second->valid) return nullptr;
  return it->second.Get();
}

// SendMessageW returns only after the parent has handled the message, so the values need to live
// just that long. Null values mean the mouse has left.
LRESULT CGraph2D::SendToParent(const float* values) {
  HWND parent = GetParent(GetHandle());
  if (!parent) return 0;
  return SendMessageW(parent, kGraphCursorValues, reinterpret_cast<WPARAM>(GetHandle()),
                      reinterpret_cast<LPARAM>(values));
}

void CGraph2D::EvMouseMove(const OWL::TPoint& point) {
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = GetHandle();
  track.dwHoverTime = HOVER_DEFAULT;
  // Tracking ends once WM_MOUSELEAVE is delivered, so each move asks for it again.
  TrackMouseEvent(&track);

  double mx = 0.0, my = 0.0;
  if (!PixelToValues(xScale_.Get(), yScale_.Get(), point.x, point.y, &mx, &my)) return;
  PlotInfo* info = CurrentPlot();
  if (!info) return;
  std::optional<size_t> nearest = FindNearestPoint(xScale_.Get(), yScale_.Get(), mx, my, info->xValues, info->yValues);
  if (!nearest) return;
  float x = info->xValues[*nearest], y = info->yValues[*nearest];
  // Back to pixels, so the mark sits on the data point and not under the mouse.
  OWL::TPoint at(ValueToPixel(x, GetScaleTransform(xScale_.Get())), ValueToPixel(y, GetScaleTransform(yScale_.Get())));
  if (cursorMark_) {
    HDC hdc = GetDC(GetHandle());
    {
      OWL::TDC dc(hdc);
      // The old mark is XORed away at its old point before SetPoint moves it; the other order
      // would leave it on screen.
      if (cursorMark_->IsShown()) cursorMark_->Draw(dc);
      cursorMark_->SetPoint(at);
      cursorMark_->Draw(dc);
      cursorMark_->SetShown(true);
    }
    ReleaseDC(GetHandle(), hdc);
  }
  readOut_[0] = x;
  readOut_[1] = y;
  SendToParent(readOut_);
}

void CGraph2D::EvMouseLeave() {
  if (cursorMark_ && cursorMark_->IsShown()) {
    HDC hdc = GetDC(GetHandle());
    {
      OWL::TDC dc(hdc);
      cursorMark_->Draw(dc);
    }
    ReleaseDC(GetHandle(), hdc);
    cursorMark_->SetShown(false);
  }
  SendToParent(nullptr);
}

void CGraph2D::EvLButtonDblClk(const OWL::TPoint& point) {
  HDC hdc = GetDC(GetHandle());
  {
    OWL::TDC dc(hdc);
    for (auto& [key, info] : commentPlots_) {
      if (!info->commentPlot || !info->valid) continue;
      ShowComment2Msg* message = nullptr;
      info->commentPlot->HitTest(dc, point, info->comments, info->sampleInterval, &message);
      // A null message means no hit on this plot. Otherwise the reference is dropped here, after
      // the target, if there is one, has handled it.
      if (message) {
        if (messageTarget_) messageTarget_->HandleMessage(message);
        message->Release();
      }
    }
  }
  ReleaseDC(GetHandle(), hdc);
}

LRESULT CGraph2D::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      EvPaint();
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the background in its bitmap; erasing here as well would flicker.
      return FALSE;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, IDC_CROSS));
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
      // GET_X_LPARAM keeps the sign; LOWORD would turn -1 into 65535.
      EvMouseMove(OWL::TPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    case WM_MOUSELEAVE:
      EvMouseLeave();
      return 0;
    case WM_LBUTTONDBLCLK:
      EvLButtonDblClk(OWL::TPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    default:
      break;
  }
  return OWL::TWindow::WindowProc(message, wParam, lParam);
}

}  // namespace GUILib
