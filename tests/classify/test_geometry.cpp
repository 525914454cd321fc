// The plane geometry under the classification and its drawing: clipping outlines to a
// frame, placing names inside bent fields, refusing outlines that cross themselves, and
// each shared boundary drawn once.
#include "geochem/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "classify/classify_test_support.h"
#include "classify/frame.h"
#include "classify/field_locator.h"
#include "classify/template_drawing.h"
#include "classify/template_loader.h"

namespace geo {
namespace {

const Polygon2 kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

TEST(Geometry, ClipsSegmentsToAConvexFrame) {
  // Across the square, left to right at mid-height: cut at both sides.
  auto s = ClipSegment({-1, 0.5}, {2, 0.5}, kSquare);
  ASSERT_TRUE(s);
  EXPECT_NEAR(s->first.x, 0, 1e-12);
  EXPECT_NEAR(s->second.x, 1, 1e-12);
  // Wholly inside: unchanged; wholly outside: nothing.
  s = ClipSegment({0.2, 0.3}, {0.4, 0.9}, kSquare);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->first, (Point2{0.2, 0.3}));
  EXPECT_EQ(s->second, (Point2{0.4, 0.9}));
  EXPECT_FALSE(ClipSegment({1.5, -1}, {3, 0.5}, kSquare));
  // A window given clockwise clips the same.
  const Polygon2 clockwise = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  s = ClipSegment({0.5, -1}, {0.5, 2}, clockwise);
  ASSERT_TRUE(s);
  EXPECT_NEAR(s->first.y, 0, 1e-12);
  EXPECT_NEAR(s->second.y, 1, 1e-12);
  // The triangle of side 1: the horizontal at half its height spans 0.25 to 0.75.
  const double h = std::sqrt(3.0) / 2;
  s = ClipSegment({-1, h / 2}, {2, h / 2}, {{0, 0}, {1, 0}, {0.5, h}});
  ASSERT_TRUE(s);
  EXPECT_NEAR(s->first.x, 0.25, 1e-12);
  EXPECT_NEAR(s->second.x, 0.75, 1e-12);
}

TEST(Geometry, ClipsPolygonsAndPlacesNamesInsideBentFields) {
  const Polygon2 wide = {{-1, 0.25}, {2, 0.25}, {2, 0.75}, {-1, 0.75}};
  const Polygon2 clipped = ClipPolygon(wide, kSquare);
  EXPECT_NEAR(std::fabs(TwiceSignedArea(clipped)) / 2, 0.5, 1e-12);
  EXPECT_TRUE(ClipPolygon({{2, 2}, {3, 2}, {3, 3}}, kSquare).empty());

  // A square's name goes at its centre; an L's centroid falls in its notch, so the name
  // goes in the middle of the widest stretch of the horizontal through it.
  EXPECT_EQ(LabelPoint(kSquare), (Point2{0.5, 0.5}));
  const Polygon2 l = {{0, 0}, {1, 0}, {1, 0.1}, {0.1, 0.1}, {0.1, 1}, {0, 1}};
  const Point2 p = LabelPoint(l);
  EXPECT_TRUE(PolygonContains(l, p));
}

TEST(Geometry, OutlinesThatCrossOrFoldBackOnThemselves) {
  EXPECT_FALSE(SelfIntersects(kSquare));
  EXPECT_TRUE(SelfIntersects({{0, 0}, {1, 1}, {1, 0}, {0, 1}}));          // a bow tie
  EXPECT_TRUE(SelfIntersects({{0, 0}, {2, 0}, {1, 0}, {1, 1}}));          // runs back along itself
  EXPECT_TRUE(SelfIntersects({{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}}));  // touches its own edge
  EXPECT_FALSE(SelfIntersects({{0, 0}, {2, 0}, {2, 2}, {1, 0.5}, {0, 2}}));
}

TEST(Geometry, PointsOnTheOutlineAreInside) {
  EXPECT_TRUE(PolygonContains(kSquare, {1, 0.3}));
  EXPECT_TRUE(PolygonContains(kSquare, {1, 1}));
  EXPECT_TRUE(PolygonContains(kSquare, {1 + 1e-10, 0.3}));
  EXPECT_FALSE(PolygonContains(kSquare, {1 + 1e-8, 0.3}));
  EXPECT_NEAR(DistanceToOutline({0.5, 0.4}, kSquare), 0.4, 1e-12);
  EXPECT_NEAR(DistanceToBox({2, 2}, BoundingBox(kSquare)), std::sqrt(2.0), 1e-12);
}

TEST(TemplateDrawing, EachSharedBoundaryIsDrawnOnce) {
  // AFM: 12 edges of the calc-alkaline field and 13 of the tholeiitic one share the
  // 10 segments of the curve.
  const ClassTemplate afm = test::Shipped("04_afm.txt");
  EXPECT_EQ(FieldBoundaries(afm).size(), 15u);
  // Two squares side by side share one edge: 7 segments.
  const ClassTemplate two = test::Sound(
      "template Two\nname Two\nsource Me\nkind xy\nx SiO2\ny MgO\nxrange 0 2\nyrange 0 1\n"
      "field a\nname a\npoints 0 0; 1 0; 1 1; 0 1\nfield b\nname b\npoints 1 0; 2 0; 2 1; 1 1\n");
  const std::vector<TemplateSegment> s = FieldBoundaries(two);
  EXPECT_EQ(s.size(), 7u);
  // Frame and log axes: the unit frame of Pearce's Nb-Y counts decades.
  const ClassTemplate nb = test::Shipped("07_pearce1984_nb.txt");
  const FrameMap frame(nb);
  const std::optional<Point2> u = frame.ToUnit(10, std::sqrt(2000.0), 0);
  ASSERT_TRUE(u);
  EXPECT_NEAR(u->x, 1 / 3.0, 1e-12);
  EXPECT_NEAR(u->y, 0.5, 1e-12);
  const TemplatePoint back = frame.FromUnit(*u);
  EXPECT_NEAR(back.x, 10, 1e-9);
  EXPECT_FALSE(frame.ToUnit(0, 10, 0));
}

}  // namespace
}  // namespace geo

