// The example of the README's section on figures from a script, run as written: its
// script saved under the name its first line gives, its shell commands run with sh in a
// folder that stands for the project folder, whose build/bin is the program folder of
// this build. The figures it makes are those the README shows.
#include <gtest/gtest.h>

#include <QGuiApplication>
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

TEST(ReadmeFigures, TheScriptRunsAsWritten) {
  static int argc = 1;
  static char name[] = "geodraw-readme-figures";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  const std::string readme = ReadFile(fs::path(GEODRAW_SOURCE_DIR) / "README.md");
  const std::vector<CodeBlock> blocks = SectionBlocks(readme, "### Figures from a script");
  std::string pattern = (fs::temp_directory_path() / "geodraw-readme-figures-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path project = pattern;
  fs::create_directory(project / "build");
  fs::create_directory_symlink(GEODRAW_BIN_DIR, project / "build" / "bin");

  std::vector<std::string> scripts, shellBlocks;
  for (const CodeBlock& b : blocks) {
    if (b.language == "gds") {
      ASSERT_EQ(b.text.rfind("# ", 0), 0u) << b.text;
      const std::string file = b.text.substr(2, b.text.find(':') - 2);
      std::ofstream(project / file, std::ios::binary) << b.text;
      scripts.push_back(file);
    } else if (b.language == "sh") {
      shellBlocks.push_back(b.text);
    }
  }
  EXPECT_EQ(scripts, std::vector<std::string>{"figures.gds"});
  ASSERT_EQ(shellBlocks.size(), 1u);
  std::ofstream(project / "block.sh", std::ios::binary) << shellBlocks[0];
  const geo::test::CommandRun r = geo::test::RunCommand("cd '" + project.string() + "' && sh -e block.sh 2>&1");
  EXPECT_EQ(r.code, 0) << r.out;
  const fs::path out = project / "figures";
  // 85 mm at 200 dpi, 180 mm at 150 dpi.
  EXPECT_EQ(QImage(QString::fromStdString((out / "tas.png").string())).width(), 669);
  EXPECT_EQ(QImage(QString::fromStdString((out / "harker.png").string())).width(), 1063);
  EXPECT_EQ(QImage(QString::fromStdString((out / "ree.png").string())).width(), 669);
  EXPECT_EQ(ReadFile(out / "tas.pdf").rfind("%PDF", 0), 0u);
  EXPECT_NE(ReadFile(out / "ree.svg").find("<use "), std::string::npos);
  EXPECT_NE(ReadFile(out / "harker.pdf.txt").find("Diagram: Harker plate\r\n"), std::string::npos);
  std::error_code ec;
  fs::remove_all(project, ec);  // leaves the build's own folder alone: bin is a link
}

}  // namespace
