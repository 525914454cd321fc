/*
 * Draws a scene into an image that fits the window and turns mouse and key input into calls of the
 * form's actions. The form's Apply passes scene and revision to the canvas, which renders only
 * when the revision or its size has changed; painting just copies the image. Input goes the other
 * way: pixels become scene points, then axis values, and the new ranges are handed to the zoom
 * action rather than kept here. The canvas holds plain pointers to the scene and the actions, so
 * both must outlive their use.
 */
#include "app/u_figure.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRubberBand>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/cp1252.h"
#include "app/qt_canvas.h"

namespace geo {

namespace {

// White space around the figure in the window, pixels.
constexpr double kMargin = 8;
// A drag shorter than this is a click.
constexpr int kDragThreshold = 4;
// One step of the wheel zooms in or out by this factor.
constexpr double kWheelStep = 0.8;

// The window's canvas: as a figure's, but each kind of symbol is drawn once into a small
// image and then copied to where its points are, so that a figure of a million points
// is shown again in a moment when the window is resized or the diagram drawn anew.
class WindowCanvas final : public PainterCanvas {
 public:
  explicit WindowCanvas(QPainter& painter) : PainterCanvas(painter, true), painter_(painter) {}

  // Looks the shape up among the sprites by equality and makes one on its first use. The image is
  // placed by its centre, which may fall between pixels.
  void Marker(const MarkerShape& shape, CanvasPointF at) override {
    const Sprite* sprite = nullptr;
    for (const Sprite& s : sprites_)
      if (s.shape == shape) sprite = &s;
    if (sprite == nullptr) sprite = &Make(shape);
    painter_.drawImage(QPointF(at.x - sprite->centre, at.y - sprite->centre), sprite->image);
  }

 private:
  struct Sprite {
    MarkerShape shape;
    QImage image;
    double centre = 0;
  };

  // Finds the shape's largest reach from its centre and adds the line width in pixels and one
  // pixel to spare, so that no edge is cut off. A circle of radius 3 with a 0.75 point line gives
  // 3 + 1 + 1 = 5, hence an image of 10 x 10 with its centre at 5.
  const Sprite& Make(const MarkerShape& shape) {
    double r = shape.circleRadius;
    for (const auto& o : shape.outlines)
      for (const CanvasPointF& p : o) r = std::max({r, std::fabs(p.x), std::fabs(p.y)});
    for (const auto& [a, b] : shape.strokes) r = std::max({r, std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
    r += shape.lineWidthPoints * 96.0 / 72.0 + 1;
    const int side = std::max(1, static_cast<int>(std::ceil(2 * r)));
    Sprite sprite{shape, QImage(side, side, QImage::Format_ARGB32_Premultiplied), side / 2.0};
    sprite.image.fill(Qt::transparent);
    {
      QPainter p(&sprite.image);
      PainterCanvas canvas(p, true);
      canvas.PainterCanvas::Marker(shape, {sprite.centre, sprite.centre});
    }
    sprites_.push_back(std::move(sprite));
    // The reference holds only until the next sprite is added, as the vector may then move its
    // elements; Marker uses it at once.
    return sprites_.back();
  }

  QPainter& painter_;
  std::vector<Sprite> sprites_;
};

// An axis's values where zooming is even: the values themselves, or their decades.
double Along(const PubAxisMap& m, double v) { return m.log ? std::log10(v) : v; }
double Back(const PubAxisMap& m, double t) { return m.log ? std::pow(10.0, t) : t; }

}  // namespace

class FigureCanvas final : public QWidget {
 public:
  explicit FigureCanvas(TFigureForm& form) : QWidget(&form) {
    setObjectName("FigureCanvas");
    setMinimumSize(240, 180);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

  void SetActions(const TFigureForm::Actions* actions) { actions_ = actions; }
  // The scene is kept by address, not copied. The pointer is renewed even when nothing is drawn,
  // since a resize draws from it later.
  void SetScene(const PubScene& scene, std::uint64_t revision) {
    scene_ = &scene;
    if (revision != revision_ || image_.size() != size()) {
      revision_ = revision;
      Render();
    }
  }

  // Pixels per scene unit, from the tighter of the two directions. A window of 516 x 416 and a
  // scene of 400 x 300 give min(500 / 400, 400 / 300) = 1.25. The lower bound keeps the scale
  // positive in a tiny window, as ToScene divides by it.
  double Scale() const {
    if (!scene_ || scene_->Empty()) return 1;
    return std::max(0.01, std::min((width() - 2 * kMargin) / scene_->width, (height() - 2 * kMargin) / scene_->height));
  }
  // Centres the scaled scene: in the example of Scale, x is (516 - 500) / 2 = 8 and y is (416 -
  // 375) / 2 = 20.5.
  QPointF Origin() const {
    if (!scene_ || scene_->Empty()) return {0, 0};
    const double s = Scale();
    return {(width() - s * scene_->width) / 2, (height() - s * scene_->height) / 2};
  }
  QPointF FromScene(QPointF p) const { return Origin() + p * Scale(); }
  QPointF ToScene(QPointF p) const { return (p - Origin()) / Scale(); }
  const QImage& Image() const { return image_; }

 protected:
  void resizeEvent(QResizeEvent*) override { Render(); }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // During a pan the finished image is merely shifted; nothing is rendered until the button is
    // released and new ranges arrive.
    painter.drawImage(panning_ ? panShift_ : QPoint(0, 0), image_);
  }

  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip) {
      const auto* help = static_cast<QHelpEvent*>(e);
      const QString text = actions_ && actions_->tip ? actions_->tip(ToScene(help->pos())) : QString();
      if (text.isEmpty()) QToolTip::hideText();
      else QToolTip::showText(help->globalPos(), text, this);
      return true;
    }
    return QWidget::event(e);
  }

