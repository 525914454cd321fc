/*
 * Builds a modal tool window with two lists, a short form and a button row, and refreshes it from
 * the model. Widgets are made once, in the constructor, and found by control id afterwards, both
 * for the layout and in Apply.
 */
#include "app/u_plate.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/cp1252.h"

namespace geo {

TPlateForm::TPlateForm(const ControlModel& defined, EventSink& sink, QWidget* owner) : QDialog(owner, Qt::Tool) {
  const WindowModel& w = defined[WindowId::TPlateForm];
  setObjectName(QString::fromLatin1(w.className));
  setWindowTitle(FromCp1252(w.caption));
  setModal(true);
  setFont(PanelFont());
  for (const geo::Control& c : defined.controls) {
    if (c.window != WindowId::TPlateForm) continue;
    controls_[static_cast<std::size_t>(c.id)] = MakeControlWidget(c, this, sink);
  }
  using C = ControlId;
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(8, 8, 8, 8);
  page->addWidget(Control(C::lbPlateFile));
  page->addWidget(Control(C::rgpPlateKind));
  // The window cannot be enlarged by the user (see the size constraint below), so these minimum
  // sizes guarantee the lists a usable area.
  Control(C::ChkListPlateTemplates)->setMinimumSize(280, 160);
  Control(C::lbxPlateFields)->setMinimumSize(280, 120);
  page->addWidget(Control(C::ChkListPlateTemplates));
  page->addWidget(Control(C::lbxPlateFields));
  auto* fields = new QFormLayout;
  fields->addRow(Control(C::lbPlateWidth), Control(C::edPlateWidth));
  fields->addRow(Control(C::lbPlateDpi), Control(C::edPlateDpi));
  page->addLayout(fields);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Control(C::btnPlateCancel));
  buttons->addWidget(Control(C::btnPlateOK));
  page->addLayout(buttons);
  page->setSizeConstraint(QLayout::SetFixedSize);
  // Enter in an edit field presses this button. The unchecked cast needs MakeControlWidget to have
  // made a push button for this id.
  static_cast<QPushButton*>(Control(C::btnPlateOK))->setDefault(true);
}

void TPlateForm::Apply(const ControlModel& model) {
  for (const geo::Control& c : model.controls) {
    if (QWidget* w = controls_[static_cast<std::size_t>(c.id)]) ApplyControl(w, c);
  }
  const QString caption = FromCp1252(model[WindowId::TPlateForm].caption);
  // The title is set only when it differs, so repeated calls with the same model leave it alone.
  if (windowTitle() != caption) setWindowTitle(caption);
}

}  // namespace geo
