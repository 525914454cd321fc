#include "data/reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "chem/elements.h"

namespace geo {
namespace {

LineReader Fixture(const std::string& name) {
  LineReader r;
  EXPECT_TRUE(r.Open(std::string(GEODRAW_FIXTURE_DIR) + "/" + name)) << name;
  return r;
}

LineReader Text(std::string text) {
  LineReader r;
  r.OpenText(std::move(text));
  return r;
}

std::vector<SampleRow> AllRows(LineReader& r, const Forme& f, bool zeroOk = true) {
  std::vector<SampleRow> rows;
  std::uint32_t counter = 0;
  for (;;) {
    SampleRow row;
    bool end = false;
    ReadRow(r, f, row, counter, end, zeroOk);
    if (end) break;
    rows.push_back(row);
  }
  EXPECT_EQ(counter, rows.size());
  return rows;
}

std::vector<std::string> Names(const ElementTexts& t, int count) {
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) out.push_back(t[static_cast<std::size_t>(i)].str());
  return out;
}

TEST(Forme, BlankRowAndFieldNames) {
  const SampleRow row = BlankRow();
  EXPECT_TRUE(row.fields[0].empty());
  for (int i = 1; i <= kMaxFields; ++i) EXPECT_EQ(row.fields[static_cast<std::size_t>(i)].str(), "z");
  for (float v : row.values) EXPECT_EQ(v, 0.0f);
  const FieldTexts names = BlankFieldNames();
  EXPECT_TRUE(names[0].empty());
  EXPECT_EQ(names[10].str(), "z");
}

TEST(ReadHeader, TitleFieldsElementNamesAndCodes) {
  LineReader r = Fixture("reader_basic.txt");
  Forme f;
  ASSERT_TRUE(ReadHeader(r, f, false));
  EXPECT_EQ(f.title, "_Granites of the north");
  EXPECT_FALSE(f.numbered);
  ASSERT_EQ(f.fieldCount, 2);
  EXPECT_EQ(f.fieldNames[1].str(), "NAME");
  EXPECT_EQ(f.fieldNames[2].str(), "TYPE");
  EXPECT_EQ(f.fieldNames[3].str(), "z");
  // The line ends with a TAB: one more element column "*." that is no element.
  ASSERT_EQ(f.elementCount, 8);
  EXPECT_EQ(Names(f.elementNames, 8),
            (std::vector<std::string>{"SiO2", "FeO", "LoI", "Co2", "K2O", "Ba", "Y.", "*."}));
  EXPECT_EQ(f.codes, "SiFeLoC.K.BaY.*.");
}

TEST(ReadHeader, ColumnNamesAndCodes) {
  struct Case {
    const char* header;
    std::vector<std::string> names;
    const char* codes;
  };
  const Case cases[] = {
      {".N\tPF\tH2O+\tH2O-\tH2O", {"LoI", "LoI", "Hum", "H2O"}, "LoLoHuH."},
      {".N\tSO3\tWO3\tP2O5\tUO2\tCO\tco2\tFE2O3", {"So3", "Wo3", "P2O5", "Uo2", "Co", "co2", "Fe2O3"},
       "S.W.P.U.CoC.Fe"},
      {".N\tZr...\tY.\tLA2O3\tNIOBIUM9", {"Zr", "Y.", "La2O3", "NiOBIUM"}, "ZrY.LaNi"},
      {".N\tpf\t\xe9X", {"pf", "\xe9x"}, "pf\xe9x"},  // only exact PF, case folds a-z only
      {".N\t\t", {"*.", "*."}, "*.*."},
      // KO is no oxide of potassium (that is K2O): a code of no element, as the atom
      // record reads it.
      {".N\tKO\tK2O\tKo\tPO4", {"Ko", "K2O", "Ko", "Po4"}, "KoK.KoP."},
  };
  for (const Case& c : cases) {
    LineReader r = Text(std::string(c.header) + "\r\n");
    Forme f;
    ASSERT_TRUE(ReadHeader(r, f, false)) << c.header;
    EXPECT_EQ(Names(f.elementNames, f.elementCount), c.names) << c.header;
    EXPECT_EQ(f.codes, c.codes) << c.header;
  }
}

// The header and the atom record read one-letter elements before their oxygen by the
// same rule, so a column found by its header code has the formula of that code.
TEST(ReadHeader, CodesOfOneLetterOxidesAgreeWithTheAtomRecord) {
  const char* names[] = {"SO3", "So3", "WO3", "UO2", "PO4", "KO", "Ko", "K2O", "CO2", "CO", "Y"};
  std::string header = ".N";
  for (const char* n : names) header += std::string("\t") + n;
  LineReader r = Text(header + "\r\n");
  Forme f;
  ASSERT_TRUE(ReadHeader(r, f, false));
  Rec_Atom atoms;
  BuildAtomRecord(f, atoms);
  EXPECT_EQ(f.codes, atoms.codes);
  EXPECT_EQ(f.codes, "S.S.W.U.P.KoKoK.C.CoY.");
}

TEST(ReadHeader, FieldsAndTheirLimits) {
  {
    LineReader r = Fixture("reader_eleven_fields.txt");
    Forme f;
    EXPECT_FALSE(ReadHeader(r, f, false));
    EXPECT_EQ(f.fieldCount, 10);  // the first ten are registered all the same
    EXPECT_EQ(f.fieldNames[10].str(), "F10");
    EXPECT_EQ(f.elementCount, 1);
  }
  {
    LineReader r = Fixture("reader_eleven_fields.txt");
    Forme f;
    EXPECT_TRUE(ReadHeader(r, f, true));  // list files: ignored without error
    EXPECT_EQ(f.fieldCount, 10);
    EXPECT_EQ(f.elementCount, 0);
    EXPECT_EQ(f.codes, "");
  }
  {
    LineReader r = Fixture("reader_field_after_element.txt");
    Forme f;
    EXPECT_FALSE(ReadHeader(r, f, false));
    EXPECT_EQ(f.fieldCount, 1);
  }
  {
    // An empty first cell is a FIELDS column with an empty name; long names are cut.
    LineReader r = Text("\t.LOCALITY_NAME\tSIO2\r\n");
    Forme f;
    ASSERT_TRUE(ReadHeader(r, f, false));
    ASSERT_EQ(f.fieldCount, 2);
    EXPECT_EQ(f.fieldNames[1].str(), "");
    EXPECT_EQ(f.fieldNames[2].str(), "LOCALIT");
  }
}

TEST(ReadHeader, NoFieldsMeansNumberedRows) {
  LineReader r = Fixture("reader_numbered.txt");
  Forme f;
  ASSERT_TRUE(ReadHeader(r, f, false));
  EXPECT_TRUE(f.numbered);
  EXPECT_EQ(f.fieldCount, 1);
  EXPECT_EQ(f.fieldNames[1].str(), "NUM");
  EXPECT_EQ(f.elementCount, 2);
  const auto rows = AllRows(r, f);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].fields[1].str(), "______1");
  EXPECT_EQ(rows[2].fields[1].str(), "______3");
  EXPECT_EQ(rows[2].values[1], 52.0f);
  EXPECT_EQ(rows[2].values[2], 17.0f);
}

