// The fields of a template placed on the frame of the diagram drawn: every line cut to
// the frame, the frame's own sides left to the frame, the names placed where they can
// be read, on X-Y frames (zoomed, logarithmic) and on triangles (zoomed, upside down).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "classify/class_underlay.h"
#include "geochem/geometry.h"
#include "classify_test_support.h"

namespace geo {
namespace {

constexpr double kTol = 1e-9;

PlotState XYFrame(float x0, float x1, float y0, float y1) {
  PlotState plot;
  plot.axisMin = {x0, y0};
  plot.axisMax = {x1, y1};
  return plot;
}

bool HasLine(const DiagramUnderlay& u, double x1, double y1, double x2, double y2, double tol = 1e-6) {
  auto near = [&](double a, double b) { return std::fabs(a - b) < tol; };
  return std::any_of(u.lines.begin(), u.lines.end(), [&](const UnderlayLine& l) {
    return (near(l.x1, x1) && near(l.y1, y1) && near(l.x2, x2) && near(l.y2, y2)) ||
           (near(l.x1, x2) && near(l.y1, y2) && near(l.x2, x1) && near(l.y2, y1));
  });
}

const UnderlayLabel* Label(const DiagramUnderlay& u, const std::string& code) {
  for (const UnderlayLabel& l : u.labels)
    if (l.code == code) return &l;
  return nullptr;
}

// Every end of every line inside the window (or on it), and no line along one of its sides.
void ExpectInside(const DiagramUnderlay& u, const Polygon2& window) {
  for (const UnderlayLine& l : u.lines) {
    EXPECT_TRUE(PolygonContains(window, {l.x1, l.y1})) << l.x1 << " " << l.y1;
    EXPECT_TRUE(PolygonContains(window, {l.x2, l.y2})) << l.x2 << " " << l.y2;
    for (std::size_t i = 0; i < window.size(); ++i) {
      const Point2 a = window[i], b = window[(i + 1) % window.size()];
      const bool along = DistanceToSegment({l.x1, l.y1}, a, b) < 1e-7 && DistanceToSegment({l.x2, l.y2}, a, b) < 1e-7;
      EXPECT_FALSE(along) << "a line along the frame: " << l.x1 << " " << l.y1 << " " << l.x2 << " " << l.y2;
    }
  }
  for (const UnderlayLabel& l : u.labels) EXPECT_TRUE(PolygonContains(window, {l.x, l.y})) << l.code;
}

TEST(ClassUnderlay, TasOnItsOwnFrame) {
  const ClassTemplate tas = test::Shipped("01_tas.txt");
  const DiagramUnderlay u = BuildUnderlay(tas, XYFrame(35, 80, 0, 16));
  ExpectInside(u, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  EXPECT_EQ(u.title, "TAS (Le Bas et al. 1986)");
  ASSERT_EQ(u.key.size(), 15u);
  EXPECT_EQ(u.key[0].code, "Pc");
  EXPECT_EQ(u.key[0].name, "picrobasalt");

  // The rhyolite / trachyte edge (69 8)-(69 25) runs out of the top of the frame at 16.
  EXPECT_TRUE(HasLine(u, 34.0 / 45, 0.5, 34.0 / 45, 1.0));
  // The basalt / basaltic andesite edge stands on the frame's foot; the foot itself is
  // the frame's to draw.
  EXPECT_TRUE(HasLine(u, 17.0 / 45, 0, 17.0 / 45, 5.0 / 16));
  // The Irvine & Baragar line, dashed, all ten of its segments inside the frame.
  EXPECT_EQ(std::count_if(u.lines.begin(), u.lines.end(), [](const UnderlayLine& l) { return l.dashed; }), 10);

  // Every field has its name at its label point, with the room of its field around it.
  ASSERT_EQ(u.labels.size(), 15u);
  const UnderlayLabel* pc = Label(u, "Pc");
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(pc->name, "picrobasalt");
  EXPECT_NEAR(pc->x, 8.0 / 45, kTol);
  EXPECT_NEAR(pc->y, 1.5 / 16, kTol);
  EXPECT_NEAR(pc->roomWidth, 4.0 / 45, kTol);   // 41 to 45 % SiO2
  EXPECT_NEAR(pc->roomHeight, 3.0 / 16, kTol);  // 0 to 3 % alkalis
}

// A zoom: lines cut at the zoomed frame, names of fields whose label points fall outside
// moved into the part left inside, fields wholly outside without a name.
TEST(ClassUnderlay, AZoomedFrameCutsTheFieldsAndMovesTheirNames) {
  const ClassTemplate tas = test::Shipped("01_tas.txt");
  const DiagramUnderlay u = BuildUnderlay(tas, XYFrame(60, 70, 5, 10));
  ExpectInside(u, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  EXPECT_FALSE(u.lines.empty());
  // Trachyte's label (64.6 11.4) is above the frame: the name moves inside it.
  const UnderlayLabel* t = Label(u, "T");
  ASSERT_NE(t, nullptr);
  EXPECT_LT(t->y, 1.0);
  EXPECT_GT(t->roomWidth, 0);
  // Foidite and picrobasalt lie wholly left of 60 % SiO2.
  EXPECT_EQ(Label(u, "F"), nullptr);
  EXPECT_EQ(Label(u, "Pc"), nullptr);
  EXPECT_NE(Label(u, "O3"), nullptr);
}

// Pearce et al. (1984) Rb against Y + Nb on the frame the range edits can show: the
// template's top (2000) and whole decades, 4 of them reaching below its foot at 1.
TEST(ClassUnderlay, LogarithmicAxesCountInDecades) {
  const ClassTemplate rb = test::Shipped("06_pearce1984_rb.txt");
  PlotState plot;
  plot.logScale = {true, true};
  plot.logMax = {2000, 2000};
  plot.modules = {3, 4};
  const DiagramUnderlay u = BuildUnderlay(rb, plot);
  ExpectInside(u, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  auto sx = [](double v) { return (std::log10(v / 2000) + 3) / 3; };
  auto sy = [](double v) { return (std::log10(v / 2000) + 4) / 4; };
  // The VAG / ORG edge, straight in decades.
  EXPECT_TRUE(HasLine(u, sx(50), sy(1), sx(51.5), sy(8)));
  // The template's foot at Rb 1 lies inside this frame and is drawn; its top at 2000 is
  // the frame's.
  EXPECT_TRUE(HasLine(u, sx(2), sy(1), sx(50), sy(1)));
  EXPECT_FALSE(std::any_of(u.lines.begin(), u.lines.end(),
                           [](const UnderlayLine& l) { return l.y1 > 1 - 1e-9 && l.y2 > 1 - 1e-9; }));
}

// AFM: the triangle, upright and upside down, zoomed; the closures along its sides are
// the frame's.
TEST(ClassUnderlay, TrianglesUprightRotatedAndZoomed) {
  const ClassTemplate afm = test::Shipped("04_afm.txt");
  struct Case {
    bool down;
    std::uint8_t xMin, xMax, yMin;
  };
  for (const Case c : {Case{false, 0, 100, 0}, Case{true, 0, 100, 0}, Case{false, 10, 60, 20}}) {
    PlotState plot;
    plot.trgDown = c.down;
    plot.triXMin = c.xMin;
    plot.triXMax = c.xMax;
    plot.triYMin = c.yMin;
    plot.triYMax = static_cast<std::uint8_t>(c.yMin + c.xMax - c.xMin);
    Polygon2 window;
    for (const auto& [x, y] : {std::pair{c.xMin, c.yMin}, std::pair{c.xMax, c.yMin}, std::pair{c.xMin, plot.triYMax}}) {
      Point2 p;
      ASSERT_TRUE(TriangleShare(plot, x, y, p.x, p.y));
      window.push_back(p);
    }
    const DiagramUnderlay u = BuildUnderlay(afm, plot);
    SCOPED_TRACE(testing::Message() << "down " << c.down << " zoom " << int(c.xMin));
    ExpectInside(u, window);
    EXPECT_FALSE(u.lines.empty());
    EXPECT_FALSE(u.labels.empty());
  }
  // Upright and whole: the calc-alkaline name at its label point (M 20 F 20 A 60).
  PlotState plot;
  const DiagramUnderlay u = BuildUnderlay(afm, plot);
  const UnderlayLabel* ca = Label(u, "CA");
  ASSERT_NE(ca, nullptr);
  double across = 0, up = 0;
  ASSERT_TRUE(TriangleShare(plot, 20, 20, across, up));
  EXPECT_NEAR(ca->x, across, kTol);
  EXPECT_NEAR(ca->y, up, kTol);
}

}  // namespace
}  // namespace geo
