// The example of the README's section on the CIPW norm, run as written: its script saved
// under the name its first line gives, its shell commands run with sh in a folder that
// stands for the project folder, whose build/bin is the program folder of this build.
#include <gtest/gtest.h>

#include <algorithm>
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

TEST(ReadmeCipw, TheScriptRunsAsWritten) {
  const std::string readme = ReadFile(fs::path(GEODRAW_SOURCE_DIR) / "README.md");
  const std::vector<CodeBlock> blocks = SectionBlocks(readme, "### The CIPW norm");
  std::string pattern = (fs::temp_directory_path() / "geodraw-readme-cipw-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path project = pattern;
  fs::create_directory(project / "build");
  fs::create_directory_symlink(GEODRAW_BIN_DIR, project / "build" / "bin");

  std::vector<std::string> scripts, shellBlocks;
  for (const CodeBlock& b : blocks) {
    if (b.language == "gds") {
      ASSERT_EQ(b.text.rfind("# ", 0), 0u) << b.text;
      const std::string name = b.text.substr(2, b.text.find(':') - 2);
      std::ofstream(project / name, std::ios::binary) << b.text;
      scripts.push_back(name);
    } else if (b.language == "sh") {
      shellBlocks.push_back(b.text);
    }
  }
  EXPECT_EQ(scripts, std::vector<std::string>{"cipw.gds"});
  ASSERT_EQ(shellBlocks.size(), 1u);
  std::ofstream(project / "block.sh", std::ios::binary) << shellBlocks[0];
  const geo::test::CommandRun r =
      geo::test::RunCommand("cd '" + project.string() + "' && sh -e block.sh 2>&1");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("_CIPW norm of KOVAR VOLCANIC FIELD, WHOLE-ROCK ANALYSES: recalculated to 100 % without "
                       "volatiles; iron Middlemost (1989) by TAS field, every sample; MnO with FeO"),
            std::string::npos)
      << r.out;
  const std::string result = ReadFile(project / "norm" / "DAT" / "CIPW.TXT");
  EXPECT_EQ(static_cast<int>(std::count(result.begin(), result.end(), '\n')), 45 + 3);
  std::error_code ec;
  fs::remove_all(project, ec);  // leaves the build's own folder alone: bin is a link
}

}  // namespace
