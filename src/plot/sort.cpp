#include "plot/sort.h"

#include <string_view>

namespace geo {

namespace {

struct SortKey {
  int field;
  int element;
  bool Less(const SampleNode* a, const SampleNode* b) const {
    if (field > 0) {
      const auto f = static_cast<std::size_t>(field);
      return a->row.fields[f].view() < b->row.fields[f].view();
    }
    const auto e = static_cast<std::size_t>(element);
    return a->row.values[e] < b->row.values[e];
  }
};

// Merges two sorted runs linked by next; on equal keys the left run goes first.
SampleNode* Merge(SampleNode* left, SampleNode* right, const SortKey& key) {
  SampleNode head;
  SampleNode* tail = &head;
  while (left != nullptr && right != nullptr) {
    if (key.Less(right, left)) {
      tail->next = right;
      right = right->next;
    } else {
      tail->next = left;
      left = left->next;
    }
    tail = tail->next;
  }
  tail->next = left != nullptr ? left : right;
  SampleNode* first = head.next;
  head.next = nullptr;
  return first;
}

// Cuts the first n nodes off the run starting at node; returns the rest.
SampleNode* Split(SampleNode* node, std::size_t n) {
  for (std::size_t i = 1; node != nullptr && i < n; ++i) node = node->next;
  if (node == nullptr) return nullptr;
  SampleNode* rest = node->next;
  node->next = nullptr;
  return rest;
}

}  // namespace

void SortSamples(SampleList& list, int field, int element) {
  if (field == 0 && element == 0) return;
  if (field < 0 || element < 0) return;
  const SortKey key{field, element};

  // Bottom-up merge sort over the next links: O(n log n), no allocation, no recursion
  // (a list of a million samples would be too deep for a recursive sort).
  SampleNode* first = list.head;
  for (std::size_t width = 1; first != nullptr; width *= 2) {
    SampleNode* rest = first;
    SampleNode* merged = nullptr;
    SampleNode* mergedTail = nullptr;
    std::size_t runs = 0;
    while (rest != nullptr) {
      SampleNode* left = rest;
      SampleNode* right = Split(left, width);
      rest = Split(right, width);
      SampleNode* run = Merge(left, right, key);
      if (mergedTail == nullptr)
        merged = run;
      else
        mergedTail->next = run;
      mergedTail = run;
      while (mergedTail->next != nullptr) mergedTail = mergedTail->next;
      ++runs;
    }
    first = merged;
    if (runs <= 1) break;
  }

  // Restore the back links and the ends of the list.
  SampleNode* prev = nullptr;
  for (SampleNode* n = first; n != nullptr; n = n->next) {
    n->prev = prev;
    prev = n;
  }
  list.head = first;
  list.tail = prev;
}

}  // namespace geo
