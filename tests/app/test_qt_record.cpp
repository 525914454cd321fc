// A session of the real windows recorded with File > "Record Session...", then replayed
// with geodraw-script in a fresh program folder: the same windows (dump and dump-all),
// the same diagram, the same messages and the same files, byte for byte.
#include <algorithm>
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <map>

#include "app/u_edit.h"
#include "app/u_output.h"
#include "qt_app_fixture.h"
#include "shell/script.h"
#include "shell/session.h"
#include "tools/command_run.h"

namespace geo {
namespace {

using testing::AppFixture;
using testing::ReadFile;
using testing::Row;
using testing::kExample;
using testing::ClickRow;
using testing::ClickWidget;
using testing::TypeInto;

// The next file dialog to open is answered with `path`, typed into its name box and
// accepted with its Save button, as a user does.
void AnswerNextFileDialog(const QString& path) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, path] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    poll->stop();
    poll->deleteLater();
    dialog->selectFile(path);
    auto* box = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* button : box->buttons()) {
      if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
        ClickWidget(button);
        return;
      }
    }
    ADD_FAILURE() << "no Save button";
    dialog->reject();
  });
  poll->start(5);
}

// Every file under `folder` by its path inside it, with its bytes.
std::map<QString, QByteArray> Files(const QString& folder) {
  std::map<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files[QDir(folder).relativeFilePath(path)] = ReadFile(path);
  }
  return files;
}

