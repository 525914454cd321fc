/*
 * Checks the reading of normalisation blocks, the turning of samples into spider diagram points,
 * the filling of gaps and the values of the shipped normalisation file. SpiderFixture holds the
 * data header, the sample list and the plot and spider states that the calls share. Load has to
 * come before Batch, which divides by the normalisers and follows the column map that Load leaves
 * in the spider state. A SampleCursor carries the place in the list from one batch to the next.
 * FillSpiderGaps is tested on plain arrays, and the shipped file is compared with reference tables
 * kept beside the project.
 */
#include "plot/spider.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "plot/codes.h"
#include "support/shared_data.h"
#include "plot/plot_test_data.h"

namespace geo {
namespace {

using test::Axes;
using test::Row;

const std::string kFixtures = GEODRAW_FIXTURE_DIR;
const std::string kSmall = kFixtures + "/plot_spider_small.txt";
const std::string kShipped = std::string(GEODRAW_RESOURCE_DIR) + "/_spiders.txt";

TEST(ListSpiderNormalisations, NamesOfTheBlocks) {
  EXPECT_EQ(ListSpiderNormalisations(kSmall),
            (std::vector<std::string>{"Test set A (made up)", "Test set B, lower-case REE"}));
  // The list ends at an empty line.
  EXPECT_EQ(ListSpiderNormalisations(kFixtures + "/plot_spider_gap.txt"), std::vector<std::string>{"First"});
  // The end line of a block may be missing at the end of the file; the block is listed all the
  // same.
  EXPECT_EQ(ListSpiderNormalisations(kFixtures + "/plot_spider_noend.txt"),
            std::vector<std::string>{"Only block"});
  // An empty file and a missing one both give an empty list, so a caller cannot tell them apart by
  // the result.
  EXPECT_TRUE(ListSpiderNormalisations(kFixtures + "/plot_spider_empty.txt").empty());
  EXPECT_TRUE(ListSpiderNormalisations(kFixtures + "/no_such_spiders.txt").empty());
}

// A small data set and the states that loading and computing share. The columns count from 1: La
// 1, Ce 2, Yb 3, TiO2 4. Nb is left out so that a normaliser without a column can be tested.
struct SpiderFixture : testing::Test {
  // No Nb column; TiO2 in weight percent.
  Axes axes{".NAME\t.CODE\tLa\tCe\tYb\tTiO2"};
  SampleList list;
  std::unique_ptr<PlotState> plot = std::make_unique<PlotState>();
  SpiderState spider;
  Rec_Atom work;
  std::string name;
  PresentFlags flags = AllFlags();

