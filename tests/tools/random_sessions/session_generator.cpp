#include "session_generator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace geo::sessions {

namespace fs = std::filesystem;

namespace {

// SplitMix64 (Steele, Lea & Flood 2014): a whole 64-bit state, the same numbers on every
// platform; a bound is taken by the remainder, whose slight bias does not matter here.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
  }
  const char* Pick(std::initializer_list<const char*> items) {
    return items.begin()[Below(static_cast<int>(items.size()))];
  }

 private:
  std::uint64_t state_;
};

// A text as the driver reads it between quotes.
std::string Quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '"' || c == '\\') (out += '\\') += c;
    else if (b < 0x20 || b > 0x7E) (((out += "\\x") += kHex[b >> 4]) += kHex[b & 0x0F]);
    else out += c;
  }
  return out + "\"";
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string cur;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

std::vector<std::string> SplitCells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return cells;
    start = tab + 1;
  }
}

std::string Trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

constexpr int kFields = 10;     // the FIELDS a list shows
constexpr int kElements = 60;   // the element columns a list shows
constexpr int kNameWidth = 7;   // the characters a list keeps of a name or value
constexpr int kSlots = 34;      // the values a FIELD's list holds
constexpr int kSpiderBatch = 12;

// An element name as the lists show it: a one-letter name padded with ".", the second
// letter in lower case, 7 characters kept.
std::string ShownElement(std::string name) {
  while (!name.empty() && name.back() == '.') name.pop_back();
  if (name.size() == 1) name += '.';
  if (name.size() >= 2 && name[1] >= 'A' && name[1] <= 'Z') name[1] = static_cast<char>(name[1] - 'A' + 'a');
  return name.substr(0, kNameWidth);
}

// A value the program counts as present: a number above 0 (a decimal comma read as a
// point). "n.d.", "<0.01", an empty cell, 0 and negative values are not.
double PositiveValue(const std::string& cell) {
  std::string t = Trim(cell);
  std::replace(t.begin(), t.end(), ',', '.');
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return ec == std::errc() && end == t.data() + t.size() && v > 0 && v < 1e6 ? v : 0;
}
bool Positive(const std::string& cell) { return PositiveValue(cell) > 0; }

// A colour and symbol code: a colour letter, a shape and a fill.
bool ReadsAsCode(const std::string& cell) {
  const std::string v = Upper(Trim(cell));
  return v.size() >= 3 && std::string_view("BRGYLVTO").find(v[0]) != std::string_view::npos &&
         std::string_view("SCDAVPQXRWBUT").find(v[1]) != std::string_view::npos &&
         std::string_view("FEPX").find(v[2]) != std::string_view::npos;
}

// The header check report written beside a file: fig.csv gives fig_check.txt.
std::string ReportName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + "_check.txt";
}

// A line that ends the data: empty, or beginning with an end character ("!", a pound
// sign, a section sign in Windows-1252 or DOS) or the section sign in UTF-8.
bool EndMark(const std::string& line) {
  if (line.empty()) return true;
  switch (static_cast<unsigned char>(line[0])) {
    case 0x21: case 0xA3: case 0x9C: case 0xA7: case 0xF5: return true;
    default: break;
  }
  return line.rfind("\xC2\xA7", 0) == 0 && Trim(line.substr(2)).empty();
}

// A data file or list file of the program's format, read roughly: what its lists will
// offer. Counts are lower bounds where the reader may find more, so that an item the
// generator clicks is there.
struct Table {
  bool dataOpens = false;    // read as a data file
  bool listOpens = false;    // read as the list file of a pair
  bool approximate = false;  // its columns only (a table written by an import)
  std::vector<std::string> fields;
  std::vector<std::string> elements;  // as the lists show them
  std::vector<std::vector<std::string>> fieldValues;    // per sample, per FIELD
  std::vector<std::vector<std::string>> elementValues;  // per sample, per element column
  int importedFields = 0, importedElements = 0;         // an approximate table's columns

  int Samples() const { return approximate ? 1 : static_cast<int>(fieldValues.size()); }
  // The name that joins a sample to the other file of a pair: its first 7 characters.
  std::string Key(std::size_t row) const {
    const auto& v = fieldValues[row];
    return v.empty() ? std::string() : Trim(v[0]).substr(0, kNameWidth);
  }
};

Table ReadTable(std::string_view bytes) {
  Table t;
  const std::vector<std::string> lines = SplitLines(bytes);
  std::size_t i = 0;
  if (i < lines.size() && !lines[i].empty() && lines[i][0] == '_') ++i;
  bool fieldAfterElement = false;
  int allFields = 0;
  if (i < lines.size() && !EndMark(lines[i])) {
    const std::vector<std::string> header = SplitCells(lines[i]);
    for (std::size_t c = 0; c < header.size(); ++c) {
      // An empty first cell reads as a FIELD without a name, an empty later one as "*".
      const std::string cell = header[c].empty() ? (c == 0 ? "_" : "*") : header[c];
      if (cell[0] == '.' || cell[0] == '_') {
        ++allFields;
        if (static_cast<int>(t.fields.size()) < kFields) {
          if (c != t.fields.size()) fieldAfterElement = true;
          t.fields.push_back(cell.substr(1));
        }
      } else if (static_cast<int>(t.elements.size()) < kElements && c >= t.fields.size()) {
        t.elements.push_back(ShownElement(cell));
      }
    }
    ++i;
  }
  // A header without FIELDS numbers its samples in a FIELD of its own.
  const bool numbered = t.fields.empty();
  if (numbered) t.fields.push_back("NUM");
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line[0] == '$' || line[0] == '*' || line[0] == '.') continue;
    if (EndMark(line)) break;
    const std::vector<std::string> cells = SplitCells(line);
    const std::size_t fields = numbered ? 0 : t.fields.size();
    std::vector<std::string> fieldCells, values;
    if (numbered) fieldCells.push_back(std::to_string(t.fieldValues.size() + 1));
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c < fields) fieldCells.push_back(cells[c]);
      else if (c - fields < t.elements.size()) values.push_back(cells[c]);
    }
    t.fieldValues.push_back(std::move(fieldCells));
    t.elementValues.push_back(std::move(values));
  }
  // A list file always gives its FIELDS; a data file is refused for a FIELD after an
  // element column or more than 10 FIELDS.
  t.listOpens = true;
  t.dataOpens = !fieldAfterElement && allFields <= kFields;
  return t;
}

// The columns of a table from outside as the column chooser proposes them: a role letter
// (F FIELD, E element, S skipped) then the column's header.
struct ImportFixture {
  const char* file;
  const char* rows;  // "Fname\tEname\t..."
};

// The chooser's proposals for the import fixtures: the first cell of each row and what it
// becomes by default.
constexpr ImportFixture kImportTables[] = {
    {"import_bare_cr.csv", "FSAMPLE\tESIO2\tEMGO\t"},
    {"import_bom.csv", "FSAMPLE\tFLOCATION\tESIO2\tEd18O\t"},
    {"import_cp1252.csv", "FSAMPLE\tFLOCATION\tESIO2\t"},
    {"import_decimal_comma.csv", "FProbe\tFGestein\tESiO2\tETiO2\tECr\t"},
    {"import_earthchem.csv",
     "FSAMPLE ID\tFIGSN\tFSOURCE\tFTITLE\tFMATERIAL\tFTYPE\tFROCK NAME\tESIO2 wt%\tETIO2 wt%\tEAL2O3 wt%\t"
     "EFE2O3T wt%\tEFEO wt%\tEMNO wt%\tEMGO wt%\tECAO wt%\tENA2O wt%\tEK2O wt%\tEP2O5 wt%\tECO2 ppm\tELOI wt%\t"
     "ERB_ppm\tETH_ppm\tEU_ppm\tENB_ppm\tETA_ppm\tELA_ppm\tECE_ppm\tESM_ppm\tEEU_ppm\tEYB_ppm\tELU_ppm\t"
     "ELONGITUDE\tES wt%\tEKO\tECL ppm\tEAG ppb\tSLATITUDE\tSNIO mol%\tSRB_ppm\tSMGO wt%\t"},
    {"import_footer.csv", "FSAMPLE NAME\tFROCK NAME\tESIO2(WT%)\tERB(PPM)\t"},
    {"import_georoc.csv",
     "FSAMPLE NAME\tFCITATION\tFTECTONIC SETTING\tFLOCATION\tFLOCATION COMMENT\tFLAND/SEA (SAMPLING)\tFROCK NAME\t"
     "FMATERIAL\tESIO2(WT%)\tETIO2(WT%)\tEAL2O3(WT%)\tEFEOT(WT%)\tEMNO(WT%)\tEMGO(WT%)\tECAO(WT%)\tENA2O(WT%)\t"
     "EK2O(WT%)\tEP2O5(WT%)\tELOI(WT%)\tERB(PPM)\tEBA(PPM)\tENB(PPM)\tELA(PPM)\tECE(PPM)\tESR(PPM)\tEND(PPM)\t"
     "EZR(PPM)\tEY(PPM)\tENI(PPM)\tECR(PPM)\tE87SR/86SR\tEUNIQUE_ID\tES(PPM)\tSLATITUDE (MIN.)\t"
     "SLATITUDE (MAX.)\t"},
    {"import_quotes.csv", "FSAMPLE\tFROCK NAME\tFNOTE\tESIO2\t"},
    {"import_repeats.csv", "FSAMPLE\tESIO2(WT%)\tERB(PPM)\tSSIO2 wt%\tSRB [XRF]\tSSiO2\t"},
    {"import_units.csv",
     "FSAMPLE\tESIO2 [EMP (EPMA)]\tETIO2 (ppm)\tEMGO(WT%)\tECO2 [wt%] [IR]\tERb_ppm\tEK wt%\tEAg (ppb)\t"
     "SNIO(mol%)\tSAGE(MA)\t"},
    {"import_wide.csv",
     "FSAMPLE\tESIO2\tETIO2\tEAL2O3\tEFE2O3\tEFEO\tEMNO\tEMGO\tECAO\tENA2O\tEK2O\tEP2O5\tELOI\tECS\tERB\tEBA\t"
     "ETH\tEU\tENB\tETA\tELA\tECE\tEPB\tESR\tEND\tEZR\tEHF\tESM\tEEU\tEGD\tETB\tEDY\tEY\tEHO\tEER\tEYB\tELU\t"
     "EEPS_ND\tEAG\tEF\tEIN\tEAS\tESB\tEBE\tEZN\tECO\tESC\tETM\tEPR\tES\tEGE\tESE\tEW\tEMO\tEGA\tENI\tEV\t"
     "EDEPTH\tED18O\tEB\tECL\tSAGE\tSB_11\tSCD\tSBI\tSSN\tSLI\tSCU\tSCR\t"},
};

