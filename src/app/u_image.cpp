#include "app/u_image.h"

#include <QPixmap>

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
}

void TImageForm::ApplyStatus(const Control& status) {
  const QString text = FromCp1252(status.caption);
  if (status_->text() != text) status_->setText(text);
  const bool shown = status.visible && !status.caption.empty();
  if (status_->isVisible() != shown) status_->setVisible(shown);
}

}  // namespace geo
