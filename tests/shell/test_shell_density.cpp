// The density of an X-Y or triangle diagram: the boxes, the setting kept in _log.txt,
// and the layer drawn under the points or in their place, in the window and in every
// exported figure.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/commands.h"
#include "shell/shell_fixture.h"

namespace geo {
namespace {

using test::ShellRun;

constexpr const char* kRbSr =
    "menu \"&Test\"\n"
    "menu \"&X-Y draw\"\n"
    "click ListBoxX \"Sr\"\n"
    "click ListBoxY \"Rb\"\n"
    "click cbLogX\n"
    "click cbLogY\n";

std::size_t Count(const RecordingCanvas& c, CanvasOp op) {
  return static_cast<std::size_t>(
      std::count_if(c.calls().begin(), c.calls().end(), [&](const CanvasCall& k) { return k.op == op; }));
}

TEST(ShellDensity, UnderThePointsOrInTheirPlace) {
  ShellRun run;
  ASSERT_EQ(run.Run(std::string(kRbSr) + "click btnDraw\n"), 0) << run.err;
  // Off: nothing of it is drawn, and the boxes are offered on an X-Y diagram.
  EXPECT_EQ(Count(run.host.diagram, CanvasOp::image), 0u);
  const std::size_t ellipses = Count(run.host.diagram, CanvasOp::ellipse) + Count(run.host.diagram, CanvasOp::polygon) +
                               Count(run.host.diagram, CanvasOp::rectangle);
  EXPECT_TRUE(run.C(ControlId::cbDensity).visible);
  EXPECT_FALSE(run.C(ControlId::cbDensityOnly).visible);
  EXPECT_TRUE(run.S().density.Empty());

  ASSERT_EQ(run.Run("density on\nclick btnDraw\n"), 0) << run.err;
  EXPECT_TRUE(run.C(ControlId::cbDensity).checked);
  EXPECT_TRUE(run.C(ControlId::cbDensityOnly).visible);
  EXPECT_EQ(run.S().shell.density, DensityMode::under);
  // Every sample with Rb and Sr counts, and the image covers the frame.
  EXPECT_EQ(run.S().density.grid.count, 45u);
  ASSERT_EQ(Count(run.host.diagram, CanvasOp::image), 1u);
  const PlotState& plot = run.S().plot;
  for (const CanvasCall& k : run.host.diagram.calls()) {
    if (k.op != CanvasOp::image) continue;
    EXPECT_EQ(k.args[0], plot.frameLeft);
    EXPECT_EQ(k.args[1], plot.frameTop);
    EXPECT_EQ(k.args[2], plot.frameRight);
    EXPECT_EQ(k.args[3], plot.frameBottom);
    EXPECT_EQ(k.args[4], plot.frameRight - plot.frameLeft);
    // The peak is painted in the palette's bright end; where the density is low, what is
    // under it shows.
    const std::vector<int> pixels(k.args.begin() + 6, k.args.end());
    EXPECT_NE(std::find(pixels.begin(), pixels.end(), kTransparent), pixels.end());
    EXPECT_NE(std::find(pixels.begin(), pixels.end(), calc::PaletteColour(calc::Palette::viridis, 1)), pixels.end());
  }
  // The points are still drawn; the density comes before the frame's texts, which read
  // over it.
  EXPECT_GE(Count(run.host.diagram, CanvasOp::ellipse) + Count(run.host.diagram, CanvasOp::polygon) +
                Count(run.host.diagram, CanvasOp::rectangle),
            ellipses);
  const auto& calls = run.host.diagram.calls();
  const auto first = [&](CanvasOp op) {
    return std::find_if(calls.begin(), calls.end(), [&](const CanvasCall& k) { return k.op == op; });
  };
  EXPECT_LT(first(CanvasOp::image), first(CanvasOp::textOut));

  // Only: the density without the points; the exported figure draws the same.
  ASSERT_EQ(run.Run("density only\nclick btnDraw\n"), 0) << run.err;
  EXPECT_EQ(run.S().shell.density, DensityMode::only);
  EXPECT_EQ(Count(run.host.diagram, CanvasOp::ellipse), 0u);
  ASSERT_EQ(run.Run("export-diagram " + (run.dir.path() / "f.pdf").string() + " style=screen\n"), 0) << run.err;
  EXPECT_EQ(Count(run.host.figureDiagram, CanvasOp::image), 1u);

  // Quit keeps the setting; off takes it out again.
  ASSERT_EQ(run.Run("menu \"&Quit\"\n"), 0) << run.err;
  EXPECT_NE(run.dir.Read("_log.txt").find("DENSITY=ONLY\r\n"), std::string::npos);
}

TEST(ShellDensity, OffAgainAndOnTriangles) {
  ShellRun run;
  ASSERT_EQ(run.Run(std::string(kRbSr) + "density on\nclick btnDraw\ndensity off\nclick btnDraw\n"), 0) << run.err;
  EXPECT_EQ(Count(run.host.diagram, CanvasOp::image), 0u);
  EXPECT_FALSE(run.C(ControlId::cbDensityOnly).visible);
  ASSERT_EQ(run.Run("menu \"&Triangle \"\nclick ListBoxX \"Na2O\"\nclick ListBoxY \"Fe2O3\"\nclick ListBoxZ \"MgO\"\n"
                    "density on\nclick btnDraw\n"),
            0)
      << run.err;
  EXPECT_TRUE(run.S().density.triangle);
  EXPECT_EQ(run.S().density.grid.count, 45u);
  EXPECT_EQ(Count(run.host.diagram, CanvasOp::image), 1u);
  // Other diagrams do not offer it, and the driver says so.
  ASSERT_EQ(run.Run("menu \"&Histogram\"\n"), 0);
  EXPECT_FALSE(run.C(ControlId::cbDensity).visible);
  EXPECT_EQ(run.Run("density on\n"), 2);
  EXPECT_NE(run.err.find("the density is an option of an X-Y or triangle diagram: choose one first"), std::string::npos);
  EXPECT_EQ(run.Run("density maybe\n"), 2);
  EXPECT_NE(run.err.find("density takes on, off or only, not \"maybe\""), std::string::npos);
}

}  // namespace
}  // namespace geo
