#pragma once
// A list of the distinct values of a FIELD, in the order met: the values the Selections
// menu offers, those a legend shows, those Select Series ticked.
//
// The classic reading keeps it as its first description has it: 7-character slots padded
// with "." and upper-cased, matched without regard to letter case, at most 245
// characters (34 values); its text (Text()) is what the pages and the tests see. The
// whole-data reading keeps the values whole, as written, matched exactly and found
// through a hash index, up to kWholeCapacity values.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace geo {

class SlotList {
 public:
  static constexpr std::size_t kWholeCapacity = 10000;

  SlotList() = default;
  SlotList(std::string_view classic) : text_(classic) {}  // NOLINT: a list of 7-wide slots
  SlotList(const char* classic) : text_(classic) {}       // NOLINT
  SlotList(const std::string& classic) : text_(classic) {}  // NOLINT
  SlotList& operator=(std::string_view classic) {
    Reset(false);
    text_.assign(classic);
    return *this;
  }
  SlotList& operator=(const char* classic) { return *this = std::string_view(classic); }
  SlotList& operator=(const std::string& classic) { return *this = std::string_view(classic); }
  // Appends the slots of a classic list as they are.
  SlotList& operator+=(std::string_view classic) {
    text_ += classic;
    return *this;
  }

  // An empty list of the whole-data reading (whole) or of the classic one.
  void Reset(bool whole) {
    whole_ = whole;
    text_.clear();
    items_.clear();
    index_.clear();
  }
  bool Whole() const { return whole_; }

  // The classic list's text: its slots one after the other.
  const std::string& Text() const { return text_; }
  // The list as one text: the classic list's slots one after the other, or the whole
  // values separated by " | ".
  std::string Listed() const;
  operator std::string_view() const { return text_; }  // NOLINT

  std::size_t Count() const;
  // Value i (from 1): the 7-character slot as stored, or the whole value; empty past the
  // end.
  std::string_view At(std::size_t i) const;
  // The place (from 1) of key in the list, 0 when it is not there.
  int Find(std::string_view key) const;
  // Adds value unless the list holds it or is full.
  void Add(std::string_view value);
  // Appends value whether or not the list holds it (the labels beside a legend's values).
  void Push(std::string_view value);
  // No more value can be added.
  bool Full() const;

  bool empty() const { return whole_ ? items_.empty() : text_.empty(); }
  void clear() { Reset(whole_); }
  // The classic list's length in characters; the whole list's count of values.
  std::size_t size() const { return whole_ ? items_.size() : text_.size(); }

  friend bool operator==(const SlotList& a, const SlotList& b) {
    return a.whole_ == b.whole_ && a.text_ == b.text_ && a.items_ == b.items_;
  }
  friend bool operator==(const SlotList& a, std::string_view b) { return !a.whole_ && a.text_ == b; }
  friend bool operator==(const SlotList& a, const char* b) { return a == std::string_view(b); }

 private:
  bool whole_ = false;
  std::string text_;                  // classic
  std::vector<std::string> items_;    // whole
  std::unordered_map<std::string, int> index_;  // whole: value -> place from 1
};

}  // namespace geo
