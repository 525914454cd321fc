/*
 * Turns text such as "41 0; 45 0; 45 3" into points. The text is cut at semicolons, each piece
 * into words at blanks and tabs, and each word must be a number in full. The first fault ends the
 * reading and comes back as a message.
 */
#include "geochem/point_list.h"

#include <charconv>
#include <cmath>

namespace geo {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  while (true) {
    s = Trim(s);
    if (s.empty()) return words;
    std::size_t end = 0;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
    words.push_back(s.substr(0, end));
    s = s.substr(end);
  }
}

}  // namespace

std::optional<double> TemplateNumber(std::string_view s) {
  // from_chars accepts a leading minus but no plus, so a plus is dropped first.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole word must be used up, so "45x" fails; from_chars also reads "inf" and "nan", which
  // the finite test turns away.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string ParsePointList(std::string_view value, std::size_t parts, std::string_view shape,
                           std::vector<PointParts>& out, std::vector<std::string_view>* texts) {
  std::string_view rest = value;
  while (!rest.empty()) {
    const std::size_t semi = rest.find(';');
    const std::string_view chunk = rest.substr(0, semi);
    rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
    const std::vector<std::string_view> w = Words(chunk);
    // An empty piece is no fault, so a trailing ";" adds no point.
    if (w.empty()) continue;
    if (w.size() != parts)
      return "'" + std::string(Trim(chunk)) + "' is not a point: " + std::string(shape) + ", points separated by ';'";
    PointParts p{};
    for (std::size_t i = 0; i < parts; ++i) {
      const std::optional<double> d = TemplateNumber(w[i]);
      if (!d) return "'" + std::string(w[i]) + "' is not a number";
      p[i] = *d;
    }
    out.push_back(p);
    // These views point into value's characters, which must outlive them.
    if (texts) texts->push_back(Trim(chunk));
  }
  return {};
}

}  // namespace geo
