// The layout of the figures for papers, on the recording canvas's fixed metrics: every
// part within the figure's box, no text over another, a legend entry per group, bars on
// the axis side by side, lines cut at the frame, the legend in the emptiest corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/pub_figure.h"
#include "render/recording_canvas.h"

namespace geo {
namespace {

PubPanel XYPanel(int points) {
  PubPanel p;
  p.kind = PanelKind::xy;
  p.x = {"SiO2 (wt %)", false, 45, 75};
  p.y = {"Na2O + K2O (wt %)", false, 0, 12};
  for (int i = 0; i < points; ++i)
    p.points.push_back({static_cast<float>(46 + 28.0 * i / std::max(1, points - 1)),
                        static_cast<float>(1 + 10.0 * i / std::max(1, points - 1)), static_cast<std::uint32_t>(i % 5),
                        0, static_cast<std::uint32_t>(i + 1)});
  return p;
}

PubFigure Figure(std::vector<PubPanel> panels, std::size_t groups, const std::string& nameStem) {
  PubFigure f;
  f.panels = std::move(panels);
  PubLegendSection section;
  section.title = "ROCK";
  for (std::size_t g = 0; g < groups; ++g) {
    f.marks.push_back(GroupMark(g));
    section.entries.push_back({nameStem + " " + std::to_string(g + 1), GroupMark(g)});
  }
  f.legend = {section};
  return f;
}

std::vector<std::string> TextsOf(const PubScene& scene, const std::string& group) {
  std::vector<std::string> out;
  for (const PubText& t : scene.texts) {
    if (t.group.find(group) == std::string::npos) continue;
    std::string s;
    for (const TextRun& r : t.runs) s += r.text;
    out.push_back(s);
  }
  return out;
}

void ExpectClean(const PubScene& scene) {
  for (const auto& [a, b] : OverlappingTexts(scene)) {
    std::string ta, tb;
    for (const TextRun& r : scene.texts[a].runs) ta += r.text;
    for (const TextRun& r : scene.texts[b].runs) tb += r.text;
    ADD_FAILURE() << "\"" << ta << "\" (" << scene.texts[a].group << ") covers \"" << tb << "\" ("
                  << scene.texts[b].group << ")";
  }
  for (const std::string& part : PartsOutside(scene)) ADD_FAILURE() << part << " outside the figure";
}

TEST(PubLayout, EveryKindStaysInItsBoxWithoutTextOverText) {
  RecordingCanvas metrics;
  std::vector<std::pair<std::string, PubFigure>> figures;

  figures.emplace_back("xy", Figure({XYPanel(45)}, 5, "Ninahuilca"));

  PubPanel triangle;
  triangle.kind = PanelKind::triangle;
  triangle.apices = {"MgO", "FeOt", "Na2O + K2O"};
  triangle.grid = true;
  for (int i = 0; i < 30; ++i)
    triangle.points.push_back({static_cast<float>(10 + i), static_cast<float>(50 - i), 0, 0, static_cast<std::uint32_t>(i + 1)});
  figures.emplace_back("triangle", Figure({triangle}, 1, "all"));

  // A spider of 29 elements: names crowd, and are set upright.
  PubPanel spider;
  spider.kind = PanelKind::spider;
  spider.join = true;
  const char* elements[] = {"Cs", "Rb", "Ba", "Th", "U", "Nb", "Ta", "K", "La", "Ce", "Pb", "Pr", "Sr", "P", "Nd",
                            "Zr", "Hf", "Sm", "Eu", "Ti", "Gd", "Tb", "Dy", "Y", "Ho", "Er", "Tm", "Yb", "Lu"};
  for (const char* e : elements) {
    spider.categories.push_back(e);
    spider.categoryValues.push_back("0.237");
  }
  spider.x = {"", false, -0.5, 28.5};
  spider.y = {"Sample / primitive mantle (McDonough & Sun 1995)", true, 1, 1000};
  for (std::uint32_t s = 0; s < 3; ++s)
    for (int k = 0; k < 29; ++k)
      spider.points.push_back({static_cast<float>(k), static_cast<float>(200.0 / (k + 1) + s), s, s, s * 29 + k + 1});
  figures.emplace_back("spider", Figure({spider}, 3, "KV-0"));

  PubPanel histogram;
  histogram.kind = PanelKind::histogram;
  histogram.x = {"SiO2 (wt %)", false, 45, 75};
  histogram.y = {"Number of samples", false, 0, 1};
  for (int c = 0; c < 30; ++c)
    for (std::uint32_t s = 0; s < 2; ++s)
      histogram.bars.push_back({45 + c + 0.5 * s, 45 + c + 0.5 * (s + 1), static_cast<double>((c * 7 + s * 3) % 18 + 1), s});
  figures.emplace_back("histogram", Figure({histogram}, 2, "series"));

  // A plate of eight panels, lettered.
  std::vector<PubPanel> plate;
  for (int i = 0; i < 8; ++i) {
    PubPanel p = XYPanel(20);
    p.letter = "(" + std::string(1, static_cast<char>('a' + i)) + ")";
    plate.push_back(p);
  }
  PubFigure harker = Figure(plate, 5, "group");
  harker.columns = 4;
  harker.designWidthMm = 180;
  figures.emplace_back("plate", harker);

  for (const auto& [name, figure] : figures) {
    SCOPED_TRACE(name);
    const PubScene scene = LayoutFigure(figure, metrics);
    ASSERT_FALSE(scene.Empty());
    EXPECT_NEAR(scene.width, figure.designWidthMm * 72 / 25.4, 1e-9);
    ExpectClean(scene);
    // A legend entry for every group, with its name whole.
    const std::vector<std::string> entries = TextsOf(scene, "legend/entry");
    EXPECT_EQ(entries.size(), figure.legend[0].entries.size());
    for (const PubLegendEntry& e : figure.legend[0].entries)
      EXPECT_NE(std::find(entries.begin(), entries.end(), e.name), entries.end()) << e.name;
    EXPECT_EQ(scene.panels.size(), figure.panels.size());
  }
}

TEST(PubLayout, PanelsOfAPlateCarryTheirLetters) {
  std::vector<PubPanel> plate;
  for (int i = 0; i < 8; ++i) {
    PubPanel p = XYPanel(5);
    p.letter = "(" + std::string(1, static_cast<char>('a' + i)) + ")";
    plate.push_back(p);
  }
  PubFigure f = Figure(plate, 5, "g");
  f.columns = 4;
  f.designWidthMm = 180;
  RecordingCanvas metrics;
  const PubScene scene = LayoutFigure(f, metrics);
  EXPECT_EQ(TextsOf(scene, "panel-letter"),
            (std::vector<std::string>{"(a)", "(b)", "(c)", "(d)", "(e)", "(f)", "(g)", "(h)"}));
  // Two rows of four: the frames of a row share their top.
  ASSERT_EQ(scene.panels.size(), 8u);
  EXPECT_DOUBLE_EQ(scene.panels[0].frame.top, scene.panels[3].frame.top);
  EXPECT_GT(scene.panels[4].frame.top, scene.panels[0].frame.bottom);
}

TEST(PubLayout, PointsOutsideTheFrameAreNotDrawnAndLinesAreCut) {
  PubPanel p;
  p.kind = PanelKind::profile;
  p.join = true;
  p.x = {"X", false, 0, 10};
  p.y = {"Y", false, 0, 10};
  // The middle point lies far above the frame: its symbol is left out, its line cut.
  p.points = {{1, 1, 0, 0, 1}, {5, 40, 0, 0, 2}, {9, 1, 0, 0, 3}};
  const PubScene scene = LayoutFigure(Figure({p}, 1, "s"), *std::make_unique<RecordingCanvas>());
  EXPECT_EQ(scene.panels[0].pointCount, 2u);
  const PubBox& frame = scene.panels[0].frame;
  std::size_t dataLines = 0;
  for (const PubLine& l : scene.lines) {
    if (l.group.find("data-lines") == std::string::npos) continue;
    ++dataLines;
    for (const CanvasPointF& q : l.points) {
      EXPECT_GE(q.y, frame.top - 1e-9);
      EXPECT_LE(q.y, frame.bottom + 1e-9);
    }
  }
  EXPECT_EQ(dataLines, 2u);  // up to the frame, and down from it
}

TEST(PubLayout, HistogramBarsStandOnTheAxisSideBySide) {
  PubPanel h;
  h.kind = PanelKind::histogram;
  h.x = {"SiO2", false, 40, 80};
  h.y = {"Number of samples", false, 0, 1};
  h.bars = {{45, 46, 18, 0}, {46, 47, 7, 1}, {50, 51, 3, 0}};
  RecordingCanvas metrics;
  const PubScene scene = LayoutFigure(Figure({h}, 2, "series"), metrics);
  const PubBox& frame = scene.panels[0].frame;
  std::vector<const PubShape*> bars;
  for (const PubShape& s : scene.shapes)
    if (s.group.find("bars") != std::string::npos) bars.push_back(&s);
  ASSERT_EQ(bars.size(), 3u);
  for (const PubShape* b : bars) EXPECT_DOUBLE_EQ(b->points[0].y, frame.bottom);
  // Side by side: the second bar starts where the first ends.
  EXPECT_DOUBLE_EQ(bars[0]->points[1].x, bars[1]->points[0].x);
  // The count axis runs to a round number just above the highest bar, not to 100.
  const std::vector<std::string> labels = TextsOf(scene, "y-axis/tick-labels");
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front(), "0");
  EXPECT_TRUE(labels.back() == "18" || labels.back() == "20") << labels.back();
}

TEST(PubLayout, LegendInsideTakesTheEmptiestCorner) {
  // The points climb from the lower left to the upper right: the upper left and lower
  // right are empty, and the upper left is the first of them tried after the upper right.
  PubFigure f = Figure({XYPanel(40)}, 2, "g");
  f.legendPlace = LegendPlace::inside;
  RecordingCanvas metrics;
  const PubScene scene = LayoutFigure(f, metrics);
  ExpectClean(scene);
  const PubBox& frame = scene.panels[0].frame;
  const PubShape* box = nullptr;
  for (const PubShape& s : scene.shapes)
    if (s.group == "legend") box = &s;
  ASSERT_NE(box, nullptr);
  const double cx = (box->points[0].x + box->points[2].x) / 2, cy = (box->points[0].y + box->points[2].y) / 2;
  EXPECT_LT(cx, (frame.left + frame.right) / 2);  // left
  EXPECT_LT(cy, (frame.top + frame.bottom) / 2);  // upper
  for (const CanvasPointF& q : box->points) {
    EXPECT_GE(q.x, frame.left);
    EXPECT_LE(q.x, frame.right);
  }
  // A legend too big for any corner goes beside the frame.
  PubFigure big = Figure({XYPanel(40)}, 30, "a rather long group name");
  big.legendPlace = LegendPlace::inside;
  const PubScene beside = LayoutFigure(big, metrics);
  ExpectClean(beside);
  for (const PubShape& s : beside.shapes) EXPECT_NE(s.group, "legend");
}

TEST(PubLayout, TheChecksSeeWhatIsWrong) {
  // The checks themselves: two texts on one place, a line beyond the box.
  PubScene scene;
  scene.width = 100;
  scene.height = 100;
  scene.texts.push_back({{{"a", 7, 0}}, {10, 10}, 0, 0, {10, 5, 20, 12}, "x"});
  scene.texts.push_back({{{"b", 7, 0}}, {15, 10}, 0, 0, {15, 5, 25, 12}, "x"});
  scene.texts.push_back({{{"c", 7, 0}}, {25, 10}, 0, 0, {25, 5, 35, 12}, "x"});  // touches b only
  scene.lines.push_back({{{0, 0}, {120, 50}}, false, 0.5, LineDash::solid, 0, "frame"});
  const auto overlaps = OverlappingTexts(scene);
  ASSERT_EQ(overlaps.size(), 1u);
  EXPECT_EQ(overlaps[0], std::make_pair(std::size_t{0}, std::size_t{1}));
  EXPECT_EQ(PartsOutside(scene).size(), 1u);
}

TEST(PubLayout, FieldNamesWhereTheyFitCodesElseAndTheKeyGivesTheCodes) {
  PubPanel p = XYPanel(0);
  UnderlayLabel wide{0.5, 0.5, "basaltic trachyandesite", "S2", 0.9, 0.3};
  UnderlayLabel narrow{0.2, 0.8, "tephriphonolite", "U3", 0.05, 0.05};
  p.underlay.labels = {wide, narrow};
  p.underlay.key = {{"S2", "basaltic trachyandesite"}, {"U3", "tephriphonolite"}};
  p.underlay.lines = {{0, 0.2, 1, 0.9, false}, {0, 0.1, 1, 0.3, true}};
  p.namedLines = {{"alkaline / subalkaline (Irvine & Baragar 1971)", {{0, 0.1}, {1, 0.3}}}};
  RecordingCanvas metrics;
  const PubScene scene = LayoutFigure(Figure({p}, 1, "all"), metrics);
  ExpectClean(scene);
  const std::vector<std::string> names = TextsOf(scene, "fields/names");
  EXPECT_NE(std::find(names.begin(), names.end(), "U3"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "S2"), names.end());
  // The key under the figure names the code written, and the dashed line whole.
  std::string key;
  for (const std::string& t : TextsOf(scene, "key")) key += t + " ";
  EXPECT_NE(key.find("U3 tephriphonolite"), std::string::npos) << key;
  EXPECT_EQ(key.find("S2 basaltic"), std::string::npos) << key;
  // The dashed line is dashed, and named along it.
  bool dashed = false;
  for (const PubLine& l : scene.lines) dashed = dashed || (l.dash == LineDash::dashed && l.group.find("open-lines") != std::string::npos);
  EXPECT_TRUE(dashed);
  EXPECT_FALSE(TextsOf(scene, "line-names").empty());
}

}  // namespace
}  // namespace geo