TEST(QtRecord, ASessionOfTheWindowsReplaysToTheSameStateAndFiles) {
  AppFixture f(kExample);
  QTemporaryDir elsewhere;
  const QString recordingPath = elsewhere.path() + "/session.gds";
  EXPECT_TRUE(f.Action("mnRecordSession")->isVisible());
  EXPECT_FALSE(f.Action("mnStopRecording")->isVisible());
  // The newer File commands come above Quit, which stays the last item.
  const auto fileItems = f.Action("mnFile")->menu()->actions();
  EXPECT_EQ(fileItems.back(), f.Action("mnQuit"));
  for (const char* item : {"mnRecordSession", "mnStopRecording"})
    EXPECT_NE(std::find(fileItems.begin(), fileItems.end() - 1, f.Action(item)), fileItems.end() - 1) << item;

  AnswerNextFileDialog(recordingPath);
  f.Choose("mnRecordSession");
  ASSERT_TRUE(QFile::exists(recordingPath));
  EXPECT_FALSE(f.Action("mnRecordSession")->isVisible());
  EXPECT_TRUE(f.Action("mnStopRecording")->isVisible());

  // A data set pasted from a spreadsheet into the import editor and opened.
  QGuiApplication::clipboard()->setText(FromCp1252(ReadFile(f.folder() + "/_xy.sav").toStdString()));
  f.WhenModal(&f.windows().Edit(), [&] {
    EXPECT_FALSE(static_cast<QPlainTextEdit*>(f.Control(ControlId::Memo))->isReadOnly());  // the editor's memo
    ClickWidget(f.Control(ControlId::btnPaste));
    ClickWidget(f.Control(ControlId::btnSavLXY));
    ClickWidget(f.Control(ControlId::BitBtnOK));
  });
  f.Choose("mnSingleFile");
  ASSERT_TRUE(f.Action("mnConversion")->isVisible());

  // X-Y: total alkalis against silica, basalts and andesites only, the X range typed.
  f.Choose("mnXY");
  QListWidget* xs = f.List(ControlId::ListBoxX);
  QListWidget* ys = f.List(ControlId::ListBoxY);
  ClickWidget(f.Control(ControlId::cbComplex));
  ClickRow(xs, Row(xs, "SiO2"));
  ClickRow(ys, Row(ys, "Na2O"));
  ClickWidget(f.Control(ControlId::rgpComplex)->findChild<QRadioButton*>("rgpComplex_1"));
  ClickRow(ys, Row(ys, "K2O"));
  TypeInto(f.Control(ControlId::edXHih), "80");
  f.Choose("mnSelectSeries");
  QListWidget* fields = f.List(ControlId::ListBoxField);
  ClickRow(fields, Row(fields, "ROCK"));
  QListWidget* rocks = f.List(ControlId::ChkListSelec);
  ClickRow(rocks, Row(rocks, "BASALT."));
  ClickRow(rocks, Row(rocks, "ANDESIT"));
  ClickWidget(f.Control(ControlId::btnDraw));
  ClickWidget(f.Control(ControlId::btnSav));

  // The large page style for what follows.
  f.WhenModal(&f.windows().Output(), [&] {
    ClickWidget(f.Control(ControlId::rgpDiagramSize)->findChild<QRadioButton*>("rgpDiagramSize_0"));
    ClickWidget(f.Control(ControlId::btnOK));
  });
  f.Choose("mnOutputSelections");

  // The AFM triangle.
  f.Choose("mnTriangle");
  QListWidget* zs = f.List(ControlId::ListBoxZ);
  ClickRow(xs, Row(xs, "Na2O"));
  ClickRow(ys, Row(ys, "Fe2O3"));
  ClickRow(zs, Row(zs, "MgO"));
  ClickWidget(f.Control(ControlId::btnDraw));
  ClickWidget(f.Control(ControlId::btnSav));

  // A spider of the first twelve lavas.
  f.Choose("mnSpider");
  QListWidget* norms = f.List(ControlId::lisBoxSpd);
  ClickRow(norms, 0);
  ClickWidget(f.Control(ControlId::btnRead));
  ClickWidget(f.Control(ControlId::btnDraw));
  ClickWidget(f.Control(ControlId::btnSav));

  // A conversion.
  f.Choose("mnMetalToOxyde");
  ASSERT_TRUE(QFile::exists(f.folder() + "/DAT/OXY.txt"));

  f.Choose("mnStopRecording");
  EXPECT_TRUE(f.Action("mnRecordSession")->isVisible());
  EXPECT_FALSE(f.Action("mnStopRecording")->isVisible());
  const std::string dump = DumpMainWindow(f.shell());
  const std::string dumpAll = DumpMainWindow(f.shell(), true);
  const QImage diagram = f.frontEnd().Diagram().image().convertToFormat(QImage::Format_RGB32);
  QStringList messages = f.messages;
  messages.removeFirst();  // the credit, also printed by the replay
  f.Choose("mnQuit");
  const std::map<QString, QByteArray> written = Files(f.folder());

  // The replay: a fresh program folder with what the session's folder held at start-up.
  QTemporaryDir replay;
  for (const std::string& name : kExample)
    ASSERT_TRUE(QFile::copy(QStringLiteral(GEODRAW_RESOURCE_DIR "/") + QString::fromStdString(name),
                            replay.path() + "/" + QString::fromStdString(name)));
  const QByteArray recorded = ReadFile(recordingPath);
  {
    QFile script(elsewhere.path() + "/replay.gds");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(recorded + "dump " + elsewhere.path().toUtf8() + "/dump.txt\n" + "dump-all " +
                 elsewhere.path().toUtf8() + "/dump-all.txt\n" + "save-diagram " + elsewhere.path().toUtf8() +
                 "/diagram.png\n" + "menu \"&Quit\"\n");
  }
  const test::CommandRun run = test::RunCommand("cd '" + elsewhere.path().toStdString() + "' && '" GEODRAW_SCRIPT_EXE
                                                "' --folder '" + replay.path().toStdString() + "' replay.gds 2>&1");
  ASSERT_EQ(run.code, 0) << run.out << "\n" << recorded.toStdString();

  EXPECT_EQ(ReadFile(elsewhere.path() + "/dump.txt").toStdString(), dump);
  EXPECT_EQ(ReadFile(elsewhere.path() + "/dump-all.txt").toStdString(), dumpAll);
  EXPECT_EQ(QImage(elsewhere.path() + "/diagram.png").convertToFormat(QImage::Format_RGB32), diagram);
  QStringList printed;
  for (const QString& line : QString::fromStdString(run.out).split('\n')) {
    if (line.startsWith("message: ")) printed << line.mid(9);
  }
  ASSERT_FALSE(printed.isEmpty());
  printed.removeFirst();
  EXPECT_EQ(printed, messages);

  const std::map<QString, QByteArray> replayed = Files(replay.path());
  for (const QString& name : {QString("_xy.txt"), QString("_log.txt"), QString("DAT/OXY.txt")})
    EXPECT_EQ(written.count(name), 1u) << name.toStdString();
  EXPECT_GE(std::count_if(written.begin(), written.end(), [](const auto& w) { return w.first.startsWith("PS/"); }), 5);
  for (const auto& [name, bytes] : written) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_EQ(replayed.count(name), 1u);
    EXPECT_EQ(replayed.at(name), bytes);
  }
  EXPECT_EQ(replayed.size(), written.size());

  // The file is plain text a user can read: a heading, then one action a line.
  EXPECT_TRUE(recorded.startsWith("# A session of Drawing Tools for Geochemical Data"));
  // After each step that opened or closed a window, the window it left taking events.
  for (const char* line : {"\r\nmenu \"Single File\"\r\nexpect window TEditForm active\r\npaste \"_KOVAR VOLCANIC FIELD",
                           "\r\nclick btnPaste\r\n", "\r\nclick BitBtnOK\r\nexpect window TMainForm active\r\n",
                           "\r\nmenu \"&OutputSelections\"\r\nexpect window TOutputForm active\r\n",
                           "\r\nclick ListBoxY \"Na2O\"\r\nchoose rgpComplex \"PLUS\"\r\nclick ListBoxY \"K2O\"\r\n",
                           "\r\ntype edXHih \"8\"\r\ntype edXHih \"80\"\r\n", "\r\nclick ChkListSelec \"BASALT.\"\r\n",
                           "\r\nmenu \"METAL.to.OXYDE\"\r\n"})
    EXPECT_TRUE(recorded.contains(line)) << line;
  EXPECT_FALSE(recorded.contains("Record Session"));
  EXPECT_FALSE(recorded.contains("Stop Recording"));
}

// Quit while recording: the file is complete, Quit its last line, and nothing is left
// open for the program's end.
TEST(QtRecord, QuitEndsTheRecordingWithACompleteFile) {
  AppFixture f(kExample);
  QTemporaryDir elsewhere;
  const QString recordingPath = elsewhere.path() + "/session.gds";
  f.Choose("mnTest");
  AnswerNextFileDialog(recordingPath);
  f.Choose("mnRecordSession");
  ASSERT_TRUE(f.shell().State().recording.Active());
  f.Choose("mnXY");
  f.Choose("mnQuit");
  EXPECT_FALSE(f.shell().State().recording.Active());
  const QByteArray recorded = ReadFile(recordingPath);
  EXPECT_TRUE(recorded.endsWith("\r\nmenu \"&Test\"\r\nmenu \"&X-Y draw\"\r\nmenu \"&Quit\"\r\n")) << recorded.toStdString();
}

}  // namespace
}  // namespace geo
