// Random sessions of geodraw-script replayed and compared with the golden digests of
// golden.txt: whatever a change does inside the program, every session must write the same
// files, print the same lines and end with the same code as the build the golden file was
// made from. A mismatch names the seed, keeps the session's folder and script for a look,
// and shows the lines that changed when the golden text is kept in the build folder.
//
// GEODRAW_GOLDEN_UPDATE=1 writes the digests of the sessions replayed into golden.txt
// instead of comparing (see the README beside this file).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "session_generator.h"
#include "session_outputs.h"

namespace {

namespace fs = std::filesystem;
using namespace geo::sessions;

// The seeds run from 1 to this number, both included.
constexpr std::uint64_t kSessions = 320;
// With a stride of 1 each chunk replays 40 sessions, with a stride of 4 it replays 10.
constexpr int kChunks = 8;  // one CTest test each, so that ctest -j runs them side by side
#ifdef GEODRAW_SANITIZED_BUILD
constexpr std::uint64_t kStride = 4;  // the sanitizer build replays every fourth session
#else
constexpr std::uint64_t kStride = 1;
#endif

// Each line starts with "#", so that ParseGolden skips it. UpdateGolden writes this heading afresh
// every time, so a comment added by hand to the golden file does not outlive an update; change it
// here.
constexpr const char* kGoldenHeading =
    "# Golden digests of the random sessions of geodraw-script (tests/tools/random_sessions).\n"
    "# One line per output of a session: SEED, NAME (a file of the program folder, or <script>,\n"
    "# <exit>, <stdout>, <stderr>), SIZE in bytes after the session's folder is replaced by\n"
    "# <FOLDER>, and the first 64 bits of the SHA-256 of those bytes; figure images count by\n"
    "# their presence only (image), a file the session removed reads gone.\n"
    "# Made again from the build in hand, deliberately, when a change of the program's outputs\n"
    "# is intended (or the generator or its fixtures change):\n"
    "#   GEODRAW_GOLDEN_UPDATE=1 build/tests/tools_test_qt_random_sessions\n"
    "# then review the difference of this file and commit it with the change. README.md beside\n"
    "# this file says more.\n";

// A file that cannot be opened reads as empty. For the golden file that parses without an error,
// and each session then reports that its seed has no digests.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Output TextOutput(const std::string& name, const std::string& text) {
  return {name, text.size(), Digest64(text), text};
}

bool Regenerating() {
  const char* update = std::getenv("GEODRAW_GOLDEN_UPDATE");
  // Only the exact value "1" switches to writing; unset, empty or any other value compares.
  return update != nullptr && std::string(update) == "1";
}