  static PresentFlags AllFlags() {
    PresentFlags f{};
    f.fill(true);
    return f;
  }
  bool Load(const std::string& file, int i) {
    return LoadSpiderNormalisation(file, i, axes.header, work, spider, *plot, name);
  }
  // Sample i: La = i, Ce = 2i, Yb = i / 2.
  void AddSamples(int count, const std::string& code = "") {
    for (int i = 1; i <= count; ++i) {
      const float v = static_cast<float>(i);
      // The texts go to fields 1 and 2, the name and the code; the numbers follow the column order
      // of the header. TiO2 is 0, which counts as missing, so a sample gives at most three points.
      list.Append(Row({"S" + std::to_string(i), code}, {v, 2 * v, v / 2, 0}));
    }
  }
  // The points of a batch replace those of the batch before, from index 1 on, while the cursor
  // moves forward. Results must therefore be read before the next call.
  SpiderBatch Batch(SampleCursor& cursor, bool codes = false, bool autoSymbols = false) {
    return ComputeSpiderPoints(*plot, spider, cursor, axes.Inputs(), {.codes = codes, .automatic = autoSymbols},
                               flags);
  }
};

TEST_F(SpiderFixture, LoadMapsTheElementsOfTheDataSet) {
  // Both fields start at values other than those expected after loading, so the checks below can
  // see that Load sets them again to 0 and 1.
  plot->selectionField = 3;
  plot->labelField = 2;
  ASSERT_TRUE(Load(kSmall, 1));
  EXPECT_EQ(name, "Test set A (made up)");
  EXPECT_EQ(spider.normLabel.view(), "NORM-A.");
  EXPECT_EQ(spider.normHeader.elementCount, 4);
  const float values[] = {2, 1, 4, 0.5f};  // Nb is 0 in the file: it keeps 1
  // The map goes from a position in the block to a column of the data set, and 0 means no such
  // column. Position 3 is Ce, which is data column 2; position 2 is Nb, which the data set lacks.
  const std::uint8_t map[] = {1, 0, 2, 3};
  const char* names[] = {"La", "Nb", "Ce", "Yb"};
  for (std::size_t b = 1; b <= 4; ++b) {
    EXPECT_FLOAT_EQ(spider.normValues[b], values[b - 1]);
    EXPECT_EQ(spider.spiderMap[b], map[b - 1]);
    EXPECT_EQ(spider.normHeader.elementNames[b].view(), names[b - 1]);
  }
  // Positions past the last element of the block get the normaliser 1 and map to themselves.
  EXPECT_FLOAT_EQ(spider.normValues[5], 1.0f);
  EXPECT_EQ(spider.spiderMap[5], 5);
  EXPECT_FALSE(spider.fillGaps);
  EXPECT_EQ(plot->selectionField, 0);
  EXPECT_EQ(plot->labelField, 1);
  // The elements stand on a linear x axis from 0, the element at position b at x = b - 1, and the
  // normalised values on a logarithmic y axis.
  EXPECT_FALSE(plot->logScale[0]);
  EXPECT_TRUE(plot->logScale[1]);
  EXPECT_FLOAT_EQ(plot->dataMin[0], 0);
  EXPECT_FLOAT_EQ(plot->axisMax[0], 4);
}

TEST_F(SpiderFixture, SecondBlockLowerCaseCodesFillGaps) {
  ASSERT_TRUE(Load(kSmall, 2));
  EXPECT_EQ(name, "Test set B, lower-case REE");
  EXPECT_TRUE(spider.fillGaps);
  EXPECT_FLOAT_EQ(spider.normValues[1], 1);
  EXPECT_FLOAT_EQ(spider.normValues[2], 1);  // n.d.
  EXPECT_FLOAT_EQ(spider.normValues[5], 5);
  EXPECT_EQ(spider.spiderMap[2], 2);  // ce finds Ce whatever its case
  EXPECT_EQ(spider.spiderMap[3], 0);
}

TEST_F(SpiderFixture, LastBlockWithoutEndLineKeepsItsValues) {
  // The values are stored even though no end line follows them to close the block.
  ASSERT_TRUE(Load(kFixtures + "/plot_spider_noend.txt", 1));
  EXPECT_FLOAT_EQ(spider.normValues[1], 3);
  EXPECT_FLOAT_EQ(spider.normValues[2], 7);
  EXPECT_EQ(spider.normLabel.view(), "LAST...");
}

// A normalisation file saved as UTF-8: the byte-order mark is no part of the first name,
// and the two-byte section sign ends the list of names.
TEST_F(SpiderFixture, FileSavedAsUtf8) {
  const std::string utf8 = kFixtures + "/plot_spider_utf8.txt";
  EXPECT_EQ(ListSpiderNormalisations(utf8), std::vector<std::string>{"Test set A (made up)"});
  ASSERT_TRUE(Load(utf8, 1));
  EXPECT_EQ(name, "Test set A (made up)");
  EXPECT_EQ(spider.normLabel.view(), "NORM-A.");
  EXPECT_FLOAT_EQ(spider.normValues[1], 2);
  EXPECT_FLOAT_EQ(spider.normValues[4], 0.5f);
}

TEST_F(SpiderFixture, MissingFileOrBlockChangesNothingHarmful) {
  spider.normLabel = Text7("KEEP");
  EXPECT_FALSE(Load(kFixtures + "/no_such_spiders.txt", 1));
  // Blocks count from 1, so 0 is refused like a missing file, and the label set before stays.
  EXPECT_FALSE(Load(kSmall, 0));
  EXPECT_EQ(spider.normLabel.view(), "KEEP");
  // A block past the end of the file has no elements and no values.
  EXPECT_TRUE(Load(kSmall, 7));
  // Load returns true here, so the result alone does not say that a block was found; the element
  // count of 0 does.
  EXPECT_EQ(spider.normHeader.elementCount, 0);
  EXPECT_TRUE(Load(kFixtures + "/plot_spider_empty.txt", 1));
  EXPECT_EQ(spider.normHeader.elementCount, 0);
  // Every normaliser is 1 and not 0, so a division by it stays defined and leaves the value as it
  // is.
  for (std::size_t b = 1; b <= 60; ++b) EXPECT_FLOAT_EQ(spider.normValues[b], 1.0f);
}

TEST_F(SpiderFixture, BatchesOfTwelveSamples) {
  AddSamples(30);
  ASSERT_TRUE(Load(kSmall, 1));
  SampleCursor cursor(list);
  SpiderBatch b = Batch(cursor);
  EXPECT_EQ(b.legendCount, 12);
  // Twelve samples times three points; Nb at position 2 gives none and leaves its place on the x
  // axis free.
  ASSERT_EQ(b.pointCount, 36);  // La, Ce and Yb; the data set has no Nb
  // Sample 1: La 1 / 2 at x 0, Ce 2 / 4 at x 2, Yb 0.5 / 0.5 at x 3.
  EXPECT_FLOAT_EQ(plot->pointXY[1][0], 0);
  EXPECT_FLOAT_EQ(plot->pointXY[1][1], 0.5f);
  EXPECT_FLOAT_EQ(plot->pointXY[2][0], 2);
  EXPECT_FLOAT_EQ(plot->pointXY[2][1], 0.5f);
  EXPECT_FLOAT_EQ(plot->pointXY[3][0], 3);
  EXPECT_FLOAT_EQ(plot->pointXY[3][1], 1);
  EXPECT_EQ(plot->pointColour[1], 1);
  EXPECT_EQ(plot->pointSymbol[1], 1);
  EXPECT_EQ(plot->pointColour[4], 2);
  EXPECT_EQ(plot->pointSymbol[4], 5);
  // Point 34 is the first of sample 12, as 11 samples of three points come before it: 11 * 3 + 1 =
  // 34.
  EXPECT_EQ(plot->pointColour[34], 4);  // sample 12
  EXPECT_EQ(plot->pointSymbol[34], SpiderSymbols[12]);
  EXPECT_TRUE(plot->pointLabel[1].empty());
  // Three points a sample, each naming its sample.
  for (std::size_t k = 1; k <= 36; ++k) EXPECT_EQ(plot->pointSample[k], (k - 1) / 3 + 1) << k;
  EXPECT_EQ(spider.seriesNames[1].view(), "S1");
  EXPECT_EQ(spider.seriesNames[12].view(), "S12");
  EXPECT_FLOAT_EQ(plot->dataMin[1], 0);
  // The highest value is Yb of sample 12: 12 / 2 = 6 ppm, divided by 0.5, gives 12. La and Ce of
  // that sample both give 6.
  EXPECT_FLOAT_EQ(plot->dataMax[1], 12);

  b = Batch(cursor);
  EXPECT_EQ(b.legendCount, 12);
  // The sample number of a point counts through the whole list, while the series names start again
  // at 1 in every batch.
  EXPECT_EQ(plot->pointSample[1], 13u);
  EXPECT_EQ(spider.seriesNames[1].view(), "S13");
  EXPECT_FLOAT_EQ(plot->dataMax[1], 24);
  b = Batch(cursor);
  // Two batches took 24 of the 30 samples, so 6 are left, with 18 points.
  EXPECT_EQ(b.legendCount, 6);
  EXPECT_EQ(b.pointCount, 18);
  EXPECT_EQ(cursor, nullptr);
  // A call with the cursor at the end gives an empty batch, so a caller may go on until
  // legendCount is 0.
  b = Batch(cursor);
  EXPECT_EQ(b.legendCount, 0);
  EXPECT_EQ(b.pointCount, 0);
}

TEST_F(SpiderFixture, SamplesWithoutValuesAndUntickedElementsAreSkipped) {
  // No value of this sample is above 0, so it gives no point and must not use up a series name
  // either.
  list.Append(Row({"EMPTY"}, {0, -1, 0, 0}));
  AddSamples(2);
  ASSERT_TRUE(Load(kSmall, 1));
  // The flags go by position in the block (La, Nb, Ce, Yb), not by data column, where 3 would be
  // Yb.
  flags[3] = false;  // Ce off
  SampleCursor cursor(list);
  const SpiderBatch b = Batch(cursor);
  EXPECT_EQ(b.legendCount, 2);
  EXPECT_EQ(b.pointCount, 4);
  EXPECT_EQ(spider.seriesNames[1].view(), "S1");
  // The second point is Yb, still at x 3: leaving out Ce does not move the elements after it.
  EXPECT_FLOAT_EQ(plot->pointXY[2][0], 3);
}

TEST_F(SpiderFixture, FieldColoursFillUpToEightHundredPoints) {
  AddSamples(300, "RSF");
  ASSERT_TRUE(Load(kSmall, 1));
  plot->codeField = 2;
  SampleCursor cursor(list);
  const SpiderBatch b = Batch(cursor, true);
  // 300 samples would give 900 points. 266 samples fill 798, the 267th adds two more, and there
  // the batch stops.
  EXPECT_EQ(b.pointCount, 800);
  // 267 samples were taken; the 8-bit count stops at its top instead of wrapping round.
  EXPECT_EQ(b.legendCount, 255);
  EXPECT_EQ(plot->pointColour[800], 2);
  EXPECT_EQ(plot->pointSymbol[800], 1);
  ASSERT_NE(cursor, nullptr);
  // The cursor rests on the first sample not taken. The 267th counts as taken although its last
  // point did not fit.
  EXPECT_EQ(cursor->row.fields[1].view(), "S268...");
  // The 267th sample had one point past the 800th.
  EXPECT_EQ(plot->pointsLeftOut, 1u);
}

TEST_F(SpiderFixture, FieldColoursTakeEverySampleWhenTheLimitAllows) {
  AddSamples(300, "RSF");
  ASSERT_TRUE(Load(kSmall, 1));
  plot->codeField = 2;
  // With this limit the stop at 800 falls away, and one batch takes all 300 samples with three
  // points each.
  plot->pointLimit = kEveryPoint;
  SampleCursor cursor(list);
  const SpiderBatch b = Batch(cursor, true);
  EXPECT_EQ(b.pointCount, 900u);
  EXPECT_EQ(plot->pointsLeftOut, 0u);
  EXPECT_TRUE(cursor.AtEnd());
}

TEST_F(SpiderFixture, OxideColumnsAreNormalisedAsElementPpm) {
  const std::string file = testing::TempDir() + "plot_spider_ti.txt";
  {
    std::ofstream out(file, std::ios::binary);
    // A block is a name line, a header line, a line with a label and the values, and an end line
    // with the section sign, written here as the single byte 0xA7.
    out << "Ti only\r\n.NAME\tTi\r\nT\t6000\r\n\247\r\n";
  }
  list.Append(Row({"A"}, {0, 0, 0, 1.0f}));
  ASSERT_TRUE(Load(file, 1));
  // The block asks for Ti while the data set has TiO2 in percent. The oxide column is found for
  // the element, and its value converted before the division.
  EXPECT_EQ(spider.normHeader.elementNames[1].view(), "Ti");
  SampleCursor cursor(list);
  ASSERT_EQ(Batch(cursor).pointCount, 1);
  // 1 % TiO2 is 10000 x 47.88 / 79.88 ppm Ti.
  EXPECT_NEAR(plot->pointXY[1][1], 10000.0 * 47.88 / 79.88 / 6000, 0.002);
}

// L is the natural logarithm of value over normaliser. Only positions 6 and 8 are filled, on a
// straight line in L between the nearest present neighbours. With L = 1 at 4 and L = 4 at 10 the
// slope is 0.5 a position, so 6 gets 2 and 8 gets 3.
TEST(FillSpiderGaps, Cases) {
  struct Case {
    const char* what;
    std::map<int, double> logs;      // present positions and their L
    std::map<int, double> expected;  // L of every position afterwards
    int n;
  };
  const Case cases[] = {
      {"6 and 8 from 4 and 10", {{4, 1}, {10, 4}}, {{4, 1}, {6, 2}, {8, 3}, {10, 4}}, 12},
      {"8 between 6 and 10", {{6, 1}, {10, 2}}, {{6, 1}, {8, 1.5}, {10, 2}}, 12},
      {"6 and 8 from 2 and 10", {{2, 2}, {10, 6}}, {{2, 2}, {6, 4}, {8, 5}, {10, 6}}, 12},
      {"8 present: nothing filled", {{4, 1}, {8, 3}, {10, 4}}, {{4, 1}, {8, 3}, {10, 4}}, 12},
      {"no right neighbour", {{4, 1}, {6, 2}}, {{4, 1}, {6, 2}}, 12},
      {"values below their normaliser", {{4, -1}, {10, -4}}, {{4, -1}, {6, -2}, {8, -3}, {10, -4}}, 12},
      // A value equal to its normaliser (L = 0) is a value, not a gap.
      {"normalised value of exactly 1", {{4, 0}, {8, 0}, {10, 4}}, {{4, 0}, {8, 0}, {10, 4}}, 12},
      {"position 10 beyond n", {{4, 1}, {10, 4}}, {{4, 1}}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Values norm{};
    Values values{};
    // The normalisers change from one position to the next (3, 4, 2, 3 and so on), so an
    // interpolation of the bare values would not give the expected L.
    for (std::size_t k = 0; k <= 60; ++k) norm[k] = 2.0f + static_cast<float>(k % 3);
    // A missing value can be 0 or negative; both kinds are laid out here, negative at the even
    // positions that may be filled.
    for (std::size_t k = 1; k <= 60; ++k) values[k] = (k % 2 == 0) ? -1.0f : 0.0f;  // missing
    for (const auto& [k, l] : c.logs) {
      const auto ki = static_cast<std::size_t>(k);
      values[ki] = static_cast<float>(std::exp(l) * norm[ki]);
    }
    const Values before = values;
    FillSpiderGaps(c.n, norm, values);
    for (std::size_t k = 1; k <= 60; ++k) {
      const auto it = c.expected.find(static_cast<int>(k));
      if (it == c.expected.end()) {
        // Up to n, a position that stays missing comes back as 0, also where it was -1. Positions
        // beyond n are not touched, which the case with n = 9 checks for a real value at 10.
        EXPECT_EQ(values[k], k <= static_cast<std::size_t>(c.n) ? 0.0f : before[k]) << k;
      } else if (c.logs.count(static_cast<int>(k)) != 0) {
        // The comparison is exact: a present value sent through a logarithm and back could differ
        // in its last bits.
        EXPECT_EQ(values[k], before[k]) << k;  // present values come back unchanged
      } else {
        EXPECT_NEAR(std::log(values[k] / norm[k]), it->second, 1e-6) << k;
      }
    }
  }
}

// The reference values the shipped file is written from.
std::map<std::string, std::map<std::string, std::string>> ReferenceValues(const std::string& path) {
  std::map<std::string, std::map<std::string, std::string>> sets;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);  // column names
  while (std::getline(in, line)) {
    std::istringstream cells(line);
    std::string set, element, ppm;
    std::getline(cells, set, '\t');
    std::getline(cells, element, '\t');
    std::getline(cells, ppm, '\t');
    // Lines without a set name, blank ones among them, are skipped. The numbers stay text here and
    // are parsed only at the comparison.
    if (!set.empty()) sets[set][element] = ppm;
  }
  return sets;
}

TEST(ShippedSpiderFile, EveryNormalisationHasTheValuesOfItsSource) {
  // The reference data sit beside the project, not in it.
  GEODRAW_NEEDS_SHARED_DATA("normalisations/values.tsv");
  GEODRAW_NEEDS_SHARED_DATA("ree/oneill2016_ree.tsv");
  auto sets = ReferenceValues(test::SharedData("normalisations/values.tsv"));
  // O'Neill's chondrite sits beside them in a table of its own: element, ppm, ...
  {
    std::ifstream in(test::SharedData("ree/oneill2016_ree.tsv"));
    ASSERT_TRUE(in) << "O'Neill (2016) chondrite not found beside the reference values";
    std::string line;
    while (std::getline(in, line)) {
      // Blank lines, remarks and the line of column names hold no values; rfind with position 0
      // tests only the beginning of the line.
      if (line.empty() || line[0] == '#' || line.rfind("element", 0) == 0) continue;
      std::istringstream cells(line);
      std::string element, ppm;
      std::getline(cells, element, '\t');
      std::getline(cells, ppm, '\t');
      // A dash marks an element without a value. Leaving it out of the set also leaves it out of
      // the expected element count below.
      if (ppm != "-") sets["CI_ONeill2016"][element] = ppm;
    }
  }

  const std::vector<std::string> ree = {"La", "Ce", "Nd", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Yb", "Lu"};
  const std::vector<std::string> reeWithPrTm = {"La", "Ce", "Pr", "Nd", "Sm", "Eu", "Gd",
                                                "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu"};
  const std::vector<std::string> multi = {"Cs", "Rb", "Ba", "Th", "U",  "Nb", "Ta", "K",  "La", "Ce",
                                          "Pb", "Pr", "Sr", "P",  "Nd", "Zr", "Hf", "Sm", "Eu", "Ti",
                                          "Gd", "Tb", "Dy", "Y",  "Ho", "Er", "Tm", "Yb", "Lu"};
  struct Block {
    const char* name;
    const char* set;
    const std::vector<std::string>* order;
  };
  // The blocks stand in the order of the shipped file, since names and blocks are compared index
  // by index. One reference set may serve two blocks with different element lists.
  const Block blocks[] = {
      {"Chondrite CI, REE (Sun & McDonough 1989)", "CI_SunMcDonough1989", &ree},
      {"Chondrite, REE (Boynton 1984)", "Chondrite_Boynton1984", &ree},
      {"Chondrite CI (Sun & McDonough 1989)", "CI_SunMcDonough1989", &multi},
      {"Primitive mantle (Sun & McDonough 1989)", "PM_SunMcDonough1989_normalising", &multi},
      {"Primitive mantle (McDonough & Sun 1995)", "PM_McDonoughSun1995", &multi},
      {"N-MORB (Sun & McDonough 1989)", "NMORB_SunMcDonough1989", &multi},
      {"E-MORB (Sun & McDonough 1989)", "EMORB_SunMcDonough1989", &multi},
      {"OIB (Sun & McDonough 1989)", "OIB_SunMcDonough1989", &multi},
      {"Upper crust (Taylor & McLennan 1985)", "UCC_TaylorMcLennan1985", &multi},
      {"Upper crust (Rudnick & Gao 2003)", "UCC_RudnickGao2003", &multi},
      {"Chondrite CI, REE (O'Neill 2016)", "CI_ONeill2016", &reeWithPrTm},
  };
  const std::vector<std::string> names = ListSpiderNormalisations(kShipped);
  ASSERT_EQ(names.size(), std::size(blocks));

  // A data set holding every element of the sets in ppm, in its own order.
  std::string header = ".NAME";
  // The columns run in the reverse order of the blocks, so a map that only repeated the block
  // positions would be found out.
  for (auto it = multi.rbegin(); it != multi.rend(); ++it) header += "\t" + *it;
  const Forme data = test::HeaderOf(header);

  for (std::size_t i = 0; i < names.size(); ++i) {
    const Block& block = blocks[i];
    SCOPED_TRACE(block.name);
    EXPECT_EQ(names[i], block.name);
    SpiderState spider;
    auto plot = std::make_unique<PlotState>();
    Rec_Atom work;
    std::string name;
    ASSERT_TRUE(LoadSpiderNormalisation(kShipped, static_cast<int>(i + 1), data, work, spider, *plot, name));
    EXPECT_EQ(name, block.name);
    // An unknown set name makes at() throw, where operator[] would quietly add an empty set.
    const auto& values = sets.at(block.set);
    std::vector<std::string> expected;
    for (const std::string& e : *block.order)
      if (values.count(e) != 0) expected.push_back(e);
    ASSERT_EQ(spider.normHeader.elementCount, expected.size());
    // Gaps are filled only for the list of 12 elements. There the positions 6 and 8 are Gd and Dy;
    // in the list with Pr and Tm they would be Eu and Tb.
    EXPECT_EQ(spider.fillGaps, block.order == &ree);
    for (std::size_t b = 1; b <= expected.size(); ++b) {
      const std::string& e = expected[b - 1];
      SCOPED_TRACE(e);
      const std::string& text = values.at(e);
      float v = 0;
      std::from_chars(text.data(), text.data() + text.size(), v);
      // Exact equality is meant: the reference text parsed straight to float must give the very
      // number that the loader stored.
      EXPECT_EQ(spider.normValues[b], v);
      // Every element is found in the data set, one-letter symbols included.
      const std::uint32_t column = spider.spiderMap[b];
      ASSERT_GT(column, 0);
      // A one-letter symbol is stored with a dot after it, so K is found as "K." in the block and
      // in the data header alike.
      std::string code = e.size() == 1 ? e + "." : e;
      EXPECT_EQ(spider.normHeader.elementNames[b].view(), code);
      EXPECT_EQ(data.elementNames[column].view(), code);
    }
  }
}

}  // namespace
}  // namespace geo
