// The real windows on the offscreen platform: their named widgets, the mirror of the
// shell's model in the key states of a session, and the user's actions reaching the shell.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFile>
#include <QGroupBox>
#include <QHelpEvent>
#include <QImage>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <optional>

#include "app/cp1252.h"
#include "app/u_edit.h"
#include "app/u_export.h"
#include "app/u_image.h"
#include "app/u_main.h"
#include "app/u_output.h"
#include "qt_app_fixture.h"
#include "shell/session.h"

namespace geo {
namespace {

using testing::AppFixture;
using testing::ReadFile;
using testing::Row;
using testing::kExample;
using testing::ClickRow;
using testing::ClickWidget;
using testing::TypeInto;

// The model keeps its text as Windows-1252 bytes while widgets hold Unicode, so a model string
// goes through here before it is compared with what a widget shows.
QString Q(const std::string& s) { return FromCp1252(s); }

// Every control of the main window shows what the model says: shown or hidden, its
// caption, text, items, ticks and checked state.
void ExpectMirrors(AppFixture& f) {
  const ControlModel& m = f.model();
  for (const Control& c : m.controls) {
    QWidget* w = f.Control(c.id);
    // A failed ASSERT leaves this helper but not the test that called it, so the caller goes on
    // after a missing widget.
    ASSERT_NE(w, nullptr) << c.name;
    SCOPED_TRACE(c.name);
    // isHidden() reads the widget's own flag and not that of its parents, so it can be compared
    // with the model even if the window itself is not on screen. For controls of the other windows
    // visibility is left out, and the remaining properties are still compared.
    if (c.window == WindowId::TMainForm) {
      EXPECT_EQ(!w->isHidden(), c.visible);
    }
    // Qt reports a widget as disabled when any parent is disabled, so this also fails if a
    // container was switched off around a control the model has enabled.
    EXPECT_EQ(w->isEnabled(), c.enabled);
    switch (c.kind) {
      case ControlKind::Button:
        // The static_casts in this switch rely on each ControlKind being built as the matching
        // widget class. Changing the class behind a kind means changing its case here as well.
        EXPECT_EQ(static_cast<QPushButton*>(w)->text(), Q(c.caption));
        break;
      case ControlKind::CheckBox:
        EXPECT_EQ(static_cast<QCheckBox*>(w)->text(), Q(c.caption));
        EXPECT_EQ(static_cast<QCheckBox*>(w)->isChecked(), c.checked);
        break;
      case ControlKind::Label: EXPECT_EQ(static_cast<QLabel*>(w)->text(), Q(c.caption)); break;
      case ControlKind::Edit:
        EXPECT_EQ(static_cast<QLineEdit*>(w)->text(), Q(c.text));
        EXPECT_EQ(w->toolTip(), Q(c.hint));
        break;
      case ControlKind::List:
      // Both kinds are a QListWidget and share the checks of rows and highlight; the ticks are
      // compared further down for CheckList alone.
      case ControlKind::CheckList: {
        auto* list = static_cast<QListWidget*>(w);
        QStringList items;
        for (const std::string& s : c.items) items << Q(s);
        EXPECT_EQ(AppFixture::Rows(list), items);
        // The highlighted row is the model's: a list refilled by a diagram command
        // keeps no highlight from the element clicked before it.
        const auto highlighted = list->selectedItems();
        // No highlight counts as -1, the value the model must hold in selected for it. With the
        // third row highlighted both sides are 2.
        EXPECT_EQ(highlighted.isEmpty() ? -1 : list->row(highlighted.front()), c.selected);
        if (c.kind == ControlKind::CheckList) {
          for (int i = 0; i < list->count(); ++i) {
            // ticks runs parallel to items, one entry per row. A partly checked row would count as
            // unticked.
            EXPECT_EQ(list->item(i)->checkState() == Qt::Checked, c.ticks[i]) << i;
          }
        }
        break;
      }
      case ControlKind::RadioGroup: {
        auto* g = static_cast<QGroupBox*>(w);
        EXPECT_EQ(g->title(), Q(c.caption));
        // The buttons come in the order of the group's child list, so button i has to belong to
        // item i. Creating them in another order would make the captions below disagree.
        const auto radios = g->findChildren<QRadioButton*>();
        // This one is an ASSERT because the loop indexes c.items by button number and would read
        // past its end if there were more buttons than items.
        ASSERT_EQ(radios.size(), static_cast<qsizetype>(c.items.size()));
        for (int i = 0; i < radios.size(); ++i) {
          EXPECT_EQ(radios[i]->text(), Q(c.items[i]));
          // Exactly the button at index selected may be on. If selected is -1, no button may be
          // on.
          EXPECT_EQ(radios[i]->isChecked(), i == c.selected);
        }
        break;
      }
      // A kind without a case has been checked for its presence and enabled state, and for
      // visibility if it is in the main window; its content is not compared here.
      default: break;
    }
  }
  for (const MenuItem& item : m.menus) {
    QAction* a = f.Action(item.name);
    ASSERT_NE(a, nullptr) << item.name;
    EXPECT_EQ(a->text(), Q(item.caption)) << item.name;
    EXPECT_EQ(a->isVisible(), item.visible) << item.name;
    // Qt disables a hidden action, so its own enabled state shows only while visible.
    if (item.visible) {
      EXPECT_EQ(a->isEnabled(), item.enabled) << item.name;
    }
    EXPECT_EQ(a->isCheckable(), item.checkable) << item.name;
    // The checked state is compared just for checkable items, since a QAction that is not
    // checkable reports false whatever the model holds.
    if (item.checkable) {
      EXPECT_EQ(a->isChecked(), item.checked) << item.name;
    }
  }
  EXPECT_EQ(f.windows().Main().windowTitle(), Q(m[WindowId::TMainForm].caption));
}

// No two controls shown in the panel overlap, and each lies inside the client area.
void ExpectNoOverlap(AppFixture& f) {
  const auto shown = f.ShownControls();
  // The rectangles from ShownControls are measured against the client area, whose origin is (0,
  // 0), so they have to be in client coordinates and not relative to some inner container.
  const QRect client(0, 0, TMainForm::kClientWidth, TMainForm::kClientHeight);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_TRUE(client.contains(shown[i].second)) << shown[i].first.toStdString();
    // Starting at i + 1 compares each pair once and keeps a control from being compared with
    // itself: three controls give the pairs 0-1, 0-2 and 1-2.
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      // QRect::intersects needs at least one shared pixel, so neighbours may touch: a control
      // covering x 0 to 9 and one starting at x 10 pass.
      EXPECT_FALSE(shown[i].second.intersects(shown[j].second))
          << shown[i].first.toStdString() << " overlaps " << shown[j].first.toStdString();
    }
  }
}

