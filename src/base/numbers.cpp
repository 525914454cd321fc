/*
 * Checks the syntax by hand first and leaves only the value to std::from_chars, which ignores the
 * locale. Each parser takes the sign off itself, since from_chars rejects a plus, and sets its
 * result only on success.
 */
#include "base/numbers.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace geo {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ParseWholeNumber(std::string_view text, long long& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  for (std::size_t j = i; j < text.size(); ++j)
    if (!IsDigit(text[j])) return false;
  long long v = 0;
  const auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), v);
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  value = negative ? -v : v;
  return true;
}

bool ParseDecimalNumber(std::string_view text, double& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t start = i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // Digits on both sides of the point count together: "5." and ".5" pass, "." and "-" do not.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t expStart = j;
    while (j < text.size() && IsDigit(text[j])) ++j;
    // An exponent mark needs a digit after it: "1e" and "1e+" are refused.
    if (j == expStart) return false;
    i = j;
  }
  if (i != text.size()) return false;
  // The number reader takes no sign of its own here and wants a digit before the point.
  std::string body;
  if (text[start] == '.') body += '0';
  // For "-.5e1" the body is "0.5e1", read as 5 and negated to -5.
  body.append(text.substr(start));
  double v = 0;
  const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
  // A value out of range, such as "1e999", shows as an error code and is refused.
  if (ec != std::errc() || ptr != body.data() + body.size() || !std::isfinite(v)) return false;
  value = negative ? -v : v;
  return true;
}

}  // namespace geo