  void wheelEvent(QWheelEvent* e) override {
    const PubPanelFrame* panel = Panel();
    const std::optional<FigureRanges> shown = Shown();
    if (!panel || !shown || e->angleDelta().y() == 0) return;
    // A wheel notch reports 120, so one notch forward multiplies the span by 0.8 and one back by
    // 1.25.
    const double factor = std::pow(kWheelStep, e->angleDelta().y() / 120.0);
    const QPointF at = ToScene(e->position());
    // About the pointer: the value under it stays under it.
    FigureRanges r = *shown;
    // Both ends move towards the pointer's value by the same factor, which keeps its share of the
    // axis. With 0 to 10 shown, the pointer at 4 and factor 0.8, the ends become 0.8 and 8.8, and
    // 4 still lies at 40 percent. Log axes do this in decades.
    const auto zoomAxis = [&](const PubAxisMap& m, double pixel, double& lo, double& hi) {
      const double t = Along(m, m.ValueAt(pixel));
      const double a = Along(m, lo), b = Along(m, hi);
      lo = Back(m, t - (t - a) * factor);
      hi = Back(m, t + (b - t) * factor);
    };
    // A pointer outside the frame zooms about the nearest edge. The y range of a histogram is left
    // as it was.
    zoomAxis(panel->x, std::clamp(at.x(), panel->frame.left, panel->frame.right), r.x1, r.x2);
    if (panel->kind != PanelKind::histogram)
      zoomAxis(panel->y, std::clamp(at.y(), panel->frame.top, panel->frame.bottom), r.y1, r.y2);
    if (actions_ && actions_->zoom) actions_->zoom(r);
    e->accept();
  }

