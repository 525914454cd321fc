#include "app/u_image.h"

#include <QPixmap>
#include <QVBoxLayout>

#include "app/cp1252.h"
#include "app/qt_canvas.h"

namespace geo {

ImageWindow::ImageWindow(const WindowModel& defined, QWidget* owner)
    : QWidget(owner, Qt::Tool), image_(new QLabel(this)) {
  setObjectName(QString::fromLatin1(defined.className));
  image_->setObjectName("Image");
  image_->setFixedSize(defined.width, defined.height);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(image_);
  box->setSizeConstraint(QLayout::SetFixedSize);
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