// Tables that the import refuses with a message: made by the generator, named as a user
// would name a download.
struct RefusedTable {
  const char* name;
  const char* bytes;
};
constexpr RefusedTable kRefusedTables[] = {
    {"empty_download.csv", ""},
    {"words_only.csv", "SAMPLE,ROCK\nA,basalt\nB,dacite\n"},
    {"not_a_workbook.xlsx", "this is no zip archive\n"},
};

// The classification templates shipped beside the program, by menu caption: a triangle,
// logarithmic axes.
struct Classification {
  const char* caption;
  bool triangle;
  bool logAxes;
};
constexpr Classification kClassifications[] = {
    {"TAS (Le Bas et al. 1986)", false, false},
    {"Alkaline-subalkaline (Irvine & Baragar 1971)", false, false},
    {"K2O-SiO2 series (Peccerillo & Taylor 1976)", false, false},
    {"AFM (Irvine & Baragar 1971)", true, false},
    {"FeOt/MgO-SiO2 (Miyashiro 1974)", false, false},
    {"Rb-(Y+Nb) (Pearce et al. 1984)", false, true},
    {"Nb-Y (Pearce et al. 1984)", false, true},
    {"Nb/Y-Zr/Ti (Pearce 1996)", false, true},
    {"A/CNK-A/NK (Shand 1943)", false, false},
};

constexpr const char* kPageStyles[] = {"1 Diagram, 160 x 160 mm", "1 Diagram, 90 x 90 mm", "1 Diagram, 100 x 75 mm",
                                       "1 to 6 Diagrams 75 x 75 mm"};
constexpr const char* kCipwIron[] = {"None: FeO and Fe2O3 as analysed", "Le Maitre (1976) volcanic",
                                     "Le Maitre (1976) plutonic", "Middlemost (1989) by TAS field",
                                     "Fixed Fe2O3/FeO ratio"};

enum class Mode { list, single, separate };
enum class Kind { none, xy, triangle, profile, histogram, spider, classified };
enum class FieldMode { none, colourSymbol, symbols, colours, automatic, label, selection };

// The files a command opens, as the program remembers them for Reload.
struct Choice {
  Mode mode = Mode::list;
  std::string first, second;  // list and data, X and Y, or the single file
};

}  // namespace

// Every file the generator may lay, read once.
struct Generator::Library {
  std::vector<FolderFile> resources;  // the files beside the program
  std::map<std::string, std::string> fixtures;
  std::vector<std::pair<std::string, std::vector<std::string>>> spiders;  // name, shown elements
};

namespace {

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// What the main window offers once a data set is open.
struct OpenSet {
  Mode mode = Mode::single;
  std::vector<int> distinct;  // per FIELD, a lower bound of the values its list shows
  std::vector<bool> codes;    // per FIELD, every value reads as a colour and symbol code
  std::vector<std::string> x, y;  // the element lists of the X and the Y axis
  int samples = 0;
  bool samplesExact = false;
  bool minerals = false;  // the second FIELD names minerals: structural formulas
  bool classify = false;
  std::vector<int> spiderMatches;  // per normalisation, the elements it has of the data set
  std::vector<std::vector<int>> spiderPoints;  // per normalisation, the points of each sample
  // Per sample, the values above 0 of the X and the Y lists' columns (0 for the others).
  std::vector<std::vector<double>> xValues, yValues;

  int Fields() const { return static_cast<int>(distinct.size()); }
};

class Writer {
 public:
  Writer(const Generator::Library& lib, std::uint64_t seed) : lib_(lib), rnd_(seed), seed_(seed) {}

  Session Run();

 private:
  using TablePtr = std::shared_ptr<const Table>;

  // ---- lines
  void Line(const std::string& text) {
    script_ += text + "\n";
    ++actions_;
  }
  void Comment(const std::string& text) { script_ += "# " + text + "\n"; }
  void Menu(const std::string& caption) {
    Line("menu " + Quoted(caption));
    Changed();
  }
  void Click(const std::string& name) {
    Line("click " + name);
    Changed();
  }
  void ClickItem(const std::string& name, int item) {
    Line("click " + name + " " + std::to_string(item));
    Changed();
  }
  void ClickText(const std::string& name, const std::string& item) {
    Line("click " + name + " " + Quoted(item));
    Changed();
  }
  void Type(const std::string& name, const std::string& text) {
    Line("type " + name + " " + Quoted(text));
    Changed();
  }
  void Choose(const std::string& name, const std::string& item) {
    Line("choose " + name + " " + Quoted(item));
    Changed();
  }
  void Close() {
    Line("close");
    Changed();
  }
  // An event that may change what DRAW draws: the diagram shown is no longer current.
  void Changed() { current_ = false; }

  // ---- the folder
  void LayFolder();
  void Lay(const std::string& name, const std::string& bytes) {
    files_.push_back({name, bytes});
    there_.insert(name);
    folder_[name] = std::make_shared<Table>(ReadTable(bytes));
    raw_[name] = bytes;
  }
  const std::string& Fixture(const std::string& name) const { return lib_.fixtures.at(name); }
  TablePtr FolderTable(const std::string& name) const {
    const auto it = folder_.find(name);
    return it == folder_.end() ? nullptr : it->second;
  }

  // ---- opening
  std::optional<OpenSet> SetOf(const Choice& c) const;
  void Opened();
  void TryOpen(const Choice& c) {
    if (const auto set = SetOf(c)) {
      set_ = *set;
      choice_ = c;
      Opened();
    }
  }
  void ResetDiagram(Kind kind);

  // ---- moves
  void Step();
  void OpenSomething();
  void InputEditor(Mode mode);
  void PasteTable(const std::string& bytes, const char* saveButton, const std::string& fileName);
  void ImportTable();
  void CheckHeader();
  void DiagramMove();
  void SelectionsMove();
  void FieldClick();
  void OutputOptions();
  void ConversionMove();
  void Cipw();
  void ClassifyMove();
  void FileUtilities();
  void Export();
  void Identify();
  void AimedIdentify();
  void ShowChart();

  // diagram kinds
  void EnterDiagram(Kind kind);
  void EnterSpider();
  void InDiagram();
  void XYMove(bool triangle);
  void HistogramMove();
  void ProfileMove();
  void SpiderMove();
  void RestartSpider();
  void SpiderRead();
  void ClassifiedMove();
  void ElementClick(int axis);
  void RangeEdit(const char* edit, bool log, bool decades, bool triangle);
  void Draw();
  void Save(bool newPage);
  bool PointsLikely() const;
  bool CanExport() const;

  const Generator::Library& lib_;
  Random rnd_;
  std::uint64_t seed_;
  std::string script_;
  int actions_ = 0;
  std::vector<FolderFile> files_;
  std::map<std::string, TablePtr> folder_;
  std::map<std::string, std::string> raw_;
  std::vector<std::string> csvs_;  // tables from outside in the folder
  bool templates_ = true;          // the PostScript page templates are there

