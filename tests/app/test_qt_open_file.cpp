// The files the desktop gives the program (geodraw FILE..., a double click, a drop on the
// icon) in the real windows: a table opens the column chooser, a data file opens as a
// single file, and what is left or refused is said in a message box.
#include <QFile>

#include "app/u_import.h"
#include "qt_app_fixture.h"

namespace geo {
namespace {

using testing::AppFixture;
using testing::ClickWidget;

TEST(QtOpenFile, ATableOpensTheChooserAndTheOthersAreNamed) {
  AppFixture f({"_spiders.txt"});
  ASSERT_TRUE(QFile::copy(GEODRAW_FIXTURE_DIR "/import_footer.csv", f.folder() + "/footer.csv"));
  ASSERT_TRUE(QFile::copy(GEODRAW_FIXTURE_DIR "/shell_single.txt", f.folder() + "/lavas.sav"));
  TImportForm& chooser = f.windows().Import();
  bool seen = false;
  f.WhenModal(&chooser, [&] {
    seen = true;
    ClickWidget(f.Control(ControlId::BitBtnImportCancel));
  });
  const std::string folder = QFile::encodeName(f.folder()).toStdString();
  f.windows().OpenFile({folder + "/footer.csv", folder + "/lavas.sav"});
  EXPECT_TRUE(seen);
  EXPECT_FALSE(chooser.isVisible());
  ASSERT_FALSE(f.messages.isEmpty());
  EXPECT_EQ(f.messages.last(),
            "The program opens one file at a time; these were left: " + f.folder() + "/lavas.sav.");
}

TEST(QtOpenFile, ADataFileOpensAsASingleFileAndOtherFilesAreRefused) {
  AppFixture f({"_spiders.txt"});
  ASSERT_TRUE(QFile::copy(GEODRAW_FIXTURE_DIR "/shell_single.txt", f.folder() + "/lavas.sav"));
  const std::string folder = QFile::encodeName(f.folder()).toStdString();
  f.windows().OpenFile({folder + "/lavas.sav"});
  EXPECT_EQ(f.windows().Main().windowTitle(), "KORVEL lavas.sav");
  EXPECT_TRUE(f.Action("mnDiagrams")->isVisible());
  const qsizetype before = f.messages.size();
  f.windows().OpenFile({folder + "/notes.pdf"});
  ASSERT_EQ(f.messages.size(), before + 1);
  EXPECT_TRUE(f.messages.last().endsWith("notes.pdf is neither a data file of the program (.sav, or .txt beginning "
                                         "with its title line) nor a table (.csv, .tsv, .txt, .xlsx), and was not "
                                         "opened."))
      << f.messages.last().toStdString();
  EXPECT_EQ(f.windows().Main().windowTitle(), "KORVEL lavas.sav");
}

}  // namespace
}  // namespace geo
