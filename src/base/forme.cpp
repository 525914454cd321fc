/*
 * Sets up blank rows and header names, and stores samples as linked nodes whose texts and values
 * sit in block storage. Append copies a row into that storage, so the caller's buffer can be
 * reused. Later edits only repoint a node's views; replaced storage stays until Clear.
 */
#include "base/forme.h"

#include <algorithm>

namespace geo {

SampleRow BlankRow() {
  SampleRow row;
  for (int i = 1; i <= kMaxFields; ++i) row.fields[static_cast<std::size_t>(i)] = "z";
  row.values.fill(0.0f);
  return row;
}

FieldTexts BlankFieldNames() {
  FieldTexts names{};
  for (int i = 1; i <= kMaxFields; ++i) names[static_cast<std::size_t>(i)] = "z";
  return names;
}

// Packs the end offsets, then the characters, rounded up to whole 4-byte units: "ab" and "cde"
// give ends 2 and 5 and take 2 + 2 units. Since FIELDS count from 1, replaced 0 substitutes
// nothing.
const char* SampleList::StoreTexts(FieldSpan fields, std::size_t replaced, std::string_view text) {
  const std::size_t n = fields.size();
  std::size_t chars = 0;
  for (std::size_t f = 1; f <= n; ++f) chars += f == replaced ? text.size() : fields[f].size();
  std::uint32_t* block = texts_.Take(n + (chars + 3) / 4);
  char* out = reinterpret_cast<char*>(block + n);
  std::uint32_t end = 0;
  for (std::size_t f = 1; f <= n; ++f) {
    const std::string_view t = f == replaced ? text : fields[f].view();
    if (!t.empty()) std::memcpy(out + end, t.data(), t.size());
    end += static_cast<std::uint32_t>(t.size());
    block[f - 1] = end;
  }
  return reinterpret_cast<const char*>(block);
}

SampleNode* SampleList::Append(FieldSpan fields, ValueSpan values) {
  if (chunks_.empty() || used_ == kChunkSize) {
    chunks_.push_back(std::make_unique<SampleNode[]>(kChunkSize));
    used_ = 0;
  }
  SampleNode& node = chunks_.back()[used_++];
  const std::size_t n = fields.size();
  node.row.fields = FieldSpan::Block(StoreTexts(fields, 0, {}), n);
  float* v = values_.Take(std::max<std::size_t>(values.size(), 1));
  if (values.size() > 0) std::memcpy(v, values.data(), values.size() * sizeof(float));
  // Entry 0 must read 0 whatever the caller passed; the minimum size of 1 guarantees it exists.
  v[0] = 0.0f;
  node.row.values = ValueSpan(v, std::max<std::size_t>(values.size(), 1));
  node.secondValues = ValueSpan();
  // Serials follow chunk filling, so NodeAt finds serial 256 at chunk 1, slot 0.
  node.serial = static_cast<std::uint32_t>(count);
  node.prev = tail;
  node.next = nullptr;
  if (tail) tail->next = &node; else head = &node;
  tail = &node;
  ++count;
  return &node;
}

ValueSpan SampleList::AddSecondValues(SampleNode& node, std::size_t n) {
  n = std::max<std::size_t>(n, 1);
  float* v = values_.Take(n);
  std::fill_n(v, n, 0.0f);
  node.secondValues = ValueSpan(v, n);
  return node.secondValues;
}

void SampleList::SetField(SampleNode& node, std::size_t f, std::string_view text) {
  if (f < 1 || f > node.row.fields.size()) return;
  node.row.fields = FieldSpan::Block(StoreTexts(node.row.fields, f, text), node.row.fields.size());
}

void SampleList::Clear() {
  chunks_.clear();
  used_ = 0;
  values_.Clear();
  texts_.Clear();
  censored.Clear();
  head = tail = nullptr;
  count = 0;
  // Dropping the old token expires the cursors' weak references, so they never follow freed nodes.
  alive_ = std::make_shared<const char>('\0');
}

}  // namespace geo