// The image holds something besides the white ground and the black outline.
int ColouredPixels(const QImage& image) {
  int n = 0;
  // Both loops leave out the outermost pixel on each side, which is where the outline lies. Of a
  // 530 x 530 diagram the inner 528 x 528 pixels are looked at.
  for (int y = 1; y < image.height() - 1; ++y) {
    for (int x = 1; x < image.width() - 1; ++x) {
      // Anything that is not pure white counts, black lines and lettering inside the frame
      // included. The result therefore measures how much was drawn, and the callers compare it
      // with a rough lower bound instead of an exact number.
      if (image.pixelColor(x, y) != Qt::white) ++n;
    }
  }
  return n;
}

TEST(QtWindows, StartUpShowsTheFileMenuOnlyAndEveryNamedWidget) {
  AppFixture f(kExample);
  ASSERT_FALSE(f.messages.isEmpty());  // the credit
  TMainForm& main = f.windows().Main();
  EXPECT_EQ(main.Client()->size(), QSize(277, 499));
  for (std::size_t i = 0; i < kControlCount; ++i) {
    // The cast relies on the ControlId values running from 0 to kControlCount - 1 without gaps, so
    // that the loop reaches every control.
    const auto id = static_cast<ControlId>(i);
    QWidget* w = f.Control(id);
    ASSERT_NE(w, nullptr) << ControlName(id);
    EXPECT_EQ(w->objectName(), QString::fromLatin1(ControlName(id)));
    // window() climbs to the top-level parent, so this shows that the control was really placed in
    // the window the model assigns it to, and not merely that it exists.
    EXPECT_EQ(w->window()->objectName(), QString::fromLatin1(WindowClassName(f.model()[id].window)));
  }
  ExpectMirrors(f);
  EXPECT_TRUE(f.ShownControls().empty());
  EXPECT_TRUE(f.Action("mnFile")->isVisible());
  // With GEODRAW_SCREENSHOTS set to a folder, the main window with its File menu open is
  // saved there as the README's picture of it.
  if (const char* folder = std::getenv("GEODRAW_SCREENSHOTS")) {
    // An open menu is a window of its own and is missing from a grab of the main window. It is
    // therefore grabbed separately and painted into the picture at the place where it opens.
    QMainWindow& window = f.windows().Main();
    QMenu* file = f.Action("mnFile")->menu();
    QPixmap shot = window.grab();
    // The position is in main window coordinates: the origin of the menu bar plus the lower left
    // corner of the File entry. The same point serves for the popup, mapped to the screen, and for
    // the painting.
    const QPoint at = window.menuBar()->pos() + window.menuBar()->actionGeometry(f.Action("mnFile")).bottomLeft();
    file->popup(window.mapToGlobal(at));
    // The popup needs a round of the event loop to be shown and laid out before it is grabbed.
    QCoreApplication::processEvents();
    QPainter painter(&shot);
    painter.drawPixmap(at, file->grab());
    // The painter has to let go of the pixmap before it is saved.
    painter.end();
    file->hide();
    shot.save(QDir(QString::fromLocal8Bit(folder)).filePath("02_file_menu.png"));
  }
  for (const char* menu : {"mnDiagrams", "mnSelections", "mnConversion"}) {
    EXPECT_FALSE(f.Action(menu)->isVisible()) << menu;
  }
  // Captions keep their accelerators, items their hints.
  EXPECT_EQ(f.Action("mnQuit")->text(), "&Quit");
  // The blank at the end belongs to the caption; trimming captions on the way to the menu would
  // fail here.
  EXPECT_EQ(f.Action("mnTriangle")->text(), "&Triangle ");
  EXPECT_EQ(f.Action("mnHistogram")->statusTip(), "draw histograms");
  EXPECT_EQ(f.Action("mnPermute")->toolTip(), QString::fromUtf8("Ordonne les éléments"));
  // The other windows exist from the start and are merely hidden, which is why their titles and
  // sizes can be checked before anything has opened them.
  EXPECT_FALSE(f.windows().Image().isVisible());
  EXPECT_FALSE(f.windows().SymCol().isVisible());
  EXPECT_FALSE(f.windows().Edit().isVisible());
  EXPECT_FALSE(f.windows().Output().isVisible());
  EXPECT_EQ(f.windows().Image().windowTitle(), "Diagram");
  EXPECT_EQ(f.windows().SymCol().windowTitle(), "SymColix");
  EXPECT_EQ(f.windows().Edit().windowTitle(), "Import Files");
  EXPECT_EQ(f.windows().Edit().size(), QSize(550, 319));
  EXPECT_EQ(f.windows().Output().windowTitle(), "OutputSelector");
  EXPECT_EQ(f.windows().SymCol().Image()->size(), QSize(100, 360));
  EXPECT_EQ(static_cast<QPushButton*>(f.Control(ControlId::btnPaste))->text(), "Coller");

  // The chart of every symbol and colour needs no data set.
  f.Choose("mnShowSymbols");
  EXPECT_TRUE(f.windows().Image().isVisible());
  EXPECT_EQ(f.windows().Image().Image()->size(), QSize(530, 530));
  EXPECT_GT(ColouredPixels(f.frontEnd().Diagram().image()), 2000);
}

