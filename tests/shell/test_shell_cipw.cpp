// Conversion > "CIPW Norm" as the shell runs it: the options dialog and what it keeps,
// refused ratios, the result file shown and summed up, opened again as a data set,
// output errors, progress, and the example data set and the whole-rock suites of the
// checks folder.
#include <cerrno>
#include <cstring>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <vector>

#include "base/progress.h"
#include "norms/cipw_file.h"
#include "shell_fixture.h"
#include "support/shared_data.h"

namespace geo::test {
namespace {

using C = ControlId;

// tests/fixtures/shell_cipw.txt: B-1 basalt, R-2 rhyolite, N-3 basanite, X-4 without
// SiO2, P-5 with CaO short of its P2O5.
constexpr const char* kOpenFixture = "menu \"Single File\"\nclose\n";
constexpr const char* kDefaultTitle =
    "_CIPW norm of CIPW TEST SUITE: recalculated to 100 % without volatiles; iron Le Maitre (1976) "
    "volcanic, every sample; MnO with FeO";
constexpr const char* kFixtureSummary =
    "message: CIPW norm of 5 samples: 4 computed, 1 without a norm.\n"
    "no norm: no SiO2: 1 sample.\n"
    "CaO short of apatite: the P2O5 left is not allocated: 1 sample.\n"
    "The NOTE column of CIPW.TXT marks each of these samples.\n";

struct CipwShell : ShellRun {
  CipwShell() {
    dir.AddFixture("shell_cipw.txt", "_xy.txt");
    const int code = Run(kOpenFixture);
    EXPECT_EQ(code, kScriptOk) << err;
  }
  std::string Result() const { return dir.Read("DAT/CIPW.TXT"); }
  std::string ResultTitle() const {
    const std::string text = Result();
    return text.substr(0, text.find("\r\n"));
  }
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The element column of the open data set so named, 0 when there is none.
int Column(const Session& s, const std::string& name) {
  const Forme& f = s.shell.axisHeaders[0];
  for (int k = 1; k <= f.elementCount; ++k)
    if (f.elementNames[static_cast<std::size_t>(k)].view() == name) return k;
  return 0;
}

TEST(ShellCipw, TheDialogStartsFromSinclasAndKeepsWhatOKAccepts) {
  CipwShell run;
  ASSERT_EQ(run.Run("expect menu \"CIPW Norm\" visible\nmenu \"CIPW Norm\"\n"
                    "expect window TCipwForm caption \"CIPW Norm\"\nexpect cbCipwRecalc checked\n"
                    "expect cbCipwMnO checked\nexpect edCipwRatio text \"0.2\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.shell->Modal(), ModalState::CipwOptions);
  EXPECT_EQ(run.C(C::rgpCipwIron).selected, 1);  // Le Maitre (1976) volcanic
  EXPECT_EQ(run.C(C::rgpCipwScope).selected, 0);
  EXPECT_FALSE(run.C(C::edCipwRatio).enabled);
  EXPECT_TRUE(run.C(C::rgpCipwScope).enabled);
  // The ratio serves the fixed ratio only, the scope every adjustment but none.
  ASSERT_EQ(run.Run("choose rgpCipwIron \"None: FeO and Fe2O3 as analysed\"\n"), kScriptOk) << run.err;
  EXPECT_FALSE(run.C(C::rgpCipwScope).enabled);
  EXPECT_EQ(run.Run("type edCipwRatio \"0.5\"\n"), kScriptCannotRun);
  EXPECT_EQ(run.err, "line 1: edCipwRatio is disabled\n");
  ASSERT_EQ(run.Run("choose rgpCipwIron \"Fixed Fe2O3/FeO ratio\"\ntype edCipwRatio \"0.5\"\nclick cbCipwMnO\n"
                    "click BitBtnCancel\n"),
            kScriptOk)
      << run.err;
  EXPECT_TRUE(run.C(C::edCipwRatio).enabled);
  EXPECT_TRUE(run.C(C::rgpCipwScope).enabled);
  // Cancel runs nothing and forgets the choices.
  EXPECT_EQ(run.shell->Modal(), ModalState::None);
  EXPECT_FALSE(run.dir.Exists("DAT/CIPW.TXT"));
  ASSERT_EQ(run.Run("menu \"CIPW Norm\"\nexpect edCipwRatio text \"0.2\"\nexpect cbCipwMnO checked\n"
                    "choose rgpCipwIron \"Middlemost (1989) by TAS field\"\n"
                    "choose rgpCipwScope \"Samples reporting one iron oxide\"\nclick cbCipwRecalc\nclick cbCipwMnO\n"
                    "click BitBtnOK\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.shell->Modal(), ModalState::ResultWindow);
  EXPECT_EQ(run.ResultTitle(),
            "_CIPW norm of CIPW TEST SUITE: not recalculated; iron Middlemost (1989) by TAS field, samples with one "
            "iron oxide; MnO left out");
  // The next opening shows what OK accepted; the close box is a cancel.
  ASSERT_EQ(run.Run("close\nmenu \"CIPW Norm\"\nexpect cbCipwRecalc unchecked\nexpect cbCipwMnO unchecked\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.C(C::rgpCipwIron).selected, 3);
  EXPECT_EQ(run.C(C::rgpCipwScope).selected, 1);
  std::filesystem::remove(run.dir.path() / "DAT/CIPW.TXT");
  ASSERT_EQ(run.Run("close\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.shell->Modal(), ModalState::None);
  EXPECT_FALSE(run.dir.Exists("DAT/CIPW.TXT"));
  EXPECT_EQ(run.S().cipwOptions.ironAdjustment, IronAdjustment::MiddlemostTas);
}

struct RatioCase {
  const char* typed;
  const char* message;  // the message of a refused ratio; nullptr when it is taken
  const char* title;    // the iron part of the result's title when it is taken
};

TEST(ShellCipw, ARatioItCannotUseIsRefusedAndTheDialogStaysOpen) {
  const RatioCase cases[] = {
      {"-1", "The Fe2O3/FeO ratio must be a number of 0 or more.", nullptr},
      {"abc", "The Fe2O3/FeO ratio \"abc\" is not a number: type a number of 0 or more, such as 0.2.", nullptr},
      {"", "The Fe2O3/FeO ratio \"\" is not a number: type a number of 0 or more, such as 0.2.", nullptr},
      {"0.2.5", "The Fe2O3/FeO ratio \"0.2.5\" is not a number: type a number of 0 or more, such as 0.2.", nullptr},
      {"1e999", "The Fe2O3/FeO ratio \"1e999\" is not a number: type a number of 0 or more, such as 0.2.", nullptr},
      {" 0,35 ", nullptr, "iron Fe2O3/FeO 0.35, every sample"},
      {"0", nullptr, "iron Fe2O3/FeO 0, every sample"},
  };
  for (const RatioCase& c : cases) {
    SCOPED_TRACE(c.typed);
    CipwShell run;
    ASSERT_EQ(run.Run(std::string("menu \"CIPW Norm\"\nchoose rgpCipwIron \"Fixed Fe2O3/FeO ratio\"\n"
                                  "type edCipwRatio \"") +
                      c.typed + "\"\nclick BitBtnOK\n"),
              kScriptOk)
        << run.err;
    if (c.message) {
      EXPECT_EQ(run.shell->LastMessage(), c.message);
      EXPECT_EQ(run.shell->Modal(), ModalState::CipwOptions);
      EXPECT_FALSE(run.dir.Exists("DAT/CIPW.TXT"));
      EXPECT_EQ(run.S().cipwOptions.ironAdjustment, IronAdjustment::LeMaitreVolcanic);
    } else {
      EXPECT_EQ(run.shell->Modal(), ModalState::ResultWindow);
      EXPECT_NE(run.ResultTitle().find(c.title), std::string::npos) << run.ResultTitle();
      // The ratio comes back as it was typed.
      ASSERT_EQ(run.Run("close\nmenu \"CIPW Norm\"\n"), kScriptOk) << run.err;
      EXPECT_EQ(run.C(C::edCipwRatio).text, c.typed);
    }
  }
}

TEST(ShellCipw, TheResultIsShownSummedUpAndOpensAgainAsADataSet) {
  CipwShell run;
  ASSERT_EQ(run.Run("menu \"CIPW Norm\"\nclick BitBtnOK\nexpect btnPaste hidden\n"), kScriptOk) << run.err;
  EXPECT_NE(run.out.find(kFixtureSummary), std::string::npos) << run.out;
  ASSERT_EQ(run.shell->Modal(), ModalState::ResultWindow);
  EXPECT_EQ(run.shell->Model()[WindowId::TEditForm].caption, run.dir.folder() + "DAT/CIPW.TXT");
  const std::string result = run.Result();
  const std::vector<std::string> lines = Lines(result);
  ASSERT_EQ(lines.size(), 8u);  // title, header, 5 samples, end
  EXPECT_EQ(lines[0], kDefaultTitle);
  EXPECT_EQ(run.C(C::Memo).items, lines);
  EXPECT_EQ(lines[5].rfind("X-4\tnoSiO2\t_\t_\t", 0), 0u) << lines[5];
  EXPECT_EQ(lines[6].rfind("P-5\tAp\t", 0), 0u) << lines[6];

  // File > Input Data > Single File: the result pasted into the import editor, saved and
  // opened as the data set.
  run.host.clipboard = result;
  ASSERT_EQ(run.Run(std::string("close\nmenu \"Single File\"\nclick btnPaste\nclick btnSavLXY\nclick BitBtnOK\n"
                                "expect caption \"") +
                    kDefaultTitle + "\"\nexpect ListBoxField items \"SAMPLE|NOTE\"\n"),
            kScriptOk)
      << run.err;
  const Session& s = run.S();
  ASSERT_EQ(s.samples.count, 5u);
  // A one-letter name reads back with the point the reader gives it ("K." for K).
  const int sum = Column(s, "Sum"), q = Column(s, "Q."), di = Column(s, "DifInd");
  ASSERT_GT(sum, 0);
  ASSERT_GT(q, 0);
  ASSERT_GT(di, 0);
  EXPECT_EQ(Column(s, "SiO2"), 1);
  const SampleNode* basalt = s.samples.head;
  EXPECT_NEAR(basalt->row.values[static_cast<std::size_t>(sum)], 100.0, 1e-3);
  const SampleNode* rhyolite = basalt->next;
  EXPECT_GT(rhyolite->row.values[static_cast<std::size_t>(q)], 25.0f);
  EXPECT_EQ(rhyolite->next->next->row.values[static_cast<std::size_t>(q)], kMissing);
  // A histogram of the differentiation index: the sample without a norm is missing, and
  // missing values are left out once ZeroOk is off.
  ASSERT_EQ(run.Run("menu \"&Histogram\"\nclick cbZeroOk\nclick ListBoxX \"DifInd\"\nclick btnDraw\n"), kScriptOk)
      << run.err;
  EXPECT_EQ(run.S().shell.pointCount, 4);
}

TEST(ShellCipw, SeparateFilesTakeEachSampleFromTheXFile) {
  CipwShell single;
  ASSERT_EQ(single.Run("menu \"CIPW Norm\"\nclick BitBtnOK\n"), kScriptOk) << single.err;
  ShellRun separate;
  separate.dir.AddFixture("shell_cipw.txt", "_x.txt");
  // The Y file holds majors of its own, which the norm must not read.
  separate.dir.Write("_y.txt",
                     "_Y\r\n.SAMPLE\tSiO2\tCaO\tLa\r\nB-1\t10\t50\t12\r\nR-2\t10\t50\t40\r\nN-3\t10\t50\t60\r\n"
                     "X-4\t10\t50\t20\r\nP-5\t10\t50\t30\r\n\xA7\r\n");
  ASSERT_EQ(separate.Run("menu \"Separate X Y Files\"\nclose\nmenu \"CIPW Norm\"\nclick BitBtnOK\n"), kScriptOk)
      << separate.err;
  EXPECT_EQ(separate.dir.Read("DAT/CIPW.TXT"), single.Result());
}

TEST(ShellCipw, AnOutputErrorNamesTheFileAndLeavesTheEarlierResult) {
  CipwShell run;
  ASSERT_EQ(run.Run("menu \"CIPW Norm\"\nclick BitBtnOK\nclose\n"), kScriptOk) << run.err;
  const std::string earlier = run.Result();

  // A file that cannot grow past 40 kB: the rows of 600 samples do not fit.
  std::string big = "_BIG\r\n.SAMPLE\tSiO2\tTiO2\tAl2O3\tFe2O3\tFeO\tMnO\tMgO\tCaO\tNa2O\tK2O\tP2O5\r\n";
  for (int i = 0; i < 600; ++i)
    big += "S" + std::to_string(i) + "\t48.5\t1.8\t15.2\t3.1\t8.2\t0.18\t7.9\t10.8\t2.9\t0.6\t0.25\r\n";
  big += "\xA7\r\n";
  run.dir.Write("_xy.txt", big);
  ASSERT_EQ(run.Run(std::string(kOpenFixture) + "menu \"CIPW Norm\"\n"), kScriptOk) << run.err;
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 40000;
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int code = run.Run("click BitBtnOK\n");
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  ASSERT_EQ(code, kScriptOk) << run.err;
  EXPECT_EQ(run.shell->LastMessage(), "Cannot write " + run.dir.folder() + "DAT/CIPW.TXT: " + std::strerror(EFBIG));
  EXPECT_EQ(run.shell->Modal(), ModalState::None);
  EXPECT_EQ(run.Result(), earlier);
  // No temporary is left beside it.
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(run.dir.path() / "DAT"))
    if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"CIPW.TXT"});

  // A data folder that is not a folder.
  std::filesystem::remove_all(run.dir.path() / "DAT");
  run.dir.Write("DAT", "not a folder");
  ASSERT_EQ(run.Run("menu \"CIPW Norm\"\nclick BitBtnOK\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.shell->LastMessage(), "Cannot create " + run.dir.folder() + "DAT/CIPW.TXT: " + std::strerror(ENOTDIR));
  EXPECT_EQ(run.shell->Modal(), ModalState::None);
}

// The driver's help names the dialog, every control a script can act on, and each choice
// of its radio groups as a script writes it.
TEST(ShellCipw, TheDriverHelpNamesTheDialogAndItsChoices) {
  const std::string help = ScriptLanguageHelp();
  EXPECT_NE(help.find("menu \"CIPW Norm\" (Conversion)"), std::string::npos);
  EXPECT_NE(help.find("TCipwForm"), std::string::npos);
  const ControlModel m = ControlModel::Defined();
  for (const Control& c : m.controls) {
    if (c.window != WindowId::TCipwForm || c.kind == ControlKind::Label) continue;
    SCOPED_TRACE(c.name);
    EXPECT_NE(help.find(std::string(c.name) + " "), std::string::npos);
    for (const std::string& item : c.items) EXPECT_NE(help.find("\"" + item + "\""), std::string::npos) << item;
  }
}

// A front end that records the progress reports of the work it is given.
class ProgressHost final : public ScriptHost {
 public:
  struct Reported {
    std::string work;
    double fraction;
  };
  class Recorder final : public Progress {
   public:
    void Report(std::string_view work, double fraction) override { reports.push_back({std::string(work), fraction}); }
    std::vector<Reported> reports;
  };

  Canvas& DiagramCanvas(int, int) override { return diagram_; }
  Canvas& LegendCanvas() override { return legend_; }
  std::string ClipboardText() override { return {}; }
  void SetClipboard(const std::string&) override {}
  std::optional<std::string> SaveDiagramImage(const std::string&) override { return "no images here"; }
  std::optional<std::string> SaveLegendImage(const std::string&) override { return "no images here"; }
  Progress& WorkProgress() override { return recorder; }

  Recorder recorder;

 private:
  RecordingCanvas diagram_;
  RecordingCanvas legend_;
};

TEST(ShellCipw, TheNormAndItsFileReportTheirProgress) {
  TempProgramFolder dir;
  std::string data = "_MANY\r\n.SAMPLE\tSiO2\tAl2O3\tFeO\tMgO\tCaO\tNa2O\tK2O\r\n";
  for (int i = 0; i < 1000; ++i) data += "S" + std::to_string(i) + "\t50\t15\t9\t8\t10\t3\t1\r\n";
  dir.Write("_xy.txt", data + "\xA7\r\n");
  ProgressHost host;
  Shell shell(dir.folder(), host);
  shell.Start();
  std::ostringstream out, err;
  ASSERT_EQ(RunScript(shell, host, std::string(kOpenFixture) + "menu \"CIPW Norm\"\nclick BitBtnOK\n", out, err),
            kScriptOk)
      << err.str();
  ASSERT_EQ(shell.Modal(), ModalState::ResultWindow);
  // Each work reports as it goes and ends at 1; the file is written after the norm.
  const std::vector<ProgressHost::Reported>& r = host.recorder.reports;
  std::vector<std::string> works;
  for (std::size_t i = 0; i < r.size(); ++i) {
    if (works.empty() || works.back() != r[i].work) {
      works.push_back(r[i].work);
    } else {
      EXPECT_GT(r[i].fraction, r[i - 1].fraction);
    }
    if (i + 1 == r.size() || r[i + 1].work != r[i].work) {
      EXPECT_EQ(r[i].fraction, 1.0) << r[i].work;
    }
  }
  EXPECT_EQ(works, (std::vector<std::string>{"Opening _xy.txt", "CIPW norm", "Writing CIPW.TXT"}));
  EXPECT_GT(r.size(), 20u);
}

// The checks of the issue: the example data set and the three whole-rock suites of the
// checks folder, each pasted through the import editor and opened as a single file,
// give a result file that the program opens again as a data set.
struct Suite {
  const char* name;
  std::string path;
  int fields;  // the leading columns that are FIELDS
};

// The text of a suite of the checks folder as the program reads it: its FIELDS marked
// with ".", an end line. Read in place.
std::string SuiteText(const Suite& suite) {
  std::ifstream in(suite.path, std::ios::binary);
  EXPECT_TRUE(in.good()) << suite.path;
  std::string text, line;
  bool header = true;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (header && suite.fields > 0) {
      std::string marked = ".";
      int field = 1;
      for (char c : line) {
        marked += c;
        if (c == '\t' && field++ < suite.fields) marked += '.';
      }
      line = marked;
    }
    header = false;
    text += line + "\r\n";
  }
  return text + "\xA7\r\n";
}

TEST(ShellCipwChecks, TheExampleAndTheWholeRockSuitesGiveFilesThatOpenAgain) {
  const std::string checks = SharedData("checks/");
  const Suite suites[] = {
      // The example opens in list mode, without the Conversion menu; its data file holds
      // the analyses, FIELDS marked already.
      {"example", std::string(GEODRAW_RESOURCE_DIR) + "/_xy.sav", 0},
      {"atacazo", checks + "wholerock_atacazo.tsv", 2},
      {"blatna", checks + "wholerock_blatna.tsv", 4},
      {"sazava", checks + "wholerock_sazava.tsv", 5},
  };
  for (const Suite& suite : suites) {
    SCOPED_TRACE(suite.name);
    // The example comes first and needs no reference data.
    if (std::string(suite.name) != "example")
      GEODRAW_NEEDS_SHARED_DATA("checks/wholerock_" + std::string(suite.name) + ".tsv");
    ShellRun run;
    if (std::string(suite.name) == "example") {
      ASSERT_EQ(run.Run("menu \"&Test\"\nexpect menu \"&Conversion\" hidden\n"), kScriptOk) << run.err;
    }
    run.host.clipboard = SuiteText(suite);
    ASSERT_EQ(run.Run("menu \"Single File\"\nclick btnPaste\nclick btnSavLXY\nclick BitBtnOK\n"
                      "menu \"CIPW Norm\"\nclick BitBtnOK\n"),
              kScriptOk)
        << run.err;
    const std::size_t samples = run.S().samples.count;
    ASSERT_GT(samples, 9u);
    ASSERT_EQ(run.shell->Modal(), ModalState::ResultWindow);
    EXPECT_EQ(run.out.find("message: CIPW"), std::string::npos) << "every sample has its norm:\n" << run.out;
    const std::string result = run.dir.Read("DAT/CIPW.TXT");
    EXPECT_EQ(Lines(result).size(), samples + 3);

    run.host.clipboard = result;
    ASSERT_EQ(run.Run("close\nmenu \"Single File\"\nclick btnPaste\nclick btnSavLXY\nclick BitBtnOK\n"
                      "expect ListBoxField items \"" +
                      std::string(suite.name == std::string("example") ? "SAMPLE" : "Sample") + "|NOTE\"\n"),
              kScriptOk)
        << run.err;
    EXPECT_EQ(run.out.find("???"), std::string::npos) << run.out;
    const Session& s = run.S();
    EXPECT_EQ(s.samples.count, samples);
    EXPECT_EQ(s.shell.axisHeaders[0].title.rfind("_CIPW norm", 0), 0u) << s.shell.axisHeaders[0].title;
    const int sum = Column(s, "Sum");
    ASSERT_GT(sum, 0);
    for (const SampleNode* n = s.samples.head; n; n = n->next)
      EXPECT_NEAR(n->row.values[static_cast<std::size_t>(sum)], 100.0, 0.01) << n->row.fields[1].str();
    ASSERT_EQ(run.Run("menu \"&X-Y draw\"\nclick ListBoxX \"SiO2\"\nclick ListBoxY \"DifInd\"\nclick btnDraw\n"),
              kScriptOk)
        << run.err;
    EXPECT_EQ(run.S().shell.pointCount, samples);
  }
}

}  // namespace
}  // namespace geo::test
