// The result file of the CIPW norm: read back through the program's reader as a data set,
// its column names against the element table, its bytes, output failures, and the
// whole-rock suites of the checks folder written and reopened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "chem/elements.h"
#include "base/io.h"
#include "base/text_utils.h"
#include "data/reader.h"
#include "norms/cipw_file.h"
#include "norms/support_norms.h"

namespace geo {
namespace {

using M = CipwMineral;

// A small data set: a basalt, a rhyolite, a sample without SiO2, one with CaO short of
// its P2O5, one with a negative value and one with every cell missing.
constexpr const char* kDataSet =
    "_TEST SUITE\r\n"
    ".SAMPLE\t.ROCK\tSIO2\tTIO2\tAL2O3\tFE2O3T\tMNO\tMGO\tCAO\tNA2O\tK2O\tP2O5\tLOI\tBa\r\n"
    "B-1\tbasalt\t48.5\t1.8\t15.2\t11.9\t0.18\t7.9\t10.8\t2.9\t0.6\t0.25\t1.2\t180\r\n"
    "R-2\trhyolite\t74.1\t0.2\t13.1\t1.9\t0.05\t0.2\t0.9\t3.8\t4.6\t0.04\t0.8\t600\r\n"
    "X-3\tbad\t\t1.0\t15\t8\t0.1\t5\t9\t3\t1\t0.2\t\t\r\n"
    "P-4\tphos\t45\t1\t14\t10\t0.2\t6\t1\t3\t1\t3\t\t\r\n"
    "N-5\tneg\t50\t1\t15\t10\t0.2\t6\t9\t-0.5\t1\t0.2\t\t\r\n"
    "Z-6\tzero\tn.d.\t\t\t\t\t\t\t\t\t\t\t\r\n"
    "\xA7\r\n";

// One data set taken through the whole round trip. The tests pair run.norms[i] with the i-th
// sample of output, so both must keep the row order of input.
struct Written {
  test::DataSet input;
  CipwRun run;
  std::string text;
  test::DataSet output;
};

// Input and result go through the same LoadText, so the written text has to satisfy the reader
// that takes a user's data. The norms are computed from w.input, and the same forme and samples
// are passed to the writer, which keeps the run in step with its rows.
void WriteAndReadBack(const std::string& data, const CipwOptions& options, Written& w) {
  test::LoadText(data, w.input);
  w.run = RunCipw(w.input.forme, w.input.samples, options);
  std::ostringstream out;
  WriteCipwFile(out, w.input.forme, w.input.samples, w.run);
  w.text = out.str();
  test::LoadText(w.text, w.output);
}

// The symbols of the natural elements, hydrogen to uranium: no mineral column may read
// as one of them, whether the element table knows it or not.
const std::set<std::string>& NaturalElementSymbols() {
  // The symbols are in capitals because Symbol() puts a code in capitals before it is looked up
  // here; an entry in mixed case would never match.
  static const std::set<std::string> symbols = {
      "H",  "HE", "LI", "BE", "B",  "C",  "N",  "O",  "F",  "NE", "NA", "MG", "AL", "SI", "P",
      "S",  "CL", "AR", "K",  "CA", "SC", "TI", "V",  "CR", "MN", "FE", "CO", "NI", "CU", "ZN",
      "GA", "GE", "AS", "SE", "BR", "KR", "RB", "SR", "Y",  "ZR", "NB", "MO", "TC", "RU", "RH",
      "PD", "AG", "CD", "IN", "SN", "SB", "TE", "I",  "XE", "CS", "BA", "LA", "CE", "PR", "ND",
      "PM", "SM", "EU", "GD", "TB", "DY", "HO", "ER", "TM", "YB", "LU", "HF", "TA", "W",  "RE",
      "OS", "IR", "PT", "AU", "HG", "TL", "PB", "BI", "PO", "AT", "RN", "FR", "RA", "AC", "TH",
      "PA", "U"};
  return symbols;
}

// Turns a two-character column code into a symbol the set can be asked for: "Si" becomes "SI", and
// "K.", a one-letter symbol filled up with a dot, becomes "K".
std::string Symbol(std::string_view code) {
  std::string s = UpperAZ(code);
  if (s.size() == 2 && s[1] == '.') s.resize(1);
  return s;
}

TEST(CipwFile, HeaderReadsBackWithNoMineralColumnReadAsAnElement) {
  Written w;
  WriteAndReadBack(kDataSet, CipwOptions{}, w);
  const Forme& f = w.output.forme;
  EXPECT_EQ(f.title, CipwTitle(w.input.forme, CipwOptions{}));
  EXPECT_EQ(f.title,
            "_CIPW norm of TEST SUITE: recalculated to 100 % without volatiles; iron Le Maitre "
            "(1976) volcanic, every sample; MnO with FeO");
  ASSERT_FALSE(f.numbered);
  ASSERT_EQ(f.fieldCount, 2);
  // Field names count from 1, as do element names and row values further down.
  EXPECT_EQ(f.fieldNames[1], "SAMPLE");
  EXPECT_EQ(f.fieldNames[2], "NOTE");
  // The TAB after the last cell gives every file the program writes a last column "*."
  // with no element, when it is read back.
  ASSERT_EQ(f.elementCount, kMajorCount + kCipwMineralColumnCount + 1);
  EXPECT_EQ(f.elementNames[f.elementCount], "*.");

  const char* const oxideCodes[kMajorCount] = {"Si", "Ti", "Al", "Fe", "Fe", "Mn",
                                               "Mg", "Ca", "Na", "K.", "P."};
  // Names count from 1 while codes is one string with two characters per column from 0. For K2O, m
  // is 9: its name is at index 10 and its code "K." at characters 18 and 19.
  for (int m = 0; m < kMajorCount; ++m) {
    EXPECT_EQ(f.elementNames[static_cast<std::size_t>(m + 1)], MajorName(static_cast<Major>(m)));
    EXPECT_EQ(f.codes.substr(2 * static_cast<std::size_t>(m), 2), oxideCodes[m]);
  }
  std::set<std::string> names;
  // The mineral columns start right after the 11 majors, at 12, where k - kMajorCount - 1 is 0.
  // The loop stops before elementCount because that last column is the "*." checked above.
  for (int k = kMajorCount + 1; k < f.elementCount; ++k) {
    const std::string name = f.elementNames[static_cast<std::size_t>(k)].str();
    const std::string& written = std::string(kCipwMineralColumns[static_cast<std::size_t>(k - kMajorCount - 1)].name);
    SCOPED_TRACE(written);
    // A one-letter name is kept with its "." as the reader keeps Y.
    EXPECT_EQ(name, written.size() == 1 ? written + "." : written);
    // Names are compared in capitals, so two columns that differ only in case count as the same
    // one.
    EXPECT_TRUE(names.insert(UpperAZ(name)).second) << "two columns read as " << name;
    const std::string headerCode = f.codes.substr(2 * static_cast<std::size_t>(k - 1), 2);
    const std::string formulaCode = ParseElementName(name).code;
    // A column could be taken for an element by the code kept from the header or by the code
    // parsed from its name, so both are checked. FindElement gives 0 for a code it does not know.
    for (const std::string& code : {headerCode, formulaCode}) {
      EXPECT_EQ(FindElement(code), 0) << code;
      EXPECT_EQ(NaturalElementSymbols().count(Symbol(code)), 0u) << code;
    }
  }
  // The usual abbreviations that read as elements are the ones renamed.
  for (const char* usual : {"C", "Ne", "Ac", "Wo", "Cs", "Ru"}) {
    // A fresh Forme for each name, so that codes holds the code of this one column and nothing
    // else.
    Forme probe;
    bool ok = true;
    AddHeaderColumn(usual, 1, probe, false, ok);
    const std::string code = probe.codes;
    EXPECT_TRUE(FindElement(code) != 0 || NaturalElementSymbols().count(Symbol(code)) != 0) << usual;
  }
}

TEST(CipwFile, RowsReadBackWithTheirNormsAndNotes) {
  Written w;
  WriteAndReadBack(kDataSet, CipwOptions{}, w);
  // These counts stop the test when wrong, since the loop below uses one index for the norms, the
  // names and the notes.
  ASSERT_EQ(w.run.norms.size(), 6u);
  ASSERT_EQ(w.output.samples.count, 6u);
  // B-1, R-2 and P-4 get a norm. Of these only P-4 carries a note, so it alone counts as touched;
  // the three rows without a norm do not, although their NOTE is filled.
  EXPECT_EQ(w.run.computed, 3u);
  EXPECT_EQ(w.run.touched, 1u);

  const std::vector<std::string> names = {"B-1", "R-2", "X-3", "P-4", "N-5", "Z-6"};
  // An empty NOTE reads back as "_". P-4 gets "Ap" because apatite takes 10 CaO for 3 P2O5: 3 %
  // P2O5 is about 0.021 mol and asks for 0.070 mol CaO, while 1 % CaO gives only 0.018.
  const std::vector<std::string> notes = {"_", "_", "noSiO2", "Ap", "neg", "zero"};
  std::size_t i = 0;
  for (const SampleNode* node = w.output.samples.head; node; node = node->next, ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(node->row.fields[1], test::PadTo7(names[i]));
    EXPECT_EQ(node->row.fields[2], test::PadTo7(notes[i]));
    const CipwNorm& n = w.run.norms[i];
    const Values& v = node->row.values;
    if (!n.Computed()) {
      // A row without a norm has its majors missing as well as its minerals, even where the input
      // reported them. The trailing "*." column is left out.
      for (int k = 1; k < w.output.forme.elementCount; ++k) EXPECT_EQ(v[static_cast<std::size_t>(k)], kMissing);
      continue;
    }
    // The tolerance is absolute up to 1 and relative above it, to allow for digits lost in the
    // text: 0.00005 for a value of 0.6, about 0.0024 for one of 48.5.
    auto near = [](double read, double value) {
      EXPECT_NEAR(read, value, 5e-5 * std::max(1.0, std::fabs(value)));
    };
    // The major columns are compared with the oxides kept in the norm, not with the input cells,
    // which differ from them once the analysis is recalculated and its iron adjusted.
    for (int m = 0; m < kMajorCount; ++m)
      near(v[static_cast<std::size_t>(m + 1)], n.oxides[static_cast<std::size_t>(m)]);
    // Finds a value by its column name, also trying the name with a dot because "Q" reads back as
    // "Q.". A missing column records a failure and gives 0, so the remaining columns are still
    // compared.
    auto column = [&](std::string_view name) {
      for (int k = 1; k <= w.output.forme.elementCount; ++k)
        if (w.output.forme.elementNames[static_cast<std::size_t>(k)] == name ||
            w.output.forme.elementNames[static_cast<std::size_t>(k)] == std::string(name) + ".")
          return static_cast<double>(v[static_cast<std::size_t>(k)]);
      ADD_FAILURE() << "no column " << name;
      return 0.0;
    };
    near(column("Q"), n.Wt(M::Q));
    // The names in the file differ from the enumerators wherever the usual abbreviation reads as
    // an element, so these pairs must follow any renaming in kCipwMineralColumns.
    near(column("Cnd"), n.Wt(M::C));
    near(column("Nph"), n.Wt(M::Ne));
    near(column("Wl"), n.Wt(M::Wo));
    near(column("Lrn"), n.Wt(M::Cs));
    near(column("Di"), n.Di());
    near(column("Hy"), n.Hy());
    near(column("Ol"), n.Ol());
    near(column("Pv"), n.Wt(M::Pf));
    near(column("Rt"), n.Wt(M::Ru));
    near(column("Ap"), n.Wt(M::Ap));
    near(column("DifInd"), n.differentiationIndex);
    near(column("Sum"), n.sum);
    near(column("DefSiO2"), n.silicaDeficit);
  }
  // The basalt is hypersthene-normative, the rhyolite quartz- and corundum-normative.
  EXPECT_GT(w.run.norms[0].Hy(), 0.0);
  EXPECT_GT(w.run.norms[1].Wt(M::Q), 30.0);
  EXPECT_NEAR(w.run.norms[1].sum, 100.0, 1e-9);
}

TEST(CipwFile, EveryCellFollowedByATabEveryLineEndedByCrLf) {
  Written w;
  WriteAndReadBack(kDataSet, CipwOptions{}, w);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each search starts after the previous CR LF, so start ends up just past the last one. It
  // equals the size of the text only if the text ends with a line end.
  for (std::size_t p = w.text.find("\r\n"); p != std::string::npos; p = w.text.find("\r\n", start)) {
    lines.push_back(w.text.substr(start, p - start));
    start = p + 2;
  }
  EXPECT_EQ(start, w.text.size());  // nothing after the last line end
  // Title, header, six samples and the end mark.
  ASSERT_EQ(lines.size(), 1u + 1u + 6u + 1u);
  EXPECT_EQ(lines.back(), "\xA7");
  // The title and the end mark are not made of cells, so the first and the last line are passed
  // over.
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    EXPECT_EQ(lines[i].back(), '\t') << "line " << i;
    // One TAB for each of the two fields and each value column. The exact count also shows that a
    // row without a norm has as many cells as the others.
    EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 2 + kMajorCount + kCipwMineralColumnCount);
    // The lines were split at CR LF pairs, so a CR or LF found here would be one standing alone.
    EXPECT_EQ(lines[i].find_first_of("\r\n"), std::string::npos);
  }
  EXPECT_EQ(lines[1].substr(0, 14), ".SAMPLE\t.NOTE\t");
  std::string noNorm = "X-3\tnoSiO2\t";
  for (int k = 0; k < kMajorCount + kCipwMineralColumnCount; ++k) noNorm += "_\t";
  EXPECT_EQ(lines[4], noNorm);
  EXPECT_EQ(lines[2].substr(0, 5), "B-1\t\t");  // an empty NOTE
}

