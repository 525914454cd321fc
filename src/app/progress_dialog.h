#pragma once
// The progress of long work in the windows: opening a large data set, joining, the
// conversions and calculations, large PostScript saves. Work that has gone on for half a
// second gets a small modal dialog with the work's name and a bar; the windows are kept
// painted meanwhile, and the user's input waits until the work is done, since a command
// runs to its end before the next event.
#include <QElapsedTimer>
#include <QDialog>
#include <QPointer>
#include <string>
#include <string_view>

#include "base/progress.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace geo {

class QtWorkProgress final : public Progress {
 public:
  // Work that takes longer than this gets the dialog, shorter work never shows one.
  static constexpr int kShowAfterMs = 500;
  // The windows are repainted at most this often while work goes on.
  static constexpr int kPaintEveryMs = 50;
  static constexpr int kBarSteps = 1000;

  QtWorkProgress() = default;
  ~QtWorkProgress() override;
  QtWorkProgress(const QtWorkProgress&) = delete;
  QtWorkProgress& operator=(const QtWorkProgress&) = delete;

  // The window the dialog opens over (the main window); without one it has no owner.
  void SetOwner(QWidget* owner);
  void Report(std::string_view work, double fraction) override;
  // The event that ran the work has ended: the dialog goes, and the next work's time
  // counts from its own first report.
  void EndOfEvent();

  // How long work goes on before the dialog shows (tests show it at once).
  void SetShowDelay(int milliseconds) { showAfterMs_ = milliseconds; }
  // The dialog (object name "ProgressDialog", with "ProgressLabel" and "ProgressBar"),
  // made when first needed.
  QDialog* Dialog();

 private:
  void Show();
  // The label and the bar take the last report.
  void Update();
  // The windows and the dialog are painted, and timers run.
  void Paint();

  QPointer<QWidget> owner_;
  QPointer<QDialog> dialog_;  // owned by the owner window, which may go first
  QLabel* label_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QElapsedTimer sinceStart_;  // since the first report of the event
  QElapsedTimer sincePaint_;
  std::string work_;
  double fraction_ = 0;
  int showAfterMs_ = kShowAfterMs;
};

}  // namespace geo
