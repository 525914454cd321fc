// Opening a data set when something is wrong: a rejected or unopenable file changes
// nothing, names that meet on their 7 characters are told, the join keeps its values
// without its reports, and files that are no text files are refused.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

#include "base/io.h"
#include "shell/environment.h"
#include "shell_fixture.h"

namespace geo::test {
namespace {

constexpr const char* kBadFormat = "??? Problem in Input File Format???";
constexpr const char* kCannotOpen = "??? File Currently Open ???";

// Everything an opening may change, as text, so that a difference shows where it is.
std::string Snapshot(ShellRun& run) {
  const Session& s = run.S();
  const ShellState& sh = s.shell;
  std::ostringstream o;
  o << "mode " << static_cast<int>(sh.inputMode) << " " << sh.listFileName << " " << sh.xFileName << " "
    << sh.yFileName << " kind " << static_cast<int>(sh.diagramKind) << "\n";
  o << "caption " << run.shell->Model()[WindowId::TMainForm].caption << "\n";
  for (const Forme& h : sh.axisHeaders) {
    o << "header " << h.title << " |";
    for (int f = 1; f <= h.fieldCount; ++f) o << " " << h.fieldNames[static_cast<std::size_t>(f)].view();
    o << " |";
    for (int k = 1; k <= h.elementCount; ++k) o << " " << h.elementNames[static_cast<std::size_t>(k)].view();
    o << " | " << h.codes << "\n";
  }
  for (int a = 0; a < 3; ++a) o << "axis " << sh.axisTitle[static_cast<std::size_t>(a)] << "\n";
  for (ControlId id : {ControlId::ListBoxField, ControlId::ListBoxX, ControlId::ListBoxY, ControlId::Cur_X}) {
    const Control& c = run.C(id);
    o << c.name << " " << c.visible << " " << c.text << " |";
    for (const std::string& item : c.items) o << " " << item;
    o << "\n";
  }
  for (const MenuItem& m : run.shell->Model().menus) o << m.name << "=" << m.visible << " ";
  o << "\nflags";
  for (std::size_t k = 0; k <= kMaxElements; ++k) o << sh.xElementFlags[k] << sh.yElementFlags[k];
  o << "\n" << s.samples.count << " samples\n";
  for (const SampleNode* n = s.samples.head; n; n = n->next) {
    for (std::size_t f = 1; f <= kMaxFields; ++f) o << n->row.fields[f].view() << " ";
    for (float v : n->row.values) o << v << " ";
    if (n->secondValues)
      for (float v : *n->secondValues) o << v << " ";
    o << "\n";
  }
  for (int i = 1; i <= kMaxFields; ++i) o << s.fieldValueLists[static_cast<std::size_t>(i)].Text() << "|";
  return o.str();
}

// The messages a run printed since a point of its output.
std::string MessagesSince(const ShellRun& run, std::size_t from) { return run.out.substr(from); }

struct RejectCase {
  const char* what;
  std::vector<std::pair<const char*, const char*>> fixtures;  // the data set opened first
  const char* openFirst;
  std::vector<std::pair<const char*, std::string>> replaced;  // then these files, "" removes
  const char* openThen;
  std::vector<const char*> messages;
};

// A FIELDS column after an element column: the header is refused.
const std::string kRejectedHeader = "_OTHER\r\n.SAMPLE\tBa\tZr\t.ROCK\r\nQ1\t1\t2\tX\r\n\xA7\r\n";
const std::string kOtherData = "_OTHER X\r\n.SAMPLE\t.ROCK\tBa\tZr\r\nS1\tX\t1\t2\r\nQ2\tY\t3\t4\r\n\xA7\r\n";
constexpr const char* kSingle = "menu \"Single File\"\nclose\n";
constexpr const char* kSeparate = "menu \"Separate X Y Files\"\nclose\n";
constexpr const char* kList = "menu \"List / Data Files\"\nclose\n";

// The Overview's promise: a file that cannot be opened or whose header is refused leaves
// the data set before as it was, its headers, samples, menus, lists and caption; a pair
// is opened whole or not at all, and a mode whose files fail does not stay chosen.
TEST(ShellRejectedFile, ChangesNothing) {
  const RejectCase cases[] = {
      {"single, then a refused header", {{"shell_single.txt", "_xy.txt"}}, kSingle,
       {{"_xy.txt", kRejectedHeader}}, kSingle, {kBadFormat}},
      {"single, then a missing file", {{"shell_single.txt", "_xy.txt"}}, kSingle, {{"_xy.txt", ""}}, kSingle,
       {kCannotOpen}},
      {"separate, then a good X and a refused Y", {{"shell_x.txt", "_x.txt"}, {"shell_y.txt", "_y.txt"}}, kSeparate,
       {{"_x.txt", kOtherData}, {"_y.txt", kRejectedHeader}}, kSeparate, {kBadFormat}},
      {"separate, then a refused X and a good Y", {{"shell_x.txt", "_x.txt"}, {"shell_y.txt", "_y.txt"}}, kSeparate,
       {{"_x.txt", kRejectedHeader}, {"_y.txt", kOtherData}}, kSeparate, {kBadFormat}},
      {"separate, then both missing", {{"shell_x.txt", "_x.txt"}, {"shell_y.txt", "_y.txt"}}, kSeparate,
       {{"_x.txt", ""}, {"_y.txt", ""}}, kSeparate, {kCannotOpen, kCannotOpen}},
      {"list, then a good list and a refused data file",
       {{"shell_colsym.txt", "_colsym.txt"}, {"shell_data.txt", "_xy.txt"}}, kList,
       {{"_colsym.txt", ".SAMPLE\r\nQ1\r\n\xA7\r\n"}, {"_xy.txt", kRejectedHeader}}, kList, {kBadFormat}},
      {"single, then separate files with Y missing", {{"shell_single.txt", "_xy.txt"}}, kSingle,
       {{"_x.txt", kOtherData}}, kSeparate, {kCannotOpen}},
      {"list by Test, then single with a refused header", {}, "menu \"&Test\"\n", {{"_xy.txt", kRejectedHeader}},
       kSingle, {kBadFormat}},
      {"an X-Y diagram open, then a refused header", {{"shell_single.txt", "_xy.txt"}},
       "menu \"Single File\"\nclose\nmenu \"&X-Y draw\"\nclick ListBoxX 1\nclick ListBoxY 3\n",
       {{"_xy.txt", kRejectedHeader}}, kSingle, {kBadFormat}},
  };
  for (const RejectCase& c : cases) {
    SCOPED_TRACE(c.what);
    ShellRun run;
    for (auto [fixture, name] : c.fixtures) run.dir.AddFixture(fixture, name);
    ASSERT_EQ(run.Run(c.openFirst), kScriptOk) << run.err;
    ASSERT_EQ(run.out.find("???"), std::string::npos) << run.out;
    const std::string before = Snapshot(run);
    for (const auto& [name, text] : c.replaced) {
      if (text.empty())
        fs::remove(run.dir.path() / name);
      else
        run.dir.Write(name, text);
    }
    const std::size_t from = run.out.size();
    ASSERT_EQ(run.Run(c.openThen), kScriptOk) << run.err;
    std::string expected;
    for (const char* m : c.messages) expected += std::string("message: ") + m + "\n";
    EXPECT_EQ(MessagesSince(run, from), expected);
    EXPECT_EQ(Snapshot(run), before);
  }
}

// The fault as it was seen: after a refused header a diagram plotted the old values under
// the new file's names, and METAL.to.OXYDE converted them as if they were those elements.
TEST(ShellRejectedFile, DiagramsAndConversionsKeepTheOldDataWithItsNames) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "_xy.txt");
  const char* draw =
      "menu \"&X-Y draw\"\nexpect ListBoxX items \"SiO2|Al2O3|MgO|Fe2O3|K2O|__|Ba|La|Ce|Nd|Sm|Eu\"\n"
      "click ListBoxX 1\nclick ListBoxY 3\nexpect Cur_X text \"SiO2\"\nexpect Cur_Y text \"MgO\"\nclick btnDraw\n"
      "menu \"METAL.to.OXYDE\"\n";
  ASSERT_EQ(run.Run(std::string(kSingle) + draw), kScriptOk) << run.err << run.out;
  const std::string oxy = run.dir.Read("DAT/OXY.txt");
  const auto points = [&] {
    std::vector<std::array<float, 2>> p;
    for (std::uint32_t i = 1; i <= run.S().shell.pointCount; ++i) p.push_back(run.S().plot.pointXY[static_cast<std::size_t>(i)]);
    return p;
  };
  const auto drawn = points();
  ASSERT_EQ(drawn.size(), 6u);
  EXPECT_FLOAT_EQ(drawn[0][0], 48.5f);
  EXPECT_FLOAT_EQ(drawn[0][1], 8.1f);