// Sample names read from cells with blanks before them may begin with a comment or an
// end mark; at the start of a result row they would lose the row or the rest of the file.
TEST(CipwFile, NamesBeginningWithAMarkKeepTheirRows) {
  Written w;
  // The blank before each mark keeps the reader from acting on it, so these rows load as samples.
  // The literal is split after \xA7 because the d would otherwise be read as a further digit of
  // the hex escape.
  WriteAndReadBack(
      ".N\tSiO2\tAl2O3\tCaO\tNa2O\tK2O\r\n"
      " .a\t50\t15\t9\t3\t1\r\n"
      " $b\t50\t15\t9\t3\t1\r\n"
      " !c\t50\t15\t9\t3\t1\r\n"
      " \xA7"
      "d\t50\t15\t9\t3\t1\r\n"
      "e\t50\t15\t9\t3\t1\r\n"
      "\xA7\r\n",
      CipwOptions{}, w);
  // Checked first, because the output could not show a lost row if the input had already lost it.
  ASSERT_EQ(w.input.samples.count, 5u);
  ASSERT_EQ(w.output.samples.count, 5u);
  // A "_" now stands before the mark, so the row no longer begins with it; "e" needs no such guard
  // and stays as it was.
  const std::vector<std::string> names = {"_.a", "_$b", "_!c", "_\xA7" "d", "e"};
  std::size_t i = 0;
  for (const SampleNode* n = w.output.samples.head; n; n = n->next) EXPECT_EQ(n->row.fields[1], test::PadTo7(names[i++]));
}

