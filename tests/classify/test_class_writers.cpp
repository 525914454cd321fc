// The result file CLASS_<code>.TXT and the classified copy of the data set: their exact
// text, and that both open again through the program's own reader.
#include "classify/class_writers.h"

#include <gtest/gtest.h>

#include <sstream>

#include "chem/elements.h"
#include "classify/classify_data_set.h"
#include "classify/classify_test_support.h"
#include "data/loading.h"
#include "data/reader.h"

namespace geo {
namespace {

// A data set as the program loads it: header, sample list, FIELDS value lists.
struct DataSet {
  Forme forme;
  SampleList samples;
  explicit DataSet(const std::string& text) {
    LineReader reader;
    reader.OpenText(text);
    EXPECT_TRUE(ReadHeader(reader, forme, false));
    PresentFlags flags{};
    FieldValueLists lists{};
    LoadSampleList(false, reader, forme, samples, flags, lists, true);
  }
};

const char* kLavas =
    "_lavas of a test...\r\n"
    ".NAME\t.ROCK\tSiO2\tTiO2\tAl2O3\tFeO\tMgO\tCaO\tNa2O\tK2O\tLOI\r\n"
    "KV-01\tbasalt\t48\t1\t17\t9\t8\t11.5\t3\t0.5\t2\r\n"
    "KV-02\tdacite\t66\t0.5\t16\t4\t1.5\t4\t4.5\t2.5\t1\r\n"
    "KV-03\t\tn.d.\t1\t17\t9\t8\t11.5\t3\t0.5\t2\r\n"
    "KV-04\tstrange\t60\t0\t14\t3\t1\t2\t14\t6\t0.123456\r\n"
    "\xA7\r\n";

// Reads a written text back as the program opens a data set.
struct ReadBack {
  Forme forme;
  std::vector<SampleRow> rows;
  explicit ReadBack(const std::string& text) {
    LineReader reader;
    reader.OpenText(text);
    EXPECT_TRUE(ReadHeader(reader, forme, false));
    std::uint32_t counter = 0;
    bool end = false;
    SampleRow row;
    while (ReadRow(reader, forme, row, counter, end, true), !end) rows.push_back(row);
  }
};

TEST(ClassWriters, TheResultFileNamesEverySampleAndOpensAgain) {
  const ClassTemplate tas = test::Shipped("01_tas.txt");
  const DataSet set(kLavas);
  const std::vector<ClassResult> results =
      ClassifySampleList(tas, InputMode::single, set.forme, set.forme, set.samples);
  std::ostringstream out;
  WriteClassResults(out, tas, set.forme, set.samples, results);
  EXPECT_EQ(ClassResultFileName(tas), "CLASS_TAS.TXT");
  // KV-01 recalculated over 98 % of majors lies in basalt, 3.0 % SiO2 short of O1
  // (3.0204 / 45 = 0.067120); without a norm it is not divided further. KV-02 is
  // 0.030583 from the O3 | T edge (63 7)-(69 8), KV-04 0.044718 outside the upper edge
  // of Ph, all in the frame scaled to a unit square.
  EXPECT_EQ(out.str(),
            "_TAS (Le Bas et al. 1986): Xplot = SiO2, Yplot = Na2O + K2O\r\n"
            ".NAME\t.CLASS\t.NEXT\t.NOTE\tXplot\tYplot\tMARGIN\t\r\n"
            "KV-01\tB\tO1\tno norm\t48.98\t3.5714\t.06712\t\r\n"
            "KV-02\tO3\tT\t_\t66.667\t7.0707\t.030582\t\r\n"
            "KV-03\t_\t_\tno SiO2\t_\t_\t_\t\r\n"
            "KV-04\t_\tPh\toutside\t60\t20\t.044719\t\r\n"
            "\xA7\r\n");

  const ReadBack back(out.str());
  EXPECT_EQ(back.forme.title, "_TAS (Le Bas et al. 1986): Xplot = SiO2, Yplot = Na2O + K2O");
  ASSERT_EQ(back.forme.fieldCount, 4);
  EXPECT_EQ(back.forme.fieldNames[2].view(), "CLASS");
  EXPECT_EQ(back.forme.fieldNames[4].view(), "NOTE");
  // The value columns read as no element of the table, so no diagram mistakes them
  // for yttrium or another column of the analyses. (The TAB that ends every line the
  // program writes reads as one more, unnamed column "*.", as for all its files.)
  ASSERT_EQ(back.forme.elementCount, 4);
  EXPECT_EQ(back.forme.codes, "XpYpMa*.");
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(FindElement(back.forme.codes.substr(2 * k, 2)), 0) << back.forme.codes;
  ASSERT_EQ(back.rows.size(), 4u);
  EXPECT_EQ(back.rows[0].fields[2].view(), "B......");
  EXPECT_EQ(back.rows[1].fields[3].view(), "T......");
  EXPECT_FLOAT_EQ(back.rows[1].values[1], 66.667f);
  EXPECT_EQ(back.rows[2].values[1], kMissing);
}

TEST(ClassWriters, ATriangleWritesItsThreePartsInPercent) {
  const ClassTemplate afm = test::Shipped("04_afm.txt");
  const DataSet set(".NAME\tNa2O\tK2O\tFeO\tMgO\r\nA\t10\t10\t60\t20\r\n\xA7\r\n");
  std::ostringstream out;
  WriteClassResults(out, afm, set.forme, set.samples,
                    ClassifySampleList(afm, InputMode::single, set.forme, set.forme, set.samples));
  const std::string text = out.str();
  EXPECT_EQ(text.substr(0, text.find("\r\n")),
            "_AFM (Irvine & Baragar 1971): Xplot, Yplot, Zplot = parts in % of MgO, FeOt, Na2O + K2O");
  EXPECT_NE(text.find(".NAME\t.CLASS\t.NEXT\t.NOTE\tXplot\tYplot\tZplot\tMARGIN\t\r\nA\tTH\tCA\t_\t20\t60\t20\t"),
            std::string::npos)
      << text;
}

TEST(ClassWriters, TheClassifiedCopyKeepsEveryValueAndAddsCLASS) {
  const ClassTemplate tas = test::Shipped("01_tas.txt");
  const DataSet set(kLavas);
  const std::vector<ClassResult> results =
      ClassifySampleList(tas, InputMode::single, set.forme, set.forme, set.samples);
  std::ostringstream out;
  const CopyOutcome outcome = WriteClassifiedCopy(out, set.forme, &set.forme, nullptr, set.samples, results);
  EXPECT_TRUE(outcome.written);
  EXPECT_EQ(outcome.columnsLeftOut, 0);
  EXPECT_EQ(out.str(),
            "_lavas of a test...\r\n"
            ".NAME\t.ROCK\t.CLASS\tSiO2\tTiO2\tAl2O3\tFeO\tMgO\tCaO\tNa2O\tK2O\tLoI\t\r\n"
            "KV-01\tbasalt\tB\t48\t1\t17\t9\t8\t11.5\t3\t0.5\t2\t\r\n"
            "KV-02\tdacite\tO3\t66\t0.5\t16\t4\t1.5\t4\t4.5\t2.5\t1\t\r\n"
            "KV-03\t_\t_\t-1\t1\t17\t9\t8\t11.5\t3\t0.5\t2\t\r\n"
            "KV-04\tstrange\t_\t60\t0\t14\t3\t1\t2\t14\t6\t0.123456\t\r\n"
            "\xA7\r\n");
  const ReadBack back(out.str());
  ASSERT_EQ(back.forme.fieldCount, 3);
  EXPECT_EQ(back.forme.fieldNames[3].view(), "CLASS");
  EXPECT_EQ(back.forme.codes, set.forme.codes + "*.");
  ASSERT_EQ(back.rows.size(), 4u);
  const SampleNode* node = set.samples.head;
  for (const SampleRow& row : back.rows) {
    // every value as loaded, 0.123456 included
    for (int k = 1; k <= set.forme.elementCount; ++k) EXPECT_EQ(row.values[k], node->row.values[k]) << k;
    node = node->next;
  }
  EXPECT_EQ(back.rows[3].fields[3].view(), "_......");
}

TEST(ClassWriters, TheCopyOfJoinedFilesAndOfAFullSet) {
  const ClassTemplate tas = test::Shipped("01_tas.txt");
  // Separate X and Y files: the Y file's columns follow, its MgO (already in X) left out.
  DataSet x(
      ".NAME\tSiO2\tTiO2\tAl2O3\tFeO\tMgO\tCaO\tNa2O\tK2O\r\n"
      "A\t50\t1\t17\t10\t8\t11\t2.5\t0.5\r\n"
      "B\t72\t0.3\t14\t2\t0.5\t1.5\t4.2\t5.5\r\n"
      "\xA7\r\n");
  const DataSet y(".NAME\tMgO\tRb\r\nA\t9\t40\r\n\xA7\r\n");
  x.samples.SetSecondValues(*x.samples.head, y.samples.head->row.values);
  const std::vector<ClassResult> results = ClassifySampleList(tas, InputMode::separateXY, x.forme, y.forme, x.samples);
  std::ostringstream out;
  WriteClassifiedCopy(out, x.forme, &x.forme, &y.forme, x.samples, results);
  EXPECT_EQ(out.str(),
            ".NAME\t.CLASS\tSiO2\tTiO2\tAl2O3\tFeO\tMgO\tCaO\tNa2O\tK2O\tRb\t\r\n"
            "A\tB\t50\t1\t17\t10\t8\t11\t2.5\t0.5\t40\t\r\n"
            "B\tR\t72\t0.3\t14\t2\t0.5\t1.5\t4.2\t5.5\t_\t\r\n"
            "\xA7\r\n");

  // A set of 10 FIELDS has no room for CLASS: nothing is written.
  const DataSet full(".A\t.B\t.C\t.D\t.E\t.F\t.G\t.H\t.I\t.J\tSiO2\r\n1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t50\r\n\xA7\r\n");
  std::ostringstream none;
  const CopyOutcome outcome = WriteClassifiedCopy(none, full.forme, &full.forme, nullptr, full.samples, {});
  EXPECT_FALSE(outcome.written);
  EXPECT_TRUE(none.str().empty());
}

// Names read from cells with blanks before them may begin with a comment or end mark;
// both files keep those rows when opened again.
TEST(ClassWriters, NamesThatWouldReadAsACommentOrTheEndKeepTheirRows) {
  const ClassTemplate tas = test::Shipped("01_tas.txt");
  const DataSet set(
      ".NAME\tSiO2\tNa2O\tK2O\r\n"
      " $KV-01\t48\t3\t0.5\r\n"
      " \xA7KV-02\t66\t4.5\t2.5\r\n"
      "KV-03\t50\t3\t1\r\n"
      "\xA7\r\n");
  ASSERT_EQ(set.samples.count, 3u);
  const std::vector<ClassResult> results =
      ClassifySampleList(tas, InputMode::single, set.forme, set.forme, set.samples);
  std::ostringstream result, copy;
  WriteClassResults(result, tas, set.forme, set.samples, results);
  WriteClassifiedCopy(copy, set.forme, &set.forme, nullptr, set.samples, results);
  for (const std::string& text : {result.str(), copy.str()}) {
    const ReadBack back(text);
    ASSERT_EQ(back.rows.size(), 3u) << text;
    EXPECT_EQ(back.rows[0].fields[1].view(), "_$KV-01");
    EXPECT_EQ(back.rows[1].fields[1].view(), "_\xA7KV-02");
    EXPECT_EQ(back.rows[2].fields[1].view(), "KV-03..");
  }
}

}  // namespace
}  // namespace geo
