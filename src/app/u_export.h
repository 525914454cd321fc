#pragma once
// TExportForm, the options of an exported figure "Export Diagram": the file chosen, the
// figure's width in millimetres, the resolution of a PNG image, OK and Cancel. Shown
// modally while the shell says so.
#include <QDialog>
#include <array>

#include "app/control_widgets.h"

namespace geo {

class TExportForm final : public QDialog {
 public:
  TExportForm(const ControlModel& defined, EventSink& sink, QWidget* owner);

  QWidget* Control(ControlId id) const { return controls_[static_cast<std::size_t>(id)]; }
  void Apply(const ControlModel& model);

 private:
  std::array<QWidget*, kControlCount> controls_{};
};

}  // namespace geo