TEST(ReadHeader, UnderscoreHeaderWithoutTitleIsTakenAsTheTitle) {
  LineReader r = Text("_NAME\tSIO2\r\nA\t50\r\n\xa7\r\n");
  Forme f;
  ASSERT_TRUE(ReadHeader(r, f, false));
  EXPECT_EQ(f.title, "_NAME");
  EXPECT_TRUE(f.numbered);  // the first row, A and 50, was read as the header
  EXPECT_EQ(f.elementCount, 2);
  EXPECT_EQ(f.codes, "A.5.");
}

TEST(ReadHeader, NothingToRegister) {
  const char* texts[] = {"", "_Just a title\t\t\r\n", "\r\n.N\tSIO2\r\n", "!\r\n", "\xa7"};
  for (const char* t : texts) {
    LineReader r = Text(t);
    Forme f;
    f.elementNames[1] = "kept";
    ASSERT_TRUE(ReadHeader(r, f, false)) << t;
    EXPECT_TRUE(f.numbered);
    EXPECT_EQ(f.elementCount, 0);
    EXPECT_EQ(f.codes, "");
    EXPECT_EQ(f.elementNames[1].str(), "kept");  // only entries 1 to elementCount count
  }
  LineReader r = Fixture("reader_title_only.txt");
  Forme f;
  ReadHeader(r, f, false);
  EXPECT_EQ(f.title, "_Just a title");
}

