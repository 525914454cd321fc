/*
 * Builds a modal tool window of output options and refreshes it from the shell's model. The
 * constructor makes the widgets and stores them by id, then stacks them in one column that ends
 * with the OK button, and the window is held at the size this column needs.
 */
#include "app/u_output.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/cp1252.h"

namespace geo {

TOutputForm::TOutputForm(const ControlModel& defined, EventSink& sink, QWidget* owner)
    : QDialog(owner, Qt::Tool) {
  const WindowModel& w = defined[WindowId::TOutputForm];
  setObjectName(QString::fromLatin1(w.className));
  setWindowTitle(FromCp1252(w.caption));
  setModal(true);
  setFont(PanelFont());
  for (const geo::Control& c : defined.controls) {
    if (c.window != WindowId::TOutputForm) continue;
    controls_[static_cast<std::size_t>(c.id)] = MakeControlWidget(c, this, sink);
  }
  using C = ControlId;
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(6, 6, 6, 6);
  page->addWidget(Control(C::rgpDiagramSize));
  for (C box : {C::cbPsGreyScale, C::cbPsFrame, C::cbPsSymbol, C::cbPsLabels}) {
    page->addWidget(Control(box));
  }
  page->addWidget(Control(C::cbPsAllSamples));
  // The two texts that the PostScript axis titles get added.
  auto* titles = new QFormLayout;
  // The row labels X and Y are fixed here and belong to no ControlId, so Apply does not change
  // them.
  titles->addRow(QStringLiteral("X"), Control(C::edX));
  titles->addRow(QStringLiteral("Y"), Control(C::edY));
  page->addLayout(titles);
  auto* ok = new QHBoxLayout;
  ok->addStretch(1);
  ok->addWidget(Control(C::btnOK));
  page->addLayout(ok);
  page->setSizeConstraint(QLayout::SetFixedSize);
}

void TOutputForm::Apply(const ControlModel& model) {
  for (const geo::Control& c : model.controls) {
    // The model holds the controls of other windows as well; their slots in controls_ stay null,
    // and the test skips them.
    if (QWidget* w = controls_[static_cast<std::size_t>(c.id)]) ApplyControl(w, c);
  }
  const QString caption = FromCp1252(model[WindowId::TOutputForm].caption);
  if (windowTitle() != caption) setWindowTitle(caption);
}

}  // namespace geo
