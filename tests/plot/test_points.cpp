/*
 * Checks how samples become plot points with colour, symbol, label and legend. A test adds samples
 * to the list, sets FIELD numbers or a selection on the PlotState, and Compute fills that state's
 * point arrays, data range and legend lists. Points count from 1, leaving slot 0 unused. Marks
 * come from a combined code, from a value's slot in a list, or from two separate FIELDS. The state
 * lives on between calls, so some tests compute twice to see what is renewed.
 */
#include "plot/points.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plot/codes.h"
#include "plot/plot_test_data.h"

namespace geo {
namespace {

using test::Axes;
using test::Row;

// FIELDS 1 NAME, 2 CODE, 3 TYPE; elements 1 SiO2, 2 Al2O3, 3 CaO.
constexpr const char* kHeader = ".NAME\t.CODE\t.TYPE\tSiO2\tAl2O3\tCaO";

struct XYFixture : testing::Test {
  Axes axes{kHeader};
  SampleList list;
  std::unique_ptr<PlotState> plot = std::make_unique<PlotState>();
  XYFixture() {
    axes.Single(0, 1);
    axes.Single(1, 2);
    axes.Single(2, 3);
  }
  // The defaults are all positive, so a sample passes the value checks unless a test gives other
  // numbers. Row cuts each text to 7 characters.
  SampleNode* Add(const std::string& name, const std::string& code, const std::string& type, float x = 10,
                  float y = 20, float z = 30) {
    return list.Append(Row({name, code, type}, {x, y, z}));
  }
  // Takes the axis inputs afresh on each call, so changing zeroOk or inputMode between calls has
  // effect. Settings such as pointLimit stay in plot.
  std::uint32_t Compute(bool triangle = false, bool autoSymbols = false, bool csFromOneField = false) {
    return ComputeXYPoints(*plot, list.head, axes.Inputs(), triangle,
                           {.codes = csFromOneField, .automatic = autoSymbols});
  }
  // Colour and symbol of the point labelled name; {0, 0} when there is none.
  ColourSymbol PointOf(std::string_view name, std::uint32_t count) const {
    for (std::size_t k = 1; k <= count; ++k)
      if (plot->pointLabel[k].view() == name) return {plot->pointColour[k], plot->pointSymbol[k]};
    return {};
  }
};

TEST_F(XYFixture, CodeModeColourAndSymbolFromOneField) {
  struct Case {
    const char* code;
    std::uint8_t colour;
    std::uint8_t symbol;  // 0: not plotted
  };
  // The first letter gives the colour and the next two the symbol, in either case: bce is B,
  // colour 1, and CE, symbol 6. A sample is drawn only when both parts are known, so XSF fails on
  // its colour and YZZ on its symbol.
  const Case cases[] = {
      {"RSF", 2, 1}, {"R", 0, 0}, {"XSF", 0, 0}, {"bce", 1, 6}, {"G_P", 3, 25}, {"o_x", 8, 30}, {"YZZ", 0, 0},
  };
  std::size_t i = 0;
  for (const Case& c : cases) {
    ++i;
    Add("S" + std::to_string(i), c.code, "t" + std::to_string(i));
  }
  Add("S99", "rsf", "again");  // the same code in another letter case: one legend entry
  plot->codeField = 2;
  plot->codeLabelField = 3;
  plot->codeValues = "OLD....";
  const std::uint32_t count = Compute(false, false, true);
  EXPECT_EQ(count, 5);
  i = 0;
  for (const Case& c : cases) {
    const ColourSymbol cs = PointOf("S" + std::to_string(++i), count);
    EXPECT_EQ(cs.colour, c.symbol == 0 ? 0 : c.colour) << c.code;
    EXPECT_EQ(cs.symbol, c.symbol) << c.code;
  }
  // Every value with a colour letter names a legend entry, also one without a symbol.
  EXPECT_EQ(plot->codeValues, "RSF....R......bce....G_P....o_x....YZZ....");
  // Label n belongs to value n. XSF adds no value, so t3 is absent, and the repeated rsf leaves
  // the first label, t1, in place.
  EXPECT_EQ(plot->codeLabels, "t1.....t2.....t4.....t5.....t6.....t7.....");
  EXPECT_TRUE(plot->colourValues.empty());
  EXPECT_TRUE(plot->symbolValues.empty());
}

TEST_F(XYFixture, CodeModeNeedsACodeField) {
  Add("A", "RSF", "x");
  plot->codeField = 0;
  plot->codeValues = "KEPT...";
  const std::uint32_t count = Compute(false, false, true);
  ASSERT_EQ(count, 1);
  // Not code mode: the separate FIELDS rule with neither FIELD, red filled squares.
  EXPECT_EQ(plot->pointColour[1], 2);
  EXPECT_EQ(plot->pointSymbol[1], 1);
  EXPECT_EQ(plot->codeValues, "KEPT...");
}

TEST_F(XYFixture, AutomaticModeBySlot) {
  std::string autoValues;
  // Slots are 7 characters wide, so each value is padded before joining; an unpadded V1 would
  // shift all that follow.
  for (int v = 1; v <= 41; ++v) {
    std::string t = "V" + std::to_string(v);
    t.resize(7, '.');
    autoValues += t;
  }
  plot->autoField = 3;
  plot->autoValues = autoValues;
  struct Case {
    const char* value;
    std::uint8_t colour;
    std::uint8_t symbol;
  };
  // For slot v the colour is v mod 8 + 1 and the symbol 4 x (v / 8) + 1 in whole numbers: V15
  // gives 8 and 5, V39 gives 8 and 17. Slots 40 and 41 are not drawn. A value not in the list is
  // marked as slot 0 would be, colour 1 and symbol 1, and letter case is ignored.
  const Case cases[] = {
      {"V1", 2, 1}, {"V7", 8, 1}, {"V8", 1, 5}, {"V15", 8, 5}, {"V16", 1, 9}, {"V39", 8, 17},
      {"V40", 0, 0}, {"V41", 0, 0}, {"other", 1, 1}, {"v2", 3, 1},
  };
  std::size_t i = 0;
  for (const Case& c : cases) Add("S" + std::to_string(++i), "", c.value);
  const std::uint32_t count = Compute(false, true, false);
  EXPECT_EQ(count, 8);
  i = 0;
  for (const Case& c : cases) {
    const ColourSymbol cs = PointOf("S" + std::to_string(++i), count);
    EXPECT_EQ(cs.colour, c.colour) << c.value;
    EXPECT_EQ(cs.symbol, c.symbol) << c.value;
  }
  EXPECT_TRUE(plot->codeLabels.empty());
}

TEST_F(XYFixture, SeparateFieldsForSymbolAndColour) {
  Add("A", "CE", "G");
  Add("B", "ce", "r");
  Add("C", "ZZ", "G");  // no such symbol
  Add("D", "SF", "Q");  // no such colour
  Add("E", "_P", "L");
  plot->symbolField = 2;
  plot->symbolLabelField = 1;
  plot->colourField = 3;
  plot->colourLabelField = 1;
  const std::uint32_t count = Compute();
  EXPECT_EQ(count, 3);
  EXPECT_EQ(PointOf("A", count).colour, 3);
  EXPECT_EQ(PointOf("A", count).symbol, 6);
  EXPECT_EQ(PointOf("B", count).colour, 2);
  EXPECT_EQ(PointOf("B", count).symbol, 6);
  EXPECT_EQ(PointOf("E", count).colour, 5);
  EXPECT_EQ(PointOf("E", count).symbol, 25);
  // Legend values come from every sample whose own part is recognised.
  EXPECT_EQ(plot->symbolValues, "CE.....SF....._P.....");
  // D is not drawn, yet its SF has an entry and a label. Values differing only in case share the
  // entry of the first, so ce adds nothing.
  EXPECT_EQ(plot->symbolLabels, "A......D......E......");
  EXPECT_EQ(plot->colourValues, "G......r......L......");
  EXPECT_EQ(plot->colourLabels, "A......B......E......");
}

TEST_F(XYFixture, SeparateModeWithoutFieldsIsRedSquares) {
  Add("A", "x", "y");
  ASSERT_EQ(Compute(), 1);
  EXPECT_EQ(plot->pointColour[1], 2);
  EXPECT_EQ(plot->pointSymbol[1], 1);
  EXPECT_FLOAT_EQ(plot->pointXY[1][0], 10);
  EXPECT_FLOAT_EQ(plot->pointXY[1][1], 20);
}

// Each value becomes its share of x + y + z: D has 1 / 4, so 25. A sum of zero gives no point,
// whether all values are 0 or they cancel as 1 + 1 - 2.
TEST_F(XYFixture, TrianglePercentages) {
  Add("A", "", "", 20, 30, 50);
  Add("B", "", "", 0, 0, 0);
  Add("C", "", "", 1, 1, -2);
  Add("D", "", "", 1, 1, 2);
  ASSERT_EQ(Compute(true), 2);
  EXPECT_EQ(plot->pointLabel[1].view(), "A");
  EXPECT_FLOAT_EQ(plot->pointXY[1][0], 20);
  EXPECT_FLOAT_EQ(plot->pointXY[1][1], 30);
  EXPECT_EQ(plot->pointLabel[2].view(), "D");
  EXPECT_FLOAT_EQ(plot->pointXY[2][0], 25);
  EXPECT_FLOAT_EQ(plot->pointXY[2][1], 25);
  // The range is that of the percentages; D's raw X of 1 does not enter it.
  EXPECT_FLOAT_EQ(plot->dataMin[0], 20);
  EXPECT_FLOAT_EQ(plot->dataMax[1], 30);
}

TEST_F(XYFixture, EightHundredPointsButTheWholeRange) {
  for (int i = 1; i <= 1000; ++i) Add("S", "", "", static_cast<float>(i), static_cast<float>(2 * i));
  EXPECT_EQ(Compute(), 800);
  EXPECT_FLOAT_EQ(plot->pointXY[800][0], 800);
  EXPECT_FLOAT_EQ(plot->dataMin[0], 1);
  EXPECT_FLOAT_EQ(plot->dataMin[1], 2);
  EXPECT_FLOAT_EQ(plot->dataMax[0], 1000);
  EXPECT_FLOAT_EQ(plot->dataMax[1], 2000);
}

// The points beyond the limit are counted; with every point allowed the arrays grow to
// hold them all, and the next point set gives the memory back.
TEST_F(XYFixture, EveryPointWhenTheLimitAllowsAndTheOthersCounted) {
  for (int i = 1; i <= 3978; ++i) Add("S" + std::to_string(i), "", "", static_cast<float>(i), 1);
  EXPECT_EQ(Compute(), 800u);
  EXPECT_EQ(plot->pointsLeftOut, 3178u);
  EXPECT_EQ(plot->pointXY.size(), 801u);
  plot->pointLimit = kEveryPoint;
  ASSERT_EQ(Compute(true), 3978u);
  EXPECT_EQ(plot->pointsLeftOut, 0u);
  // The arrays may hold more than is needed, so only a lower bound is asserted, and before slot
  // 3978 is read.
  ASSERT_GE(plot->pointXY.size(), 3979u);
  EXPECT_EQ(plot->pointLabel[3978].view(), "S3978");
  EXPECT_EQ(plot->pointSymbol[3978], 1);
  EXPECT_EQ(plot->pointColour[3978], 2);
  EXPECT_EQ(StoredPoints(*plot, 1u << 20), plot->pointXY.size() - 1);
  plot->pointLimit = kMaxPoints;
  list.Clear();
  Add("A", "", "");
  ASSERT_EQ(Compute(), 1u);
  EXPECT_EQ(plot->pointXY.size(), 801u);
  // Size alone would not show that the memory was released, as a vector can shrink and keep its
  // capacity.
  EXPECT_EQ(plot->pointXY.capacity(), 801u);
}

TEST_F(XYFixture, LabelsAreCleaned) {
  Add("_12", "", "");
  Add("basalt", "", "");
  Add("0", "", "");
  plot->labelField = 1;
  ASSERT_EQ(Compute(), 3);
  EXPECT_EQ(plot->pointLabel[1].view(), "12");
  EXPECT_EQ(plot->pointLabel[2].view(), "basalt");
  // A bare 0 is shown as an underscore, while _12 loses its leading one.
  EXPECT_EQ(plot->pointLabel[3].view(), "_");
}

// Granite starts with G, a valid colour letter, so only the selection keeps it out of the legend.
// Letter case is ignored, so A and C both pass.
TEST_F(XYFixture, SelectionLeavesOutPointsAndLegendValues) {
  Add("A", "", "basalt");
  Add("B", "", "granite");
  Add("C", "", "BASALT");
  plot->selectionField = 3;
  plot->selectionValues = "BASALT.ANDESIT";
  plot->colourField = 3;
  const std::uint32_t count = Compute();
  EXPECT_EQ(count, 2);
  EXPECT_EQ(plot->pointLabel[1].view(), "A");
  EXPECT_EQ(plot->pointLabel[2].view(), "C");
  EXPECT_EQ(plot->colourValues, "basalt.");
  EXPECT_EQ(PointOf("A", count).colour, 1);  // B of basalt
}

// Each point keeps the sample it comes from, by the order the samples were read in: a
// sample left out shifts the points, not the samples they name, and so does an order
// changed by re-linking.
TEST_F(XYFixture, EachPointKnowsItsSample) {
  Add("A", "", "basalt");
  Add("B", "", "granite");
  SampleNode* c = Add("C", "", "basalt");
  plot->selectionField = 3;
  plot->selectionValues = "BASALT.";
  ASSERT_EQ(Compute(), 2);
  EXPECT_EQ(plot->pointSample[1], 1u);
  EXPECT_EQ(plot->pointSample[2], 3u);
  // pointSample counts from 1 and NodeAt from 0, hence the minus 1.
  EXPECT_EQ(list.NodeAt(plot->pointSample[2] - 1), c);
  // C first in the list now.
  list.tail = c->prev;
  list.tail->next = nullptr;
  // The new tail was taken from c->prev, so that had to happen before the link is cleared here.
  c->prev = nullptr;
  c->next = list.head;
  list.head->prev = c;
  list.head = c;
  ASSERT_EQ(Compute(true), 2);
  EXPECT_EQ(plot->pointLabel[1].view(), "C");
  EXPECT_EQ(plot->pointSample[1], 3u);
  EXPECT_EQ(plot->pointSample[2], 1u);
  EXPECT_EQ(plot->pointSample[3], 0u);
}

TEST_F(XYFixture, InvalidSamplesAndMissingSecondValues) {
  axes.zeroOk = false;
  Add("A", "", "", 10, 20);
  Add("B", "", "", 500, -1);  // missing Y: rejected with zeroOk off, range untouched
  Add("C", "", "", 0, 40);
  ASSERT_EQ(Compute(), 1);
  // C is refused too, for its X of 0, and B's X of 500 must not have widened the range.
  EXPECT_FLOAT_EQ(plot->dataMax[0], 10);

  axes.zeroOk = true;
  axes.inputMode = InputMode::separateXY;
  // B becomes the only sample with second values, so A and C give no point. Its X still comes from
  // its own column 1, while Y comes from column 2 of the second values instead of its own -1.
  list.SetSecondValues(*list.head->next, list.head->next->row.values);
  list.head->next->secondValues.data()[2] = 7;
  ASSERT_EQ(Compute(), 1);
  EXPECT_EQ(plot->pointLabel[1].view(), "B");
  EXPECT_FLOAT_EQ(plot->pointXY[1][0], 500);
  EXPECT_FLOAT_EQ(plot->pointXY[1][1], 7);
}

// The second set has one point, so slots 2 to 5 must not keep marks, labels or coordinates of the
// first.
TEST_F(XYFixture, PointsOfAnEarlierSetAreCleared) {
  for (int i = 0; i < 5; ++i) Add("A", "", "");
  ASSERT_EQ(Compute(), 5);
  list.Clear();
  Add("B", "", "");
  ASSERT_EQ(Compute(), 1);
  EXPECT_EQ(plot->pointLabel[2].view(), "");
  EXPECT_EQ(plot->pointSymbol[5], 0);
  EXPECT_EQ(plot->pointColour[5], 0);
  EXPECT_FLOAT_EQ(plot->pointXY[5][0], 0);
}

TEST(AddLegendValue, AtMostThirtyFiveValues) {
  SlotList values;
  SlotList labels;
  for (int i = 1; i <= 40; ++i) {
    const SampleRow row = Row({"n" + std::to_string(i)}, {});
    AddLegendValue(1, "v" + std::to_string(i) + ".....", values, labels, row);
  }
  // 35 slots of 7 characters make 245, and entry 35 starts at 34 x 7 = 238. From v10 on the value
  // text has 8 characters and is cut to fit its slot.
  EXPECT_EQ(values.size(), 245u);
  EXPECT_EQ(labels.size(), 245u);
  EXPECT_EQ(labels.Text().substr(238), "n35....");
  // A FIELD number past the capacity names the entry with an empty label.
  SlotList v2;
  SlotList l2;
  AddLegendValue(200, "x", v2, l2, Row({"n"}, {}));
  EXPECT_EQ(v2, "x......");
  EXPECT_EQ(l2, ".......");
}

// The whole-data reading keeps a FIELD's values whole and draws every sample: values past
// the classic slots of the automatic marks start the marks again rather than go undrawn,
// and legend values are pushed whole.
TEST(AutomaticMarks, WholeValuesPastTheClassicSlotsAreMarked) {
  PlotState plot;
  SetWholeTexts(plot, true);
  plot.autoField = 1;
  // These values share their first seven characters, so they can be told apart only when kept and
  // compared whole.
  for (int i = 1; i <= 100; ++i) plot.autoValues.Add("rock type number " + std::to_string(i));
  SampleRow row;
  row.fields[1] = Text("rock type number 85");
  const ColourSymbol far = AutoColourSymbol(plot, row);
  EXPECT_GT(far.colour, 0);
  EXPECT_GT(far.symbol, 0);
  row.fields[1] = Text("rock type number 1");
  const ColourSymbol first = AutoColourSymbol(plot, row);
  EXPECT_EQ(first.colour, AutoColour(1));
  EXPECT_EQ(first.symbol, AutoSymbol(1));
  // A classic list draws none past its slots.
  EXPECT_EQ(AutoColour(85), 0);

  row.fields[2] = Text("a label longer than seven");
  AddLegendValue(2, "a value longer than seven", plot.colourValues, plot.colourLabels, row);
  EXPECT_EQ(plot.colourValues.At(1), "a value longer than seven");
  EXPECT_EQ(plot.colourLabels.At(1), "a label longer than seven");
  EXPECT_EQ(plot.colourValues.Find("a value longer than seven"), 1);
  EXPECT_EQ(plot.colourValues.Find("A VALUE LONGER THAN SEVEN"), 0);  // whole values match exactly
}

TEST(Codes, LookupsAndWrapping) {
  EXPECT_EQ(ColourFromLetter('r'), 2);
  EXPECT_EQ(ColourFromLetter('O'), 8);
  EXPECT_EQ(ColourFromLetter('X'), 0);
  // Colours repeat in eights: 9 is 1, 10 is 2 and 16 is 8, the letter O. 0 stays 0 and is not
  // wrapped to a colour.
  EXPECT_EQ(NormaliseColour(9), 1);
  EXPECT_EQ(NormaliseColour(10), 2);
  EXPECT_EQ(NormaliseColour(0), 0);
  EXPECT_EQ(ColourLetter(16), 'O');
  EXPECT_EQ(SymbolFromCode("sf"), 1);
  EXPECT_EQ(SymbolFromCode("_P"), 25);
  EXPECT_EQ(SymbolFromCode("_x"), 30);
  EXPECT_EQ(SymbolFromCode("UE....."), 34);
  EXPECT_EQ(SymbolFromCode("S"), 0);
  EXPECT_EQ(SymbolFromCode("S."), 0);
  EXPECT_EQ(SymbolName(26), "XF");
  EXPECT_EQ(SymbolShape(25), '_');
  EXPECT_EQ(SymbolFill(25), 'P');
  EXPECT_EQ(SymbolName(0), "");
  EXPECT_EQ(SymbolName(35), "");
  // The sequence starts over after 24 series, so series 25 takes symbol 1 again.
  EXPECT_EQ(SpiderSymbol(1), 1);
  EXPECT_EQ(SpiderSymbol(12), 31);
  EXPECT_EQ(SpiderSymbol(13), 2);
  EXPECT_EQ(SpiderSymbol(24), 32);
  EXPECT_EQ(SpiderSymbol(25), 1);
  // Colour 2 is red, so red sits in the lowest byte of a colour value and blue in the highest.
  EXPECT_EQ(ColourValues[2], 0x0000FF);
  EXPECT_EQ(ColourValues[5], 0xFF0000);
}

}  // namespace
}  // namespace geo