TEST(ReadHeader, HeaderLineAtTheVeryEndIsStillRead) {
  // A header with nothing after it, not even a line end, still names its columns.
  for (const char* text : {".N\tSIO2", "_Title\r\n.N\tSIO2", ".N\tSIO2\r\n"}) {
    LineReader r = Text(text);
    Forme f;
    ASSERT_TRUE(ReadHeader(r, f, false)) << text;
    EXPECT_FALSE(f.numbered) << text;
    EXPECT_EQ(f.codes, "Si") << text;
    EXPECT_TRUE(AllRows(r, f).empty());
  }
}

TEST(ReadHeader, ElementColumnsBeyondSixtyAreIgnored) {
  std::string header = ".N\t.T";
  for (int i = 1; i <= 70; ++i) header += "\tE" + std::to_string(i);
  std::string row = "A\tB";
  for (int i = 1; i <= 70; ++i) row += "\t" + std::to_string(i);
  LineReader r = Text(header + "\r\n" + row + "\r\n");
  Forme f;
  ASSERT_TRUE(ReadHeader(r, f, false));
  EXPECT_EQ(f.elementCount, 60);
  EXPECT_EQ(f.codes.size(), 120u);
  EXPECT_EQ(f.elementNames[60].str(), "E60");
  const auto rows = AllRows(r, f);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].values[60], 60.0f);
}

TEST(AddHeaderColumn, NeverPassesSixtyElementsWhateverTheColumnNumber) {
  Forme f;
  bool ok = true;
  for (int i = 0; i < 100; ++i) AddHeaderColumn("SIO2", 1, f, false, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(f.elementCount, 60);
  EXPECT_EQ(f.codes.size(), 120u);
}

TEST(ReadValue, Cells) {
  struct Case {
    const char* cell;
    float zeroOk;
    float zeroNotOk;
  };
  const Case cases[] = {
      {"12,5", 12.5f, 12.5f},   {".5", 0.5f, 0.5f},       {",5", 0.5f, 0.5f},
      {"n.d.", -1, -1},         {"", -1, -1},             {"_", -1, -1},
      {"<0.1", -1, -1},         {"0", 0, 0},              {"-3", -3, -1},
      {"+2", 2, 2},             {"-.5", -0.5f, -1},       {"5.", 5, 5},
      {"1e2", 100, 100},        {"1E+2", 100, 100},       {"2.5e-1", 0.25f, 0.25f},
      {"1e", -1, -1},           {"e5", -1, -1},           {"-.", -1, -1},
      // A leading point gets its "0" first: "." is "0.", read like "5.".
      {".", 0, 0},              {",", 0, 0},              {".e5", 0, 0},
      {"-", -1, -1},            {"inf", -1, -1},          {"nan", -1, -1},
      {"0x10", -1, -1},         {"1,5,3", -1, -1},        {"1.5,3", -1, -1},
      {"1 2", -1, -1},          {"3e38", 3e38f, 3e38f},   {"4e38", -1, -1},
      {"1e-50", 0, 0},          {"-1e-50", -0.0f, -0.0f}, {"1e-40", 1e-40f, 1e-40f},
      {"52.35", 52.35f, 52.35f}, {"00012", 12, 12},       {"1e+0000000000000000003", 1000, 1000},
      {"--1", -1, -1},          {"+-1", -1, -1},          {"1.2.3", -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadValue(c.cell, true), c.zeroOk) << c.cell;
    EXPECT_EQ(ReadValue(c.cell, false), c.zeroNotOk) << c.cell;
  }
  // A long number with a decimal comma goes beyond the small buffer.
  const std::string longNumber = "1," + std::string(100, '0') + "1";
  EXPECT_EQ(ReadValue(longNumber, true), 1.0f);
}

TEST(ReadRow, FieldsValuesAndComments) {
  LineReader r = Fixture("reader_basic.txt");
  Forme f;
  ASSERT_TRUE(ReadHeader(r, f, false));
  const auto rows = AllRows(r, f);
  ASSERT_EQ(rows.size(), 2u);
  const SampleRow& a = rows[0];
  EXPECT_EQ(a.fields[1].str(), "G1.....");
  EXPECT_EQ(a.fields[2].str(), "basalt.");
  EXPECT_EQ(a.fields[3].str(), "z");
  EXPECT_EQ(a.values[0], 0.0f);
  const float expectedA[] = {52.35f, 12.5f, 0.5f, 7, -1, -1, 0, -1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(a.values[static_cast<std::size_t>(i + 1)], expectedA[i]) << i;
  const SampleRow& b = rows[1];
  EXPECT_EQ(b.fields[2].str(), "granodi");
  const float expectedB[] = {-3, 100, -1, -1, 70, 1200, 31, -1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b.values[static_cast<std::size_t>(i + 1)], expectedB[i]) << i;

  LineReader again = Fixture("reader_basic.txt");
  ReadHeader(again, f, false);
  EXPECT_EQ(AllRows(again, f, false)[1].values[1], -1.0f);  // zeroOk off: -3 is missing
}

TEST(ReadRow, EmptyAndBlankCells) {
  LineReader r = Text(".A\t.B\t.C\tX\tY\r\n\t  \t\x7f\x01" "b\x1f\t \t\r\n\xa7\r\n");
  Forme f;
  ASSERT_TRUE(ReadHeader(r, f, false));
  const auto rows = AllRows(r, f);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].fields[1].str(), "_......");  // nothing between the TABs
  EXPECT_EQ(rows[0].fields[2].str(), ".......");  // blanks trim to nothing
  EXPECT_EQ(rows[0].fields[3].str(), "b......");  // control characters trimmed too
  EXPECT_EQ(rows[0].values[1], -1.0f);
  EXPECT_EQ(rows[0].values[2], -1.0f);
}

