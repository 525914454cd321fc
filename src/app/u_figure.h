#pragma once
// TFigureForm, the Figure window "Figure": the diagram in the style of the figures for
// papers, exactly as "Export Diagram..." writes it, scaled to the window, which may be
// resized. The mouse explores it: the wheel zooms about the pointer, a rectangle dragged
// zooms to it, the middle button (or the left one with Space held) pans, Home returns to
// the diagram's own ranges and Back (Backspace, Alt+Left) to the zoom before. The zoom
// sets the axis ranges of the figures exported, nothing else; "Apply to Diagram" puts
// it into the diagram's range edits. The pointer over a point names its sample, a click
// keeps it in the status line, and Ctrl+C copies the figure (SVG, PDF and PNG).
//
// The window holds no state of its own: the scene and the ranges come from the shell,
// and what the user does goes back to it.
#include <QImage>
#include <QLabel>
#include <QPointF>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "render/pub_figure.h"
#include "shell/controls.h"
#include "shell/figure.h"

class QRubberBand;

namespace geo {

class FigureCanvas;

class TFigureForm final : public QWidget {
 public:
  struct Actions {
    std::function<QString(QPointF)> tip;     // the tooltip at a point of the scene
    std::function<void(QPointF)> click;      // a click at a point of the scene
    std::function<void(const std::optional<FigureRanges>&)> zoom;
    std::function<std::optional<FigureRanges>()> shown;
    std::function<void()> back;
    std::function<void()> apply;
    std::function<void()> copy;
    std::function<void()> closed;            // the user closed the window
  };

  TFigureForm(const WindowModel& defined, QWidget* owner);
  void SetActions(Actions actions);
  // Shows the scene (made anew when revision changes), the caption, the status line and
  // the window's visibility as the model has them.
  void Apply(const WindowModel& model, const Control& status, const PubScene& scene, std::uint64_t revision);

  QWidget* Canvas() const;
  QLabel* Status() const { return status_; }
  // Where a point of the scene lies in the canvas, and back.
  QPointF FromScene(QPointF point) const;
  QPointF ToScene(QPointF pixel) const;
  // The canvas's image as last drawn.
  const QImage& Image() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  FigureCanvas* canvas_;
  QLabel* status_;
  Actions actions_;
  bool applying_ = false;
};

}  // namespace geo