  run.dir.Write("_xy.txt", kRejectedHeader);
  ASSERT_EQ(run.Run(std::string(kSingle) + "expect message \"??? Problem in Input File Format???\"\n" + draw),
            kScriptOk)
      << run.err << run.out;
  EXPECT_EQ(points(), drawn);
  EXPECT_EQ(run.dir.Read("DAT/OXY.txt"), oxy);
}

// SAMPLE-01, SAMPLE-02 and SAMPLE-03 all take the values of the last row of their 7
// characters, as the join is defined; the user is told once per join.
TEST(ShellJoin, NamesThatMeetOnTheirSevenCharactersAreToldOnce) {
  ShellRun run;
  run.dir.Write("_x.txt",
                "_X\r\n.SAMPLE\t.ROCK\tSiO2\tMgO\r\nSAMPLE-01\tA\t50\t8\r\nSAMPLE-02\tA\t55\t6\r\n"
                "SAMPLE-03\tB\t60\t4\r\nOTHER\tB\t70\t1\r\n\xA7\r\n");
  run.dir.Write("_y.txt",
                "_Y\r\n.SAMPLE\tBa\tLa\r\nSAMPLE-01\t100\t1\r\nSAMPLE-02\t200\t2\r\nSAMPLE-03\t300\t3\r\n"
                "OTHER\t400\t4\r\n\xA7\r\n");
  const std::string told =
      "3 sample names share their first 7 characters with another, and the join matches those 7 only: "
      "SAMPLE-01, SAMPLE-02, SAMPLE-03";
  ASSERT_EQ(run.Run(std::string(kSeparate) + "expect message \"" + told + "\"\n"), kScriptOk) << run.err << run.out;
  EXPECT_EQ(run.out.find("message: " + told), run.out.rfind("message: " + told));
  int joined = 0;
  for (const SampleNode* n = run.S().samples.head; n; n = n->next) {
    ASSERT_NE(n->secondValues, nullptr);
    EXPECT_EQ((*n->secondValues)[1], n->row.fields[1] == "OTHER.." ? 400.0f : 300.0f);
    ++joined;
  }
  EXPECT_EQ(joined, 4);

  // Names that are unique in their 7 characters say nothing.
  ShellRun plain;
  plain.dir.AddFixture("shell_x.txt", "_x.txt");
  plain.dir.AddFixture("shell_y.txt", "_y.txt");
  ASSERT_EQ(plain.Run(kSeparate), kScriptOk);
  EXPECT_EQ(plain.out.find("share their first"), std::string::npos) << plain.out;
}

