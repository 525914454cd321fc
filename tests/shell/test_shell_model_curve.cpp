// Diagrams > "Model Curve...": the window over an X-Y diagram of elements or ratios, its
// messages, and the curves drawn in the window and in an exported figure.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/commands.h"
#include "shell/shell_fixture.h"

namespace geo {
namespace {

using test::ShellRun;

// Ends in a line break because the tests append their model-curve command straight after it.
constexpr const char* kRbSr =
    "menu \"&Test\"\n"
    "menu \"&X-Y draw\"\n"
    "click ListBoxX \"Sr\"\n"
    "click ListBoxY \"Rb\"\n"
    "click cbLogX\n"
    "click cbLogY\n"
    "click btnDraw\n";

// The dark red lines of the curves.
std::size_t CurveLines(const RecordingCanvas& c) {
  std::size_t n = 0;
  // Both colour and width must match, so a line of the same colour with another width is not
  // counted.
  for (const RecordedLine& l : c.Lines())
    if (l.colour == 0x0000B0 && l.width == 2) ++n;
  return n;
}

TEST(ShellModelCurve, RayleighOverRbSrFromASample) {
  ShellRun run;
  // The parent is a sample named in the open data set; d gives one bulk D for each plotted
  // element.
  ASSERT_EQ(run.Run(std::string(kRbSr) +
                    "model-curve rayleigh parent \"KV-02\" d \"Sr=1.8 Rb=0.1\" f \"0.9 0.5 0.2\"\n"),
            0)
      << run.err;
  ASSERT_EQ(run.S().modelCurves.size(), 1u);
  // This refers into the session's list, so it must not be read once model-curve remove has
  // emptied that list.
  const DrawnModelCurve& c = run.S().modelCurves[0];
  EXPECT_EQ(c.xCaption, "Sr");
  EXPECT_EQ(c.yCaption, "Rb");
  // KV-02 holds 486 ppm Sr and 13.9 ppm Rb: F = 1 is the sample, and at F = 0.5 Sr is
  // 486 x 0.5^0.8 and Rb 13.9 x 0.5^-0.9.
  EXPECT_NEAR(c.curve.points.front().x, 486, 1e-3);
  EXPECT_NEAR(c.curve.points.front().y, 13.9, 1e-4);
  ASSERT_EQ(c.curve.ticks.size(), 3u);
  // The marks keep the order of the f list, so index 1 is F = 0.5. The exponent is D - 1: 1.8 - 1
  // = 0.8 for Sr and 0.1 - 1 = -0.9 for Rb, giving about 279.1 and 25.94 ppm.
  EXPECT_NEAR(c.curve.ticks[1].x, 486 * std::pow(0.5, 0.8), 1e-3);
  EXPECT_NEAR(c.curve.ticks[1].y, 13.9 * std::pow(0.5, -0.9), 1e-4);
  // Far more segments than the three marks, so the curve is not just the marks joined by straight
  // lines.
  EXPECT_GT(CurveLines(run.host.diagram), 50u);
  // The marks are labelled with F.
  const auto texts = run.host.diagram.Texts();
  EXPECT_NE(std::find_if(texts.begin(), texts.end(), [](const RecordedText& t) { return t.text == "0.5"; }), texts.end());
  // The figure has the curve too; a diagram of other axes does not.
  ASSERT_EQ(run.Run("export-diagram " + (run.dir.path() / "f.svg").string() + " style=screen\n"), 0) << run.err;
  EXPECT_EQ(CurveLines(run.host.figureDiagram), CurveLines(run.host.diagram));
  ASSERT_EQ(run.Run("menu \"&X-Y draw\"\nclick ListBoxX \"Ba\"\nclick ListBoxY \"Rb\"\nclick btnDraw\n"), 0) << run.err;
  EXPECT_EQ(CurveLines(run.host.diagram), 0u);
  // Back on Sr the remove succeeds, which shows that the Ba diagram only hid the curve: with none
  // kept, the command would be refused.
  ASSERT_EQ(run.Run("click ListBoxX \"Sr\"\nclick btnDraw\nmodel-curve remove\n"), 0) << run.err;
  EXPECT_TRUE(run.S().modelCurves.empty());
  EXPECT_EQ(CurveLines(run.host.diagram), 0u);
}

TEST(ShellModelCurve, MixingOfTwoSamplesAndRatios) {
  ShellRun run;
  ASSERT_EQ(run.Run("menu \"&Test\"\nmenu \"&X-Y draw\"\nclick cbComplex\nclick ListBoxX \"Sr\"\n"
                    "click ListBoxY \"Rb\"\nchoose rgpNumDen \"Denominat.\"\nclick ListBoxY \"Sr\"\nclick btnDraw\n"
                    "model-curve mixing parent \"KV-01\" d \"KV-02\" f \"0.5\"\n"),
            0)
      << run.err;
  ASSERT_EQ(run.S().modelCurves.size(), 1u);
  const DrawnModelCurve& c = run.S().modelCurves[0];
  EXPECT_EQ(c.yCaption, "Rb/Sr");
  // From KV-02 (f = 0) to KV-01 (f = 1): Rb 109 and Sr 267.
  EXPECT_NEAR(c.curve.points.front().y, 13.9 / 486, 1e-6);
  EXPECT_NEAR(c.curve.points.back().x, 267, 1e-3);
  EXPECT_NEAR(c.curve.points.back().y, 109.0 / 267, 1e-6);
  // Both elements are mixed before dividing: 122.9 / 753 is about 0.163, while averaging the two
  // end ratios would give about 0.218.
  EXPECT_NEAR(c.curve.ticks[0].y, (109 + 13.9) / (267 + 486.0), 1e-6);
}

TEST(ShellModelCurve, WhatTheWindowRefuses) {
  ShellRun run;
  ASSERT_EQ(run.Run("menu \"&Test\"\nmenu \"&Triangle \"\n"), 0) << run.err;
  // Parent and D are usable here, so the triangle diagram is the only ground for refusal.
  EXPECT_EQ(run.Run("model-curve rayleigh parent \"KV-02\" d \"Sr=2 Rb=0.1\"\n"), 2);
  EXPECT_NE(run.err.find("Model Curve needs an X-Y diagram of two trace elements or ratios of two elements"),
            std::string::npos);
  // Puts an X-Y diagram of Sr and Rb up, so that each case gets past the diagram check and fails
  // for its own reason.
  ASSERT_EQ(run.Run(kRbSr), 0) << run.err;
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"model-curve rayleigh parent \"KV-99\" d \"Sr=2 Rb=0.1\"", "Parent: no sample named KV-99"},
      {"model-curve rayleigh parent \"Sr=400\" d \"Sr=2 Rb=0.1\"", "no Rb in the parent"},
      {"model-curve rayleigh parent \"Sr=400 Rb=x\" d \"Sr=2 Rb=0.1\"",
       "Parent: \"Rb=x\" is no value: write ELEMENT=VALUE, as Sr=400 Rb=50"},
      {"model-curve batch parent \"KV-02\" d \"Sr=2\"", "no bulk D of Rb"},
      {"model-curve rayleigh parent \"KV-02\" d \"Sr=2 Rb=0.1\" f \"0.5 2\"",
       "Marks at F: \"2\" is no fraction from 0 to 1"},
      {"model-curve rayleigh parent \"KV-02\" d \"Sr=2 Rb=0.1\" kd \"None\"", "no set \"None\" in _kd.txt"},
      {"model-curve boiling parent \"KV-02\" d \"Sr=2\"", "no model \"boiling\"; models are rayleigh"},
      {"model-curve remove", "no model curve is drawn"},
  };
  for (const auto& c : cases) {
    // Without this, the text of an earlier case could satisfy the search below.
    run.err.clear();
    EXPECT_EQ(run.Run(std::string(c.line) + "\n"), 2) << c.line;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << c.line << ": " << run.err;
    // A window left open by one refusal would carry over into the next case, as all share one
    // shell.
    EXPECT_EQ(run.shell->Modal(), ModalState::None) << c.line;
  }
  EXPECT_TRUE(run.S().modelCurves.empty());
}

