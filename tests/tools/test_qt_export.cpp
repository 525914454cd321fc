// Figures exported by geodraw-script, checked as a reader of the paper would see them:
// the PDF rendered by Ghostscript and the SVG by Qt's SVG renderer agree with the PNG of
// the same figure, the SVG is well-formed XML holding the texts and the symbols, the
// PDF holds its texts as text with the font embedded, and the PNG has the size that its
// width and resolution give. Failures leave no file behind.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <ostream>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "image_agreement.h"

namespace {

namespace fs = std::filesystem;

class ProgramFolder {
 public:
  ProgramFolder() {
    std::string pattern = (fs::temp_directory_path() / "geodraw-export-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    for (const char* name : {"_spiders.txt", "_korvel.ps", "_korvelgrey.ps"})
      fs::copy_file(fs::path(GEODRAW_RESOURCE_DIR) / name, path_ / name);
    fs::copy_file(fs::path(GEODRAW_FIXTURE_DIR) / "shell_single.txt", path_ / "_xy.txt");
  }
  ~ProgramFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) names.insert(entry.path().filename().string());
    return names;
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

using geo::test::CommandRun;
using geo::test::RunCommand;
using namespace geo::test;

// Runs the driver in the folder (its current folder too) on a script of
// tests/tools/scripts, or on the lines given.
CommandRun RunDriver(const ProgramFolder& dir, const std::string& script, const std::string& lines = "") {
  std::string command = "cd '" + dir.path().string() + "' && ";
  if (!lines.empty()) {
    std::ofstream(dir.path() / "lines.gds", std::ios::binary) << lines;
    command += "'" GEODRAW_SCRIPT_EXE "' --folder . lines.gds 2>&1";
  } else {
    command += "'" GEODRAW_SCRIPT_EXE "' --folder . '" GEODRAW_SCRIPT_DIR "/" + script + "' 2>&1";
  }
  return RunCommand(command);
}

// The SVG renderer draws texts, which needs the application's fonts.
void StartGui() {
  static int argc = 1;
  static char name[] = "geodraw-export-test";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

// The SVG rendered by Qt's SVG renderer onto a white image `width` pixels wide.
QImage RenderSvg(const fs::path& svg, int width) {
  QSvgRenderer renderer(QString::fromStdString(svg.string()));
  if (!renderer.isValid()) return {};
  const QSizeF box = renderer.viewBoxF().size();
  QImage image(width, static_cast<int>(std::lround(width * box.height() / box.width())), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  return image;
}

struct SvgContent {
  bool wellFormed = false;
  std::vector<std::string> texts;
  int shapes = 0;  // paths, polygons, polylines, rectangles, circles, ellipses
};

SvgContent ReadSvg(const fs::path& svg) {
  QFile file(QString::fromStdString(svg.string()));
  SvgContent c;
  if (!file.open(QIODevice::ReadOnly)) return c;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto name = xml.name();
    if (name == QLatin1String("text")) c.texts.push_back(xml.readElementText().toStdString());
    else if (name == QLatin1String("path") || name == QLatin1String("polygon") || name == QLatin1String("polyline") ||
             name == QLatin1String("rect") || name == QLatin1String("circle") || name == QLatin1String("ellipse"))
      ++c.shapes;
  }
  c.wellFormed = !xml.hasError();
  return c;
}

// The texts of a PDF as Ghostscript reads them out of its text operators.
std::string PdfText(const fs::path& pdf) {
  return RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=- '" + pdf.string() +
                    "' 2>/dev/null")
      .out;
}

struct Kind {
  const char* name;
  std::vector<std::string> texts;  // drawn on the diagram or its legend
  int points;                      // symbols at least
};

TEST(ExportedFigures, EveryKindAgreesInEveryFormat) {
  if (!HaveGhostscript()) GTEST_SKIP() << "Ghostscript is not installed";
  StartGui();
  ProgramFolder dir;
  const CommandRun r = RunDriver(dir, "export_kinds.gds");
  ASSERT_EQ(r.code, 0) << r.out;
  const Kind kinds[] = {
      {"xy", {"SiO2", "MgO", "S1", "S6", "BASALT", "RHYOLIT"}, 6},
      {"triangle", {"MgO", "Fe2O3", "K2O", "S3"}, 6},
      {"profile", {"SiO2", "MgO", "Fe2O3"}, 12},
      {"histogram", {"SiO2", "Nr.Cases", "ALL"}, 6},
      {"spider", {"La", "Ce", "S1", "S6"}, 30},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    const std::string name = k.name;
    // 85 mm at 300 dpi: 1004 pixels across.
    const QImage png = Load(dir.path() / (name + ".png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.width(), 1004);
    EXPECT_NEAR(png.dotsPerMeterX(), 11811, 1);

    const QImage pdf = RenderPdf(dir.path() / (name + ".pdf"), 300);
    ASSERT_FALSE(pdf.isNull());
    // The page is rounded to whole points; the image to whole pixels.
    EXPECT_NEAR(pdf.width(), png.width(), 2);
    EXPECT_NEAR(pdf.height(), png.height(), 2);
    const Agreement withPdf = Compare(png, pdf);
    EXPECT_TRUE(withPdf.Agree()) << withPdf;

    const SvgContent svg = ReadSvg(dir.path() / (name + ".svg"));
    EXPECT_TRUE(svg.wellFormed);
    EXPECT_GE(svg.shapes, k.points);
    const Agreement withSvg = Compare(png, RenderSvg(dir.path() / (name + ".svg"), png.width()));
    EXPECT_TRUE(withSvg.Agree()) << withSvg;

    const std::string pdfText = PdfText(dir.path() / (name + ".pdf"));
    for (const std::string& text : k.texts) {
      EXPECT_NE(std::find(svg.texts.begin(), svg.texts.end(), text), svg.texts.end()) << text;
      EXPECT_NE(pdfText.find(text), std::string::npos) << text;
    }
    // The font goes with the PDF.
    EXPECT_NE(dir.Read(name + ".pdf").find("/FontFile2"), std::string::npos);
    // And the notes with every figure.
    for (const char* ext : {".pdf.txt", ".svg.txt", ".png.txt"})
      EXPECT_NE(dir.Read(name + ext).find("Figure notes of Drawing Tools for Geochemical Data\r\n"), std::string::npos)
          << ext;
  }
  // 180 mm at 150 dpi: 1063 pixels, and the same figure at another scale: the same
  // height for its width, and the same picture.
  const QImage wide = Load(dir.path() / "xy_wide.png");
  const QImage xy = Load(dir.path() / "xy.png");
  EXPECT_EQ(wide.width(), 1063);
  EXPECT_NEAR(wide.height(), xy.height() * 1063.0 / 1004.0, 1);
  EXPECT_LT(Compare(wide.scaled(xy.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), xy).Share(), 0.05);
  // The measure tells figures apart: a diagram with its frame, ticks and labels in place
  // but other points does not agree with the X-Y figure.
  const Agreement other = Compare(xy, Load(dir.path() / "histogram.png"));
  EXPECT_FALSE(other.Agree()) << other;
  // Nor does the figure with one symbol gone: the first one in colour, rubbed out.
  QPoint symbol;
  for (int y = 0; y < xy.height() && symbol.isNull(); ++y)
    for (int x = 0; x < xy.width(); ++x)
      if (QColor(xy.pixel(x, y)).saturation() > 150) {
        symbol = QPoint(x, y);
        break;
      }
  ASSERT_FALSE(symbol.isNull());
  QImage missing = xy.copy();
  QPainter eraser(&missing);
  eraser.fillRect(QRect(symbol - QPoint(4, 2), QSize(18, 18)), Qt::white);
  eraser.end();
  EXPECT_TRUE(Compare(xy, xy).Agree());
  const Agreement lacking = Compare(xy, missing);
  EXPECT_FALSE(lacking.Agree()) << lacking;
}

TEST(ExportedFigures, FailuresSayWhyAndLeaveNothing) {
  ProgramFolder dir;
  ASSERT_EQ(RunDriver(dir, "", "menu \"Single File\"\nclose\nmenu \"&X-Y draw\"\nclick ListBoxX 1\n"
                               "click ListBoxY 3\nclick btnDraw\n")
                .code,
            0);
  fs::create_directory(dir.path() / "taken.pdf");  // a folder where the figure should go
  const std::set<std::string> before = dir.Files();
  struct Case {
    std::string line;
    std::string said;
  };
  const Case cases[] = {
      {"export-diagram fig.jpg", "line 7: Cannot export fig.jpg: the file name must end in .pdf, .svg, .png, .tif or .eps"},
      {"export-diagram _xy.txt/fig.pdf", "line 7: Cannot create _xy.txt/fig.pdf.txt: "},
      {"export-diagram taken.pdf", "line 7: Cannot write taken.pdf: "},
      {"export-diagram huge.png 1000 2400",
       "line 7: Cannot export huge.png: the image would be 94488 x "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const CommandRun r = RunDriver(dir, "", "menu \"Single File\"\nclose\nmenu \"&X-Y draw\"\nclick ListBoxX 1\n"
                                            "click ListBoxY 3\nclick btnDraw\n" + c.line + "\n");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    std::set<std::string> after = dir.Files();
    after.erase("lines.gds");
    std::set<std::string> expected = before;
    expected.erase("lines.gds");
    EXPECT_EQ(after, expected);  // no figure, no notes, no temporary
  }
}

}  // namespace
