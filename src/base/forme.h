#pragma once
// The in-memory description of a data file and of one sample row, and the sample list.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/capacities.h"
#include "base/text7.h"

namespace geo {

inline constexpr float kMissing = -1.0f;  // a cell that is not a number

using FieldTexts = std::array<Text7, kMaxFields + 1>;      // entry 0 empty
using ElementTexts = std::array<Text7, kMaxElements + 1>;  // entry 0 empty
using Values = std::array<float, kMaxElements + 1>;        // entry 0 always 0
using PresentFlags = std::array<bool, kMaxElements + 1>;   // entry 0 false
// For each FIELD 1 to 10, its distinct upper-cased values as 7-wide slots.
using FieldValueLists = std::array<std::string, kMaxFields + 1>;

// Description of one data file: title, FIELDS names, element names and codes.
struct Forme {
  std::string title;           // the title line up to its first TAB, "_" kept
  bool numbered = false;       // no FIELDS column: FIELD 1 "NUM" holds the row number
  std::uint8_t fieldCount = 0;
  std::uint8_t elementCount = 0;
  std::string codes;           // 2 characters per element column
  FieldTexts fieldNames{};
  ElementTexts elementNames{};
};

// One sample as read from a data row.
struct SampleRow {
  FieldTexts fields{};  // entry 1 is the sample name, padded with "." to 7
  Values values{};
};

// The row that every read starts from: FIELDS "z", values 0.
SampleRow BlankRow();
// The FIELDS names of a header before it is read: "z" in entries 1 to 10.
FieldTexts BlankFieldNames();

struct SampleNode {
  SampleRow row;
  // The sample's place in the order its rows were read, from 0. It stays with the
  // sample when the list is re-ordered, so a point drawn from it finds it again
  // (SampleList::NodeAt). It fills what would be padding: the node keeps its size.
  std::uint32_t serial = 0;
  std::unique_ptr<Values> secondValues;  // the matching row of a second file, if any
  SampleNode* prev = nullptr;
  SampleNode* next = nullptr;
};

// The samples of the loaded data set in file order, linked from head to tail. The list
// owns its nodes: they stay where they are while the list grows or its links are
// re-ordered (SortSamples), and go only when it is cleared or destroyed. head, tail and
// count are for reading; Append and Clear change them.
class SampleList {
 public:
  SampleList() = default;
  SampleList(const SampleList&) = delete;
  SampleList& operator=(const SampleList&) = delete;

  SampleNode* head = nullptr;
  SampleNode* tail = nullptr;
  std::size_t count = 0;

  // Links a new node holding row after the tail and returns it.
  SampleNode* Append(const SampleRow& row) {
    if (chunks_.empty() || used_ == kChunkSize) {
      chunks_.push_back(std::make_unique<SampleNode[]>(kChunkSize));
      used_ = 0;
    }
    SampleNode& node = chunks_.back()[used_++];
    node.row = row;
    node.serial = static_cast<std::uint32_t>(count);
    node.prev = tail;
    if (tail) tail->next = &node; else head = &node;
    tail = &node;
    ++count;
    return &node;
  }
  // The node whose serial is `serial`, whatever the order of the links; nullptr when the
  // list has no such node.
  const SampleNode* NodeAt(std::size_t serial) const {
    if (serial >= count) return nullptr;
    return &chunks_[serial / kChunkSize][serial % kChunkSize];
  }
  // Frees every node; every cursor on the list then stands at its end.
  void Clear() {
    chunks_.clear();
    used_ = 0;
    head = tail = nullptr;
    count = 0;
    alive_ = std::make_shared<const char>('\0');
  }

 private:
  friend class SampleCursor;
  // The nodes are made 256 at a time: a list of a million samples then costs a few
  // thousand allocations, not a million, and no allocator overhead per node.
  static constexpr std::size_t kChunkSize = 256;
  std::vector<std::unique_ptr<SampleNode[]>> chunks_;
  std::size_t used_ = 0;  // nodes of the last chunk in use
  // Replaced at each Clear: a cursor keeps a weak reference to it and knows that its node
  // is gone when the reference has expired.
  std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

// A place in a sample list that walks it in list order, such as the next sample of a
// spider batch. It cannot dangle: once the list is cleared or destroyed it stands at the
// end, however long it is kept.
class SampleCursor {
 public:
  SampleCursor() = default;  // at the end
  // At the first sample of list (at the end when the list is empty).
  explicit SampleCursor(const SampleList& list) : node_(list.head), alive_(list.alive_) {}

  // The sample the cursor stands at; nullptr at the end.
  const SampleNode* Node() const { return alive_.expired() ? nullptr : node_; }
  const SampleNode* operator->() const { return Node(); }
  bool AtEnd() const { return Node() == nullptr; }
  // Moves to the next sample; nothing at the end.
  void Next() {
    if (const SampleNode* n = Node()) node_ = n->next;
  }

  friend bool operator==(const SampleCursor& c, const SampleNode* node) { return c.Node() == node; }

 private:
  const SampleNode* node_ = nullptr;
  std::weak_ptr<const char> alive_;
};

}  // namespace geo
