// The default choice of columns over the small fixtures, and the header check of a file
// already in the program's format.
#include "import/analysis.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "import/import_test_support.h"

namespace geo {
namespace {

using testing_support::Fixture;
using testing_support::Lines;
using testing_support::RunImportOfFixture;

// Keeps the order of the plan, so comparing the result checks the order of the chosen columns as
// well as which ones they are.
std::vector<std::string> Names(const std::vector<PlanColumn>& list) {
  std::vector<std::string> names;
  for (const PlanColumn& p : list) names.push_back(p.name);
  return names;
}

// The footer is recognised by a record with text in its first cell only. From there on, records
// are counted in recordsAfterEnd and do not become samples.
TEST(Analysis, DataEndAtTheFooterBlock) {
  const auto run = RunImportOfFixture("import_footer.csv");
  EXPECT_EQ(run.analysis.rows, 2u);
  EXPECT_EQ(run.analysis.endPosition, 4u);
  EXPECT_EQ(run.analysis.endReason, "\"Abbreviations:\" has text in its first cell only");
  EXPECT_EQ(run.analysis.recordsAfterEnd, 4u);
  // Two lines come before the first sample, then the two samples and one closing line. A larger
  // count would mean that footer records had reached the data file.
  EXPECT_EQ(Lines(run.data).size(), 5u);
}

// The indices here count from 0 while the reasons count columns from 1: c[3] is the fourth column,
// and the "column 2" it repeats is c[1]. A repeat is left out of the plan whether or not its
// values agree; only the reason differs.
TEST(Analysis, RepeatedColumnsCountOnceOrTheLaterIsSkipped) {
  const auto run = RunImportOfFixture("import_repeats.csv");
  const auto& c = run.analysis.columns;
  EXPECT_EQ(Names(run.plan.elements), (std::vector<std::string>{"SiO2", "Rb"}));
  EXPECT_EQ(c[3].reason, "repeats column 2 (SIO2(WT%)) with the same values: counted once");
  EXPECT_EQ(c[4].reason, "repeats column 3 (RB(PPM)) with other values");
  EXPECT_EQ(c[5].reason, "repeats column 2 (SIO2(WT%)) with the same values: counted once");  // 50.10 is 50.1
}

// A column is converted only when its unit is certain, since a wrong guess would put false amounts
// into every later calculation. The mol% column is therefore skipped with a reason.
TEST(Analysis, UnitsAreConvertedOrTheColumnIsNotGuessed) {
  const auto run = RunImportOfFixture("import_units.csv");
  EXPECT_EQ(Names(run.plan.elements), (std::vector<std::string>{"SiO2", "TiO2", "MgO", "Co2", "Rb", "K.", "Ag"}));
  const auto& c = run.analysis.columns;
  EXPECT_EQ(c[1].split.method, "EMP (EPMA)");
  // With 1 wt% equal to 10,000 ppm, 1e-4 is the step from ppm to wt% and 1e4 the one from wt% to
  // ppm; 1e-3 is the step from ppb to ppm.
  EXPECT_DOUBLE_EQ(c[3].factor, 1e-4);
  EXPECT_DOUBLE_EQ(c[5].factor, 1e4);
  EXPECT_DOUBLE_EQ(c[6].factor, 1e-3);
  EXPECT_EQ(c[7].role, ColumnRole::skipped);
  EXPECT_EQ(c[7].reason, "unit mol% cannot be read with certainty as wt% or ppm: not guessed");
  // AGE names no element, but its first letters read as silver: it is not proposed, so
  // that the ages are never drawn or converted as Ag beside the real Ag column.
  EXPECT_EQ(c[9].role, ColumnRole::skipped);
  EXPECT_EQ(c[9].reason, "numeric column whose name would read as the element Ag: not proposed");
  const auto lines = Lines(run.data);
  EXPECT_EQ(lines[2], (std::vector<std::string>{"U-1", "50.12", "0.98", "7.5", "0.15", "12.5", "8300", "0.045"}));
  // Cells such as "n.d.", "<0.5" and "bdl" are carried over as text, not blanked or turned into 0.
  // The trailing zero of 51.40 also shows that this cell is not reformatted.
  EXPECT_EQ(lines[3], (std::vector<std::string>{"U-2", "51.40", "1.15", "6.9", "n.d.", "<0.5", "12000", "bdl"}));
}

// The plan is ordered first and cut afterwards: the oxides and LoI take places 0 to 11, the trace
// elements start with Cs at 12 and end with Lu at 35, and the 24 places left go to the columns
// with the most numbers.
TEST(Analysis, MoreThan60NumericColumnsAreOrderedAndCut) {
  const auto run = RunImportOfFixture("import_wide.csv");
  const auto names = Names(run.plan.elements);
  ASSERT_EQ(names.size(), 60u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 14),
            (std::vector<std::string>{"SiO2", "TiO2", "Al2O3", "Fe2O3", "FeO", "MnO", "MgO", "CaO", "Na2O", "K2O",
                                      "P2O5", "LoI", "Cs", "Rb"}));
  EXPECT_EQ(names[35], "Lu");  // the last trace element of the multi-element order
  std::size_t cut = 0;
  std::vector<std::string> notProposed;
  for (const ColumnInfo& c : run.analysis.columns) {
    // Searched as a part of the reason because the element named differs from column to column.
    // These columns are refused for their names, so they are not among the six cut by the limit of
    // 60.
    if (c.reason.find("would read as the element") != std::string::npos) notProposed.push_back(c.header);
    if (c.reason == "numeric column beyond the 60 element columns") {
      ++cut;
      EXPECT_EQ(c.numbers, 1u) << c.header;  // the rest goes by its count of numbers
    }
  }
  EXPECT_EQ(notProposed, (std::vector<std::string>{"AGE", "B_11"}));
  EXPECT_EQ(cut, 6u);
}

// The first megabyte reads as UTF-8 and a later byte does not: the analysis counts the
// table again as Windows-1252, so that the header and the texts met are read as such,
// and the writing pass reads the cells the same way. Both passes report their progress.
TEST(Analysis, ATableFoundToBeWindows1252LateIsReadAgainAsSuch) {
  // Keeps each report in the order it came. The text is copied into a string, since a string_view
  // does not own what it points to.
  struct Reports final : Progress {
    std::vector<std::pair<std::string, double>> seen;
    void Report(std::string_view work, double fraction) override { seen.emplace_back(work, fraction); }
  } reports;
  std::string text = "SAMPLE,\xC3\xA9TAT,SIO2\r\n";
  // Two megabytes of rows valid as UTF-8 put the last row well past the first megabyte. Its lone
  // E9 byte, followed by a comma, cannot be UTF-8.
  for (int i = 0; text.size() < (2u << 20); ++i) text += "S" + std::to_string(i) + ",\xC3\xA9,50.1\r\n";
  text += "LAST,\xE9,50.2\r\n";
  CsvSource source = testing_support::TextTable(text);
  AnalysisOptions options;
  options.progress = &reports;
  const TableAnalysis a = AnalyseTable(source, "late.csv", options);
  EXPECT_EQ(a.encoding, TextEncoding::windows1252);
  EXPECT_EQ(a.description, "comma-separated text, Windows-1252");
  EXPECT_EQ(a.columns[1].header, "\xC3\xA9TAT");
  // The bytes C3 A9 are one letter in UTF-8 but two characters in Windows-1252, where E9 is that
  // same letter. Finding both as separate texts shows that the early rows were read again too.
  EXPECT_EQ(a.columns[1].firstTexts, (std::vector<std::string>{"\xC3\xA9", "\xE9"}));
  EXPECT_TRUE(a.headerReplacements.empty());
  ASSERT_GE(reports.seen.size(), 4u);  // two passes of the analysis, each reading 1 MB at a time
  EXPECT_EQ(reports.seen.front().first, "Reading late.csv");
  EXPECT_EQ(reports.seen.back(), (std::pair<std::string, double>{"Reading late.csv", 1.0}));

  // Cleared so that the checks below see the reports of the writing pass alone.
  reports.seen.clear();
  std::ostringstream out;
  const ImportResult r = WriteImportedTable(source, a, DefaultPlan(a), out, &reports);
  EXPECT_EQ(r.rows, a.rows);
  EXPECT_NE(out.str().find("\r\nLAST\t\xE9\t50.2\t\r\n"), std::string::npos);
  EXPECT_NE(out.str().find("\r\nS0\t\xC3\xA9\t50.1\t\r\n"), std::string::npos);
  ASSERT_FALSE(reports.seen.empty());
  EXPECT_EQ(reports.seen.back(), (std::pair<std::string, double>{"Importing late.csv", 1.0}));
  // Writing is one pass, so its fraction must rise with every report. The analysis above reads the
  // table twice and is not held to this.
  for (std::size_t i = 1; i < reports.seen.size(); ++i) EXPECT_GT(reports.seen[i].second, reports.seen[i - 1].second);
}

TEST(Analysis, DecimalCommasWithSemicolons) {
  const auto run = RunImportOfFixture("import_decimal_comma.csv");
  // The semicolon separates the cells, which leaves the comma free as a decimal sign; it is
  // written as a point, and an exponent such as E-02 stays.
  EXPECT_EQ(Lines(run.data)[2], (std::vector<std::string>{"DC-1", "Basalt", "49.52", "1.2E-02", "310"}));
  EXPECT_EQ(run.analysis.description, "semicolon-separated text, UTF-8, decimal commas read");
}

// The analysis itself succeeds here, as text columns are no fault of the table. The refusal comes
// from CheckPlan, as a message for the user.
TEST(Analysis, AFileWithoutANumberIsRefused) {
  auto source = testing_support::TextTable("NAME,ROCK\r\nA,basalt\r\nB,n.d.\r\n");
  const TableAnalysis a = AnalyseTable(source, "test.csv", {});
  EXPECT_EQ(CheckPlan(a, DefaultPlan(a)), "Choose at least one element column.");
  // The blank record right below the header ends the data before "A,50" is reached, so the
  // analysis throws and there is no plan to check.
  auto header = testing_support::TextTable("NAME,SIO2\r\n\r\nA,50\r\n");
  EXPECT_THROW(AnalyseTable(header, "test.csv", {}), ImportError);  // no data below the header
}

// An empty list means that the name needs no remark, as with SiO2 and LoI.
TEST(CheckReport, ReadingsAGeochemistMayNotExpect) {
  EXPECT_EQ(ElementReadings("Ko", true), (std::vector<std::string>{
      "code Ko is no element: not potassium (K2O is), never converted or used in a calculation"}));
  EXPECT_EQ(ElementReadings("S.", true), (std::vector<std::string>{"one letter: read as the element S in ppm"}));
  EXPECT_EQ(ElementReadings("LaTITUD", false), (std::vector<std::string>{
      "no element or oxide name, but it carries the code La: diagrams and calculations take it as La"}));
  EXPECT_TRUE(ElementReadings("SiO2", true).empty());
  EXPECT_TRUE(ElementReadings("LoI", true).empty());
}

TEST(CheckReport, AFileInTheProgramsFormat) {
  LineReader file;
  file.OpenText("_rocks\r\n.NAME\t.TYPE\tSIO2\tKO\tS\t\r\nBAS-2019\tb\t50,1\t1\tn.d.\t\r\nBAS-2011\tb\t51\t\t300\t\r\n\xA7\r\n");
  std::ostringstream out;
  WriteHeaderCheck(CheckDataFile(file, "rocks.txt"), out);
  const auto lines = Lines(out.str());
  EXPECT_EQ(lines[0], (std::vector<std::string>{"Header check of rocks.txt"}));
  EXPECT_EQ(lines[4], (std::vector<std::string>{"Header", "line 2"}));
  EXPECT_EQ(lines[5], (std::vector<std::string>{"Samples", "2"}));
  EXPECT_EQ(lines[10], (std::vector<std::string>{"1", ".NAME", "FIELD 1", "NAME", "", "", "", "0", "0", "BAS-2019 | BAS-2011", "sample name"}));
  // "50,1" counts as a number beside 51, which gives 2 numbers and 0 texts. In the S column below,
  // 300 and "n.d." give one of each, and the text is quoted.
  EXPECT_EQ(lines[12], (std::vector<std::string>{"3", "SIO2", "element 1", "SiO2", "Si", "wt%", "1", "2", "0", "", "oxide"}));
  EXPECT_EQ(lines[14], (std::vector<std::string>{"5", "S", "element 3", "S.", "S.", "ppm", "1", "1", "1", "n.d.", "element"}));
  const std::string text = out.str();
  EXPECT_NE(text.find("Ko\tcode Ko is no element: not potassium (K2O is)"), std::string::npos);
  EXPECT_NE(text.find("BAS-201\tBAS-2019 (line 3)\tBAS-2011 (line 4)\t"), std::string::npos);
}

// The section of sample names that clash in their first 7 characters: at most the first
// hundred clashes are listed, the others counted, whether the names come from an import
// or from a data file of the program.
TEST(CheckReport, AHundredNameClashesAreListedAndTheRestCounted) {
  // 100 is the last count listed in full, with no closing remark; 250 goes over the limit.
  for (const std::size_t groups : {std::size_t{100}, std::size_t{250}}) {
    std::string csv = "SAMPLE,SIO2\r\n", data = "_rocks\r\n.NAME\tSIO2\t\r\n";
    for (std::size_t g = 1; g <= groups; ++g) {
      // Pads the number to six digits, so that the name is exactly seven characters: 7 gives
      // S000007 and 100 gives S000100. The tails fall beyond the seventh character, and each group
      // is one clash of three names.
      const std::string cut = "S" + std::string(6 - std::to_string(g).size(), '0') + std::to_string(g);
      for (const char* tail : {"-a", "-b", "-c"}) {
        csv += cut + tail + ",50\r\n";
        data += cut + tail + "\t50\t\r\n";
      }
    }
    data += "\xA7\r\n";
    auto table = testing_support::TextTable(csv);
    LineReader file;
    file.OpenText(data);
    std::ostringstream fromData;
    WriteHeaderCheck(CheckDataFile(file, "rocks.txt"), fromData);
    for (const std::string& report : {testing_support::RunImport(table, "rocks.csv").report, fromData.str()}) {
      const auto lines = Lines(report);
      auto at = std::find(lines.begin(), lines.end(),
                          std::vector<std::string>{"Sample names not unique in their first 7 characters"});
      ASSERT_NE(at, lines.end());
      std::vector<std::vector<std::string>> section;
      // Steps over the heading, then collects lines up to a blank one. The test for an empty line
      // must come before front(), which is undefined on an empty vector.
      for (++at; at != lines.end() && !at->empty() && !at->front().empty(); ++at) section.push_back(*at);
      const std::size_t listed = std::min<std::size_t>(groups, 100);
      ASSERT_EQ(section.size(), listed + (groups > 100 ? 1 : 0)) << groups;
      EXPECT_EQ(section[listed - 1][0], "S000100");
      // One cell for the shortened name and one for each of the three full names.
      EXPECT_EQ(section[listed - 1].size(), 4u);  // the three names met
      if (groups > 100) {
        EXPECT_EQ(section.back(), (std::vector<std::string>{"and 150 more, not listed: the report lists the first 100"}));
      }
    }
  }
}

}  // namespace
}  // namespace geo
