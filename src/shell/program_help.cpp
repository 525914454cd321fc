#include "shell/program_help.h"

#include <vector>

#include "base/version.h"
#include "shell/script.h"

namespace geo {
namespace {

// One entry of a table of the manual page: a name and what it is.
struct Entry {
  const char* name;
  const char* meaning;
};

constexpr const char* kGeodrawSummary =
    "Drawing Tools for Geochemical Data: X-Y, triangle, profile, histogram, spider and\n"
    "classification diagrams of rock and mineral analyses, with PostScript pages,\n"
    "figures for papers, conversions, norms and structural formulas.\n";

constexpr const char* kGeodrawOptions =
    "  FILE          a data file of the program (.sav, or a .txt file that begins\n"
    "                with its title line, \"_\" and the title) opens as a single file;\n"
    "                a table (.csv .tsv .txt .xlsx) opens the column chooser, as\n"
    "                File > Import Table... does\n"
    "  --folder DIR  the program folder (by default the folder of geodraw itself, or\n"
    "                a folder of your own for an installed program: see below)\n"
    "  --help        this text\n"
    "  --version     the version of the program\n"
    "\n"
    "The options of Qt (-platform NAME, -style NAME, -geometry WxH+X+Y) are taken too.\n";

constexpr const char* kScriptSummary = "Runs SCRIPT (\"-\" for standard input) against the program without windows.\n";

constexpr const char* kScriptOptions =
    "  --folder DIR  the program folder: the data files, _spiders.txt, the PostScript\n"
    "                templates, and the DAT and PS folders that results go to\n"
    "                (by default the folder of geodraw-script itself, or a folder of\n"
    "                your own for an installed program: see below)\n"
    "  --progress    print how far long work has got (opening, joining, conversions,\n"
    "                calculations, large saves) to standard error, as lines such as\n"
    "                \"progress: Opening _xy.txt 40%\"; without it nothing is printed\n"
    "  --replace     let the replay of a recorded session replace files outside the\n"
    "                program folder that its file dialogs name; without it such a\n"
    "                step stops the replay (files inside the folder are its own)\n"
    "  --help        this text\n"
    "  --version     the version of the program\n";

constexpr const char* kProgramFolder =
    "The program folder holds the data files, the spider normalisations _spiders.txt,\n"
    "the PostScript page templates, the classification templates, the environment\n"
    "file _log.txt and the DAT, PS and DAT/STC folders that results go to. Run from a\n"
    "build folder, it is the folder of the program itself. An installed program works\n"
    "in a folder of your own, $XDG_DATA_HOME/geodraw (~/.local/share/geodraw when\n"
    "XDG_DATA_HOME is not set), made at the first start and brought up to date at every\n"
    "start from the shipped files (/usr/share/geodraw, or $GEODRAW_SHARE when set): a\n"
    "missing file is added, a file you never changed follows a newer version, and a\n"
    "file you changed is never overwritten; a message names it when a newer version\n"
    "is shipped. With --folder DIR the program works in DIR instead, which an\n"
    "installed program brings up to date in the same way.\n";

constexpr Entry kFiles[] = {
    {"_log.txt",
     "The environment file, read at start-up and written by File > Quit: RES= the size of the diagram in "
     "pixels (400 to 800); LIS=, X= and Y= the files last opened, whose likeness tells the input mode (all "
     "three alike: a single file; LIS and X alike: separate X and Y files; X and Y alike: a list file and a "
     "data file), which File > Reload opens again; SAMPLES=ALL while Draw every sample is on; DENSITY=ON or "
     "DENSITY=ONLY while the density of the diagrams is on. The names are read in upper case, and the "
     "reading stops at a line that begins with # or END."},
    {"_xy.sav, _colsym.sav", "The example data set that File > Test opens: a data file and its list file."},
    {"_xy.txt, _colsym.txt, _x.txt, _y.txt",
     "The files that the import editor saves and File > Input Data opens: the single file (also the data "
     "file of a list), the list file, the X and the Y file."},
    {"_spiders.txt", "The normalisations of the spider diagrams, each with its published source."},
    {"_korvel.ps, _korvelgrey.ps", "The PostScript page templates, in colour and in grey."},
    {"_kd.txt",
     "The partition coefficients of the model curves, sets of minerals and elements that you add, each "
     "with its source; the file says how to write them."},
    {"classification/",
     "The templates of the Classify menu, one a file; a template of your own saved here appears at the next "
     "start."},
    {"DAT/", "The result files of the conversions, the norms and the classifications."},
    {"DAT/STC/", "The result files of the structural formulas."},
    {"PS/", "The PostScript pages that SAVE writes."},
    {".geodraw-shipped",
     "In a program folder brought up to date from the shipped files: the SHA-256 digest of the shipped "
     "version of each file it was given, as sha256sum writes them, so that sha256sum -c .geodraw-shipped "
     "names the files you changed."},
    {"/usr/share/geodraw/", "The shipped files of the package."},
    {"/usr/share/doc/geodraw/examples/", "The example scripts of the README, for geodraw-script."},
};

constexpr Entry kEnvironment[] = {
    {"XDG_DATA_HOME",
     "The folder of your data: an installed program works in XDG_DATA_HOME/geodraw. Unset, or not an absolute "
     "path, it counts as ~/.local/share."},
    {"HOME", "Your home folder, for ~/.local/share/geodraw."},
    {"GEODRAW_SHARE",
     "When set, the folder of the shipped files that an installed program brings its program folder up to "
     "date from, in place of the share folder beside the program (to try a package unpacked into a folder of "
     "its own)."},
    {"QT_QPA_PLATFORM",
     "The platform of Qt. geodraw-script draws on offscreen images and takes offscreen unless it is set; "
     "geodraw needs a display, or runs under xvfb-run."},
};

constexpr Entry kGeodrawExit[] = {
    {"0", "the program ended"},
    {"1", "there is no program folder to work in (none can be made)"},
    {"2", "the command line cannot be used (an unknown option, --folder without its folder)"},
};

constexpr Entry kScriptExit[] = {
    {"0", "every line ran"},
    {"1", "an expect found something else than it expected"},
    {"2",
     "a line could not run, the replay of a recording stopped at a step refused or at another state than the "
     "one recorded, the script could not be read, the command line cannot be used, or there is no program "
     "folder to work in"},
};

// Text in roff: a backslash and a minus as themselves (the minus also never offers a
// line break, so that an option such as --folder stays whole), and nothing at the start
// of a line read as a request.
std::string Escaped(std::string_view text) {
  std::string out = "\\&";
  for (char c : text) {
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
  }
  return out;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::size_t Indent(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first == std::string_view::npos ? line.size() : first;
}

bool Blank(std::string_view line) { return Indent(line) == line.size(); }

std::string Section(const char* title) { return std::string(".SH \"") + title + "\"\n"; }

std::string TaggedParagraph(std::string_view tag, std::string_view text) {
  return ".TP\n" + Escaped(tag) + "\n" + Escaped(text) + "\n";
}

std::string Table(const Entry* begin, const Entry* end, bool bold) {
  std::string out;
  for (const Entry* e = begin; e != end; ++e)
    out += ".TP\n" + std::string(bold ? "\\fB" : "\\fI") + Escaped(e->name) + "\\fR\n" + Escaped(e->meaning) + "\n";
  return out;
}

template <std::size_t N>
std::string Table(const Entry (&entries)[N], bool bold) {
  return Table(entries, entries + N, bold);
}

}  // namespace

const char* ProgramName(HelpProgram program) {
  return program == HelpProgram::geodraw ? "geodraw" : "geodraw-script";
}

std::string ProgramUsage(HelpProgram program) {
  if (program == HelpProgram::geodraw)
    return "usage: geodraw [--folder DIR] [FILE]\n"
           "       geodraw --help | --version\n";
  return "usage: geodraw-script [--folder DIR] [--progress] [--replace] SCRIPT\n"
         "       geodraw-script --help | --version\n";
}

std::string ProgramVersionLine(HelpProgram program) {
  return std::string(ProgramName(program)) + " " + std::string(ProgramVersion()) + "\n";
}

std::string ProgramHelp(HelpProgram program) {
  const bool script = program == HelpProgram::script;
  std::string help = ProgramUsage(program) + "\n";
  help += script ? kScriptSummary : kGeodrawSummary;
  help += "\n";
  help += script ? kScriptOptions : kGeodrawOptions;
  help += "\n";
  help += kProgramFolder;
  if (script) help += "\n" + ScriptLanguageHelp();
  return help;
}

std::string HelpToRoff(std::string_view help) {
  const std::vector<std::string_view> lines = Lines(help);
  std::string out;
  std::size_t i = 0;
  bool afterItem = false;  // the last lines were a tagged paragraph
  while (i < lines.size()) {
    const std::string_view line = lines[i];
    if (Blank(line)) {
      afterItem = false;
      ++i;
      continue;
    }
    const std::size_t indent = Indent(line);
    if (indent == 0) {
      // Prose, filled, up to a blank or an indented line.
      out += ".PP\n";
      for (; i < lines.size() && !Blank(lines[i]) && Indent(lines[i]) == 0; ++i) out += Escaped(lines[i]) + "\n";
      afterItem = false;
      continue;
    }
    // The lines that go on an item are indented further than the item itself by more
    // than the two blanks of a sub-item.
    std::size_t next = i + 1;
    while (next < lines.size() && !Blank(lines[next]) && Indent(lines[next]) > indent + 2) ++next;
    const std::string_view item = line.substr(indent);
    const std::size_t gap = item.find("  ");
    if (gap != std::string_view::npos) {
      // A name with its meaning beside it, and its meaning's further lines.
      std::string text(item.substr(item.find_first_not_of(' ', gap)));
      for (std::size_t k = i + 1; k < next; ++k) text += " " + std::string(lines[k].substr(Indent(lines[k])));
      out += TaggedParagraph(item.substr(0, gap), text);
      afterItem = true;
    } else if (next > i + 1) {
      // A form on a line of its own, its meaning on the lines below.
      std::string text;
      for (std::size_t k = i + 1; k < next; ++k) {
        if (!text.empty()) text += " ";
        text += std::string(lines[k].substr(Indent(lines[k])));
      }
      out += TaggedParagraph(item, text);
      afterItem = true;
    } else {
      // An example line, kept as it is with the indented lines around it; among tagged
      // paragraphs it stands where their tags do.
      out += afterItem ? ".PP\n.nf\n" : ".RS\n.nf\n";
      for (; i < lines.size() && !Blank(lines[i]) && Indent(lines[i]) > 0 && Indent(lines[i]) == indent &&
             (i + 1 >= lines.size() || Blank(lines[i + 1]) || Indent(lines[i + 1]) <= indent + 2) &&
             lines[i].substr(indent).find("  ") == std::string_view::npos;
           ++i)
        out += Escaped(lines[i].substr(indent)) + "\n";
      out += afterItem ? ".fi\n" : ".fi\n.RE\n";
      continue;
    }
    i = next;
  }
  return out;
}

std::string ManualPage(HelpProgram program) {
  const bool script = program == HelpProgram::script;
  const std::string name = ProgramName(program);
  std::string upper;
  for (char c : name) upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  std::string page;
  page += ".\\\" Made by geodraw-manual from the help of " + name + "; do not edit.\n";
  page += ".TH " + upper + " 1 \"\" \"geodraw " + std::string(ProgramVersion()) + "\" \"User Commands\"\n";
  // Words stay whole and lines ragged, so that every option reads as it is typed.
  page += ".nh\n.ad l\n";
  page += Section("NAME");
  page += Escaped(name) + (script ? " \\- runs a script of user actions against Drawing Tools for Geochemical Data"
                                    " without windows\n"
                                  : " \\- Drawing Tools for Geochemical Data\n");
  page += Section("SYNOPSIS");
  bool first = true;
  const std::string usages = ProgramUsage(program);
  for (std::string_view usage : Lines(usages)) {
    if (!first) page += ".br\n";
    first = false;
    usage = usage.substr(usage.find(name));
    page += "\\fB" + Escaped(name) + "\\fR " + Escaped(usage.substr(name.size() + 1)) + "\n";
  }
  page += Section("DESCRIPTION");
  page += HelpToRoff(script ? kScriptSummary : kGeodrawSummary);
  page += Section("OPTIONS");
  page += HelpToRoff(script ? kScriptOptions : kGeodrawOptions);
  page += Section("THE PROGRAM FOLDER");
  page += HelpToRoff(kProgramFolder);
  if (script) {
    page += Section("SCRIPT LANGUAGE");
    page += HelpToRoff(ScriptLanguageHelp());
  }
  page += Section("EXIT STATUS");
  page += script ? Table(kScriptExit, true) : Table(kGeodrawExit, true);
  page += Section("FILES");
  page += ".PP\nIn the program folder, and of the package:\n";
  page += Table(kFiles, false);
  page += Section("ENVIRONMENT");
  page += Table(kEnvironment, true);
  page += Section("SEE ALSO");
  page += script ? "\\fBgeodraw\\fR(1)" : "\\fBgeodraw\\-script\\fR(1)";
  page += ", /usr/share/doc/geodraw/README.md, /usr/share/doc/geodraw/NEWS.md\n";
  return page;
}

}  // namespace geo
