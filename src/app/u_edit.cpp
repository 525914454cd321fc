/*
 * Lays out a memo and a row of buttons in one pass over the control definitions, so the order
 * there is the order on screen, apart from OK. The constructor fills controls_, and Apply later
 * passes the model's state to those widgets. The dialog is held at the size that the window model
 * gives.
 */
#include "app/u_edit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/cp1252.h"

namespace geo {

TEditForm::TEditForm(const ControlModel& defined, EventSink& sink, QWidget* owner)
    : QDialog(owner) {
  const WindowModel& w = defined[WindowId::TEditForm];
  setObjectName(QString::fromLatin1(w.className));
  setWindowTitle(FromCp1252(w.caption));
  setModal(true);
  setFont(PanelFont());
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(4, 4, 4, 4);
  page->setSpacing(4);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(4);
  for (const geo::Control& c : defined.controls) {
    if (c.window != WindowId::TEditForm) continue;
    QWidget* widget = MakeControlWidget(c, this, sink);
    controls_[static_cast<std::size_t>(c.id)] = widget;
    if (c.kind == ControlKind::Memo) {
      QFont mono(QStringLiteral("Liberation Mono"));
      mono.setPixelSize(11);
      widget->setFont(mono);
      page->addWidget(widget, 1);
    } else {
      buttons->addWidget(widget);
    }
  }
  buttons->addStretch(1);
  // OK closes the editor; it stands at the right end, apart from the file buttons.
  if (QWidget* ok = Control(ControlId::BitBtnOK)) {
    // removeWidget takes the button out of the row but does not delete it. With buttons defined as
    // A, OK, B, the row goes from A, OK, B, stretch to A, B, stretch, OK.
    buttons->removeWidget(ok);
    buttons->addWidget(ok);
  }
  page->addLayout(buttons);
  setFixedSize(w.width, w.height);
}

void TEditForm::Apply(const ControlModel& model) {
  for (const geo::Control& c : model.controls) {
    if (QWidget* w = controls_[static_cast<std::size_t>(c.id)]) ApplyControl(w, c);
  }
  const QString caption = FromCp1252(model[WindowId::TEditForm].caption);
  if (windowTitle() != caption) setWindowTitle(caption);
}

}  // namespace geo
