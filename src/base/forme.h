#pragma once
// The in-memory description of a data file and of one sample row, and the sample list.
//
// The model has no fixed capacity: a data file may have any number of FIELDS and element
// columns, and its texts are kept as the reading gives them. The classic reading (the
// first description's limits) cuts and pads them when it reads, so a data set read that
// way holds at most 10 FIELDS of 7 characters and 60 element columns; the whole-data
// reading keeps every column and every text whole. Both fill the same records.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/capacities.h"
#include "base/indexed.h"
#include "base/slot_list.h"
#include "base/text.h"
#include "base/text7.h"

namespace geo {

inline constexpr float kMissing = -1.0f;  // a cell that is not a number, classic reading

// The whole-data reading keeps a missing cell (empty, "n.d.", no number) as a value of its
// own, never -1: a quiet NaN, which no comparison takes for a number, so that it is never
// drawn, counted, summed or converted. A cell below detection ("<0.01", "bdl") is a NaN
// too, with a payload that names its entry in the data set's table of such cells (the
// limit and the text as written): every value stays 4 bytes.
inline constexpr std::uint32_t kMissingBits = 0x7FC00000u;
inline constexpr std::uint32_t kCensoredBits = 0x7FE00000u;  // quiet NaN, payload bit 21
inline constexpr std::uint32_t kCensoredIndexMask = 0x001FFFFFu;
inline float MissingValue() { return std::bit_cast<float>(kMissingBits); }
// True for a value that is no number: missing or below detection (whole-data reading).
inline bool IsNoValue(float v) { return std::isnan(v); }
inline bool IsCensored(float v) { return (std::bit_cast<std::uint32_t>(v) & 0xFFE00000u) == kCensoredBits; }
inline std::uint32_t CensoredIndex(float v) { return std::bit_cast<std::uint32_t>(v) & kCensoredIndexMask; }

// A cell below detection as the file wrote it: its limit (NaN when the cell gives none,
// as "bdl") and its text.
struct CensoredCell {
  float limit = 0;
  std::string text;
};

// The cells below detection of a data set, each distinct text once ("<0.01" of a
// thousand samples is one entry).
class CensoredCells {
 public:
  static constexpr std::size_t kCapacity = kCensoredIndexMask + 1;
  // The value that stands for the cell text with limit; MissingValue() once the table
  // holds kCapacity texts (the cell then counts as missing).
  float Add(std::string_view text, float limit) {
    auto it = index_.find(std::string(text));
    if (it != index_.end()) return std::bit_cast<float>(kCensoredBits | it->second);
    if (cells_.size() >= kCapacity) return MissingValue();
    const auto i = static_cast<std::uint32_t>(cells_.size());
    cells_.push_back({limit, std::string(text)});
    index_.emplace(std::string(text), i);
    return std::bit_cast<float>(kCensoredBits | i);
  }
  // The cell a value stands for; nullptr for any other value.
  const CensoredCell* Find(float v) const {
    if (!IsCensored(v)) return nullptr;
    const std::uint32_t i = CensoredIndex(v);
    return i < cells_.size() ? &cells_[i] : nullptr;
  }
  std::size_t size() const { return cells_.size(); }
  void Clear() {
    cells_.clear();
    index_.clear();
  }

 private:
  std::vector<CensoredCell> cells_;
  std::unordered_map<std::string, std::uint32_t> index_;
};

using FieldTexts = Indexed<Text, kMaxFields + 1>;      // entry 0 empty
using ElementTexts = Indexed<Text, kMaxElements + 1>;  // entry 0 empty
using PresentFlags = Indexed<bool, kMaxElements + 1>;  // entry 0 false
// For each FIELD, its distinct values (SlotList: upper-cased 7-wide slots in the classic
// reading, whole values in the whole-data reading).
using FieldValueLists = Indexed<SlotList, kMaxFields + 1>;

// Description of one data file: title, FIELDS names, element names and codes.
struct Forme {
  std::string title;           // the title line up to its first TAB, "_" kept
  bool numbered = false;       // no FIELDS column: FIELD 1 "NUM" holds the row number
  int fieldCount = 0;
  int elementCount = 0;
  std::string codes;           // 2 characters per element column
  bool whole = false;          // read by the whole-data reading
  FieldTexts fieldNames{};
  ElementTexts elementNames{};
};

// The values of one sample, entry k for element column k; entry 0 is always 0. A view
// into the storage of the sample list (or of a row being read): reading past its end
// gives 0, as for a column the file does not have.
class ValueSpan {
 public:
  ValueSpan() = default;
  ValueSpan(float* data, std::size_t size) : data_(data), size_(static_cast<std::uint32_t>(size)) {}
  float operator[](std::size_t k) const { return k < size_ ? data_[k] : 0.0f; }
  std::size_t size() const { return size_; }
  float* data() const { return data_; }
  const float* begin() const { return data_; }
  const float* end() const { return data_ + size_; }

