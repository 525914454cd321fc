// The figures on the real devices: a write that fails (a full disk, a file size limit)
// keeps the figure and notes written before in every format; the Figure window zooms
// with the wheel and a rectangle, pans, goes back and home, sets the export's ranges and
// nothing else, follows the selection, names the sample under the pointer and copies
// the figure to the clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QWheelEvent>
#include <QXmlStreamReader>

#include <filesystem>

#include "app/u_figure.h"
#include "qt_app_fixture.h"
#include "shell/session.h"
#include "support/write_failures.h"

namespace geo::testing {
namespace {

namespace fs = std::filesystem;
using geo::test::EntriesOf;
using geo::test::FileSizeLimit;
using geo::test::SmallDisk;

// The example open and K2O drawn against SiO2, coloured by rock type.
void DrawExample(AppFixture& app) {
  Shell& shell = app.shell();
  ASSERT_TRUE(shell.ChooseMenu(MenuId::mnTest));
  ASSERT_TRUE(shell.ChooseMenu(MenuId::mnXY));
  const auto item = [&](ControlId list, const char* text) {
    const std::vector<std::string>& items = shell.Model()[list].items;
    const auto it = std::find(items.begin(), items.end(), std::string(text));
    ASSERT_NE(it, items.end()) << text;
    ASSERT_TRUE(shell.ClickItem(list, static_cast<int>(it - items.begin()) + 1));
  };
  item(ControlId::ListBoxX, "SiO2");
  item(ControlId::ListBoxY, "K2O");
  ASSERT_TRUE(shell.ChooseMenu(MenuId::mnAutomatic));
  item(ControlId::ListBoxField, "ROCK");
  ASSERT_TRUE(shell.Click(ControlId::btnDraw));
  app.windows().Apply();
}

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool HaveGhostscript() { return std::system("gs --version > /dev/null 2>&1") == 0; }

enum class Failure { fullDisk, sizeLimit };

TEST(FigureWriteFailure, TheFigureAndNotesBeforeStayInEveryFormat) {
  for (Failure how : {Failure::fullDisk, Failure::sizeLimit}) {
    SCOPED_TRACE(how == Failure::fullDisk ? "full disk" : "file size limit");
    AppFixture app(kExample);
    DrawExample(app);
    const fs::path figures = fs::path(app.folder().toStdString()) / "figures";
    std::unique_ptr<SmallDisk> disk;
    if (how == Failure::fullDisk) {
      disk = std::make_unique<SmallDisk>(figures, 8 * 1024 * 1024);
      if (!disk->Mounted()) {
        std::cout << "skipped the full disk: " << disk->Reason() << "\n";
        continue;
      }
    } else {
      fs::create_directories(figures);
    }
    std::vector<std::string> names = {"fig.pdf", "fig.svg", "fig.png", "fig.tif"};
    if (HaveGhostscript()) names.push_back("fig.eps");
    for (const std::string& name : names)
      ASSERT_FALSE(app.shell().ExportDiagram((figures / name).string(), 85, 300)) << name;
    std::map<std::string, std::string> before;
    for (const std::string& name : EntriesOf(figures)) before[name] = Bytes(figures / name);
    ASSERT_EQ(before.size(), 2 * names.size());

    std::unique_ptr<FileSizeLimit> limit;
    if (disk) disk->Fill();
    // Under the limit the notes fit, the figures do not.
    else limit = std::make_unique<FileSizeLimit>(4096);
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      // Another width: the figure that fails would differ from the one there.
      const std::optional<std::string> error = app.shell().ExportDiagram((figures / name).string(), 120, 300);
      ASSERT_TRUE(error);
      EXPECT_EQ(error->find(" is written"), std::string::npos) << *error;
      // The reason: the disk full, or the file grown past the limit (for an EPS, the copy
      // of the figure that Ghostscript reads, already).
      EXPECT_NE(error->find(disk ? "No space left on device" : "File too large"), std::string::npos) << *error;
    }
    limit.reset();
    // Every figure and every note as it was, and no temporary left beside them.
    std::map<std::string, std::string> after;
    for (const std::string& name : EntriesOf(figures))
      if (name != ".filler") after[name] = Bytes(figures / name);
    before.erase(".filler");
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) EXPECT_TRUE(after[name] == bytes) << name << " changed";
    // The menu says it too, in a message, and the status line does not claim it.
    EXPECT_NE(app.model()[ControlId::lbDiagramStatus].caption.rfind("Figure written", 0), 0u);
  }
}

// ------------------------------------------------------------------------------------
// The Figure window

struct FigureWindow {
  AppFixture app{kExample};
  TFigureForm* form = nullptr;
  QWidget* canvas = nullptr;

