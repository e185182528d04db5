// Comment marks: what each comment is asked to draw or hit-test, and the
// show-comment message a hit gives.
#include <gtest/gtest.h>

#include <vector>

#include "graph/CommentPlot.h"
#include "tests/graph/PlotFakes.h"

using namespace GUILib;
using OWL::TPoint;
using OWL::TRect;
using plottest::FakeComment;
using plottest::FakeScale;

namespace {

// x pixel = seconds x 2; y pixel = (value - 100) x -0.2, so 100 is at 0 and 0 at 20.
struct CommentScales {
  // The first argument is the factor, and the second is added to the value before the
  // multiplication.
  FakeScale x{2, 0};
  FakeScale y{-0.2, -100};
};

}  // namespace

TEST(CommentPlot, EachCommentDrawsItsMarkAtThePixelOfItsTime) {
  CommentScales s;
  FakeComment a(10), b(40), failing(std::nullopt);
  // The null entry must be passed over without ending the loop, since two comments follow it.
  std::vector<IRecordComment*> comments{&a, nullptr, &b, &failing};
  CommentPlot plot(&s.x, &s.y, kTimeAlongX);
  EXPECT_EQ(plot.GetFlags(), 0x38400000u);
  plot.SetFlags(0x08400000);
  OWL::TDC dc(nullptr);
  // With 0.5 seconds per sample, sample 40 lies at 20 s, which is pixel 40, and the plot's left
  // edge of 5 is added. Without clipping the mark spans the y scale's range, 3 to 23, and not the
  // whole plot height.
  plot.Draw(dc, TRect(5, 3, 205, 103), comments, 0.5);
  ASSERT_EQ(a.drawn.size(), 1u);
  const CommentMarker& m = a.drawn[0].marker;
  EXPECT_EQ(m.size, 24);
  EXPECT_EQ(m.x, 10 * 0.5 * 2 + 5);
  EXPECT_EQ(m.top, 0 + 3);  // the y range's high end
  EXPECT_EQ(m.bottom, 20 + 3);  // its low end
  EXPECT_EQ(m.reserved, 0);
  EXPECT_EQ(m.flags, 0x08400000);
  EXPECT_EQ(a.drawn[0].flags, 0x08400000u);
  ASSERT_EQ(b.drawn.size(), 1u);
  EXPECT_EQ(b.drawn[0].marker.x, 40 + 5);
  ASSERT_EQ(failing.drawn.size(), 1u);  // no position counts as offset 0
  EXPECT_EQ(failing.drawn[0].marker.x, 5);
}

TEST(CommentPlot, CommentsOutsideTheXRangeDrawNoMark) {
  CommentScales s;
  // The left edge belongs to the plot and the right edge does not: pixel 0 gets a mark, pixel 200
  // gets none.
  FakeComment before(-1), first(0), last(99), after(100);  // pixels -2, 0, 198 and 200 in a 200 wide plot
  std::vector<IRecordComment*> comments{&before, &first, &last, &after};
  CommentPlot plot(&s.x, &s.y, kTimeAlongX);
  OWL::TDC dc(nullptr);
  plot.Draw(dc, TRect(5, 3, 205, 103), comments, 1.0);
  EXPECT_TRUE(before.drawn.empty());
  EXPECT_EQ(first.drawn.size(), 1u);
  EXPECT_EQ(last.drawn.size(), 1u);
  EXPECT_TRUE(after.drawn.empty());
}

TEST(CommentPlot, ClippingWidensTheMarksToThePlotRectangle) {
  CommentScales s;
  FakeComment a(10);
  std::vector<IRecordComment*> comments{&a};
  CommentPlot plot(&s.x, &s.y, kTimeAlongX);
  // Unclipped, the mark would end at 23, the low end of the y range.
  plot.SetClip(true);
  OWL::TDC dc(nullptr);
  plot.Draw(dc, TRect(5, 3, 205, 103), comments, 1.0);
  ASSERT_EQ(a.drawn.size(), 1u);
  EXPECT_EQ(a.drawn[0].marker.top, 3);
  EXPECT_EQ(a.drawn[0].marker.bottom, 103);
}

TEST(CommentPlot, TimeAlongYDrawsNoMarksAndNeverHits) {
  CommentScales s;
  FakeComment a(10);
  // So wide that a hit test put to the comment would succeed; the miss therefore has to come from
  // the time axis.
  a.hitHalfWidth = 100000;
  std::vector<IRecordComment*> comments{&a};
  CommentPlot plot(&s.x, &s.y, kTimeAlongY);
  OWL::TDC dc(nullptr);
  plot.Draw(dc, TRect(0, 0, 100, 100), comments, 1.0);
  EXPECT_TRUE(a.drawn.empty());
  // Preset to a non-null value, so that the miss has to clear it.
  ShowComment2Msg* msg = reinterpret_cast<ShowComment2Msg*>(1);
  EXPECT_FALSE(plot.HitTest(dc, TPoint(10, 10), comments, 1.0, &msg));
  EXPECT_EQ(msg, nullptr);
  EXPECT_TRUE(a.tested.empty());
}