// A folder of the session's own under the temporary folder, removed at the end unless a
// session failed there.
class WorkFolder {
 public:
  WorkFolder() {
    std::string pattern = (fs::temp_directory_path() / "geodraw-sessions-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, hence the string of our own. Each process
    // gets a different folder, so chunks running side by side do not meet.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    runtime_ = path_ / "runtime";
    fs::create_directory(runtime_);
    // Qt warns of a runtime folder that others may enter, and a warning on standard error would
    // become part of the digests.
    fs::permissions(runtime_, fs::perms::owner_all);
  }
  ~WorkFolder() {
    std::error_code ec;
    // The error code keeps the destructor from throwing. After a failure only the runtime folder
    // goes; the folders of sessions that agreed were already removed one by one.
    if (keep_) fs::remove_all(runtime_, ec);
    else fs::remove_all(path_, ec);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const fs::path& path() const { return path_; }
  const fs::path& runtime() const { return runtime_; }
  void Keep() { keep_ = true; }

 private:
  fs::path path_, runtime_;
  bool keep_ = false;
};

// The golden file with the lines of `seeds` replaced by `lines`, under a lock, so that the
// chunks of one update can write side by side.
void UpdateGolden(const std::vector<std::uint64_t>& seeds, const std::string& lines) {
  const fs::path golden = GEODRAW_SESSION_GOLDEN;
  // The lock is a file apart from the golden file, because the rename below puts a new file in the
  // golden file's place: a lock held on the old one would not stop a process that opens the new
  // one.
  const fs::path lockPath = fs::path(GEODRAW_SESSION_CACHE) / "golden.lock";
  fs::create_directories(lockPath.parent_path());
  const int lock = ::open(lockPath.c_str(), O_CREAT | O_RDWR, 0644);
  ASSERT_GE(lock, 0) << lockPath;
  // Waits until any other chunk has finished its update. The golden file is read only after this,
  // so the lines that chunk wrote are among the entries and are not lost when the file is written
  // again.
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  std::string error;
  Golden entries = ParseGolden(fs::exists(golden) ? ReadText(golden) : "", error);
  EXPECT_EQ(error, "");
  for (std::uint64_t seed : seeds) entries.erase(seed);
  const Golden fresh = ParseGolden(lines, error);
  EXPECT_EQ(error, "");
  // The seed's whole map is replaced, so an output the session no longer writes leaves the golden
  // file. Seeds outside this chunk keep their lines.
  for (const auto& [seed, files] : fresh) entries[seed] = files;
  // Seeds in order, the outputs of each by name: the same file whichever chunks ran first.
  std::string text = kGoldenHeading;
  for (const auto& [seed, files] : entries)
    for (const auto& [name, g] : files)
      text += std::to_string(seed) + "\t" + name + "\t" + std::to_string(g.size) + "\t" + g.digest + "\n";
  // Written beside the golden file, so that the rename stays within one file system and a reader
  // finds either the old file or the new one, not a half of it.
  const fs::path temporary = golden.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << temporary;
  }
  fs::rename(temporary, golden);
  ::flock(lock, LOCK_UN);
  ::close(lock);
}

// The parameter is the chunk's index, from 0 to kChunks - 1.
class RandomSessions : public ::testing::TestWithParam<int> {};

// Each seed goes through the same steps: generate, lay, run, collect. When regenerating, the
// digests are gathered and written in one update after the loop; otherwise they are compared seed
// by seed, and a failure does not stop the seeds that follow.
TEST_P(RandomSessions, WriteWhatTheGoldenDigestsSay) {
  const bool regenerate = Regenerating();
  // Made once for the whole chunk, since the constructor reads every file it may lay.
  const Generator generator({GEODRAW_RESOURCE_DIR, GEODRAW_FIXTURE_DIR});
  Golden golden;
  if (!regenerate) {
    std::string error;
    golden = ParseGolden(ReadText(GEODRAW_SESSION_GOLDEN), error);
    ASSERT_EQ(error, "") << GEODRAW_SESSION_GOLDEN;
  }
  const fs::path cache = GEODRAW_SESSION_CACHE;
  WorkFolder work;
  std::vector<std::uint64_t> seeds;
  std::string lines;
  int failed = 0;
  // The chunks take turns, so that together they cover each replayed seed once. With a stride of
  // 1, chunk 2 takes 3, 11, 19 and so on to 315; with a stride of 4 it takes 9, 41, 73 and so on
  // to 297.
  for (std::uint64_t seed = 1 + static_cast<std::uint64_t>(GetParam()) * kStride; seed <= kSessions;
       seed += kStride * kChunks) {
    seeds.push_back(seed);
    const Session session = generator.Generate(seed);
    // A folder for each seed, so that nothing a former session wrote is counted as this one's
    // output.
    const SessionPaths paths{work.path() / ("seed-" + std::to_string(seed))};
    LaySession(session, paths);
    const int code = RunDriver(GEODRAW_SCRIPT_EXE, paths, work.runtime());
    const std::vector<Output> outputs = CollectOutputs(session, paths, code);
    if (regenerate) {
      lines += GoldenLines(seed, outputs);
      // These texts are the golden ones from now on, so a later mismatch can be shown line by
      // line.
      for (const Output& o : outputs) KeepText(cache, o);
      fs::remove_all(paths.dir);
      continue;
    }
    const auto it = golden.find(seed);
    const std::string report =
        it == golden.end() ? std::string("  the golden file has no digests of this seed: make it again\n")
                           : CompareWithGolden(seed, it->second, outputs, cache);
    if (report.empty()) {
      // Kept only once the whole session agrees, so the copies stored here are texts the golden
      // file names.
      for (const Output& o : outputs) KeepText(cache, o);
      fs::remove_all(paths.dir);
      continue;
    }
    ++failed;
    // Must be called before `work` goes out of scope, or its destructor removes the folder that
    // the message below points to.
    work.Keep();
    ADD_FAILURE() << "random session " << seed << " differs from its golden digests\n"
                  << "  script: " << paths.script.string() << "\n"
                  << "  program folder: " << paths.program.string() << "\n"
                  << "  rerun: cd " << paths.program.string() << " && " << GEODRAW_SCRIPT_EXE << " --folder "
                  << paths.program.string() << " " << paths.script.string() << "\n"
                  << report;
  }
  if (regenerate) {
    UpdateGolden(seeds, lines);
    std::cout << "golden digests of " << seeds.size() << " sessions written to " << GEODRAW_SESSION_GOLDEN << "\n";
  }
  EXPECT_EQ(failed, 0) << "sessions differ; their folders are kept under " << work.path().string();
}

// Range leaves out its end, so the indices are 0 to 7.
INSTANTIATE_TEST_SUITE_P(Chunk, RandomSessions, ::testing::Range(0, kChunks));

// The harness itself: what it leaves out, how it normalises and what a mismatch reports.

TEST(SessionOutputs, PathsOfTheSessionBecomeTokensLongestFirst) {
  // The shorter path is listed first on purpose: the cases hold only if Normalise sorts the paths
  // itself.
  const std::vector<std::pair<std::string, std::string>> paths = {{"/tmp/s/seed-1", "<SESSION>"},
                                                                  {"/tmp/s/seed-1/program", "<FOLDER>"}};
  struct Case {
    const char* bytes;
    const char* normalised;
  };
  const Case cases[] = {
      {"Figure: /tmp/s/seed-1/program/fig.pdf\r\n", "Figure: <FOLDER>/fig.pdf\r\n"},
      {"--folder /tmp/s/seed-1/program/ session.gds", "--folder <FOLDER>/ session.gds"},
      {"/tmp/s/seed-1/stdout.txt and /tmp/s/seed-1/program", "<SESSION>/stdout.txt and <FOLDER>"},
      {"no path", "no path"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Normalise(c.bytes, paths), c.normalised) << c.bytes;
}

// No driver runs here: the test writes by hand what a session might leave, and passes 2 as the
// exit code.
TEST(SessionOutputs, TheOutputsAreWhatTheSessionWroteWithoutFontBoundBytes) {
  WorkFolder work;
  const SessionPaths paths{work.path() / "seed-7"};
  Session session;
  session.script = "menu \"&Test\"\n";
  // One laid file for each fate: left alone, changed, removed, and left alone in a subfolder. Only
  // the second and third may appear among the outputs.
  session.files = {{"_xy.txt", "kept\r\n"}, {"_x.txt", "changed\r\n"}, {"_y.txt", "removed\r\n"},
                   {"classification/01.txt", "kept too\n"}};
  LaySession(session, paths);
  auto write = [&](const std::string& name, const std::string& bytes) {
    fs::create_directories((paths.program / name).parent_path());
    std::ofstream(paths.program / name, std::ios::binary) << bytes;
  };
  write("_x.txt", "changed now\r\n");
  fs::remove(paths.program / "_y.txt");
  // The folder's real path goes into the file, as a program would write it; the checks below
  // expect the token in its place.
  write("DAT/OXY.txt", "in " + paths.program.string() + "/DAT\r\n");
  write("fig.png", "\x89PNG bytes of the fonts");
  write("fig.pdf", "%PDF");
  write("fig.pdf.txt", "Figure: " + paths.program.string() + "/fig.pdf\r\n");
  write("PS/01SiK_.ps", "%!PS\r\n");
  std::ofstream(paths.out, std::ios::binary) << "file dialog \"Import Table\": " << paths.program.string() << "/t.csv\n";
  std::ofstream(paths.err, std::ios::binary) << "";

  const std::vector<Output> outputs = CollectOutputs(session, paths, 2);
  std::vector<std::string> names;
  for (const Output& o : outputs) names.push_back(o.name);
  // Names are compared by bytes, so capitals come before the underscore and the underscore before
  // small letters. _xy.txt and classification/01.txt are absent because their bytes did not
  // change.
  EXPECT_EQ(names, (std::vector<std::string>{kScriptName, kExitName, kStdoutName, kStderrName, "DAT/OXY.txt",
                                             "PS/01SiK_.ps", "_x.txt", "_y.txt", "fig.pdf", "fig.pdf.txt",
                                             "fig.png"}));
  auto find = [&](const std::string& name) {
    return *std::find_if(outputs.begin(), outputs.end(), [&](const Output& o) { return o.name == name; });
  };
  EXPECT_EQ(*find(kExitName).text, "2\n");
  EXPECT_EQ(*find(kStdoutName).text, "file dialog \"Import Table\": <FOLDER>/t.csv\n");
  EXPECT_EQ(*find("DAT/OXY.txt").text, "in <FOLDER>/DAT\r\n");
  EXPECT_EQ(find("DAT/OXY.txt").digest, Digest64("in <FOLDER>/DAT\r\n"));
  EXPECT_EQ(*find("fig.pdf.txt").text, "Figure: <FOLDER>/fig.pdf\r\n");
  // The digest alone tells a removed file, since its entry has neither a size nor a text.
  EXPECT_EQ(find("_y.txt").digest, kGoneDigest);
  for (const char* image : {"fig.png", "fig.pdf"}) {
    EXPECT_EQ(find(image).digest, kImageDigest) << image;
    EXPECT_FALSE(find(image).text) << image;
  }
  // Digests are fixed functions of the bytes: the golden file holds them.
  EXPECT_EQ(Digest64(""), "e3b0c44298fc1c14");
  EXPECT_EQ(Digest64("abc"), "ba7816bf8f01cfea");
}

TEST(SessionOutputs, AMismatchNamesEachFileAndShowsTheLinesThatChanged) {
  WorkFolder work;
  const fs::path cache = work.path() / "cache";
  const std::string before = "line 1\r\nline 2\r\nline 3\r\n";
  const std::string now = "line 1\r\nline two\r\nline 3\r\n";
  // Only this golden text is put in the cache, so DAT/OXY.txt is the one changed output whose old
  // lines can be shown.
  KeepText(cache, TextOutput("DAT/OXY.txt", before));
  // The five entries cover an equal script, a changed text, an equal text, a changed file without
  // text and an image. dump_1.txt, among the outputs below, has no entry here.
  const std::map<std::string, GoldenEntry> golden = {
      {kScriptName, {4, Digest64("abc\n")}},
      {"DAT/OXY.txt", {before.size(), Digest64(before)}},
      {"PS/01SiK_.ps", {6, Digest64("%!PS\r\n")}},
      {"_log.txt", {3, "0123456789abcdef"}},
      {"fig.png", {0, kImageDigest}}};
  const std::vector<Output> outputs = {TextOutput(kScriptName, "abc\n"), TextOutput("DAT/OXY.txt", now),
                                       TextOutput("PS/01SiK_.ps", "%!PS\r\n"), TextOutput("dump_1.txt", "new\n"),
                                       {"_log.txt", 3, "fedcba9876543210", std::nullopt},
                                       {"fig.png", 0, kImageDigest, std::nullopt}};
  const std::string report = CompareWithGolden(7, golden, outputs, cache);
  for (const char* expected :
       {"  DAT/OXY.txt: 26 bytes, digest ", "lines 2 to 2 of the golden text, 2 to 2 now:\n    -2: line 2\n    +2: line two\n",
        "  dump_1.txt: written now (4 bytes), not by the golden run\n    lines 1 to 0 of the golden text, 1 to 1 now:\n    +1: new\n",
        "  _log.txt: 3 bytes, digest fedcba9876543210; golden 3 bytes, digest 0123456789abcdef\n"})
    EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
  // Outputs with equal digests must not be mentioned at all.
  EXPECT_EQ(report.find("PS/01SiK_.ps"), std::string::npos) << report;
  EXPECT_EQ(report.find("fig.png"), std::string::npos) << report;

  // A file gone, a changed script, and a text whose golden copy is not kept.
  const std::string gone = CompareWithGolden(7, {{"_log.txt", {3, "0123456789abcdef"}}}, {}, cache);
  EXPECT_EQ(gone, "  _log.txt: written by the golden run (3 bytes, digest 0123456789abcdef), not now\n");
  const std::string script =
      CompareWithGolden(7, {{kScriptName, {4, "0123456789abcdef"}}}, {TextOutput(kScriptName, "abc\n")}, cache);
  EXPECT_NE(script.find("the generator or its fixtures"), std::string::npos) << script;
  EXPECT_NE(script.find("no copy of the golden text is kept in"), std::string::npos) << script;
  // Without any output, each golden entry is reported as not written now.
  EXPECT_EQ(CompareWithGolden(7, golden, {}, cache).empty(), false);
  EXPECT_EQ(CompareWithGolden(7, {}, {}, cache), "");
}

TEST(SessionOutputs, TheGoldenFileReadsBackAndRefusesOtherLines) {
  const std::vector<Output> outputs = {TextOutput(kExitName, "0\n"), {"fig.png", 0, kImageDigest, std::nullopt}};
  std::string error;
  // The heading and the blank line must be passed over, and the two lines of GoldenLines must come
  // back as they were.
  const Golden golden = ParseGolden("# heading\n\n" + GoldenLines(12, outputs), error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(golden.count(12), 1u);
  EXPECT_EQ(golden.at(12).at(kExitName).digest, Digest64("0\n"));
  EXPECT_EQ(golden.at(12).at(kExitName).size, 2u);
  EXPECT_EQ(golden.at(12).at("fig.png").digest, kImageDigest);
  // In turn: a missing cell, a seed that is no number, a size that is no number, and an empty
  // name.
  for (const char* bad : {"12\t<exit>\t2\n", "x\t<exit>\t2\tab\n", "12\t<exit>\ttwo\tab\n", "12\t\t2\tab\n"}) {
    ParseGolden(std::string("# heading\n") + bad, error);
    // The bad line is the second because the heading counts too. ParseGolden clears `error` at its
    // start, so no message carries over from the case before.
    EXPECT_EQ(error.rfind("line 2 is not SEED<TAB>NAME<TAB>SIZE<TAB>DIGEST", 0), 0u) << bad << ": " << error;
  }
}

}  // namespace
