// The options of the CIPW norm as a real modal dialog on the offscreen platform: its named
// widgets mirror the shell, the user's clicks and typing reach it, a ratio it cannot use
// is a message box over the dialog, OK shows the result file, Escape cancels.
//
// With GEODRAW_SCREENSHOTS set to a folder, the dialog as it opens is saved there as
// 13_cipw_options.png (the README's picture).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>

#include "app/u_cipw.h"
#include "app/u_edit.h"
#include "qt_app_fixture.h"
#include "shell/session.h"

namespace geo {
namespace {

using testing::AppFixture;
using testing::ReadFile;
using testing::ClickWidget;
using testing::TypeInto;

// Runs the CIPW dialog twice through its menu item, once to a result file and once to a cancel.
// Choose returns only when the modal windows it opens are closed, so what happens inside them is
// registered beforehand with WhenModal and runs from a timer during that call. ExpectDialogMirrors
// compares the widgets with the shell's model before and after the user's changes, and the
// expectations after each Choose look at the messages, the file and the modal state left behind.
QString Q(const std::string& s) { return FromCp1252(s); }

// Every control of the dialog shows what the model says.
void ExpectDialogMirrors(AppFixture& f) {
  for (const Control& c : f.model().controls) {
    if (c.window != WindowId::TCipwForm) continue;
    SCOPED_TRACE(c.name);
    QWidget* w = f.Control(c.id);
    // A failed ASSERT leaves only this helper, not the calling test; here it prevents the null
    // widget from being used below.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QString::fromLatin1(c.name));
    EXPECT_EQ(w->window(), &f.windows().Cipw());
    EXPECT_EQ(w->isEnabled(), c.enabled);
    // isHidden tells the widget's own state, while isVisible would also depend on its parents
    // being shown.
    EXPECT_EQ(!w->isHidden(), c.visible);
    switch (c.kind) {
      case ControlKind::Button: EXPECT_EQ(static_cast<QPushButton*>(w)->text(), Q(c.caption)); break;
      case ControlKind::Label: EXPECT_EQ(static_cast<QLabel*>(w)->text(), Q(c.caption)); break;
      case ControlKind::CheckBox:
        EXPECT_EQ(static_cast<QCheckBox*>(w)->text(), Q(c.caption));
        EXPECT_EQ(static_cast<QCheckBox*>(w)->isChecked(), c.checked);
        break;
      case ControlKind::Edit: EXPECT_EQ(static_cast<QLineEdit*>(w)->text(), Q(c.text)); break;
      case ControlKind::RadioGroup: {
        EXPECT_EQ(static_cast<QGroupBox*>(w)->title(), Q(c.caption));
        const auto radios = w->findChildren<QRadioButton*>();
        // Stops before items is indexed past its end. The loop below also relies on the buttons
        // being found in the order of the items.
        ASSERT_EQ(radios.size(), static_cast<qsizetype>(c.items.size()));
        for (int i = 0; i < radios.size(); ++i) {
          EXPECT_EQ(radios[i]->text(), Q(c.items[static_cast<std::size_t>(i)]));
          EXPECT_EQ(radios[i]->isChecked(), i == c.selected);
        }
        break;
      }
      default: break;
    }
  }
}

// Items count from 0 and their number ends the object name, so item 4 is the fifth button, named
// with "_4". The result is null if the group has no such button.
QRadioButton* Radio(AppFixture& f, ControlId group, int item) {
  return f.Control(group)->findChild<QRadioButton*>(QString::fromLatin1(ControlName(group)) + "_" +
                                                     QString::number(item));
}

TEST(QtCipw, OptionsAreAModalDialogAndOKShowsTheResult) {
  // No resources are copied, so the folder has no data file when the shell starts; the next line
  // supplies it as _xy.txt.
  AppFixture f({});
  ASSERT_TRUE(QFile::copy(GEODRAW_FIXTURE_DIR "/shell_cipw.txt", f.folder() + "/_xy.txt"));
  // Opening the data file shows the editor, which would block Choose until it is closed, so the
  // click on OK has to be arranged first.
  f.WhenModal(&f.windows().Edit(), [&] { ClickWidget(f.Control(ControlId::BitBtnOK)); });
  f.Choose("mnSingleFile");
  QAction* item = f.Action("mnCipw");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isVisible());
  EXPECT_EQ(item->text(), "CIPW Norm");
  // Beside the mineral calculations in the Conversion menu.
  const auto actions = f.windows().Main().findChild<QMenu*>("mnConversion")->actions();
  ASSERT_GE(actions.size(), 2);
  EXPECT_EQ(actions.back(), item);

