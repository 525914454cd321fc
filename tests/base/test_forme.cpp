#include "base/forme.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace geo {
namespace {

SampleRow Named(const std::string& name) {
  SampleRow row = BlankRow();
  row.fields[1] = name;
  return row;
}

TEST(SampleList, AppendLinksBothWaysAndClearEmpties) {
  SampleList list;
  const SampleNode* a = list.Append(Named("a"));
  const SampleNode* b = list.Append(Named("b"));
  const SampleNode* c = list.Append(Named("c"));
  EXPECT_EQ(list.count, 3u);
  EXPECT_EQ(list.head, a);
  EXPECT_EQ(list.tail, c);
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(c->prev, b);
  EXPECT_EQ(a->prev, nullptr);
  EXPECT_EQ(c->next, nullptr);
  EXPECT_EQ(b->row.fields[1].view(), "b");
  // Nodes keep their place while the list grows.
  for (int i = 0; i < 5000; ++i) list.Append(Named("x"));
  EXPECT_EQ(list.head, a);
  EXPECT_EQ(a->next, b);
  list.Clear();
  EXPECT_EQ(list.count, 0u);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
}

// A sample is found again by its serial, across the blocks the nodes are made in, and
// an old serial finds nothing once the list is cleared.
TEST(SampleList, NodeAtFindsASampleByTheOrderItWasRead) {
  SampleList list;
  std::vector<const SampleNode*> nodes;
  for (int i = 0; i < 700; ++i) nodes.push_back(list.Append(Named(std::to_string(i))));
  for (std::size_t serial : {0u, 1u, 255u, 256u, 257u, 511u, 512u, 699u}) {
    EXPECT_EQ(nodes[serial]->serial, serial);
    EXPECT_EQ(list.NodeAt(serial), nodes[serial]);
    EXPECT_EQ(list.NodeAt(serial)->row.fields[1].view(), std::to_string(serial));
  }
  EXPECT_EQ(list.NodeAt(700), nullptr);
  list.Clear();
  EXPECT_EQ(list.NodeAt(0), nullptr);
  EXPECT_EQ(list.Append(Named("new"))->serial, 0u);
}

TEST(SampleCursor, WalksTheListInItsOrder) {
  SampleList list;
  for (const char* n : {"a", "b", "c"}) list.Append(Named(n));
  SampleCursor cursor(list);
  std::string seen;
  for (; !cursor.AtEnd(); cursor.Next()) seen += cursor->row.fields[1].view();
  EXPECT_EQ(seen, "abc");
  cursor.Next();  // nothing beyond the end
  EXPECT_EQ(cursor, nullptr);
  EXPECT_TRUE(SampleCursor().AtEnd());
  SampleList empty;
  EXPECT_TRUE(SampleCursor(empty).AtEnd());
}

TEST(SampleCursor, StandsAtTheEndOnceItsListIsClearedOrGone) {
  SampleList list;
  list.Append(Named("a"));
  list.Append(Named("b"));
  SampleCursor cursor(list);
  cursor.Next();
  ASSERT_EQ(cursor, list.tail);
  list.Clear();
  EXPECT_TRUE(cursor.AtEnd());
  // A new load does not revive it, even when its nodes land where the old ones were.
  list.Append(Named("c"));
  EXPECT_TRUE(cursor.AtEnd());
  cursor.Next();
  EXPECT_TRUE(cursor.AtEnd());

  auto gone = std::make_unique<SampleList>();
  gone->Append(Named("d"));
  SampleCursor orphan(*gone);
  ASSERT_FALSE(orphan.AtEnd());
  gone.reset();
  EXPECT_TRUE(orphan.AtEnd());
}

}  // namespace
}  // namespace geo
