/*
 * Checks how a list of named formulas is read, changed and written back. The rules for single
 * lines are tested on strings, which a small helper parses without touching the disk; one test
 * works in a temporary folder, where a missing file, a folder, a pipe and a device must each be
 * told apart. Texts and formulas are compared after a round trip, so reading and writing have to
 * agree on line ends, order and bad lines.
 */
#include "calc/formula_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace geo::calc {
namespace {

FormulaFile Read(const std::string& text) {
  LineReader reader;
  reader.OpenText(text);
  return ReadFormulaFile(reader);
}

TEST(FormulaFile, GoodLinesAreFormulasAndBadOnesAreReportedAndKept) {
  const std::string text =
      "# my formulas\r\n"
      "Sr/Y = Sr / Y\r\n"
      "\r\n"
      "   Mg no.  =  100 * mol(MgO) / (mol(MgO) + mol(FeO))  \r\n"
      "just text\r\n"
      " = SiO2\r\n"
      "bad = (SiO2\r\n"
      "Sr/Y = Sr\r\n"
      "tab\tname = 1\r\n"
      "x = a = b\n";
  const FormulaFile f = Read(text);
  EXPECT_EQ(f.Formulas(), (std::vector<FormulaEntry>{{"Sr/Y", "Sr / Y"},
                                                     {"Mg no.", "100 * mol(MgO) / (mol(MgO) + mol(FeO))"}}));
  // Positions count within the formula, not the line. "(SiO2" has five characters, so the missing
  // ")" is expected at position 6. A line splits at its first "=", so "x = a = b" leaves "a = b",
  // with its "=" at position 3.
  EXPECT_EQ(f.messages, (std::vector<std::string>{
                            "line 5: no \"=\" between a name and a formula",
                            "line 6: a formula needs a name",
                            "line 7: bad: position 6: \")\" expected to close the \"(\" of position 1",
                            "line 8: a second formula named Sr/Y: the first is kept",
                            "line 9: a name cannot hold a TAB or a control character",
                            "line 10: x: position 3: \"=\" is no part of a formula",
                        }));
  // Written back, every line stays as it was read, the bad ones too.
  std::string expected;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // getline leaves the CR of a CRLF line in place; without this step the expected text would
    // hold CR CR LF. The last line ends in LF alone and is still expected with CRLF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    expected += line + "\r\n";
  }
  EXPECT_EQ(FormulaFileText(f), expected);
}

// A file saved as UTF-8 twice begins with two byte-order marks: neither begins the first
// name, so that the file written back reads as the same formulas (the fuzzer found the
// name changing between the two).
TEST(FormulaFile, ByteOrderMarksBeforeTheFirstLineAreNoPartOfIt) {
  for (const char* marks : {"\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF"}) {
    const FormulaFile f = Read(std::string(marks) + "Sr/Y = Sr / Y\n");
    EXPECT_EQ(f.Formulas(), (std::vector<FormulaEntry>{{"Sr/Y", "Sr / Y"}}));
    EXPECT_EQ(Read(FormulaFileText(f)).Formulas(), f.Formulas());
  }
  EXPECT_EQ(Read(std::string("\xEF\xBB\xBF\xEF\xBB\xBF}}(=d\nd\n")).Formulas(),
            Read(FormulaFileText(Read(std::string("\xEF\xBB\xBF\xEF\xBB\xBF}}(=d\nd\n")))).Formulas());
}

TEST(FormulaFile, SetReplacesOrAppendsAndRemoveTakesOut) {
  FormulaFile f = Read("# mine\r\nA = SiO2\r\nB = MgO\r\n");
  f.Set({"A", "SiO2 / 2"});
  f.Set({"C", "La_N / Yb_N"});
  // A name already there is replaced where it stands, so A stays above B; a new name goes to the
  // end.
  EXPECT_EQ(FormulaFileText(f), "# mine\r\nA = SiO2 / 2\r\nB = MgO\r\nC = La_N / Yb_N\r\n");
  EXPECT_TRUE(f.Remove("B"));
  EXPECT_FALSE(f.Remove("B"));
  EXPECT_EQ(FormulaFileText(f), "# mine\r\nA = SiO2 / 2\r\nC = La_N / Yb_N\r\n");
  EXPECT_EQ(f.Find("C")->formula, "La_N / Yb_N");
  EXPECT_FALSE(f.Find("B"));
}

TEST(FormulaFile, NewFileWrittenAndReadBack) {
  // The process number keeps the folders of two runs at the same time apart.
  const auto dir = std::filesystem::temp_directory_path() / ("calc_formulas_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / kFormulaFile).string();
  std::filesystem::remove(path);
  // A file that does not exist reads as an empty one, without a message.
  FormulaFile f = ReadFormulaFile(path);
  EXPECT_TRUE(f.messages.empty());
  EXPECT_TRUE(f.Formulas().empty());
  f.Set({"Sr/Y", "Sr / Y"});
  WriteFormulaFile(path, f);
  const FormulaFile back = ReadFormulaFile(path);
  EXPECT_TRUE(back.messages.empty());
  EXPECT_EQ(back.Formulas(), f.Formulas());
  EXPECT_EQ(FormulaFileText(back), FormulaFileText(f));
  EXPECT_EQ(FormulaFileText(back).substr(0, 2), "# ");  // it says how to write a formula

  // A folder at the file's name is refused with a message, and writing there fails.
  const std::string folder = (dir / "folder").string();
  std::filesystem::create_directories(folder);
  const FormulaFile none = ReadFormulaFile(folder);
  EXPECT_EQ(none.messages, std::vector<std::string>{folder + " cannot be read as a file of formulas (it is a folder): "
                                                             "it is left as it is"});
  EXPECT_TRUE(none.Formulas().empty());
  EXPECT_THROW(WriteFormulaFile(folder, f), IoError);
  // So is a pipe, which would hold the program until something writes to it, and a
  // device, which would never end.
  const std::string pipe = (dir / "pipe.txt").string(), zero = (dir / "zero.txt").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // The link leads to a device, so the kind of file has to be judged after following it.
  std::filesystem::create_symlink("/dev/zero", zero);
  EXPECT_EQ(ReadFormulaFile(pipe).messages,
            std::vector<std::string>{pipe + " cannot be read as a file of formulas (it is a pipe, not a regular file): "
                                            "it is left as it is"});
  EXPECT_EQ(ReadFormulaFile(zero).messages,
            std::vector<std::string>{zero + " cannot be read as a file of formulas (it is a device, not a regular "
                                            "file): it is left as it is"});
  std::filesystem::remove_all(dir);
}

// An empty answer means that the name can be used. With "=" in it, a line would split too early
// and a=b would come back as the name a; with "#" in front it would read as a comment.
TEST(FormulaNameFault, WhatANameCannotHold) {
  EXPECT_EQ(FormulaNameFault("Sr/Y"), "");
  EXPECT_EQ(FormulaNameFault("(La/Yb)N"), "");
  EXPECT_EQ(FormulaNameFault("  "), "a formula needs a name");
  EXPECT_EQ(FormulaNameFault("a=b"), "a name cannot hold \"=\"");
  EXPECT_EQ(FormulaNameFault("#x"), "a name cannot begin with \"#\"");
}

}  // namespace
}  // namespace geo::calc
