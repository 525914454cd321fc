#pragma once
// The points of a classification template's "points" and "at" lines: numbers separated
// by blanks, points separated by ";" ("41 0; 45 0; 45 3"). The template reader and the
// TAS fields the norms read from the shipped template read them with this one rule.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace geo {

// One point of up to four parts (x y, a triangle's x y z, a diamond's x y z w).
using PointParts = std::array<double, 4>;

// A number as a template writes it: an optional sign, digits with a point, an optional
// exponent; finite.
std::optional<double> TemplateNumber(std::string_view text);

// Appends the points of value, each of `parts` numbers, to out. Returns the fault, or
// an empty text: "'<point>' is not a point: <shape>, points separated by ';'" where a
// point has another count of numbers, or "'<word>' is not a number".
// texts, when given, receives each point as written, for messages about it.
std::string ParsePointList(std::string_view value, std::size_t parts, std::string_view shape,
                           std::vector<PointParts>& out, std::vector<std::string_view>* texts = nullptr);

}  // namespace geo
