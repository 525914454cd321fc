#include "app/control_widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/cp1252.h"

namespace geo {
namespace {

QString Q(const std::string& s) { return FromCp1252(s); }

// Two small arrow buttons beside an edit; the shell keeps the position and writes it
// into the edit.
QWidget* MakeUpDown(const Control& c, QWidget* parent, EventSink& sink) {
  auto* w = new QWidget(parent);
  auto* box = new QVBoxLayout(w);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  const ControlId id = c.id;
  for (int direction : {1, -1}) {
    auto* arrow = new QToolButton(w);
    arrow->setObjectName(direction > 0 ? "up" : "down");
    arrow->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
    arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    arrow->setFocusPolicy(Qt::NoFocus);
    QObject::connect(arrow, &QToolButton::clicked, w, [&sink, id, direction] {
      sink.UpDown(id, direction);
    });
    box->addWidget(arrow);
  }
  return w;
}

QWidget* MakeRadioGroup(const Control& c, QWidget* parent, EventSink& sink) {
  auto* group = new QGroupBox(Q(c.caption), parent);
  auto* box = new QVBoxLayout(group);
  box->setContentsMargins(2, 0, 0, 0);
  box->setSpacing(0);
  auto* buttons = new QButtonGroup(group);
  buttons->setExclusive(true);
  const ControlId id = c.id;
  for (std::size_t i = 0; i < c.items.size(); ++i) {
    auto* radio = new QRadioButton(Q(c.items[i]), group);
    radio->setObjectName(QString::fromLatin1(c.name) + "_" + QString::number(i));
    buttons->addButton(radio, static_cast<int>(i));
    box->addWidget(radio);
    const int item = static_cast<int>(i);
    QObject::connect(radio, &QRadioButton::clicked, group, [&sink, id, item] {
      sink.Radio(id, item);
    });
  }
  return group;
}

QWidget* MakeList(const Control& c, QWidget* parent, EventSink& sink) {
  auto* list = new QListWidget(parent);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list->setUniformItemSizes(true);
  const ControlId id = c.id;
  // The tick of a check-list entry belongs to the shell: a click reports the entry and
  // the shell's model says whether it is ticked now.
  QObject::connect(list, &QListWidget::itemClicked, list, [&sink, id, list](QListWidgetItem* item) {
    sink.ClickItem(id, list->row(item) + 1);
  });
  return list;
}

// A table: a row a source column, its cells in columns under their titles, a tick box
// in the first cell. Choosing a row and ticking it are two events: the shell decides
// what each does and the model says what is ticked and chosen afterwards.
QWidget* MakeTable(const Control& c, QWidget* parent, EventSink& sink) {
  auto* tree = new QTreeWidget(parent);
  tree->setRootIsDecorated(false);
  tree->setUniformRowHeights(true);
  tree->setAlternatingRowColors(true);
  tree->setAllColumnsShowFocus(true);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setHeaderLabels(Q(c.caption).split(QLatin1Char('\t')));
  const ControlId id = c.id;
  QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                   [&sink, id, tree](QTreeWidgetItem* current, QTreeWidgetItem*) {
                     if (current) sink.ClickItem(id, tree->indexOfTopLevelItem(current) + 1);
                   });
  QObject::connect(tree, &QTreeWidget::itemChanged, tree, [&sink, id, tree](QTreeWidgetItem* item, int column) {
    if (column == 0) sink.TickItem(id, tree->indexOfTopLevelItem(item) + 1);
  });
  return tree;
}

}  // namespace

QFont PanelFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  return font;
}

QWidget* MakeControlWidget(const Control& c, QWidget* parent, EventSink& sink) {
  QWidget* w = nullptr;
  const ControlId id = c.id;
  switch (c.kind) {
    case ControlKind::Button: {
      auto* b = new QPushButton(Q(c.caption), parent);
      b->setAutoDefault(false);
      QObject::connect(b, &QPushButton::clicked, b, [&sink, id] { sink.Click(id); });
      w = b;
      break;
    }
    case ControlKind::CheckBox: {
      auto* b = new QCheckBox(Q(c.caption), parent);
      QObject::connect(b, &QCheckBox::clicked, b, [&sink, id] { sink.Click(id); });
      w = b;
      break;
    }
    case ControlKind::Edit: {
      auto* e = new QLineEdit(Q(c.text), parent);
      QObject::connect(e, &QLineEdit::textEdited, e, [&sink, id](const QString& text) {
        sink.Text(id, text);
      });
      w = e;
      break;
    }
    case ControlKind::Memo: {
      auto* m = new QPlainTextEdit(parent);
      m->setLineWrapMode(QPlainTextEdit::NoWrap);
      m->setTabChangesFocus(false);
      QObject::connect(m, &QPlainTextEdit::textChanged, m, [&sink, id, m] {
        sink.Text(id, m->toPlainText());
      });
      w = m;
      break;
    }
    case ControlKind::Label: w = new QLabel(Q(c.caption), parent); break;
    case ControlKind::List:
    case ControlKind::CheckList: w = MakeList(c, parent, sink); break;
    case ControlKind::RadioGroup: w = MakeRadioGroup(c, parent, sink); break;
    case ControlKind::UpDown: w = MakeUpDown(c, parent, sink); break;
    case ControlKind::Table: w = MakeTable(c, parent, sink); break;
  }
  w->setObjectName(QString::fromLatin1(c.name));
  ApplyControl(w, c);
  return w;
}

