#pragma once
// TMainForm: the narrow control panel with the menu bar. Its controls and menu items
// carry the names of the window definition; the shell's model decides what they show.
#include <QMainWindow>
#include <QMimeData>
#include <QString>
#include <array>

#include "app/control_widgets.h"

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;

namespace geo {

class TMainForm final : public QMainWindow {
 public:
  static constexpr int kClientWidth = 277;
  static constexpr int kClientHeight = 499;

  // Builds the menus and controls as defined by `defined`, forwarding to sink.
  TMainForm(const ControlModel& defined, EventSink& sink);

  QWidget* Control(ControlId id) const { return controls_[static_cast<std::size_t>(id)]; }
  QAction* Action(MenuId id) const { return actions_[static_cast<std::size_t>(id)]; }
  QWidget* Client() const { return client_; }

  // Menus, menu items, controls and caption as the model gives them.
  void Apply(const ControlModel& model);

  // Where each control of the panel sits in the client area (x, y, width, height).
  static QRect ControlGeometry(ControlId id);

  // The local file a drag carries when it is a table the shell imports, else empty.
  static QString DroppedTable(const QMimeData* mime);

 protected:
  // A table file dragged onto the window is taken, as File > "Import Table..." takes
  // the file chosen in its dialog.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildMenus(const ControlModel& defined, EventSink& sink);

  EventSink& sink_;

  QWidget* client_ = nullptr;
  std::array<QWidget*, kControlCount> controls_{};
  std::array<QAction*, kMenuCount> actions_{};
  std::array<QMenu*, kMenuCount> menus_{};
};

}  // namespace geo