  // the data set and its diagram
  std::optional<OpenSet> set_;
  Choice choice_;  // what Reload opens
  Kind kind_ = Kind::none;
  bool classTriangle_ = false, classLog_ = false;
  bool x_ = false, y_ = false, z_ = false;
  bool drawShown_ = false, saveShown_ = false, saveNewShown_ = false;
  bool current_ = false;
  bool drawnOnce_ = false;
  bool complex_ = false, denominator_ = false;
  bool logX_ = false, logY_ = false, logHis_ = false;
  bool atom_[3] = {false, false, false};
  bool zeroOk_ = true;
  std::set<int> profileTicks_;
  int spiderNorm_ = 0;
  bool readShown_ = false;
  int readsLeft_ = -1;  // -1: not known
  int batch_ = 0;       // the batch the next READ takes, when readsLeft_ is known
  int excluded_ = 0;    // entries of the spider's check-list clicked (each may leave one out)
  bool spiderDrawable_ = false;  // the last READ took a point
  bool spiderEdits_ = false;     // a READ took points: DRAW and the Y range edits shown
  bool spiderRich_ = false;      // ... more than two: the frame is drawn
  bool xPresent_ = false;        // the histogram's element holds values
  int plain_[2] = {0, 0};        // the X and Y axis: the column of a single term, or 0
  // The symbol chart takes the diagram's point set and makes its Y axis linear, while a
  // LogY box stays ticked: the Y up-downs are left alone until the box is clicked again.
  bool yMixed_ = false;
  // Selections
  FieldMode fieldMode_ = FieldMode::none;
  int valueList_ = 0, checkList_ = 0;  // items of the shown value lists, 0 hidden
  // The marks of the points: colour and symbol codes from one FIELD (valid codes when
  // every value of the FIELD clicked reads as one), or automatic symbols.
  bool codes_ = false, codesValid_ = false, automatic_ = false;
  bool Marks() const { return codes_ || automatic_; }
  bool selection_ = false;    // a FIELD selects the samples drawn
  // pages
  int perPage_ = 1, onPage_ = 0;
  bool onPageKnown_ = true;
  // files written
  std::set<std::string> there_;    // the files of the program folder, laid or written
  std::vector<std::string> memo_;  // the editor's memo, which keeps its lines between openings
  bool memoKnown_ = true;          // a result window shows its file in the same memo
  bool recording_ = false;  // File > Record Session... writes session.gds
  int dumps_ = 0, images_ = 0, figures_ = 0;
  // the CIPW options as last accepted
  int cipwIron_ = 1;
  bool cipwRatioValid_ = true;
};

std::optional<OpenSet> Writer::SetOf(const Choice& c) const {
  OpenSet s;
  s.mode = c.mode;
  TablePtr first = FolderTable(c.first);
  TablePtr second = c.mode == Mode::single ? nullptr : FolderTable(c.second);
  if (!first) return std::nullopt;
  if (c.mode == Mode::list ? !first->listOpens : !first->dataOpens) return std::nullopt;
  if (c.mode != Mode::single && (!second || !second->dataOpens)) return std::nullopt;
  const Table& names = *first;  // the FIELDS: the list file's, the X file's, the file's
  for (std::size_t f = 0; f < names.fields.size(); ++f) {
    std::set<std::string> seen;
    for (const auto& row : names.fieldValues)
      if (f < row.size() && !Trim(row[f]).empty()) seen.insert(Upper(Trim(row[f]).substr(0, kNameWidth)));
    s.distinct.push_back(names.approximate ? 1 : std::min(static_cast<int>(seen.size()), kSlots));
    bool codes = !names.approximate && !names.fieldValues.empty();
    for (const auto& row : names.fieldValues) codes = codes && f < row.size() && ReadsAsCode(row[f]);
    s.codes.push_back(codes);
  }
  s.minerals = c.mode != Mode::list && names.fields.size() >= 2 && names.fields[1].find("MINERA") != std::string::npos;
  if (names.approximate) {
    s.x.assign(static_cast<std::size_t>(names.importedElements), "");
    s.y = s.x;
    s.distinct.resize(static_cast<std::size_t>(names.importedFields), 1);
    s.codes.resize(s.distinct.size(), false);
    s.samples = 1;
    s.classify = !s.x.empty();
    s.spiderMatches.assign(lib_.spiders.size(), 0);
    s.spiderPoints.assign(lib_.spiders.size(), {});
    return s;
  }
  // The samples: the first file's rows, joined in a pair by their first 7 characters to a
  // row of the second file (the generator's join is the strict one; the program may join
  // more, never fewer).
  std::vector<std::size_t> rows;            // rows of the first file that are samples
  std::vector<const std::vector<std::string>*> xValues, yValues;  // their element cells
  std::map<std::string, std::size_t> secondRows;
  if (second)
    for (std::size_t r = 0; r < second->fieldValues.size(); ++r) secondRows.emplace(second->Key(r), r);
  for (std::size_t r = 0; r < names.fieldValues.size(); ++r) {
    if (!second) {
      rows.push_back(r);
      xValues.push_back(&names.elementValues[r]);
      yValues.push_back(&names.elementValues[r]);
      continue;
    }
    const auto it = secondRows.find(names.Key(r));
    if (it == secondRows.end()) continue;
    rows.push_back(r);
    const auto* joined = &second->elementValues[it->second];
    xValues.push_back(c.mode == Mode::list ? joined : &names.elementValues[r]);
    yValues.push_back(joined);
  }
  s.samples = static_cast<int>(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<double> xs, ys;
    for (const std::string& cell : *xValues[r]) xs.push_back(PositiveValue(cell));
    for (const std::string& cell : *yValues[r]) ys.push_back(PositiveValue(cell));
    s.xValues.push_back(std::move(xs));
    s.yValues.push_back(std::move(ys));
  }
  s.samplesExact = c.mode == Mode::single || rows.size() == names.fieldValues.size();
  // An element list names a column only where a sample holds a value in it: the lists
  // show "__" for the others.
  auto shown = [](const Table& t, const std::vector<const std::vector<std::string>*>& values) {
    std::vector<std::string> list = t.elements;
    for (std::size_t e = 0; e < list.size(); ++e) {
      bool present = false;
      for (const auto* v : values) present = present || (e < v->size() && Positive((*v)[e]));
      if (!present) list[e].clear();
    }
    return list;
  };
  const Table& xData = c.mode == Mode::list ? *second : *first;
  const Table& yData = c.mode == Mode::separate ? *second : xData;
  if (c.mode == Mode::separate) {
    // The X file's lists are filled before the join, from every row of the file.
    std::vector<const std::vector<std::string>*> all;
    for (const auto& v : names.elementValues) all.push_back(&v);
    s.x = shown(xData, all);
  } else {
    s.x = shown(xData, xValues);
  }
  s.y = shown(yData, yValues);
  s.classify = !xData.elements.empty() || (c.mode == Mode::separate && !yData.elements.empty());
  for (const auto& [name, elements] : lib_.spiders) {
    int matches = 0;
    std::vector<int> points(rows.size(), 0);  // the values above 0 that each sample gives
    for (const std::string& e : elements) {
      const auto at = std::find(xData.elements.begin(), xData.elements.end(), e);
      if (at == xData.elements.end()) continue;
      ++matches;
      const auto k = static_cast<std::size_t>(at - xData.elements.begin());
      for (std::size_t r = 0; r < rows.size(); ++r)
        if (k < xValues[r]->size() && Positive((*xValues[r])[k])) ++points[r];
    }
    s.spiderMatches.push_back(matches);
    s.spiderPoints.push_back(points);
  }
  return s;
}

void Writer::Opened() {
  // A data set opened: no diagram, the Selections closed, plain points.
  ResetDiagram(Kind::none);
  fieldMode_ = FieldMode::none;
  codes_ = codesValid_ = false;
  onPage_ = 0;
  onPageKnown_ = true;
}

void Writer::ResetDiagram(Kind kind) {
  kind_ = kind;
  classTriangle_ = classLog_ = false;
  x_ = y_ = z_ = false;
  drawShown_ = saveShown_ = saveNewShown_ = false;
  drawnOnce_ = false;
  complex_ = denominator_ = false;
  logX_ = logY_ = logHis_ = false;
  atom_[0] = atom_[1] = atom_[2] = false;
  profileTicks_.clear();
  readShown_ = false;
  spiderDrawable_ = spiderRich_ = spiderEdits_ = false;
  xPresent_ = false;
  plain_[0] = plain_[1] = 0;
  yMixed_ = false;
  valueList_ = checkList_ = 0;
  selection_ = false;
  current_ = false;
}

void Writer::LayFolder() {
  templates_ = !rnd_.Chance(4);
  for (const FolderFile& f : lib_.resources) {
    if (!templates_ && f.name.size() > 3 && f.name.compare(f.name.size() - 3, 3, ".ps") == 0) continue;
    Lay(f.name, f.bytes);
  }
  // A list file with its data file, or a single data file, under the names the editor's
  // commands open; then separate X and Y files; then tables from outside.
  static const std::vector<std::pair<const char*, const char*>> lists = {
      {"shell_colsym.txt", "shell_data.txt"},
      {"_colsym.sav", "_xy.sav"},
      {"session_long_list.txt", "session_long_names.txt"},
      {"session_wide_list.txt", "session_wide_data.txt"}};
  static const std::vector<const char*> singles = {
      "shell_single.txt", "shell_cipw.txt",  "shell_mineral.txt",    "shell_one_field.txt",
      "conv_input.txt",   "reader_basic.txt", "reader_eleven_fields.txt", "session_long_names.txt",
      "session_wide_data.txt", "_xy.sav", "load_x.txt", "shell_data.txt"};
  static const std::vector<std::pair<const char*, const char*>> pairs = {
      {"shell_x.txt", "shell_y.txt"}, {"load_x.txt", "load_y.txt"}, {"shell_single.txt", "shell_x.txt"},
      {"session_long_names.txt", "shell_cipw.txt"}, {"shell_mineral.txt", "shell_x.txt"}};
  auto bytesOf = [&](const std::string& name) -> const std::string& {
    if (name == "_colsym.sav" || name == "_xy.sav") return raw_.at(name);
    return Fixture(name);
  };
  const int plan = rnd_.Below(10);
  if (plan < 4) {
    const auto& [list, data] = rnd_.Pick(lists);
    Lay("_colsym.txt", bytesOf(list));
    Lay("_xy.txt", bytesOf(data));
  } else if (plan < 9) {
    Lay("_xy.txt", bytesOf(rnd_.Pick(singles)));
  }
  if (rnd_.Chance(55)) {
    const auto& [x, y] = rnd_.Pick(pairs);
    Lay("_x.txt", bytesOf(x));
    Lay("_y.txt", bytesOf(y));
  }
  const int tables = rnd_.Chance(45) ? rnd_.Between(1, 3) : 0;
  for (int i = 0; i < tables; ++i) {
    const ImportFixture& t = kImportTables[rnd_.Below(static_cast<int>(std::size(kImportTables)))];
    if (std::find(csvs_.begin(), csvs_.end(), t.file) != csvs_.end()) continue;
    csvs_.push_back(t.file);
    files_.push_back({t.file, Fixture(t.file)});
    there_.insert(t.file);
  }
  if (rnd_.Chance(15)) {
    const RefusedTable& t = kRefusedTables[rnd_.Below(static_cast<int>(std::size(kRefusedTables)))];
    files_.push_back({t.name, t.bytes});
    there_.insert(t.name);
  }
}

Session Writer::Run() {
  LayFolder();
  Comment("random session " + std::to_string(seed_) + " of the regression harness");
  // Reload opens what the environment file names; without one, the example.
  choice_ = {Mode::list, "_colsym.sav", "_xy.sav"};
  const int target = rnd_.Between(20, 79);
  if (rnd_.Chance(12)) {
    Line("answer-file \"session.gds\"");
    Menu("Record Session...");
    recording_ = true;
  }
  while (actions_ < target) Step();
  if (rnd_.Chance(60)) Menu("&Quit");
  Session s;
  s.seed = seed_;
  s.script = std::move(script_);
  s.files = std::move(files_);
  return s;
}

// ---- one step: a move chosen by what the windows offer now

void Writer::Step() {
  if (!set_) {
    const int r = rnd_.Below(100);
    if (r < 75) OpenSomething();
    else if (r < 85) FileUtilities();
    else if (r < 95) ImportTable();
    else ShowChart();
    return;
  }
  const int r = rnd_.Below(100);
  if (kind_ == Kind::none) {
    if (r < 55) DiagramMove();
    else if (r < 65) ClassifyMove();
    else if (r < 75) ConversionMove();
    else if (r < 85) OpenSomething();
    else if (r < 92) ImportTable();
    else FileUtilities();
    return;
  }
  if (r < 62) InDiagram();
  else if (r < 70) SelectionsMove();
  else if (r < 76) DiagramMove();
  else if (r < 80) ClassifyMove();
  else if (r < 84) ConversionMove();
  else if (r < 87) OutputOptions();
  else if (r < 90) OpenSomething();
  else if (r < 92) ImportTable();
  else FileUtilities();
}

void Writer::OpenSomething() {
  const int r = rnd_.Below(100);
  if (r < 25) {
    Menu("&Test");
    TryOpen({Mode::list, "_colsym.sav", "_xy.sav"});
  } else if (r < 33) {
    Menu("&Reload");
    TryOpen(choice_);
  } else if (r < 60) {
    InputEditor(Mode::single);
  } else if (r < 78) {
    InputEditor(Mode::list);
  } else {
    InputEditor(Mode::separate);
  }
}

void Writer::PasteTable(const std::string& bytes, const char* saveButton, const std::string& fileName) {
  // A table copied from a spreadsheet: its lines without the end mark, which the editor
  // writes itself.
  std::vector<std::string> lines = SplitLines(bytes);
  while (!lines.empty() && (lines.back().empty() || static_cast<unsigned char>(lines.back()[0]) == 0xA7))
    lines.pop_back();
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  Line("paste " + Quoted(text));
  Click("btnPaste");
  memo_ = lines;
  memoKnown_ = true;
  Click(saveButton);
  memo_.push_back("\xA7");
  std::string file;
  for (const std::string& l : memo_) file += l + "\r\n";
  folder_[fileName] = std::make_shared<Table>(ReadTable(file));
  there_.insert(fileName);
}

void Writer::InputEditor(Mode mode) {
  static const std::vector<std::string> tables = {
      "shell_single.txt", "shell_cipw.txt", "session_long_names.txt", "shell_data.txt", "shell_x.txt",
      "shell_y.txt", "conv_input.txt", "shell_mineral.txt", "reader_field_after_element.txt"};
  static const std::vector<std::string> lists = {"shell_colsym.txt", "session_long_list.txt",
                                                 "session_wide_list.txt"};
  Choice c;
  c.mode = mode;
  switch (mode) {
    case Mode::single:
      Menu("Single File");
      c.first = "_xy.txt";
      if (rnd_.Chance(25)) PasteTable(Fixture(rnd_.Pick(tables)), "btnSavLXY", "_xy.txt");
      else if (memoKnown_ && rnd_.Chance(4)) {
        // Saved without a paste: the editor's memo as it stands.
        Click("btnSavLXY");
        memo_.push_back("\xA7");
        std::string file;
        for (const std::string& l : memo_) file += l + "\r\n";
        folder_["_xy.txt"] = std::make_shared<Table>(ReadTable(file));
        there_.insert("_xy.txt");
      }
      break;
    case Mode::list:
      Menu("List / Data Files");
      c.first = "_colsym.txt";
      c.second = "_xy.txt";
      if (rnd_.Chance(20)) {
        PasteTable(Fixture(rnd_.Pick(lists)), "btnSavLis", "_colsym.txt");
        PasteTable(Fixture(rnd_.Pick(tables)), "btnSavDat", "_xy.txt");
      }
      break;
    case Mode::separate:
      Menu("Separate X Y Files");
      c.first = "_x.txt";
      c.second = "_y.txt";
      if (rnd_.Chance(20)) {
        PasteTable(Fixture(rnd_.Pick(tables)), "btnSavX", "_x.txt");
        PasteTable(Fixture(rnd_.Pick(tables)), "btnSavY", "_y.txt");
      }
      break;
  }
  if (rnd_.Chance(70)) Click("BitBtnOK");
  else Close();
  TryOpen(c);
}

void Writer::ImportTable() {
  // A table that is not there, or that the import refuses: a message, nothing written.
  std::vector<std::string> refused = {"no_such_table.csv"};
  for (const FolderFile& f : files_)
    for (const RefusedTable& t : kRefusedTables)
      if (f.name == t.name) refused.push_back(t.name);
  if (csvs_.empty() || rnd_.Chance(12)) {
    const std::string name = rnd_.Pick(refused);
    if (rnd_.Chance(50)) {
      Line("answer-file " + Quoted(name));
      Menu("Import Table...");
    } else {
      Line("drop " + Quoted(name));
      Changed();
    }
    return;
  }
  if (rnd_.Chance(5)) {
    Menu("Import Table...");  // the dialog cancelled: nothing happens
    return;
  }
  const std::string csv = rnd_.Pick(csvs_);
  const ImportFixture* t = nullptr;
  for (const ImportFixture& it : kImportTables)
    if (csv == it.file) t = &it;
  if (rnd_.Chance(50)) {
    Line("answer-file " + Quoted(csv));
    Menu("Import Table...");
  } else {
    Line("drop " + Quoted(csv));
    Changed();
  }
  // The chooser proposes a whole-data table unless told otherwise; the sessions pin the
  // classic plan, whose proposals the table above holds.
  Line("tick cbWholeData");
  struct Row {
    char role;
    std::string name;
  };
  std::vector<Row> rows;
  for (const std::string& cell : SplitCells(t->rows))
    if (!cell.empty()) rows.push_back({cell[0], cell.substr(1)});
  auto count = [&](char role) {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](const Row& r) { return r.role == role; }));
  };
  auto unique = [&](const std::string& name) {
    return std::count_if(rows.begin(), rows.end(), [&](const Row& r) { return r.name == name; }) == 1;
  };
  std::string dataName = csv.substr(0, csv.rfind('.')) + ".txt";
  const int changes = rnd_.Below(4);
  for (int k = 0; k < changes; ++k) {
    const Row& row = rows[static_cast<std::size_t>(rnd_.Below(static_cast<int>(rows.size())))];
    const std::string name = row.name;
    const char role = row.role;
    const int what = rnd_.Below(6);
    if (what == 0) {
      ClickText("tblImportColumns", name);
    } else if (what == 1 && role != 'S' && unique(name) && count(role) > 1) {
      Line("tick tblImportColumns " + Quoted(name));
      Changed();
      for (Row& r : rows)
        if (r.name == name) r.role = 'S';
    } else if (what == 2 && role == 'E' && unique(name) && count('F') < kFields && count('E') > 1) {
      ClickText("tblImportColumns", name);
      Choose("rgpColumnRole", "FIELD");
      for (Row& r : rows)
        if (r.name == name) r.role = 'F';
    } else if (what == 3 && role == 'E') {
      ClickText("tblImportColumns", name);
      Type("edColumnName", rnd_.Pick({"Xx", "NEWNAME", "SiO2", "Ba2"}));
    } else if (what == 4 && role == 'E') {
      ClickText("tblImportColumns", name);
      const bool zero = rnd_.Chance(30);
      Type("edColumnFactor", zero ? "0" : rnd_.Pick({"10000", "0.0001", "1", "2,5"}));
      if (zero) {
        // OK refuses a factor of 0 with a message: the user mends it.
        Click("BitBtnOK");
        Type("edColumnFactor", "1");
      }
    } else if (what == 5) {
      // Nothing ticked: OK refused; then every column with values ticked again, which
      // gives at least the columns proposed.
      Click("btnColumnsNone");
      if (rnd_.Chance(50)) Click("BitBtnOK");
      Click("btnColumnsAll");
      rows.clear();
      for (const std::string& cell : SplitCells(t->rows))
        if (!cell.empty()) rows.push_back({cell[0], cell.substr(1)});
    }
  }
  if (rnd_.Chance(12)) {
    dataName = rnd_.Pick({"renamed_table.txt", "my_download.txt"});
    Type("edImportName", dataName);
  }
  if (rnd_.Chance(8)) {
    // Cancelled: nothing written, the data set as it was.
    if (rnd_.Chance(50)) Click("BitBtnCancel");
    else Close();
    return;
  }
  if (there_.count(dataName) > 0 || there_.count(ReportName(dataName)) > 0) {
    // The data file or its report is there from an earlier import or header check: OK
    // is refused until the replace box is ticked.
    if (rnd_.Chance(50)) Click("BitBtnOK");
    Click("cbImportReplace");
  }
  Click("BitBtnOK");
  Close();  // the header check report
  memoKnown_ = false;
  there_.insert(dataName);
  there_.insert(ReportName(dataName));
  auto table = std::make_shared<Table>();
  table->dataOpens = true;
  table->listOpens = true;
  table->approximate = true;
  for (const Row& r : rows) {
    if (r.role == 'F') table->importedFields = std::min(table->importedFields + 1, kFields);
    if (r.role == 'E') table->importedElements = std::min(table->importedElements + 1, kElements);
  }
  folder_[dataName] = table;
  TryOpen({Mode::single, dataName, ""});
}

}  // namespace

