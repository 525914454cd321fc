// Whole imports of a download shaped like a GEOROC file and one shaped like an EarthChem
// portal file (both written for these tests, with invented samples): the data file and
// the header check report are compared with reviewed copies, key cells are checked one
// by one, and the data file is opened with the program's own reader.
#include <gtest/gtest.h>

#include "data/loading.h"
#include "data/reader.h"
#include "import/import_test_support.h"

namespace geo {
namespace {

using testing_support::Fixture;
using testing_support::ImportRun;
using testing_support::Lines;
using testing_support::ReadFile;
using testing_support::RunImportOfFixture;

// Loads a written data file with the program's reader, as opening it as a single-file
// data set does.
void LoadWritten(const std::string& text, Forme& forme, SampleList& list) {
  LineReader reader;
  reader.OpenText(text);
  ASSERT_TRUE(ReadHeader(reader, forme, false));
  PresentFlags flags{};
  FieldValueLists lists{};
  LoadSampleList(false, reader, forme, list, flags, lists, true);
}

float Value(const Forme& forme, RowView row, std::string_view name) {
  for (int k = 1; k <= forme.elementCount; ++k) {
    if (forme.elementNames[k] == name) return row.values[k];
  }
  ADD_FAILURE() << "no column " << name;
  return 0;
}

TEST(ImportEndToEnd, GeorocDownload) {
  const ImportRun run = RunImportOfFixture("import_georoc.csv");
  EXPECT_EQ(run.data, ReadFile(Fixture("import_georoc_expected.txt")));
  EXPECT_EQ(run.report, ReadFile(Fixture("import_georoc_check_expected.txt")));

  const auto lines = Lines(run.data);
  ASSERT_EQ(lines.size(), 8u);  // title, header, 5 samples, the end line; nothing of the end blocks
  EXPECT_EQ(lines[0], (std::vector<std::string>{"_import_georoc.csv"}));
  // FIELDS: the sample name, then the text columns in file order.
  EXPECT_EQ(std::vector<std::string>(lines[1].begin(), lines[1].begin() + 9),
            (std::vector<std::string>{".SAMPLE", ".CITATIO", ".TECTONI", ".LOCATIO", ".LOCATI2", ".LAND", ".ROCK",
                                      ".MATERIA", "SiO2"}));
  EXPECT_EQ(lines[1].size(), 8u + 25u);  // the latitudes, which would read as La, are not proposed
  // An en dash has a Windows-1252 byte; a line break inside a quoted cell is a blank.
  EXPECT_EQ(lines[2][4], "Cerro Azul \x96 SW flank");
  EXPECT_EQ(lines[6][4], "Dredge 14, 2 650 m second haul");
  EXPECT_EQ(lines[3][18], "");  // an empty LOI cell stays empty
  EXPECT_EQ(lines[7], (std::vector<std::string>{"\xA7"}));
  EXPECT_EQ(run.data.find("Abbreviations"), std::string::npos);

  Forme forme;
  SampleList list;
  LoadWritten(run.data, forme, list);
  ASSERT_EQ(list.count, 5u);
  EXPECT_EQ(forme.fieldCount, 8);
  // The TAB after the last header cell leaves an empty cell that the reader counts as a
  // column "*.", as in every file the program's writers make.
  EXPECT_EQ(forme.elementCount, 26);
  EXPECT_EQ(forme.elementNames[26], "*.");
  EXPECT_EQ(forme.codes.substr(0, 8), "SiTiAlFe");
  EXPECT_EQ(list.head->row.fields[1], "GAL-DR1");
  EXPECT_FLOAT_EQ(Value(forme, list.head->row, "SiO2"), 48.71f);
  EXPECT_FLOAT_EQ(Value(forme, list.tail->row, "87SR/86"), 0.702580f);
  EXPECT_EQ(Value(forme, list.head->next->row, "LoI"), kMissing);
}

TEST(ImportEndToEnd, EarthChemDownload) {
  const ImportRun run = RunImportOfFixture("import_earthchem.csv");
  EXPECT_EQ(run.data, ReadFile(Fixture("import_earthchem_expected.txt")));
  EXPECT_EQ(run.report, ReadFile(Fixture("import_earthchem_check_expected.txt")));

  const auto lines = Lines(run.data);
  ASSERT_EQ(lines.size(), 7u);
  const auto& header = lines[1];
  auto col = [&](std::string_view name) {
    const auto it = std::find(header.begin(), header.end(), name);
    EXPECT_NE(it, header.end()) << name;
    return static_cast<std::size_t>(it - header.begin());
  };
  // Units brought to the program's: CO2 in ppm to wt%, S in wt% to ppm, Ag in ppb to ppm.
  EXPECT_EQ(lines[2][col("Co2")], "0.12");
  EXPECT_EQ(lines[2][col("S.")], "120");
  EXPECT_EQ(lines[2][col("Ag")], "0.045");
  // Texts the program reads as missing stay as they are; an empty cell stays empty.
  EXPECT_EQ(lines[3][col("FeO")], "nd");
  EXPECT_EQ(lines[3][col("LoI")], "bdl");
  EXPECT_EQ(lines[3][col("Cl")], "<50");
  EXPECT_EQ(lines[3][col("Co2")], "");
  // The repeated Rb with other values and the mol% column are not written.
  EXPECT_EQ(std::count(header.begin(), header.end(), "Rb"), 1);
  EXPECT_EQ(std::count(header.begin(), header.end(), "MgO"), 1);
  EXPECT_EQ(std::find(header.begin(), header.end(), "NiO"), header.end());
  // A sample name that begins with "*" would make a comment line: it gets a "_".
  EXPECT_EQ(lines[5][0], "_*ECH-X");
  EXPECT_EQ(lines[2][3], "R\xE9union flank lavas, part 1");

  Forme forme;
  SampleList list;
  LoadWritten(run.data, forme, list);
  ASSERT_EQ(list.count, 4u);
  EXPECT_FLOAT_EQ(Value(forme, list.head->row, "S."), 120.0f);
  EXPECT_EQ(list.tail->row.fields[1], "_*ECH-X");
}

TEST(ImportEndToEnd, WrittenNamesAndReportNames) {
  EXPECT_EQ(DefaultImportName("/data/downloads/GALAPAGOS_RIDGE.csv"), "GALAPAGOS_RIDGE.txt");
  EXPECT_EQ(DefaultImportName("rocks.v2.xlsx"), "rocks.v2.txt");
  EXPECT_EQ(CheckReportName("/prog/GALAPAGOS_RIDGE.txt"), "/prog/GALAPAGOS_RIDGE_check.txt");
  EXPECT_EQ(SourceFileName("/d/R\xC3\xA9union.csv"), "R\xE9union.csv");
}

}  // namespace
}  // namespace geo
