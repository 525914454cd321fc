// geodraw-script drives the Classify menu as a user would: the example data set, the
// whole-rock suites of ../shared/data/checks/ and the SINCLAS analyses, a user's own
// templates; the result files, the images of the screen and the pages Ghostscript renders.
// Set GEODRAW_CLASSIFY_KEEP to a folder to keep the images and pages for a look.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "support/shared_data.h"

namespace {

namespace fs = std::filesystem;
using geo::test::RunCommand;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, separator);) cells.push_back(cell);
  return cells;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A TAB-separated table with one header line, as the files of ../shared/data/ are.
struct Table {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;

  explicit Table(const std::string& path) {
    std::vector<std::string> lines = Lines(ReadText(path));
    EXPECT_FALSE(lines.empty()) << path;
    if (lines.empty()) return;
    header = Split(lines[0], '\t');
    for (std::size_t i = 1; i < lines.size(); ++i) {
      if (lines[i].empty()) continue;
      rows.push_back(Split(lines[i], '\t'));
      rows.back().resize(header.size());
    }
  }
  std::size_t Column(const std::string& name) const {
    const auto it = std::find(header.begin(), header.end(), name);
    EXPECT_NE(it, header.end()) << name;
    return static_cast<std::size_t>(it - header.begin());
  }
};

// A data file of the program's format: FIELDS (with "."), then value columns, every cell
// followed by a TAB, the end mark 0xA7.
std::string DataFile(const std::string& title, const std::vector<std::string>& fields,
                     const std::vector<std::string>& values, const std::vector<std::vector<std::string>>& rows) {
  std::string text = "_" + title + "\r\n";
  for (const std::string& f : fields) text += "." + f + "\t";
  for (const std::string& v : values) text += v + "\t";
  text += "\r\n";
  for (const auto& row : rows) {
    for (const std::string& cell : row) text += cell + "\t";
    text += "\r\n";
  }
  return text + "\xA7\r\n";
}

// A whole-rock suite of ../shared/data/checks/ as a data file: the columns before SiO2
// as FIELDS (at most 10), SiO2 and those after it as values (at most 60).
std::string SuiteFile(const Table& t) {
  const std::size_t silica = t.Column("SiO2");
  const std::size_t fields = std::min<std::size_t>(silica, 10);
  const std::size_t end = std::min(t.header.size(), silica + 60);
  std::vector<std::vector<std::string>> rows;
  for (const auto& r : t.rows) {
    std::vector<std::string> row(r.begin(), r.begin() + static_cast<long>(fields));
    row.insert(row.end(), r.begin() + static_cast<long>(silica), r.begin() + static_cast<long>(end));
    rows.push_back(row);
  }
  return DataFile("suite", std::vector<std::string>(t.header.begin(), t.header.begin() + static_cast<long>(fields)),
                  std::vector<std::string>(t.header.begin() + static_cast<long>(silica),
                                           t.header.begin() + static_cast<long>(end)),
                  rows);
}

class ProgramFolder {
 public:
  ProgramFolder() {
    std::string pattern = (fs::temp_directory_path() / "geodraw-classify-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    for (const char* name : {"_colsym.sav", "_xy.sav", "_spiders.txt", "_korvel.ps", "_korvelgrey.ps"})
      fs::copy_file(fs::path(GEODRAW_RESOURCE_DIR) / name, path_ / name);
    fs::copy(fs::path(GEODRAW_RESOURCE_DIR) / "classification", path_ / "classification");
  }
  ~ProgramFolder() {
    if (const char* keep = std::getenv("GEODRAW_CLASSIFY_KEEP"); keep && *keep) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      const fs::path to = fs::path(keep) / info->name();
      fs::create_directories(to);
      for (const auto& entry : fs::recursive_directory_iterator(path_)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".png" || ext == ".ps" || ext == ".TXT")
          fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
      }
    }
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const { return ReadText(path_ / name); }
  const fs::path& path() const { return path_; }

  // Runs the script in the folder; standard output and error together.
  geo::test::CommandRun Run(const std::string& script) const {
    Write("script.gds", script);
    return RunCommand("cd '" + path_.string() + "' && '" GEODRAW_SCRIPT_EXE "' --folder . script.gds 2>&1");
  }

 private:
  fs::path path_;
};

// The rows of a result file CLASS_<code>.TXT, cells split; the title, header and end
// line left out.
std::vector<std::vector<std::string>> ResultRows(const std::string& text) {
  std::vector<std::string> lines = Lines(text);
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 2; i + 1 < lines.size(); ++i) rows.push_back(Split(lines[i], '\t'));
  return rows;
}

