// Imports with the whole-data plan: every column kept with its name whole, GEOROC's
// reference keys and "s_" taken off (and kept where they are the cell), the footer's
// references in the report, the rows of one sample merged, the readings a geochemist
// should check, and the tables the classic plan lost a sample or a FIELD name of.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "import/import_test_support.h"
#include "import/reference_keys.h"

namespace geo {
namespace {

using testing_support::Lines;
using testing_support::RunImportOfFixture;
using testing_support::RunWholeImportOfFixture;

using Row = std::vector<std::string>;

// The readings to check of a report, as "column: note".
std::vector<std::string> Readings(const std::string& report) {
  std::vector<std::string> out;
  bool in = false;
  for (const Row& line : Lines(report)) {
    if (!line.empty() && line[0] == "Readings to check") {
      in = true;
      continue;
    }
    if (!in) continue;
    if (line.empty()) break;
    out.push_back(line.size() > 1 ? line[0] + ": " + line[1] : line[0]);
  }
  return out;
}

bool Has(const std::vector<std::string>& v, const std::string& x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST(WholeImport, ReferenceKeysComeOffAndTheNamesKeysGoToRefs) {
  const auto run = RunWholeImportOfFixture("import_refkeys.csv");
  EXPECT_TRUE(run.plan.choices.wholeData);
  EXPECT_TRUE(run.plan.choices.keysOff);
  const auto lines = Lines(run.data);
  ASSERT_EQ(lines.size(), 6u);  // title, header, 3 samples, the end line
  EXPECT_EQ(lines[1], (Row{".SAMPLE NAME", ".REFS", ".CITATIONS", ".ROCK NAME", ".MATERIAL", "SiO2", "MgO", "CO1", "Ni",
                           "AGE(MA)"}));
  // "s_" and the keys off the name, its keys in REFS; a cell of keys only as it is; a key
  // off a text wherever it stands; a number with a key read as the number.
  EXPECT_EQ(lines[2], (Row{"DSD-2A", "[2105]", "[2105][2124]", "BASALT", "WR / GL", "49.1", "7.2", "0.02", "120",
                           "720000000"}));
  EXPECT_EQ(lines[4], (Row{"DSD-4", "", "[2124]", "ANDESITE", "GL", "57.8", "3.1", "", "31", "15.2"}));
  EXPECT_EQ(lines[3][9], "");  // a missing cell stays empty

  // The footer's blocks become a table of the report.
  const std::string& r = run.report;
  EXPECT_NE(r.find("References of the download\t\r\n[2105]\tFIRST A. (2001): Lavas of nowhere, J. Nowhere 1, 1-10\t\r\n"
                   "[2124]\tSECOND B. (2004): Glasses of nowhere, J. Nowhere 4, 5-9\t\r\n"
                   "[20128]\tTHIRD C. (2019): Ages of nowhere, Fict. Geochron. 2, 3-4\t\r\n"),
            std::string::npos)
      << r;
  EXPECT_NE(r.find("Abbreviations of the download\t\r\nWR: whole rock; GL: volcanic glass\t\r\n"), std::string::npos);
  EXPECT_TRUE(Has(Readings(r), "CO1: an unusual unit: CO1 in wt%: carbon monoxide, not cobalt (cobalt is Co, in ppm)"));
}

// The user may keep GEOROC's keys: the cells are then written as they are.
TEST(WholeImport, KeysKeptWhenTheUserSaysSo) {
  ImportChoices keep;
  keep.wholeData = true;
  const auto run = RunWholeImportOfFixture("import_refkeys.csv", &keep);
  const auto lines = Lines(run.data);
  EXPECT_EQ(lines[1], (Row{".SAMPLE NAME", ".CITATIONS", ".ROCK NAME", ".MATERIAL", "SiO2", "MgO", "CO1", "Ni", "AGE(MA)"}));
  EXPECT_EQ(lines[2][0], "s_DSD-2A [2105]");
  EXPECT_EQ(lines[2][3], "WR [2105] / GL [2124]");
  EXPECT_EQ(lines[2][8], "720000000 [20128]");  // kept as written, read as no number
}

TEST(WholeImport, RowsOfOneSampleMerge) {
  const auto run = RunWholeImportOfFixture("import_long.csv");
  EXPECT_TRUE(run.plan.choices.mergeRows);
  EXPECT_EQ(run.analysis.rows, 7u);
  EXPECT_EQ(run.analysis.distinctSamples, 3u);
  EXPECT_EQ(run.result.records, 7u);
  EXPECT_EQ(run.result.rows, 3u);
  const auto lines = Lines(run.data);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], (Row{".SAMPLE ID", ".SOURCE", ".METHOD", ".MATERIAL", ".ROCK NAME", "SiO2", "MgO", "Rb", "87Sr/86Sr"}));
  // A value of one row taken; 49.5 and 49.50 count once; of MgO 7.1 and 7.3 the first;
  // the methods joined.
  EXPECT_EQ(lines[2], (Row{"A-1", "PETDB", "XRF / ICPMS / TIMS", "ROCK", "BASALT", "49.5", "7.1", "12.5", "0.70312"}));
  EXPECT_EQ(lines[3], (Row{"B-2", "PETDB", "XRF / ICPMS", "ROCK", "DACITE", "65.2", "1.9", "45.1", ""}));
  EXPECT_EQ(lines[4], (Row{"C-3", "GEOROC", "XRF", "ROCK", "ANDESITE", "58.0", "3.5", "30", "0.7041"}));
  ASSERT_EQ(run.result.conflicts.size(), 1u);
  EXPECT_EQ(run.result.conflicts[0].column, 6u);
  EXPECT_EQ(run.result.conflicts[0].examples, (std::vector<std::string>{"A-1"}));
  EXPECT_NE(run.report.find("Merged rows\t7 rows of 3 samples, merged into one row a sample\t"), std::string::npos);
  EXPECT_NE(run.report.find("first is kept\t\r\nMgO\t1 sample\tA-1\t\r\n"), std::string::npos) << run.report;

