#pragma once
// Identifying the samples of the diagram window: which sample a pixel shows, with its
// FIELDS and the values drawn. DRAW keeps what it drew (the points' pixels in a spatial
// index, each with its sample and values) so that the answer stays that of the image on
// the screen, whatever is changed in the settings afterwards, and comes at once however
// many points there are.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/forme.h"
#include "plot/diagram_kind.h"
#include "render/point_index.h"

namespace geo {

class Session;

// How near the pointer must be to a point's centre: the symbols are drawn within about
// 5 pixels of it.
inline constexpr int kIdentifyReach = 6;

// A point as drawn: its sample (PlotState::pointSample), the values it stands for, and
// for spider and profile points the element it shows.
struct PickedPoint {
  std::uint32_t sample = 0;
  float x = 0;
  float y = 0;
  std::uint32_t element = 0;
  std::uint8_t censored = 0;  // kCensoredX, kCensoredY: the value stands at a limit of detection
};

// What the diagram window shows, as DRAW left it.
struct DiagramView {
  bool drawn = false;  // a diagram of kind `kind` is on the window
  // Events that may have changed what DRAW would draw, counted since the start; the
  // diagram is current while no such event came after DRAW (see DiagramCurrent).
  std::uint64_t events = 0;
  std::uint64_t drawnAt = 0;
  DiagramKind kind = DiagramKind::none;
  PointIndex index;                  // the points by pixel
  std::vector<PickedPoint> points;   // in the index's order
  SampleCursor anchor;               // at its end once the samples drawn are freed
  std::uint32_t labelField = 1;
  std::vector<std::string> fieldNames;  // FIELDS 1 to n
  std::array<std::string, 3> axisNames{};
  ElementTexts elementNames{};  // spider: the normalisation's; profile: the data set's
  bool profileMax100 = false;
  bool logHistogram = false;
  bool whole = false;  // the data set was read whole: its texts show as they are
};

// A name and the text of its value.
struct NamedText {
  std::string name;
  std::string value;
  friend bool operator==(const NamedText&, const NamedText&) = default;
};

// One sample found under the pointer.
struct SampleIdentity {
  std::size_t row = 0;                // the sample's place in the data file, from 1
  std::string label;                  // its label FIELD
  std::vector<NamedText> fields;      // its other FIELDS
  std::vector<NamedText> values;      // the values drawn
};

// "KV-17 (CODE BCF, ROCK BASALT): SiO2 = 50.23, K2O = 0.81", for the status line and the
// driver.
std::string IdentityLine(const SampleIdentity& identity);
// The label on the first line, then a line for each FIELD and each value, lines
// separated by LF: the tooltip.
std::string IdentityTip(const SampleIdentity& identity);

// Forgets the diagram drawn: the window is cleared or shows something else.
void ForgetDiagramView(Session& s);
// Keeps what DRAW has just drawn (points placed as PaintDiagram places them).
void KeepDiagramView(Session& s);
// True while the diagram window shows what DRAW would draw from the settings as they
// stand: a diagram was drawn and nothing that may change it happened since.
bool DiagramCurrent(const Session& s);

// The sample shown at pixel (x, y) of the diagram window; nothing between points, on a
// window without a diagram, or once the samples drawn have been freed by a new opening.
std::optional<SampleIdentity> IdentifyAt(const Session& s, int x, int y);
// The same over any view of the diagram (the Figure window keeps one of its own), the
// pointer within reach of a point's place in that view's units.
std::optional<SampleIdentity> IdentifyIn(const Session& s, const DiagramView& view, int x, int y, int reach);
// What a view keeps of the diagram as it stands: its kind, FIELDS and axis names.
void DescribeView(const Session& s, DiagramView& view);
// What identify says of point k (from 1) of the diagram's point set.
PickedPoint PickOfPoint(const Session& s, DiagramKind kind, std::uint32_t k);

}  // namespace geo