namespace {

// ---- drawing and saving

bool Writer::PointsLikely() const {
  if (!set_ || set_->samples == 0) return false;
  switch (kind_) {
    case Kind::xy:
    case Kind::triangle: return zeroOk_ && !(codes_ && !codesValid_);
    case Kind::histogram: return !(codes_ && !codesValid_) && ((zeroOk_ && !logHis_) || (xPresent_ && !complex_));
    case Kind::profile: {
      // A profile draws the ticked elements that hold values, along the X element.
      bool present = false;
      for (int tick : profileTicks_) present = present || !set_->y[static_cast<std::size_t>(tick - 1)].empty();
      return present && (zeroOk_ || xPresent_);
    }
    case Kind::spider: return spiderDrawable_;
    case Kind::classified:
    case Kind::none: break;
  }
  return false;
}

// A figure is written when the diagram drawn is current and drew something: the frame of
// a histogram or a spider is drawn only with its points.
bool Writer::CanExport() const {
  if (!current_) return false;
  switch (kind_) {
    case Kind::histogram: return PointsLikely();
    case Kind::spider: return spiderRich_;
    case Kind::none: return false;
    default: return true;
  }
}

void Writer::Draw() {
  Click("btnDraw");
  current_ = true;
  drawnOnce_ = true;
  saveShown_ = templates_;
  if (onPageKnown_ && onPage_ > 0) saveNewShown_ = true;
}

void Writer::Save(bool newPage) {
  // Saving leaves the diagram drawn as it is: no change of what DRAW would draw.
  Line(newPage ? "click btnSavNew" : "click btnSav");
  if (newPage) onPage_ = 0;
  if (PointsLikely()) {
    if (++onPage_ >= perPage_) onPage_ = 0;
  } else {
    onPageKnown_ = false;
  }
  saveShown_ = saveNewShown_ = false;
}

// ---- what a user types into the range edits: readable ranges, and some the program
// replaces by the range before (a word, an empty edit, a number out of its bounds)

void Writer::RangeEdit(const char* edit, bool log, bool decades, bool triangle) {
  const char* text;
  if (triangle) text = rnd_.Pick({"0", "20", "35", "50", "80", "100", "120", "-3", "x"});
  else if (log && decades) text = rnd_.Pick({"1", "2", "3", "4", "5", "0", "7", ""});
  else if (log) text = rnd_.Pick({"1000", "100", "10000", "0.5", "1e5", "2e5", "x"});
  else text = rnd_.Pick({"0", "100", "45", "80", "-5", "1e3", "abc", "", "12,5", "0.001", "55.5", "-1"});
  Type(edit, text);
}

// A click in an element list, by number or by the name the list shows.
void Writer::ElementClick(int axis) {
  const std::vector<std::string>& list = axis == 1 ? set_->y : set_->x;
  if (list.empty()) return;
  static const char* const lists[3] = {"ListBoxX", "ListBoxY", "ListBoxZ"};
  static const char* const factors[3] = {"FactX", "FactY", "FactZ"};
  const bool factorShown = kind_ == Kind::xy || kind_ == Kind::triangle || (kind_ == Kind::histogram && axis == 0);
  bool weighed = false;
  if (factorShown && !(complex_ && denominator_) && rnd_.Chance(15)) {
    Type(factors[axis], rnd_.Pick({"2", "0.5", "1", "10", "-1", "x"}));
    weighed = true;
  }
  const int item = rnd_.Between(1, static_cast<int>(list.size()));
  if (axis < 2) plain_[axis] = weighed || complex_ || atom_[axis] ? 0 : item;
  const std::string& name = list[static_cast<std::size_t>(item - 1)];
  if (!atom_[axis] && !name.empty() && rnd_.Chance(50)) ClickText(lists[axis], name);
  else ClickItem(lists[axis], item);
  saveShown_ = saveNewShown_ = false;
  switch (axis) {
    case 0:
      x_ = true;
      xPresent_ = !name.empty() && !atom_[0] && !complex_;
      if (kind_ == Kind::xy) drawShown_ = y_;
      if (kind_ == Kind::triangle) drawShown_ = y_ && z_;
      if (kind_ == Kind::histogram) drawShown_ = true;
      break;
    case 1:
      y_ = true;
      if (kind_ == Kind::xy) drawShown_ = x_;
      if (kind_ == Kind::triangle) drawShown_ = x_ && z_;
      break;
    default:
      z_ = true;
      drawShown_ = x_ && y_;
      break;
  }
}

// ---- a move chosen among those offered, by weight

struct Move {
  int weight;
  std::function<void()> run;
};

void PickMove(Random& rnd, const std::vector<Move>& moves) {
  int total = 0;
  for (const Move& m : moves) total += m.weight;
  if (total <= 0) return;
  int r = rnd.Below(total);
  for (const Move& m : moves) {
    if (r < m.weight) {
      m.run();
      return;
    }
    r -= m.weight;
  }
}

void Writer::DiagramMove() {
  std::vector<Move> moves = {{20, [&] { EnterDiagram(Kind::xy); }},
                             {12, [&] { EnterDiagram(Kind::triangle); }},
                             {10, [&] { EnterDiagram(Kind::histogram); }},
                             {12, [&] { EnterSpider(); }}};
  if (set_->mode != Mode::list) moves.push_back({10, [&] { EnterDiagram(Kind::profile); }});
  PickMove(rnd_, moves);
}

void Writer::EnterDiagram(Kind kind) {
  switch (kind) {
    case Kind::xy: Menu("&X-Y draw"); break;
    case Kind::triangle: Menu("&Triangle "); break;
    case Kind::profile: Menu("&Profile"); break;
    case Kind::histogram: Menu("&Histogram"); break;
    default: return;
  }
  ResetDiagram(kind);
  onPage_ = 0;
  onPageKnown_ = true;
  // Most users choose the axes at once.
  if (kind == Kind::xy && rnd_.Chance(70)) {
    ElementClick(0);
    ElementClick(1);
  } else if (kind == Kind::triangle && rnd_.Chance(60)) {
    for (int axis = 0; axis < 3; ++axis) ElementClick(axis);
  } else if (kind == Kind::histogram && rnd_.Chance(60)) {
    ElementClick(0);
  }
}

void Writer::EnterSpider() {
  Menu("&Spiderman");
  const int n = rnd_.Between(1, static_cast<int>(lib_.spiders.size()));
  if (rnd_.Chance(50)) ClickText("lisBoxSpd", lib_.spiders[static_cast<std::size_t>(n - 1)].first);
  else ClickItem("lisBoxSpd", n);
  ResetDiagram(Kind::spider);
  spiderNorm_ = n;
  excluded_ = 0;
  RestartSpider();
  onPage_ = 0;
  onPageKnown_ = true;
}

void Writer::InDiagram() {
  switch (kind_) {
    case Kind::xy: XYMove(false); break;
    case Kind::triangle: XYMove(true); break;
    case Kind::histogram: HistogramMove(); break;
    case Kind::profile: ProfileMove(); break;
    case Kind::spider: SpiderMove(); break;
    case Kind::classified: ClassifiedMove(); break;
    case Kind::none: break;
  }
}

void Writer::XYMove(bool triangle) {
  std::vector<Move> moves = {
      {14, [&] { ElementClick(0); }},
      {14, [&] { ElementClick(1); }},
      {5, [&] {
         Click("cbComplex");
         complex_ = !complex_;
         denominator_ = false;
         plain_[0] = plain_[1] = 0;
       }},
      {3, [&] { Click("cbAtomX"); atom_[0] = !atom_[0]; plain_[0] = 0; }},
      {3, [&] { Click("cbAtomY"); atom_[1] = !atom_[1]; plain_[1] = 0; }},
      {3, [&] { Click("cbMuet"); }},
      {3, [&] { Click("cbZeroOk"); zeroOk_ = !zeroOk_; }},
      {7, [&] { FieldClick(); }},
      {3, [&] { FileUtilities(); }},
  };
  if (triangle) {
    moves.push_back({14, [&] { ElementClick(2); }});
    moves.push_back({3, [&] { Click("cbAtomZ"); atom_[2] = !atom_[2]; }});
    moves.push_back({3, [&] { Click("cbTrgDown"); }});
    moves.push_back({7, [&] {
                       std::vector<const char*> edits = {"edXHih", "edXLow", "edYLow"};
                       if (!drawnOnce_) edits.push_back("edYHih");
                       RangeEdit(rnd_.Pick(edits), false, false, true);
                     }});
  } else {
    moves.push_back({4, [&] { Click("cbLogX"); logX_ = !logX_; }});
    moves.push_back({4, [&] {
                       Click("cbLogY");
                       logY_ = !logY_;
                       yMixed_ = false;
                     }});
    moves.push_back({8, [&] {
                       const int e = rnd_.Below(6);
                       if (e == 0) RangeEdit("edXHih", logX_, false, false);
                       else if (e == 1) RangeEdit("edXLow", logX_, true, false);
                       else if (e == 2) RangeEdit("edYHih", logY_, false, false);
                       else if (e == 3) RangeEdit("edYLow", logY_, true, false);
                       else if (e == 4 && !logX_) Type("edBrbX", rnd_.Pick({"1", "5", "10", "50", "0", "99", "x"}));
                       else if (e == 5 && !logY_) Type("edBrbY", rnd_.Pick({"1", "2", "10", "50", "0", "300", "x"}));
                     }});
    moves.push_back({3, [&] {
                       const char* dir = rnd_.Chance(50) ? " 1" : " -1";
                       if (yMixed_ || rnd_.Chance(50)) Line(std::string("click ") + (logX_ ? "updoEd2" : "updoBrbX") + dir);
                       else Line(std::string("click ") + (logY_ ? "updoEd4" : "updoBrbY") + dir);
                       Changed();
                     }});
  }
  if (!triangle && !logX_ && !logY_ && !yMixed_ && plain_[0] > 0 && plain_[1] > 0 && !selection_ &&
      !(codes_ && !codesValid_))
    moves.push_back({8, [&] { AimedIdentify(); }});
  if (complex_) {
    moves.push_back({6, [&] { Choose("rgpComplex", rnd_.Pick({"PLUS", "MINUS", "Reset"})); }});
    if (!triangle)
      moves.push_back({6, [&] {
                         denominator_ = rnd_.Chance(60);
                         Choose("rgpNumDen", denominator_ ? "Denominat." : "Numerat.");
                       }});
  }
  if (drawShown_) moves.push_back({16, [&] { Draw(); }});
  if (saveShown_) moves.push_back({8, [&] { Save(false); }});
  if (saveNewShown_) moves.push_back({4, [&] { Save(true); }});
  if (valueList_ > 0) moves.push_back({3, [&] { ClickItem("ListBoxSelec", rnd_.Between(1, valueList_)); }});
  if (checkList_ > 0) moves.push_back({4, [&] { ClickItem("ChkListSelec", rnd_.Between(1, checkList_)); }});
  if (current_) {
    if (CanExport()) moves.push_back({4, [&] { Export(); }});
    moves.push_back({4, [&] { Identify(); }});
  }
  PickMove(rnd_, moves);
}

void Writer::HistogramMove() {
  std::vector<Move> moves = {
      {5, [&] { Click("cbLogHis"); logHis_ = !logHis_; }},
      {20, [&] { ElementClick(0); }},
      {4, [&] {
         Click("cbComplex");
         complex_ = !complex_;
         denominator_ = false;
       }},
      {3, [&] { Click("cbAtomX"); atom_[0] = !atom_[0]; }},
      {6, [&] { RangeEdit(rnd_.Chance(50) ? "edXHih" : "edXLow", false, false, false); }},
      {3, [&] { Click("cbZeroOk"); zeroOk_ = !zeroOk_; }},
      {6, [&] { FieldClick(); }},
      {3, [&] { FileUtilities(); }},
  };
  if (complex_) {
    moves.push_back({4, [&] { Choose("rgpComplex", rnd_.Pick({"PLUS", "MINUS", "Reset"})); }});
    moves.push_back({3, [&] {
                       denominator_ = rnd_.Chance(60);
                       Choose("rgpNumDen", denominator_ ? "Denominat." : "Numerat.");
                     }});
  }
  if (drawShown_) moves.push_back({16, [&] { Draw(); }});
  if (saveShown_) moves.push_back({8, [&] { Save(false); }});
  if (saveNewShown_) moves.push_back({4, [&] { Save(true); }});
  if (valueList_ > 0) moves.push_back({2, [&] { ClickItem("ListBoxSelec", rnd_.Between(1, valueList_)); }});
  if (checkList_ > 0) moves.push_back({4, [&] { ClickItem("ChkListSelec", rnd_.Between(1, checkList_)); }});
  if (current_) {
    if (CanExport()) moves.push_back({4, [&] { Export(); }});
    moves.push_back({4, [&] { Identify(); }});
  }
  PickMove(rnd_, moves);
}

void Writer::ProfileMove() {
  std::vector<Move> moves = {
      {8, [&] { ElementClick(0); }},
      {10, [&] {
         Click("btnRead");
         if (PointsLikely()) drawShown_ = true;
       }},
      {4, [&] { Click("cbProfil"); }},
      {4, [&] { Click("cbNorm"); }},
      {4, [&] {
         Click("cbLogY");
         logY_ = !logY_;
         yMixed_ = false;
       }},
      {3, [&] {
         // The list is filled again with the atoms: its ticks are gone.
         Click("cbAtomY");
         atom_[1] = !atom_[1];
         profileTicks_.clear();
       }},
      {3, [&] { Click("cbZeroOk"); zeroOk_ = !zeroOk_; }},
      {6, [&] {
         const int e = rnd_.Below(4);
         if (e == 0) RangeEdit("edXHih", false, false, false);
         else if (e == 1) RangeEdit("edXLow", false, false, false);
         else if (e == 2) RangeEdit("edYHih", logY_, false, false);
         else RangeEdit("edYLow", logY_, true, false);
       }},
      {4, [&] { FieldClick(); }},
      {3, [&] { FileUtilities(); }},
  };
  if (!set_->y.empty())
    moves.push_back({12, [&] {
                       const int item = rnd_.Between(1, static_cast<int>(set_->y.size()));
                       ClickItem("ChkListProfil", item);
                       if (!profileTicks_.erase(item)) profileTicks_.insert(item);
                     }});
  if (logY_ && !yMixed_)
    moves.push_back({2, [&] { Line(rnd_.Chance(50) ? "click updoEd4 1" : "click updoEd4 -1"); Changed(); }});
  if (drawShown_) moves.push_back({14, [&] { Draw(); }});
  if (saveShown_) moves.push_back({8, [&] { Save(false); }});
  if (saveNewShown_) moves.push_back({4, [&] { Save(true); }});
  if (checkList_ > 0) moves.push_back({3, [&] { ClickItem("ChkListSelec", rnd_.Between(1, checkList_)); }});
  if (current_) {
    if (CanExport()) moves.push_back({4, [&] { Export(); }});
    moves.push_back({4, [&] { Identify(); }});
  }
  PickMove(rnd_, moves);
}

// The spider takes its batches again from the first sample: twelve samples a READ, or,
// with colour and symbol codes or automatic symbols, as many as 800 points hold; the
// selected ones only with a selection.
void Writer::RestartSpider() {
  readShown_ = true;
  batch_ = 0;
  readsLeft_ = Marks() || selection_ || !set_->samplesExact ? -1 : (set_->samples + kSpiderBatch - 1) / kSpiderBatch;
}

void Writer::SpiderRead() {
  Click("btnRead");
  if (codes_ && !codesValid_) {
    // Codes the spider cannot read: it takes no sample, and READ is gone.
    readShown_ = false;
    spiderDrawable_ = spiderRich_ = false;
    return;
  }
  const std::vector<int>& points = set_->spiderPoints[static_cast<std::size_t>(spiderNorm_ - 1)];
  int got = 0;
  int least = points.empty() ? 0 : 1 << 30;
  for (std::size_t r = 0; r < points.size(); ++r) {
    const int p = std::max(0, points[r] - excluded_);
    least = std::min(least, p);
    if (readsLeft_ > 0 && static_cast<int>(r) / kSpiderBatch == batch_) got += p;
  }
  if (readsLeft_ > 0) {
    --readsLeft_;
    ++batch_;
    readShown_ = readsLeft_ > 0;
    spiderDrawable_ = got >= 1;
    spiderRich_ = got > 2;
  } else {
    // Which samples the batch took is not known: what every sample gives.
    readShown_ = false;
    spiderDrawable_ = least >= 1;
    spiderRich_ = least >= 3;
  }
  if (spiderDrawable_) drawShown_ = spiderEdits_ = true;
}

void Writer::SpiderMove() {
  const int matches = set_->spiderMatches[static_cast<std::size_t>(spiderNorm_ - 1)];
  std::vector<Move> moves = {{5, [&] { FieldClick(); }}, {3, [&] { FileUtilities(); }}};
  if (matches > 0)
    moves.push_back({6, [&] {
                       ClickItem("ChkListProfil", rnd_.Between(1, matches));
                       ++excluded_;
                     }});
  if (readShown_) moves.push_back({14, [&] { SpiderRead(); }});
  if (spiderEdits_) {
    moves.push_back({6, [&] {
                       if (rnd_.Chance(50)) RangeEdit("edYHih", true, false, false);
                       else RangeEdit("edYLow", true, true, false);
                     }});
    moves.push_back({2, [&] { Line(rnd_.Chance(50) ? "click updoEd4 1" : "click updoEd4 -1"); Changed(); }});
  }
  if (drawShown_) moves.push_back({14, [&] { Draw(); }});
  if (saveShown_) moves.push_back({8, [&] { Save(false); }});
  if (saveNewShown_) moves.push_back({4, [&] { Save(true); }});
  if (checkList_ > 0)
    moves.push_back({3, [&] {
                       ClickItem("ChkListSelec", rnd_.Between(1, checkList_));
                       RestartSpider();
                     }});
  if (current_) {
    if (CanExport()) moves.push_back({4, [&] { Export(); }});
    moves.push_back({4, [&] { Identify(); }});
  }
  PickMove(rnd_, moves);
}

void Writer::ClassifiedMove() {
  std::vector<Move> moves = {
      {12, [&] { Draw(); }},
      {3, [&] { Click("cbMuet"); }},
      {5, [&] { FieldClick(); }},
      {3, [&] { FileUtilities(); }},
  };
  if (classTriangle_) {
    moves.push_back({3, [&] { Click("cbTrgDown"); }});
    moves.push_back({8, [&] { RangeEdit(rnd_.Pick({"edXHih", "edXLow", "edYLow"}), false, false, true); }});
  } else {
    moves.push_back({8, [&] {
                       const int e = rnd_.Below(classLog_ ? 4 : 6);
                       if (e == 0) RangeEdit("edXHih", classLog_, false, false);
                       else if (e == 1) RangeEdit("edXLow", classLog_, true, false);
                       else if (e == 2) RangeEdit("edYHih", classLog_, false, false);
                       else if (e == 3) RangeEdit("edYLow", classLog_, true, false);
                       else Type(e == 4 ? "edBrbX" : "edBrbY", rnd_.Pick({"1", "4", "10", "0", "x"}));
                     }});
    moves.push_back({2, [&] {
                       const char* dir = rnd_.Chance(50) ? " 1" : " -1";
                       const bool xAxis = yMixed_ || rnd_.Chance(50);
                       Line(std::string("click ") + (classLog_ ? (xAxis ? "updoEd2" : "updoEd4") : (xAxis ? "updoBrbX" : "updoBrbY")) + dir);
                       Changed();
                     }});
  }
  if (saveShown_) moves.push_back({8, [&] { Save(false); }});
  if (saveNewShown_) moves.push_back({4, [&] { Save(true); }});
  if (valueList_ > 0) moves.push_back({2, [&] { ClickItem("ListBoxSelec", rnd_.Between(1, valueList_)); }});
  if (checkList_ > 0) moves.push_back({4, [&] { ClickItem("ChkListSelec", rnd_.Between(1, checkList_)); }});
  if (current_) {
    if (CanExport()) moves.push_back({4, [&] { Export(); }});
    moves.push_back({4, [&] { Identify(); }});
  }
  PickMove(rnd_, moves);
}

// ---- Selections and the FIELDS list

void Writer::SelectionsMove() {
  std::vector<std::pair<const char*, FieldMode>> items = {{"&Select Series", FieldMode::selection}};
  const bool plain = kind_ == Kind::xy || kind_ == Kind::triangle || kind_ == Kind::classified;
  if (plain || kind_ == Kind::histogram) {
    items.push_back({"C&olor+Symbol", FieldMode::colourSymbol});
    items.push_back({"Automatic", FieldMode::automatic});
    items.push_back({"&No Symbol/ Color", FieldMode::none});
    items.push_back({"&Label", FieldMode::label});
  }
  if (plain) {
    items.push_back({"S&ymbols", FieldMode::symbols});
    items.push_back({"&Colors", FieldMode::colours});
  }
  const auto& [caption, mode] = items[static_cast<std::size_t>(rnd_.Below(static_cast<int>(items.size())))];
  Menu(caption);
  fieldMode_ = mode;
  switch (mode) {
    case FieldMode::colourSymbol:
      codes_ = true;  // from the FIELD clicked last for codes, if any
      automatic_ = false;
      break;
    case FieldMode::symbols:
    case FieldMode::colours:
    case FieldMode::automatic: codes_ = false; break;
    case FieldMode::none: codes_ = automatic_ = false; break;
    case FieldMode::label:
    case FieldMode::selection: break;
  }
  if (rnd_.Chance(75)) FieldClick();
}

void Writer::FieldClick() {
  if (set_->Fields() == 0) return;
  const int f = rnd_.Between(1, set_->Fields());
  ClickItem("ListBoxField", f);
  const int values = set_->distinct[static_cast<std::size_t>(f - 1)];
  switch (fieldMode_) {
    case FieldMode::none: return;
    case FieldMode::selection:
      checkList_ = values;
      valueList_ = 0;
      selection_ = true;
      break;
    case FieldMode::colourSymbol:
      codes_ = true;
      codesValid_ = set_->codes[static_cast<std::size_t>(f - 1)];
      automatic_ = false;
      valueList_ = values;
      checkList_ = 0;
      break;
    case FieldMode::automatic:
      automatic_ = true;
      codes_ = false;
      valueList_ = values;
      checkList_ = 0;
      break;
    case FieldMode::symbols:
    case FieldMode::colours:
      codes_ = automatic_ = false;
      valueList_ = values;
      checkList_ = 0;
      break;
    case FieldMode::label:
      valueList_ = values;
      checkList_ = 0;
      break;
  }
  if (kind_ == Kind::spider) RestartSpider();
}

void Writer::OutputOptions() {
  Menu("&OutputSelections");
  const int changes = rnd_.Between(1, 4);
  for (int k = 0; k < changes; ++k) {
    const int what = rnd_.Below(8);
    if (what <= 1) {
      const int style = rnd_.Below(4);
      Choose("rgpDiagramSize", kPageStyles[style]);
      perPage_ = style == 3 ? 6 : 1;
    } else if (what == 2) {
      Click("cbPsGreyScale");
    } else if (what == 3) {
      Click("cbPsFrame");
    } else if (what == 4) {
      Click("cbPsSymbol");
    } else if (what == 5) {
      Click("cbPsAllSamples");
    } else {
      Type(what == 6 ? "edX" : "edY", rnd_.Pick({" wt%", "_run2", "", " (ppm)", "a.b"}));
    }
  }
  if (rnd_.Chance(70)) Click("btnOK");
  else Close();
  onPage_ = 0;
  onPageKnown_ = true;
}

// ---- the Conversion menu

void Writer::ConversionMove() {
  if (set_->mode == Mode::list) return;
  std::vector<Move> moves = {
      {5, [&] { Menu("METAL.to.OXYDE"); }},
      {5, [&] { Menu("OXYDE.to.METAL"); }},
      {5, [&] { Menu("WEIGHT.to.ATOM"); }},
      {4, [&] { Menu("PERMUTE.ELEMENTS"); }},
      {5, [&] {
         Menu("NORMATIVE.CLAY");
         Close();
         memoKnown_ = false;
       }},
      {10, [&] { Cipw(); }},
  };
  if (set_->minerals)
    moves.push_back({20, [&] {
                       Menu("STRUCTURAL.FORMULAS");
                       Close();
                       memoKnown_ = false;
                     }});
  PickMove(rnd_, moves);
}

void Writer::Cipw() {
  Menu("CIPW Norm");
  int iron = cipwIron_;
  bool ratioValid = cipwRatioValid_;
  const int changes = rnd_.Below(5);
  for (int k = 0; k < changes; ++k) {
    const int what = rnd_.Below(5);
    if (what == 0) {
      iron = rnd_.Chance(35) ? 4 : rnd_.Below(5);
      Choose("rgpCipwIron", kCipwIron[iron]);
    } else if (what == 1 && iron == 4) {
      const int r = rnd_.Below(6);
      Type("edCipwRatio", std::array<const char*, 6>{"0.2", "0,35", "0.5", "-0.5", "abc", ""}[static_cast<std::size_t>(r)]);
      ratioValid = r < 3;
    } else if (what == 2 && iron != 0) {
      Choose("rgpCipwScope", rnd_.Chance(50) ? "Every sample" : "Samples reporting one iron oxide");
    } else if (what == 3) {
      Click("cbCipwRecalc");
    } else if (what == 4) {
      Click("cbCipwMnO");
    }
  }
  if (rnd_.Chance(12)) {
    if (rnd_.Chance(50)) Click("BitBtnCancel");
    else Close();
    return;
  }
  if (iron == 4 && !ratioValid) {
    Click("BitBtnOK");  // the ratio is refused with a message; the options stay open
    Type("edCipwRatio", "0.25");
    ratioValid = true;
  }
  Click("BitBtnOK");
  cipwIron_ = iron;
  cipwRatioValid_ = ratioValid;
  Close();  // the result window
  memoKnown_ = false;
}

void Writer::ClassifyMove() {
  if (!set_->classify) return;
  const Classification& c = kClassifications[rnd_.Below(static_cast<int>(std::size(kClassifications)))];
  Menu(c.caption);
  const bool selected = selection_;
  ResetDiagram(Kind::classified);
  selection_ = selected;  // the samples selected stay selected
  classTriangle_ = c.triangle;
  classLog_ = c.logAxes;
  drawShown_ = true;
  drawnOnce_ = true;
  saveShown_ = templates_;
  saveNewShown_ = onPageKnown_ && onPage_ > 0;
  current_ = true;
}

// ---- the File menu's utilities, the images, dumps and the look-up of a sample

void Writer::FileUtilities() {
  std::vector<Move> moves = {
      {30, [&] { Line("dump dump_" + std::to_string(++dumps_) + ".txt"); }},
      {10, [&] {
         const std::string n = std::to_string(++images_);
         Line(rnd_.Chance(60) ? "save-diagram diagram_" + n + ".png" : "save-legend legend_" + n + ".png");
       }},
      {12, [&] { Identify(); }},
      {12, [&] { CheckHeader(); }},
      {5, [&] { ShowChart(); }},
  };
  if (recording_) moves.push_back({5, [&] { Menu("Stop Recording"); recording_ = false; }});
  if (CanExport()) moves.push_back({10, [&] { Export(); }});
  PickMove(rnd_, moves);
}

void Writer::ShowChart() {
  Menu("Show Symbols/Colors");
  if (((kind_ == Kind::xy || kind_ == Kind::profile) && logY_) || (kind_ == Kind::classified && classLog_))
    yMixed_ = true;
}

void Writer::Identify() {
  // Anywhere on the window; a histogram's squares stand on the frame's bottom line.
  const int probes = rnd_.Between(1, 4);
  const bool bottom = kind_ == Kind::histogram && rnd_.Chance(60);
  for (int k = 0; k < probes; ++k) {
    const int x = rnd_.Between(20, 510);
    const int y = bottom ? 487 : rnd_.Between(20, 510);
    Line("identify " + std::to_string(x) + " " + std::to_string(y));
  }
}

// A sample of the X-Y diagram looked up where it is drawn: ranges from 0 that hold its
// values typed, DRAW, and the pixel of the point in the frame of 30 pixels' margins.
void Writer::AimedIdentify() {
  std::vector<std::size_t> candidates;
  const auto xi = static_cast<std::size_t>(plain_[0] - 1), yi = static_cast<std::size_t>(plain_[1] - 1);
  for (std::size_t r = 0; r < set_->xValues.size(); ++r)
    if (xi < set_->xValues[r].size() && yi < set_->yValues[r].size() && set_->xValues[r][xi] > 0 &&
        set_->yValues[r][yi] > 0)
      candidates.push_back(r);
  if (candidates.empty()) return;
  const std::size_t r = rnd_.Pick(candidates);
  const double vx = set_->xValues[r][xi], vy = set_->yValues[r][yi];
  const long hx = static_cast<long>(2 * vx) + 1, hy = static_cast<long>(2 * vy) + 1;
  Type("edXHih", std::to_string(hx));
  Type("edXLow", "0");
  Type("edYHih", std::to_string(hy));
  Type("edYLow", "0");
  Draw();
  const int size = 530, margin = 30;
  const long px = std::lround(margin + vx / static_cast<double>(hx) * (size - 2 * margin));
  const long py = std::lround(size - margin - vy / static_cast<double>(hy) * (size - 2 * margin));
  Line("identify " + std::to_string(px) + " " + std::to_string(py));
}

void Writer::Export() {
  const std::string n = std::to_string(++figures_);
  if (rnd_.Chance(50)) {
    const char* ext = rnd_.Pick({"pdf", "svg", "png"});
    std::string line = "export-diagram figure_" + n + "." + ext;
    if (rnd_.Chance(50)) {
      line += std::string(" ") + rnd_.Pick({"85", "120", "180"});
      if (std::string_view(ext) == "png" && rnd_.Chance(50)) line += rnd_.Chance(50) ? " 150" : " 300";
    }
    Line(line);
    return;
  }
  // Through the menu: the file dialog's answer, then the options window. Neither the
  // export nor its window changes what DRAW would draw.
  const char* ext = rnd_.Pick({"pdf", "svg", "png", "png", "jpg"});
  Line("answer-file \"figure_" + n + "." + ext + "\"");
  Line("menu \"Export Diagram...\"");
  if (std::string_view(ext) == "jpg") return;  // refused with a message: no options window
  if (rnd_.Chance(40)) {
    const bool narrow = rnd_.Chance(25);
    Line(std::string("type edExportWidth ") + (narrow ? "\"5\"" : rnd_.Pick({"\"120\"", "\"180\"", "\"60,5\""})));
    if (narrow) {
      Line("click BitBtnOK");  // refused with a message: the window stays open
      Line("type edExportWidth \"85\"");
    }
  }
  if (std::string_view(ext) == "png" && rnd_.Chance(40)) Line(std::string("type edExportDpi ") + rnd_.Pick({"\"150\"", "\"96\""}));
  const int end = rnd_.Below(10);
  if (end < 8) Line("click BitBtnOK");
  else if (end == 8) Line("click BitBtnCancel");
  else Line("close");
}

void Writer::CheckHeader() {
  std::vector<std::string> names = {"nothing_here.txt"};
  for (const std::string& name : there_) {
    if (name.find('/') != std::string::npos) continue;
    const std::size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    if (ext == ".txt" || ext == ".sav" || ext == ".csv" || ext == ".xlsx") names.push_back(name);
  }
  const std::string name = rnd_.Pick(names);
  Line("answer-file " + Quoted(name));
  Menu("Check Header...");
  if (name != "nothing_here.txt") {
    Close();  // the report in the result window
    memoKnown_ = false;
    there_.insert(ReportName(name));
  }
}

}  // namespace

