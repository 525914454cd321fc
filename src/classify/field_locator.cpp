#include "classify/field_locator.h"

#include <algorithm>
#include <cmath>

#include "classify/template.h"

namespace geo {

FieldLocator::FieldLocator(const std::vector<Polygon2>& outlines) {
  for (std::size_t f = 0; f < outlines.size(); ++f) {
    polygons_.emplace_back(outlines[f]);
    all_.push_back(static_cast<std::uint16_t>(f));
  }
  std::size_t edges = 0;
  for (const Polygon2& o : outlines) edges += o.size();
  if (!outlines.empty() && outlines.size() <= kMaxTemplateFields && edges <= kMaxGridEdges) BuildGrid(outlines);
}

int FieldLocator::Holder(Point2 p) const {
  // A point on an edge shared by two fields belongs to the later one: the fields are
  // tried from the last.
  constexpr double kTolerance2 = kOnEdgeTolerance * kOnEdgeTolerance;
  for (std::size_t f = polygons_.size(); f-- > 0;) {
    const PreparedPolygon& o = polygons_[f];
    if (SquaredDistanceToBox(p, o.Box()) > kTolerance2) continue;
    if (o.Contains(p)) return static_cast<int>(f);
  }
  return -1;
}

FieldLocator::Found FieldLocator::Nearest(Point2 p, int field, const std::uint16_t* fields, std::size_t n) const {
  // The margin is the smallest distance to another field; the runner-up the latest field
  // within kOnEdgeTolerance of it, so that a point near a shared vertex names the field
  // that a point on it would belong to. Outlines whose box is farther than the best so
  // far can neither be nearer nor tie.
  Found found;
  found.field = field;
  struct Measured {
    int f;
    double d;
  };
  Measured measured[kMaxTemplateFields];  // one per field measured
  std::size_t count = 0;
  double best = HUGE_VAL;
  for (std::size_t i = 0; i < n; ++i) {
    const int f = fields[i];
    if (f == field) continue;
    const PreparedPolygon& o = polygons_[static_cast<std::size_t>(f)];
    const double reach = best + kOnEdgeTolerance;
    if (SquaredDistanceToBox(p, o.Box()) > reach * reach) continue;
    const double d = std::sqrt(o.SquaredDistance(p));
    best = std::min(best, d);
    if (count < std::size(measured)) measured[count++] = {f, d};
  }
  for (std::size_t i = 0; i < count; ++i)
    if (measured[i].d <= best + kOnEdgeTolerance && measured[i].f > found.next) found.next = measured[i].f;
  if (found.next >= 0) found.margin = best;
  return found;
}

FieldLocator::Found FieldLocator::NearestInCell(Point2 p, int field, const Cell& cell) const {
  // As Nearest, over the cell's candidates and, for fields apart from it, the edges that
  // matter.
  Found found;
  found.field = field;
  double d2[kMaxTemplateFields];
  const Candidate* c = candidates_.data() + cell.first;
  double best2 = HUGE_VAL;
  for (std::size_t i = 0; i < cell.count; ++i) {
    if (c[i].field == field) continue;
    double d = 0;
    if (c[i].reach == Reach::passes) {
      d = polygons_[c[i].field].SquaredDistance(p);
    } else if (c[i].reach == Reach::edges) {
      d = HUGE_VAL;
      const PreparedPolygon& o = polygons_[c[i].field];
      for (std::uint32_t e = c[i].firstEdge; e < c[i].firstEdge + c[i].edgeCount; ++e)
        d = std::min(d, o.SquaredDistanceToEdge(edges_[e], p));
    }
    d2[i] = d;
    best2 = std::min(best2, d);
  }
  if (best2 == HUGE_VAL) return found;
  const double best = std::sqrt(best2);
  const double reach = best + kOnEdgeTolerance;
  for (std::size_t i = 0; i < cell.count; ++i)
    if (c[i].field != field && d2[i] <= reach * reach && c[i].field > found.next) found.next = c[i].field;
  found.margin = best;
  return found;
}

FieldLocator::Found FieldLocator::LocateEverywhere(Point2 p) const {
  return Nearest(p, Holder(p), all_.data(), all_.size());
}

FieldLocator::Found FieldLocator::Locate(Point2 p) const {
  if (cells_.empty() || !(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1)) return LocateEverywhere(p);
  const int i = std::min(static_cast<int>(p.x * kGrid), kGrid - 1);
  const int j = std::min(static_cast<int>(p.y * kGrid), kGrid - 1);
  const Cell& c = cells_[static_cast<std::size_t>(j * kGrid + i)];
  int field = c.owner;
  for (std::uint32_t h = c.firstHolder; h < c.firstHolder + c.holderCount; ++h)
    if (polygons_[holders_[h]].Contains(p)) {
      field = holders_[h];
      break;
    }
  return NearestInCell(p, field, c);
}

void FieldLocator::BuildGrid(const std::vector<Polygon2>& outlines) {
  const std::size_t fields = outlines.size();
  const double side = 1.0 / kGrid;
  const double tol = kOnEdgeTolerance;
  // passes[cell * fields + f]: an edge of field f comes within the tolerance of the cell.
  std::vector<bool> passes(static_cast<std::size_t>(kGrid * kGrid) * fields, false);
  const auto cellOf = [&](double x) { return std::clamp(static_cast<int>(std::floor(x * kGrid)), 0, kGrid - 1); };
  for (std::size_t f = 0; f < fields; ++f) {
    const Polygon2& o = outlines[f];
    for (std::size_t k = 0; k < o.size(); ++k) {
      const Point2 a = o[k];
      const Point2 b = o[(k + 1) % o.size()];
      const double x0 = std::min(a.x, b.x) - tol, x1 = std::max(a.x, b.x) + tol;
      const double y0 = std::min(a.y, b.y) - tol, y1 = std::max(a.y, b.y) + tol;
      if (x1 < 0 || x0 > 1 || y1 < 0 || y0 > 1) continue;
      for (int j = cellOf(y0); j <= cellOf(y1); ++j)
        for (int i = cellOf(x0); i <= cellOf(x1); ++i) {
          const Polygon2 rect = {{i * side - tol, j * side - tol},
                                 {(i + 1) * side + tol, j * side - tol},
                                 {(i + 1) * side + tol, (j + 1) * side + tol},
                                 {i * side - tol, (j + 1) * side + tol}};
          if (ClipSegment(a, b, rect)) passes[static_cast<std::size_t>(j * kGrid + i) * fields + f] = true;
        }
    }
  }

  cells_.resize(static_cast<std::size_t>(kGrid * kGrid));
  const double halfDiagonal = side * std::sqrt(2.0) / 2 + tol;
  std::vector<double> centreDistance(fields);
  std::vector<double> edgeDistance;
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      Cell& cell = cells_[static_cast<std::size_t>(j * kGrid + i)];
      const std::size_t base = static_cast<std::size_t>(j * kGrid + i) * fields;
      const Point2 centre{(i + 0.5) * side, (j + 0.5) * side};
      for (std::size_t f = 0; f < fields; ++f) centreDistance[f] = std::sqrt(polygons_[f].SquaredDistance(centre));

      // Which field holds a point of the cell: a field no edge passes covers all of the
      // cell or none of it, as its centre; from the latest field covering it, earlier
      // ones need no test; fields that pass it are tested, latest first.
      cell.firstHolder = static_cast<std::uint32_t>(holders_.size());
      for (std::size_t f = fields; f-- > 0;) {
        if (passes[base + f]) {
          holders_.push_back(static_cast<std::uint16_t>(f));
        } else if (centreDistance[f] == 0) {
          cell.owner = static_cast<int>(f);
          break;
        }
      }
      cell.holderCount = static_cast<std::uint32_t>(holders_.size() - cell.firstHolder);

      // A field can be the nearest other field to a point of the cell only if its least
      // distance from the cell is within the greatest distance of some field other than
      // the point's own. The own field is one field: the second best bound serves any.
      // With no holders to test, the own field is known and left out.
      const bool known = cell.holderCount == 0;
      double bestFar = HUGE_VAL, secondFar = HUGE_VAL;
      for (std::size_t f = 0; f < fields; ++f) {
        if (known && static_cast<int>(f) == cell.owner) continue;
        const double far = centreDistance[f] + halfDiagonal;
        if (far < bestFar) {
          secondFar = bestFar;
          bestFar = far;
        } else {
          secondFar = std::min(secondFar, far);
        }
      }
      const double bound = (known ? bestFar : secondFar) + 2 * tol;
      cell.first = static_cast<std::uint32_t>(candidates_.size());
      for (std::size_t f = 0; f < fields; ++f) {
        if (known && static_cast<int>(f) == cell.owner) continue;
        if (centreDistance[f] - halfDiagonal > bound) continue;
        Candidate c;
        c.field = static_cast<std::uint16_t>(f);
        c.reach = passes[base + f] ? Reach::passes : (centreDistance[f] == 0 ? Reach::covers : Reach::edges);
        c.firstEdge = static_cast<std::uint32_t>(edges_.size());
        if (c.reach == Reach::edges) {
          // Of its edges, only those whose least distance from the cell is within the
          // greatest distance of its nearest edge can be the nearest to a point of it.
          const PreparedPolygon& o = polygons_[f];
          const double far = centreDistance[f] + halfDiagonal + 2 * tol;
          for (std::size_t e = 0; e < o.EdgeCount(); ++e)
            if (std::sqrt(o.SquaredDistanceToEdge(e, centre)) - halfDiagonal <= far)
              edges_.push_back(static_cast<std::uint16_t>(e));
        }
        c.edgeCount = static_cast<std::uint32_t>(edges_.size() - c.firstEdge);
        candidates_.push_back(c);
      }
      cell.count = static_cast<std::uint32_t>(candidates_.size() - cell.first);
    }
}

}  // namespace geo
