#include "data/writers.h"

#include <gtest/gtest.h>

#include "data/chem_test_support.h"
#include "data/reader.h"

namespace geo {
namespace {

using testing_support::Fixture;
using testing_support::ReadFile;
using testing_support::TempFolder;

Forme TwoFieldsTwoElements() {
  Forme f;
  f.title = "_rocks";
  f.fieldCount = 2;
  f.fieldNames[1] = "NAME";
  f.fieldNames[2] = "TYPE";
  f.elementCount = 2;
  f.elementNames[1] = "SiO2";
  f.elementNames[2] = "Al2O3";
  f.codes = "SiAl";
  return f;
}

SampleRow Row(const char* name, const char* type, float a, float b) {
  SampleRow r = BlankRow();
  r.fields[1] = name;
  r.fields[2] = type;
  r.values[1] = a;
  r.values[2] = b;
  return r;
}

// Writes through a real file, so that the bytes compared are the bytes on disk.
template <typename F>
std::string Written(F&& write) {
  TempFolder dir;
  TextWriter w;
  w.Create(dir.File("out.txt"));
  write(w);
  w.Close();
  return ReadFile(dir.File("out.txt"));
}

TEST(Writers, HeaderAndRowsReadBackAsADataSet) {
  const Forme f = TwoFieldsTwoElements();
  PresentFlags someOff = AllFlags();
  someOff[2] = false;
  const std::string text = Written([&](TextWriter& w) {
    WriteHeader(w, f);
    WriteRow(w, f, AllFlags(), Row("basalt.", "3......", 52.34f, 14.12f));
    WriteRow(w, f, AllFlags(), Row("gabbro.", "1......", -1.0f, 0.0f));
    WriteRow(w, f, someOff, Row("granite", "_......", 1234.0f, 99.0f));
    WriteEndLine(w);
  });
  EXPECT_EQ(text, ReadFile(Fixture("chem_writers_expected.txt")));

  // What the writers wrote opens again: FIELDS, element names and values come back.
  LineReader reader;
  reader.OpenText(text);
  Forme back;
  ASSERT_TRUE(ReadHeader(reader, back, false));
  EXPECT_EQ(back.title, "_rocks");
  ASSERT_EQ(back.fieldCount, 2);
  EXPECT_EQ(back.fieldNames[2].view(), "TYPE");
  EXPECT_EQ(back.elementNames[1].view(), "SiO2");
  EXPECT_EQ(back.elementNames[2].view(), "Al2O3");
  SampleRow row;
  std::uint32_t counter = 0;
  bool end = false;
  ReadRow(reader, back, row, counter, end, true);
  ASSERT_FALSE(end);
  EXPECT_EQ(row.fields[1].view(), "basalt.");
  EXPECT_FLOAT_EQ(row.values[1], 52.3f);
  int rows = 1;
  while (ReadRow(reader, back, row, counter, end, true), !end) ++rows;
  EXPECT_EQ(rows, 3);  // the end line keeps the last row a row
}

// A sample name read from a cell with blanks before it may begin with a comment or end
// mark. Written at the start of a row it would make the reader skip the row or stop
// there; with a "_" in front every row reads back. Other names, and the other FIELDS,
// are written as they are.
TEST(Writers, RowsWhoseNameWouldReadAsACommentOrTheEndReadBack) {
  const Forme f = TwoFieldsTwoElements();
  struct Case {
    const char* stored;   // as the reader stores the name
    const char* written;  // the first cell written
  };
  const Case cases[] = {
      {".a.....", "_.a"},     {"$b.....", "_$b"},     {"*c.....", "_*c"},
      {"!d.....", "_!d"},     {"\xA7" "e......", "_\xA7" "e"}, {"\xA3" "f.....", "_\xA3" "f"},
      {"\x9C" "g.....", "_\x9C" "g"}, {"\xF5" "h.....", "_\xF5" "h"}, {"$abcdef", "_$abcde"},
      {"_......", "_"},       {"plain..", "plain"},   {"a.b....", "a.b"},
  };
  const std::string text = Written([&](TextWriter& w) {
    WriteHeader(w, f);
    for (const Case& c : cases) WriteRow(w, f, AllFlags(), Row(c.stored, "$x.....", 1.0f, 2.0f));
    WriteEndLine(w);
  });
  LineReader reader;
  reader.OpenText(text);
  std::string line;
  reader.ReadLine(line);
  reader.ReadLine(line);
  for (const Case& c : cases) {
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, std::string(c.written) + "\t$x\t1\t2\t");
  }
  reader.OpenText(text);
  Forme back;
  ASSERT_TRUE(ReadHeader(reader, back, false));
  SampleRow row;
  std::uint32_t counter = 0;
  bool end = false;
  std::size_t rows = 0;
  while (ReadRow(reader, back, row, counter, end, true), !end) ++rows;
  EXPECT_EQ(rows, std::size(cases));
  EXPECT_EQ(RowStartName(Text7("$b.....")), Text7("_$b...."));
  EXPECT_EQ(RowStartName(Text7("b......")), Text7("b......"));
}

TEST(Writers, FieldHeaderCutsToSixCharactersThenTrimsDots) {
  Forme f;
  f.fieldCount = 5;
  f.fieldNames[1] = "LOCALIT";  // 7 characters: the 7th is dropped
  f.fieldNames[2] = "ROCK..X";  // cut to ROCK.., then the dots go
  f.fieldNames[3] = "A.B";
  f.fieldNames[4] = ".......";  // a single character always stays
  f.fieldNames[5] = "";
  const std::string text = Written([&](TextWriter& w) { WriteFieldHeader(w, f); });
  EXPECT_EQ(text, ".LOCALI\t.ROCK\t.A.B\t..\t.\t");
}

TEST(Writers, NoTitleNoElementsAndFlags) {
  Forme f = TwoFieldsTwoElements();
  f.title.clear();
  f.elementCount = 0;
  const std::string text = Written([&](TextWriter& w) {
    WriteHeader(w, f);
    WriteRow(w, f, AllFlags(), Row("a......", "b......", 1.0f, 2.0f));
  });
  EXPECT_EQ(text, ".NAME\t.TYPE\t\r\na\tb\t\r\n");

  f.elementCount = 2;
  PresentFlags none{};
  Values v{};
  v[1] = 7.0f;
  v[2] = -1.0f;
  EXPECT_EQ(Written([&](TextWriter& w) { WriteValues(w, f, none, v); }), "_\t_\t");
  EXPECT_EQ(Written([&](TextWriter& w) { WriteValues(w, f, AllFlags(), v); }), "7\t-1\t");
}

// The whole-data reading writes what it read: names and texts whole (the name of a
// sample that would read as a comment gets its "_" without losing a character), a
// missing value as an empty cell, a cell below detection as written, a number as the
// shortest text of its float; and reads it back the same.
TEST(Writers, TheWholeReadingWritesWhatItReadAndReadsItBack) {
  Forme f;
  f.whole = true;
  f.title = "_a suite";
  f.fieldCount = 2;
  f.fieldNames[1] = "SAMPLE NAME";
  f.fieldNames[2] = "ROCK TYPE";
  f.elementCount = 3;
  f.elementNames[1] = "SIO2(WT%)";
  f.elementNames[2] = "87Sr/86Sr";
  f.elementNames[3] = "La(ppm)";
  f.codes = "Si....La";
  CensoredCells censored;
  SampleRow a;
  a.fields[1] = "WR [4343] a long name";
  a.fields[2] = "b.d.";
  a.values[1] = 50.123f;
  a.values[2] = 0.7035421f;
  a.values[3] = censored.Add("<0.5", 0.5f);
  SampleRow b;
  b.fields[1] = "$b with a dollar";
  b.fields[2] = "";
  b.values[1] = MissingValue();
  b.values[2] = -0.25f;
  b.values[3] = censored.Add("bdl", MissingValue());
  const PresentFlags all = AllFlags();
  const std::string text = Written([&](TextWriter& w) {
    WriteHeader(w, f);
    WriteRow(w, f, all, a, &censored);
    WriteRow(w, f, all, b, &censored);
    WriteEndLine(w);
  });
  EXPECT_EQ(text,
            "_a suite\r\n.SAMPLE NAME\t.ROCK TYPE\tSIO2(WT%)\t87Sr/86Sr\tLa(ppm)\t\r\n"
            "WR [4343] a long name\tb.d.\t50.123\t0.7035421\t<0.5\t\r\n"
            "_$b with a dollar\t\t\t-0.25\tbdl\t\r\n\xA7\r\n");

  LineReader r;
  r.OpenText(text);
  Forme back;
  DataReading whole;
  whole.whole = true;
  ASSERT_TRUE(ReadHeader(r, back, false, whole));
  EXPECT_EQ(back.fieldNames[1].str(), "SAMPLE NAME");
  EXPECT_EQ(back.elementCount, 3);
  CensoredCells read;
  std::uint32_t counter = 0;
  bool end = false;
  SampleRow ra, rb;
  ReadRow(r, back, ra, counter, end, true, nullptr, &read);
  ReadRow(r, back, rb, counter, end, true, nullptr, &read);
  ASSERT_FALSE(end);
  EXPECT_EQ(ra.fields[1].str(), "WR [4343] a long name");
  EXPECT_EQ(ra.fields[2].str(), "b.d.");
  EXPECT_EQ(ra.values[1], 50.123f);
  EXPECT_EQ(ra.values[2], 0.7035421f);
  ASSERT_NE(read.Find(ra.values[3]), nullptr);
  EXPECT_EQ(read.Find(ra.values[3])->limit, 0.5f);
  EXPECT_EQ(rb.fields[1].str(), "_$b with a dollar");
  EXPECT_EQ(rb.fields[2].str(), "");
  EXPECT_TRUE(IsNoValue(rb.values[1]) && !IsCensored(rb.values[1]));
  EXPECT_EQ(rb.values[2], -0.25f);
  ASSERT_NE(read.Find(rb.values[3]), nullptr);
  EXPECT_EQ(read.Find(rb.values[3])->text, "bdl");
}

TEST(Writers, FailedWritesAreErrors) {
  // /dev/full accepts the file but no data: the failure shows at the latest on closing.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const Forme f = TwoFieldsTwoElements();
  EXPECT_THROW(
      {
        TextWriter w;
        w.Create("/dev/full");
        WriteHeader(w, f);
        for (int i = 0; i < 1000; ++i) WriteRow(w, f, AllFlags(), Row("x", "y", 1, 2));
        w.Close();
      },
      IoError);
}

}  // namespace
}  // namespace geo