 private:
  float* data_ = nullptr;
  std::uint32_t size_ = 0;
};

// Working values of a sample, to change without touching the data set: a conversion, a
// reordering. Grows when written past its end.
class Values : public Indexed<float, kMaxElements + 1> {
 public:
  using Indexed::Indexed;
  Values() = default;
  // A copy of a sample's values to work on.
  Values(ValueSpan v) : Indexed(std::max<std::size_t>(v.size(), kMaxElements + 1)) {  // NOLINT
    if (v.size() > 0) std::memcpy(data(), v.data(), v.size() * sizeof(float));
  }
  operator ValueSpan() const {  // NOLINT: a sample's own values and working ones read alike
    return ValueSpan(const_cast<float*>(data()), size());
  }
};

// A text of a stored sample: a view into the sample list, valid while the list holds the
// sample.
class TextRef {
 public:
  TextRef() = default;
  TextRef(std::string_view s) : text_(s) {}  // NOLINT
  std::string_view view() const { return text_; }
  std::string str() const { return std::string(text_); }
  operator std::string_view() const { return text_; }  // NOLINT
  operator Text() const { return Text(text_); }        // NOLINT
  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  char operator[](std::size_t i) const { return text_[i]; }
  friend bool operator==(const TextRef& a, std::string_view b) { return a.text_ == b; }
  friend bool operator==(const TextRef& a, const char* b) { return a.text_ == b; }
  friend bool operator==(const TextRef& a, const TextRef& b) { return a.text_ == b.text_; }

 private:
  std::string_view text_;
};

// The FIELDS of one sample, 1 to count(); FIELD 0 and FIELDS past the count read as the
// empty text. Views either a block of the sample list (the end of each text as a 32-bit
// offset, then the characters) or the texts of a row being read.
class FieldSpan {
 public:
  FieldSpan() = default;
  // A block of the list: count ends, then the characters.
  static FieldSpan Block(const char* block, std::size_t count) {
    FieldSpan f;
    f.block_ = block;
    f.count_ = static_cast<std::uint32_t>(count);
    return f;
  }
  // Texts 1 to count of a row buffer.
  static FieldSpan Texts(const Text* texts, std::size_t count) {
    FieldSpan f;
    f.texts_ = texts;
    f.count_ = static_cast<std::uint32_t>(count);
    return f;
  }
  TextRef operator[](std::size_t f) const {
    if (f < 1 || f > count_) return {};
    if (texts_) return texts_[f].view();
    std::uint32_t start = 0, end = 0;
    std::memcpy(&end, block_ + 4 * (f - 1), 4);
    if (f > 1) std::memcpy(&start, block_ + 4 * (f - 2), 4);
    return std::string_view(block_ + 4 * std::size_t{count_} + start, end - start);
  }
  std::size_t size() const { return count_; }

