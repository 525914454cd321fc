// What the desktop takes from the package: the icon, drawn by Qt's SVG renderer as a
// desktop draws it, and the file type of the data files, read by Qt's MIME database
// (the shared-mime-info rules that every desktop follows) from the package's XML.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

int argc = 1;
char arg0[] = "test";
char* argv[] = {arg0, nullptr};

// At the sizes of a menu and of a dock, the icon is a drawing with the three colours of
// its samples on a light ground.
TEST(Desktop, TheIconDrawsAtEverySize) {
  QGuiApplication app(argc, argv);
  QSvgRenderer svg(QStringLiteral(GEODRAW_SOURCE_DIR "/desktop/geodraw.svg"));
  ASSERT_TRUE(svg.isValid());
  EXPECT_EQ(svg.viewBox(), QRect(0, 0, 128, 128));  // square, as icon themes want
  for (int size : {16, 48, 256}) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    int red = 0, blue = 0, green = 0, opaque = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.alpha() > 200) ++opaque;
        if (c.red() > 150 && c.green() < 100 && c.blue() < 100) ++red;
        if (c.blue() > 150 && c.red() < 100) ++blue;
        if (c.green() > 120 && c.red() < 100 && c.blue() < 120) ++green;
      }
    EXPECT_GT(opaque, size * size * 3 / 4) << size;
    EXPECT_GT(red, 0) << size;
    EXPECT_GT(blue, 0) << size;
    EXPECT_GT(green, 0) << size;
  }
}

void Write(const QString& path, const std::string& bytes) { std::ofstream(path.toStdString(), std::ios::binary) << bytes; }

// The package's type beside the system's own: a .sav file is ours whatever it begins
// with, a .txt file only when it begins with its title line, and plain text, tables and
// other programs' files (a statistics package's .sav) stay theirs.
TEST(Desktop, TheDataFilesAreToldByNameAndFirstByte) {
  QTemporaryDir share;
  ASSERT_TRUE(share.isValid());
  ASSERT_TRUE(QDir().mkpath(share.path() + "/mime/packages"));
  // One database of the system's types and ours, as update-mime-database makes it once
  // the package is installed (a database of ours beside the system's would hide the
  // system's globs of .txt from Qt).
  ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml"),
                          share.path() + "/mime/packages/freedesktop.org.xml"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(GEODRAW_SOURCE_DIR "/desktop/geodraw.xml"),
                          share.path() + "/mime/packages/geodraw.xml"));
  const std::string update = "update-mime-database '" + share.path().toStdString() + "/mime' 2>&1";
  ASSERT_EQ(std::system(update.c_str()), 0) << "update-mime-database refused the package's type";
  setenv("XDG_DATA_DIRS", share.path().toStdString().c_str(), 1);
  setenv("XDG_DATA_HOME", (share.path() + "/home").toStdString().c_str(), 1);

  QTemporaryDir files;
  Write(files.filePath("lavas.sav"), "_KOVAR VOLCANIC FIELD\r\n.SAMPLE\tSiO2\r\n");
  Write(files.filePath("list.sav"), ".SAMPLE\t.CODE\r\nKV-01\tBCF\r\n");
  Write(files.filePath("suite.txt"), "_SUITE\r\n.SAMPLE\tSiO2\r\n");
  Write(files.filePath("bom.txt"), "\xEF\xBB\xBF_SUITE\r\n.SAMPLE\tSiO2\r\n");
  Write(files.filePath("notes.txt"), "Field notes of the second day.\n");
  Write(files.filePath("table.csv"), "SAMPLE,SIO2\nKV-01,49.5\n");
  static constexpr char kSpss[] = "$FL2@(#) SPSS DATA FILE\0\0\0";
  Write(files.filePath("survey.sav"), std::string(kSpss, sizeof kSpss - 1));

  QGuiApplication app(argc, argv);
  QMimeDatabase db;
  ASSERT_TRUE(db.mimeTypeForName(QStringLiteral("text/x-geodraw-data")).isValid());
  struct Case {
    const char* file;
    const char* type;
  };
  for (const Case& c : {Case{"lavas.sav", "text/x-geodraw-data"}, Case{"list.sav", "text/x-geodraw-data"},
                        Case{"suite.txt", "text/x-geodraw-data"}, Case{"bom.txt", "text/x-geodraw-data"},
                        Case{"notes.txt", "text/plain"}, Case{"table.csv", "text/csv"},
                        Case{"survey.sav", "application/x-spss-sav"}})
    EXPECT_EQ(db.mimeTypeForFile(files.filePath(c.file)).name().toStdString(), c.type) << c.file;
}

}  // namespace
