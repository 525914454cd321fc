#pragma once
// A text of at most 7 single-byte characters, stored with its length: FIELDS values,
// FIELDS names, element column names and point labels are all this short. Kept inline
// (8 bytes) so that a sample list of a million rows stays small.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/capacities.h"

namespace geo {

class Text7 {
 public:
  Text7() = default;
  Text7(std::string_view s) { assign(s); }  // NOLINT: implicit on purpose, texts flow freely
  Text7(const char* s) : Text7(std::string_view(s)) {}
  Text7(const std::string& s) : Text7(std::string_view(s)) {}

  // Keeps the first 7 characters of s.
  void assign(std::string_view s) {
    len_ = static_cast<std::uint8_t>(std::min(s.size(), kTextWidth));
    std::copy_n(s.data(), len_, chars_.data());
  }
  std::string_view view() const { return {chars_.data(), len_}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }  // NOLINT
  std::size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  char operator[](std::size_t i) const { return chars_[i]; }

  friend bool operator==(const Text7& a, const Text7& b) { return a.view() == b.view(); }
  friend bool operator==(const Text7& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const Text7& a, const char* b) { return a.view() == std::string_view(b); }
  friend bool operator==(const Text7& a, const std::string& b) { return a.view() == b; }

 private:
  std::array<char, kTextWidth> chars_{};
  std::uint8_t len_ = 0;
};

}  // namespace geo
