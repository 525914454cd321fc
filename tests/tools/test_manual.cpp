// The manual pages and --help agree: each page, as man shows it (roff rendered by groff
// to plain text), holds every paragraph that the program's --help prints, and both
// programs answer --help and --version without a display.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/version.h"
#include "command_run.h"
#include "shell/program_help.h"

namespace geo {
namespace {

using test::RunCommand;

// Every run of blanks and line ends as one blank: the page is filled and indented, the
// help is broken into lines of its own.
std::string Words(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

std::vector<std::string> Paragraphs(const std::string& text) {
  std::vector<std::string> paragraphs;
  std::string current;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.find_first_not_of(' ') == std::string::npos) {
      if (!current.empty()) paragraphs.push_back(current);
      current.clear();
    } else {
      current += line + "\n";
    }
    at = end + 1;
  }
  if (!current.empty()) paragraphs.push_back(current);
  return paragraphs;
}

// The page as man shows it on a terminal, without bold or underline.
std::string Rendered(const std::string& page) {
  const test::CommandRun r = RunCommand("LC_ALL=C groff -man -Tascii -P-cbou '" + page + "' 2>&1");
  EXPECT_EQ(r.code, 0) << r.out;
  return r.out;
}

struct Program {
  const char* exe;
  const char* page;
};

TEST(ManualPages, SayWhatTheHelpSays) {
  for (const Program& p : {Program{GEODRAW_EXE, GEODRAW_MANUAL_DIR "/geodraw.1"},
                           Program{GEODRAW_SCRIPT_EXE, GEODRAW_MANUAL_DIR "/geodraw-script.1"}}) {
    SCOPED_TRACE(p.page);
    const test::CommandRun help = RunCommand(std::string("'") + p.exe + "' --help 2>&1");
    ASSERT_EQ(help.code, 0) << help.out;
    const std::string page = Words(Rendered(p.page));
    std::vector<std::string> paragraphs = Paragraphs(help.out);
    ASSERT_GT(paragraphs.size(), 4u);
    // The usage is the synopsis.
    ASSERT_EQ(paragraphs[0].rfind("usage: ", 0), 0u);
    paragraphs[0].erase(0, 7);
    for (const std::string& paragraph : paragraphs)
      EXPECT_NE(page.find(Words(paragraph)), std::string::npos) << paragraph << "\nnot in\n" << page;
    EXPECT_NE(page.find("geodraw " + std::string(ProgramVersion())), std::string::npos);
    for (const char* section : {"NAME", "SYNOPSIS", "OPTIONS", "THE PROGRAM FOLDER", "EXIT STATUS", "FILES",
                                "ENVIRONMENT", "_log.txt", "XDG_DATA_HOME", "GEODRAW_SHARE"})
      EXPECT_NE(page.find(section), std::string::npos) << section;
  }
}

// Text that roff would read as its own: a line that begins with a point or a quote, a
// backslash, a minus that could break a line. The page shows it as the help does.
TEST(ManualPages, RoffReadsNoTextAsItsOwn) {
  const std::string help =
      ".SAMPLE is the first FIELD; 'quoted' words, the escapes \\t \\\\ \\\" and --folder-wide names\n"
      "\n"
      "  type NAME \"TEXT\"\n"
      "      replace the text; \\n stays a backslash and an n\n"
      "  .SAMPLE\tstays\n"
      "  --progress    print how far\n"
      "                long work has got\n";
  const std::string page = (std::filesystem::temp_directory_path() / "geodraw-roff-test.1").string();
  std::ofstream(page) << ".TH TEST 1\n.nh\n.ad l\n.SH TEST\n" << HelpToRoff(help);
  const std::string shown = Words(Rendered(page));
  std::filesystem::remove(page);
  for (const std::string& paragraph : Paragraphs(help))
    EXPECT_NE(shown.find(Words(paragraph)), std::string::npos) << paragraph << "\nnot in\n" << shown;
}

TEST(ManualPages, BothProgramsAnswerVersionWithoutADisplay) {
  for (const char* exe : {GEODRAW_EXE, GEODRAW_SCRIPT_EXE}) {
    const std::string name = std::filesystem::path(exe).filename().string();
    const test::CommandRun r = RunCommand(std::string("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb '") + exe +
                                          "' --version 2>&1");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, name + " " + std::string(ProgramVersion()) + "\n");
  }
  const test::CommandRun bad = RunCommand("'" GEODRAW_EXE "' -platform offscreen --frobnicate 2>&1");
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.out.find("geodraw: unknown option --frobnicate\n" + ProgramUsage(HelpProgram::geodraw)),
            std::string::npos)
      << bad.out;
}

}  // namespace
}  // namespace geo