// A stream that takes `room` characters and then fails.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(std::size_t room) : room_(room) {}

 protected:
  // No buffer area is ever set, so every character comes through here and room_ counts them
  // exactly. Returning eof makes the stream set its bad state; it throws nothing by itself, so the
  // writer has to test the state and raise IoError.
  int_type overflow(int_type c) override {
    if (room_ == 0) return traits_type::eof();
    --room_;
    return c;
  }

 private:
  std::size_t room_;
};

TEST(CipwFile, OutputFailureRaisesIoError) {
  test::DataSet ds;
  test::LoadText(kDataSet, ds);
  const CipwRun run = RunCipw(ds.forme, ds.samples, CipwOptions{});
  // With 0 the first character fails, with 100 the stream breaks inside the title of 125
  // characters, and with 900 it breaks after the title.
  for (std::size_t room : {0u, 100u, 900u}) {
    FailingBuffer buffer(room);
    std::ostream out(&buffer);
    EXPECT_THROW(WriteCipwFile(out, ds.forme, ds.samples, run), IoError) << room;
  }
}

TEST(CipwFile, SummarySaysWhatWasDone) {
  test::DataSet ds;
  test::LoadText(kDataSet, ds);
  // P-4 is counted as computed and still has its own line, since its note does not prevent a norm.
  // No line about missing columns appears because FE2O3T stands for the iron. Lines are parted by
  // CR LF, with none after the last.
  EXPECT_EQ(CipwSummary(RunCipw(ds.forme, ds.samples, CipwOptions{})),
            "CIPW norm of 6 samples: 3 computed, 3 without a norm.\r\n"
            "no norm: no SiO2: 1 sample.\r\n"
            "CaO short of apatite: the P2O5 left is not allocated: 1 sample.\r\n"
            "no norm: negative Na2O: 1 sample.\r\n"
            "no norm: no major oxide: 1 sample.");
}

