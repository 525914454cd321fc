/*
 * Finds the field of the total-alkali-silica diagram that holds an analysis, using template text
 * built into the program. The first use parses that text and prepares a polygon from each outline;
 * later lookups reuse the result. Outlines and polygons keep one order, so an index found among
 * the polygons also names the field.
 */
#include "geochem/tas.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "base/io.h"
#include "base/text_utils.h"
#include "geochem/point_list.h"

namespace geo {

// The bytes of resources/classification/01_tas.txt, written by the build
// (cmake/embed_text.cmake).
extern const unsigned char kShippedTasTemplateBytes[];
extern const std::size_t kShippedTasTemplateSize;

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

struct Prepared {
  std::vector<TasFieldOutline> fields;
  std::vector<PreparedPolygon> polygons;
};

const Prepared& Fields() {
  // A static local is initialised once, even when threads arrive together; if the reading throws,
  // it stays unset and the next call tries again.
  static const Prepared prepared = [] {
    Prepared p;
    const std::string fault = ReadTasFieldOutlines(ShippedTasTemplate(), p.fields);
    // The build checks the shipped template (its tests read it); a fault here is a
    // broken build, not a user's mistake.
    if (!fault.empty()) throw std::logic_error("the shipped TAS template: " + fault);
    for (const TasFieldOutline& f : p.fields) p.polygons.emplace_back(f.vertices);
    return p;
  }();
  return prepared;
}

}  // namespace

std::string_view ShippedTasTemplate() {
  return {reinterpret_cast<const char*>(kShippedTasTemplateBytes), kShippedTasTemplateSize};
}

const std::vector<TasFieldOutline>& TasFieldOutlines() { return Fields().fields; }

std::string ReadTasFieldOutlines(std::string_view text, std::vector<TasFieldOutline>& out) {
  out.clear();
  LineReader reader;
  reader.OpenText(std::string(text));
  std::string_view line;
  bool inField = false;
  int n = 0;
  while (reader.ReadLineView(line)) {
    // Blank and comment lines count too, so the number in a fault is the line's place in the text.
    ++n;
    std::string_view rest = Trim(line);
    if (rest.empty() || rest[0] == '#') continue;
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
    const std::string keyword = LowerAZ(rest.substr(0, end));
    const std::string_view value = Trim(rest.substr(end));
    if (keyword == "field") {
      out.push_back({std::string(value), {}, {}});
      inField = true;
    } else if (keyword == "line" || keyword == "rule" || keyword == "point" || keyword == "curve") {
      // A name or points line after one of these belongs to that section and must not change the
      // last field.
      inField = false;
    } else if (inField && keyword == "name") {
      out.back().name = std::string(value);
    } else if (inField && keyword == "points") {
      std::vector<PointParts> points;
      const std::string fault = ParsePointList(value, 2, "two numbers, x and y", points);
      if (!fault.empty()) return "line " + std::to_string(n) + ": " + fault;
      // Vertices are appended, so a second points line carries the same outline on.
      for (const PointParts& p : points) out.back().vertices.push_back({p[0], p[1]});
    }
  }
  for (const TasFieldOutline& f : out)
    if (f.vertices.size() < 3) return "field " + f.code + " needs 3 points or more";
  if (out.empty()) return "no field";
  return {};
}

int FindTasFieldIndex(double silica, double alkali) {
  if (!std::isfinite(silica) || !std::isfinite(alkali)) return -1;
  const Prepared& p = Fields();
  const Point2 point{silica, alkali};
  // Backwards, so that the later field wins on a shared edge: if polygons 2 and 5 both contain the
  // point, 5 is returned. The index is unsigned, so it is tested before it is lowered.
  for (std::size_t i = p.polygons.size(); i-- > 0;)
    if (p.polygons[i].Contains(point)) return static_cast<int>(i);
  return -1;
}

}  // namespace geo