  FigureWindow() {
    DrawExample(app);
    app.Choose("mnFigureWindow");
    form = &app.windows().Figure();
    canvas = form->Canvas();
    form->resize(800, 600);
    QApplication::processEvents();
    app.windows().Apply();
  }
  const PubPanelFrame& Panel() { return app.shell().FigureScene().panels.at(0); }
  // A point of the frame as a share across and up it, in the canvas's pixels.
  QPointF At(double across, double up) {
    const PubBox& f = Panel().frame;
    const QPointF scene(f.left + across * f.Width(), f.bottom - up * f.Height());
    return canvas->mapFrom(form, form->FromScene(scene));
  }
  FigureRanges Shown() { return *app.shell().FigureShown(); }
  std::optional<FigureRanges> Zoom() { return app.shell().State().exporting.zoom; }
  void Wheel(QPointF at, int steps) {
    QWheelEvent e(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &e);
  }
  void Drag(QPointF from, QPointF to, Qt::MouseButton button) {
    QMouseEvent press(QEvent::MouseButtonPress, from, canvas->mapToGlobal(from), button, button, Qt::NoModifier);
    QApplication::sendEvent(canvas, &press);
    const QPointF mid = (from + to) / 2;
    QMouseEvent move(QEvent::MouseMove, mid, canvas->mapToGlobal(mid), Qt::NoButton, button, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, canvas->mapToGlobal(to), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &release);
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(canvas, &press);
  }
};

TEST(FigureWindow, ShowsTheFigureAsTheExportWritesIt) {
  FigureWindow w;
  EXPECT_TRUE(w.form->isVisible());
  const PubScene& scene = w.app.shell().FigureScene();
  ASSERT_EQ(scene.panels.size(), 1u);
  EXPECT_EQ(scene.points.size(), 45u);
  EXPECT_DOUBLE_EQ(scene.designWidthMm, 85);
  // Drawn: ink where the frame is, in the window's image.
  const QImage& image = w.form->Image();
  ASSERT_FALSE(image.isNull());
  const QPointF corner = w.At(0, 0);
  EXPECT_LT(qGray(image.pixel(corner.toPoint())), 128);
  // Resized, it is drawn anew at the window's size; the figure itself does not change.
  const std::uint64_t revision = w.app.shell().FigureRevision();
  w.form->resize(500, 400);
  QApplication::processEvents();
  EXPECT_EQ(w.form->Image().size(), w.canvas->size());
  EXPECT_EQ(w.app.shell().FigureRevision(), revision);
}