TEST(QtWindows, TestOpensTheExampleAndEveryDiagramKindDraws) {
  AppFixture f(kExample);
  f.Choose("mnTest");
  EXPECT_EQ(f.windows().Main().windowTitle(), "KORVEL _colsym.sav / _xy.sav");
  EXPECT_TRUE(f.Action("mnDiagrams")->isVisible());
  EXPECT_FALSE(f.Action("mnProfile")->isVisible());  // list mode
  EXPECT_FALSE(f.Action("mnConversion")->isVisible());
  ExpectMirrors(f);

  // X-Y: SiO2 against MgO.
  f.Choose("mnXY");
  ExpectMirrors(f);
  ExpectNoOverlap(f);
  // These pointers are used again for the triangle and the histogram below. That works because a
  // diagram command refills the same list widgets and does not replace them.
  QListWidget* xs = f.List(ControlId::ListBoxX);
  QListWidget* ys = f.List(ControlId::ListBoxY);
  ASSERT_GT(xs->count(), 40);
  ClickRow(xs, Row(xs, "SiO2"));
  EXPECT_EQ(static_cast<QLineEdit*>(f.Control(ControlId::Cur_X))->text(),
            Q(f.model()[ControlId::Cur_X].text));
  // One element is not enough for an X-Y diagram: the draw button stays hidden after the X choice
  // and appears once Y is chosen as well.
  EXPECT_TRUE(f.Control(ControlId::btnDraw)->isHidden());
  ClickRow(ys, Row(ys, "MgO"));
  ASSERT_FALSE(f.Control(ControlId::btnDraw)->isHidden());
  ExpectMirrors(f);
  ClickWidget(f.Control(ControlId::btnDraw));
  TImageForm& image = f.windows().Image();
  EXPECT_TRUE(image.isVisible());
  EXPECT_EQ(image.Image()->size(), QSize(530, 530));
  // QImage equality also compares the pixel format, and a pixmap may hand back another format than
  // the one it was made from. Converting both sides to RGB32 leaves the pixels alone to decide.
  EXPECT_EQ(image.Image()->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
            f.frontEnd().Diagram().image().convertToFormat(QImage::Format_RGB32));
  EXPECT_GT(ColouredPixels(f.frontEnd().Diagram().image()), 2000);
  EXPECT_FALSE(f.Control(ControlId::btnSav)->isHidden());
  ExpectMirrors(f);
  ExpectNoOverlap(f);

  // Triangle.
  f.Choose("mnTriangle");
  ExpectMirrors(f);
  ExpectNoOverlap(f);
  EXPECT_FALSE(f.Control(ControlId::ListBoxZ)->isHidden());
  EXPECT_FALSE(f.Control(ControlId::cbTrgDown)->isHidden());
  // The triangle takes a third element, so three lists have to be clicked before drawing.
  QListWidget* zs = f.List(ControlId::ListBoxZ);
  ClickRow(xs, Row(xs, "Na2O"));
  ClickRow(ys, Row(ys, "Fe2O3"));
  ClickRow(zs, Row(zs, "MgO"));
  ClickWidget(f.Control(ControlId::btnDraw));
  EXPECT_GT(ColouredPixels(f.frontEnd().Diagram().image()), 2000);
  ExpectMirrors(f);
  ExpectNoOverlap(f);

  // Histogram of SiO2.
  f.Choose("mnHistogram");
  ExpectNoOverlap(f);
  ClickRow(xs, Row(xs, "SiO2"));
  ClickWidget(f.Control(ControlId::btnDraw));
  EXPECT_GT(ColouredPixels(f.frontEnd().Diagram().image()), 2000);
  EXPECT_TRUE(f.windows().SymCol().isVisible());
  // The legend window must show the very picture the front end holds, as was checked for the
  // diagram window above.
  EXPECT_EQ(f.windows().SymCol().Image()->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
            f.frontEnd().Legend().image().convertToFormat(QImage::Format_RGB32));
  ExpectMirrors(f);
  ExpectNoOverlap(f);

  // Spider: the first normalisation, then READ and DRAW.
  f.Choose("mnSpider");
  QListWidget* norms = f.List(ControlId::lisBoxSpd);
  ASSERT_FALSE(norms->isHidden());
  ASSERT_GT(norms->count(), 0);
  ExpectNoOverlap(f);
  ClickRow(norms, 0);
  // Choosing a normalisation fills the check list with its elements, more than ten of them for the
  // first one.
  EXPECT_GT(f.List(ControlId::ChkListProfil)->count(), 10);
  ExpectNoOverlap(f);
  // READ comes before DRAW here: the draw button is required to be visible only after it, and the
  // ASSERT stops the test if the reading did not bring it up.
  ClickWidget(f.Control(ControlId::btnRead));
  ASSERT_FALSE(f.Control(ControlId::btnDraw)->isHidden());
  ClickWidget(f.Control(ControlId::btnDraw));
  EXPECT_GT(ColouredPixels(f.frontEnd().Diagram().image()), 2000);
  EXPECT_GT(ColouredPixels(f.frontEnd().Legend().image()), 100);
  ExpectMirrors(f);
  ExpectNoOverlap(f);
  // The one message is the credit from the start, so none of the four diagrams raised a message of
  // its own.
  EXPECT_TRUE(f.messages.size() == 1) << f.messages.join("|").toStdString();
}

// File > Whole Data is a ticked item of the menu; choosing it reads the example again
// whole, and Show Below Detection is offered with it.
TEST(QtWindows, WholeDataIsATickInTheFileMenu) {
  AppFixture f(kExample);
  f.Choose("mnTest");
  EXPECT_FALSE(f.Action("mnWholeData")->isChecked());
  EXPECT_FALSE(f.Action("mnShowCensored")->isVisible());
  f.Choose("mnWholeData");
  EXPECT_TRUE(f.Action("mnWholeData")->isChecked());
  EXPECT_TRUE(f.Action("mnShowCensored")->isVisible());
  // The tick in the menu could be right while the data was not read again, so the state of the
  // axis data itself is checked too.
  EXPECT_TRUE(f.shell().State().shell.axisHeaders[0].whole);
  ExpectMirrors(f);
}

TEST(QtWindows, ProfileOfASingleFileTicksElementsAndDraws) {
  // No data file is among the names given, so the test puts its own _xy.txt into the folder before
  // the shell looks for it.
  AppFixture f({"_spiders.txt", "_korvel.ps", "_korvelgrey.ps"});
  // QFile::copy does not overwrite, so this also fails if the folder already had an _xy.txt.
  ASSERT_TRUE(QFile::copy(GEODRAW_RESOURCE_DIR "/_xy.sav", f.folder() + "/_xy.txt"));
  // "Single File": the editor opens; closing it with OK opens _xy.txt as it is.
  f.WhenModal(&f.windows().Edit(), [&] {
    EXPECT_FALSE(f.Control(ControlId::btnSavLXY)->isHidden());
    EXPECT_TRUE(f.Control(ControlId::btnSavLis)->isHidden());
    ClickWidget(f.Control(ControlId::BitBtnOK));
  });
  // The choice opens the editor as a modal window and comes back once that is closed. What is to
  // happen inside has to be handed to WhenModal beforehand, or nothing would press OK.
  f.Choose("mnSingleFile");
  EXPECT_FALSE(f.windows().Edit().isVisible());
  // The profile and conversion menus, hidden in the list mode of the example, are offered for a
  // single file.
  EXPECT_TRUE(f.Action("mnProfile")->isVisible());
  EXPECT_TRUE(f.Action("mnConversion")->isVisible());
  f.Choose("mnProfile");
  ExpectNoOverlap(f);
  QListWidget* profile = f.List(ControlId::ChkListProfil);
  ASSERT_FALSE(profile->isHidden());
  // A click on a row of this list ticks it. Several rows can be ticked together, and Ba, which is
  // not clicked, shows that the ticks stay on the rows chosen.
  ClickRow(profile, Row(profile, "Rb"));
  ClickRow(profile, Row(profile, "Sr"));
  EXPECT_EQ(profile->item(Row(profile, "Rb"))->checkState(), Qt::Checked);
  EXPECT_EQ(profile->item(Row(profile, "Ba"))->checkState(), Qt::Unchecked);
  QListWidget* xs = f.List(ControlId::ListBoxX);
  ClickRow(xs, Row(xs, "SiO2"));
  ClickWidget(f.Control(ControlId::btnRead));
  ASSERT_FALSE(f.Control(ControlId::btnDraw)->isHidden());
  ClickWidget(f.Control(ControlId::btnDraw));
  EXPECT_GT(ColouredPixels(f.frontEnd().Diagram().image()), 2000);
  ExpectMirrors(f);
  ExpectNoOverlap(f);
}