 private:
  const char* block_ = nullptr;
  const Text* texts_ = nullptr;
  std::uint32_t count_ = 0;
};

// The values a sample takes from the matching row of a second file, or none: a
// ValueSpan that reads like a pointer to its values.
class SecondValues : public ValueSpan {
 public:
  using ValueSpan::ValueSpan;
  SecondValues() = default;
  SecondValues(ValueSpan v) : ValueSpan(v) {}  // NOLINT
  explicit operator bool() const { return data() != nullptr; }
  const ValueSpan& operator*() const { return *this; }
  const ValueSpan* operator->() const { return this; }
  const ValueSpan* get() const { return data() ? this : nullptr; }
  friend bool operator==(const SecondValues& s, std::nullptr_t) { return s.data() == nullptr; }
};

// What every reader of a sample sees: its FIELDS and its values.
struct RowView {
  FieldSpan fields;
  ValueSpan values;
};

// One sample as a reader fills it: entry 1 of fields is the sample name (padded with "."
// to 7 in the classic reading), entry 0 of both is empty.
struct SampleRow {
  FieldTexts fields{};
  Values values{};
  operator RowView() const {  // NOLINT: a row being read and a stored one read alike
    return {FieldSpan::Texts(fields.data(), fields.size() - 1), values};
  }
};

// The row that every read starts from: FIELDS "z", values 0.
SampleRow BlankRow();
// The FIELDS names of a header before it is read: "z" in entries 1 to 10.
FieldTexts BlankFieldNames();

struct SampleNode {
  RowView row;
  // The values of the matching row of a second file; none (its data null) when no row
  // matched.
  SecondValues secondValues;
  // The sample's place in the order its rows were read, from 0. It stays with the
  // sample when the list is re-ordered, so a point drawn from it finds it again
  // (SampleList::NodeAt).
  std::uint32_t serial = 0;
  SampleNode* prev = nullptr;
  SampleNode* next = nullptr;
  bool HasSecond() const { return secondValues.data() != nullptr; }
  const ValueSpan* Second() const { return HasSecond() ? &secondValues : nullptr; }
};

// Storage for the texts and values of the samples, made in large blocks: a list of a
// million samples then costs a few hundred allocations, none per sample or per cell.
template <typename T>
class Arena {
 public:
  // Room for n items that stay where they are until Clear.
  T* Take(std::size_t n) {
    if (n > left_) {
      const std::size_t size = std::max(n, kBlock);
      blocks_.push_back(std::make_unique_for_overwrite<T[]>(size));
      next_ = blocks_.back().get();
      left_ = size;
    }
    T* p = next_;
    next_ += n;
    left_ -= n;
    return p;
  }
  void Clear() {
    blocks_.clear();
    next_ = nullptr;
    left_ = 0;
  }

 private:
  static constexpr std::size_t kBlock = (std::size_t{4} << 20) / sizeof(T);  // 4 MiB
  std::vector<std::unique_ptr<T[]>> blocks_;
  T* next_ = nullptr;
  std::size_t left_ = 0;
};

// The samples of the loaded data set in file order, linked from head to tail. The list
// owns its nodes, texts and values: they stay where they are while the list grows or its
// links are re-ordered (SortSamples), and go only when it is cleared or destroyed. head,
// tail and count are for reading; Append and Clear change them.
class SampleList {
 public:
  SampleList() = default;
  SampleList(const SampleList&) = delete;
  SampleList& operator=(const SampleList&) = delete;

  SampleNode* head = nullptr;
  SampleNode* tail = nullptr;
  std::size_t count = 0;
  // The cells below detection of the samples' values (whole-data reading).
  CensoredCells censored;

  // Links a new node holding FIELDS 1 to fields.size() and values 0 to values.size() - 1
  // after the tail and returns it.
  SampleNode* Append(FieldSpan fields, ValueSpan values);
  SampleNode* Append(const SampleRow& row) {
    const RowView v = row;
    return Append(v.fields, v.values);
  }
  // Gives node values of a second file (n entries, all 0) and returns them to be filled.
  ValueSpan AddSecondValues(SampleNode& node, std::size_t n);
  // Gives node a copy of values as the values of a second file.
  void SetSecondValues(SampleNode& node, ValueSpan values) {
    std::copy_n(values.data(), values.size(), AddSecondValues(node, values.size()).data());
  }
  // Replaces FIELD f of node (1 to its count) with text.
  void SetField(SampleNode& node, std::size_t f, std::string_view text);

  // The node whose serial is `serial`, whatever the order of the links; nullptr when the
  // list has no such node.
  const SampleNode* NodeAt(std::size_t serial) const {
    if (serial >= count) return nullptr;
    return &chunks_[serial / kChunkSize][serial % kChunkSize];
  }
  // Frees every node; every cursor on the list then stands at its end.
  void Clear();

 private:
  friend class SampleCursor;
  const char* StoreTexts(FieldSpan fields, std::size_t replaced, std::string_view text);
  // The nodes are made 256 at a time: a list of a million samples then costs a few
  // thousand allocations, not a million, and no allocator overhead per node.
  static constexpr std::size_t kChunkSize = 256;
  std::vector<std::unique_ptr<SampleNode[]>> chunks_;
  std::size_t used_ = 0;  // nodes of the last chunk in use
  Arena<float> values_;
  // Texts in 4-byte units, so that each block's offsets stand aligned.
  Arena<std::uint32_t> texts_;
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
