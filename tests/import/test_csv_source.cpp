// The reading rules of text tables, each shown by a small fixture, and the inputs that
// are refused with a message.
#include "import/csv_source.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "import/import_test_support.h"

namespace geo {
namespace {

using testing_support::Fixture;
using testing_support::Records;
using testing_support::TextTable;
using Rows = std::vector<std::vector<std::string>>;

CsvSource FixtureTable(const std::string& name) { return CsvSource(OpenFileInput(Fixture(name)), name); }

TEST(CsvSource, QuotesHoldSeparatorsDoubledQuotesAndLineBreaks) {
  CsvSource t = FixtureTable("import_quotes.csv");
  EXPECT_EQ(t.Separator(), ',');
  const Rows rows = Records(t);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"Q-1", "basalt, olivine-phyric", "said \"fresh\"", "49.5"}));
  // CR LF, LF and CR inside the quotes are one blank each.
  EXPECT_EQ(rows[2], (std::vector<std::string>{"Q-2", "andesite", "two lines and three", "58.1"}));
  EXPECT_EQ(rows[3], (std::vector<std::string>{"Q-3", "dacite", "", "64.0"}));
  // The record after the one with three line breaks inside begins on line 7 of the file.
  t.Rewind();
  std::vector<std::string_view> cells;
  for (int i = 0; i < 4; ++i) t.Next(cells);
  EXPECT_EQ(t.Position(), 7u);
}

TEST(CsvSource, BareCrLfAndCrLfRecordsMixInOneFile) {
  CsvSource t = FixtureTable("import_bare_cr.csv");
  const Rows rows = Records(t);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"CR-1", "50.1", "7.2"}));
  EXPECT_EQ(rows[3], (std::vector<std::string>{"CR-3", "52.0", "6.1"}));
  EXPECT_EQ(rows[4], (std::vector<std::string>{"CR-4", "53.4", "5.5"}));  // no line end after it
}

TEST(CsvSource, EncodingIsUtf8WhenValidElseWindows1252) {
  CsvSource bom = FixtureTable("import_bom.csv");
  EXPECT_EQ(bom.Encoding(), TextEncoding::utf8);
  EXPECT_TRUE(bom.HadByteOrderMark());
  EXPECT_EQ(Records(bom)[0][0], "SAMPLE");  // the mark is not part of the first cell
  EXPECT_EQ(bom.Description(), "comma-separated text, UTF-8 with a byte-order mark");

  CsvSource cp = FixtureTable("import_cp1252.csv");
  EXPECT_EQ(cp.Encoding(), TextEncoding::windows1252);
  EXPECT_EQ(Records(cp)[1][1], "R\xE9union");

  // A UTF-8 character split across the reading chunks still counts as valid.
  std::string big = "NAME,SIO2\r\n";
  while (big.size() < (1u << 20) - 1) big += "A,1\r\n";
  big.resize((1u << 20) - 1);
  big += "\xC3\xA9,2\r\n";
  EXPECT_EQ(TextTable(big).Encoding(), TextEncoding::utf8);
}

// Opening reads the first megabyte only; a byte that is no UTF-8 further on turns the
// encoding over to Windows-1252 once the first whole pass has read it, and for good.
TEST(CsvSource, EncodingOfALargeTableIsSettledByItsFirstPass) {
  std::string big = "NAME,SIO2\r\n\xC3\xA9,1\r\n";
  while (big.size() < (3u << 19)) big += "A,1\r\n";
  CsvSource late = TextTable(big + "R\xE9union,2\r\n");
  EXPECT_EQ(late.Encoding(), TextEncoding::utf8);  // all that opening saw
  const Rows rows = Records(late);
  EXPECT_EQ(late.Encoding(), TextEncoding::windows1252);
  EXPECT_EQ(late.Description(), "comma-separated text, Windows-1252");
  EXPECT_EQ(rows.back(), (std::vector<std::string>{"R\xE9union", "2"}));
  Records(late);
  EXPECT_EQ(late.Encoding(), TextEncoding::windows1252);

  CsvSource valid = TextTable(big + "\xC3\xA9,2\r\n");
  EXPECT_EQ(valid.TotalBytes(), big.size() + 6);
  Records(valid);
  EXPECT_EQ(valid.Encoding(), TextEncoding::utf8);
  EXPECT_EQ(valid.BytesRead(), big.size() + 6);
}

TEST(CsvSource, SeparatorIsTheOneWithASteadyCellCount) {
  struct Case {
    const char* text;
    char separator;
  } cases[] = {
      {"A,B,C\n1,2,3\n4,5,6\n", ','},
      {"A;B;C\n1,5;2;3\n4;5,5;6\n", ';'},           // decimal commas vary, semicolons do not
      {"A\tB\tC\n\"x,y\"\t2\t3\n4\t5\t6\n", '\t'},   // commas inside quoted text
      {"A,B\n\"1;2;3\",4\n\"5;6\",7\n", ','},         // semicolons only inside quotes
      {"A;B;C\n1;2;3\n\nx,y,z,w,v\n", ';'},           // nothing after the empty record counts
  };
  for (const Case& c : cases) EXPECT_EQ(TextTable(c.text).Separator(), c.separator) << c.text;
}

