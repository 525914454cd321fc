/*
 * Shows canvas images in tool windows that fit themselves to the picture, one of them with a
 * status line and pointer handling. Apply puts the canvas image into the label, and the layout's
 * size constraint makes the window follow the label. The diagram window filters the label's
 * events: it asks one stored function for tooltip text and hands left clicks to the other.
 * SetPointer supplies these two; until then no tip appears and clicks go on to the label.
 */
#include "app/u_image.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolTip>

#include "app/cp1252.h"
#include "app/qt_canvas.h"

namespace geo {

ImageWindow::ImageWindow(const WindowModel& defined, QWidget* owner)
    : QWidget(owner, Qt::Tool), image_(new QLabel(this)), box_(new QVBoxLayout(this)) {
  setObjectName(QString::fromLatin1(defined.className));
  image_->setObjectName("Image");
  image_->setFixedSize(defined.width, defined.height);
  box_->setContentsMargins(0, 0, 0, 0);
  box_->addWidget(image_);
  box_->setSizeConstraint(QLayout::SetFixedSize);
  setWindowTitle(FromCp1252(defined.caption));
  setVisible(false);
}

void ImageWindow::Apply(const WindowModel& model, const QtCanvas& canvas) {
  const QString caption = FromCp1252(model.caption);
  if (windowTitle() != caption) setWindowTitle(caption);
  if (image_->size() != canvas.image().size()) image_->setFixedSize(canvas.image().size());
  image_->setPixmap(QPixmap::fromImage(canvas.image()));
  // Visibility comes last, so a window that opens already has the current caption, size and
  // drawing.
  if (model.visible != isVisible()) setVisible(model.visible);
}

}  // namespace geo

namespace geo {

TImageForm::TImageForm(const WindowModel& defined, QWidget* owner)
    : ImageWindow(defined, owner), status_(new QLabel(this)) {
  status_->setObjectName(QString::fromLatin1(ControlName(ControlId::lbDiagramStatus)));
  status_->setContentsMargins(4, 2, 4, 2);
  status_->setVisible(false);
  Box()->addWidget(status_);
  // Without tracking, the label gets move events only while a button is held, and an open tooltip
  // could not follow the pointer.
  Image()->setMouseTracking(true);
  Image()->installEventFilter(this);
}

void TImageForm::SetPointer(std::function<QString(QPoint)> tip, std::function<void(QPoint)> click) {
  tip_ = std::move(tip);
  click_ = std::move(click);
}

bool TImageForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched != Image()) return ImageWindow::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::ToolTip: {
      // The image is shown at its own size from the label's corner: a label point is an
      // image pixel.
      const auto* help = static_cast<QHelpEvent*>(event);
      const QString text = tip_ ? tip_(help->pos()) : QString();
      if (text.isEmpty()) QToolTip::hideText();
      else QToolTip::showText(help->globalPos(), text, Image());
      // The event counts as handled even with no text, so the label does not go on to its own
      // tooltip handling.
      return true;
    }
    case QEvent::MouseMove:
      // A tooltip that is shown follows the pointer from sample to sample.
      if (QToolTip::isVisible() && tip_) {
        const auto* move = static_cast<QMouseEvent*>(event);
        const QString text = tip_(move->position().toPoint());
        if (text.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(move->globalPosition().toPoint(), text, Image());
      }
      return false;
    case QEvent::MouseButtonPress: {
      const auto* press = static_cast<QMouseEvent*>(event);
      if (press->button() != Qt::LeftButton || !click_) return false;
      // toPoint rounds to the nearest pixel: a press at (12.6, 40.2) is passed on as (13, 40).
      click_(press->position().toPoint());
      return true;
    }
    default:
      return false;
  }
}

void TImageForm::ApplyStatus(const Control& status) {
  const QString text = FromCp1252(status.caption);
  if (status_->text() != text) status_->setText(text);
  const bool shown = status.visible && !status.caption.empty();
  if (status_->isVisible() != shown) status_->setVisible(shown);
}

}  // namespace geo
