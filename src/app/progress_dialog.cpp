#include "app/progress_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/cp1252.h"

namespace geo {
namespace {

// Work cannot be cancelled: the close box and Escape leave the dialog where it is.
class ProgressDialog final : public QDialog {
 public:
  using QDialog::QDialog;
  void reject() override {}

 protected:
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

}  // namespace

QtWorkProgress::~QtWorkProgress() { delete dialog_.data(); }

void QtWorkProgress::SetOwner(QWidget* owner) { owner_ = owner; }

QDialog* QtWorkProgress::Dialog() {
  if (dialog_) return dialog_.data();
  dialog_ = new ProgressDialog(owner_.data());
  dialog_->setObjectName("ProgressDialog");
  dialog_->setWindowTitle(QGuiApplication::applicationDisplayName());
  dialog_->setWindowModality(Qt::ApplicationModal);
  auto* box = new QVBoxLayout(dialog_);
  label_ = new QLabel(dialog_);
  label_->setObjectName("ProgressLabel");
  label_->setMinimumWidth(300);
  bar_ = new QProgressBar(dialog_);
  bar_->setObjectName("ProgressBar");
  bar_->setRange(0, kBarSteps);
  box->addWidget(label_);
  box->addWidget(bar_);
  return dialog_.data();
}

void QtWorkProgress::Report(std::string_view work, double fraction) {
  if (!sinceStart_.isValid()) sinceStart_.start();
  const bool newWork = work != work_ || fraction < fraction_;
  work_ = work;
  fraction_ = std::clamp(fraction, 0.0, 1.0);
  const bool shown = dialog_ && dialog_->isVisible();
  if (!shown && fraction_ < 1.0 && sinceStart_.elapsed() >= showAfterMs_) {
    Show();
    return;
  }
  // The bar follows every report, which costs little; the windows are painted now and
  // then, and at each new work and each end, so that the last thing shown of a work is
  // its whole bar.
  if (shown) Update();
  if (newWork || fraction_ >= 1.0 || !sincePaint_.isValid() || sincePaint_.elapsed() >= kPaintEveryMs) Paint();
}

void QtWorkProgress::Show() {
  QDialog* dialog = Dialog();
  dialog->show();
  Update();
  dialog->adjustSize();
  Paint();
}

void QtWorkProgress::Update() {
  label_->setText(FromCp1252(work_));
  bar_->setValue(static_cast<int>(std::lround(fraction_ * kBarSteps)));
}

void QtWorkProgress::Paint() {
  sincePaint_.start();
  // Paint and timers only: the user's clicks would start another command inside this one.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtWorkProgress::EndOfEvent() {
  if (dialog_ && dialog_->isVisible()) dialog_->hide();
  sinceStart_.invalidate();
  sincePaint_.invalidate();
  work_.clear();
  fraction_ = 0;
}

}  // namespace geo
