#pragma once
// TModelForm, a model curve over the X-Y diagram "Model Curve": the model, the diagram's
// axes, the parent (or end member A), the bulk D (or end member B, or the modes of a set
// of partition coefficients), the marks at F, Remove All, OK and Cancel. Shown modally
// while the shell says so.
#include <QDialog>
#include <array>

#include "app/control_widgets.h"

namespace geo {

class TModelForm final : public QDialog {
 public:
  TModelForm(const ControlModel& defined, EventSink& sink, QWidget* owner);

  QWidget* Control(ControlId id) const { return controls_[static_cast<std::size_t>(id)]; }
  void Apply(const ControlModel& model);

 private:
  std::array<QWidget*, kControlCount> controls_{};
};

}  // namespace geo