TEST(ShellModelCurve, BulkDFromModesAndASetOfPartitionCoefficients) {
  ShellRun run;
  // The set's name is the whole rest of its line, brackets included, and kd must give it like
  // that.
  run.dir.Write("_kd.txt", "set Test (made up)\nelement Pl Kfs Bt\nRb 0.05 0.4 3\nSr 4 5 0.1\n");
  ASSERT_EQ(run.Run(std::string(kRbSr) +
                    "model-curve rayleigh parent \"KV-02\" d \"Pl=60 Kfs=30 Bt=10\" kd \"Test (made up)\" f \"0.5\"\n"),
            0)
      << run.err;
  ASSERT_EQ(run.S().modelCurves.size(), 1u);
  // The modes in percent weight the coefficients: Rb 0.03 + 0.12 + 0.3 = 0.45 and Sr 2.4 + 1.5 +
  // 0.01 = 3.91. At F = 0.5 that leaves about 20.35 ppm Rb and 64.7 ppm Sr.
  const double dRb = 0.6 * 0.05 + 0.3 * 0.4 + 0.1 * 3, dSr = 0.6 * 4 + 0.3 * 5 + 0.1 * 0.1;
  EXPECT_NEAR(run.S().modelCurves[0].curve.ticks[0].y, 13.9 * std::pow(0.5, dRb - 1), 1e-4);
  EXPECT_NEAR(run.S().modelCurves[0].curve.ticks[0].x, 486 * std::pow(0.5, dSr - 1), 1e-3);
}

}  // namespace
}  // namespace geo