// Every diagram kind, with "Complexe" and the logarithmic axes on where they are offered,
// then "&Spiderman" over it, a normalisation and READ: the panel never piles one control
// on another.
TEST(QtWindows, NothingOverlapsInAnyStateOfThePanel) {
  AppFixture f({"_spiders.txt", "_korvel.ps", "_korvelgrey.ps"});
  ASSERT_TRUE(QFile::copy(GEODRAW_RESOURCE_DIR "/_xy.sav", f.folder() + "/_xy.txt"));
  f.WhenModal(&f.windows().Edit(), [&] { ClickWidget(f.Control(ControlId::BitBtnOK)); });
  f.Choose("mnSingleFile");
  // All kinds run on one fixture, so each pass starts from the panel the previous one left after
  // Spider and READ. The order of the kinds is thus part of what is tested.
  for (const char* kind : {"mnXY", "mnTriangle", "mnProfile", "mnHistogram"}) {
    SCOPED_TRACE(kind);
    f.Choose(kind);
    ExpectNoOverlap(f);
    for (ControlId box : {ControlId::cbComplex, ControlId::cbLogX, ControlId::cbLogY}) {
      // Not every kind offers these boxes. A hidden one is passed over, and the panel is checked
      // all the same.
      if (!f.Control(box)->isHidden()) ClickWidget(f.Control(box));
      ExpectNoOverlap(f);
    }
    f.Choose("mnSelectSeries");
    ClickRow(f.List(ControlId::ListBoxField), 1);
    ExpectNoOverlap(f);
    f.Choose("mnSpider");
    ExpectNoOverlap(f);
    // Rows count from 0, so this takes the third normalisation; the example test takes the first.
    ClickRow(f.List(ControlId::lisBoxSpd), 2);
    ExpectNoOverlap(f);
    ClickWidget(f.Control(ControlId::btnRead));
    ExpectNoOverlap(f);
    ExpectMirrors(f);
  }
}

TEST(QtWindows, TicksTypedTextAndRadioChoicesReachTheShell) {
  AppFixture f(kExample);
  f.Choose("mnTest");
  f.Choose("mnXY");
  // "Complexe" shows the expression choices; every state of the panel stays readable.
  ClickWidget(f.Control(ControlId::cbComplex));
  EXPECT_TRUE(f.model()[ControlId::cbComplex].checked);
  EXPECT_FALSE(f.Control(ControlId::rgpComplex)->isHidden());
  EXPECT_FALSE(f.Control(ControlId::Den_X)->isHidden());
  ExpectNoOverlap(f);
  // The radio buttons are named after their group with the item index added, counted from 0. The
  // button ending in _1 is the second and must give selected == 1 in the model.
  auto* plus = f.Control(ControlId::rgpComplex)->findChild<QRadioButton*>("rgpComplex_1");
  ClickWidget(plus);
  EXPECT_EQ(f.model()[ControlId::rgpComplex].selected, 1);
  QListWidget* xs = f.List(ControlId::ListBoxX);
  ClickRow(xs, Row(xs, "SiO2"));
  TypeInto(f.Control(ControlId::FactX), "2");
  EXPECT_EQ(f.model()[ControlId::FactX].text, "2");
  ClickRow(xs, Row(xs, "Al2O3"));
  // This choice redirects the clicks in the X list from numerator to denominator. SiO2 and Al2O3,
  // clicked before, end up in Cur_X, and MgO, clicked after, in Den_X.
  auto* den = f.Control(ControlId::rgpNumDen)->findChild<QRadioButton*>("rgpNumDen_1");
  ClickWidget(den);
  EXPECT_EQ(f.model()[ControlId::rgpNumDen].selected, 1);
  ClickRow(xs, Row(xs, "MgO"));
  const std::string num = f.model()[ControlId::Cur_X].text;
  // The elements are looked for inside the text, so the way the expression writes factors and
  // signs may change without breaking the test.
  EXPECT_NE(num.find("SiO2"), std::string::npos);
  EXPECT_NE(num.find("Al2O3"), std::string::npos);
  EXPECT_NE(f.model()[ControlId::Den_X].text.find("MgO"), std::string::npos);
  ExpectMirrors(f);
  ExpectNoOverlap(f);

  // A logarithmic X axis shows its up-down in place of the barbule edit.
  ClickWidget(f.Control(ControlId::cbLogX));
  EXPECT_TRUE(f.model()[ControlId::cbLogX].checked);
  EXPECT_TRUE(f.Control(ControlId::edBrbX)->isHidden());
  ClickWidget(f.Control(ControlId::cbLogY));
  ExpectMirrors(f);
  ExpectNoOverlap(f);

  // Typed range text is the shell's; an up-down press changes its edit.
  TypeInto(f.Control(ControlId::edXHih), "80");
  EXPECT_EQ(f.model()[ControlId::edXHih].text, "80");
  // A copy is needed, not a reference: the press on the up-down changes this text in the model,
  // and a reference would then be compared with itself.
  const std::string before = f.model()[ControlId::edYLow].text;
  // updoEd4 belongs to edYLow. The press must change the text in the model and show the same text
  // in the edit; the size of the step is left open.
  ClickWidget(f.Control(ControlId::updoEd4)->findChild<QWidget*>("up"));
  EXPECT_EQ(static_cast<QLineEdit*>(f.Control(ControlId::edYLow))->text(),
            Q(f.model()[ControlId::edYLow].text));
  EXPECT_NE(f.model()[ControlId::edYLow].text, before);
}

TEST(QtWindows, SelectionsMarkAndSelectSamplesByFields) {
  AppFixture f(kExample);
  f.Choose("mnTest");
  f.Choose("mnXY");
  QListWidget* fields = f.List(ControlId::ListBoxField);
  EXPECT_EQ(AppFixture::Rows(fields),
            QStringList({"SAMPLE", "CODE", "ROCK", "SYMBOL", "SITE"}));
  f.Choose("mnColorSymbol");
  EXPECT_EQ(static_cast<QLabel*>(f.Control(ControlId::lbList))->text(), "FIELD for COLOR/SYMBOL");
  // Row 1 is CODE in the field list checked above; its five values appear in ListBoxSelec.
  ClickRow(fields, 1);
  QListWidget* values = f.List(ControlId::ListBoxSelec);
  EXPECT_FALSE(values->isHidden());
  EXPECT_EQ(values->count(), 5);
  ExpectNoOverlap(f);

  f.Choose("mnSelectSeries");
  // Row 2 is ROCK. Selecting by field uses the list with ticks, ChkListSelec, and the plain list
  // of values from the colour and symbol step must go away.
  ClickRow(fields, 2);
  QListWidget* rocks = f.List(ControlId::ChkListSelec);
  ASSERT_FALSE(rocks->isHidden());
  EXPECT_TRUE(values->isHidden());
  ASSERT_EQ(rocks->count(), 5);
  ClickRow(rocks, Row(rocks, "BASALT."));
  EXPECT_EQ(rocks->item(Row(rocks, "BASALT."))->checkState(), Qt::Checked);
  // The tick on the screen and the one in the model are checked apart, as Qt could set the first
  // without the shell hearing of it.
  EXPECT_TRUE(f.model()[ControlId::ChkListSelec].ticks[Row(rocks, "BASALT.")]);
  ExpectMirrors(f);
  ExpectNoOverlap(f);

  QListWidget* xs = f.List(ControlId::ListBoxX);
  QListWidget* ys = f.List(ControlId::ListBoxY);
  ClickRow(xs, Row(xs, "SiO2"));
  ClickRow(ys, Row(ys, "K2O"));
  ClickWidget(f.Control(ControlId::btnDraw));
  EXPECT_TRUE(f.windows().SymCol().isVisible());
  EXPECT_GT(ColouredPixels(f.frontEnd().Legend().image()), 100);
}