TEST(ReadRow, ShortAndLongRows) {
  LineReader r = Text(".A\t.B\tX\tY\r\nS1\r\nS2\tt\t1\r\nS3\tt\t1\t2\t3\t4\r\n\xa7");
  Forme f;
  ASSERT_TRUE(ReadHeader(r, f, false));
  const auto rows = AllRows(r, f);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].fields[2].str(), "z");
  EXPECT_EQ(rows[0].values[1], 0.0f);
  EXPECT_EQ(rows[1].values[1], 1.0f);
  EXPECT_EQ(rows[1].values[2], 0.0f);
  EXPECT_EQ(rows[2].values[2], 2.0f);
  EXPECT_EQ(rows[2].values[3], 0.0f);  // beyond the header: ignored
}

TEST(ReadRow, WhereTheDataEnds) {
  struct Case {
    const char* fixture;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"reader_bang_ends.txt", {"A......"}},
      {"reader_empty_line_ends.txt", {"A......"}},
      // The last row is kept when the file ends without an end line, with or without a
      // final line end: losing it would silently drop a sample.
      {"reader_no_final_line_end.txt", {"A......", "B......"}},
      {"reader_no_end_line.txt", {"A......", "B......"}},
      {"reader_lf_cr_line_ends.txt", {"A......", "B......"}},
  };
  for (const Case& c : cases) {
    LineReader r = Fixture(c.fixture);
    Forme f;
    ASSERT_TRUE(ReadHeader(r, f, false));
    std::vector<std::string> names;
    for (const SampleRow& row : AllRows(r, f)) names.push_back(row.fields[1].str());
    EXPECT_EQ(names, c.names) << c.fixture;
  }
}

TEST(ReadRow, EndCharactersAndCommentsAtTheEnd) {
  for (const char* endLine : {"!", "\xa3", "\x9c", "\xa7", "\xf5", "$only a comment", ""}) {
    LineReader r = Text(std::string(".N\tX\r\nA\t1\r\n") + endLine);
    Forme f;
    ReadHeader(r, f, false);
    EXPECT_EQ(AllRows(r, f).size(), 1u) << endLine;
  }
  // "\xC2\xA7" is the end line once the file has been saved as UTF-8; the row after it
  // is not read.
  for (const char* endLine : {"\xC2\xA7", "\xC2\xA7\t \t", "\xa7"}) {
    LineReader r = Text(std::string(".N\tX\r\nA\t1\r\n") + endLine + "\r\nB\t2\r\n\xa7\r\n");
    Forme f;
    ReadHeader(r, f, false);
    EXPECT_EQ(AllRows(r, f).size(), 1u) << endLine;
  }
  // Only a line that holds nothing else: a sample name beginning with those bytes stays
  // a sample.
  LineReader named = Text(".N\tX\r\nA\t1\r\n\xC2\xA7x\t2\r\n\xa7\r\n");
  Forme nf;
  ReadHeader(named, nf, false);
  EXPECT_EQ(AllRows(named, nf).size(), 2u);
  // After the end, further calls keep reporting it and leave the counter alone.
  LineReader r = Text(".N\tX\r\nA\t1\r\n");
  Forme f;
  ReadHeader(r, f, false);
  std::uint32_t counter = 0;
  SampleRow row;
  bool end = false;
  ReadRow(r, f, row, counter, end, true);
  ASSERT_FALSE(end);
  for (int i = 0; i < 2; ++i) {
    ReadRow(r, f, row, counter, end, true);
    EXPECT_TRUE(end);
    EXPECT_EQ(counter, 1u);
  }
}

