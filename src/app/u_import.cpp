/*
 * Builds a modal dialog from the control model and later refreshes it from newer models. The
 * constructor makes the widgets of this window, files each under its control id, and then arranges
 * them in nested layouts, so a widget has to be filed before the layout code looks it up. Each
 * widget gets the sink when it is made; Apply works the other way, from model to widgets.
 */
#include "app/u_import.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <iterator>

#include "app/cp1252.h"

namespace geo {

TImportForm::TImportForm(const ControlModel& defined, EventSink& sink, QWidget* owner) : QDialog(owner) {
  const WindowModel& w = defined[WindowId::TImportForm];
  setObjectName(QString::fromLatin1(w.className));
  setWindowTitle(FromCp1252(w.caption));
  setModal(true);
  setFont(PanelFont());
  for (const geo::Control& c : defined.controls) {
    // The model lists the controls of other windows too; their slots stay null, which Apply relies
    // on.
    if (c.window != WindowId::TImportForm) continue;
    controls_[static_cast<std::size_t>(c.id)] = MakeControlWidget(c, this, sink);
  }
  using C = ControlId;

  // The table takes the room; a long list of a database download scrolls in it.
  auto* table = static_cast<QTreeWidget*>(Control(C::tblImportColumns));
  QFont tableFont = PanelFont();
  tableFont.setPixelSize(12);
  table->setFont(tableFont);
  QHeaderView* header = table->header();
  header->setStretchLastSection(true);
  // A tree's columns can be dragged by default; here they keep the order of the widths below.
  header->setSectionsMovable(false);
  // The first five widths add up to 422, so at the minimum table width of 640 the stretched last
  // column gets about 218, less frame and scroll bar, not its 58.
  const int widths[] = {170, 36, 78, 76, 62, 58};  // Column, No, Becomes, Name, Factor, Numbers
  for (int k = 0; k < static_cast<int>(std::size(widths)); ++k) table->setColumnWidth(k, widths[k]);
  table->setMinimumWidth(640);

  static_cast<QLabel*>(Control(C::lbImportTable))->setWordWrap(true);
  static_cast<QLabel*>(Control(C::lbImportCounts))->setWordWrap(true);
  // The cast is unchecked: it holds only while MakeControlWidget makes a list widget for this id.
  auto* sheets = static_cast<QListWidget*>(Control(C::lbxImportSheets));
  sheets->setMaximumHeight(96);

  // Beside the table: the sheet of a workbook, the order and ticks, then the chosen row.
  auto* side = new QVBoxLayout;
  side->setSpacing(4);
  side->addWidget(Control(C::lbImportSheet));
  side->addWidget(sheets);
  for (C button : {C::btnColumnUp, C::btnColumnDown, C::btnColumnsAll, C::btnColumnsNone}) side->addWidget(Control(button));
  side->addSpacing(8);
  side->addWidget(Control(C::rgpColumnRole));
  side->addWidget(Control(C::lbColumnName));
  side->addWidget(Control(C::edColumnName));
  side->addWidget(Control(C::lbColumnFactor));
  side->addWidget(Control(C::edColumnFactor));
  side->addStretch(1);
  // A layout has no fixed width of its own, so a plain widget carries it; the controls become that
  // widget's children, and the pointers in controls_ stay valid.
  auto* sideBox = new QWidget(this);
  sideBox->setLayout(side);
  sideBox->setFixedWidth(150);

  auto* middle = new QHBoxLayout;
  middle->addWidget(table, 1);
  middle->addWidget(sideBox);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Control(C::lbImportName));
  Control(C::edImportName)->setMinimumWidth(240);
  bottom->addWidget(Control(C::edImportName));
  bottom->addWidget(Control(C::cbImportReplace));
  bottom->addStretch(1);
  bottom->addWidget(Control(C::BitBtnImportOK));
  bottom->addWidget(Control(C::BitBtnImportCancel));

  // The plan's choices, under the line that describes the table.
  auto* choices = new QHBoxLayout;
  for (C box : {C::cbImportWholeData, C::cbImportKeysOff, C::cbImportMergeRows}) choices->addWidget(Control(box));
  choices->addStretch(1);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(8, 8, 8, 8);
  page->setSpacing(6);
  page->addWidget(Control(C::lbImportTable));
  page->addLayout(choices);
  // The only stretch on the page, so extra height goes to the table and not to the labels.
  page->addLayout(middle, 1);
  page->addWidget(Control(C::lbImportCounts));
  page->addLayout(bottom);
  // The layout's minimum still holds: a model width below 640 + 150 + 16 of margins, plus the gap,
  // is widened when shown.
  resize(w.width, w.height);
}

void TImportForm::Apply(const ControlModel& model) {
  for (const geo::Control& c : model.controls) {
    if (QWidget* w = controls_[static_cast<std::size_t>(c.id)]) ApplyControl(w, c);
  }
  const QString caption = FromCp1252(model[WindowId::TImportForm].caption);
  if (windowTitle() != caption) setWindowTitle(caption);
}

}  // namespace geo
