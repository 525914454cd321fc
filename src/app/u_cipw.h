#pragma once
// TCipwForm, the options of the CIPW norm "CIPW Norm": recalculation, iron adjustment with
// its ratio, the samples it applies to, MnO with FeO, OK (run the norm) and Cancel.
// Shown modally while the shell says so.
#include <QDialog>
#include <array>

#include "app/control_widgets.h"

namespace geo {

class TCipwForm final : public QDialog {
 public:
  TCipwForm(const ControlModel& defined, EventSink& sink, QWidget* owner);

  QWidget* Control(ControlId id) const { return controls_[static_cast<std::size_t>(id)]; }
  void Apply(const ControlModel& model);

 private:
  std::array<QWidget*, kControlCount> controls_{};
};

}  // namespace geo
