#pragma once
// A text of any length: a FIELDS value, a FIELDS name or an element column name as the
// data set holds it. The whole-data reading keeps such texts whole; the classic reading
// cuts them to 7 characters when it reads them (Text7), so that what the program shows
// and writes stays as its first description has it.
#include <string>
#include <string_view>
#include <utility>

#include "base/text7.h"

namespace geo {

class Text {
 public:
  Text() = default;
  Text(std::string_view s) : text_(s) {}  // NOLINT: implicit on purpose, texts flow freely
  Text(const char* s) : text_(s) {}       // NOLINT
  Text(std::string s) : text_(std::move(s)) {}  // NOLINT
  Text(const Text7& s) : text_(s.view()) {}     // NOLINT

  void assign(std::string_view s) { text_.assign(s); }
  std::string_view view() const { return text_; }
  const std::string& str() const { return text_; }
  operator std::string_view() const { return text_; }  // NOLINT
  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  char operator[](std::size_t i) const { return text_[i]; }

  friend bool operator==(const Text& a, const Text& b) { return a.text_ == b.text_; }
  friend bool operator==(const Text& a, std::string_view b) { return a.text_ == b; }
  friend bool operator==(const Text& a, const char* b) { return a.text_ == b; }
  friend bool operator==(const Text& a, const std::string& b) { return a.text_ == b; }

 private:
  std::string text_;
};

}  // namespace geo
