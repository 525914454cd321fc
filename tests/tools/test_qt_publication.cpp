// Figures in the publication style, written by geodraw-script for every diagram kind and
// every shipped classification template, and read back as their readers see them: the
// SVG as a document (its ticks and their numbers, its subscripts, its legend, every
// element within the view box, no text over another, measured with the figure's font),
// the PDF rendered by Ghostscript against the PNG, the TIFF and EPS as their readers
// take them.
#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QRectF>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "image_agreement.h"

namespace {

namespace fs = std::filesystem;
using namespace geo::test;

// Owns a temporary folder holding copies of the resources, in which the driver runs and writes its
// files. The folder lives as long as the object, so a test must read every output before it goes
// out of scope.
class ProgramFolder {
 public:
  ProgramFolder() {
    // mkdtemp replaces the six X's in the string it is given, so the pattern has to be a writable
    // string and is the folder's real name only after the call.
    std::string pattern = (fs::temp_directory_path() / "geodraw-publication-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    // copy_file throws when its source is not there, so a missing resource ends the test here and
    // not later as a puzzling driver error.
    for (const char* name : {"_colsym.sav", "_xy.sav", "_spiders.txt", "_korvel.ps", "_korvelgrey.ps"})
      fs::copy_file(fs::path(GEODRAW_RESOURCE_DIR) / name, path_ / name);
    fs::copy(fs::path(GEODRAW_RESOURCE_DIR) / "classification", path_ / "classification", fs::copy_options::recursive);
    fs::copy_file(fs::path(GEODRAW_FIXTURE_DIR) / "shell_single.txt", path_ / "_xy.txt");
  }
  ~ProgramFolder() {
    // The overload with an error code does not throw, which a destructor must not do. A folder
    // that cannot be removed is simply left behind.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  std::string Read(const std::string& name) const {
    // Binary mode keeps the "\r\n" that the tests look for in the notes. A file that cannot be
    // opened reads as an empty string, so a later search in it fails.
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  fs::path path_;
};

// Runs the script in the program folder; `environment` goes before the driver's name
// ("FONTCONFIG_FILE=...").
CommandRun RunDriver(const ProgramFolder& dir, const std::string& lines, const std::string& environment = "") {
  // The stream is a temporary, closed at the end of this statement, so the script is complete on
  // disk before the shell starts. Each run overwrites lines.gds, which lets one folder serve
  // several runs.
  std::ofstream(dir.path() / "lines.gds", std::ios::binary) << lines;
  // The cd makes the names in the script relative to the folder. An assignment placed before the
  // program's name holds for that command alone, and 2>&1 brings the error messages into the
  // output the tests search.
  return RunCommand("cd '" + dir.path().string() + "' && " + environment + " '" GEODRAW_SCRIPT_EXE
                    "' --folder . lines.gds 2>&1");
}

// Font metrics need a QGuiApplication. The static is built on the first call and later calls find
// it there; argc and argv are static too, because Qt keeps referring to them while the application
// lives.
void StartGui() {
  static int argc = 1;
  static char name[] = "geodraw-publication-test";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

// ------------------------------------------------------------------------------------
// The SVG as a document.

struct Span {
  // The baseline of this run of text; SVG's y grows downwards, so a subscript has a larger y than
  // the text around it and an exponent a smaller one.
  double y = 0;
  double size = 0;
  std::string text;
};

// One text element with its runs. ReadSvg fills it between the start and end tags, and the box is
// known only once the end tag has been met.
struct Text {
  std::string group;  // the classes of the groups it lies in, "panel/x-axis/tick-labels"
  double x = 0, y = 0;
  double rotate = 0;  // the SVG rotation, degrees clockwise about (x, y)
  std::vector<Span> spans;
  QRectF box;
  // Joins the runs with nothing between them, so "SiO" and a lowered "2" read "SiO2". A raised
  // exponent is joined the same way, which is why LabelValue looks at the spans first.
  std::string Whole() const {
    std::string s;
    for (const Span& sp : spans) s += sp.text;
    return s;
  }
};

struct Line {
  std::string group;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// What ReadSvg gathers in document order. A default one, with wellFormed false and no view box, is
// what a file that cannot be opened gives.
struct Svg {
  bool wellFormed = false;
  QRectF viewBox;
  std::vector<Text> texts;
  std::vector<Line> lines;
  // The first of each pair serves only to name the element in a failure message.
  std::vector<std::pair<std::string, QRectF>> parts;  // every element drawn, by its bounds
  std::vector<std::string> legendEntries;             // the texts of each legend entry
  // Definitions counted against placements: CheckDocument expects no more symbols than uses.
  int symbols = 0;
  int uses = 0;
  // Matches any part of the group path, so "y-axis/title" finds that title in every panel. To pick
  // one panel, end its name with a slash: "panel-1/" does not match "panel-10/".
  std::vector<Text> In(const std::string& group) const {
    std::vector<Text> out;
    for (const Text& t : texts)
      if (t.group.find(group) != std::string::npos) out.push_back(t);
    return out;
  }
};

// An attribute that is missing or not a number counts as 0.
double Number(const QXmlStreamAttributes& a, const char* name) { return a.value(QLatin1String(name)).toDouble(); }

// The box of a text, measured in the figure's font as the layout measures it.
QRectF Measure(const Text& t) {
  // The runs are laid end to end from t.x, each moving x on by its advance, while top and bottom
  // take in the highest ascent and the lowest descent, so a subscript deepens the box.
  double x = t.x, top = 1e300, bottom = -1e300;
  for (const Span& s : t.spans) {
    QFont font("Liberation Sans");
    font.setHintingPreference(QFont::PreferNoHinting);
    // Pixel sizes are whole numbers, so the font is measured at 64 times its size and the results
    // divided by 64: a size of 6.5 is measured at 416 pixels and not rounded to 7.
    font.setPixelSize(static_cast<int>(std::lround(s.size * 64)));
    const QFontMetricsF m(font);
    x += m.horizontalAdvance(QString::fromStdString(s.text)) / 64;
    top = std::min(top, s.y - m.ascent() / 64);
    bottom = std::max(bottom, s.y + m.descent() / 64);
  }
  const QPointF corners[] = {{t.x, top}, {x, top}, {t.x, bottom}, {x, bottom}};
  const double a = t.rotate * M_PI / 180;
  double l = 1e300, r = -1e300, u = 1e300, d = -1e300;
  for (const QPointF& c : corners) {
    // With y growing downwards this turns clockwise for a positive angle. At -90 the cosine is 0
    // and the sine -1, so a corner 10 to the right of the anchor lands 10 above it, as for a title
    // that reads upwards.
    const double px = t.x + (c.x() - t.x) * std::cos(a) - (c.y() - t.y) * std::sin(a);
    const double py = t.y + (c.x() - t.x) * std::sin(a) + (c.y() - t.y) * std::cos(a);
    l = std::min(l, px);
    r = std::max(r, px);
    u = std::min(u, py);
    d = std::max(d, py);
  }
  return QRectF(QPointF(l, u), QPointF(r, d));
}

// Reads the file in one pass, keeping the open groups on a stack so that each line and text can be
// filed under its path. A file that does not open returns at once with wellFormed false, which
// CheckDocument reports.
Svg ReadSvg(const fs::path& path) {
  Svg svg;
  QFile file(QString::fromStdString(path.string()));
  if (!file.open(QIODevice::ReadOnly)) return svg;
  QXmlStreamReader xml(&file);
  // The groups open: each by its class with its instance ("panel-2", "entry-5"), and by
  // its class alone.
  std::vector<std::string> groups, kinds;
  // Above zero while the reader is inside a symbol's definition.
  int symbolDepth = 0;
  std::optional<Text> text;
  std::string entry;
  // Joins the open groups from the outermost inwards, as in "panel-2/x-axis/tick-labels";
  // CheckAxis and Svg::In search these paths.
  const auto path_ = [&] {
    std::string p;
    for (const std::string& g : groups) p += (p.empty() ? "" : "/") + g;
    return p;
  };
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::EndElement) {
      const auto name = xml.name();
      if (name == QLatin1String("g")) {
        // The entry is stored when its group closes, and before the pop, since kinds.back() is
        // still the group being closed.
        if (!kinds.empty() && kinds.back() == "entry") svg.legendEntries.push_back(entry);
        if (!groups.empty()) groups.pop_back();
        if (!kinds.empty()) kinds.pop_back();
      } else if (name == QLatin1String("symbol")) {
        --symbolDepth;
      } else if (name == QLatin1String("text") && text) {
        // The box can be measured only now, when all the runs are known.
        text->box = Measure(*text);
        if (text->group.find("entry") != std::string::npos) entry += text->Whole();
        svg.parts.push_back({"text " + text->Whole(), text->box});
        svg.texts.push_back(*text);
        text.reset();
      }
      continue;
    }
    if (token != QXmlStreamReader::StartElement) continue;
    const auto name = xml.name();
    const QXmlStreamAttributes a = xml.attributes();
    if (name == QLatin1String("svg")) {
      const QStringList v = a.value(QLatin1String("viewBox")).toString().split(' ');
      if (v.size() == 4) svg.viewBox = QRectF(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble());
    } else if (name == QLatin1String("g")) {
      const QString cls = a.value(QLatin1String("class")).toString();
      // A class of "entry entry-5" puts "entry-5" on groups and "entry" on kinds; a single word
      // goes on both. A group without a class still pushes an empty string, so each end tag pops
      // what its start tag pushed.
      groups.push_back(cls.section(' ', -1).toStdString());
      kinds.push_back(cls.section(' ', 0, 0).toStdString());
      if (kinds.back() == "entry") entry.clear();
    } else if (name == QLatin1String("symbol")) {
      ++svg.symbols;
      ++symbolDepth;
    } else if (symbolDepth > 0) {
      // The test for g stands above this one, so groups inside a symbol still push their names and
      // stay in balance with their end tags.
      continue;  // a symbol's own shapes are placed where it is used
    } else if (name == QLatin1String("use")) {
      ++svg.uses;
      svg.parts.push_back({"use", QRectF(Number(a, "x"), Number(a, "y"), Number(a, "width"), Number(a, "height"))});
    } else if (name == QLatin1String("line")) {
      const Line l{path_(), Number(a, "x1"), Number(a, "y1"), Number(a, "x2"), Number(a, "y2")};
      svg.lines.push_back(l);
      // Half the stroke is added on every side: a level line at y 10 with a width of 1 covers 9.5
      // to 10.5. It also gives a level or upright line an area, without which QRectF::contains
      // would reject it.
      const double w = Number(a, "stroke-width") / 2;
      svg.parts.push_back({"line of " + l.group, QRectF(QPointF(std::min(l.x1, l.x2) - w, std::min(l.y1, l.y2) - w),
                                                         QPointF(std::max(l.x1, l.x2) + w, std::max(l.y1, l.y2) + w))});
    } else if (name == QLatin1String("polyline") || name == QLatin1String("polygon")) {
      // The bounds start inside out, so the first point sets all four of them.
      double l = 1e300, r = -1e300, u = 1e300, d = -1e300;
      for (const QString& p : a.value(QLatin1String("points")).toString().split(' ', Qt::SkipEmptyParts)) {
        const double x = p.section(',', 0, 0).toDouble(), y = p.section(',', 1, 1).toDouble();
        l = std::min(l, x);
        r = std::max(r, x);
        u = std::min(u, y);
        d = std::max(d, y);
      }
      const double w = Number(a, "stroke-width") / 2;
      svg.parts.push_back({name.toString().toStdString() + " of " + path_(), QRectF(QPointF(l - w, u - w), QPointF(r + w, d + w))});
    } else if (name == QLatin1String("rect")) {
      svg.parts.push_back({"rect", QRectF(Number(a, "x"), Number(a, "y"), Number(a, "width"), Number(a, "height"))});
    } else if (name == QLatin1String("text")) {
      text = Text{path_(), Number(a, "x"), Number(a, "y"), 0, {}, {}};
      const QString transform = a.value(QLatin1String("transform")).toString();
      // mid(7) drops "rotate(" and the angle runs to the first space, so "rotate(-90 20 100)"
      // gives -90. The centre is not read, as Measure turns the text about its own x and y.
      if (transform.startsWith("rotate(")) text->rotate = transform.mid(7).section(' ', 0, 0).toDouble();
    } else if (name == QLatin1String("tspan") && text) {
      Span s;
      // A run without a y of its own stands on the baseline of its text.
      s.y = a.hasAttribute(QLatin1String("y")) ? Number(a, "y") : text->y;
      s.size = Number(a, "font-size");
      // This reads up to and including the run's end tag, so the loop never meets that tag. An
      // element nested in the run raises a reader error, and the document then counts as not well
      // formed.
      s.text = xml.readElementText().toStdString();
      text->spans.push_back(s);
    }
  }
  // A document cut short also ends the loop with an error, so a half-written file is caught here.
  svg.wellFormed = !xml.hasError();
  return svg;
}

// The value a tick label stands for: a number, or 10 with its exponent raised.
std::optional<double> LabelValue(const Text& t) {
  // The exponent is known by its smaller y, that is by standing higher: "10" followed by a raised
  // "3" gives 1000, and by a raised "-1" gives 0.1.
  if (t.spans.size() == 2 && t.spans[0].text == "10" && t.spans[1].y < t.spans[0].y)
    return std::pow(10.0, std::stod(t.spans[1].text));
  const std::string s = t.Whole();
  try {
    std::size_t used = 0;
    const double v = std::stod(s, &used);
    // stod stops at the first character it cannot use, so the whole label must have been consumed:
    // "12a" is no number. A label such as "La" makes stod throw, which is caught and gives no
    // value as well.
    if (used == s.size()) return v;
  } catch (...) {
  }
  return std::nullopt;
}

// Counts the characters after the point: "2.50" gives 2 and "10" gives 0. Trailing zeros count, as
// it is the written format that is compared.
int Decimals(const std::string& s) {
  const std::size_t dot = s.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(s.size() - dot - 1);
}

// Takes the step apart into a power of ten and a leading figure, which must be 1, 2, 2.5 or 5:
// 0.25 becomes 2.5 times 0.1 and passes, 0.3 becomes 3 times 0.1 and does not. A step of 0 leads
// to a NaN, which matches none of them.
bool RoundStep(double step) {
  // The small addition keeps a step a hair under a power of ten from falling into the decade
  // below, where its leading figure would come out close to 10.
  const double e = std::floor(std::log10(step) + 1e-9);
  const double m = step / std::pow(10.0, e);
  for (double r : {1.0, 2.0, 2.5, 5.0})
    if (std::fabs(m - r) < 1e-6) return true;
  return false;
}

// Every major tick of the axis (x or y) of each panel has a label centred on it, and the
// labels are round numbers in steps along the axis, linear (in one format) or in decades.
// A spider's elements are its X axis's labels: names, a name at every tick.
void CheckAxis(const Svg& svg, const std::string& axis, bool horizontal) {
  // The key is whatever stands before the axis in the group path, so "panel-2/x-axis/major-ticks"
  // and "panel-2/x-axis/tick-labels" both give "panel-2/" and meet under it.
  std::map<std::string, std::vector<double>> ticks;  // by panel
  for (const Line& l : svg.lines) {
    const std::size_t at = l.group.find(axis + "/major-ticks");
    if (at == std::string::npos) continue;
    // A tick stands across its axis, so either end of the line gives its position along it.
    ticks[l.group.substr(0, at)].push_back(horizontal ? l.x1 : l.y1);
  }
  std::map<std::string, std::vector<const Text*>> labels;
  std::map<std::string, bool> names;
  for (const Text& t : svg.texts) {
    for (const char* kind : {"/tick-labels", "/categories"}) {
      const std::size_t at = t.group.find(axis + kind);
      if (at == std::string::npos) continue;
      labels[t.group.substr(0, at)].push_back(&t);
      names[t.group.substr(0, at)] = std::string(kind) == "/categories";
    }
  }
  for (auto& [panel, positions] : ticks) {
    SCOPED_TRACE(panel + axis);
    std::vector<const Text*>& l = labels[panel];
    // A failed ASSERT returns from this function only; CheckDocument goes on with its other
    // checks.
    ASSERT_EQ(l.size(), positions.size()) << "every major tick has its label";
    std::vector<std::pair<double, double>> pv;  // position, value
    int decimals = -1;
    for (const double p : positions) {
      const auto it = std::find_if(l.begin(), l.end(), [&](const Text* t) {
        const double c = horizontal ? t->box.center().x() : t->box.center().y();
        // The counts being equal does not show that each label is at its own tick, so every tick
        // must also find a label centred within 0.6 units of it.
        return std::fabs(c - p) < 0.6;
      });
      ASSERT_NE(it, l.end()) << "no label at tick " << p;
      // Names have no values to test, so pv stays empty for such a panel and the checks on numbers
      // are passed over below.
      if (names[panel]) continue;
      const std::optional<double> v = LabelValue(**it);
      ASSERT_TRUE(v) << (*it)->Whole();
      pv.emplace_back(p, *v);
      EXPECT_NE((*it)->Whole().front(), '.') << "a 0 before the point";
    }
    if (pv.size() < 2) continue;
    // Sorting by position puts the top of a Y axis first, as y grows downwards, so the values then
    // fall from one pair to the next. The differences below are taken without their sign for that
    // reason.
    std::sort(pv.begin(), pv.end());
    // Linear, or linear in the logarithm: the numbers sit where their values say.
    const auto fits = [&](bool log) {
      const auto f = [&](double v) { return log ? std::log10(v) : v; };
      // This comes before any logarithm is taken: a zero or negative label rules out a logarithmic
      // axis.
      if (log && std::any_of(pv.begin(), pv.end(), [](const auto& q) { return q.second <= 0; })) return false;
      const double p0 = pv.front().first, p1 = pv.back().first;
      const double v0 = f(pv.front().second), v1 = f(pv.back().second);
      // Each value is compared with the one interpolated between the first and last labels, to 0.2
      // % of the range. Labels 1000, 100 and 10 at 0, 50 and 100 fit in the logarithm, where the
      // middle is 2; linearly the middle would be 505, far from 100.
      for (const auto& [p, v] : pv)
        if (std::fabs(v0 + (v1 - v0) * (p - p0) / (p1 - p0) - f(v)) > 0.002 * std::fabs(v1 - v0)) return false;
      return true;
    };
    // Two labels above zero always fit both ways, since the ends define the line. Such an axis
    // passes here and is not held to the rules on format and step.
    const bool linear = fits(false), log = fits(true);
    EXPECT_TRUE(linear || log) << "labels stand where their values are";
    if (linear && !log) {
      for (const Text* t : l) {
        // The first label sets the number of decimals for the rest: "0.5" beside "1.0" agrees,
        // "0.5" beside "1" does not.
        if (decimals < 0) decimals = Decimals(t->Whole());
        EXPECT_EQ(Decimals(t->Whole()), decimals) << "one format along an axis: " << t->Whole();
      }
      // The first pair gives the step, and the loop below holds every other pair to it within a
      // millionth.
      const double step = std::fabs(pv[1].second - pv[0].second);
      EXPECT_TRUE(RoundStep(step)) << step;
      for (std::size_t i = 1; i < pv.size(); ++i) EXPECT_NEAR(std::fabs(pv[i].second - pv[i - 1].second), step, step * 1e-6);
    }
  }
}

// The checks common to all the figures and plates. Only the first two stop it, since nothing that
// follows has a meaning without a readable document and a view box.
void CheckDocument(const Svg& svg, std::size_t legendEntries, bool subscripts) {
  ASSERT_TRUE(svg.wellFormed);
  // A view box that is missing or does not have four numbers leaves the default rectangle, which
  // is not valid.
  ASSERT_TRUE(svg.viewBox.isValid());
  // Every element within the view box.
  const QRectF box = svg.viewBox.adjusted(-0.01, -0.01, 0.01, 0.01);
  for (const auto& [what, bounds] : svg.parts) EXPECT_TRUE(box.contains(bounds)) << what << " reaches outside";
  // No text over another.
  for (std::size_t i = 0; i < svg.texts.size(); ++i)
    for (std::size_t j = i + 1; j < svg.texts.size(); ++j) {
      // One of the two boxes is drawn in by 0.05 on each side, so texts that merely touch are not
      // taken for overlapping. The boxes hold the font's full ascent and descent, so texts may be
      // refused whose letters do not quite meet.
      const QRectF a = svg.texts[i].box.adjusted(0.05, 0.05, -0.05, -0.05);
      EXPECT_FALSE(a.intersects(svg.texts[j].box))
          << "\"" << svg.texts[i].Whole() << "\" covers \"" << svg.texts[j].Whole() << "\"";
    }
  CheckAxis(svg, "x-axis", true);
  CheckAxis(svg, "y-axis", false);
  // A legend entry for each group.
  EXPECT_EQ(svg.legendEntries.size(), legendEntries);
  // Subscripts as runs of their own, lowered below the baseline of their text.
  if (subscripts) {
    // One such run anywhere in the figure is enough. The y of the runs is taken before any
    // rotation, so the test holds for a Y title on its side too.
    bool lowered = false;
    for (const Text& t : svg.texts)
      for (const Span& s : t.spans) lowered = lowered || (s.y > t.y + 0.1 && s.size < t.spans.front().size);
    EXPECT_TRUE(lowered);
  }
  // The symbols are defined once and placed where they are used.
  if (svg.uses > 0) {
    EXPECT_GE(svg.symbols, 1);
    EXPECT_LE(svg.symbols, svg.uses);
  }
}

// One diagram to draw and what CheckDocument should find in it.
struct Figure {
  std::string name;          // the files' stem
  std::string script;        // what draws it
  std::size_t legendEntries;
  bool subscripts = true;
};

// The options go to all three files, so the PDF and PNG compared show the same figure as the SVG.
// They are joined straight to the file's name and so must begin with a space.
std::string Exports(const std::string& stem, const std::string& options = "") {
  return "export-diagram " + stem + ".svg" + options + "\nexport-diagram " + stem + ".pdf" + options +
         "\nexport-diagram " + stem + ".png" + options + "\n";
}

// The name each shipped template gives its menu item.
std::vector<std::string> TemplateNames() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(GEODRAW_RESOURCE_DIR) / "classification"))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  // A directory is listed in no fixed order; sorting keeps the numbers in "template1" and the rest
  // the same from run to run.
  std::sort(files.begin(), files.end());
  std::vector<std::string> names;
  for (const fs::path& f : files) {
    std::ifstream in(f);
    std::string line;
    while (std::getline(in, line)) {
      // The first line beginning with "name" gives the name and ends the search of that file. A
      // file without one adds nothing to the list.
      if (line.rfind("name", 0) != 0) continue;
      std::string n = line.substr(4);
      // Drops the blanks between the keyword and the name. The loop after it drops trailing spaces
      // and the carriage return that getline leaves on a line ending in CR LF.
      n.erase(0, n.find_first_not_of(" \t"));
      while (!n.empty() && (n.back() == '\r' || n.back() == ' ')) n.pop_back();
      names.push_back(n);
      break;
    }
  }
  return names;
}