TEST(FigureWindow, WheelAndRectangleZoomSetTheExportsRangesAndHomeResetsThem) {
  FigureWindow w;
  const FigureRanges home = w.Shown();
  const std::string xHigh = w.app.model()[ControlId::edXHih].text;
  EXPECT_FALSE(w.Zoom());

  // The wheel zooms in about the pointer: the value under it stays, the ranges shrink.
  const QPointF pointer = w.At(0.25, 0.5);
  const double x0 = w.Panel().x.ValueAt(w.form->ToScene(w.canvas->mapTo(w.form, pointer)).x());
  w.Wheel(pointer, 1);
  ASSERT_TRUE(w.Zoom());
  const FigureRanges wheeled = *w.Zoom();
  EXPECT_LT(wheeled.x2 - wheeled.x1, home.x2 - home.x1);
  EXPECT_LT(wheeled.y2 - wheeled.y1, home.y2 - home.y1);
  EXPECT_NEAR((x0 - wheeled.x1) / (wheeled.x2 - wheeled.x1), (x0 - home.x1) / (home.x2 - home.x1), 0.01);
  // The figure shows the new ranges: its frame runs from them.
  EXPECT_NEAR(w.Panel().x.lo, wheeled.x1, 1e-9);
  EXPECT_NEAR(w.Panel().x.hi, wheeled.x2, 1e-9);

  // A rectangle zooms to what it covers.
  const FigureRanges before = w.Shown();
  w.Drag(w.At(0.2, 0.3), w.At(0.6, 0.8), Qt::LeftButton);
  const FigureRanges boxed = *w.Zoom();
  const double span = before.x2 - before.x1;
  EXPECT_NEAR(boxed.x1, before.x1 + 0.2 * span, 0.01 * span);
  EXPECT_NEAR(boxed.x2, before.x1 + 0.6 * span, 0.01 * span);
  const double yspan = before.y2 - before.y1;
  EXPECT_NEAR(boxed.y1, before.y1 + 0.3 * yspan, 0.01 * yspan);
  EXPECT_NEAR(boxed.y2, before.y1 + 0.8 * yspan, 0.01 * yspan);

  // The middle button pans: the same width, moved.
  w.Drag(w.At(0.5, 0.5), w.At(0.25, 0.5), Qt::MiddleButton);
  const FigureRanges panned = *w.Zoom();
  EXPECT_NEAR(panned.x2 - panned.x1, boxed.x2 - boxed.x1, 1e-6 * span);
  EXPECT_NEAR(panned.x1, boxed.x1 + 0.25 * (boxed.x2 - boxed.x1), 0.01 * span);

  // The export writes the zoom; the diagram's own range edits are as they were.
  const std::string path = (fs::path(w.app.folder().toStdString()) / "zoomed.svg").string();
  ASSERT_FALSE(w.app.shell().ExportDiagram(path, 85, 300));
  EXPECT_NE(Bytes(path + ".txt").find("Zoom: X "), std::string::npos);
  EXPECT_EQ(w.app.model()[ControlId::edXHih].text, xHigh);

  // Back returns to the zoom before, Home to the diagram's ranges.
  w.Key(Qt::Key_Backspace);
  EXPECT_EQ(*w.Zoom(), boxed);
  w.Key(Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(*w.Zoom(), wheeled);
  w.Key(Qt::Key_Home);
  EXPECT_FALSE(w.Zoom());
  EXPECT_EQ(w.Shown(), home);
  // Apply to Diagram puts a zoom into the range edits, for DRAW.
  w.Wheel(w.At(0.5, 0.5), 2);
  w.app.shell().ApplyFigureZoom();
  EXPECT_NE(w.app.model()[ControlId::edXHih].text, xHigh);
}

TEST(FigureWindow, FollowsTheSelectionAndNamesTheSampleUnderThePointer) {
  FigureWindow w;
  // A click on a point keeps its sample in the status line.
  const PubMarker& first = w.app.shell().FigureScene().points.front();
  const QPointF at = w.canvas->mapFrom(w.form, w.form->FromScene(QPointF(first.x, first.y)));
  ClickAt(w.canvas, at.toPoint());
  const std::string status = w.app.model()[ControlId::lbFigureStatus].caption;
  EXPECT_EQ(status.rfind("KV-", 0), 0u) << status;
  EXPECT_NE(status.find("SiO2 = "), std::string::npos) << status;
  EXPECT_EQ(w.form->Status()->text().toStdString(), status);
  // Between points, nothing is said of any sample.
  const std::optional<SampleIdentity> none = w.app.shell().IdentifyFigure(1, 1);
  EXPECT_FALSE(none);

  // A selection changes the figure at once, before any DRAW.
  Shell& shell = w.app.shell();
  ASSERT_TRUE(shell.ChooseMenu(MenuId::mnSelectSeries));
  const std::vector<std::string>& fields = shell.Model()[ControlId::ListBoxField].items;
  ASSERT_TRUE(shell.ClickItem(ControlId::ListBoxField,
                              static_cast<int>(std::find(fields.begin(), fields.end(), "ROCK") - fields.begin()) + 1));
  ASSERT_TRUE(shell.ClickItem(ControlId::ChkListSelec, 1));
  w.app.windows().Apply();
  const std::size_t selected = shell.FigureScene().points.size();
  EXPECT_GT(selected, 0u);
  EXPECT_LT(selected, 45u);
}

TEST(FigureWindow, CopyPutsSvgPdfAndPngOnTheClipboard) {
  FigureWindow w;
  QGuiApplication::clipboard()->clear();
  w.Key(Qt::Key_C, Qt::ControlModifier);
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  const QByteArray svg = mime->data("image/svg+xml");
  QXmlStreamReader xml(svg);
  while (!xml.atEnd()) xml.readNext();
  EXPECT_FALSE(xml.hasError());
  EXPECT_TRUE(svg.contains("<svg"));
  EXPECT_TRUE(mime->data("application/pdf").startsWith("%PDF"));
  const QImage png = QImage::fromData(mime->data("image/png"), "PNG");
  EXPECT_EQ(png.width(), 1004);
  EXPECT_TRUE(mime->hasImage());
}

TEST(FigureWindow, ATriangleShowsButHasNoRangesToZoom) {
  AppFixture app(kExample);
  Shell& shell = app.shell();
  ASSERT_TRUE(shell.ChooseMenu(MenuId::mnTest));
  ASSERT_TRUE(shell.ChooseMenu(MenuId::mnTriangle));
  for (ControlId list : {ControlId::ListBoxX, ControlId::ListBoxY, ControlId::ListBoxZ})
    ASSERT_TRUE(shell.ClickItem(list, list == ControlId::ListBoxX ? 8 : list == ControlId::ListBoxY ? 4 : 6));
  ASSERT_TRUE(shell.Click(ControlId::btnDraw));
  app.Choose("mnFigureWindow");
  EXPECT_EQ(shell.FigureScene().panels.at(0).kind, PanelKind::triangle);
  EXPECT_FALSE(shell.FigureShown());
  const std::optional<std::string> refused = shell.ZoomFigure(FigureRanges{0, 1, 0, 1});
  ASSERT_TRUE(refused);
  EXPECT_EQ(*refused, "A triangle has no axis ranges to zoom");
}

}  // namespace
}  // namespace geo::testing
