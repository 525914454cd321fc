#pragma once
// The command line of the two programs as users read it: the text that --help prints
// and the manual pages geodraw(1) and geodraw-script(1), both made from the same tables
// here, so that the page never says other than the program. The manual pages are made
// at the build (src/tools/geodraw_manual.cpp) and installed with the package.
#include <string>
#include <string_view>

namespace geo {

enum class HelpProgram {
  geodraw,  // the program with its windows
  script,   // geodraw-script, the headless driver
};

// The name of the program's file: "geodraw", "geodraw-script".
const char* ProgramName(HelpProgram program);
// The usage lines, each ending in LF ("usage: geodraw-script [--folder DIR] ...").
std::string ProgramUsage(HelpProgram program);
// What --help prints: the usage, what the program does, its options, the program folder,
// and for geodraw-script the command language and the exit codes. Lines end in LF.
std::string ProgramHelp(HelpProgram program);
// What --version prints: "geodraw 0.2" and LF.
std::string ProgramVersionLine(HelpProgram program);

// The manual page in the man macros of roff: the same texts as ProgramHelp, then the
// files of the program folder, the environment, the exit status.
std::string ManualPage(HelpProgram program);

// Help text (lines of plain text as ProgramHelp prints them) as man macros: a line at
// the left margin is prose, filled; an indented line followed by lines indented further
// is a tagged paragraph (an action and its meaning), as is an indented line with its
// meaning beside it after two blanks; any other indented line is kept as it is.
std::string HelpToRoff(std::string_view help);

}  // namespace geo