TEST(CipwFile, SummaryNamesTheMissingColumns) {
  test::DataSet ds;
  test::LoadText(".N\tSiO2\tAl2O3\tCaO\tNa2O\tK2O\r\na\t60\t15\t5\t4\t3\r\n\xA7\r\n", ds);
  // FeO and Fe2O3 share one entry, because a column of either would supply the iron. The absent
  // oxides do not prevent the norm, and with no sample refused the first line has no "without a
  // norm" part.
  EXPECT_EQ(CipwSummary(RunCipw(ds.forme, ds.samples, CipwOptions{})),
            "CIPW norm of 1 samples: 1 computed.\r\n"
            "No column for TiO2, FeO/Fe2O3, MnO, MgO, P2O5: counted as 0.");
}

// A sample in ppm among whole analyses: its NOTE and the message say so.
TEST(CipwFile, AnAnalysisFarFromAWholeOneIsNoted) {
  test::DataSet ds;
  test::LoadText(".N\tSiO2\tAl2O3\tCaO\tNa2O\tK2O\r\nwt\t60\t17\t12\t6\t4\r\nppm\t600000\t170000\t120000\t60000\t"
                 "40000\r\n\xA7\r\n",
                 ds);
  const CipwRun run = RunCipw(ds.forme, ds.samples, CipwOptions{});
  ASSERT_EQ(run.norms.size(), 2u);
  EXPECT_EQ(CipwNoteCode(run.norms[0]), "");
  // The majors of "wt" sum to 99, those of "ppm" to 990000, far above the limit of 150. The norm
  // is computed all the same, as the default options recalculate the analysis to 100.
  EXPECT_EQ(CipwNoteCode(run.norms[1]), "Sum");
  EXPECT_TRUE(run.norms[1].Computed());
  EXPECT_EQ(run.touched, 1u);
  // The search text begins with CR LF, so the message must start a line of its own.
  EXPECT_NE(CipwSummary(run).find("\r\nmajors summing to less than 50 % or more than 150 %: not a whole analysis: "
                                  "1 sample."),
            std::string::npos)
      << CipwSummary(run);
}