// Every sample named, or its note says why not; a named one has a runner-up and a margin.
void ExpectEverySampleAnswered(const std::vector<std::vector<std::string>>& rows, std::size_t samples,
                               const std::string& what) {
  EXPECT_EQ(rows.size(), samples) << what;
  for (const auto& r : rows) {
    ASSERT_GE(r.size(), 7u) << what;
    if (r[1] == "_") {
      EXPECT_NE(r[3], "_") << what << ": " << r[0] << " has neither a class nor a note";
      continue;
    }
    EXPECT_NE(r[2], "_") << what << ": " << r[0];
    char* end = nullptr;
    const std::string margin = r.back();
    const double m = std::strtod(margin.c_str(), &end);
    EXPECT_TRUE(*end == '\0' && m >= 0) << what << ": " << r[0] << " margin " << margin;
  }
}

struct Ink {
  int grey = 0;      // the field outlines' grey
  int coloured = 0;  // symbols in colour
};

Ink Inspect(const fs::path& png) {
  Ink ink;
  QImage image(QString::fromStdString(png.string()));
  EXPECT_FALSE(image.isNull()) << png;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() == 0x90 && c.green() == 0x90 && c.blue() == 0x90) ++ink.grey;
      if (c.saturation() > 100 && c.value() > 60) ++ink.coloured;
    }
  return ink;
}

bool GhostscriptPresent() { return std::system("gs --version > /dev/null 2>&1") == 0; }

// Renders a page to PNG with Ghostscript; its ink, or nothing when it fails.
Ink RenderPage(const fs::path& page) {
  const fs::path png = fs::path(page).replace_extension(".png");
  const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r150 -sOutputFile='" + png.string() +
                          "' '" + page.string() + "' 2>&1";
  const geo::test::CommandRun r = RunCommand(cmd);
  EXPECT_EQ(r.code, 0) << page << "\n" << r.out;
  EXPECT_EQ(r.out.find("Error"), std::string::npos) << r.out;
  QImage image(QString::fromStdString(png.string()));
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // The fields' 0.45 grey, drawn thin, comes out in shades of grey.
      if (c.red() == c.green() && c.green() == c.blue() && c.red() > 60 && c.red() < 200) ++ink.grey;
      if (c.saturation() > 100 && c.value() > 60) ++ink.coloured;
    }
  return ink;
}

TEST(GeodrawScriptClassify, TasOfTheExampleDataSetOnScreenAndOnItsPages) {
  ProgramFolder dir;
  const auto r = dir.Run(
      "menu \"&Test\"\n"
      "menu \"TAS (Le Bas et al. 1986)\"\n"
      "menu \"C&olor+Symbol\"\n"
      "click ListBoxField \"CODE\"\n"
      "click btnDraw\n"
      "save-diagram tas.png\n"
      "save-legend tas_legend.png\n"
      "click btnSav\n"
      "menu \"&OutputSelections\"\n"
      "click cbPsGreyScale\n"
      "click btnOK\n"
      "click btnDraw\n"
      "click btnSav\n"
      "menu \"&Quit\"\n");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("message: TAS (Le Bas et al. 1986): 45 samples\n"), std::string::npos) << r.out;
  ExpectEverySampleAnswered(ResultRows(dir.Read("DAT/CLASS_TAS.TXT")), 45, "example");

  const Ink screen = Inspect(dir.path() / "tas.png");
  EXPECT_GT(screen.grey, 1500);  // the field outlines
  EXPECT_GT(screen.coloured, 300);
  EXPECT_GT(Inspect(dir.path() / "tas_legend.png").coloured, 20);

  if (!GhostscriptPresent()) GTEST_SKIP() << "Ghostscript (gs) is not installed: pages are not rendered";
  const Ink colour = RenderPage(dir.path() / "PS" / "01TAS.ps");
  EXPECT_GT(colour.grey, 1000);
  EXPECT_GT(colour.coloured, 200);
  const Ink grey = RenderPage(dir.path() / "PS" / "02TAS.ps");
  EXPECT_GT(grey.grey, 1000);
  EXPECT_EQ(grey.coloured, 0);
  RenderPage(dir.path() / "PS" / "leg_01TAS.ps");
}