// Draws every figure in one folder, each under its own stem, and puts its SVG through
// CheckDocument and its PDF and PNG through a comparison of their pixels.
TEST(PublicationFigures, EveryKindAndEveryTemplateReadsAsAFigure) {
  if (!HaveGhostscript()) GTEST_SKIP() << "Ghostscript is not installed";
  StartGui();
  ProgramFolder dir;
  const std::string example = "menu \"&Test\"\n";
  std::vector<Figure> figures = {
      {"xy", example + "menu \"&X-Y draw\"\nclick ListBoxX \"SiO2\"\nclick ListBoxY \"K2O\"\nmenu \"C&olor+Symbol\"\n"
                       "click ListBoxField \"CODE\"\nclick btnDraw\n",
       5},
      {"xy_log", example + "menu \"&X-Y draw\"\nclick ListBoxX \"SiO2\"\nclick ListBoxY \"Zr\"\nclick cbLogY\n"
                           "menu \"Automatic\"\nclick ListBoxField \"ROCK\"\nclick btnDraw\n",
       5},
      {"triangle", example + "menu \"&Triangle \"\nclick ListBoxX \"MgO\"\nclick ListBoxY \"Fe2O3\"\n"
                             "click ListBoxZ \"K2O\"\nmenu \"Automatic\"\nclick ListBoxField \"SITE\"\nclick btnDraw\n",
       4},
      {"histogram", example + "menu \"&Histogram\"\nclick ListBoxX \"SiO2\"\nclick btnDraw\n", 1},
      {"spider", example + "menu \"&Spiderman\"\nclick lisBoxSpd \"Primitive mantle (Sun & McDonough 1989)\"\n"
                           "click btnRead\nclick btnDraw\n",
       12, false},
      {"spider_auto", example + "menu \"&X-Y draw\"\nmenu \"Automatic\"\nclick ListBoxField \"ROCK\"\n"
                                "menu \"&Spiderman\"\nclick lisBoxSpd \"Chondrite CI, REE (Sun & McDonough 1989)\"\n"
                                "click btnRead\nclick btnDraw\n",
       5, false},
      {"profile", "menu \"Single File\"\nclose\nmenu \"&Profile\"\nclick ChkListProfil 3\nclick ChkListProfil 4\n"
                  "click ListBoxX 1\nclick btnRead\nclick btnDraw\n",
       2},
  };
  const std::vector<std::string> templates = TemplateNames();
  // Without this an empty list would let the test pass with no template drawn.
  ASSERT_FALSE(templates.empty());
  for (std::size_t i = 0; i < templates.size(); ++i) {
    // Subscripts stand in every template's titles but those of trace elements alone.
    const bool traces = templates[i].find("Pearce") != std::string::npos;
    figures.push_back({"template" + std::to_string(i + 1),
                       example + "menu \"&X-Y draw\"\nmenu \"C&olor+Symbol\"\nclick ListBoxField \"CODE\"\nmenu \"" +
                           templates[i] + "\"\n",
                       5, !traces});
  }
  for (const Figure& f : figures) {
    SCOPED_TRACE(f.name);
    // The grid and the printed values are turned on for one figure each, so that they too come
    // under the checks on bounds and overlaps.
    const std::string options = f.name == "triangle" ? " grid=on" : f.name == "spider" ? " values=on" : "";
    const CommandRun r = RunDriver(dir, f.script + Exports(f.name, options));
    // A script that fails ends the whole test, so the figures after it are not drawn.
    ASSERT_EQ(r.code, 0) << r.out;
    const Svg svg = ReadSvg(dir.path() / (f.name + ".svg"));
    CheckDocument(svg, f.legendEntries, f.subscripts);
    // The PDF as Ghostscript renders it agrees with the PNG.
    const QImage png = Load(dir.path() / (f.name + ".png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.width(), 1004);  // 85 mm at 300 dpi
    // The same resolution as the PNG's, so that the two can be compared pixel for pixel.
    const QImage pdf = RenderPdfFinely(dir.path() / (f.name + ".pdf"), 300);
    ASSERT_FALSE(pdf.isNull());
    // The PDF's page is whole points high: up to a point (4 pixels) more than the image.
    EXPECT_NEAR(pdf.height(), png.height(), 4.2);
    const Agreement agreement = Compare(png, pdf);
    EXPECT_TRUE(agreement.Agree()) << agreement;
    // The notes say how it was drawn.
    EXPECT_NE(dir.Read(f.name + ".svg.txt").find("Style: publication, legend right\r\n"), std::string::npos);
  }
}

TEST(PublicationFigures, TheSpiderHasItsWholeTitleAndDecadesOfItsData) {
  StartGui();
  ProgramFolder dir;
  const CommandRun r = RunDriver(dir, "menu \"&Test\"\nmenu \"&Spiderman\"\n"
                                      "click lisBoxSpd \"Chondrite CI, REE (Sun & McDonough 1989)\"\n"
                                      "click btnRead\nclick btnDraw\nexport-diagram spider.svg\n");
  ASSERT_EQ(r.code, 0) << r.out;
  const Svg svg = ReadSvg(dir.path() / "spider.svg");
  std::string title;
  // A title broken over several lines is several texts; joined with spaces they must give the
  // whole title, wherever it was broken.
  for (const Text& t : svg.In("y-axis/title")) title += (title.empty() ? "" : " ") + t.Whole();
  EXPECT_EQ(title, "Sample / CI chondrite (Sun & McDonough 1989)");
  std::vector<std::string> names, decades;
  for (const Text& t : svg.In("x-axis/categories")) names.push_back(t.Whole());
  // Whole would turn a 10 with a raised 3 into "103", so the comparison below also requires the
  // labels to be written out as plain numbers.
  for (const Text& t : svg.In("y-axis/tick-labels")) decades.push_back(t.Whole());
  EXPECT_EQ(names.front(), "La");
  EXPECT_EQ(names.back(), "Lu");
  // The first twelve lavas of the example lie between 10 and 1000 times the chondrite:
  // the range holds those decades and no more (the screen's ran from .001 to 100). No
  // normalising values unless asked for.
  EXPECT_EQ(decades, (std::vector<std::string>{"10", "100", "1000"}));
  EXPECT_TRUE(svg.In("normalising-values").empty());
}

TEST(PublicationFigures, LegendBelowAndInsideStayWithinTheFigure) {
  StartGui();
  ProgramFolder dir;
  const std::string draw = "menu \"&Test\"\nmenu \"&X-Y draw\"\nclick ListBoxX \"SiO2\"\nclick ListBoxY \"K2O\"\n"
                           "menu \"Automatic\"\nclick ListBoxField \"ROCK\"\nclick btnDraw\n";
  // Both files come from one drawing, so they differ only in where the legend is put.
  const CommandRun r = RunDriver(dir, draw + "export-diagram below.svg legend=below\nexport-diagram inside.svg legend=inside\n");
  ASSERT_EQ(r.code, 0) << r.out;
  for (const char* name : {"below.svg", "inside.svg"}) {
    SCOPED_TRACE(name);
    const Svg svg = ReadSvg(dir.path() / name);
    CheckDocument(svg, 5, true);
  }
  // Below: under the X title. Inside: within the frame.
  const Svg below = ReadSvg(dir.path() / "below.svg");
  const std::vector<Text> xTitle = below.In("x-axis/title");
  ASSERT_FALSE(xTitle.empty());
  // With y growing downwards, a larger top than the title's bottom means the legend text lies
  // under the title.
  for (const Text& t : below.In("legend")) EXPECT_GT(t.box.top(), xTitle.front().box.bottom());
  EXPECT_NE(dir.Read("inside.svg.txt").find("Style: publication, legend inside\r\n"), std::string::npos);
}

TEST(PublicationFigures, TiffAndEpsAsTheirReadersTakeThem) {
  StartGui();
  ProgramFolder dir;
  // The EPS is asked for only where Ghostscript is installed, the same condition under which it is
  // examined further down.
  const CommandRun r = RunDriver(dir, "menu \"&Test\"\nmenu \"&X-Y draw\"\nclick ListBoxX \"SiO2\"\n"
                                      "click ListBoxY \"K2O\"\nclick btnDraw\nexport-diagram fig.tif 85 600\n"
                                      "export-diagram fig.png 85 600\n" +
                                          std::string(HaveGhostscript() ? "export-diagram fig.eps\n" : ""));
  ASSERT_EQ(r.code, 0) << r.out;
  // The TIFF: LZW-compressed, at the resolution asked for, the same picture as the PNG.
  QImageReader reader(QString::fromStdString((dir.path() / "fig.tif").string()));
  ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
  EXPECT_EQ(reader.format(), "tiff");
  const std::string tiff = dir.Read("fig.tif");
  ASSERT_GT(tiff.size(), 8u);
  // Tag 259 (Compression) holds 5, LZW, in the byte order the file declares.
  const bool little = tiff[0] == 'I';
  // Builds a number from two bytes in the file's own order: 5 is stored as 05 00 when little and
  // 00 05 when big. The unsigned casts stop a byte above 127 from becoming negative.
  const auto u16 = [&](std::size_t at) {
    const auto b0 = static_cast<unsigned char>(tiff[at]), b1 = static_cast<unsigned char>(tiff[at + 1]);
    return little ? b0 | b1 << 8 : b1 | b0 << 8;
  };
  // The upper half is made unsigned before the shift, so that a value from 0x8000 up does not run
  // into the sign bit of an int.
  const auto u32 = [&](std::size_t at) {
    return little ? u16(at) | static_cast<unsigned>(u16(at + 2)) << 16 : static_cast<unsigned>(u16(at)) << 16 | u16(at + 2);
  };
  // A TIFF header holds at byte 4 the offset of its first directory.
  const std::size_t ifd = u32(4);
  int compression = 0;
  for (unsigned i = 0; i < static_cast<unsigned>(u16(ifd)); ++i) {
    // A directory begins with a count of two bytes, followed by entries of 12 bytes each, so entry
    // 2 starts 26 bytes after the directory does.
    const std::size_t entry = ifd + 2 + 12 * i;
    // The value field begins 8 bytes into the entry, and a 16-bit value fills its first two bytes
    // in either byte order, so u16 reads it correctly for both.
    if (u16(entry) == 259) compression = u16(entry + 8);
  }
  EXPECT_EQ(compression, 5);
  const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
  // 85 mm at 600 dpi is 85 / 25.4 * 600 = 2007.9, rounded to 2008 pixels.
  EXPECT_EQ(image.width(), 2008);
  // 600 dpi is 23622.05 dots per metre, and Qt keeps this as a whole number, hence the small
  // tolerance.
  EXPECT_NEAR(image.dotsPerMeterX(), 600 / 0.0254, 2);
  EXPECT_TRUE(Compare(image, Load(dir.path() / "fig.png")).Agree());
  // Without Ghostscript the test ends here and passes on the TIFF alone.
  if (!HaveGhostscript()) return;
  // The EPS: a PostScript document with its bounding box, which Ghostscript renders.
  const std::string eps = dir.Read("fig.eps");
  EXPECT_EQ(eps.rfind("%!PS-Adobe", 0), 0u);
  EXPECT_NE(eps.find("%%BoundingBox:"), std::string::npos);
  // -dEPSCrop makes the page as large as the bounding box, so the width of the rendered image
  // tells the width of the figure itself and not that of a sheet of paper.
  const CommandRun gs = RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r100 -sOutputFile='" +
                                   (dir.path() / "eps.png").string() + "' '" + (dir.path() / "fig.eps").string() +
                                   "' 2>&1");
  EXPECT_EQ(gs.code, 0) << gs.out;
  const QImage rendered = Load(dir.path() / "eps.png");
  ASSERT_FALSE(rendered.isNull());
  // 85 mm at 100 dpi.
  EXPECT_NEAR(rendered.width(), 335, 3);
  EXPECT_NE(dir.Read("fig.eps.txt").find("Format: EPS, 85 mm wide\r\n"), std::string::npos);
}

TEST(PublicationPlates, HarkerClassificationAndSpiderPlatesWithLetteredPanels) {
  StartGui();
  ProgramFolder dir;
  const std::string marks = "menu \"&Test\"\nmenu \"&X-Y draw\"\nmenu \"C&olor+Symbol\"\nclick ListBoxField \"CODE\"\n";
  const CommandRun r = RunDriver(
      dir, marks +
               "export-plate harker.svg harker\nexport-plate harker.png harker\n"
               "export-plate classify.svg classify TAS AFM K2O-SiO2\n"
               "menu \"&Spiderman\"\nclick lisBoxSpd \"Chondrite CI, REE (Sun & McDonough 1989)\"\n"
               "export-plate spider.svg spider ROCK width=180\n");
  ASSERT_EQ(r.code, 0) << r.out;
  // What each plate should hold: the letters of its panels, or for the spider plate the names of
  // its groups, and the number of legend entries.
  struct Plate {
    const char* file;
    std::vector<std::string> letters;
    std::size_t legendEntries;
  };
  const Plate plates[] = {
      {"harker.svg", {"(a)", "(b)", "(c)", "(d)", "(e)", "(f)", "(g)", "(h)"}, 5},
      {"classify.svg", {"(a)", "(b)", "(c)"}, 5},
      {"spider.svg", {"BASALT", "BAS-AND", "ANDESIT", "DACITE", "RHYOLIT"}, 5},
  };
  for (const Plate& p : plates) {
    SCOPED_TRACE(p.file);
    const Svg svg = ReadSvg(dir.path() / p.file);
    const bool spider = std::string(p.file) == "spider.svg";
    CheckDocument(svg, p.legendEntries, !spider);
    // Each panel lettered; a spider plate's panels carry their group's name after it.
    std::vector<std::string> letters;
    for (const Text& t : svg.In("panel-letter")) {
      const std::string text = t.Whole();
      // "(a) BASALT" is cut to "BASALT" after the first space. The letter itself is then covered
      // only by the check for the opening bracket.
      letters.push_back(spider ? text.substr(text.find(' ') + 1) : text);
      EXPECT_EQ(text.front(), '(');
    }
    // Both lists are sorted, so this tells which panels there are but not their order.
    std::sort(letters.begin(), letters.end());
    std::vector<std::string> expected = p.letters;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(letters, expected);
  }
  // The Harker plate: SiO2 against the eight oxides, in two rows of four, 180 mm wide.
  const Svg harker = ReadSvg(dir.path() / "harker.svg");
  std::vector<std::string> titles;
  // Each text is taken by itself here, so the comparison fixes the order of the panels and also
  // that no Y title is broken over two lines.
  for (const Text& t : harker.In("y-axis/title")) titles.push_back(t.Whole());
  EXPECT_EQ(titles, (std::vector<std::string>{"TiO2 (wt %)", "Al2O3 (wt %)", "FeOT (wt %)", "MgO (wt %)", "CaO (wt %)",
                                              "Na2O (wt %)", "K2O (wt %)", "P2O5 (wt %)"}));
  EXPECT_EQ(Load(dir.path() / "harker.png").width(), 2126);  // 180 mm at 300 dpi
  const std::string notes = dir.Read("harker.svg.txt");
  EXPECT_NE(notes.find("Diagram: Harker plate\r\n"), std::string::npos);
  EXPECT_NE(notes.find("Panel (h): SiO2 (wt %) against P2O5 (wt %), 45 points\r\n"), std::string::npos) << notes;
  // What cannot be made says why.
  const CommandRun bad = RunDriver(dir, marks + "export-plate bad.svg classify NOSUCH\n");
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.out.find("No classification template NOSUCH; the templates are TAS, "), std::string::npos) << bad.out;
}