  ImportChoices apart;
  apart.wholeData = true;
  const auto rows = RunWholeImportOfFixture("import_long.csv", &apart);
  EXPECT_EQ(rows.result.rows, 7u);
  EXPECT_EQ(Lines(rows.data).size(), 10u);
}

// Names that the classic reading cuts to one, units that are unusual for the element,
// and the method noted after a name, said in the report and in the reasons.
TEST(WholeImport, ReadingsToCheck) {
  const auto run = RunWholeImportOfFixture("import_classic_names.csv");
  const auto lines = Lines(run.data);
  // The traces in the multi-element order, then the other elements by atomic number.
  EXPECT_EQ(lines[1], (Row{".SAMPLE", "Yb", "Yb [INAA]", "CO1", "Ni", "87Sr/86Sr", "87Sr/86Sr(i)", "eNd", "eHf",
                           "LONGITUDE MIN", "LONGITUDE MAX"}));
  const auto readings = Readings(run.report);
  for (const char* note : {"87Sr/86Sr(i): meets 87Sr/86Sr in the classic reading: both read as 87Sr/86",
                           "eHf: meets eNd in the classic reading: both read as EpSILON",
                           "LONGITUDE MAX: meets LONGITUDE MIN in the classic reading: both read as LoNGITU",
                           "Yb [INAA]: meets Yb in the classic reading: both read as Yb",
                           "CO1: an unusual unit: CO1 in wt%: carbon monoxide, not cobalt (cobalt is Co, in ppm)"})
    EXPECT_TRUE(Has(readings, note)) << note << "\n" << run.report;
  const auto& c = run.analysis.columns;
  EXPECT_EQ(c[8].reason, "element, by atomic number: the element Ni, in ppm as written; method * noted");
  EXPECT_EQ(c[9].reason, "trace element, in the multi-element order: the element Yb, in ppm as written; method ICP-MS noted");
}

// The classic plan reads the same names: carbon monoxide is not proposed (its code would
// be cobalt's), and a mark or method after the unit does not hide the element.
TEST(WholeImport, TheClassicPlanReadsCarbonMonoxideAndMethodsToo) {
  const auto run = RunImportOfFixture("import_classic_names.csv");
  const auto& c = run.analysis.columns;
  EXPECT_EQ(c[7].role, ColumnRole::skipped);
  EXPECT_EQ(c[7].reason, "carbon monoxide, which the classic reading would take as cobalt (Co): not proposed");
  EXPECT_EQ(c[8].role, ColumnRole::element);
  EXPECT_EQ(c[8].name, "Ni");
  EXPECT_EQ(c[9].name, "Yb");
  EXPECT_EQ(c[9].split.method, "ICP-MS");
  EXPECT_EQ(Lines(run.data)[2][c[8].position + 1], "150");
}

// A header row whose names are all empty: the columns are named by their place and the
// first row is a sample, in both plans.
TEST(WholeImport, AHeaderOfEmptyNamesKeepsItsFirstSample) {
  // The classic reading sees the same table (its names C2 ... would read as carbon, so it
  // proposes no element column).
  auto source = OpenTable(testing_support::Fixture("import_empty_header.csv"));
  const TableAnalysis classic = AnalyseTable(*source, "import_empty_header.csv", {});
  EXPECT_TRUE(classic.emptyHeader);
  EXPECT_EQ(classic.rows, 2u);
  EXPECT_EQ(classic.columns[0].firstTexts, (std::vector<std::string>{"A", "B"}));

  const auto run = RunWholeImportOfFixture("import_empty_header.csv");
  EXPECT_NE(run.report.find("Header\tline 1: no column has a name; they are named C1, C2, ...\t"), std::string::npos);
  const auto lines = Lines(run.data);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], (Row{".C1", "C2", "C3", "C4"}));
  EXPECT_EQ(lines[2], (Row{"A", "49.1", "7.2", "12"}));
  EXPECT_EQ(lines[3], (Row{"B", "50.1", "6.9", "13"}));
}

