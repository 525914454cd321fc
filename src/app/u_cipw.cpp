/*
 * Builds a modal dialog from the shell's control definitions and keeps it in step with the shell's
 * model. The constructor first makes this window's widgets and stores them in controls_ by id,
 * then places them by hand in one column, so the making loop must come before the layout. Apply
 * later passes the model's state to the same widgets.
 */
#include "app/u_cipw.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/cp1252.h"

namespace geo {

TCipwForm::TCipwForm(const ControlModel& defined, EventSink& sink, QWidget* owner) : QDialog(owner) {
  const WindowModel& w = defined[WindowId::TCipwForm];
  setObjectName(QString::fromLatin1(w.className));
  setWindowTitle(FromCp1252(w.caption));
  setModal(true);
  setFont(PanelFont());
  // The type is written geo::Control because inside this class the plain name Control means the
  // member function.
  for (const geo::Control& c : defined.controls) {
    if (c.window != WindowId::TCipwForm) continue;
    controls_[static_cast<std::size_t>(c.id)] = MakeControlWidget(c, this, sink);
  }
  using C = ControlId;
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(8, 8, 8, 8);
  page->setSpacing(6);
  page->addWidget(Control(C::lbCipwSource));
  page->addWidget(Control(C::cbCipwRecalc));
  page->addWidget(Control(C::rgpCipwIron));
  // The ratio belongs to the last choice of the group above it: it stands under it,
  // indented.
  auto* ratio = new QHBoxLayout;
  ratio->setContentsMargins(20, 0, 0, 0);
  ratio->addWidget(Control(C::lbCipwRatio));
  // Control returns null for an id that the definitions leave out, and the pointer is used here at
  // once, so the definitions must hold the ratio edit.
  Control(C::edCipwRatio)->setFixedWidth(70);
  static_cast<QLabel*>(Control(C::lbCipwRatio))->setBuddy(Control(C::edCipwRatio));
  ratio->addWidget(Control(C::edCipwRatio));
  ratio->addStretch(1);
  page->addLayout(ratio);
  page->addWidget(Control(C::rgpCipwScope));
  page->addWidget(Control(C::cbCipwMnO));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  // Enter runs the norm, as OK does; Escape cancels, as the close box does.
  static_cast<QPushButton*>(Control(C::cipwBitBtnOK))->setDefault(true);
  buttons->addWidget(Control(C::cipwBitBtnOK));
  buttons->addWidget(Control(C::cipwBitBtnCancel));
  page->addLayout(buttons);
  page->setSizeConstraint(QLayout::SetFixedSize);
}

void TCipwForm::Apply(const ControlModel& model) {
  for (const geo::Control& c : model.controls) {
    if (QWidget* w = controls_[static_cast<std::size_t>(c.id)]) ApplyControl(w, c);
  }
  const QString caption = FromCp1252(model[WindowId::TCipwForm].caption);
  if (windowTitle() != caption) setWindowTitle(caption);
}

}  // namespace geo