TEST(CsvSource, RecordsLongerThanTheReadingChunkAreWhole) {
  // A quoted cell with line breaks across the 1 MB chunks, and many records after it.
  std::string text = "NAME,NOTE,SIO2\r\nA,\"";
  for (int i = 0; i < 300000; ++i) text += "ab\r\n";
  text += "\",50\r\n";
  for (int i = 0; i < 100000; ++i) text += "S" + std::to_string(i) + ",\"x\"\"y\",1." + std::to_string(i % 10) + "\n";
  CsvSource t = TextTable(text);
  const Rows rows = Records(t);
  ASSERT_EQ(rows.size(), 100002u);
  EXPECT_EQ(rows[1][1].size(), 300000u * 3);
  EXPECT_EQ(rows[1][2], "50");
  EXPECT_EQ(rows[100001], (std::vector<std::string>{"S99999", "x\"y", "1.9"}));
}

TEST(CsvSource, BadInputIsRefusedWithItsReason) {
  struct Case {
    std::string bytes;
    std::string message;
  } cases[] = {
      {"", "test.csv is empty"},
      {"\r\n \r\n\t\r\n", "test.csv is empty"},
      {"\xEF\xBB\xBF", "test.csv is empty"},
      {std::string("NAME,SIO2\r\nA,\0\x01", 16), "test.csv is a binary file, not a text table (it holds NUL bytes)"},
      {"\x01\x02\x03\x04\x05 abc \x06\x07", "test.csv is a binary file, not a text table"},
      {"\xFF\xFEN\0A\0", "test.csv is UTF-16 text: save it as UTF-8 (\"CSV UTF-8\") or as a workbook (.xlsx)"},
      {"PK\x03\x04rest", "test.csv is a zip archive, not a text table: open a workbook under its .xlsx name"},
      {"\xD0\xCF\x11\xE0rest", "test.csv is an Excel 97-2003 workbook (.xls): save it as .xlsx or as CSV"},
  };
  for (const Case& c : cases) {
    try {
      TextTable(c.bytes);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const ImportError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // A quote never closed is found while reading, with the line where its record begins.
  CsvSource open = TextTable("NAME,SIO2\r\nA,1\r\nB,\"2\r\nC,3\r\n");
  try {
    Records(open);
    ADD_FAILURE() << "an open quote was accepted";
  } catch (const ImportError& e) {
    EXPECT_EQ(std::string(e.what()), "test.csv, line 3: a quote that opens a cell is never closed");
  }
  // So is a NUL byte beyond the first 64 KB that are looked at first, before any record
  // after it is given: in the first piece read, and in a later one, after line ends of
  // every kind and a quoted cell over two lines.
  std::string rows;
  for (int i = 0; i < 14000; ++i) rows += "A,1\r\n";
  std::string mixed = "B,\"two\r\nlines\"\rC,2\n";
  for (int i = 0; i < 400000; ++i) mixed += "A,1\n";
  const struct {
    std::string bytes;
    std::size_t line;
  } late[] = {
      {"NAME,SIO2\r\n" + rows + std::string("B,\0", 3) + "\r\n", 14002},
      {"NAME,SIO2\r\n" + mixed + std::string("B,2\r\nC,\0", 9), 400006},
  };
  for (const auto& c : late) {
    CsvSource binary = TextTable(c.bytes);
    std::size_t records = 0;
    try {
      std::vector<std::string_view> cells;
      while (binary.Next(cells)) {
        ASSERT_EQ(std::find(cells.begin(), cells.end(), std::string_view("\0", 1)), cells.end());
        ++records;
      }
      ADD_FAILURE() << "a NUL byte was accepted";
    } catch (const ImportError& e) {
      EXPECT_EQ(std::string(e.what()), "test.csv is a binary file, not a text table (it holds NUL bytes, the first on "
                                       "line " + std::to_string(c.line) + ")");
    }
    EXPECT_LT(records, c.line - 1);
  }
}

TEST(CsvSource, AFileThatCannotBeReadIsNamed) {
  EXPECT_THROW(OpenFileInput("/nonexistent/folder/table.csv"), ImportError);
  try {
    OpenTable("/nonexistent/folder/table.csv");
  } catch (const ImportError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot read /nonexistent/folder/table.csv: " + std::string(std::strerror(ENOENT)));
  }
  EXPECT_THROW(OpenTable(GEODRAW_FIXTURE_DIR), ImportError);  // a folder

  // A pipe would hold the import until something writes to it, a device may never end:
  // neither is opened, whatever its name.
  testing_support::TempFolder dir;
  ASSERT_EQ(::mkfifo(dir.File("pipe.csv").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(dir.File("pipe.xlsx").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.File("zero.csv"));
  const struct {
    const char* name;
    const char* reason;
  } refused[] = {
      {"pipe.csv", "it is a pipe, not a regular file"},
      {"pipe.xlsx", "it is a pipe, not a regular file"},
      {"zero.csv", "it is a device, not a regular file"},
  };
  for (const auto& c : refused) {
    for (const bool sheets : {false, true}) {
      try {
        sheets ? (void)TableSheets(dir.File(c.name)) : (void)OpenTable(dir.File(c.name));
        ADD_FAILURE() << c.name;
      } catch (const ImportError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot read " + dir.File(c.name) + ": " + c.reason);
      }
    }
  }
}

}  // namespace
}  // namespace geo
