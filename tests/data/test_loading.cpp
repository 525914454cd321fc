#include "data/loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <vector>

#include "data/chem_test_support.h"
#include "support/write_failures.h"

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

  SampleNames names;

  void Load(const std::string& text, bool listFile = false, bool zeroOk = true) {
    reader.OpenText(text);
    ASSERT_TRUE(ReadHeader(reader, forme, listFile));
    LoadSampleList(listFile, reader, forme, list, flags, valueLists, zeroOk, &names);
  }
};

// Joins text as the second file; returns what the join found.
JoinOutcome Merge(Loaded& first, const std::string& text, PresentFlags& flags2,
                  const std::string& folder, bool writeReports = true,
                  const SampleNames* firstNames = nullptr) {
  LineReader reader;
  const Forme forme2 = ReadHeaderOf(reader, text);
  return MergeSecondFile(writeReports, reader, first.forme, forme2, flags2, first.list, folder, true,
                         firstNames);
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

// A data file of one FIELD and one value: the names given, the values 1, 2, 3...
std::string NamedRows(const std::vector<std::string>& names, int first = 1) {
  std::string text = ".NAME\tBa\r\n";
  for (const std::string& n : names) text += n + "\t" + std::to_string(first++) + "\r\n";
  return text + "\xA7\r\n";
}

TEST(LoadSampleList, NamesAsTheRowsSpellThem) {
  Loaded x;
  x.Load(".NAME\tBa\r\n  SAMPLE-0001 \t1\r\n\t2\r\nab\t3\r\n\xA7\r\n");
  EXPECT_EQ(x.names, (SampleNames{"SAMPLE-0001", "_", "ab"}));
  Loaded numbered;
  numbered.Load("Ba\r\n1\r\n2\r\n\xA7\r\n");
  EXPECT_EQ(numbered.names, (SampleNames{"______1", "______2"}));
}

// The join matches names by their first 7 characters, as stored files depend on; when
// different names meet there, the outcome counts them and gives the first few.
TEST(MergeSecondFile, NamesThatMeetOnTheirSevenCharactersAreCounted) {
  struct Case {
    const char* what;
    std::vector<std::string> first, second;
    std::size_t count;
    std::vector<std::string> examples;
  };
  const Case cases[] = {
      {"the same names on both sides", {"SAMPLE-01", "SAMPLE-02", "SAMPLE-03"},
       {"SAMPLE-01", "SAMPLE-02", "SAMPLE-03"}, 3, {"SAMPLE-01", "SAMPLE-02", "SAMPLE-03"}},
      {"one name on each side", {"SAMPLE-01", "x"}, {"SAMPLE-02"}, 2, {"SAMPLE-01", "SAMPLE-02"}},
      {"two rows for one sample", {"SAMPLE-01"}, {"SAMPLE-01", "SAMPLE-02"}, 2, {"SAMPLE-01", "SAMPLE-02"}},
      {"five names, three shown", {"LONGNAME1", "LONGNAME2", "LONGNAME3", "LONGNAME4", "LONGNAME5"},
       {"LONGNAME9"}, 6, {"LONGNAME1", "LONGNAME2", "LONGNAME3"}},
      {"a dot that padding adds", {"ab"}, {"ab."}, 2, {"ab", "ab."}},
      {"long names each alone", {"LONGNAME1", "SHORT"}, {"SHORT", "LONGNAME1"}, 0, {}},
      {"names repeated exactly", {"a", "a", "b"}, {"a", "a"}, 0, {}},
      {"names that do not join", {"SAMPLE-01", "SAMPLE-02"}, {"other"}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    Loaded x;
    x.Load(NamedRows(c.first));
    PresentFlags flags2{};
    const JoinOutcome joined = Merge(x, NamedRows(c.second, 100), flags2, dir.path(), true, &x.names);
    EXPECT_EQ(joined.collidingNames, c.count);
    EXPECT_EQ(joined.collidingExamples, c.examples);
    EXPECT_EQ(joined.reportError, "");
  }
}

TEST(MergeSecondFile, CollidingNamesKeepTheMatchingAndTheMessageSaysSo) {
  TempFolder dir;
  Loaded x;
  x.Load(NamedRows({"SAMPLE-01", "SAMPLE-02", "SAMPLE-03"}));
  PresentFlags flags2{};
  const JoinOutcome joined =
      Merge(x, NamedRows({"SAMPLE-01", "SAMPLE-02", "SAMPLE-03"}, 100), flags2, dir.path(), true, &x.names);
  // Every sample takes the values of the last row of its 7 characters, as defined.
  for (SampleNode* n : Nodes(x.list)) {
    ASSERT_NE(n->secondValues, nullptr);
    EXPECT_EQ((*n->secondValues)[1], 102.0f);
  }
  EXPECT_EQ(NameCollisionMessage(joined),
            "3 sample names share their first 7 characters with another, and the join matches those 7 "
            "only: SAMPLE-01, SAMPLE-02, SAMPLE-03");
  // Each joined sample is reported once, with the values it keeps.
  EXPECT_EQ(ReadFile(dir.File("MRG.TXT")),
            ".NAME\tBa\tBa\t\r\nSAMPLE-\t1\t102\t\r\nSAMPLE-\t2\t102\t\r\nSAMPLE-\t3\t102\t\r\n\xA7\r\n");

  JoinOutcome many;
  many.collidingNames = 1000000;
  many.collidingExamples = {"SAMPLE-000001", std::string(40, 'N'), "SAMPLE-000003"};
  EXPECT_EQ(NameCollisionMessage(many),
            "1000000 sample names share their first 7 characters with another, and the join matches "
            "those 7 only: SAMPLE-000001, NNNNNNNNNNNNNNNNNNNNNNNN..., SAMPLE-000003, ...");
  EXPECT_EQ(NameCollisionMessage(JoinOutcome{}), "");

  // Without the first file's spellings, the second file's are still compared.
  Loaded bare;
  bare.Load(NamedRows({"SAMPLE-01"}));
  const JoinOutcome secondOnly =
      Merge(bare, NamedRows({"SAMPLE-01", "SAMPLE-02", "SAMPLE-01"}, 100), flags2, dir.path());
  EXPECT_EQ(secondOnly.collidingNames, 2u);
}

// The reports only show the join: when they cannot be written the values are joined all
// the same, and the outcome says which file failed and why.
TEST(MergeSecondFile, ReportsThatCannotBeWrittenDoNotStopTheJoin) {
  TempFolder dir;
  std::vector<std::string> places = {dir.File("no/such/folder")};
  testing_support::WriteFile(dir.File("file"), "x");
  places.push_back(dir.File("file"));  // a file where the folder should be
  std::filesystem::create_directories(dir.File("mrg_folder/MRG.TXT"));
  places.push_back(dir.File("mrg_folder"));  // a folder where the report should be
  for (const std::string& folder : places) {
    SCOPED_TRACE(folder);
    Loaded x;
    x.Load(ReadFile(Fixture("load_x.txt")));
    PresentFlags flags2{};
    const JoinOutcome joined = Merge(x, ReadFile(Fixture("load_y.txt")), flags2, folder);
    EXPECT_NE(joined.reportError.find(folder), std::string::npos) << joined.reportError;
    const auto nodes = Nodes(x.list);
    ASSERT_NE(nodes[1]->secondValues, nullptr);
    EXPECT_FLOAT_EQ((*nodes[1]->secondValues)[2], 58.5f);
    ASSERT_NE(nodes[2]->secondValues, nullptr);  // the second basalt too
    EXPECT_FLOAT_EQ((*nodes[2]->secondValues)[1], 310.0f);
    EXPECT_TRUE(flags2[1]);
  }

  // A write cut short (a full disk) leaves the reports of the join before as they were,
  // and no temporary behind; the values are joined all the same.
  TempFolder full;
  Loaded x;
  x.Load(ReadFile(Fixture("load_x.txt")));
  PresentFlags flags2{};
  Merge(x, ReadFile(Fixture("load_y.txt")), flags2, full.path());
  const std::string mrg = ReadFile(full.File("MRG.TXT"));
  const std::string cmp = ReadFile(full.File("CMP.TXT"));
  Loaded again;
  again.Load(ReadFile(Fixture("load_x.txt")));
  JoinOutcome cut;
  {
    test::FileSizeLimit limit(64);
    cut = Merge(again, ReadFile(Fixture("load_y.txt")), flags2, full.path());
  }
  EXPECT_NE(cut.reportError.find(full.path()), std::string::npos) << cut.reportError;
  EXPECT_EQ(ReadFile(full.File("MRG.TXT")), mrg);
  EXPECT_EQ(ReadFile(full.File("CMP.TXT")), cmp);
  EXPECT_EQ(test::EntriesOf(full.path()), (std::vector<std::string>{"CMP.TXT", "MRG.TXT"}));
  const auto nodes = Nodes(again.list);
  ASSERT_NE(nodes[1]->secondValues, nullptr);
  EXPECT_FLOAT_EQ((*nodes[1]->secondValues)[2], 58.5f);
}

TEST(MergeSecondFile, EveryNodeOfANameInListOrderAsAWalkOfTheList) {
  // Many repeated names and rows in a random order: the index must give the values that
  // walking the whole list for every row gives, and the reports each joined sample once,
  // in the order the second file first names it, with the values it keeps.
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
  std::vector<int> lastRow(nodeNames.size(), -1);
  for (std::size_t r = 0; r < rowNames.size(); ++r)
    for (std::size_t i = 0; i < nodeNames.size(); ++i)
      if (padded(nodeNames[i]) == padded(rowNames[r])) lastRow[i] = static_cast<int>(r);
  std::ostringstream expected;
  expected << ".NAME\t.NODE\tBa\tBa\t\r\n";
  std::vector<std::string> written;
  for (const std::string& rowName : rowNames) {
    if (std::find(written.begin(), written.end(), padded(rowName)) != written.end()) continue;
    written.push_back(padded(rowName));
    for (std::size_t i = 0; i < nodeNames.size(); ++i)
      if (padded(nodeNames[i]) == padded(rowName)) {
        std::string shown = padded(nodeNames[i]);
        while (shown.size() > 1 && shown.back() == '.') shown.pop_back();
        expected << shown << "\tn" << i << "\t" << i + 1 << "\t" << 1000 + lastRow[i] << "\t\r\n";
      }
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
  LoadSampleList(false, first.reader, first.forme, first.list, first.flags, first.valueLists, true, nullptr, loading);
  ASSERT_EQ(first.list.count, 500u);

  TempFolder folder;
  LineReader reader;
  Forme forme2 = ReadHeaderOf(reader, y);
  PresentFlags flags2{};
  ReportLog joining;
  MergeSecondFile(false, reader, first.forme, forme2, flags2, first.list, folder.path(), true, nullptr, joining);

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