// A data file saved as UTF-8 by a spreadsheet or an editor: the byte-order mark before
// the title is skipped, and the section sign of the end line, now two bytes, still ends
// the data (it used to become a sample at (0, 0)).
TEST(ReadRow, DataFileSavedAsUtf8) {
  LineReader r = Fixture("reader_utf8_bom_section.txt");
  Forme f;
  ASSERT_TRUE(ReadHeader(r, f, false));
  EXPECT_EQ(f.title, "_UTF8 TITLE");
  EXPECT_EQ(f.fieldCount, 1);
  EXPECT_EQ(f.elementCount, 1);
  EXPECT_EQ(f.elementNames[1], "SiO2");
  std::vector<std::string> names;
  for (const SampleRow& row : AllRows(r, f)) names.push_back(row.fields[1].str());
  EXPECT_EQ(names, (std::vector<std::string>{"A......", "B......"}));

  // The header line alone after the mark is a header, and a lone section sign there
  // registers no column.
  LineReader header = Text("\xEF\xBB\xBF.NAME\tSiO2\r\nA\t1\r\n\xa7\r\n");
  ASSERT_TRUE(ReadHeader(header, f, false));
  EXPECT_EQ(f.fieldNames[1], "NAME");
  LineReader empty = Text("\xC2\xA7\r\n");
  ReadHeader(empty, f, false);
  EXPECT_TRUE(f.numbered);
  EXPECT_EQ(f.elementCount, 0);
}

TEST(ReadRow, NumberedNamesDoNotRepeatPast65535Rows) {
  std::string text = "X\r\n";
  for (int i = 0; i < 70000; ++i) text += "1\r\n";
  LineReader r = Text(text);
  Forme f;
  ReadHeader(r, f, false);
  const auto rows = AllRows(r, f);
  ASSERT_EQ(rows.size(), 70000u);
  EXPECT_EQ(rows[65535].fields[1].str(), "__65536");
  EXPECT_EQ(rows[65536].fields[1].str(), "__65537");
  EXPECT_EQ(rows[69999].fields[1].str(), "__70000");
}

TEST(ReadRow, ListFileReadsFieldsOnly) {
  LineReader r = Text(".NAME\t.SYMB\tSIO2\r\nA\tSF\t50\r\n\xa7");
  Forme f;
  ASSERT_TRUE(ReadHeader(r, f, true));
  EXPECT_EQ(f.elementCount, 0);
  const auto rows = AllRows(r, f);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].fields[2].str(), "SF.....");
  EXPECT_EQ(rows[0].values[1], 0.0f);
}

TEST(ReadRow, ForeignFormeCountsAreClamped) {
  // A Forme filled by hand with impossible counts must not lead past the arrays.
  Forme f;
  f.fieldCount = 200;
  f.elementCount = 200;
  std::string line;
  for (int i = 0; i < 300; ++i) line += "7\t";
  LineReader r = Text(line);
  const auto rows = AllRows(r, f);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].fields[10].str(), "7......");
  EXPECT_EQ(rows[0].values[60], 7.0f);
}


// ---------------------------------------------------------------------------------------
// The whole-data reading

DataReading Whole() {
  DataReading r;
  r.whole = true;
  return r;
}

