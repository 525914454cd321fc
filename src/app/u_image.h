#pragma once
// TImageForm, the diagram window "Diagram", and TSymColForm, the legend window
// "SymColix": tool windows that hold one drawing image each and size themselves to it.
// The shell draws on the images through the front end's canvases.
#include <QLabel>
#include <QPoint>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

#include "shell/controls.h"

namespace geo {

class QtCanvas;

class ImageWindow : public QWidget {
 public:
  ImageWindow(const WindowModel& defined, QWidget* owner);

  // Shows the canvas's image as drawn; caption and visibility from the model.
  void Apply(const WindowModel& model, const QtCanvas& canvas);
  QLabel* Image() const { return image_; }

 protected:
  QVBoxLayout* Box() const { return box_; }

 private:
  QLabel* image_;
  QVBoxLayout* box_;
};

// The diagram window: the image, and under it a status line that shows what the
// shell's lbDiagramStatus says (hidden while it says nothing). The pointer over the
// image shows the sample under it in a tooltip; a click there is passed on.
class TImageForm final : public ImageWindow {
 public:
  TImageForm(const WindowModel& defined, QWidget* owner);
  void ApplyStatus(const Control& status);
  QLabel* Status() const { return status_; }

  // What the tooltip at an image pixel says (empty: no tooltip), and what a click on an
  // image pixel does.
  void SetPointer(std::function<QString(QPoint)> tip, std::function<void(QPoint)> click);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* status_;
  std::function<QString(QPoint)> tip_;
  std::function<void(QPoint)> click_;
};

class TSymColForm final : public ImageWindow {
 public:
  using ImageWindow::ImageWindow;
};

}  // namespace geo