namespace {

void ApplyItems(QListWidget* list, const Control& c) {
  const bool checkList = c.kind == ControlKind::CheckList;
  bool same = list->count() == static_cast<int>(c.items.size());
  for (int i = 0; same && i < list->count(); ++i) {
    same = list->item(i)->text() == Q(c.items[static_cast<std::size_t>(i)]);
  }
  if (!same) {
    list->clear();
    for (const std::string& text : c.items) {
      auto* item = new QListWidgetItem(Q(text), list);
      item->setToolTip(item->text());  // a long normalisation name is cut in the list
      // Not user-checkable: the tick shown is the model's, set below.
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
  }
  // The highlighted entry is the shell's: a list refilled with the same items (the
  // element lists of a new diagram command) keeps no highlight of an earlier click.
  const int row = c.selected < list->count() ? c.selected : -1;
  if (row < 0) {
    list->clearSelection();
    list->setCurrentRow(-1);
  } else if (list->currentRow() != row || !list->item(row)->isSelected()) {
    list->setCurrentRow(row);
  }
  if (checkList) {
    for (int i = 0; i < list->count(); ++i) {
      const auto k = static_cast<std::size_t>(i);
      const bool ticked = k < c.ticks.size() && c.ticks[k];
      list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
  }
}

void ApplyTable(QTreeWidget* tree, const Control& c) {
  const QStringList titles = Q(c.caption).split(QLatin1Char('\t'));
  bool sameTitles = tree->columnCount() == titles.size();
  for (int k = 0; sameTitles && k < titles.size(); ++k) sameTitles = tree->headerItem()->text(k) == titles[k];
  if (!sameTitles) tree->setHeaderLabels(titles);
  const int rows = static_cast<int>(c.items.size());
  while (tree->topLevelItemCount() > rows) delete tree->takeTopLevelItem(tree->topLevelItemCount() - 1);
  while (tree->topLevelItemCount() < rows) {
    auto* item = new QTreeWidgetItem(tree);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  }
  for (int r = 0; r < rows; ++r) {
    QTreeWidgetItem* item = tree->topLevelItem(r);
    const auto k = static_cast<std::size_t>(r);
    const QStringList cells = Q(c.items[k]).split(QLatin1Char('\t'));
    for (int col = 0; col < titles.size(); ++col) {
      const QString text = col < cells.size() ? cells[col] : QString();
      if (item->text(col) != text) {
        item->setText(col, text);
        item->setToolTip(col, text);  // a long reason or header is cut in its column
      }
    }
    const Qt::CheckState tick = k < c.ticks.size() && c.ticks[k] ? Qt::Checked : Qt::Unchecked;
    // A new row holds no check state yet, which reads as unticked but shows no box to
    // tick: a column left out by default must show its empty box all the same.
    if (!item->data(0, Qt::CheckStateRole).isValid() || item->checkState(0) != tick) item->setCheckState(0, tick);
  }
  // The chosen row is the shell's; the view follows it when it moves.
  QTreeWidgetItem* chosen = c.selected >= 0 && c.selected < rows ? tree->topLevelItem(c.selected) : nullptr;
  if (chosen == nullptr) {
    tree->clearSelection();
    tree->setCurrentItem(nullptr);
  } else if (tree->currentItem() != chosen || !chosen->isSelected()) {
    tree->setCurrentItem(chosen);
    tree->scrollToItem(chosen);
  }
}

}  // namespace

void ApplyControl(QWidget* w, const Control& c) {
  const QSignalBlocker block(w);
  w->setEnabled(c.enabled);
  w->setToolTip(Q(c.hint));
  switch (c.kind) {
    case ControlKind::Button: static_cast<QPushButton*>(w)->setText(Q(c.caption)); break;
    case ControlKind::CheckBox: {
      auto* b = static_cast<QCheckBox*>(w);
      b->setText(Q(c.caption));
      b->setChecked(c.checked);
      break;
    }
    case ControlKind::Edit: {
      auto* e = static_cast<QLineEdit*>(w);
      if (e->text() != Q(c.text)) e->setText(Q(c.text));
      e->setReadOnly(c.readOnly);
      break;
    }
    case ControlKind::Memo: {
      auto* m = static_cast<QPlainTextEdit*>(w);
      QString text;
      for (std::size_t i = 0; i < c.items.size(); ++i) {
        if (i > 0) text += QLatin1Char('\n');
        text += Q(c.items[i]);
      }
      // What the user is typing stays as it stands while it already says the same.
      QString shown = m->toPlainText();
      if (shown.endsWith(QLatin1Char('\n'))) shown.chop(1);
      if (shown != text) m->setPlainText(text);
      m->setReadOnly(c.readOnly);
      break;
    }
    case ControlKind::Label: static_cast<QLabel*>(w)->setText(Q(c.caption)); break;
    case ControlKind::List:
    case ControlKind::CheckList: ApplyItems(static_cast<QListWidget*>(w), c); break;
    case ControlKind::RadioGroup: {
      auto* g = static_cast<QGroupBox*>(w);
      g->setTitle(Q(c.caption));
      const auto radios = g->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
      auto* buttons = g->findChild<QButtonGroup*>();
      buttons->setExclusive(c.selected >= 0);
      for (int i = 0; i < radios.size(); ++i) {
        const QSignalBlocker blockRadio(radios[i]);
        radios[i]->setChecked(i == c.selected);
      }
      buttons->setExclusive(true);
      break;
    }
    case ControlKind::UpDown: break;  // the position is shown by its edit
    case ControlKind::Table: ApplyTable(static_cast<QTreeWidget*>(w), c); break;
  }
  w->setVisible(c.visible);
}

}  // namespace geo