TEST(CommentPlot, AHitGivesAMessageForTheFirstCommentHit) {
  CommentScales s;
  FakeComment a(10), b(30), c(31);
  std::vector<IRecordComment*> comments{&a, nullptr, &b, &c};
  CommentPlot plot(&s.x, &s.y, kTimeAlongX);
  plot.SetFlags(0x18400000);
  // HitTest takes no rectangle, so the one set here gives it the offset and the extent of the
  // marks.
  plot.SetPlotRect(TRect(5, 3, 205, 103));
  OWL::TDC dc(nullptr);
  ShowComment2Msg* msg = nullptr;
  // x of b: 30 x 2 + 5 = 65; of c: 67; both within 2 of 66.
  ASSERT_TRUE(plot.HitTest(dc, TPoint(66, 50), comments, 1.0, &msg));
  ASSERT_NE(msg, nullptr);
  // Comment a lies at 10 x 2 + 5 = 25, so it is tested and missed before the search reaches b.
  ASSERT_EQ(a.tested.size(), 1u);
  EXPECT_EQ(a.tested[0].workMode, 4);
  EXPECT_EQ(a.tested[0].marker.top, 3);  // the plot rectangle's extent
  EXPECT_EQ(a.tested[0].marker.bottom, 103);
  EXPECT_EQ(a.tested[0].flags, 0x18400000u);
  EXPECT_EQ(a.tested[0].point.x, 66);
  EXPECT_EQ(b.tested.size(), 1u);
  EXPECT_TRUE(c.tested.empty());  // the search ends at the first hit
  IRecordComment* shown = nullptr;
  ASSERT_EQ(msg->GetComment(&shown), S_OK);
  EXPECT_EQ(shown, &b);
  // This has to come first: GetComment added a reference, and the count of 1 below is meant to be
  // the message's alone.
  shown->Release();
  EXPECT_EQ(b.refs, 1);  // the message's own reference
  msg->Release();
  EXPECT_EQ(b.refs, 0);

  // msg still holds the pointer released above, so the miss has to overwrite it with null.
  EXPECT_FALSE(plot.HitTest(dc, TPoint(120, 50), comments, 1.0, &msg));
  EXPECT_EQ(msg, nullptr);
}

TEST(ShowComment2Msg, AnswersAsAShowCommentMessage) {
  FakeComment comment(3);
  ShowComment2Msg* msg = ShowComment2Msg::Create(&comment);
  EXPECT_EQ(comment.refs, 1);
  DWORD v = 0;
  EXPECT_EQ(msg->GetId(&v), S_OK);
  EXPECT_EQ(v, 0x800C005Au);
  EXPECT_EQ(msg->GetFlags(&v), S_OK);
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(msg->GetShowMode(&v), S_OK);
  EXPECT_EQ(v, 0xE0000000u);
  void* payload = &v;
  EXPECT_EQ(msg->GetPayload(&payload), E_NOTIMPL);
  EXPECT_EQ(msg->Load(nullptr), E_NOTIMPL);
  EXPECT_EQ(msg->Save(nullptr), E_NOTIMPL);
  int id = 0;
  EXPECT_EQ(msg->GetClassId(&id), S_OK);
  EXPECT_EQ(DWORD(id), 0x800C005Au);

  VARIANT_BOOL sent = VARIANT_TRUE;
  // The address of this local serves as the sender's identity. It does not count as the sender
  // until SetSender is called, and the clone takes the sender over.
  int sender = 0;
  EXPECT_EQ(msg->WasSentBy(&sender, &sent), S_OK);
  EXPECT_EQ(sent, VARIANT_FALSE);
  EXPECT_EQ(msg->SetSender(&sender), S_OK);
  EXPECT_EQ(msg->WasSentBy(&sender, &sent), S_OK);
  EXPECT_EQ(sent, VARIANT_TRUE);

  IMessage* copy = nullptr;
  ASSERT_EQ(msg->Clone(&copy), S_OK);
  // The clone takes its own reference to the comment, so either message may be released first.
  EXPECT_EQ(comment.refs, 2);
  EXPECT_EQ(copy->WasSentBy(&sender, &sent), S_OK);
  EXPECT_EQ(sent, VARIANT_TRUE);
  IShowComment2Message* show = nullptr;
  ASSERT_EQ(copy->QueryInterface(uuidof<IShowComment2Message>(), reinterpret_cast<void**>(&show)), S_OK);
  IRecordComment* got = nullptr;
  EXPECT_EQ(show->GetComment(&got), S_OK);
  EXPECT_EQ(got, &comment);
  got->Release();
  show->Release();
  // COM identifies an object by its IUnknown pointer, so this query must give the same pointer
  // each time it is made.
  IUnknown* unknown = nullptr;
  ASSERT_EQ(copy->QueryInterface(uuidof<IUnknown>(), reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(copy));  // the IMessage pointer
  unknown->Release();
  copy->Release();
  msg->Release();
  EXPECT_EQ(comment.refs, 0);
}

TEST(ShowComment2Msg, WithoutACommentGivesNull) {
  ShowComment2Msg* msg = ShowComment2Msg::Create(nullptr);
  // Preset to a non-null value, so that success without a comment has to store null.
  IRecordComment* got = reinterpret_cast<IRecordComment*>(1);
  EXPECT_EQ(msg->GetComment(&got), S_OK);
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(msg->GetComment(nullptr), E_POINTER);
  msg->Release();
}