// The three suites of ../shared/data/checks/ through every shipped template.
TEST(GeodrawScriptClassify, TheWholeRockSuitesThroughEveryTemplate) {
  const std::vector<std::pair<std::string, std::string>> templates = {
      {"TAS (Le Bas et al. 1986)", "TAS"},
      {"Alkaline-subalkaline (Irvine & Baragar 1971)", "IB-alk"},
      {"K2O-SiO2 series (Peccerillo & Taylor 1976)", "K2O-SiO2"},
      {"AFM (Irvine & Baragar 1971)", "AFM"},
      {"FeOt/MgO-SiO2 (Miyashiro 1974)", "FeOt-MgO"},
      {"Rb-(Y+Nb) (Pearce et al. 1984)", "Rb-YNb"},
      {"Nb-Y (Pearce et al. 1984)", "Nb-Y"},
      {"Nb/Y-Zr/Ti (Pearce 1996)", "NbY-ZrTi"},
      {"A/CNK-A/NK (Shand 1943)", "Shand"},
  };
  for (const char* suite : {"atacazo", "blatna", "sazava"}) {
    SCOPED_TRACE(suite);
    GEODRAW_NEEDS_SHARED_DATA("checks/wholerock_" + std::string(suite) + ".tsv");
    const Table table(geo::test::SharedData("checks/wholerock_" + std::string(suite) + ".tsv"));
    ProgramFolder dir;
    dir.Write("_xy.txt", SuiteFile(table));
    std::string script = "menu \"Single File\"\nclick BitBtnOK\n";
    for (const auto& [name, code] : templates)
      script += "menu \"" + name + "\"\nsave-diagram " + code + ".png\nclick btnSav\n";
    const auto r = dir.Run(script + "menu \"&Quit\"\n");
    ASSERT_EQ(r.code, 0) << r.out;
    for (const auto& [name, code] : templates) {
      const auto rows = ResultRows(dir.Read("DAT/CLASS_" + code + ".TXT"));
      ExpectEverySampleAnswered(rows, table.rows.size(), std::string(suite) + " " + code);
      // One boundary line (Irvine & Baragar, Miyashiro) and two names make some 450 pixels.
      EXPECT_GT(Inspect(dir.path() / (code + ".png")).grey, 300) << code;
      // A sample left unnamed by Pearce's trace-element diagrams lacks one of their
      // elements in the suite.
      if (code == "Rb-YNb" || code == "Nb-Y") {
        const std::size_t nb = table.Column("Nb");
        std::size_t withoutNb = 0;
        for (const auto& row : table.rows) withoutNb += row[nb].empty();
        const auto noted = std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row[3] == "no Nb"; });
        EXPECT_EQ(static_cast<std::size_t>(noted), withoutNb) << code;
      }
    }
    // The Atacazo-Ninahuilca lavas are andesites and dacites (Hidalgo et al. 2008).
    if (std::string(suite) == "atacazo") {
      for (const auto& row : ResultRows(dir.Read("DAT/CLASS_TAS.TXT")))
        EXPECT_TRUE(row[1] == "O2" || row[1] == "O3") << row[0] << " " << row[1];
    }
    // Every diagram saved made its page, and Ghostscript reads the log-log one.
    EXPECT_TRUE(fs::exists(dir.path() / "PS" / "09Shand.ps"));
    if (GhostscriptPresent()) {
      EXPECT_GT(RenderPage(dir.path() / "PS" / "08NbY-ZrTi.ps").grey, 500);
    }
  }
}