Generator::Generator(const Sources& sources) : library_(std::make_unique<Library>()) {
  Library& lib = *library_;
  const fs::path resources = sources.resourceDir;
  for (const char* name : {"_colsym.sav", "_xy.sav", "_spiders.txt", "_korvel.ps", "_korvelgrey.ps"})
    lib.resources.push_back({name, ReadWhole(resources / name)});
  std::vector<std::string> templates;
  for (const auto& entry : fs::directory_iterator(resources / "classification"))
    if (entry.is_regular_file()) templates.push_back(entry.path().filename().string());
  std::sort(templates.begin(), templates.end());
  for (const std::string& t : templates)
    lib.resources.push_back({"classification/" + t, ReadWhole(resources / "classification" / t)});

  const fs::path fixtures = sources.fixtureDir;
  for (const char* name :
       {"shell_single.txt", "shell_cipw.txt", "shell_mineral.txt", "shell_one_field.txt", "shell_data.txt",
        "shell_colsym.txt", "shell_x.txt", "shell_y.txt", "load_x.txt", "load_y.txt", "conv_input.txt",
        "reader_basic.txt", "reader_eleven_fields.txt", "reader_field_after_element.txt",
        "session_long_names.txt", "session_long_list.txt", "session_wide_data.txt", "session_wide_list.txt"})
    lib.fixtures[name] = ReadWhole(fixtures / name);
  for (const ImportFixture& t : kImportTables) lib.fixtures[t.file] = ReadWhole(fixtures / t.file);

  // The normalisations of the spider diagram: a name line, the header of its elements and
  // its values, up to the end mark.
  const std::vector<std::string> lines = SplitLines(ReadWhole(resources / "_spiders.txt"));
  for (std::size_t i = 0; i + 1 < lines.size(); i += 3) {
    if (lines[i].empty() || static_cast<unsigned char>(lines[i][0]) == 0xA7) break;
    std::vector<std::string> elements;
    const std::vector<std::string> header = SplitCells(lines[i + 1]);
    for (std::size_t c = 1; c < header.size(); ++c)
      if (!Trim(header[c]).empty()) elements.push_back(ShownElement(Trim(header[c])));
    lib.spiders.push_back({lines[i], elements});
  }
}

Generator::~Generator() = default;

Session Generator::Generate(std::uint64_t seed) const { return Writer(*library_, seed).Run(); }

}  // namespace geo::sessions