TEST(WholeImport, FieldNamesStayUniqueWhateverTheirPrefix) {
  const auto classic = RunImportOfFixture("import_field_prefix.csv");
  EXPECT_EQ(Lines(classic.data)[1], (Row{".SAMPLE", ".ROCK", ".ROCK2", ".ROCK3", ".ROCK4", ".LOCATIO", ".LOCATI2",
                                         ".LOCATI3", ".LOCATI4", ".LOCATI5", "SiO2"}));
  const auto whole = RunWholeImportOfFixture("import_field_prefix.csv");
  EXPECT_EQ(Lines(whole.data)[1], (Row{".SAMPLE NAME", ".ROCK NAME", ".ROCK TYPE", ".ROCK CLASS", ".ROCK GROUP",
                                       ".LOCATION NORTH", ".LOCATION SOUTH", ".LOCATION EAST", ".LOCATION WEST",
                                       ".LOCATION UP", "SiO2"}));
  // Twelve names of one prefix, in both forms: never one twice.
  for (bool cut : {true, false}) {
    std::vector<std::string> taken;
    for (int i = 0; i < 12; ++i) taken.push_back(UniqueName(cut ? "LOCATIO" : "LOCATION", cut, taken));
    std::set<std::string> distinct(taken.begin(), taken.end());
    EXPECT_EQ(distinct.size(), 12u);
    if (cut) {
      EXPECT_EQ(taken[9], "LOCAT10");
      for (const std::string& n : taken) EXPECT_LE(n.size(), 7u) << n;
    } else {
      EXPECT_EQ(taken[1], "LOCATION 2");
    }
  }
}

// The downloads of the import's tests imported whole: every column of numbers is kept,
// the names carry no key, each line has as many cells as the header.
TEST(WholeImport, DownloadsKeepEveryColumnOfNumbers) {
  for (const char* fixture : {"import_georoc.csv", "import_earthchem.csv"}) {
    SCOPED_TRACE(fixture);
    const auto run = RunWholeImportOfFixture(fixture);
    std::size_t numeric = 0;
    for (const ColumnInfo& c : run.analysis.columns)
      numeric += c.NumericAs(run.plan.choices.keysOff) && !(c.repeatOf >= 0 && c.repeatSameValues);
    EXPECT_EQ(run.plan.elements.size(), numeric);
    const auto lines = Lines(run.data);
    ASSERT_GE(lines.size(), 4u);
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
      EXPECT_EQ(lines[i].size(), lines[1].size()) << i;
      for (std::size_t k = 0; k < run.plan.fields.size(); ++k) {
        if (run.plan.fields[k].name != "CITATION" && run.plan.fields[k].name != "REFS") {
          EXPECT_FALSE(HasReferenceKeys(lines[i][k])) << lines[i][k];
        }
      }
    }
    for (const std::string& name : lines[1]) EXPECT_FALSE(HasReferenceKeys(name)) << name;
  }
  // The GEOROC file's latitudes, unique ids and ratio come after the analyses.
  const auto georoc = RunWholeImportOfFixture("import_georoc.csv");
  const Row header = Lines(georoc.data)[1];
  const auto at = [&](const char* name) { return std::find(header.begin(), header.end(), name) - header.begin(); };
  EXPECT_LT(at("SiO2"), at("Ni"));
  EXPECT_LT(at("S"), at("87Sr/86Sr"));
  EXPECT_LT(at("87Sr/86Sr"), at("LATITUDE (MIN.)"));
  EXPECT_LT(at("LATITUDE (MAX.)"), at("UNIQUE_ID"));
  EXPECT_EQ(static_cast<std::size_t>(at("UNIQUE_ID")), header.size() - 1);
}

}  // namespace
}  // namespace geo
