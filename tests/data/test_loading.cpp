#include "data/loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <vector>

#include "data/chem_test_support.h"

namespace geo {
namespace {

using testing_support::Fixture;
using testing_support::ReadFile;
using testing_support::ReadHeaderOf;
using testing_support::TempFolder;
using testing_support::WriteFile;

std::vector<SampleNode*> Nodes(const SampleList& list) {
  std::vector<SampleNode*> v;
  for (SampleNode* n = list.head; n; n = n->next) v.push_back(n);
  return v;
}

// A loaded first file and what LoadSampleList gives for it.
struct Loaded {
  LineReader reader;
  Forme forme;
  SampleList list;
  PresentFlags flags{};
  FieldValueLists valueLists{};

  void Load(const std::string& text, bool listFile = false, bool zeroOk = true) {
    reader.OpenText(text);
    ASSERT_TRUE(ReadHeader(reader, forme, listFile));
    LoadSampleList(listFile, reader, forme, list, flags, valueLists, zeroOk);
  }
};

// Joins text as the second file; returns its Forme.
Forme Merge(Loaded& first, const std::string& text, PresentFlags& flags2,
            const std::string& folder, bool writeReports = true) {
  LineReader reader;
  Forme forme2 = ReadHeaderOf(reader, text);
  MergeSecondFile(writeReports, reader, first.forme, forme2, flags2, first.list, folder, true);
  return forme2;
}

TEST(LoadSampleList, RowsFlagsAndFieldValueLists) {
  Loaded x;
  x.Load(ReadFile(Fixture("load_x.txt")));
  const auto nodes = Nodes(x.list);
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(x.list.count, 4u);
  EXPECT_EQ(x.list.tail, nodes.back());
  EXPECT_EQ(nodes[1]->prev, nodes[0]);
  EXPECT_EQ(nodes[1]->row.fields[1].view(), "andes..");
  EXPECT_EQ(nodes[1]->row.values[3], kMissing);
  EXPECT_FLOAT_EQ(nodes[3]->row.values[3], 800.0f);
  for (SampleNode* n : nodes) EXPECT_EQ(n->secondValues, nullptr);
  EXPECT_TRUE(x.flags[1] && x.flags[2] && x.flags[3]);
  EXPECT_FALSE(x.flags[0] || x.flags[4]);
  EXPECT_EQ(x.valueLists[1], "BASALT.ANDES..LONELY.");
  EXPECT_EQ(x.valueLists[2], "B......A......C......D......");
}

TEST(LoadSampleList, FlagsOnlyForValuesAboveZero) {
  Loaded x;
  x.Load(".NAME\tCr\tNi\tCo\r\na\t0\tn.d.\t-2\r\nb\t\t-1\t0.001\r\n\xA7\r\n");
  EXPECT_FALSE(x.flags[1]);
  EXPECT_FALSE(x.flags[2]);
  EXPECT_TRUE(x.flags[3]);

  // A list file has values of no interest: its flags stay off.
  Loaded list;
  list.Load(".NAME\t.SYM\tSiO2\r\na\tSF\t50\r\nb\tCO\t60\r\n\xA7\r\n", /*listFile=*/true);
  EXPECT_EQ(list.list.count, 2u);
  for (bool f : list.flags) EXPECT_FALSE(f);
  EXPECT_EQ(list.valueLists[2], "SF.....CO.....");
}

TEST(LoadSampleList, ValueListsStopAt34AndANewLoadReplacesTheList) {
  std::ostringstream text;
  text << ".NAME\t.TYPE\tSiO2\r\n";
  for (int i = 0; i < 40; ++i) text << "s" << i << "\tbasalt\t" << i << "\r\n";
  text << "\xA7\r\n";
  Loaded x;
  x.Load(text.str());
  EXPECT_EQ(x.list.count, 40u);
  EXPECT_EQ(x.valueLists[1].size(), 34u * 7);
  EXPECT_EQ(x.valueLists[2], "BASALT.");

  // Loading again frees the old nodes (the sanitizer run checks that nothing leaks) and
  // empties the value lists of the FIELDS of the new file.
  PresentFlags flags2{};
  TempFolder dir;
  Merge(x, ".NAME\tSiO2\r\ns1\t5\r\n\xA7\r\n", flags2, dir.path());
  x.Load(ReadFile(Fixture("load_x.txt")));
  EXPECT_EQ(x.list.count, 4u);
  EXPECT_EQ(x.valueLists[1], "BASALT.ANDES..LONELY.");
  FreeSampleList(x.list);
  EXPECT_EQ(x.list.head, nullptr);
  EXPECT_EQ(x.list.tail, nullptr);
}

TEST(MergeSecondFile, JoinsByExactNameAndWritesBothReports) {
  TempFolder dir;
  Loaded x;
  x.Load(ReadFile(Fixture("load_x.txt")));
  PresentFlags flags2{};
  Merge(x, ReadFile(Fixture("load_y.txt")), flags2, dir.path());

  EXPECT_EQ(ReadFile(dir.File("MRG.TXT")), ReadFile(Fixture("load_mrg_expected.txt")));
  EXPECT_EQ(ReadFile(dir.File("CMP.TXT")), ReadFile(Fixture("load_cmp_expected.txt")));

  const auto nodes = Nodes(x.list);
  // Both samples named basalt get the values; Basalt (another letter case) joins none.
  for (int i : {0, 2}) {
    ASSERT_NE(nodes[i]->secondValues, nullptr) << i;
    EXPECT_FLOAT_EQ((*nodes[i]->secondValues)[1], 310.0f);
    EXPECT_FLOAT_EQ((*nodes[i]->secondValues)[2], 50.0f);
    EXPECT_EQ((*nodes[i]->secondValues)[3], 0.0f);
  }
  ASSERT_NE(nodes[1]->secondValues, nullptr);
  EXPECT_FLOAT_EQ((*nodes[1]->secondValues)[2], 58.5f);
  EXPECT_EQ((*nodes[1]->secondValues)[3], kMissing);
  EXPECT_EQ(nodes[3]->secondValues, nullptr);

  // Zr is positive only in rows that join no sample (Basalt, ghost): its flag stays off.
  EXPECT_TRUE(flags2[1]);
  EXPECT_TRUE(flags2[2]);
  EXPECT_FALSE(flags2[3]);
  EXPECT_FALSE(flags2[0]);
}

TEST(MergeSecondFile, NoCommonCodeOrNoReportsLeavesOldReportsAlone) {
  TempFolder dir;
  testing_support::WriteFile(dir.File("MRG.TXT"), "earlier join\r\n");
  Loaded x;
  x.Load(ReadFile(Fixture("load_x.txt")));
  PresentFlags flags2{};
  Merge(x, ".NAME\tZr\tLoI\r\nandes\t120\t2\r\n\xA7\r\n", flags2, dir.path());
  EXPECT_EQ(ReadFile(dir.File("MRG.TXT")), "earlier join\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("CMP.TXT")));
  ASSERT_NE(Nodes(x.list)[1]->secondValues, nullptr);  // the join itself still happens
  EXPECT_TRUE(flags2[1]);

  Merge(x, ReadFile(Fixture("load_y.txt")), flags2, dir.path(), /*writeReports=*/false);
  EXPECT_EQ(ReadFile(dir.File("MRG.TXT")), "earlier join\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("CMP.TXT")));
  // The later row replaces the values of the earlier join.
  EXPECT_FLOAT_EQ((*Nodes(x.list)[1]->secondValues)[2], 58.5f);

  // The FIELDS of a list file have no element column: nothing to set side by side.
  Loaded list;
  list.Load(".NAME\t.SYM\r\nandes\tSF\r\n\xA7\r\n", /*listFile=*/true);
  Merge(list, ReadFile(Fixture("load_y.txt")), flags2, dir.path());
  EXPECT_FALSE(std::filesystem::exists(dir.File("CMP.TXT")));
  ASSERT_NE(list.list.head->secondValues, nullptr);
  EXPECT_TRUE(flags2[2]);
  EXPECT_FALSE(flags2[1]);  // Ba of andes is 0
}

TEST(MergeSecondFile, RepeatedCodesPairWithTheFirstColumnOfTheFirstFile) {
  TempFolder dir;
  Loaded x;
  x.Load(".NAME\tFeO\tFe2O3\tMgO\r\ns\t8\t2\t5\r\n\xA7\r\n");
  PresentFlags flags2{};
  Merge(x, ".NAME\tFe2O3\tMGO\tFe_3\r\ns\t4\t6\t1\r\n\xA7\r\n", flags2, dir.path());
  EXPECT_EQ(ReadFile(dir.File("MRG.TXT")),
            ".NAME\tFeO\tFe2O3\tMgO\tMgO\tFeO\tFe_3\t\r\n"
            "s\t8\t4\t5\t6\t8\t1\t\r\n\xA7\r\n");
}

TEST(MergeSecondFile, PairsFollowTheAtomCodesNotTheHeaderCodes) {
  // The header codes KO and K2O alike as "K."; their formulas read Ko and "K.", so only
  // SiO2 is common to the two files.
  TempFolder dir;
  Loaded x;
  x.Load(".NAME\tKO\tSiO2\r\ns\t1\t50\r\n\xA7\r\n");
  PresentFlags flags2{};
  Merge(x, ".NAME\tK2O\tSiO2\r\ns\t2\t51\r\n\xA7\r\n", flags2, dir.path());
  EXPECT_EQ(ReadFile(dir.File("MRG.TXT")), ".NAME\tSiO2\tSiO2\t\r\ns\t50\t51\t\r\n\xA7\r\n");
}

TEST(MergeSecondFile, ReportsThatCannotBeWrittenAreErrors) {
  TempFolder dir;
  Loaded x;
  x.Load(ReadFile(Fixture("load_x.txt")));
  PresentFlags flags2{};
  EXPECT_THROW(Merge(x, ReadFile(Fixture("load_y.txt")), flags2, dir.File("no/such/folder")),
               IoError);

  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  std::filesystem::create_symlink("/dev/full", dir.File("CMP.TXT"));
  EXPECT_THROW(Merge(x, ReadFile(Fixture("load_y.txt")), flags2, dir.path()), IoError);
}

TEST(MergeSecondFile, EveryNodeOfANameInListOrderAsAWalkOfTheList) {
  // Many repeated names and rows in a random order: the index must give what walking
  // the whole list for every row gives, report lines included.
  std::mt19937 rng(7);
  std::ostringstream xText, yText;
  xText << ".NAME\t.NODE\tBa\r\n";
  const char* names[] = {"a", "b", "A", "c", "dd", "dd.", "e", "f"};
  std::vector<std::string> nodeNames;
  for (int i = 0; i < 300; ++i) {
    const std::string name = names[rng() % std::size(names)];
    nodeNames.push_back(name);
    xText << name << "\tn" << i << "\t" << i + 1 << "\r\n";
  }
  xText << "\xA7\r\n";
  std::vector<std::string> rowNames;
  yText << ".NAME\tBa\r\n";
  for (int r = 0; r < 50; ++r) {
    const std::string name = r < 45 ? names[rng() % std::size(names)] : "zz";
    rowNames.push_back(name);
    yText << name << "\t" << 1000 + r << "\r\n";
  }
  yText << "\xA7\r\n";

  TempFolder dir;
  Loaded x;
  x.Load(xText.str());
  PresentFlags flags2{};
  Merge(x, yText.str(), flags2, dir.path());

  // Names are compared padded to 7 characters: "dd" and "dd." are the same sample name.
  auto padded = [](std::string s) { s.resize(7, '.'); return s; };
  std::ostringstream expected;
  expected << ".NAME\t.NODE\tBa\tBa\t\r\n";
  std::vector<int> lastRow(nodeNames.size(), -1);
  for (std::size_t r = 0; r < rowNames.size(); ++r)
    for (std::size_t i = 0; i < nodeNames.size(); ++i)
      if (padded(nodeNames[i]) == padded(rowNames[r])) {
        std::string shown = padded(nodeNames[i]);
        while (shown.size() > 1 && shown.back() == '.') shown.pop_back();
        expected << shown << "\tn" << i << "\t" << i + 1 << "\t" << 1000 + r << "\t\r\n";
        lastRow[i] = static_cast<int>(r);
      }
  expected << "\xA7\r\n";
  EXPECT_EQ(ReadFile(dir.File("MRG.TXT")), expected.str());

  const auto nodes = Nodes(x.list);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (lastRow[i] < 0) {
      EXPECT_EQ(nodes[i]->secondValues, nullptr) << i;
    } else {
      ASSERT_NE(nodes[i]->secondValues, nullptr) << i;
      EXPECT_EQ((*nodes[i]->secondValues)[1], static_cast<float>(1000 + lastRow[i])) << i;
    }
  }
}

}  // namespace
}  // namespace geo

namespace geo {
namespace {

// Reports as a progress dialog receives them.
struct ReportLog final : Progress {
  std::vector<std::pair<std::string, double>> reports;
  void Report(std::string_view work, double fraction) override { reports.emplace_back(std::string(work), fraction); }
};

// Opening and joining say how much of their file they have read: each report further
// than the one before, about a hundred in all, the last the whole file.
TEST(LoadProgress, LoadingAndJoiningReportTheirWayToTheEnd) {
  std::string x = ".NAME\tSiO2\tMgO\r\n", y = ".NAME\tBa\r\n";
  for (int i = 0; i < 500; ++i) {
    x += "s" + std::to_string(i) + "\t" + std::to_string(40 + i % 30) + "\t2.5\r\n";
    y += "s" + std::to_string(499 - i) + "\t" + std::to_string(100 + i) + "\r\n";
  }
  x += "\xA7\r\nafter the end mark\r\n";
  Loaded first;
  first.reader.OpenText(x);
  ASSERT_TRUE(ReadHeader(first.reader, first.forme, false));
  ReportLog loading;
  LoadSampleList(false, first.reader, first.forme, first.list, first.flags, first.valueLists, true, loading);
  ASSERT_EQ(first.list.count, 500u);

  TempFolder folder;
  LineReader reader;
  Forme forme2 = ReadHeaderOf(reader, y);
  PresentFlags flags2{};
  ReportLog joining;
  MergeSecondFile(false, reader, first.forme, forme2, flags2, first.list, folder.path(), true, joining);

  for (const auto& [log, name] : {std::pair{&loading, "Loading"}, std::pair{&joining, "Joining"}}) {
    SCOPED_TRACE(name);
    ASSERT_GE(log->reports.size(), 50u);
    EXPECT_LE(log->reports.size(), 110u);  // about a hundred, never one a row
    for (std::size_t i = 0; i < log->reports.size(); ++i) {
      EXPECT_EQ(log->reports[i].first, name);
      if (i > 0) {
        EXPECT_GT(log->reports[i].second, log->reports[i - 1].second) << i;
      }
    }
    EXPECT_EQ(log->reports.back().second, 1.0);
  }
}

}  // namespace
}  // namespace geo