  void mousePressEvent(QMouseEvent* e) override {
    setFocus();
    press_ = e->position().toPoint();
    if (e->button() == Qt::MiddleButton || (e->button() == Qt::LeftButton && spaceHeld_)) {
      panning_ = true;
      panShift_ = {};
      return;
    }
    if (e->button() == Qt::BackButton) {
      if (actions_ && actions_->back) actions_->back();
      return;
    }
    if (e->button() == Qt::LeftButton) {
      selecting_ = true;
      // The band is made on the first left press and reused. It stays hidden until the pointer has
      // moved far enough for a drag.
      if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, this);
      band_->setGeometry(QRect(press_, QSize()));
    }
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    if (panning_) {
      panShift_ = at - press_;
      update();
      return;
    }
    if (selecting_ && band_) {
      band_->setGeometry(QRect(press_, at).normalized());
      if ((at - press_).manhattanLength() > kDragThreshold) band_->show();
    }
  }

  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    const PubPanelFrame* panel = Panel();
    const std::optional<FigureRanges> shown = Shown();
    if (panning_) {
      // Cleared before any return, so that the next paint shows the image unshifted even if no
      // zoom follows.
      panning_ = false;
      update();
      if (!panel || !shown || at == press_) return;
      // The values move with the pointer: each axis shifted by the drag's share of it.
      FigureRanges r = *shown;
      const double s = Scale();
      // Turns the drag into a share of the axis length and shifts both ends against it. With 0 to
      // 10 on an axis 200 units long at scale 2, dragging 40 pixels along it is 20 units, a tenth,
      // so the range becomes -1 to 9. The span keeps its sign, which makes the shift right for
      // axes running either way.
      const auto panAxis = [&](const PubAxisMap& m, double pixels, double& lo, double& hi) {
        const double span = m.to - m.from;
        // An axis without length has no share to compute and would divide by zero.
        if (span == 0) return;
        const double a = Along(m, lo), b = Along(m, hi);
        const double shift = -(pixels / s) / span * (Along(m, m.hi) - Along(m, m.lo));
        lo = Back(m, a + shift);
        hi = Back(m, b + shift);
      };
      panAxis(panel->x, at.x() - press_.x(), r.x1, r.x2);
      if (panel->kind != PanelKind::histogram) panAxis(panel->y, at.y() - press_.y(), r.y1, r.y2);
      if (actions_ && actions_->zoom) actions_->zoom(r);
      return;
    }
    if (!selecting_) return;
    selecting_ = false;
    if (band_) band_->hide();
    // The distance is the sum of both directions: 2 + 2 pixels is still a click, 3 + 2 a drag.
    if ((at - press_).manhattanLength() <= kDragThreshold) {
      if (actions_ && actions_->click) actions_->click(ToScene(at));
      return;
    }
    if (!panel || !shown) return;
    const QPointF a = ToScene(press_), b = ToScene(at);
    FigureRanges r = *shown;
    // Taking the smaller and larger coordinate makes the drag's direction irrelevant, and clamping
    // keeps the rectangle inside the frame. Scene y grows downwards, so y1 comes from the larger
    // y, the lower edge.
    r.x1 = panel->x.ValueAt(std::clamp(std::min(a.x(), b.x()), panel->frame.left, panel->frame.right));
    r.x2 = panel->x.ValueAt(std::clamp(std::max(a.x(), b.x()), panel->frame.left, panel->frame.right));
    if (panel->kind != PanelKind::histogram) {
      r.y1 = panel->y.ValueAt(std::clamp(std::max(a.y(), b.y()), panel->frame.top, panel->frame.bottom));
      r.y2 = panel->y.ValueAt(std::clamp(std::min(a.y(), b.y()), panel->frame.top, panel->frame.bottom));
    }
    if (actions_ && actions_->zoom) actions_->zoom(r);
  }

  void keyPressEvent(QKeyEvent* e) override {
    // Repeats of a held key are passed over; the flag changes only on the real press and release.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
      spaceHeld_ = true;
      return;
    }
    if (e->key() == Qt::Key_Home) {
      // No ranges at all stands for the diagram's own, as the Home button sends too.
      if (actions_ && actions_->zoom) actions_->zoom(std::nullopt);
      return;
    }
    const bool back = e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Back ||
                      (e->key() == Qt::Key_Left && (e->modifiers() & Qt::AltModifier));
    if (back) {
      if (actions_ && actions_->back) actions_->back();
      return;
    }
    if (e->matches(QKeySequence::Copy)) {
      if (actions_ && actions_->copy) actions_->copy();
      return;
    }
    QWidget::keyPressEvent(e);
  }

  void keyReleaseEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) spaceHeld_ = false;
    QWidget::keyReleaseEvent(e);
  }

 private:
  // Gives the one panel whose axes can be zoomed, or null for a triangle or any other number of
  // panels. Wheel, pan and rectangle then change nothing, while tooltips and clicks still work.
  const PubPanelFrame* Panel() const {
    if (!scene_ || scene_->panels.size() != 1 || scene_->panels[0].kind == PanelKind::triangle) return nullptr;
    return &scene_->panels[0];
  }
  std::optional<FigureRanges> Shown() const {
    return actions_ && actions_->shown ? actions_->shown() : std::nullopt;
  }

  void Render() {
    // At least one pixel each way, because an image of no size is null and cannot be painted on.
    image_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    image_.fill(Qt::white);
    if (!scene_ || scene_->Empty()) {
      update();
      return;
    }
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF origin = Origin();
    painter.translate(origin);
    // Made anew for each rendering, so the sprites never outlast the scale they were drawn for.
    WindowCanvas canvas(painter);
    PaintScene(*scene_, canvas, Scale());
    painter.end();
    update();
  }

  const TFigureForm::Actions* actions_ = nullptr;
  const PubScene* scene_ = nullptr;
  std::uint64_t revision_ = 0;
  QImage image_;
  QPoint press_;
  QPoint panShift_;
  bool panning_ = false;
  bool selecting_ = false;
  bool spaceHeld_ = false;
  QRubberBand* band_ = nullptr;
};

