#include "classify/template_drawing.h"

#include <algorithm>

namespace geo {

std::vector<TemplateSegment> FieldBoundaries(const ClassTemplate& tpl) {
  std::vector<TemplateSegment> segments;
  for (const TemplateField& field : tpl.fields) {
    const std::vector<TemplatePoint>& o = field.outline;
    for (std::size_t i = 0; i < o.size(); ++i) {
      const TemplatePoint& a = o[i];
      const TemplatePoint& b = o[(i + 1) % o.size()];
      const bool drawn = std::any_of(segments.begin(), segments.end(), [&](const TemplateSegment& s) {
        return (s.a == a && s.b == b) || (s.a == b && s.b == a);
      });
      if (!drawn) segments.push_back({a, b});
    }
  }
  return segments;
}

}  // namespace geo
