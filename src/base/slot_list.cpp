/*
 * Keeps a list of values in one of two stores chosen by whole_: fixed-width slots run together in
 * text_, or full strings in items_ with index_ giving their places. Places count from 1, and 0
 * means not found. Add refuses duplicates, then hands whole values to Push, which checks nothing.
 */
#include "base/slot_list.h"

#include "base/capacities.h"
#include "base/text_utils.h"

namespace geo {

std::size_t SlotList::Count() const { return whole_ ? items_.size() : text_.size() / kTextWidth; }

std::string_view SlotList::At(std::size_t i) const {
  if (i < 1 || i > Count()) return {};
  if (whole_) return items_[i - 1];
  // Place 2 with 7-character slots starts at offset 7. The view points into the list's own
  // storage, so changing the list can invalidate it.
  return std::string_view(text_).substr((i - 1) * kTextWidth, kTextWidth);
}

int SlotList::Find(std::string_view key) const {
  if (!whole_) return FindSlot(static_cast<int>(kTextWidth), key, text_);
  const auto it = index_.find(std::string(key));
  return it == index_.end() ? 0 : it->second;
}

void SlotList::Add(std::string_view value) {
  if (!whole_) {
    AddSlot(static_cast<int>(kTextWidth), value, text_);
    return;
  }
  if (Full() || index_.count(std::string(value)) > 0) return;
  Push(value);
}

void SlotList::Push(std::string_view value) {
  if (!whole_) {
    // A value cut or padded with "." to the slot width, as the legends keep their labels.
    const std::size_t n = std::min(value.size(), kTextWidth);
    text_.append(value.substr(0, n));
    text_.append(kTextWidth - n, '.');
    return;
  }
  items_.emplace_back(value);
  // The size after the append is the new value's place. A repeated value keeps its first place
  // here, so Find returns the earliest one.
  index_.try_emplace(std::string(value), static_cast<int>(items_.size()));
}

std::string SlotList::Listed() const {
  if (!whole_) return text_;
  std::string out;
  for (const std::string& v : items_) out += (out.empty() ? "" : " | ") + v;
  return out;
}

bool SlotList::Full() const {
  // With a capacity of 245 and 7-character slots, the classic list is full at 238 characters, 34
  // values.
  return whole_ ? items_.size() >= kWholeCapacity : text_.size() >= kSlotListCapacity - kTextWidth;
}

}  // namespace geo