TFigureForm::TFigureForm(const WindowModel& defined, QWidget* owner)
    : QWidget(owner, Qt::Window), canvas_(new FigureCanvas(*this)), status_(new QLabel(this)) {
  setObjectName(QString::fromLatin1(defined.className));
  setWindowTitle(FromCp1252(defined.caption));
  resize(defined.width, defined.height);
  status_->setObjectName(QString::fromLatin1(ControlName(ControlId::lbFigureStatus)));
  status_->setContentsMargins(4, 2, 4, 2);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(canvas_, 1);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(4, 0, 4, 4);
  row->addWidget(status_, 1);
  // The button remembers which member to call and looks it up when clicked, so the actions may be
  // set after the buttons exist. Home is built apart because its action takes an argument.
  const auto button = [&](const char* name, const char* caption, const char* hint, std::function<void()> Actions::*slot) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(hint));
    // Without focus on the buttons, the keys keep going to the canvas after a click.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, slot] {
      if (actions_.*slot) (actions_.*slot)();
    });
    row->addWidget(b);
  };
  auto* home = new QPushButton("Home", this);
  home->setObjectName("btnFigureHome");
  home->setToolTip("The diagram's own ranges (Home)");
  home->setFocusPolicy(Qt::NoFocus);
  connect(home, &QPushButton::clicked, this, [this] {
    if (actions_.zoom) actions_.zoom(std::nullopt);
  });
  row->addWidget(home);
  button("btnFigureBack", "Back", "The zoom before (Backspace)", &Actions::back);
  button("btnFigureApply", "Apply to Diagram", "The zoom into the diagram's range edits, for DRAW", &Actions::apply);
  button("btnFigureCopy", "Copy", "The figure to the clipboard as SVG, PDF and PNG (Ctrl+C)", &Actions::copy);
  box->addLayout(row);
  setVisible(false);
}

void TFigureForm::SetActions(Actions actions) {
  actions_ = std::move(actions);
  // The canvas gets the address of the member, which stays the same when the actions are replaced
  // later.
  canvas_->SetActions(&actions_);
}

void TFigureForm::Apply(const WindowModel& model, const Control& status, const PubScene& scene,
                        std::uint64_t revision) {
  // While this is set, closeEvent does not report a close to the shell as the user's.
  applying_ = true;
  const QString caption = FromCp1252(model.caption);
  if (windowTitle() != caption) setWindowTitle(caption);
  const QString text = FromCp1252(status.caption);
  if (status_->text() != text) status_->setText(text);
  // Visibility comes before the scene, and a hidden window is given no scene to draw.
  if (model.visible != isVisible()) setVisible(model.visible);
  if (model.visible) canvas_->SetScene(scene, revision);
  applying_ = false;
}

QWidget* TFigureForm::Canvas() const { return canvas_; }
// The canvas's own position is added, so the result counts from the form's corner; ToScene takes
// it off again.
QPointF TFigureForm::FromScene(QPointF point) const { return canvas_->mapTo(this, canvas_->FromScene(point)); }
QPointF TFigureForm::ToScene(QPointF pixel) const { return canvas_->ToScene(canvas_->mapFrom(this, pixel)); }
const QImage& TFigureForm::Image() const { return canvas_->Image(); }

void TFigureForm::closeEvent(QCloseEvent* event) {
  if (!applying_ && actions_.closed) actions_.closed();
  QWidget::closeEvent(event);
}

}  // namespace geo
