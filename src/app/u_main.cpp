#include "app/u_main.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QUrl>

#include "app/cp1252.h"
#include "shell/import_table.h"

namespace geo {

// The panel has four bands from top to bottom: the lists (FIELDS on the left, the X, Y
// and Z element lists on the right), the expression of each axis under its list, the
// ranges of the two axes, and the option boxes and buttons. Controls that are never
// shown together share a place: the value list and the selection check-list; the
// profile or spider check-list and the Y and Z lists; the option boxes of different
// diagram kinds. The normalisation list has a band of its own under the expressions,
// since "&Spiderman" shows it over the controls of whichever diagram came before.
QRect TMainForm::ControlGeometry(ControlId id) {
  using C = ControlId;
  constexpr int kLeft = 2, kLeftW = 84;                            // FIELDS column
  constexpr int kColX = 90, kColY = 152, kColZ = 214, kColW = 60;  // element columns
  constexpr int kRight = kColX, kRightW = 275 - kColX;
  constexpr int kListTop = 34, kListH = 116;
  constexpr int kFactTop = kListTop + kListH + 4;  // 154
  constexpr int kAtomTop = kFactTop + 22;          // 176
  constexpr int kExprTop = kAtomTop + 20;          // 196
  constexpr int kRow = 22, kEditH = 19;
  constexpr int kRangeHead = 378, kRangeX = 392, kRangeY = 414;
  constexpr int kOpt1 = 437, kOpt2 = 456, kButtons = 477;
  switch (id) {
    // The caption of the FIELDS list runs over the top of the panel, above the letters
    // of the element lists: its longest text ("Choose FIELD for SELECTION") needs it.
    case C::lbList: return {kLeft + 2, 2, 271, 14};
    case C::ListBoxField: return {kLeft, 18, kLeftW, 100};
    case C::ListBoxSelec:
    case C::ChkListSelec: return {kLeft, 122, kLeftW, 112};
    case C::LabelX: return {kColX + 2, 18, kColW - 2, 14};
    case C::LabelY: return {kColY + 2, 18, kColW - 2, 14};
    case C::LabelZ: return {kColZ + 2, 18, kColW - 2, 14};
    case C::ListBoxX: return {kColX, kListTop, kColW, kListH};
    case C::ListBoxY: return {kColY, kListTop, kColW, kListH};
    case C::ListBoxZ: return {kColZ, kListTop, kColW, kListH};
    case C::ChkListProfil: return {kColY, kListTop, 275 - kColY, kListH};
    case C::lisBoxSpd: return {kRight, kExprTop + 4 * kRow, kRightW, 376 - (kExprTop + 4 * kRow)};
    case C::FactX: return {kColX, kFactTop, kColW, kEditH};
    case C::FactY: return {kColY, kFactTop, kColW, kEditH};
    case C::FactZ: return {kColZ, kFactTop, kColW, kEditH};
    case C::cbAtomX: return {kColX + 2, kAtomTop, kColW - 2, 17};
    case C::cbAtomY: return {kColY + 2, kAtomTop, kColW - 2, 17};
    case C::cbAtomZ: return {kColZ + 2, kAtomTop, kColW - 2, 17};
    case C::Cur_X: return {kRight, kExprTop, kRightW, kEditH};
    case C::Den_X: return {kRight, kExprTop + kRow, kRightW, kEditH};
    case C::Cur_Y: return {kRight, kExprTop + 2 * kRow, kRightW, kEditH};
    case C::Den_Y:
    case C::Cur_Z: return {kRight, kExprTop + 3 * kRow, kRightW, kEditH};
    case C::cbComplex: return {kLeft + 2, 238, kLeftW - 2, 17};
    case C::rgpNumDen: return {kLeft, 257, kLeftW + 3, 50};
    case C::rgpComplex: return {kLeft, 309, kLeftW + 3, 66};
    case C::lb_Max: return {18, kRangeHead, 50, 14};
    case C::lb_Min: return {70, kRangeHead, 50, 14};
    case C::lb_Brb: return {138, kRangeHead, 44, 14};
    case C::lbX: return {4, kRangeX, 12, kEditH};
    case C::lbY: return {4, kRangeY, 12, kEditH};
    case C::edXHih: return {18, kRangeX, 50, kEditH};
    case C::edYHih: return {18, kRangeY, 50, kEditH};
    case C::edXLow: return {70, kRangeX, 50, kEditH};
    case C::edYLow: return {70, kRangeY, 50, kEditH};
    case C::updoEd2: return {120, kRangeX, 14, kEditH};
    case C::updoEd4: return {120, kRangeY, 14, kEditH};
    case C::edBrbX: return {138, kRangeX, 30, kEditH};
    case C::edBrbY: return {138, kRangeY, 30, kEditH};
    case C::updoBrbX: return {168, kRangeX, 14, kEditH};
    case C::updoBrbY: return {168, kRangeY, 14, kEditH};
    case C::lbXmax: return {188, kRangeX, 42, kEditH};
    case C::lbXMin: return {232, kRangeX, 42, kEditH};
    case C::lbYMax: return {188, kRangeY, 42, kEditH};
    case C::lbYMin: return {232, kRangeY, 42, kEditH};
    case C::cbLogX: return {4, kOpt1, 50, 17};
    case C::cbLogY: return {56, kOpt1, 50, 17};
    case C::cbMuet: return {108, kOpt1, 54, 17};
    case C::cbZeroOk: return {166, kOpt1, 70, 17};
    case C::cbLogHis:
    case C::cbProfil: return {4, kOpt2, 56, 17};
    case C::cbTrgDown: return {4, kOpt2, 120, 17};
    case C::cbNorm: return {64, kOpt2, 80, 17};
    case C::cbDensity: return {130, kOpt2, 66, 17};
    case C::cbDensityOnly: return {200, kOpt2, 60, 17};
    case C::btnRead: return {2, kButtons, 56, 21};
    case C::btnDraw: return {60, kButtons, 56, 21};
    case C::btnSav: return {118, kButtons, 74, 21};
    case C::btnSavNew: return {194, kButtons, 81, 21};
    default: return {};
  }
}

TMainForm::TMainForm(const ControlModel& defined, EventSink& sink) : sink_(sink) {
  setObjectName("TMainForm");
  setAcceptDrops(true);
  setFont(PanelFont());
  client_ = new QWidget(this);
  client_->setObjectName("client");
  client_->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client_);
  for (const geo::Control& c : defined.controls) {
    if (c.window != WindowId::TMainForm) continue;
    QWidget* w = MakeControlWidget(c, client_, sink);
    w->setGeometry(ControlGeometry(c.id));
    controls_[static_cast<std::size_t>(c.id)] = w;
  }
  BuildMenus(defined, sink);
  Apply(defined);
}