// The names of the four layouts geochemists download (GEOROC old and new, the GEOROC API,
// EarthChem) keep every column, whole, each coded by what it holds: an oxide or element by
// its symbol, LOI and H2O- as the classic codes of their place, anything else as no element.
TEST(WholeReading, HeaderKeepsEveryColumnWholeCodedByWhatItHolds) {
  struct Case {
    const char* name;
    const char* code;
  };
  const Case cases[] = {
      {"SIO2(WT%)", "Si"},   {"TIO2 [wt%]", "Ti"},  {"Cr2O3", "Cr"},        {"FEOT(WT%)", "Fe"},   {"FE2O3T", "Fe"},
      {"FeO*", "Fe"},        {"NIO(WT%)", "Ni"},    {"K2O", "K."},          {"K(PPM)", "K."},      {"La(ppm)", "La"},
      {"PR(PPM)", "Pr"},     {"TM(PPM)", "Tm"},     {"Pt(ppb)", "Pt"},      {"Y", "Y."},           {"S(PPM)", "S."},
      {"CO2", "C."},         {"LOI(WT%)", "Lo"},    {"H2O-", "Hu"},         {"H2O+", ".."},        {"87Sr/86Sr", ".."},
      {"SR87_SR86", ".."},   {"ND143_ND144", ".."}, {"206Pb/204Pb", ".."}, {"HE3_HE4", ".."},     {"EPSILON_ND", ".."},
      {"D18O", ".."},        {"\xCE\xB5Nd", ".."},  {"LATITUDE (MIN.)", ".."}, {"AGE", ".."},     {"UNIQUE_ID", ".."},
  };
  std::string header = ".SAMPLE NAME\t.CITATION\t.TECTONIC SETTING\t.LOCATION\t.LOCATION COMMENT\t.LAND OR SEA"
                       "\t.ROCK NAME\t.ROCK TYPE\t.MATERIAL\t.MINERAL\t.ALTERATION\t.INCLUSION TYPE";
  for (const Case& c : cases) header += std::string("\t") + c.name;
  LineReader r = Text(header + "\t\r\n");  // the TAB that ends every written line is no column
  Forme f;
  std::vector<std::string> notes;
  ASSERT_TRUE(ReadHeader(r, f, false, Whole(), &notes));
  EXPECT_TRUE(notes.empty());
  EXPECT_TRUE(f.whole);
  EXPECT_EQ(f.fieldCount, 12);
  EXPECT_EQ(f.fieldNames[1].str(), "SAMPLE NAME");
  EXPECT_EQ(f.fieldNames[12].str(), "INCLUSION TYPE");
  ASSERT_EQ(f.elementCount, static_cast<int>(std::size(cases)));
  for (std::size_t k = 1; k <= std::size(cases); ++k) {
    EXPECT_EQ(f.elementNames[k].str(), cases[k - 1].name);
    EXPECT_EQ(f.codes.substr(2 * (k - 1), 2), cases[k - 1].code) << cases[k - 1].name;
  }
  // The classic reading of the same header: 10 FIELDS at most, so it is refused.
  LineReader again = Text(header + "\r\n");
  Forme classic;
  EXPECT_FALSE(ReadHeader(again, classic, false));
}

// What the reading tells of a header it reads, and why it refuses one.
TEST(WholeReading, ColumnsWithoutANameOrOfOneNameAreReadAndTold) {
  LineReader r = Text(".NAME\tSiO2\t\tLa\tla\t\tLa\r\nA\t50\t1\t2\t3\t4\t5\r\n");
  Forme f;
  std::vector<std::string> notes;
  ASSERT_TRUE(ReadHeader(r, f, false, Whole(), &notes));
  EXPECT_EQ(f.elementCount, 6);
  EXPECT_EQ(f.elementNames[2].str(), "column 3");
  EXPECT_EQ(f.elementNames[5].str(), "column 6");
  const std::vector<std::string> told = {
      "Column 3 of the header has no name: it is read as \"column 3\".",
      "Columns 4 and 5 of the header are both named \"la\": both are read, each in its place.",
      "Column 6 of the header has no name: it is read as \"column 6\".",
      "Columns 4 and 7 of the header are both named \"La\": both are read, each in its place."};
  EXPECT_EQ(notes, told);
  CensoredCells censored;
  SampleRow row;
  std::uint32_t counter = 0;
  bool end = false;
  ReadRow(r, f, row, counter, end, true, nullptr, &censored);
  ASSERT_FALSE(end);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(row.values[static_cast<std::size_t>(k)], k == 1 ? 50.0f : static_cast<float>(k - 1)) << k;

  // A FIELD after an element column cannot be read under its name: refused, with why.
  LineReader late = Text(".NAME\tSiO2\t.ROCK\r\n");
  Forme g;
  notes.clear();
  EXPECT_FALSE(ReadHeader(late, g, false, Whole(), &notes));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], "The FIELD \"ROCK\" (column 3) stands after the element columns: the rows could not be read under "
                      "their names.");
}