// Every panel of a plate names its unit, and a title that cannot stand on one line in one
// panel breaks before its unit in every panel. The figure's font where it is installed,
// and DejaVu Sans alone, as on a machine without Liberation Sans, whose wider letters do
// not let every title stand on one line.
TEST(PublicationPlates, EveryPanelNamesItsUnitAndBreaksItsTitleAsTheOthers) {
  StartGui();
  const fs::path dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  for (const bool fallback : {false, true}) {
    SCOPED_TRACE(fallback ? "DejaVu Sans alone" : "the figure's font");
    // A new folder for each pass keeps the figure, the font settings and the font cache of one
    // pass from reaching the other.
    ProgramFolder dir;
    std::string environment;
    if (fallback) {
      if (!fs::exists(dejaVu)) {
        // Only this pass is left out, with a message; GTEST_SKIP would mark the whole test as
        // skipped although the first pass has run.
        std::cout << "skipped the plate in DejaVu Sans: " << dejaVu << " is not installed\n";
        continue;
      }
      // The configuration names one font directory and no other, and puts the cache in the
      // temporary folder, so nothing is written to the user's own. The stream is a temporary and
      // is closed before the driver reads the file.
      std::ofstream(dir.path() / "fonts.conf")
          << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n<dir>"
          << dejaVu.parent_path().string() << "</dir>\n<cachedir>" << (dir.path() / "fontcache").string()
          << "</cachedir>\n</fontconfig>\n";
      // The setting reaches the driver and not this process, whose metrics still come from its own
      // fonts. Hence the texts and their number are checked here, and not the boxes.
      environment = "FONTCONFIG_FILE='" + (dir.path() / "fonts.conf").string() + "'";
    }
    const CommandRun r = RunDriver(dir, "menu \"&Test\"\nexport-plate harker.svg harker\n", environment);
    ASSERT_EQ(r.code, 0) << r.out;
    const Svg svg = ReadSvg(dir.path() / "harker.svg");
    ASSERT_TRUE(svg.wellFormed);
    const char* oxides[] = {"TiO2", "Al2O3", "FeOT", "MgO", "CaO", "Na2O", "K2O", "P2O5"};
    std::vector<std::size_t> lines;
    for (std::size_t i = 0; i < std::size(oxides); ++i) {
      // The slash ends the number, so that one panel's name cannot match the beginning of
      // another's.
      const std::string panel = "panel-" + std::to_string(i + 1) + "/";
      std::string title;
      std::size_t count = 0;
      for (const Text& t : svg.In(panel + "y-axis/title")) {
        title += (title.empty() ? "" : " ") + t.Whole();
        ++count;
      }
      EXPECT_EQ(title, std::string(oxides[i]) + " (wt %)") << panel;
      // The number of texts is the number of lines the title was broken into.
      lines.push_back(count);
      std::string x;
      for (const Text& t : svg.In(panel + "x-axis/title")) x += (x.empty() ? "" : " ") + t.Whole();
      EXPECT_EQ(x, "SiO2 (wt %)") << panel;
    }
    // All the counts must equal the first: eight panels with 2 lines each pass, while seven with 1
    // and one with 2 do not.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), lines.front()), static_cast<long>(lines.size()))
        << "lines of the Y titles differ between the panels";
  }
}

