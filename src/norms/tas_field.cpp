#include "norms/tas_field.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace geo {

namespace {

struct Point {
  double x, y;
};

struct Polygon {
  TasField field;
  std::string_view code;
  std::size_t count;
  std::array<Point, 7> v;
};

// Field vertices of Le Bas et al. (1986), as digitised in GCDkit and NORRRM and checked
// against pyrolite (x SiO2, y Na2O + K2O, weight percent). Vertices at x = 30 or 100 and
// y = 25, and the ends at (69, 17.73) and (30, 24.15) of the lines from (57.6, 11.7),
// only close the fields at the edge of the diagram. Later rows win on a shared edge.
constexpr std::array<Polygon, 15> kFields = {{
    {TasField::Picrobasalt, "Pc", 4, {{{41, 0}, {45, 0}, {45, 3}, {41, 3}}}},
    {TasField::Basalt, "B", 4, {{{45, 0}, {52, 0}, {52, 5}, {45, 5}}}},
    {TasField::BasalticAndesite, "O1", 4, {{{52, 0}, {57, 0}, {57, 5.9}, {52, 5}}}},
    {TasField::Andesite, "O2", 4, {{{57, 0}, {63, 0}, {63, 7}, {57, 5.9}}}},
    {TasField::Dacite, "O3", 4, {{{63, 0}, {77, 0}, {69, 8}, {63, 7}}}},
    {TasField::Rhyolite, "R", 5, {{{77, 0}, {100, 0}, {100, 25}, {69, 25}, {69, 8}}}},
    {TasField::Trachybasalt, "S1", 3, {{{45, 5}, {52, 5}, {49.4, 7.3}}}},
    {TasField::BasalticTrachyandesite, "S2", 4, {{{52, 5}, {57, 5.9}, {53, 9.3}, {49.4, 7.3}}}},
    {TasField::Trachyandesite, "S3", 4, {{{57, 5.9}, {63, 7}, {57.6, 11.7}, {53, 9.3}}}},
    {TasField::TrachyteTrachydacite, "T", 4, {{{63, 7}, {69, 8}, {69, 17.73}, {57.6, 11.7}}}},
    {TasField::TephriteBasanite, "U1", 6,
     {{{41, 3}, {45, 3}, {45, 5}, {49.4, 7.3}, {45, 9.4}, {41, 7}}}},
    {TasField::Phonotephrite, "U2", 4, {{{49.4, 7.3}, {53, 9.3}, {48.4, 11.5}, {45, 9.4}}}},
    {TasField::Tephriphonolite, "U3", 4, {{{53, 9.3}, {57.6, 11.7}, {52.5, 14}, {48.4, 11.5}}}},
    {TasField::Phonolite, "Ph", 3, {{{57.6, 11.7}, {69, 17.73}, {30, 24.15}}}},
    {TasField::Foidite, "F", 7,
     {{{30, 0}, {41, 0}, {41, 7}, {45, 9.4}, {48.4, 11.5}, {52.5, 14}, {30, 24.15}}}},
}};

// How far from an edge (in weight percent) a point still counts as on it.
constexpr double kOnEdge = 1e-9;

bool OnSegment(Point p, Point a, Point b) {
  if (p.x < std::min(a.x, b.x) - kOnEdge || p.x > std::max(a.x, b.x) + kOnEdge ||
      p.y < std::min(a.y, b.y) - kOnEdge || p.y > std::max(a.y, b.y) + kOnEdge)
    return false;
  // The cross product is the distance to the line times the edge's length.
  const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  const double length2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
  return cross * cross <= kOnEdge * kOnEdge * std::max(1.0, length2);
}

// Inside or on the boundary.
bool Contains(const Polygon& poly, Point p) {
  double left = poly.v[0].x, right = left, bottom = poly.v[0].y, top = bottom;
  for (std::size_t i = 1; i < poly.count; ++i) {
    left = std::min(left, poly.v[i].x);
    right = std::max(right, poly.v[i].x);
    bottom = std::min(bottom, poly.v[i].y);
    top = std::max(top, poly.v[i].y);
  }
  if (p.x < left - kOnEdge || p.x > right + kOnEdge || p.y < bottom - kOnEdge || p.y > top + kOnEdge)
    return false;
  bool inside = false;
  for (std::size_t i = 0, j = poly.count - 1; i < poly.count; j = i++) {
    const Point a = poly.v[i], b = poly.v[j];
    if (OnSegment(p, a, b)) return true;
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

}  // namespace

TasField FindTasField(double silica, double alkali) {
  TasField found = TasField::None;
  if (!std::isfinite(silica) || !std::isfinite(alkali)) return found;
  for (const Polygon& poly : kFields)
    if (Contains(poly, {silica, alkali})) found = poly.field;
  return found;
}

std::string_view TasFieldCode(TasField field) {
  for (const Polygon& poly : kFields)
    if (poly.field == field) return poly.code;
  return {};
}

std::vector<TasPoint> TasFieldVertices(TasField field) {
  std::vector<TasPoint> out;
  for (const Polygon& poly : kFields)
    if (poly.field == field)
      for (std::size_t i = 0; i < poly.count; ++i) out.push_back({poly.v[i].x, poly.v[i].y});
  return out;
}

double MiddlemostFe2O3ToFeO(TasField field, double alkali) {
  switch (field) {
    case TasField::Picrobasalt:
      return 0.15;
    case TasField::Basalt:
      return 0.20;
    case TasField::TephriteBasanite:
      return alkali > 6.0 ? 0.30 : 0.20;
    case TasField::Trachybasalt:
    case TasField::BasalticAndesite:
      return 0.30;
    case TasField::BasalticTrachyandesite:
    case TasField::Phonotephrite:
    case TasField::Andesite:
      return 0.35;
    case TasField::Trachyandesite:
    case TasField::Tephriphonolite:
    case TasField::Dacite:
      return 0.40;
    case TasField::TrachyteTrachydacite:
    case TasField::Phonolite:
    case TasField::Rhyolite:
      return 0.50;
    case TasField::Foidite:
      // Foidites go by their total alkali alone; some implementations give 0.15 below 3.
      if (alkali < 3.0) return 0.10;
      if (alkali < 7.0) return 0.20;
      if (alkali < 10.0) return 0.30;
      return 0.40;
    case TasField::None:
      break;
  }
  return -1.0;
}

}  // namespace geo
