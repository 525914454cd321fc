#pragma once
// TImportForm, the column chooser "Import Table": every column of a table from outside
// with its proposed role, the name and unit factor it is written with and its count of
// numbers; the FIELDS and element columns are ticked, ordered and named here, and the
// sheet of a workbook chosen. Shown modally while the shell says so.
#include <QDialog>
#include <array>

#include "app/control_widgets.h"

namespace geo {

class TImportForm final : public QDialog {
 public:
  TImportForm(const ControlModel& defined, EventSink& sink, QWidget* owner);

  QWidget* Control(ControlId id) const { return controls_[static_cast<std::size_t>(id)]; }
  void Apply(const ControlModel& model);

 private:
  std::array<QWidget*, kControlCount> controls_{};
};

}  // namespace geo
