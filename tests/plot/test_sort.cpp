/*
 * Checks how SortSamples orders a linked list of samples by a text field or by an element value,
 * with equal keys left in their earlier order. Names walks the sorted list from the head and tests
 * the back links, the tail and the count on the way, so a comparison of names also checks the
 * relinking. The tests append rows, sort and read the list again; the last one compares the order
 * with that of std::stable_sort.
 */
#include "plot/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "plot/plot_test_data.h"

namespace geo {
namespace {

using test::Row;

// The sample names in list order, checked against the back links and the tail.
std::vector<std::string> Names(const SampleList& list) {
  std::vector<std::string> names;
  const SampleNode* prev = nullptr;
  for (const SampleNode* n = list.head; n != nullptr; n = n->next) {
    EXPECT_EQ(n->prev, prev);
    // The name is cut at its first dot. Without a dot, find gives npos and substr takes the whole
    // text.
    names.push_back(std::string(n->row.fields[1].view().substr(0, n->row.fields[1].view().find('.'))));
    prev = n;
  }
  EXPECT_EQ(list.tail, prev);
  EXPECT_EQ(names.size(), list.count);
  return names;
}

TEST(SortSamples, ByFieldStableAndByteWise) {
  SampleList list;
  list.Append(Row({"a", "b"}, {}));
  list.Append(Row({"b", "B"}, {}));
  list.Append(Row({"c", "a"}, {}));
  list.Append(Row({"d", "b"}, {}));
  list.Append(Row({"e", "\xe9"}, {}));  // a byte above 0x7F sorts after the letters
  list.Append(Row({"f", "a"}, {}));
  SortSamples(list, 2, 0);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "c", "f", "a", "d", "e"}));
}

TEST(SortSamples, ByElementValueRelinkingTheSameNodes) {
  SampleList list;
  const float values[] = {5, -1, 3, 5, 0, 3, 2};
  std::vector<SampleNode*> nodes;
  for (std::size_t i = 0; i < std::size(values); ++i)
    nodes.push_back(list.Append(Row({std::string(1, static_cast<char>('a' + i))}, {1, values[i]})));
  // The second values are hung on the node before the sort, so finding them at the tail afterwards
  // shows that they moved along with their sample.
  list.AddSecondValues(*nodes[3], kMaxElements + 1);
  nodes[3]->secondValues.data()[1] = 42;
  SortSamples(list, 0, 2);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "e", "g", "c", "f", "a", "d"}));
  EXPECT_EQ(list.tail, nodes[3]);
  ASSERT_TRUE(list.tail->secondValues);
  EXPECT_FLOAT_EQ((*list.tail->secondValues)[1], 42);
  // Each sample keeps its serial: it is still found by the order it was read in.
  for (std::size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(list.NodeAt(i), nodes[i]);
}

TEST(SortSamples, NothingToDo) {
  SampleList list;
  SortSamples(list, 1, 0);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  list.Append(Row({"b"}, {2}));
  list.Append(Row({"a"}, {1}));
  // A sort by field 1 or by element 1 would swap these two rows, so the order b, a shows that the
  // call did nothing, even where a field of -1 comes with a usable element.
  for (const auto& [field, element] : {std::pair{0, 0}, std::pair{11, 0}, std::pair{0, 61}, std::pair{-1, 1}}) {
    SortSamples(list, field, element);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "a"}));
  }
  list.Clear();
  list.Append(Row({"only"}, {1}));
  SortSamples(list, 1, 0);
  EXPECT_EQ(Names(list), std::vector<std::string>{"only"});
}

TEST(SortSamples, LargeListMatchesAStableSort) {
  SampleList list;
  std::mt19937 random(7);
  std::vector<std::pair<float, int>> expected;
  for (int i = 0; i < 5000; ++i) {
    // Fifty keys for 5000 rows make many ties; the row number kept in values[2] tells tied rows
    // apart.
    const float v = static_cast<float>(random() % 50);
    SampleRow row = Row({}, {v});
    row.values[2] = static_cast<float>(i);
    list.Append(row);
    expected.emplace_back(v, i);
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  SortSamples(list, 0, 1);
  std::size_t k = 0;
  const SampleNode* prev = nullptr;
  for (const SampleNode* n = list.head; n != nullptr; n = n->next, ++k) {
    ASSERT_LT(k, expected.size());
    EXPECT_EQ(n->prev, prev);
    EXPECT_FLOAT_EQ(n->row.values[2], static_cast<float>(expected[k].second));
    prev = n;
  }
  EXPECT_EQ(k, expected.size());
  EXPECT_EQ(list.tail, prev);
}

}  // namespace
}  // namespace geo
