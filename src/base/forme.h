#pragma once
// The in-memory description of a data file and of one sample row, and the sample list.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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
  std::unique_ptr<Values> secondValues;  // the matching row of a second file, if any
  SampleNode* prev = nullptr;
  SampleNode* next = nullptr;
};

// The samples of the loaded data set in file order. Owns its nodes.
class SampleList {
 public:
  SampleList() = default;
  SampleList(const SampleList&) = delete;
  SampleList& operator=(const SampleList&) = delete;
  ~SampleList() { Clear(); }

  SampleNode* head = nullptr;
  SampleNode* tail = nullptr;
  std::size_t count = 0;

  // Links a new node holding row after the tail and returns it.
  SampleNode* Append(const SampleRow& row) {
    auto* node = new SampleNode{row, nullptr, tail, nullptr};
    if (tail) tail->next = node; else head = node;
    tail = node;
    ++count;
    return node;
  }
  void Clear() {
    SampleNode* n = head;
    while (n) { SampleNode* next = n->next; delete n; n = next; }
    head = tail = nullptr;
    count = 0;
  }
};

}  // namespace geo
