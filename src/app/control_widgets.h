#pragma once
// The Qt widget of each kind of control, how it forwards the user's actions, and how it
// takes on the state that the shell's model gives it. The windows build their controls
// with these and hold nothing else.
#include <QFont>
#include <QString>
#include <QWidget>
#include <string>

#include "shell/controls.h"

namespace geo {

// Where the windows send what the user does; the shell runs it and the windows are
// brought up to date from its model afterwards.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void Menu(MenuId id) = 0;
  virtual void Click(ControlId id) = 0;
  virtual void ClickItem(ControlId id, int item) = 0;  // item from 1
  virtual void TickItem(ControlId id, int item) = 0;   // the tick box of a table's row, from 1
  virtual void Radio(ControlId id, int item) = 0;      // item from 0
  virtual void Text(ControlId id, const QString& text) = 0;
  virtual void UpDown(ControlId id, int direction) = 0;
  virtual void CloseModal() = 0;
  // A file dropped on the main window, by its path in the file system's encoding.
  virtual void DropFile(const std::string& path) = 0;

 protected:
  EventSink() = default;
  EventSink(const EventSink&) = default;
  EventSink& operator=(const EventSink&) = default;
};

// The widget of control c (as the model defines it), a child of parent, with c's name as
// its object name, forwarding its events to sink.
QWidget* MakeControlWidget(const Control& c, QWidget* parent, EventSink& sink);

// Gives widget w (made by MakeControlWidget for a control of the same kind) the state of
// c: visibility, enabled state, caption, text, hint, items, ticks and choice. Nothing is
// forwarded to the shell while the widget changes.
void ApplyControl(QWidget* w, const Control& c);

// The small font of the control panels, so that the defined window sizes hold every
// control with its caption.
QFont PanelFont();

}  // namespace geo