// The join reports only show the join: with a data folder that cannot take them the
// values are joined all the same, and the message names the report and the reason.
TEST(ShellJoin, ValuesJoinWhateverBecomesOfTheReports) {
  struct Case {
    const char* what;
    void (*breakFolder)(const fs::path& dat);
  };
  const Case cases[] = {
      {"DAT is a file", [](const fs::path& dat) { fs::remove_all(dat); std::ofstream(dat) << "x"; }},
      {"DAT is a broken link",
       [](const fs::path& dat) { fs::remove_all(dat); fs::create_symlink(dat.parent_path() / "gone", dat); }},
      {"MRG.TXT is a folder", [](const fs::path& dat) { fs::create_directories(dat / "MRG.TXT"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShellRun run;
    run.dir.AddFixture("shell_x.txt", "_x.txt");
    // Ba as in the fixture, and SiO2 that the X file has too: a report is due.
    run.dir.Write("_y.txt",
                  "_Y\r\n.SAMPLE\tBa\tSiO2\r\nS1\t120\t48\r\nS2\t150\t50\r\nS3\t380\t57\r\n"
                  "S4\t410\t59\r\nS5\t620\t65\r\nS6\t800\t73\r\n\xA7\r\n");
    ASSERT_EQ(run.Run(""), kScriptOk);
    c.breakFolder(run.dir.path() / kDataFolderName);
    const std::size_t from = run.out.size();
    ASSERT_EQ(run.Run(std::string(kSeparate) + "menu \"&X-Y draw\"\nclick ListBoxX 1\nclick ListBoxY 1\n"),
              kScriptOk)
        << run.err;
    const std::string messages = MessagesSince(run, from);
    EXPECT_NE(messages.find("MRG.TXT"), std::string::npos) << messages;
    EXPECT_NE(messages.find("The values are joined all the same."), std::string::npos) << messages;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    for (const SampleNode* n = run.S().samples.head; n; n = n->next) EXPECT_NE(n->secondValues, nullptr);
    // SiO2 of the X file against Ba of the Y file: every sample.
    EXPECT_EQ(run.S().shell.pointCount, 6);
    EXPECT_FLOAT_EQ(run.S().plot.pointXY[1][1], 120.0f);
  }
}

// Files that are no text files: the environment file names a device (by a link or by
// the real /dev/zero), a pipe, or a file with a line longer than kMaxLineLength. Reload
// gives the format message, opens nothing, and never fills the memory.
TEST(ShellOversizedInput, ReloadOfNoTextFileGivesTheFormatMessage) {
  struct Case {
    const char* what;
    std::string name;  // as the environment file names it
    void (*make)(const fs::path& folder);
  };
  // The real /dev/zero, named from the program folder as the environment file can.
  std::string up;
  for (const auto& part : fs::temp_directory_path()) {
    if (part != "/" && !part.empty()) up += "../";
  }
  const Case cases[] = {
      {"a link to /dev/zero", "ZERO.TXT", [](const fs::path& f) { fs::create_symlink("/dev/zero", f / "ZERO.TXT"); }},
      {"/dev/zero itself", up + "../DEV/ZERO", [](const fs::path&) {}},
      {"a pipe", "PIPE.TXT", [](const fs::path& f) { ASSERT_EQ(::mkfifo((f / "PIPE.TXT").c_str(), 0600), 0); }},
      {"a line longer than the limit", "LONG.TXT",
       [](const fs::path& f) {
         std::ofstream out(f / "LONG.TXT", std::ios::binary);
         out << ".SAMPLE\tSiO2\r\nA\t" << std::string(kMaxLineLength, '1') << "\r\n\xA7\r\n";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShellRun run;
    c.make(run.dir.path());
    run.dir.Write("_log.txt", "RES=530\r\nLIS=" + c.name + "\r\nX=" + c.name + "\r\nY=" + c.name + "\r\n");
    ASSERT_EQ(run.Run("menu \"&Reload\"\nexpect message \"??? Problem in Input File Format???\"\n"
                      "expect menu \"&Diagrams\" hidden\n"),
              kScriptOk)
        << run.err << run.out;
    EXPECT_EQ(run.S().shell.inputMode, InputMode::single);
    EXPECT_EQ(run.S().samples.count, 0u);
  }
}

// An environment file saved as UTF-8 keeps its first setting.
TEST(ShellEnvironment, AByteOrderMarkBeforeTheFirstSetting) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "_xy.txt");
  run.dir.Write("_log.txt", "\xEF\xBB\xBFRES=400\r\nLIS=_XY.TXT\r\nX=_XY.TXT\r\nY=_XY.TXT\r\n#c\r\n#c\r\n");
  ASSERT_EQ(run.Run("menu \"&Reload\"\nexpect caption \"KORVEL _XY.TXT\"\n"), kScriptOk) << run.err << run.out;
  EXPECT_EQ(run.S().shell.plotWidth, 400);
  EXPECT_EQ(run.S().samples.count, 6u);
}

}  // namespace
}  // namespace geo::test
