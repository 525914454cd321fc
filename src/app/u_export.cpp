/*
 * Builds a modal dialog out of the control model and keeps its widgets in step with later states
 * of that model. The constructor makes a widget for each control of this window and stores it in
 * controls_ under its id. Only then does it lay them out, because the layout code fetches them
 * from that array. Apply goes through the same array to pass new states on.
 */
#include "app/u_export.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/cp1252.h"

namespace geo {

TExportForm::TExportForm(const ControlModel& defined, EventSink& sink, QWidget* owner)
    : QDialog(owner, Qt::Tool) {
  const WindowModel& w = defined[WindowId::TExportForm];
  setObjectName(QString::fromLatin1(w.className));
  setWindowTitle(FromCp1252(w.caption));
  setModal(true);
  setFont(PanelFont());
  // Controls of other windows are passed over, so their entries in controls_ stay null.
  for (const geo::Control& c : defined.controls) {
    if (c.window != WindowId::TExportForm) continue;
    controls_[static_cast<std::size_t>(c.id)] = MakeControlWidget(c, this, sink);
  }
  using C = ControlId;
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(8, 8, 8, 8);
  page->addWidget(Control(C::lbExportFile));
  page->addWidget(Control(C::rgpExportStyle));
  auto* fields = new QFormLayout;
  fields->addRow(Control(C::lbExportWidth), Control(C::edExportWidth));
  fields->addRow(Control(C::lbExportDpi), Control(C::edExportDpi));
  page->addLayout(fields);
  page->addWidget(Control(C::rgpExportLegend));
  auto* titles = new QFormLayout;
  titles->addRow(Control(C::lbExportXTitle), Control(C::edExportXTitle));
  titles->addRow(Control(C::lbExportYTitle), Control(C::edExportYTitle));
  titles->addRow(Control(C::lbExportZTitle), Control(C::edExportZTitle));
  for (C id : {C::edExportXTitle, C::edExportYTitle, C::edExportZTitle}) Control(id)->setMinimumWidth(260);
  page->addLayout(titles);
  page->addWidget(Control(C::cbExportGrid));
  page->addWidget(Control(C::cbExportValues));
  page->addWidget(Control(C::cbExportLabels));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Control(C::btnExportCancel));
  buttons->addWidget(Control(C::btnExportOK));
  page->addLayout(buttons);
  // The layout holds the dialog at its size hint: the user cannot resize it, and it follows when
  // its contents change size.
  page->setSizeConstraint(QLayout::SetFixedSize);
  // Return in an edit presses OK, as in any dialog.
  static_cast<QPushButton*>(Control(C::btnExportOK))->setDefault(true);
}

void TExportForm::Apply(const ControlModel& model) {
  for (const geo::Control& c : model.controls) {
    // The null entries are the other windows' controls, which the model lists as well.
    if (QWidget* w = controls_[static_cast<std::size_t>(c.id)]) ApplyControl(w, c);
  }
  const QString caption = FromCp1252(model[WindowId::TExportForm].caption);
  if (windowTitle() != caption) setWindowTitle(caption);
}

}  // namespace geo
