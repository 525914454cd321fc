#pragma once
// TEditForm, the import editor "Import Files": the clipboard's table is pasted into the
// memo ("Coller") and saved under the file name of the input mode. Also shows a result
// file when a calculation asks for it. Shown modally while the shell says so.
#include <QDialog>
#include <array>

#include "app/control_widgets.h"

namespace geo {

class TEditForm final : public QDialog {
 public:
  TEditForm(const ControlModel& defined, EventSink& sink, QWidget* owner);

  QWidget* Control(ControlId id) const { return controls_[static_cast<std::size_t>(id)]; }
  void Apply(const ControlModel& model);

 private:
  std::array<QWidget*, kControlCount> controls_{};
};

}  // namespace geo