// FeO 10 with a total of 9 would leave (9 - 10) / 0.899815, about -1.11, for Fe2O3. It counts as 0
// instead, and the sample keeps its norm with a note.
TEST(CipwFile, IronAboveItsTotalIsNoted) {
  test::DataSet ds;
  test::LoadText(".N\tSiO2\tAl2O3\tCaO\tNa2O\tK2O\tFeO\tFeOT\r\na\t50\t15\t9\t3\t1\t10\t9\r\n\xA7\r\n", ds);
  const CipwRun run = RunCipw(ds.forme, ds.samples, CipwOptions{});
  ASSERT_EQ(run.norms.size(), 1u);
  EXPECT_TRUE(run.norms[0].Computed());
  EXPECT_EQ(CipwNoteCode(run.norms[0]), "FeT");
  EXPECT_EQ(run.touched, 1u);
  EXPECT_NE(CipwSummary(run).find("FeO or Fe2O3 above the total iron: the other counts 0: 1 sample."),
            std::string::npos);
}

TEST(CipwFile, TitleNamesTheOptions) {
  // A Forme without a title drops the "of ..." part of the result's title.
  Forme untitled;
  CipwOptions o;
  o.recalculate = false;
  o.ironAdjustment = IronAdjustment::FixedRatio;
  o.fixedRatio = 0.35;
  o.ironScope = IronScope::SingleIronOxide;
  o.mnoWithFeO = false;
  EXPECT_EQ(CipwTitle(untitled, o),
            "_CIPW norm: not recalculated; iron Fe2O3/FeO 0.35, samples with one iron oxide; "
            "MnO left out");
  // The scope is still SingleIronOxide here, but the title leaves it out: with iron as analysed
  // there is no adjustment for it to limit.
  o.ironAdjustment = IronAdjustment::AsAnalysed;
  EXPECT_EQ(CipwTitle(untitled, o), "_CIPW norm: not recalculated; iron as analysed; MnO left out");
}

