#pragma once
// What the screen and PostScript renderers draw of a classification template, in the
// template's own coordinates (x and y; a triangle's parts in percent): the field
// outlines as segments with every edge shared by two fields given once, the open lines,
// and the names at their label points. Outlines are straight between their points on
// the diagram as drawn (in decades on a logarithmic axis), so a renderer projects the
// two ends of each segment and joins them; it clips them to its frame (closures run
// beyond it) with ClipSegment in its own coordinates.
#include <vector>

#include "classify/template.h"

namespace geo {

struct TemplateSegment {
  TemplatePoint a;
  TemplatePoint b;
};

// Every edge of every field once, in template order: an edge two fields share (in
// either direction) is given where it first appears.
std::vector<TemplateSegment> FieldBoundaries(const ClassTemplate& tpl);

}  // namespace geo