void TMainForm::BuildMenus(const ControlModel& defined, EventSink& sink) {
  auto isMenu = [&](MenuId id) {
    if (!defined[id].parent) return true;
    for (const MenuItem& m : defined.menus) {
      if (m.parent == id) return true;
    }
    return false;
  };
  for (const MenuItem& m : defined.menus) {
    const auto k = static_cast<std::size_t>(m.id);
    QWidget* owner = m.parent ? static_cast<QWidget*>(menus_[static_cast<std::size_t>(*m.parent)])
                              : static_cast<QWidget*>(menuBar());
    if (isMenu(m.id)) {
      auto* menu = new QMenu(FromCp1252(m.caption), owner);
      menu->setObjectName(QString::fromLatin1(m.name));
      menu->setToolTipsVisible(true);
      menus_[k] = menu;
      actions_[k] = menu->menuAction();
      if (m.parent) {
        menus_[static_cast<std::size_t>(*m.parent)]->addMenu(menu);
      } else {
        menuBar()->addMenu(menu);
      }
    } else {
      auto* action = new QAction(FromCp1252(m.caption), owner);
      QMenu* menu = menus_[static_cast<std::size_t>(*m.parent)];
      // The File menu's newer commands come before "&Quit", which stays last.
      QAction* quit = actions_[static_cast<std::size_t>(MenuId::mnQuit)];
      if (static_cast<std::size_t>(m.id) >= kBaseMenuCount && *m.parent == MenuId::mnFile && quit) {
        menu->insertAction(quit, action);
      } else {
        menu->addAction(action);
      }
      const MenuId id = m.id;
      connect(action, &QAction::triggered, this, [&sink, id] { sink.Menu(id); });
      actions_[k] = action;
    }
    actions_[k]->setObjectName(QString::fromLatin1(m.name));
  }
}

QString TMainForm::DroppedTable(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasUrls() || mime->urls().isEmpty()) return {};
  const QUrl url = mime->urls().first();
  if (!url.isLocalFile()) return {};
  const QString path = url.toLocalFile();
  return IsTableFileName(QFile::encodeName(path).toStdString()) ? path : QString();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedTable(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMainForm::dragMoveEvent(QDragMoveEvent* event) {
  if (!DroppedTable(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  const QString path = DroppedTable(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // The import opens the column chooser, a modal window: it runs once the drop is over,
  // so that the program the file came from is not kept waiting.
  const std::string file = QFile::encodeName(path).toStdString();
  QTimer::singleShot(0, this, [this, file] { sink_.DropFile(file); });
}

void TMainForm::Apply(const ControlModel& model) {
  for (const geo::Control& c : model.controls) {
    if (QWidget* w = controls_[static_cast<std::size_t>(c.id)]) ApplyControl(w, c);
  }
  for (const MenuItem& m : model.menus) {
    QAction* a = actions_[static_cast<std::size_t>(m.id)];
    if (!a) continue;
    // The items of the Classify menu are named after the templates, whose names may hold
    // an "&" ("Irvine & Baragar") that marks no accelerator.
    QString text = FromCp1252(m.caption);
    if (ClassifyItemIndex(m.id) >= 0) text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    a->setText(text);
    if (m.checkable) {
      a->setCheckable(true);
      a->setChecked(m.checked);
    }
    a->setStatusTip(FromCp1252(m.hint));
    a->setToolTip(m.hint.empty() ? FromCp1252(m.caption).remove(QLatin1Char('&'))
                                 : FromCp1252(m.hint));
    a->setVisible(m.visible);
    a->setEnabled(m.enabled);
  }
  const QString caption = FromCp1252(model[WindowId::TMainForm].caption);
  if (windowTitle() != caption) setWindowTitle(caption);
}

}  // namespace geo