TEST(QtWindows, ImportEditorPastesTablesAndOpensThemInListMode) {
  // The folder starts without any file, so all that is opened later has to come from the two
  // tables pasted in the editor.
  AppFixture f({});
  // Two tables from a spreadsheet, with a character Windows-1252 has (é) and one it
  // has not (the Greek Omega).
  const QString list = QString::fromUtf8(
      "_Pasted list\n.NAME\t.ROCK\t.SITE\nA1\tbasalté\tN\nA2\tΩ\tS\n");
  // The data has one number with a decimal comma, 50,1, and one with a point, 72.2. The test looks
  // at the headings read from this table, not at the numbers.
  const QString data = QString::fromUtf8(
      "_Pasted data\n.NAME\t.ROCK\tSiO2\tMgO\tBa\nA1\tb\t50,1\t7\t200\nA2\tr\t72.2\t0.3\t900\n");
  f.WhenModal(&f.windows().Edit(), [&] {
    // With list files the editor offers separate buttons for the list and the data table; the
    // button for a combined file, btnSavLXY, belongs to the single file mode.
    EXPECT_TRUE(f.Control(ControlId::btnSavLXY)->isHidden());
    EXPECT_FALSE(f.Control(ControlId::btnSavLis)->isHidden());
    EXPECT_FALSE(f.Control(ControlId::btnSavDat)->isHidden());
    EXPECT_TRUE(f.Control(ControlId::btnSavX)->isHidden());
    auto* memo = static_cast<QPlainTextEdit*>(f.Control(ControlId::Memo));
    QGuiApplication::clipboard()->setText(list);
    ClickWidget(f.Control(ControlId::btnPaste));
    EXPECT_TRUE(memo->toPlainText().startsWith("_Pasted list\n.NAME\t.ROCK"));
    // The text has four lines, each closed by a line feed. The last line feed must not add a
    // fifth, empty item.
    EXPECT_EQ(f.model()[ControlId::Memo].items.size(), 4u);
    // Both tables pass through the one memo, so the list has to be saved before the second is
    // pasted.
    ClickWidget(f.Control(ControlId::btnSavLis));
    QGuiApplication::clipboard()->setText(data);
    ClickWidget(f.Control(ControlId::btnPaste));
    ClickWidget(f.Control(ControlId::btnSavDat));
    ClickWidget(f.Control(ControlId::BitBtnOK));
  });
  f.Choose("mnListFiles");
  EXPECT_FALSE(f.windows().Edit().isVisible());
  // On disk the lines end in CR LF, é is the single byte E9, the Omega without a Windows-1252 code
  // has become a question mark, and a line holding just the byte A7, the section sign, closes the
  // file.
  EXPECT_EQ(ReadFile(f.folder() + "/_colsym.txt"),
            QByteArray("_Pasted list\r\n.NAME\t.ROCK\t.SITE\r\nA1\tbasalt\xe9\tN\r\n"
                       "A2\t?\tS\r\n\xa7\r\n"));
  EXPECT_TRUE(ReadFile(f.folder() + "/_xy.txt").endsWith("\xa7\r\n"));
  EXPECT_EQ(f.messages.size(), 1) << f.messages.join("|").toStdString();
  EXPECT_TRUE(f.Action("mnDiagrams")->isVisible());
  f.Choose("mnXY");
  // The leading dot sorts the columns: .NAME, .ROCK and .SITE of the list file become fields
  // without their dot, while SiO2, MgO and Ba of the data file, which have none, are offered as
  // elements.
  EXPECT_EQ(AppFixture::Rows(f.List(ControlId::ListBoxField)), QStringList({"NAME", "ROCK", "SITE"}));
  EXPECT_EQ(AppFixture::Rows(f.List(ControlId::ListBoxX)), QStringList({"SiO2", "MgO", "Ba"}));
  ExpectMirrors(f);
}

TEST(QtWindows, TextTypedInTheEditorIsSavedAndTheCloseBoxOpensTheFiles) {
  AppFixture f({});
  f.WhenModal(&f.windows().Edit(), [&] {
    auto* memo = static_cast<QPlainTextEdit*>(f.Control(ControlId::Memo));
    memo->setFocus();
    for (QChar c : QString::fromUtf8(".N\tSiO2\nx\t1€")) {
      // Each character becomes a key press. The memo acts on the key for a line break, so Return
      // carries no text; a tab has its own key and its text, and other characters travel as text
      // with key code 0.
      QKeyEvent press(QEvent::KeyPress, c == '\n' ? Qt::Key_Return : (c == '\t' ? Qt::Key_Tab : 0),
                      Qt::NoModifier, c == '\n' ? QString() : QString(c));
      QApplication::sendEvent(memo, &press);
    }
    // The Euro sign is the single byte 80 in Windows-1252. The model must already hold it in this
    // form while the typing goes on, before anything is saved.
    EXPECT_EQ(f.model()[ControlId::Memo].items,
              (std::vector<std::string>{".N\tSiO2", "x\t1\x80"}));
    // Saving is a step of its own: the file is written by this button, and closing the window then
    // opens what is on the disk.
    ClickWidget(f.Control(ControlId::btnSavLXY));
    f.windows().Edit().close();  // the close box, not OK
  });
  f.Choose("mnSingleFile");
  EXPECT_FALSE(f.windows().Edit().isVisible());
  EXPECT_EQ(ReadFile(f.folder() + "/_xy.txt"), QByteArray(".N\tSiO2\r\nx\t1\x80\r\n\xa7\r\n"));
  // The file has one FIELD only, so the FIELDS list waits for a diagram command.
  EXPECT_TRUE(f.Action("mnDiagrams")->isVisible());
  EXPECT_EQ(f.messages.size(), 1) << f.messages.join("|").toStdString();
}

TEST(QtWindows, AFileThatIsNotThereIsARealMessageBox) {
  AppFixture f({});
  f.WhenModal(&f.windows().Edit(), [&] { ClickWidget(f.Control(ControlId::BitBtnOK)); });
  f.Choose("mnSeparateFiles");
  // The credit comes first, then one message for each of the two files that are missing: 1 + 2 =
  // 3. The ASSERT guards the indexing below.
  ASSERT_EQ(f.messages.size(), 3) << f.messages.join("|").toStdString();
  EXPECT_EQ(f.messages[1], "??? File Currently Open ???");
  EXPECT_EQ(f.messages[2], "??? File Currently Open ???");
  EXPECT_FALSE(f.Action("mnDiagrams")->isVisible());
  // After the failed opening the windows must still agree with the model, not stay half way in a
  // new state.
  ExpectMirrors(f);
}

