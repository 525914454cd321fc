/*
 * Builds a modal tool window whose size follows its contents, and refreshes it from the model. The
 * constructor fills controls_ by control id before laying the widgets out from top to bottom;
 * Apply then updates those same widgets and the title without rebuilding anything.
 */
#include "app/u_model.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/cp1252.h"

namespace geo {

TModelForm::TModelForm(const ControlModel& defined, EventSink& sink, QWidget* owner) : QDialog(owner, Qt::Tool) {
  const WindowModel& w = defined[WindowId::TModelForm];
  setObjectName(QString::fromLatin1(w.className));
  setWindowTitle(FromCp1252(w.caption));
  setModal(true);
  setFont(PanelFont());
  for (const geo::Control& c : defined.controls) {
    if (c.window != WindowId::TModelForm) continue;
    controls_[static_cast<std::size_t>(c.id)] = MakeControlWidget(c, this, sink);
  }
  using C = ControlId;
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(8, 8, 8, 8);
  page->setSpacing(6);
  page->addWidget(Control(C::lbModelAxes));
  page->addWidget(Control(C::rgpModelKind));
  auto* fields = new QFormLayout;
  // Each label and its edit share a form row, so the three edits line up whatever the lengths of
  // their labels.
  for (const auto& [label, edit] : {std::pair{C::lbModelParent, C::edModelParent}, std::pair{C::lbModelD, C::edModelD},
                                   std::pair{C::lbModelTicks, C::edModelTicks}}) {
    Control(edit)->setMinimumWidth(260);
    fields->addRow(Control(label), Control(edit));
  }
  page->addLayout(fields);
  page->addWidget(Control(C::rgpModelKdSet));
  page->addWidget(Control(C::lbModelKdSet));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Control(C::btnModelRemove));
  // The stretch keeps the remove button at the left, apart from the two that close the row.
  buttons->addStretch(1);
  buttons->addWidget(Control(C::btnModelCancel));
  buttons->addWidget(Control(C::btnModelOK));
  page->addLayout(buttons);
  // The window is held at the layout's size hint: the user cannot resize it, and it adapts when a
  // control is hidden or its text grows.
  page->setSizeConstraint(QLayout::SetFixedSize);
  static_cast<QPushButton*>(Control(C::btnModelOK))->setDefault(true);
}

void TModelForm::Apply(const ControlModel& model) {
  for (const geo::Control& c : model.controls) {
    // A null slot belongs to a control of another window and is passed over.
    if (QWidget* w = controls_[static_cast<std::size_t>(c.id)]) ApplyControl(w, c);
  }
  const QString caption = FromCp1252(model[WindowId::TModelForm].caption);
  if (windowTitle() != caption) setWindowTitle(caption);
}

}  // namespace geo
