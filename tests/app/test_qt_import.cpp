// The column chooser as a user meets it: a table dropped on the main window opens the
// chooser, a real modal dialog whose table shows the shell's rows and ticks; a row is
// chosen with the mouse, a tick taken off, a name typed, OK pressed; the header check
// report follows in the result window and the data set opens.
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QUrl>

#include "app/u_edit.h"
#include "app/u_import.h"
#include "qt_app_fixture.h"
#include "shell/session.h"

namespace geo {
namespace {

using testing::AppFixture;
using testing::ReadFile;
using testing::ClickAt;
using testing::ClickWidget;
using testing::TypeInto;

// Drops `path` on the main window as a file manager does, then runs the event loop until
// `done` holds (the import opens its dialogs once the drop is over).
void DropAndWait(AppFixture& f, const QString& path, const std::function<bool()>& done) {
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  TMainForm& main = f.windows().Main();
  const QPointF at(main.width() / 2.0, main.height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&main, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&main, &drop);
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(done());
}

TEST(QtImport, TheChooserShowsTheColumnsAndTheImportOpensTheDataSet) {
  AppFixture f({"_colsym.sav", "_xy.sav", "_spiders.txt"});
  ASSERT_TRUE(QFile::copy(GEODRAW_FIXTURE_DIR "/import_footer.csv", f.folder() + "/footer.csv"));
  TImportForm& chooser = f.windows().Import();
  bool chooserSeen = false, reportSeen = false;
  f.WhenModal(&chooser, [&] {
    chooserSeen = true;
    EXPECT_EQ(chooser.windowTitle(), "Import Table");
    // The classic plan: Whole data, ticked at first, unticked.
    ASSERT_TRUE(static_cast<QCheckBox*>(f.Control(ControlId::cbImportWholeData))->isChecked());
    ClickWidget(f.Control(ControlId::cbImportWholeData));
    auto* table = static_cast<QTreeWidget*>(f.Control(ControlId::tblImportColumns));
    ASSERT_EQ(table->topLevelItemCount(), 4);
    EXPECT_EQ(table->headerItem()->text(0), "Column");
    // Each row shows the cells of the shell's row, with its tick.
    const Control& rows = f.model()[ControlId::tblImportColumns];
    for (int r = 0; r < 4; ++r) {
      QTreeWidgetItem* item = table->topLevelItem(r);
      QStringList cells;
      for (int k = 0; k < table->columnCount(); ++k) cells << item->text(k);
      EXPECT_EQ(cells.join('\t'), FromCp1252(rows.items[static_cast<std::size_t>(r)]));
      EXPECT_EQ(item->checkState(0), Qt::Checked) << r;
    }
    EXPECT_EQ(table->topLevelItem(2)->text(2), "element 1");
    EXPECT_TRUE(f.Control(ControlId::lbxImportSheets)->isHidden());  // a text table has no sheets

    // The row of RB(PPM) chosen by a click shows its name in the edit; its tick taken off
    // makes it skipped.
    QTreeWidgetItem* rb = table->topLevelItem(3);
    ClickAt(table->viewport(), table->visualItemRect(rb).center());
    EXPECT_EQ(f.model()[ControlId::tblImportColumns].selected, 3);
    EXPECT_EQ(static_cast<QLineEdit*>(f.Control(ControlId::edColumnName))->text(), "Rb");
    rb->setCheckState(0, Qt::Unchecked);  // what the click on its tick box does
    EXPECT_FALSE(f.model()[ControlId::tblImportColumns].ticks[3]);
    EXPECT_EQ(table->topLevelItem(3)->text(2), "skipped");
    EXPECT_EQ(table->topLevelItem(3)->checkState(0), Qt::Unchecked);

    TypeInto(f.Control(ControlId::edImportName), "basalts.txt");
    EXPECT_EQ(f.model()[ControlId::edImportName].text, "basalts.txt");
    ClickWidget(f.Control(ControlId::BitBtnImportOK));
  });
  TEditForm& editor = f.windows().Edit();
  f.WhenModal(&editor, [&] {
    reportSeen = true;
    EXPECT_EQ(editor.windowTitle(), "basalts_check.txt");
    auto* memo = static_cast<QPlainTextEdit*>(f.Control(ControlId::Memo));
    EXPECT_TRUE(memo->toPlainText().contains("RB(PPM)")) << memo->toPlainText().toStdString();
    // The report is read, not typed into: Return changes nothing, and nothing is recorded.
    EXPECT_TRUE(memo->isReadOnly());
    const QString report = memo->toPlainText();
    memo->setFocus();
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QApplication::sendEvent(memo, &key);
    }
    EXPECT_EQ(memo->toPlainText(), report);
    for (const std::string& line : f.shell().State().recording.History())
      EXPECT_NE(line.rfind("type Memo", 0), 0u) << line;
    ClickWidget(f.Control(ControlId::BitBtnOK));
  });
  DropAndWait(f, f.folder() + "/footer.csv", [&] { return reportSeen && !editor.isVisible(); });
  EXPECT_TRUE(chooserSeen);
  EXPECT_FALSE(chooser.isVisible());
  EXPECT_EQ(f.shell().Modal(), ModalState::None);
  EXPECT_EQ(ReadFile(f.folder() + "/basalts.txt"),
            QByteArray("_footer.csv\r\n.SAMPLE\t.ROCK\tSiO2\t\r\nF-1\tBASALT\t49.9\t\r\nF-2\tBASALT\t50.3\t\r\n\xa7\r\n"));
  EXPECT_TRUE(QFile::exists(f.folder() + "/basalts_check.txt"));
  EXPECT_EQ(f.windows().Main().windowTitle(), "_footer.csv");
  EXPECT_TRUE(f.Action("mnDiagrams")->isVisible());
  EXPECT_TRUE(f.messages.size() == 1) << f.messages.join("|").toStdString();  // the credit only
}

// Cancel writes nothing and leaves no dialog behind.
TEST(QtImport, CancelWritesNothing) {
  AppFixture f({"_colsym.sav", "_xy.sav", "_spiders.txt"});
  ASSERT_TRUE(QFile::copy(GEODRAW_FIXTURE_DIR "/import_footer.csv", f.folder() + "/footer.csv"));
  TImportForm& chooser = f.windows().Import();
  bool seen = false;
  f.WhenModal(&chooser, [&] {
    seen = true;
    ClickWidget(f.Control(ControlId::BitBtnImportCancel));
  });
  DropAndWait(f, f.folder() + "/footer.csv", [&] { return seen && !chooser.isVisible(); });
  EXPECT_EQ(f.shell().Modal(), ModalState::None);
  EXPECT_FALSE(QFile::exists(f.folder() + "/footer.txt"));
  EXPECT_FALSE(QFile::exists(f.folder() + "/footer_check.txt"));
}

// A GEOROC-shaped download in the real dialog with the classic plan: every column is
// proposed but the two latitudes, whose names would read as La; they stay in the table,
// unticked, with the reason. With GEODRAW_SCREENSHOTS set to a folder, the dialog is saved there as the
// README's picture of it.
TEST(QtImport, ALatitudeIsShownButNotProposed) {
  AppFixture f({"_colsym.sav", "_xy.sav", "_spiders.txt"});
  ASSERT_TRUE(QFile::copy(GEODRAW_FIXTURE_DIR "/import_georoc.csv", f.folder() + "/GALAPAGOS_RIDGE.csv"));
  TImportForm& chooser = f.windows().Import();
  bool seen = false;
  f.WhenModal(&chooser, [&] {
    seen = true;
    // The dialog as it opens, with the whole-data plan, is the README's picture.
    if (const char* folder = std::getenv("GEODRAW_SCREENSHOTS"))
      chooser.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath("13_import_chooser.png"));
    ClickWidget(f.Control(ControlId::cbImportWholeData));  // the classic plan
    auto* table = static_cast<QTreeWidget*>(f.Control(ControlId::tblImportColumns));
    int latitudes = 0;
    for (int r = 0; r < table->topLevelItemCount(); ++r) {
      QTreeWidgetItem* item = table->topLevelItem(r);
      const bool latitude = item->text(0).startsWith("LATITUDE");
      latitudes += latitude;
      // Each row shows its box, ticked or not, for the mouse to tick.
      EXPECT_TRUE(item->data(0, Qt::CheckStateRole).isValid()) << item->text(0).toStdString();
      EXPECT_EQ(item->checkState(0), latitude ? Qt::Unchecked : Qt::Checked) << item->text(0).toStdString();
      if (latitude) {
        EXPECT_TRUE(item->text(6).contains("would read as the element La")) << item->text(6).toStdString();
      }
    }
    EXPECT_EQ(latitudes, 2);
    ClickWidget(f.Control(ControlId::BitBtnImportCancel));
  });
  DropAndWait(f, f.folder() + "/GALAPAGOS_RIDGE.csv", [&] { return seen && !chooser.isVisible(); });
  EXPECT_FALSE(QFile::exists(f.folder() + "/GALAPAGOS_RIDGE.txt"));
}

}  // namespace
}  // namespace geo
