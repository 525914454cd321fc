// The driver of the three calculations: result files of whole runs, bad input, and files
// that cannot be written.
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "minerals/mineral_run.h"
#include "minerals/support_minerals.h"
#include "support/write_failures.h"

namespace geo {
namespace {

using test::Lines;
using test::ReadFile;
using test::ScratchFolder;

// The two names beginning with "." are text columns and the other six are oxides. The data rows
// set under this header keep its order, and a line holding only the \xA7 mark ends the data.
constexpr const char* kHeader = ".NAME\t.MINERAL\tSiO2\tTiO2\tAl2O3\tFeO\tMgO\tK2O\n";

// Folder, data set and MineralState live as long as the case, so a test can call Go again on the
// same state after changing a sample or the disk.
struct RunCase {
  ScratchFolder folder;
  test::DataSet ds;
  MineralState state;
  std::string shown;
  explicit RunCase(const std::string& text) { test::LoadText(text, ds); }
  // If the calculation throws, the assignment doesn't take place and shown keeps its former text.
  void Go(MineralRun kind) {
    shown = RunMineralCalculation(state, kind, ds.forme, ds.samples, folder.Data(), folder.Stc());
  }
  std::string Stc(const char* name) const { return ReadFile(folder.Stc() + name + ".txt"); }
};

TEST(StructuralFormulaRun, WithoutSamplesOnlyAllAndOthersAreWritten) {
  RunCase r(std::string(kHeader) + "\xA7\n");
  r.Go(kStructuralFormulas);
  EXPECT_EQ(r.shown, r.folder.Stc() + "ALL.txt");
  // The heading cuts ".MINERAL" to seven characters, dot included, and puts the cations in an
  // order of its own, not that of the data columns.
  const std::string columns = ".NAME\t.MINERA\tOXY\tK.\tMg\tFe\tTi\tAl\tSi\t\r\n";
  EXPECT_EQ(r.Stc("ALL"), "_ALL\r\n" + columns + "\r\n");
  EXPECT_EQ(r.Stc("OTHERS"), "_OTHERS\r\n" + columns + "\r\n");
  // Counting the directory entries shows that no family file was created, whatever its name might
  // be.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(r.folder.Stc())) ++files;
  EXPECT_EQ(files, 2u);
}

TEST(StructuralFormulaRun, ResultFilesAsWritten) {
  // Whole rock (basis 0), an unknown name (basis 24), olivines with a missing value and a
  // negative one (basis 4) and a biotite (basis 11, the mica file).
  RunCase r(std::string(kHeader) +
        "w1\tWHOLE\t50\t1\t15\t8\t6\t2\n"
        "u1\tbasalt\t50\t1\t15\t8\t6\t2\n"
        "ol\tOLIVINE\t60.09\t\t-1\t0\t80.62\t0\n"
        "bt\tBiotite\t36.412\t3.894\t15.806\t24.567\t6.606\t9.547\n"
        "\xA7\n");
  r.Go(kStructuralFormulas);
  EXPECT_EQ(r.Stc("ALL"), test::Fixture("min_stc_all_expected.txt"));
  EXPECT_EQ(r.Stc("OTHERS"), test::Fixture("min_stc_others_expected.txt"));
  EXPECT_EQ(r.Stc("MICA"), test::Fixture("min_stc_mica_expected.txt"));
  EXPECT_FALSE(test::Exists(r.folder.Stc() + "AMPHIBO.txt"));
}

TEST(StructuralFormulaRun, WithOneFieldEverySampleIsOfUnknownKind) {
  // With no second field there is no mineral name to look up, so basis 24 applies. 60.09 SiO2 is 1
  // mole with 2 O and 80.62 MgO is 2 moles with 2 O; the 4 O scaled to 24 give a factor of 6,
  // hence Mg 12 and Si 6.
  RunCase r(".NAME\tSiO2\tMgO\nfo\t60.09\t80.62\n\xA7\n");
  r.Go(kStructuralFormulas);
  const auto lines = Lines(r.Stc("OTHERS"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "fo\t24\t  12.000\t   6.000\t");
  EXPECT_EQ(lines[3], "");
}

TEST(StructuralFormulaRun, FamilyFileThatCannotBeCreatedLosesOnlyItsOwnLines) {
  RunCase r(std::string(kHeader) + "b1\tBIOTI\t36\t3\t16\t24\t7\t9\nb2\tMUSCO\t45\t0\t35\t1\t1\t11\n\xA7\n");
  std::filesystem::create_directory(r.folder.Stc() + "MICA.txt");
  const std::size_t before = test::OpenDescriptors();
  r.Go(kStructuralFormulas);
  EXPECT_EQ(test::OpenDescriptors(), before);
  const auto all = Lines(r.Stc("ALL"));
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[2].substr(0, 10), "b1\tBIOTI\t1");
  EXPECT_EQ(all[3].substr(0, 10), "b2\tMUSCO\t1");
  EXPECT_TRUE(std::filesystem::is_directory(r.folder.Stc() + "MICA.txt"));
  // The run tells afterwards which file it went on without.
  EXPECT_EQ(r.state.notWritten,
            std::vector<std::string>{"Cannot create " + r.folder.Stc() + "MICA.txt: " + std::strerror(EISDIR)});
}

TEST(StructuralFormulaRun, FamilyFilesOfAnEarlierRunStayWhenNoSampleOfThemCame) {
  RunCase r(std::string(kHeader) + "g1\tGARNET\t38\t0\t21\t30\t5\t0\n\xA7\n");
  r.Go(kStructuralFormulas);
  const std::string garnet = r.Stc("GARNET");
  ASSERT_EQ(Lines(garnet).size(), 4u);
  r.ds.samples.SetField(*r.ds.samples.head, 2, "olivine");
  r.Go(kStructuralFormulas);
  EXPECT_EQ(r.Stc("GARNET"), garnet);
  EXPECT_EQ(Lines(r.Stc("OTHERS")).size(), 4u);
  EXPECT_EQ(Lines(r.Stc("ALL"))[2].substr(0, 11), "g1\tolivine\t");
}

TEST(StructuralFormulaRun, AWriteErrorEndsTheRunWithEveryFileClosed) {
  RunCase r(std::string(kHeader) + "b1\tBIOTI\t36\t3\t16\t24\t7\t9\n\xA7\n");
  r.Go(kStructuralFormulas);
  const std::string all = r.Stc("ALL");
  const std::string mica = r.Stc("MICA");
  r.ds.samples.SetField(*r.ds.samples.head, 1, "b2");
  const std::size_t before = test::OpenDescriptors();
  {
    test::FileSizeLimit full(32);  // the disk fills while the results are written
    EXPECT_THROW(r.Go(kStructuralFormulas), IoError);
  }
  EXPECT_EQ(test::OpenDescriptors(), before);
  for (const auto& f : r.state.stc.files) EXPECT_FALSE(f);
  // The results of the run before stay whole, and no temporary is left.
  EXPECT_EQ(r.Stc("ALL"), all);
  EXPECT_EQ(r.Stc("MICA"), mica);
  EXPECT_EQ(test::EntriesOf(r.folder.Stc()), (std::vector<std::string>{"ALL.txt", "MICA.txt", "OTHERS.txt"}));
  // The next run starts afresh.
  EXPECT_NO_THROW(r.Go(kStructuralFormulas));
  EXPECT_EQ(Lines(r.Stc("MICA"))[2].substr(0, 3), "b2\t");
}

// A folder that cannot be written stops the run with its message, as it stops the norms:
// the folder missing, a file in its place, a link to nothing.
TEST(StructuralFormulaRun, AFolderThatCannotBeWrittenIsAnError) {
  RunCase r(std::string(kHeader) + "b1\tBIOTI\t36\t3\t16\t24\t7\t9\n\xA7\n");
  const std::string stc = r.folder.Stc();
  const std::string bare = stc.substr(0, stc.size() - 1);
  struct Case {
    const char* what;
    void (*make)(const std::string&);
    int reason;  // the error, told in the words of the system's strerror
  };
  const Case cases[] = {
      {"missing", [](const std::string&) {}, ENOENT},
      {"a file", [](const std::string& p) { std::ofstream(p) << "x"; }, ENOTDIR},
      {"a broken link", [](const std::string& p) { std::filesystem::create_symlink(p + ".gone/", p); }, ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(bare);
    c.make(bare);
    try {
      r.Go(kStructuralFormulas);
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create " + stc + "ALL.txt: " + std::strerror(c.reason));
    }
    for (const auto& f : r.state.stc.files) EXPECT_FALSE(f);
  }
}

TEST(MineralRun, ClayAndPhosphateRunsShowTheirMainFile) {
  RunCase r(std::string(kHeader) + "s1\tshale\t60\t1\t18\t6\t2\t3\n\xA7\n");
  // The norms write to the data folder, not to the one for structural formulas, and return the
  // path of their main file. The second norm runs on the state the first one left.
  r.Go(kClayNorm);
  EXPECT_EQ(r.shown, r.folder.Data() + "ARGILE.TXT");
  EXPECT_EQ(Lines(ReadFile(r.shown)).size(), 3u);
  EXPECT_EQ(Lines(ReadFile(r.folder.Data() + "TRACE_CLAY.TXT")).size(), 2u);
  r.Go(kPhosphateNorm);
  EXPECT_EQ(r.shown, r.folder.Data() + "FOSFATE.TXT");
  EXPECT_EQ(Lines(ReadFile(r.shown)).size(), 2u);
  EXPECT_EQ(Lines(ReadFile(r.folder.Data() + "FOSFATE.MAS")).size(), 1u);
}

TEST(MineralRun, AColumnWithoutCationOrOxygenCountsAsAbsent) {
  // "Na0" parses as Na with no cation and no oxygen: it has no molar mass to divide by.
  RunCase r(".NAME\t.MINERAL\tSiO2\tNa0\tMgO\nfo\tOLIVI\t60.09\t5\t80.62\n\xA7\n");
  r.Go(kStructuralFormulas);
  // SiO2 gives 1 mole with 2 O and MgO 2 moles with 2 O. These 4 O already equal the olivine basis
  // 4, so the factor is 1: Mg 2, Si 1. The Na column stays in place with 0.
  EXPECT_EQ(Lines(r.Stc("ALL"))[2], "fo\tOLIVI\t4\t   0.000\t   2.000\t   1.000\t");
  r.Go(kClayNorm);
  const auto cells = test::Cells(Lines(ReadFile(r.shown))[1]);
  // The ten cation cells begin at index 2 + 12 + 1 = 15, so SI is cell 15, MG 20 and NA 22.
  ASSERT_EQ(cells.size(), 2u + 12u + 1u + 10u + 1u);  // the last TAB ends an empty cell
  EXPECT_EQ(cells[2], "60");    // QZ: 100 Si at 0.6
  EXPECT_EQ(cells[15], "100");  // SI
  EXPECT_EQ(cells[20], "200");  // MG
  EXPECT_EQ(cells[22], "0");    // NA
}

TEST(MineralRun, UnknownKindDoesNothing) {
  RunCase r(std::string(kHeader) + "\xA7\n");
  // Neither 4 nor 0 is a kind the driver handles; it returns an empty path and creates none of the
  // files checked below.
  r.Go(static_cast<MineralRun>(4));
  EXPECT_EQ(r.shown, "");
  r.Go(static_cast<MineralRun>(0));
  EXPECT_EQ(r.shown, "");
  EXPECT_FALSE(test::Exists(r.folder.Stc() + "ALL.txt"));
  EXPECT_FALSE(test::Exists(r.folder.Data() + "ARGILE.TXT"));
}

TEST(MineralRun, IoErrorOfTheNormsLeavesNothingOpen) {
  RunCase r(std::string(kHeader) + "s1\tshale\t60\t1\t18\t6\t2\t3\n\xA7\n");
  const std::size_t before = test::OpenDescriptors();
  // Directories in place of the main files make both norms fail on opening their output, one after
  // the other on the same state.
  std::filesystem::create_directory(r.folder.Data() + "ARGILE.TXT");
  std::filesystem::create_directory(r.folder.Data() + "FOSFATE.TXT");
  EXPECT_THROW(r.Go(kClayNorm), IoError);
  EXPECT_THROW(r.Go(kPhosphateNorm), IoError);
  EXPECT_EQ(test::OpenDescriptors(), before);
}

}  // namespace
}  // namespace geo