// The whole-rock suites of the checks folder (GCDkit's example data), made a data file
// with their text columns as FIELDS: every sample gets a norm, and the result reopens.
TEST(CipwFile, WholeRockSuitesWriteFilesThatReopen) {
  // fields is the number of leading text columns in the file; it must match the file, or text
  // would be read as values or values as text.
  struct Suite {
    const char* file;
    int fields;
  };
  for (const Suite& s : {Suite{"wholerock_atacazo.tsv", 2}, Suite{"wholerock_blatna.tsv", 4},
                         Suite{"wholerock_sazava.tsv", 5}}) {
    SCOPED_TRACE(s.file);
    GEODRAW_NEEDS_SHARED_DATA(std::string("checks/") + s.file);
    std::ifstream in(test::SharedData(std::string("checks/") + s.file), std::ios::binary);
    ASSERT_TRUE(in.good());
    std::string text, line;
    bool header = true;
    while (std::getline(in, line)) {
      // The file is opened as binary, so a CR before the line end is still there. Removing it and
      // adding CR LF below gives the same text from either kind of line end.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      if (header) {
        // Only the first line that is not empty is rebuilt: a dot before a name marks a field, as
        // in ".SAMPLE" above. The data rows are passed on unchanged.
        std::vector<std::string> cells = test::SplitTabs(line);
        line.clear();
        for (std::size_t i = 0; i < cells.size(); ++i)
          line += (static_cast<int>(i) < s.fields ? "." : "") + cells[i] + "\t";
        header = false;
      }
      text += line + "\r\n";
    }
    text += "\xA7\r\n";
    Written w;
    WriteAndReadBack(text, CipwOptions{}, w);
    // Without this an input that loaded no sample would satisfy the equal counts below with 0 on
    // both sides.
    ASSERT_GT(w.input.samples.count, 0u);
    EXPECT_EQ(w.run.computed, w.input.samples.count);
    EXPECT_EQ(w.output.samples.count, w.input.samples.count);
    EXPECT_EQ(w.output.forme.elementCount, kMajorCount + kCipwMineralColumnCount + 1);
    // The oxides add up to 100, but the minerals need not: silica they hold beyond what the
    // analysis has raises the sum by silicaDeficit, and P2O5 left without a mineral lowers it by
    // excessP2O5. Undoing both must give 100 again.
    for (const CipwNorm& n : w.run.norms)
      EXPECT_NEAR(n.sum - n.silicaDeficit + n.excessP2O5, 100.0, 1e-9);
  }
}

}  // namespace
}  // namespace geo