TEST(PublicationFigures, ZoomSetsTheRangesOfTheFigureWritten) {
  StartGui();
  ProgramFolder dir;
  // The zoom is given as two corners, X and Y of the one and then of the other: 50 0.5 and 60 2.5
  // make X 50 to 60 and Y 0.5 to 2.5. The reset comes before the second export, so that whole.svg
  // shows the full ranges.
  const CommandRun r = RunDriver(dir, "menu \"&Test\"\nmenu \"&X-Y draw\"\nclick ListBoxX \"SiO2\"\n"
                                      "click ListBoxY \"K2O\"\nclick btnDraw\nzoom 50 0.5 60 2.5\n"
                                      "export-diagram zoomed.svg\nzoom reset\nexport-diagram whole.svg\n");
  ASSERT_EQ(r.code, 0) << r.out;
  // Reads a file's tick labels back as numbers, so the ranges are judged by what the figure shows
  // its reader.
  const auto labels = [&](const char* file, const char* axis) {
    std::vector<double> v;
    for (const Text& t : ReadSvg(dir.path() / file).In(std::string(axis) + "/tick-labels")) v.push_back(*LabelValue(t));
    return v;
  };
  const std::vector<double> x = labels("zoomed.svg", "x-axis"), y = labels("zoomed.svg", "y-axis");
  ASSERT_FALSE(x.empty());
  EXPECT_GE(*std::min_element(x.begin(), x.end()), 50);
  EXPECT_LE(*std::max_element(x.begin(), x.end()), 60);
  EXPECT_GE(*std::min_element(y.begin(), y.end()), 0.5);
  EXPECT_LE(*std::max_element(y.begin(), y.end()), 2.5);
  EXPECT_NE(dir.Read("zoomed.svg.txt").find("Zoom: X 50 to 60, Y .5 to 2.5\r\n"), std::string::npos);
  const std::vector<double> whole = labels("whole.svg", "x-axis");
  // The full X axis runs beyond 60, which shows both that the reset worked and that the zoom had
  // something to cut off.
  EXPECT_GT(*std::max_element(whole.begin(), whole.end()), 60);
  // A zoom that is no range is refused.
  const CommandRun bad = RunDriver(dir, "menu \"&Test\"\nmenu \"&X-Y draw\"\nclick ListBoxX \"SiO2\"\n"
                                        "click ListBoxY \"K2O\"\nclick btnDraw\nzoom 60 1 60 2\n");
  // X runs from 60 to 60 and has no length, while Y from 1 to 2 would do: one such axis is enough
  // for the refusal, and the script ends with code 2.
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.out.find("A zoom needs a range of some length on each axis"), std::string::npos) << bad.out;
}

}  // namespace
