#include "classify/template_drawing.h"

#include <set>
#include <tuple>

namespace geo {

std::vector<TemplateSegment> FieldBoundaries(const ClassTemplate& tpl) {
  // An edge is known by its two ends in a fixed order, so that a shared edge walked the
  // other way round by the neighbouring field is found as the same edge.
  using End = std::tuple<double, double, double>;
  std::set<std::pair<End, End>> drawn;
  std::vector<TemplateSegment> segments;
  for (const TemplateField& field : tpl.fields) {
    const std::vector<TemplatePoint>& o = field.outline;
    for (std::size_t i = 0; i < o.size(); ++i) {
      const TemplatePoint& a = o[i];
      const TemplatePoint& b = o[(i + 1) % o.size()];
      End ea{a.x, a.y, a.z}, eb{b.x, b.y, b.z};
      if (eb < ea) std::swap(ea, eb);
      if (drawn.emplace(ea, eb).second) segments.push_back({a, b});
    }
  }
  return segments;
}

}  // namespace geo