TEST(QtWindows, OutputOptionsAreAModalDialogAndSaveWritesPages) {
  AppFixture f(kExample);
  f.Choose("mnTest");
  f.Choose("mnXY");
  TOutputForm& options = f.windows().Output();
  f.WhenModal(&options, [&] {
    ExpectMirrors(f);
    EXPECT_EQ(f.model()[ControlId::rgpDiagramSize].selected, 1);  // "1 Diagram, 90 x 90 mm"
    EXPECT_TRUE(f.Control(ControlId::cbPsLabels)->isHidden());
    EXPECT_FALSE(f.Control(ControlId::cbPsGreyScale)->isHidden());
    // The button ending in _3 is the fourth choice, index 3 in the model. Its effect shows further
    // down, where the save button counts up to 6.
    ClickWidget(f.Control(ControlId::rgpDiagramSize)->findChild<QRadioButton*>("rgpDiagramSize_3"));
    ClickWidget(f.Control(ControlId::cbPsGreyScale));
    TypeInto(f.Control(ControlId::edX), "_a");
    EXPECT_EQ(f.model()[ControlId::rgpDiagramSize].selected, 3);
    EXPECT_TRUE(f.model()[ControlId::cbPsGreyScale].checked);
    EXPECT_EQ(f.model()[ControlId::edX].text, "_a");
    // OK has to be pressed inside the lambda, since the menu choice below does not return while
    // the dialog is open.
    ClickWidget(f.Control(ControlId::btnOK));
  });
  f.Choose("mnOutputSelections");
  EXPECT_FALSE(options.isVisible());
  EXPECT_EQ(f.model().windows[static_cast<std::size_t>(WindowId::TOutputForm)].visible, false);
  QListWidget* xs = f.List(ControlId::ListBoxX);
  QListWidget* ys = f.List(ControlId::ListBoxY);
  ClickRow(xs, Row(xs, "SiO2"));
  ClickRow(ys, Row(ys, "MgO"));
  ClickWidget(f.Control(ControlId::btnDraw));
  auto* save = static_cast<QPushButton*>(f.Control(ControlId::btnSav));
  // The caption names the place on the page the next save will fill. After one save and a new
  // drawing it moves from 1/6 to 2/6.
  EXPECT_EQ(save->text(), "SAVE 1/6");
  ClickWidget(save);
  // A drawing can be saved once: the button goes away and comes back with the next DRAW.
  EXPECT_TRUE(save->isHidden());
  ClickWidget(f.Control(ControlId::btnDraw));
  EXPECT_EQ(save->text(), "SAVE 2/6");
  EXPECT_FALSE(f.Control(ControlId::btnSavNew)->isHidden());
  const QStringList pages = QDir(f.folder() + "/PS").entryList(QDir::Files);
  // The second drawing was not saved, so there is a single page. Its name takes Si and Mg from the
  // elements chosen, SiO2 and MgO.
  EXPECT_EQ(pages, QStringList({"01SiMg.ps"}));
  ExpectMirrors(f);
}

TEST(QtWindows, ACalculationShowsItsResultFileInTheEditorWindow) {
  AppFixture f({});
  ASSERT_TRUE(QFile::copy(GEODRAW_RESOURCE_DIR "/_xy.sav", f.folder() + "/_xy.txt"));
  f.WhenModal(&f.windows().Edit(), [&] { ClickWidget(f.Control(ControlId::BitBtnOK)); });
  f.Choose("mnSingleFile");
  ASSERT_TRUE(f.Action("mnClay")->isVisible());
  TEditForm& editor = f.windows().Edit();
  // The editor window is used a second time, now to show a result. Opening it again needs a
  // WhenModal of its own.
  f.WhenModal(&editor, [&] {
    // Only the end of the title is compared, so it may have a folder in front of the file name.
    EXPECT_TRUE(editor.windowTitle().endsWith("ARGILE.TXT")) << editor.windowTitle().toStdString();
    // While a result is shown there is nothing to import, so the paste button is hidden.
    EXPECT_TRUE(f.Control(ControlId::btnPaste)->isHidden());
    auto* memo = static_cast<QPlainTextEdit*>(f.Control(ControlId::Memo));
    EXPECT_GT(memo->blockCount(), 10);
    ExpectMirrors(f);
    ClickWidget(f.Control(ControlId::BitBtnOK));
  });
  f.Choose("mnClay");
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(f.shell().Modal(), ModalState::None);
}

TEST(QtWindows, QuitWritesTheEnvironmentAndClosesTheMainWindow) {
  AppFixture f(kExample);
  f.Choose("mnTest");
  f.Choose("mnQuit");
  EXPECT_FALSE(f.windows().Main().isVisible());
  // The file is read after quitting, because that is when it is written. LIS names the list file
  // mnTest had opened, the same name as in the title of the main window.
  EXPECT_TRUE(ReadFile(f.folder() + "/_log.txt").startsWith("RES=530\r\nLIS=_colsym.sav\r\n"));
}

// A control name means the widget of the open modal window before the others': with a
// second OK named BitBtnOK, the one pressed is the OK of the window that is open.
TEST(QtWindows, ANameMeansTheWidgetOfTheOpenModalWindowFirst) {
  AppFixture f(kExample);
  f.Choose("mnTest");
  f.Choose("mnXY");
  // The name is changed in the model alone; the object name of the widget stays. The lookup
  // therefore has to go by the names in the model for the dialog's button to be found below.
  f.shell().State().model[ControlId::btnOK].name = "BitBtnOK";
  // With no modal window open, the shared name still means the editor's own button.
  EXPECT_EQ(f.windows().Widget("BitBtnOK"), f.Control(ControlId::BitBtnOK));
  EXPECT_EQ(f.windows().Widget("ListBoxX"), f.Control(ControlId::ListBoxX));
  EXPECT_EQ(f.windows().Widget("NoSuchControl"), nullptr);
  TOutputForm& options = f.windows().Output();
  f.WhenModal(&options, [&] {
    QWidget* ok = f.windows().Widget("BitBtnOK");
    EXPECT_EQ(ok, f.Control(ControlId::btnOK));
    ClickWidget(ok);
  });
  f.Choose("mnOutputSelections");
  EXPECT_FALSE(options.isVisible());
  EXPECT_EQ(f.shell().Modal(), ModalState::None);
}

