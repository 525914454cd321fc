// The progress dialog of the real windows: a long opening and a conversion of a generated
// data set show their names and a bar that runs to its end, the windows are kept alive
// meanwhile, and the dialog goes when the command ends.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <algorithm>

#include "app/progress_dialog.h"
#include "app/u_edit.h"
#include "qt_app_fixture.h"
#include "shell/session.h"

namespace geo {
namespace {

using testing::AppFixture;
using testing::ClickWidget;

// A data file of `samples` lavas: two FIELDS and ten oxides.
QByteArray LargeDataFile(int samples) {
  QByteArray text = "_GENERATED LAVAS\r\n.SAMPLE\t.ROCK\tSiO2\tTiO2\tAl2O3\tFe2O3\tMnO\tMgO\tCaO\tNa2O\tK2O\tP2O5\r\n";
  const char* rocks[] = {"BASALT", "ANDESIT", "DACITE", "RHYOLIT"};
  for (int i = 0; i < samples; ++i) {
    const double silica = 48.0 + (i % 280) * 0.1;
    text += "L" + QByteArray::number(i) + "\t" + rocks[i % 4] + "\t" + QByteArray::number(silica, 'f', 2) +
            "\t0.8\t16.1\t" + QByteArray::number(12.0 - silica / 8.0, 'f', 2) + "\t0.15\t" +
            QByteArray::number(70.0 - silica, 'f', 2) + "\t8.2\t3.1\t" + QByteArray::number(silica / 30.0, 'f', 2) +
            "\t0.2\r\n";
  }
  return text + "\xA7\r\n";
}

// What the dialog showed while the work went on, seen through its own widgets.
struct Seen {
  QString label;
  std::vector<int> values;
  bool shownEachTime = true;
  bool timerRan = false;         // an event of the application was handled during the work
  bool timerRanDuringWork = false;
};

TEST(QtProgress, ALongOpeningAndAConversionShowTheirProgress) {
  AppFixture f({"_spiders.txt", "_korvel.ps", "_korvelgrey.ps"});
  {
    QFile data(f.folder() + "/_xy.txt");
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(LargeDataFile(60000));
  }
  // The dialog waits half a second before it shows; here it shows at once, so that the
  // test does not depend on the speed of the machine.
  QtWorkProgress& progress = f.frontEnd().Work();
  progress.SetShowDelay(0);
  QDialog* dialog = progress.Dialog();
  ASSERT_EQ(dialog->objectName(), "ProgressDialog");
  EXPECT_EQ(dialog->parentWidget(), &f.windows().Main());
  auto* bar = dialog->findChild<QProgressBar*>("ProgressBar");
  auto* label = dialog->findChild<QLabel*>("ProgressLabel");
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(dialog->isVisible());

  Seen seen;
  QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
    if (value < 0) return;  // the bar's own reset
    seen.values.push_back(value);
    seen.label = label->text();
    seen.shownEachTime = seen.shownEachTime && dialog->isVisible() && dialog->isModal();
    if (seen.timerRan && value < QtWorkProgress::kBarSteps) seen.timerRanDuringWork = true;
  });
  auto watch = [&](const char* work, const std::function<void()>& start) {
    SCOPED_TRACE(work);
    seen = Seen();
    QTimer::singleShot(0, dialog, [&] { seen.timerRan = true; });
    start();
    EXPECT_EQ(seen.label, work);
    ASSERT_GE(seen.values.size(), 5u);
    EXPECT_TRUE(std::is_sorted(seen.values.begin(), seen.values.end()));
    EXPECT_EQ(seen.values.back(), QtWorkProgress::kBarSteps);
    EXPECT_TRUE(seen.shownEachTime);
    EXPECT_TRUE(seen.timerRanDuringWork);
    EXPECT_FALSE(dialog->isVisible());  // gone with the command
  };

  watch("Opening _xy.txt", [&] {
    f.WhenModal(&f.windows().Edit(), [&] { ClickWidget(f.Control(ControlId::BitBtnOK)); });
    f.Choose("mnSingleFile");
  });
  ASSERT_EQ(f.shell().State().samples.count, 60000u);
  watch("Converting to OXY.txt", [&] { f.Choose("mnMetalToOxyde"); });
  EXPECT_TRUE(QFile::exists(f.folder() + "/DAT/OXY.txt"));
  EXPECT_EQ(f.messages.size(), 1) << f.messages.join("|").toStdString();  // the credit only
}

// Work done within half a second shows no dialog; work that goes on longer shows it until
// its event ends, and the next event's work counts its time from its own start.
TEST(QtProgress, OnlyWorkLongerThanHalfASecondShowsTheDialog) {
  testing::App();
  QtWorkProgress progress;
  QDialog* dialog = progress.Dialog();
  for (int i = 0; i <= 100; ++i) progress.Report("Quick", i / 100.0);
  EXPECT_FALSE(dialog->isVisible());
  progress.EndOfEvent();

  progress.Report("Slow", 0.0);
  // Started after the work's first report, so that the work's own clock is ahead of it.
  QElapsedTimer since;
  since.start();
  // The event loop runs until a timer's event past the delay, with no report meanwhile:
  // neither time nor the events of the loop show the dialog, only the next report does.
  QEventLoop wait;
  QTimer::singleShot(QtWorkProgress::kShowAfterMs + 50, Qt::PreciseTimer, &wait, &QEventLoop::quit);
  wait.exec();
  ASSERT_GT(since.elapsed(), QtWorkProgress::kShowAfterMs);
  EXPECT_FALSE(dialog->isVisible());  // nothing reported yet to show
  progress.Report("Slow", 0.5);
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->findChild<QLabel*>("ProgressLabel")->text(), "Slow");
  EXPECT_EQ(dialog->findChild<QProgressBar*>("ProgressBar")->value(), QtWorkProgress::kBarSteps / 2);
  progress.Report("Slow", 1.0);
  EXPECT_TRUE(dialog->isVisible());  // until the command is over
  progress.EndOfEvent();
  EXPECT_FALSE(dialog->isVisible());

  progress.Report("Next", 0.1);
  EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
}  // namespace geo