namespace geo {
namespace {

// The grid must never change an answer: every shipped template, at random points of the
// frame and beyond it, and at every vertex and edge middle of its outlines, where ties
// and shared edges are decided.
TEST(FieldLocator, TheGridAnswersAsTestingEveryField) {
  const TemplateCatalogue c = LoadClassTemplates(std::string(GEODRAW_RESOURCE_DIR) + "/classification");
  ASSERT_FALSE(c.templates.empty());
  std::uint32_t seed = 12345;
  auto random = [&] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double(1 << 24);
  };
  for (const ClassTemplate& t : c.templates) {
    const FrameMap frame(t);
    std::vector<Polygon2> outlines;
    std::vector<Point2> points;
    for (const TemplateField& f : t.fields) {
      Polygon2 o;
      for (const TemplatePoint& p : f.outline) o.push_back(*frame.ToUnit(p));
      for (std::size_t k = 0; k < o.size(); ++k) {
        const Point2 a = o[k], b = o[(k + 1) % o.size()];
        points.push_back(a);
        points.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
      }
      outlines.push_back(std::move(o));
    }
    for (int i = 0; i < 20000; ++i) points.push_back({1.4 * random() - 0.2, 1.4 * random() - 0.2});
    const FieldLocator locator(outlines);
    EXPECT_TRUE(locator.HasGrid()) << t.code;
    for (const Point2& p : points) {
      const FieldLocator::Found a = locator.Locate(p);
      const FieldLocator::Found b = locator.LocateEverywhere(p);
      ASSERT_EQ(a.field, b.field) << t.code << " " << p.x << " " << p.y;
      ASSERT_EQ(a.next, b.next) << t.code << " " << p.x << " " << p.y;
      if (a.next >= 0) {
        ASSERT_DOUBLE_EQ(a.margin, b.margin) << t.code;
      }
    }
  }
}

}  // namespace
}  // namespace geo