  TCipwForm& options = f.windows().Cipw();
  TEditForm& editor = f.windows().Edit();
  auto* ratio = static_cast<QLineEdit*>(f.Control(ControlId::edCipwRatio));
  // The checks on the result run only if the editor opens. Without this flag the test could pass
  // over a result that was never shown.
  bool resultShown = false;
  // This callback and the one for the editor are both registered before the single Choose below.
  // Each waits for its own window to be the active modal one, so they run in the order the windows
  // open.
  f.WhenModal(&options, [&] {
    EXPECT_EQ(options.windowTitle(), "CIPW Norm");
    ExpectDialogMirrors(f);
    // Taken before the first click, so the picture shows the default options.
    if (const char* folder = std::getenv("GEODRAW_SCREENSHOTS"))
      options.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath("13_cipw_options.png"));
    // The ratio can be edited only with the fixed ratio chosen, so the radio button must be
    // clicked before anything is typed.
    EXPECT_FALSE(ratio->isEnabled());
    ClickWidget(Radio(f, ControlId::rgpCipwIron, 4));  // Fixed Fe2O3/FeO ratio
    EXPECT_TRUE(ratio->isEnabled());
    TypeInto(ratio, "-1");
    // The OK its name means while the dialog is open.
    QWidget* ok = f.windows().Widget("BitBtnOK");
    EXPECT_EQ(ok, f.Control(ControlId::cipwBitBtnOK));
    // The click returns after the message box is gone: the fixture's timer records its text and
    // accepts it. The message can therefore be read on the next line.
    ClickWidget(ok);
    EXPECT_EQ(f.messages.back(), "The Fe2O3/FeO ratio must be a number of 0 or more.");
    // A refused ratio keeps the dialog open and the shell in the same modal state, so the user can
    // correct it.
    EXPECT_TRUE(options.isVisible());
    EXPECT_EQ(f.shell().Modal(), ModalState::CipwOptions);
    TypeInto(ratio, "0.5");
    // The box starts checked, so one click leaves MnO out.
    ClickWidget(f.Control(ControlId::cbCipwMnO));
    ClickWidget(Radio(f, ControlId::rgpCipwScope, 1));
    EXPECT_EQ(f.model()[ControlId::edCipwRatio].text, "0.5");
    EXPECT_FALSE(f.model()[ControlId::cbCipwMnO].checked);
    EXPECT_EQ(f.model()[ControlId::rgpCipwScope].selected, 1);
    ExpectDialogMirrors(f);
    ClickWidget(ok);
  });
  f.WhenModal(&editor, [&] {
    resultShown = true;
    EXPECT_FALSE(options.isVisible());
    EXPECT_TRUE(editor.windowTitle().endsWith("DAT/CIPW.TXT")) << editor.windowTitle().toStdString();
    EXPECT_TRUE(f.Control(ControlId::btnPaste)->isHidden());
    // Blocks are the paragraphs of the text; a line break at its end adds an empty last one to the
    // count.
    EXPECT_EQ(static_cast<QPlainTextEdit*>(f.Control(ControlId::Memo))->blockCount(), 8);
    ClickWidget(f.Control(ControlId::BitBtnOK));
  });
  f.Choose("mnCipw");
  EXPECT_TRUE(resultShown);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(f.shell().Modal(), ModalState::None);
  // Read as raw bytes, so the \r\n line ends can be compared. A missing file gives an empty array
  // and fails the check below.
  const QByteArray result = ReadFile(f.folder() + "/DAT/CIPW.TXT");
  // The heading repeats the three choices made in the dialog: the ratio 0.5, scope item 1 and the
  // cleared MnO box.
  EXPECT_TRUE(result.startsWith("_CIPW norm of CIPW TEST SUITE: recalculated to 100 % without volatiles; iron "
                                "Fe2O3/FeO 0.5, samples with one iron oxide; MnO left out\r\n"))
      << result.left(200).toStdString();
  // back() needs a list that is not empty, so this stops the test first.
  ASSERT_FALSE(f.messages.isEmpty());
  EXPECT_TRUE(f.messages.back().startsWith("CIPW norm of 5 samples: 4 computed, 1 without a norm.\n"))
      << f.messages.back().toStdString();

  // The options come back as accepted; Escape closes them and runs nothing.
  ASSERT_TRUE(QFile::remove(f.folder() + "/DAT/CIPW.TXT"));
  f.WhenModal(&options, [&] {
    EXPECT_TRUE(Radio(f, ControlId::rgpCipwIron, 4)->isChecked());
    EXPECT_EQ(ratio->text(), "0.5");
    EXPECT_FALSE(static_cast<QCheckBox*>(f.Control(ControlId::cbCipwMnO))->isChecked());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the dialog itself, whose own key handling turns Escape into a cancel, whichever
    // control has the focus.
    QApplication::sendEvent(&options, &escape);
  });
  f.Choose("mnCipw");
  EXPECT_FALSE(options.isVisible());
  EXPECT_EQ(f.shell().Modal(), ModalState::None);
  EXPECT_FALSE(QFile::exists(f.folder() + "/DAT/CIPW.TXT"));
}

}  // namespace
}  // namespace geo
