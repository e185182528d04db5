/*
 * Checks that SmartPtr and RefCountPtr share one count per object and delete it with the last
 * holder, and that CRefCountRep keeps that count. Node counts its live instances, and Base and
 * Derived their destructions, so a leak or an early delete shows up as a wrong number.
 */
#include "foundation/SmartPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Node {
  static inline int live = 0;
  explicit Node(int v) : value(v) { ++live; }
  ~Node() { --live; }
  int value;
  // Makes each node own its successor, so deleting a node also drops its hold on the rest of the
  // list.
  SmartPtr<Node> next;
};

struct Base {
  static inline int destroyed = 0;
  virtual ~Base() { ++destroyed; }
};
struct Derived : Base {
  static inline int destroyed = 0;
  ~Derived() override { ++destroyed; }
  // Long enough to need heap memory, which would leak if ~Base alone ran.
  std::wstring owned = std::wstring(64, L'x');
};

// A plain record, as the result table keeps its columns.
struct Record {
  std::wstring name, units;
  std::vector<float> values;
};

TEST(SmartPtr, CopiesShareOneCountAndTheLastDeletes) {
  Node::live = 0;
  {
    SmartPtr<Node> a(new Node(1));
    EXPECT_EQ(a.UseCount(), 1);
    SmartPtr<Node> b(a);
    EXPECT_EQ(a.UseCount(), 2);
    EXPECT_EQ(b->value, 1);
    SmartPtr<Node> c;
    c = b;
    EXPECT_EQ(a.UseCount(), 3);
    b.Release();
    EXPECT_FALSE(b);
    EXPECT_EQ(a.UseCount(), 2);
    // c leaves the first node for a new one, so a is its sole holder again and two nodes are
    // alive.
    c = SmartPtr<Node>(new Node(2));
    EXPECT_EQ(Node::live, 2);
    EXPECT_EQ(a.UseCount(), 1);
  }
  EXPECT_EQ(Node::live, 0);
}

// Source and target already share a rep, so neither assignment may change the count of 2.
TEST(SmartPtr, AssigningTheHeldRepKeepsTheCount) {
  SmartPtr<Node> a(new Node(1));
  SmartPtr<Node> b(a);
  a = b;
  EXPECT_EQ(a.UseCount(), 2);
  a = a;
  EXPECT_EQ(a.UseCount(), 2);
  EXPECT_EQ(a->value, 1);
}

TEST(SmartPtr, WalkingAListThroughItsOwnLinks) {
  Node::live = 0;
  SmartPtr<Node> p(new Node(0));
  {
    // Confined to a block, because a surviving tail would keep node 4 alive past the walk.
    SmartPtr<Node> tail = p;
    for (int i = 1; i < 5; ++i) {
      tail->next = SmartPtr<Node>(new Node(i));
      tail = tail->next;
    }
  }
  std::vector<int> seen;
  // Each step drops the node that owns the link being assigned from.
  while (p) {
    seen.push_back(p->value);
    // The next node must be held before the old one is let go. Dropping node 0 first would destroy
    // its next link while it is still being read.
    p = p->next;
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Node::live, 0);
}

TEST(SmartPtr, DeletesThroughTheVirtualDestructorOrAsAPlainRecord) {
  Base::destroyed = Derived::destroyed = 0;
  { SmartPtr<Base> p(new Derived); }
  EXPECT_EQ(Derived::destroyed, 1);
  EXPECT_EQ(Base::destroyed, 1);
  SmartPtr<Record> r(new Record{L"VO2", L"l/min", {1.f, 2.f}});
  EXPECT_EQ(r->values.size(), 2u);
}

TEST(RefCountPtr, WorksAsAContainerElement) {
  Node::live = 0;
  {
    std::vector<RefCountPtr<Node>> nodes;
    RefCountPtr<Node> first(new Node(1));
    for (int i = 0; i < 20; ++i) nodes.push_back(first);
    // Twenty copies plus first; growing the vector on the way must not leave extra references
    // behind.
    EXPECT_EQ(first.UseCount(), 21);
    nodes.emplace_back(new Node(2));
    nodes.erase(nodes.begin());
    EXPECT_EQ(first.UseCount(), 20);
    // Moving takes over the reference: the source ends up empty and the count stays 1.
    RefCountPtr<Node> moved(std::move(nodes.back()));
    EXPECT_FALSE(nodes.back());
    EXPECT_EQ(moved.UseCount(), 1);
  }
  EXPECT_EQ(Node::live, 0);
}

// Increment returns the new count but Decrement the old one, so a Decrement that returns 1 means
// the last holder has gone. The rep does not delete itself at that point: Get still works, and the
// test deletes it by hand.
TEST(CRefCountRep, StartsAtZeroAndReportsTheCountBeforeEachDecrement) {
  auto* rep = new CRefCountRep<int>(new int(3));
  EXPECT_EQ(rep->Count(), 0);
  EXPECT_EQ(rep->Increment(), 1);
  EXPECT_EQ(rep->Increment(), 2);
  EXPECT_EQ(rep->Decrement(), 2);
  EXPECT_EQ(rep->Decrement(), 1);
  EXPECT_EQ(*rep->Get(), 3);
  delete rep;
}

}  // namespace