// Runs `inside` on the next file dialog to open (the call that opens it follows).
void WhenFileDialog(std::function<void(QFileDialog&)> inside) {
  // The timer is on the heap because this function returns before the dialog exists. It then fires
  // from the event loop the dialog runs while it is open.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, inside] {
    // While there is no modal window, or it is of another class, the cast gives null and the timer
    // tries again at the next tick.
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    // The timer stops before the callback runs, as clicks inside may process events and would
    // otherwise start the callback a second time.
    poll->stop();
    // We are inside the timer's own signal here. Deleting it at once would destroy this lambda and
    // the callback it holds while they are still in use, so deletion waits for the event loop.
    poll->deleteLater();
    inside(*dialog);
  });
  poll->start(5);
}

// Presses the Open or Save button of a file dialog, as the user does.
void PressAccept(QFileDialog& dialog) {
  auto* box = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(box, nullptr);
  for (QAbstractButton* button : box->buttons()) {
    // Open and Save both have the accept role, so the search works for either dialog and does not
    // depend on the caption.
    if (box->buttonRole(button) != QDialogButtonBox::AcceptRole) continue;
    EXPECT_TRUE(button->isEnabled());
    ClickWidget(button);
    return;
  }
  ADD_FAILURE() << "no Open or Save button";
  // Without a button to press the dialog is closed by hand, so that the call waiting for it
  // returns and the test fails instead of hanging.
  dialog.reject();
}

// The shell's file dialogs are Qt's own, modal: the path chosen comes back in the file
// system's encoding, a cancelled dialog gives nothing.
TEST(QtFileDialog, AnswersThePathChosenOrNothingWhenCancelled) {
  // Qt needs its application object before the first widget is made. This test has no AppFixture
  // and asks for it directly.
  testing::App();
  QtFrontEnd frontEnd;
  QTemporaryDir dir;
  const QString data = dir.path() + "/north.txt";
  QFile file(data);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("_NORTH\r\n");
  file.close();
  // The path is kept as the file system's bytes, the form in which the front end takes and returns
  // it.
  const std::string dataPath = QFile::encodeName(data).toStdString();
  const FileDialogRequest open{
      FileDialogKind::Open, "Open a data file", {{"Data files", {"*.txt", "*.sav"}}, {"Every file", {}}}, dataPath};
  WhenFileDialog([&](QFileDialog& d) {
    EXPECT_EQ(d.objectName(), "FileDialog");
    EXPECT_EQ(d.windowTitle(), "Open a data file");
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile);
    // The patterns of a type are joined by blanks, and a type with no pattern, as "Every file"
    // here, becomes (*).
    EXPECT_EQ(d.nameFilters(), QStringList({"Data files (*.txt *.sav)", "Every file (*)"}));
    EXPECT_EQ(d.directory().absolutePath(), QDir(dir.path()).absolutePath());
    // Nothing is typed: the path in the request has already selected north.txt, so pressing Open
    // gives back the same path.
    PressAccept(d);
  });
  EXPECT_EQ(frontEnd.AskFileName(open), dataPath);

  WhenFileDialog([](QFileDialog& d) { d.reject(); });
  EXPECT_EQ(frontEnd.AskFileName(open), std::nullopt);

  // Saving under a name proposed in the folder; the title is Windows-1252 text.
  const std::string pagePath = QFile::encodeName(dir.path() + "/01SiMg.ps").toStdString();
  // The page does not exist yet, so the dialog has no reason to ask about overwriting before it
  // returns. The byte E9 of the title must arrive as the character U+00E9.
  const FileDialogRequest save{FileDialogKind::Save, "Page \xE9", {{"PostScript pages", {"*.ps"}}}, pagePath};
  WhenFileDialog([](QFileDialog& d) {
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(d.windowTitle(), QString("Page ") + QChar(0xE9));
    PressAccept(d);
  });
  EXPECT_EQ(frontEnd.AskFileName(save), pagePath);
}