// The ten analyses of the SINCLAS examples (Verma et al. 2003) get the TAS names SINCLAS
// gave them, their sub-divisions decided by our own CIPW norm. From the analyses SINCLAS
// classified (recalculated after its iron adjustment) all ten, and from the analyses as
// published all ten again, a total iron alone counting as FeO as in the norm.
TEST(GeodrawScriptClassify, TheSinclasAnalysesGetTheirTasNamesWithOurNorm) {
  GEODRAW_NEEDS_SHARED_DATA("cipw/sinclas_examples.tsv");
  const Table table(geo::test::SharedData("cipw/sinclas_examples.tsv"));
  ASSERT_EQ(table.rows.size(), 10u);
  const std::map<std::string, std::string> expected = {
      {"Basaltic andesite", "O1"},       {"Rhyolite", "R"},
      {"Subalkali basalt", "B-sub"},     {"PICRITE", "B-pic"},
      {"Basanite, basanite", "U1-bsn"},  {"Phonotephrite", "U2"},
      {"Peralkaline rhyolite", "R-pal"}, {"Foidite, melanephelinite", "F"},
      {"Foidite, nephelinite", "F"}};
  const std::size_t name = table.Column("CONSECUT"), tas = table.Column("ROC_TAS");
  const std::vector<std::string> oxides = {"SiO2", "TiO2", "Al2O3", "Fe2O3", "FeO", "MnO",
                                           "MgO",  "CaO",  "Na2O",  "K2O",   "P2O5"};
  const std::string script = "menu \"Single File\"\nclick BitBtnOK\nmenu \"TAS (Le Bas et al. 1986)\"\n";

  // As SINCLAS classified them.
  {
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : table.rows) {
      std::vector<std::string> cells = {row[name]};
      for (const std::string& o : oxides) cells.push_back(row[table.Column(o + "_adj")]);
      rows.push_back(cells);
    }
    ProgramFolder dir;
    dir.Write("_xy.txt", DataFile("SINCLAS adjusted", {"SAMPLE"}, oxides, rows));
    const auto r = dir.Run(script);
    ASSERT_EQ(r.code, 0) << r.out;
    const auto result = ResultRows(dir.Read("DAT/CLASS_TAS.TXT"));
    ASSERT_EQ(result.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
      ASSERT_TRUE(expected.count(table.rows[i][tas])) << table.rows[i][tas];
      EXPECT_EQ(result[i][0], table.rows[i][name]);
      EXPECT_EQ(result[i][1], expected.at(table.rows[i][tas])) << table.rows[i][name] << " " << table.rows[i][tas];
    }
  }
  // As published: total iron where SINCLAS got it (0 there is "not given").
  {
    const std::vector<std::pair<std::string, std::string>> raw = {
        {"raw_SIO2", "SiO2"}, {"raw_TIO2", "TiO2"}, {"raw_AL2O3", "Al2O3"},   {"raw_FE2O3", "Fe2O3"},
        {"raw_FEO", "FeO"},   {"raw_FE2O3T", "Fe2O3t"}, {"raw_FEOT", "FeOt"}, {"raw_MNO", "MnO"},
        {"raw_MGO", "MgO"},   {"raw_CAO", "CaO"},   {"raw_NA2O", "Na2O"},     {"raw_K2O", "K2O"},
        {"raw_P2O5", "P2O5"}, {"raw_LOI", "LOI"}};
    std::vector<std::string> names;
    for (const auto& c : raw) names.push_back(c.second);
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : table.rows) {
      std::vector<std::string> cells = {row[name]};
      for (const auto& [column, oxide] : raw) {
        const std::string v = row[table.Column(column)];
        const bool iron = oxide.rfind("Fe", 0) == 0;
        cells.push_back(iron && std::strtod(v.c_str(), nullptr) == 0 ? "" : v);
      }
      rows.push_back(cells);
    }
    ProgramFolder dir;
    dir.Write("_xy.txt", DataFile("SINCLAS as published", {"SAMPLE"}, names, rows));
    const auto r = dir.Run(script);
    ASSERT_EQ(r.code, 0) << r.out;
    const auto result = ResultRows(dir.Read("DAT/CLASS_TAS.TXT"));
    ASSERT_EQ(result.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
      EXPECT_EQ(result[i][1], expected.at(table.rows[i][tas])) << table.rows[i][name] << " " << table.rows[i][tas];
    }
  }
}

TEST(GeodrawScriptClassify, AUsersTemplatesWithAFaultAndWithout) {
  ProgramFolder dir;
  dir.Write("classification/my_fault.txt",
            "template Mine\nname Mine\nsource me\nkind xy\nx SiO2\ny MgO\nxrange 40 80\n"
            "field A\nname a\npoints 40 0; 80 0; 80 20\n");
  dir.Write("classification/my_mgo.txt",
            "# High and low MgO basalts: a test of the format.\n"
            "template MgO\nname     MgO against SiO2 (my fields)\nsource   My thesis (2025), Fig. 3.\nkind     xy\n"
            "x        SiO2\ny        MgO\nxtitle   SiO2 wt%\nytitle   MgO wt%\nxrange   40 80\nyrange   0 20\n"
            "recalculate SiO2 TiO2 Al2O3 Fe2O3 FeO MnO MgO CaO Na2O K2O P2O5\nrequire  SiO2\n\n"
            "field lo\nname   low MgO\npoints 40 0; 80 0; 80 5; 40 5\n\n"
            "field hi\nname   high MgO\npoints 40 5; 80 5; 80 20; 40 20\n\n"
            "rule pic\nname   picritic\nfields hi\nwhen   MgO > 12\n");
  const auto r = dir.Run(
      "menu \"&Test\"\n"
      "expect menu \"MgO against SiO2 (my fields)\" visible\n"
      "menu \"MgO against SiO2 (my fields)\"\n"
      "save-diagram mine.png\n");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("message: classification/my_fault.txt, line 10: no 'yrange' line: the frame of the Y axis\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("message: MgO against SiO2 (my fields): 45 samples\n"), std::string::npos) << r.out;
  const auto rows = ResultRows(dir.Read("DAT/CLASS_MgO.TXT"));
  ExpectEverySampleAnswered(rows, 45, "my template");
  std::set<std::string> classes;
  for (const auto& row : rows) classes.insert(row[1]);
  for (const std::string& c : classes) EXPECT_TRUE(c == "lo" || c == "hi" || c == "hi-pic") << c;
  EXPECT_GT(Inspect(dir.path() / "mine.png").grey, 300);
  const auto other = dir.Run("menu \"&Test\"\nmenu \"Mine\"\n");
  EXPECT_EQ(other.code, 2);
  EXPECT_NE(other.out.find("no menu item \"Mine\""), std::string::npos) << other.out;
}

}  // namespace
