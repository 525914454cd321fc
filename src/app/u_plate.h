#pragma once
// TPlateForm, the options of a plate of several diagrams "Export Plate": the file
// chosen, the kind of plate (Harker diagrams, classification diagrams, a spider diagram
// per group), the templates or the FIELD it takes, the width and the resolution, OK and
// Cancel. Shown modally while the shell says so.
#include <QDialog>
#include <array>

#include "app/control_widgets.h"

namespace geo {

class TPlateForm final : public QDialog {
 public:
  TPlateForm(const ControlModel& defined, EventSink& sink, QWidget* owner);

  QWidget* Control(ControlId id) const { return controls_[static_cast<std::size_t>(id)]; }
  void Apply(const ControlModel& model);

 private:
  std::array<QWidget*, kControlCount> controls_{};
};

}  // namespace geo
