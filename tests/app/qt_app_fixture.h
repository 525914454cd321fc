#pragma once
// Running the real windows in a test (included by the window tests only): a QApplication on the offscreen platform, a
// temporary program folder with copies of the resources a test needs, the shell and
// the five windows over it, message boxes that are dismissed and recorded, and user
// actions done the way a user does them (mouse clicks and key presses).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_windows.h"

#include "app/cp1252.h"
#include "app/u_main.h"

namespace geo::testing {

QApplication& App();

// Clicks the middle of w (or point p inside it) with the left mouse button.
void ClickWidget(QWidget* w);
void ClickAt(QWidget* w, QPoint p);
// Clicks row `row` (from 0) of a list or check-list.
void ClickRow(QListWidget* list, int row);
// Replaces the text of a line edit by typing: select all, then one key press a character.
void TypeInto(QWidget* edit, const QString& text);

class AppFixture {
 public:
  // A program folder holding copies of `resources` (names in the resource folder, with
  // the folder of those in one).
  explicit AppFixture(const std::vector<std::string>& resources);
  ~AppFixture();

  Shell& shell() { return *shell_; }
  QtFrontEnd& frontEnd() { return frontEnd_; }
  AppWindows& windows() { return *windows_; }
  const ControlModel& model() const { return shell_->Model(); }
  QString folder() const { return dir_.path(); }

  QWidget* Control(ControlId id) const { return windows_->Widget(id); }
  QListWidget* List(ControlId id) const { return static_cast<QListWidget*>(Control(id)); }
  QAction* Action(const char* name) const;

  // Chooses a menu item as the user does: its action is triggered.
  void Choose(const char* menuName);
  // Runs `inside` as soon as the modal window `dialog` is open (the command that opens
  // it runs after this call).
  void WhenModal(QWidget* dialog, std::function<void()> inside);

  // Texts of the message boxes shown (and dismissed) so far.
  QStringList messages;
  // The rows of a list widget as they are shown.
  static QStringList Rows(QListWidget* list);
  // The controls of the main window that are shown now, with their places.
  std::vector<std::pair<QString, QRect>> ShownControls() const;

 private:
  QTemporaryDir dir_;
  QtFrontEnd frontEnd_;
  std::unique_ptr<Shell> shell_;
  std::unique_ptr<AppWindows> windows_;
  std::unique_ptr<QObject> watcher_;
};


inline QApplication& App() {
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "geodraw-test";
    static char* argv[] = {name, nullptr};
    auto* a = new QApplication(argc, argv);
    QApplication::setApplicationDisplayName("Drawing Tools for Geochemical Data");
    return a;
  }();
  return *app;
}

inline void ClickAt(QWidget* w, QPoint p) {
  const QPointF local(p);
  const QPointF global(w->mapToGlobal(p));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

inline void ClickWidget(QWidget* w) {
  // A check box or radio button is clicked on its box, a button in its middle.
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    ClickAt(w, QPoint(6, w->height() / 2));
  } else {
    ClickAt(w, w->rect().center());
  }
}

// The files of the example that sit beside the program.
inline const std::vector<std::string> kExample = {"_colsym.sav", "_xy.sav", "_spiders.txt", "_korvel.ps",
                                                  "_korvelgrey.ps"};

// The bytes of a file; empty when it cannot be read.
inline QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The row of a list that reads `text`.
inline int Row(QListWidget* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->text() == text) return i;
  }
  ADD_FAILURE() << "no row " << text.toStdString();
  return 0;
}

inline void ClickRow(QListWidget* list, int row) {
  QListWidgetItem* item = list->item(row);
  list->scrollToItem(item);
  // A click on the text of the entry, right of where a check box would be.
  const QRect r = list->visualItemRect(item);
  ClickAt(list->viewport(), QPoint(r.left() + r.width() * 2 / 3, r.center().y()));
}

inline void TypeInto(QWidget* edit, const QString& text) {
  edit->setFocus();
  static_cast<QLineEdit*>(edit)->selectAll();
  if (text.isEmpty()) {
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(edit, &del);
  }
  for (QChar c : text) {
    const int key = c.toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &release);
  }
}

inline AppFixture::AppFixture(const std::vector<std::string>& resources) {
  App();
  for (const std::string& name : resources) {
    const QString from = QStringLiteral(GEODRAW_RESOURCE_DIR "/") + QString::fromStdString(name);
    const QString to = dir_.path() + "/" + QString::fromStdString(name);
    // A resource in a folder ("classification/01_tas.txt") goes into the same folder.
    if (!QDir().mkpath(QFileInfo(to).path()) || !QFile::copy(from, to)) std::abort();
  }
  shell_ = std::make_unique<Shell>(QFile::encodeName(dir_.path()).toStdString(), frontEnd_);
  shell_->Start();
  for (const std::string& m : shell_->TakeMessages()) messages << FromCp1252(m);
  windows_ = std::make_unique<AppWindows>(*shell_, frontEnd_);
  windows_->Main().show();
  windows_->Apply();
  // Every message box is a real modal one: read it and press its OK, as a user would.
  watcher_ = std::make_unique<QObject>();
  auto* timer = new QTimer(watcher_.get());
  QObject::connect(timer, &QTimer::timeout, [this] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      messages << box->text();
      box->accept();
    }
  });
  timer->start(5);
}

inline AppFixture::~AppFixture() {
  watcher_.reset();
  windows_.reset();
}

inline QAction* AppFixture::Action(const char* name) const {
  return windows_->Main().findChild<QAction*>(QString::fromLatin1(name));
}

inline void AppFixture::Choose(const char* menuName) {
  QAction* a = Action(menuName);
  if (!a) std::abort();
  a->trigger();
}

inline void AppFixture::WhenModal(QWidget* dialog, std::function<void()> inside) {
  auto* poll = new QTimer(watcher_.get());
  QObject::connect(poll, &QTimer::timeout, [poll, dialog, inside] {
    if (QApplication::activeModalWidget() != dialog) return;
    poll->stop();
    poll->deleteLater();
    inside();
    // A window that the actions failed to close would hold the test for ever.
    QTimer::singleShot(3000, dialog, [dialog] {
      if (QApplication::activeModalWidget() != dialog) return;
      ADD_FAILURE() << dialog->objectName().toStdString() << " stayed open";
      dialog->close();
    });
  });
  poll->start(5);
}

inline QStringList AppFixture::Rows(QListWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

inline std::vector<std::pair<QString, QRect>> AppFixture::ShownControls() const {
  std::vector<std::pair<QString, QRect>> shown;
  const TMainForm& main = windows_->Main();
  for (std::size_t i = 0; i < kControlCount; ++i) {
    QWidget* w = main.Control(static_cast<ControlId>(i));
    if (w && !w->isHidden()) shown.emplace_back(w->objectName(), w->geometry());
  }
  return shown;
}

}  // namespace geo::testing