// The pointer over a drawn point shows its sample in a tooltip, a click keeps it in the
// status line, and File > Export Diagram... asks for the file, then the options, and
// writes the figure with its notes.
TEST(QtWindows, TheDiagramNamesTheSampleUnderThePointerAndExportsAsAFigure) {
  AppFixture f(kExample);
  f.Choose("mnTest");
  f.Choose("mnXY");
  QListWidget* xs = f.List(ControlId::ListBoxX);
  QListWidget* ys = f.List(ControlId::ListBoxY);
  ClickRow(xs, Row(xs, "SiO2"));
  ClickRow(ys, Row(ys, "MgO"));
  ClickWidget(f.Control(ControlId::btnDraw));
  // A copy taken before exporting is compared at the end, to show that neither the two exports nor
  // the cancelled one raised a message.
  const QStringList messagesBefore = f.messages;

  QLabel* image = f.windows().Image().Image();
  QLabel* status = f.windows().Image().Status();
  EXPECT_TRUE(status->isHidden());
  // A drawn point: the first pixel, row by row, that names a sample.
  QPoint point(-1, -1);
  // The break leaves the inner loop alone; the test on point.x() in the outer condition ends the
  // search once a point has been found.
  for (int y = 0; y < image->height() && point.x() < 0; ++y)
    for (int x = 0; x < image->width(); ++x)
      if (f.shell().Identify(x, y)) {
        point = QPoint(x + 2, y + 2);  // inside the reach, not on its edge
        break;
      }
  ASSERT_GE(point.x(), 0) << "no point is drawn";
  // The sample is looked up again at the shifted point, since where drawn points lie close
  // together it need not be the one found by the scan.
  const std::optional<SampleIdentity> sample = f.shell().Identify(point.x(), point.y());
  ASSERT_TRUE(sample);
  ASSERT_FALSE(sample->label.empty());

  // The help event is sent by hand, which saves waiting for the pointer to rest. It carries the
  // position both in the image and on the screen.
  QHelpEvent over(QEvent::ToolTip, point, image->mapToGlobal(point));
  QApplication::sendEvent(image, &over);
  ASSERT_TRUE(QToolTip::isVisible());
  // The tooltip gives the label, each FIELD and each value drawn, one a line.
  const QString tip = QToolTip::text();
  EXPECT_TRUE(tip.contains(Q(sample->label))) << tip.toStdString();
  for (const NamedText& v : sample->values) {
    EXPECT_TRUE(tip.contains(Q(v.name))) << v.name;
    EXPECT_TRUE(tip.contains(Q(v.value))) << v.value;
  }
  for (const NamedText& field : sample->fields) EXPECT_TRUE(tip.contains(Q(field.value))) << field.value;
  // Nothing under the pointer in the window's corner: no tooltip.
  QHelpEvent corner(QEvent::ToolTip, QPoint(1, 1), image->mapToGlobal(QPoint(1, 1)));
  QApplication::sendEvent(image, &corner);
  // A tooltip hides after a short delay, as everywhere in Qt.
  QEventLoop wait;
  // Running an event loop for 600 ms lets the tooltip's own timer fire; simply sleeping would keep
  // it on the screen.
  QTimer::singleShot(600, &wait, &QEventLoop::quit);
  wait.exec();
  EXPECT_FALSE(QToolTip::isVisible());

  testing::ClickAt(image, point);
  EXPECT_FALSE(status->isHidden());
  EXPECT_EQ(status->text(), Q(IdentityLine(*sample)));
  // A click between points leaves the line as it is.
  testing::ClickAt(image, QPoint(1, 1));
  EXPECT_EQ(status->text(), Q(IdentityLine(*sample)));

  // Export: a name typed without extension takes that of the first type, PDF; the
  // options window shows no resolution for it.
  ASSERT_TRUE(f.Action("mnExportDiagram")->isEnabled());
  // The export opens two windows in turn, so both callbacks are set before the menu choice. The
  // one for the options window waits while the file dialog is open.
  WhenFileDialog([&](QFileDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Export Diagram");
    auto* name = d.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    TypeInto(name, "figure");
    PressAccept(d);
  });
  f.WhenModal(&f.windows().Export(), [&] {
    EXPECT_EQ(static_cast<QLabel*>(f.Control(ControlId::lbExportFile))->text(), "figure.pdf");
    EXPECT_EQ(static_cast<QLineEdit*>(f.Control(ControlId::edExportWidth))->text(), "85");
    EXPECT_TRUE(f.Control(ControlId::edExportDpi)->isHidden());
    ClickWidget(f.Control(ControlId::btnExportOK));
  });
  f.Choose("mnExportDiagram");
  EXPECT_EQ(f.shell().Modal(), ModalState::None);
  EXPECT_TRUE(ReadFile(f.folder() + "/figure.pdf").startsWith("%PDF-"));
  // The notes take the whole name of the figure with .txt added, so figure.pdf gives
  // figure.pdf.txt.
  EXPECT_TRUE(ReadFile(f.folder() + "/figure.pdf.txt").startsWith("Figure notes of Drawing Tools for Geochemical Data\r\n"));

  // A PNG 40 mm wide at 150 dpi: 236 pixels across.
  WhenFileDialog([&](QFileDialog& d) {
    // Here the name brings its own extension, and it is kept. For a pixel format the options
    // window shows the resolution, which was hidden for the PDF.
    d.selectFile(f.folder() + "/figure.png");
    PressAccept(d);
  });
  f.WhenModal(&f.windows().Export(), [&] {
    EXPECT_FALSE(f.Control(ControlId::edExportDpi)->isHidden());
    EXPECT_EQ(static_cast<QLineEdit*>(f.Control(ControlId::edExportDpi))->text(), "300");
    TypeInto(f.Control(ControlId::edExportWidth), "40");
    TypeInto(f.Control(ControlId::edExportDpi), "150");
    ClickWidget(f.Control(ControlId::btnExportOK));
  });
  f.Choose("mnExportDiagram");
  // An inch is 25.4 mm: 40 / 25.4 x 150 = 236.2, which gives 236 whole pixels.
  EXPECT_EQ(QImage(f.folder() + "/figure.png").width(), 236);

  // Cancel writes nothing.
  WhenFileDialog([&](QFileDialog& d) {
    d.selectFile(f.folder() + "/other.svg");
    PressAccept(d);
  });
  f.WhenModal(&f.windows().Export(), [&] { ClickWidget(f.Control(ControlId::btnExportCancel)); });
  f.Choose("mnExportDiagram");
  // The file had already been chosen when Cancel was pressed in the options, so nothing may be
  // created before those are accepted.
  EXPECT_FALSE(QFile::exists(f.folder() + "/other.svg"));
  EXPECT_FALSE(f.windows().Export().isVisible());
  EXPECT_EQ(f.messages, messagesBefore) << f.messages.join("|").toStdString();
}

}  // namespace
}  // namespace geo

namespace geo {
namespace {

using namespace geo::testing;

// More than 800 samples: the Diagram window's status line says how many were drawn, and
// the "Draw every sample" box of the output options draws them all.
TEST(QtWindows, TheStatusLineTellsOfSamplesLeftOutAndDrawEverySampleDrawsThem) {
  AppFixture f({"_korvel.ps", "_korvelgrey.ps"});
  {
    // The inner block ends the life of the QFile, which closes it and writes out its buffer before
    // the shell reads the data.
    QFile data(f.folder() + "/_xy.txt");
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write("_MANY\r\n.SAMPLE\t.ROCK\tSiO2\tMgO\r\n");
    // Sample 1 gets 41 and 2, sample 30 gets 40 and 1. The pairs repeat every 30 samples, so the
    // 900 share 30 positions and the count in the status line is one of samples, not of places on
    // the diagram.
    for (int i = 1; i <= 900; ++i)
      data.write(QStringLiteral("S%1\tBASALT\t%2\t%3\r\n").arg(i).arg(40 + i % 30).arg(1 + i % 10).toLatin1());
    // The closing line with the byte A7 is the same one the editor writes at the end of the files
    // it saves.
    data.write("\xa7\r\n");
  }
  f.WhenModal(&f.windows().Edit(), [&] { ClickWidget(f.Control(ControlId::BitBtnOK)); });
  f.Choose("mnSingleFile");
  f.Choose("mnXY");
  QListWidget* xs = f.List(ControlId::ListBoxX);
  QListWidget* ys = f.List(ControlId::ListBoxY);
  // SAMPLE and ROCK have a leading dot and are fields, so the element lists start with SiO2 in row
  // 0 and MgO in row 1.
  ClickRow(xs, 0);
  ClickRow(ys, 1);
  ClickWidget(f.Control(ControlId::btnDraw));
  QLabel* status = f.windows().Image().Status();
  EXPECT_FALSE(status->isHidden());
  EXPECT_EQ(status->text(), "800 of 900 samples drawn");
  // With this variable set to a folder, pictures of the two windows are kept there; without it the
  // test leaves none behind.
  const QByteArray keep = qgetenv("GEODRAW_TEST_IMAGE_DIR");
  if (!keep.isEmpty()) f.windows().Image().grab().save(QString::fromLocal8Bit(keep) + "/status_line.png");

  TOutputForm& options = f.windows().Output();
  f.WhenModal(&options, [&] {
    auto* every = qobject_cast<QCheckBox*>(f.Control(ControlId::cbPsAllSamples));
    ASSERT_NE(every, nullptr);
    EXPECT_FALSE(every->isHidden());
    EXPECT_EQ(every->text(), "Draw every sample");
    EXPECT_FALSE(every->isChecked());
    if (!keep.isEmpty()) options.grab().save(QString::fromLocal8Bit(keep) + "/output_options.png");
    ClickWidget(every);
    EXPECT_TRUE(f.model()[ControlId::cbPsAllSamples].checked);
    ClickWidget(f.Control(ControlId::btnOK));
  });
  f.Choose("mnOutputSelections");
  // The new option takes effect with the next drawing, so DRAW has to be pressed again before the
  // count is checked.
  ClickWidget(f.Control(ControlId::btnDraw));
  // With no sample left out the line has nothing to tell and is hidden again.
  EXPECT_TRUE(status->isHidden());
  EXPECT_EQ(f.shell().State().shell.pointCount, 900u);
}

}  // namespace
}  // namespace geo
