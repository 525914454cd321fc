#pragma once
// TOutputForm, the PostScript output options "OutputSelector": diagram style, grey
// scale, frame, symbols, the texts added to the axis titles, and OK. Shown modally
// while the shell says so.
#include <QDialog>
#include <array>

#include "app/control_widgets.h"

namespace geo {

class TOutputForm final : public QDialog {
 public:
  TOutputForm(const ControlModel& defined, EventSink& sink, QWidget* owner);

  QWidget* Control(ControlId id) const { return controls_[static_cast<std::size_t>(id)]; }
  void Apply(const ControlModel& model);

 private:
  std::array<QWidget*, kControlCount> controls_{};
};

}  // namespace geo