TEST(WholeReading, CellsAreNumbersMissingOrBelowDetection) {
  struct Case {
    const char* cell;
    float value;  // the number; NaN for none
    bool censored;
    float limit;  // NaN: no limit given
  };
  const float none = MissingValue();
  const Case cases[] = {
      {"12.5", 12.5f, false, 0},   {"-0.3", -0.3f, false, 0},  {"0", 0.0f, false, 0},     {"4,5", 4.5f, false, 0},
      {"", none, false, 0},        {"n.d.", none, false, 0},   {"nd", none, false, 0},    {"-", none, false, 0},
      {"_", none, false, 0},       {">1000", none, false, 0},  {"<abc", none, false, 0},  {"traces", none, false, 0},
      {"<0.01", none, true, 0.01f}, {"< 0.25", none, true, 0.25f}, {"<0,5", none, true, 0.5f},
      {"bdl", none, true, none},   {"b.d.l.", none, true, none}, {"BDL", none, true, none}, {"<LOD", none, true, none},
      {"< d.l.", none, true, none},
  };
  CensoredCells censored;
  for (const Case& c : cases) {
    const float v = ReadWholeValue(c.cell, censored);
    if (!std::isnan(c.value)) {
      EXPECT_EQ(v, c.value) << c.cell;
      continue;
    }
    EXPECT_TRUE(IsNoValue(v)) << c.cell;
    EXPECT_EQ(IsCensored(v), c.censored) << c.cell;
    if (!c.censored) continue;
    const CensoredCell* cell = censored.Find(v);
    ASSERT_NE(cell, nullptr) << c.cell;
    EXPECT_EQ(cell->text, c.cell);
    if (std::isnan(c.limit))
      EXPECT_TRUE(std::isnan(cell->limit)) << c.cell;
    else
      EXPECT_EQ(cell->limit, c.limit) << c.cell;
  }
  // A text met again is the same entry.
  const std::size_t kept = censored.size();
  EXPECT_EQ(std::bit_cast<std::uint32_t>(ReadWholeValue("<0.01", censored)),
            std::bit_cast<std::uint32_t>(ReadWholeValue("<0.01", censored)));
  EXPECT_EQ(censored.size(), kept);
}

// Every FIELD whole and every value of the header; a short row's FIELDS are empty and its
// values missing, and ZeroOk plays no part in reading.
TEST(WholeReading, RowsHoldEveryFieldWholeAndEveryValue) {
  std::string header, row;
  for (int f = 1; f <= 12; ++f) {
    header += ".F" + std::to_string(f) + "\t";
    row += "text number " + std::to_string(f) + " b.d.\t";
  }
  for (int k = 1; k <= 65; ++k) {
    header += "E" + std::to_string(k) + "\t";
    row += std::to_string(-k) + "\t";
  }
  LineReader r = Text(header + "\r\n" + row + "\r\nshort\t\t\r\n");
  Forme f;
  ASSERT_TRUE(ReadHeader(r, f, false, Whole()));
  ASSERT_EQ(f.elementCount, 65);
  CensoredCells censored;
  std::uint32_t counter = 0;
  bool end = false;
  SampleRow a, b;
  ReadRow(r, f, a, counter, end, false, nullptr, &censored);
  ReadRow(r, f, b, counter, end, false, nullptr, &censored);
  ASSERT_FALSE(end);
  EXPECT_EQ(a.fields[12].str(), "text number 12 b.d.");
  EXPECT_EQ(a.values[65], -65.0f);
  EXPECT_EQ(b.fields[1].str(), "short");
  EXPECT_EQ(b.fields[2].str(), "");
  EXPECT_EQ(b.fields[12].str(), "");
  for (int k = 1; k <= 65; ++k) EXPECT_TRUE(IsNoValue(b.values[static_cast<std::size_t>(k)]) && !IsCensored(b.values[static_cast<std::size_t>(k)]));
  EXPECT_EQ(b.values[0], 0.0f);
}

}  // namespace
}  // namespace geo
