// The examples of the README's "Batch and replay" section, run exactly as written: its
// scripts are saved under the names their first lines give, and its shell commands run
// with sh, one block after the other, in a folder that stands for the project folder,
// whose build/bin is the program folder of this build. A README that drifts from the
// program fails here.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "readme_blocks.h"

namespace {

namespace fs = std::filesystem;
using geo::test::CodeBlock;
using geo::test::SectionBlocks;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProjectFolder {
 public:
  ProjectFolder() {
    std::string pattern = (fs::temp_directory_path() / "geodraw-readme-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    fs::create_directory(path_ / "build");
    fs::create_directory_symlink(GEODRAW_BIN_DIR, path_ / "build" / "bin");
  }
  ~ProjectFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);  // leaves the build's own folder alone: bin is a link
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

geo::test::CommandRun RunShell(const fs::path& folder, const fs::path& script) {
  return geo::test::RunCommand("cd '" + folder.string() + "' && sh -e '" + script.string() + "' 2>&1");
}

// A diagram image of the default size with something drawn on it.
void ExpectDiagramImage(const fs::path& png) {
  SCOPED_TRACE(png.string());
  QImage image(QString::fromStdString(png.string()));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 530);
  EXPECT_EQ(image.height(), 530);
  int coloured = 0;
  for (int y = 1; y + 1 < image.height(); ++y)
    for (int x = 1; x + 1 < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      coloured += c.saturation() > 100 && c.value() > 60;
    }
  EXPECT_GT(coloured, 30);
}

void ExpectPage(const fs::path& page) {
  SCOPED_TRACE(page.string());
  const std::string text = ReadFile(page);
  ASSERT_GE(text.size(), 10u);
  EXPECT_EQ(text.compare(text.size() - 10, 10, "showpage\r\n"), 0);
}

TEST(ReadmeBatchAndReplay, TheExamplesRunAsWritten) {
  const std::string readme = ReadFile(fs::path(GEODRAW_SOURCE_DIR) / "README.md");
  const std::vector<CodeBlock> blocks = SectionBlocks(readme, "## Batch and replay");
  ProjectFolder project;

  // The scripts, under the names their first lines give ("# example.gds: ...").
  std::vector<std::string> scripts;
  std::vector<std::string> shellBlocks;
  for (const CodeBlock& b : blocks) {
    if (b.language == "gds") {
      ASSERT_EQ(b.text.rfind("# ", 0), 0u) << b.text;
      const std::string name = b.text.substr(2, b.text.find(':') - 2);
      std::ofstream(project.path() / name, std::ios::binary) << b.text;
      scripts.push_back(name);
    } else if (b.language == "sh") {
      shellBlocks.push_back(b.text);
    }
  }
  ASSERT_EQ(scripts, (std::vector<std::string>{"example.gds", "one_file.gds"}));
  ASSERT_EQ(shellBlocks.size(), 2u);

  // Two data files of a user: one as the import editor writes it, one exported from a
  // spreadsheet, without a title line and without the end line.
  fs::create_directory(project.path() / "analyses");
  const std::string single = ReadFile(fs::path(GEODRAW_FIXTURE_DIR) / "shell_single.txt");
  std::ofstream(project.path() / "analyses" / "north.txt", std::ios::binary) << single;
  const std::size_t titleEnd = single.find("\r\n") + 2;
  const std::size_t endLine = single.rfind("\xA7");
  std::ofstream(project.path() / "analyses" / "south.txt", std::ios::binary)
      << single.substr(titleEnd, endLine - titleEnd);

  for (std::size_t i = 0; i < shellBlocks.size(); ++i) {
    SCOPED_TRACE(shellBlocks[i]);
    const fs::path file = project.path() / ("block" + std::to_string(i + 1) + ".sh");
    std::ofstream(file, std::ios::binary) << shellBlocks[i];
    const geo::test::CommandRun r = RunShell(project.path(), file);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("failed"), std::string::npos) << r.out;
  }

  const fs::path korvel = project.path() / "korvel";
  for (const char* png : {"spider.png", "xy.png"}) ExpectDiagramImage(korvel / png);
  for (const char* page : {"01SPD.ps", "02SiK_.ps", "lab_02SiK_.ps", "leg_02SiK_.ps"}) ExpectPage(korvel / "PS" / page);

  for (const char* name : {"north", "south"}) {
    SCOPED_TRACE(name);
    const fs::path results = project.path() / "results" / name;
    const std::string log = ReadFile(results / "log.txt");
    EXPECT_EQ(log.find("line "), std::string::npos) << log;
    for (const char* png : {"spider.png", "xy.png"}) ExpectDiagramImage(results / png);
    for (const char* page : {"01SPD.ps", "02SiK_.ps", "lab_02SiK_.ps"}) ExpectPage(results / "PS" / page);
    // The last sample is read although the exported file has no end line.
    EXPECT_NE(ReadFile(results / "PS" / "lab_02SiK_.ps").find("(S6)show"), std::string::npos);
  }
}

// The "Record a session" example: the session the script records replays in a fresh
// program folder to the same pages (the block's cmp fails otherwise), and the file holds
// the actions the README says, the recording items left out.
TEST(ReadmeRecordSession, TheExampleRunsAsWritten) {
  const std::string readme = ReadFile(fs::path(GEODRAW_SOURCE_DIR) / "README.md");
  const std::vector<CodeBlock> blocks = SectionBlocks(readme, "## Record a session");
  ASSERT_EQ(blocks.size(), 2u);
  ASSERT_EQ(blocks[0].language, "gds");
  ASSERT_EQ(blocks[0].text.rfind("# record.gds:", 0), 0u) << blocks[0].text;
  ASSERT_EQ(blocks[1].language, "sh");
  ProjectFolder project;
  std::ofstream(project.path() / "record.gds", std::ios::binary) << blocks[0].text;
  const fs::path block = project.path() / "block.sh";
  std::ofstream(block, std::ios::binary) << blocks[1].text;

  const geo::test::CommandRun r = RunShell(project.path(), block);
  ASSERT_EQ(r.code, 0) << r.out;
  for (const char* work : {"progress: Opening _colsym.sav 100%\n", "progress: Saving PostScript 100%\n"})
    EXPECT_NE(r.out.find(work), std::string::npos) << r.out;
  ExpectPage(project.path() / "again" / "PS" / "01SiK_.ps");

  const std::string session = ReadFile(project.path() / "first" / "session.gds");
  std::vector<std::string> actions;
  std::istringstream lines(session);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') actions.push_back(line);
  }
  EXPECT_EQ(actions, (std::vector<std::string>{"menu \"&Test\"", "menu \"&X-Y draw\"", "click ListBoxX \"SiO2\"",
                                              "click ListBoxY \"K2O\"", "click btnDraw", "click btnSav",
                                              "menu \"&Quit\""}));
}

}  // namespace
