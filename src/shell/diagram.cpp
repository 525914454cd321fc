// The diagram commands, READ and DRAW, the range edits, the option boxes and the test
// chart. The point sets and the drawing belong to the plot and render modules; this
// file decides when they run and with which settings.
#include <cmath>

#include "base/numbers.h"
#include "classify/class_underlay.h"
#include "base/text_utils.h"
#include "plot/points.h"
#include "plot/profile.h"
#include "render/draw_underlay.h"
#include "render/lib_grf.h"
#include "shell/commands.h"
#include "shell/shell.h"
#include "shell/spider_controls.h"

namespace geo {
namespace {

using C = ControlId;
using K = DiagramKind;

// Only the first comma changes: "12,5" becomes "12.5", and "1,000" becomes "1.000", which is one
// and not a thousand.
std::string CommaAsPoint(std::string text) {
  const std::size_t comma = text.find(',');
  if (comma != std::string::npos) text[comma] = '.';
  return text;
}

// Clearing an image: white inside a one-pixel black outline.
void ClearImage(Canvas& canvas, int width, int height) {
  canvas.SetBrushStyle(BrushStyle::solid);
  canvas.SetBrushColour(kColourWhite);
  canvas.SetPenColour(kColourBlack);
  canvas.Rectangle(0, 0, width, height);
}

// Sizes the window to the plot and hands back a cleared canvas. The kept view described the
// previous picture, so it is forgotten here; DrawCommand keeps a new one after painting, while the
// test chart leaves none.
Canvas& ShowDiagramWindow(Session& s) {
  const int w = s.shell.plotWidth;
  const int h = s.shell.plotHeight;
  WindowModel& win = s[WindowId::TImageForm];
  win.width = w;
  win.height = h;
  win.visible = true;
  Canvas& canvas = s.frontEnd.DiagramCanvas(w, h);
  ClearImage(canvas, w, h);
  ForgetDiagramView(s);
  return canvas;
}

// Unlike the diagram window, the legend keeps the size already in its window model.
Canvas& ShowLegendWindow(Session& s) {
  WindowModel& win = s[WindowId::TSymColForm];
  win.visible = true;
  Canvas& canvas = s.frontEnd.LegendCanvas();
  ClearImage(canvas, win.width, win.height);
  return canvas;
}

// Drops the first point and all after it, so "Age.Ma" becomes "Age"; a second DRAW finds nothing
// more to cut.
void CutAtPoint(std::string& text) {
  const std::size_t dot = text.find('.');
  if (dot != std::string::npos) text.erase(dot);
}

// Gathers what an evaluation of the axes needs. The X header alone decides whether the whole-data
// reading applies, and censored cells are shown only under that reading. The result holds the
// address of the session's censored data, so use it while the session lives.
AxisInputs Axes(const Session& s) {
  const bool whole = s.shell.axisHeaders[0].whole;
  return AxisInputs{s.axisExpressions, s.axisAtoms, s.shell.inputMode, s.zeroOk,
                    whole, whole && s.shell.showCensored, &s.samples.censored};
}

}  // namespace

// The density evaluates its samples by these rules, the same ones the point sets get through Axes,
// so both accept the same values.
ValueRules ValueRulesOf(const Session& s) { return Axes(s).Rules(); }

void SetPointLimit(Session& s) {
  // The 800 points are the classic reading's capacity: the whole-data reading draws
  // every sample.
  s.plot.pointLimit = s.shell.drawEverySample || s.shell.axisHeaders[0].whole ? kEveryPoint : kMaxPoints;
}

// With 800 samples kept and 200 left out this gives "800 of 1000 samples drawn"; with none left
// out it is empty, which clears the status line. The sum is made in 64 bits, so two large 32-bit
// counts cannot overflow it.
std::string DrawnStatus(const Session& s) {
  const std::uint32_t leftOut = s.plot.pointsLeftOut;
  if (leftOut == 0) return {};
  const std::uint64_t drawn = s.shell.pointCount;
  // A profile and a spider give several points a sample; the others one.
  const bool points = s.shell.diagramKind == K::profile || s.shell.diagramKind == K::spider;
  return std::to_string(drawn) + " of " + std::to_string(drawn + leftOut) + (points ? " points" : " samples") +
         " drawn";
}

// Returns the typed number if it lies in the range, else the current value brought into the range.
// For 1..5 with 3 current, "4" gives 4, while "7" and an empty edit (read as 0) both give 3. The
// edit's text is not corrected; only its hint is rewritten to show the limits. It needs min <=
// max.
std::int32_t IntFromEdit(Session& s, ControlId edit, char letter, std::int32_t current,
                         std::int32_t min, std::int32_t max) {
  Control& e = s[edit];
  e.hint = std::string(1, letter) + " in " + std::to_string(min) + ".." + std::to_string(max);
  if (current < min) current = min;
  const std::string text = CommaAsPoint(e.text);
  long long value = 0;
  // An empty edit reads as 0.
  const bool ok = ParseWholeNumber(text, value) || ParseWholeNumber("0" + text, value);
  if (ok && value >= min && value <= max) return static_cast<std::int32_t>(value);
  return std::min(max, current);
}

// The limits are the decimal values themselves: a typed 0.1 is inside a range that starts
// at 0.1, although the nearest single float to 0.1 lies just above it.
float FloatFromEdit(Session& s, ControlId edit, char letter, float current, double min, double max) {
  Control& e = s[edit];
  e.hint = std::string(1, letter) + " in " + FormatGeneral3(min) + ".." + FormatGeneral3(max);
  // Written as a negated comparison so that a NaN also falls back to the minimum; current < min
  // would let it through.
  if (!(current >= min)) current = static_cast<float>(min);
  const std::string text = CommaAsPoint(e.text);
  double value = 0;
  // An empty edit reads as 0, and so does an exponent alone ("e5").
  const bool ok = ParseDecimalNumber(text, value) || ParseDecimalNumber("0" + text, value);
  if (ok && value >= min && value <= max) return static_cast<float>(value);
  return static_cast<float>(std::min(max, static_cast<double>(current)));
}

// The two edits of an axis change meaning with its scale: the maximum and the number of modules
// when logarithmic, the maximum and the minimum when linear. ReadRangeEdits reads them back by the
// same flag, so after a change of scale the texts must be shown again before they are read. Any
// axis other than 0 is taken as Y.
void ShowRange(Session& s, int axis) {
  const PlotState& plot = s.plot;
  const C hi = axis == 0 ? C::edXHih : C::edYHih;
  const C lo = axis == 0 ? C::edXLow : C::edYLow;
  const std::string letter = axis == 0 ? "X" : "Y";
  s[axis == 0 ? C::lbXmax : C::lbYMax].caption = FormatGeneral5(plot.dataMax[axis]);
  s[axis == 0 ? C::lbXMin : C::lbYMin].caption = FormatGeneral5(plot.dataMin[axis]);
  if (plot.logScale[axis]) {
    s[hi].text = FormatGeneral5(plot.logMax[axis]);
    s[lo].text = std::to_string(plot.modules[axis]);
    s[hi].hint = letter + " MAXI";
    s[lo].hint = letter + " MODULES";
  } else {
    s[hi].text = FormatGeneral5(plot.axisMax[axis]);
    s[lo].text = FormatGeneral5(plot.axisMin[axis]);
    s[hi].hint = letter + " MAXI";
    s[lo].hint = "=" + letter + " MINI";
  }
}

// Moves the typed ranges into the plot state, with the current state as the fallback for each edit
// that cannot be used. It also shows the edits the diagram kind needs. DRAW calls it before
// setting margins, and READ calls it for a spider.
void ReadRangeEdits(Session& s) {
  ShellState& sh = s.shell;
  PlotState& plot = s.plot;
  const DiagramKind kind = sh.diagramKind;
  switch (kind) {
    case K::xy:
    case K::profile:
    case K::histogram: {
      s[C::edXHih].visible = true;
      s[C::edXLow].visible = true;
      if (kind != K::histogram) {
        s[C::edYHih].visible = true;
        s[C::edYLow].visible = true;
      }
      struct AxisEdits {
        int axis;
        C hi, lo, updo, barbEdit;
        char letter;
        // A reference, so that the shared loop below writes the barbule count straight into the
        // shell state.
        std::uint8_t& barb;
      };
      AxisEdits axes[2] = {{0, C::edXHih, C::edXLow, C::updoEd2, C::edBrbX, 'X', sh.barbX},
                           {1, C::edYHih, C::edYLow, C::updoEd4, C::edBrbY, 'Y', sh.barbY}};
      for (AxisEdits& a : axes) {
        // The Y axis of a histogram is fixed at 0 to 100, whatever its edits hold, and its barbule
        // edit is not read here either.
        if (a.axis == 1 && kind == K::histogram) {
          plot.axisMax[1] = 100.0f;
          plot.axisMin[1] = 0.0f;
          continue;
        }
        const int i = a.axis;
        if (plot.logScale[i]) {
          // The up-down goes with the small module count, so it is shown on a logarithmic axis and
          // hidden on a linear one.
          s[a.updo].visible = true;
          plot.logMax[i] = FloatFromEdit(s, a.hi, a.letter, plot.logMax[i], 0.1, 100000.0);
          plot.modules[i] = IntFromEdit(s, a.lo, a.letter, plot.modules[i], 1, 5);
        } else {
          s[a.updo].visible = false;
          // Equal limits would leave an axis of no length, so after both are read a maximum within
          // 0.00001 of the minimum is moved: 5 and 5 become 5 to 6.
          plot.axisMax[i] = FloatFromEdit(s, a.hi, a.letter, plot.axisMax[i], -100000.0, 100000.0);
          plot.axisMin[i] = FloatFromEdit(s, a.lo, a.letter, plot.axisMin[i], -100000.0, 100000.0);
          // The limit is 0.00001 itself, not its nearest float, which lies just below it.
          if (std::fabs(static_cast<double>(plot.axisMax[i]) - plot.axisMin[i]) < 0.00001)
            plot.axisMax[i] = plot.axisMin[i] + 1.0f;
          // Read on a linear axis only. The letter '-' makes the hint "- in 1..50", and that limit
          // keeps the cast to one byte exact.
          a.barb = static_cast<std::uint8_t>(IntFromEdit(s, a.barbEdit, '-', a.barb, 1, 50));
        }
      }
      break;
    }
    case K::triangle:
      s[C::updoEd2].visible = false;
      s[C::updoEd4].visible = false;
      s[C::edYHih].visible = false;
      // The X minimum is read first because it is the lower limit of the X maximum, so the span is
      // never negative. The Y maximum is not typed but follows from that span: X from 20 to 60
      // with a Y minimum of 10 gives a Y maximum of 50.
      plot.triXMin = static_cast<std::uint8_t>(IntFromEdit(s, C::edXLow, 'X', plot.triXMin, 0, 100));
      plot.triXMax = static_cast<std::uint8_t>(IntFromEdit(s, C::edXHih, 'X', plot.triXMax, plot.triXMin, 100));
      plot.triYMin = static_cast<std::uint8_t>(IntFromEdit(s, C::edYLow, 'Y', plot.triYMin, 0, 100));
      plot.triYMax = static_cast<std::uint8_t>(plot.triYMin + plot.triXMax - plot.triXMin);
      break;
    case K::spider:
      s[C::updoEd4].visible = true;
      s[C::edYHih].visible = true;
      s[C::edYLow].visible = true;
      plot.axisMin[0] = 0.0f;
      // A spider reads its Y axis as logarithmic without asking the scale flag. Its X maximum is
      // not read here; DRAW calls SetSpiderAxes with the element count of the normalisation.
      plot.logMax[1] = FloatFromEdit(s, C::edYHih, 'Y', plot.logMax[1], 0.1, 100000.0);
      plot.modules[1] = IntFromEdit(s, C::edYLow, 'Y', plot.modules[1], 1, 5);
      break;
    case K::none:
      break;
  }
}

// Rebuilds the point set for the current settings. The point limit is set first because the
// computations below work under it, and a chosen classification template takes over before the
// diagram kind is looked at. The canvas is not painted here; that waits for DRAW.
void RecomputePoints(Session& s) {
  ShellState& sh = s.shell;
  PlotState& plot = s.plot;
  SetPointLimit(s);
  // A new point set (a selection, new marks): the Figure window follows.
  FigureChanged(s);
  if (ChosenTemplate(s)) {
    RecomputeClassPoints(s);
    return;
  }
  switch (sh.diagramKind) {
    case K::xy:
    case K::triangle: {
      const bool triangle = sh.diagramKind == K::triangle;
      sh.pointCount = ComputeXYPoints(plot, s.samples.head, Axes(s), triangle,
                                      {.codes = sh.csFromOneField, .automatic = sh.autoSymbols});
      // The range follows the new points only while it is automatic. DRAW switches that off, so a
      // selection changed after a drawing keeps the axes, including any limits the user typed.
      if (sh.xRangeAuto) ComputeAxisRange(plot, triangle, 0);
      if (sh.yRangeAuto) ComputeAxisRange(plot, triangle, 1);
      ShowRange(s, 0);
      ShowRange(s, 1);
      break;
    }
    case K::profile:
      if (sh.profileChosen)
        sh.pointCount = ComputeProfilePoints(plot, s.samples.head, sh.axisHeaders[1].elementCount,
                                             s.axisExpressions, s.axisAtoms, sh.inputMode, Axes(s).Rules(),
                                             sh.profileMax100, sh.profileFlags);
      // A profile has no automatic flag to ask: every recomputation fits both axes again and
      // overwrites what was typed in their edits.
      ComputeAxisRange(plot, false, 0);
      ComputeAxisRange(plot, false, 1);
      ShowRange(s, 0);
      ShowRange(s, 1);
      break;
    case K::histogram:
    {
      const HistogramResult r =
          ComputeHistogramPoints(plot, s.spider.seriesNames, s.samples.head, Axes(s), sh.logHisto);
      sh.pointCount = r.pointCount;
      sh.legendCount = r.legendCount;
    }
      // Only X is shown, since ReadRangeEdits fixes the Y axis of a histogram.
      ShowRange(s, 0);
      break;
    case K::spider:  // its batches are taken by READ
    case K::none:
      break;
  }
}

// Starts a new diagram of the given kind. Any classification is dropped first, and unless keepPage
// is set the open PostScript page is ended and its diagram count restarts. In each case the kind
// is stored before the settings are reset and the controls refreshed, so both work for the new
// diagram and not the old one.
void DiagramCommand(Session& s, DiagramKind kind, bool keepPage) {
  ShellState& sh = s.shell;
  DropClassification(s);
  if (!keepPage) {
    EndOpenPage(s);
    sh.psDiagramsOnPage = 0;
  }
  switch (kind) {
    case K::xy:
      sh.xChosen = sh.yChosen = sh.zChosen = false;
      sh.diagramKind = K::xy;
      ResetDiagramSettings(s);
      RefreshControls(s);
      break;
    case K::triangle:
      s.plot.trgDown = false;
      sh.xChosen = sh.yChosen = sh.zChosen = false;
      sh.diagramKind = K::triangle;
      ResetDiagramSettings(s);
      // Set after the reset, so that a new triangle starts with its full range whatever the reset
      // does.
      s.plot.triXMin = 0;
      s.plot.triXMax = 100;
      s.plot.triYMin = 0;
      s.plot.triYMax = 100;
      RefreshControls(s);
      break;
    case K::profile:
      sh.diagramKind = K::profile;
      // DRAW stays away until READ has found points in the ticked columns.
      s[C::btnDraw].visible = false;
      sh.profileFlags.fill(false);
      sh.profileMax100 = false;
      sh.profileChosen = false;
      ResetDiagramSettings(s);
      RefreshControls(s);
      break;
    case K::histogram:
      sh.diagramKind = K::histogram;
      ResetDiagramSettings(s);
      RefreshControls(s);
      s[C::btnDraw].visible = false;
      break;
    case K::spider:  // SpiderCommand: the normalisation list comes first
    case K::none:
      break;
  }
}

// Serves profiles and spiders only. A profile needs at least one ticked column and offers DRAW
// once it has points. A spider takes one more batch at each press, and READ disappears when the
// cursor reaches the end.
void ReadCommand(Session& s) {
  ShellState& sh = s.shell;
  if (sh.diagramKind == K::profile) {
    if (!sh.profileChosen) return;
    RecomputePoints(s);
    if (sh.pointCount > 0) s[C::btnDraw].visible = true;
  } else if (sh.diagramKind == K::spider) {
    s[C::lisBoxSpd].visible = false;
    ReadSpiderBatch(s);
    if (sh.spiderCursor.AtEnd()) s[C::btnRead].visible = false;
    if (sh.legendCount > 0) {
      // The order matters: the range is worked out from the batch, written into the edits, then
      // read back, so the plot holds the values exactly as the user sees them in the edits.
      ComputeAxisRange(s.plot, false, 1);
      for (C id : {C::edYHih, C::edYLow, C::lbYMax, C::lbYMin}) s[id].visible = true;
      ShowRange(s, 1);
      ReadRangeEdits(s);
      s[C::btnDraw].visible = true;
    }
  }
}

// Paints in a fixed order: the model is settled, the density worked out, then the diagram and its
// legend painted, and last the view is kept for look-ups. Settings that must hold for this one
// drawing, such as automatic ranges, are changed only after the painting has used them.
void DrawCommand(Session& s) {
  ShellState& sh = s.shell;
  PlotState& plot = s.plot;
  CutAtPoint(sh.psTitleX);
  CutAtPoint(sh.psTitleY);
  if (sh.diagramKind == K::spider) s[WindowId::TImageForm].caption = SpiderWindowCaption(s);
  Canvas& canvas = ShowDiagramWindow(s);
  // The status line says when the point set left samples out (the first 800 kept).
  s[C::lbDiagramStatus].caption = sh.diagramKind == K::none ? std::string() : DrawnStatus(s);
  if (sh.diagramKind == K::none) return;  // no diagram: the window is only shown and cleared
  const std::uint16_t w = sh.plotWidth;
  const std::uint16_t h = sh.plotHeight;
  // First what DRAW settles in the model (ranges, margins, barbules), then the painting,
  // which reads the model only.
  switch (sh.diagramKind) {
    case K::xy:
      ReadRangeEdits(s);
      SetMargins(plot, w, h, 30, 30, 30, 30);
      break;
    case K::triangle:
      ReadRangeEdits(s);
      SetMargins(plot, w, h, 5, 5, 35, 25);
      break;
    case K::profile:
      ReadRangeEdits(s);
      // Replaces the count just read from the edit by one that suits the length of the axis; the
      // histogram does the same for X and takes 10 for Y.
      sh.barbX = BarbuleCount(static_cast<double>(plot.axisMax[0]) - plot.axisMin[0]);
      sh.barbY = BarbuleCount(static_cast<double>(plot.axisMax[1]) - plot.axisMin[1]);
      SetMargins(plot, w, h, 30, 30, 30, 30);
      plot.mute = true;
      sh.psWithLabels = false;
      sh.psWithFrame = true;
      break;
    case K::histogram:
      // An empty histogram settles nothing here and later gets no frame, points or legend, so the
      // window shows just the cleared image.
      if (sh.pointCount > 0) {
        ReadRangeEdits(s);
        sh.barbY = 10;
        sh.barbX = BarbuleCount(static_cast<double>(plot.axisMax[0]) - plot.axisMin[0]);
        SetMargins(plot, w, h, 30, 30, 30, 30);
      }
      break;
    case K::spider:
      // A spider needs at least three points. LegendDrawn, DrawnPointOptions and PaintDiagram test
      // the same limit, so change all four together, or a frame could be painted on axes that were
      // never set.
      if (sh.pointCount > 2) {
        ReadRangeEdits(s);
        SetMargins(plot, w, h, 30, 30, 30, 30);
        SetSpiderAxes(plot, s.spider.normHeader.elementCount);
      }
      break;
    case K::none:
      break;
  }
  // Must follow the switch, because the layer of an X-Y diagram is framed by the ranges and
  // margins just set.
  UpdateDensity(s);
  PaintDiagram(s, canvas);
  if (LegendDrawn(s)) PaintLegend(s, ShowLegendWindow(s));
  KeepDiagramView(s);
  FigureDrawn(s);
  switch (sh.diagramKind) {
    case K::xy:
      // From now on the axes stay as drawn when the points are recomputed.
      sh.xRangeAuto = sh.yRangeAuto = false;
      break;
    case K::histogram:
      if (sh.pointCount > 0) {
        // The histogram just drawn has used the complex operation, so the shell state and its
        // radio group go back to the first choice together.
        sh.complexOp = ComplexOp::reset;
        SetRadio(s, C::rgpComplex, 0);
        sh.xRangeAuto = sh.yRangeAuto = false;
      }
      break;
    case K::triangle:
    case K::profile:
    case K::spider:
    case K::none:
      break;
  }
  s[C::btnSav].caption = SaveCaption(sh);
  s[C::btnSav].visible = sh.psFilesPresent;
  if (sh.psDiagramsOnPage > 0) s[C::btnSavNew].visible = true;
}

// An X-Y or triangle diagram has a legend only when symbols or colours carry a meaning, through
// codes, automatic symbols, a chosen field or a template. DrawCommand asks before it opens the
// legend window, so without a legend that window is neither shown nor cleared.
bool LegendDrawn(const Session& s) {
  const ShellState& sh = s.shell;
  const PlotState& plot = s.plot;
  switch (sh.diagramKind) {
    case K::xy:
    case K::triangle:
      return sh.csFromOneField || sh.autoSymbols || plot.symbolField > 0 || plot.colourField > 0 ||
             ChosenTemplate(s) != nullptr;
    case K::profile: return true;
    case K::histogram: return sh.pointCount > 0;
    case K::spider: return sh.pointCount > 2;
    case K::none: return false;
  }
  return false;
}

// Tells how the points of the current diagram are drawn, or gives nothing when it has none to
// draw. PaintDiagram takes its options from here; a look-up of points must use the same ones to
// find them where they were drawn.
std::optional<PointOptions> DrawnPointOptions(const Session& s) {
  const ShellState& sh = s.shell;
  switch (sh.diagramKind) {
    case K::xy: return PointOptions{.clip = true};
    case K::triangle: return PointOptions{.triangle = true};
    case K::profile: return PointOptions{.connect = sh.profileTie, .clip = true};
    case K::histogram:
      if (sh.pointCount > 0) return PointOptions{.clip = true};
      break;
    case K::spider:
      if (sh.pointCount > 2) return PointOptions{.connect = true};
      break;
    case K::none:
      break;
  }
  return std::nullopt;
}

namespace {
bool KindIsXyOrTriangle(DiagramKind kind) { return kind == K::xy || kind == K::triangle; }
}  // namespace

// Takes the session as const and reads only what DRAW settled, so the same diagram can be painted
// again, or on another canvas, without changing the ranges or counts.
void PaintDiagram(const Session& s, Canvas& canvas) {
  const ShellState& sh = s.shell;
  const PlotState& plot = s.plot;
  const std::optional<PointOptions> points = DrawnPointOptions(s);
  // A classification draws its fields after the frame and before the points; its
  // triangle goes without the 10 % grid, which its fields would only clutter.
  const ClassTemplate* tpl = ChosenTemplate(s);
  // The density first, so that the frame, its ticks and grid read over it; the points
  // then go over it, or are left out.
  const bool density = KindIsXyOrTriangle(sh.diagramKind) && sh.density != DensityMode::off && !s.density.Empty();
  if (density) DrawDensity(plot, canvas, s.density);
  switch (sh.diagramKind) {
    case K::xy:
      DrawXYFrame(plot, canvas, sh.axisTitle[0] + sh.psTitleX, sh.axisTitle[1] + sh.psTitleY,
                  sh.barbX, sh.barbY);
      if (tpl) DrawUnderlay(plot, canvas, BuildUnderlay(*tpl, plot), false);
      break;
    case K::triangle:
      DrawTriangleFrame(plot, canvas, tpl == nullptr, sh.axisTitle[0], sh.axisTitle[1], sh.axisTitle[2]);
      if (tpl) DrawUnderlay(plot, canvas, BuildUnderlay(*tpl, plot), true);
      break;
    case K::profile:
      // The Y title is left blank; the ticked columns are named in the profile's legend instead.
      DrawXYFrame(plot, canvas, sh.axisTitle[0], "", sh.barbX, sh.barbY);
      break;
    case K::histogram:
      if (sh.pointCount > 0) DrawXYFrame(plot, canvas, sh.axisTitle[0], "Nr.Cases", sh.barbX, sh.barbY);
      break;
    case K::spider:
      if (sh.pointCount > 2)
        DrawSpiderFrame(plot, canvas, sh.spiderFlags, s.spider.normHeader, s.spider.normValues,
                        sh.spiderNormName);
      break;
    case K::none:
      break;
  }
  // The points over the frame, placed as the look-up of the diagram window finds them.
  if (points && !(density && sh.density == DensityMode::only)) DrawPoints(plot, canvas, sh.pointCount, *points);
  // Model curves over the points of the X-Y diagram whose axes they were made for.
  if (sh.diagramKind == K::xy && !s.modelCurves.empty())
    DrawModelCurves(plot, canvas, s.modelCurves, ModelAxisCaption(s, kAxisX), ModelAxisCaption(s, kAxisY));
}

void PaintLegend(const Session& s, Canvas& legend) {
  const ShellState& sh = s.shell;
  const PlotState& plot = s.plot;
  switch (sh.diagramKind) {
    case K::xy:
    case K::triangle: {
      // The returned height tells where the field legend ended, so the key of a template starts 6
      // pixels under it and does not cover it.
      const int below = DrawFieldLegend(plot, legend,
                                        {.codes = sh.csFromOneField, .automatic = sh.autoSymbols,
                                         .symbols = plot.symbolField > 0, .colours = plot.colourField > 0});
      if (const ClassTemplate* tpl = ChosenTemplate(s)) {
        const WindowModel& win = s.model[WindowId::TSymColForm];
        DrawUnderlayKey(legend, BuildUnderlay(*tpl, plot), below + 6, win.width, win.height);
      }
      break;
    }
    case K::profile:
      DrawProfileLegend(legend, sh.axisHeaders[1], sh.profileFlags);
      break;
    case K::histogram:
      // Series are numbered from 1. The second limit keeps the loop within the stored names when
      // more series were counted than there are names for.
      for (int i = 1; i <= sh.legendCount && i <= kSeriesNameCount; ++i)
        DrawHistogramLegendEntry(legend, i, s.spider.seriesNames[i].view(), plot.wholeTexts);
      break;
    case K::spider:
      if (!sh.csFromOneField && !sh.autoSymbols)
        for (int i = 1; i <= sh.legendCount && i <= kSeriesNameCount; ++i)
          DrawSpiderLegendEntry(legend, i, s.spider.seriesNames[i].view(), plot.wholeTexts);
      break;
    case K::none:
      break;
  }
}

// Takes over the ticks of the list after a click. The list counts from 0 and the flags from 1, so
// ticked shifts by one and answers false outside the list, for instance when the header has more
// columns than the list has rows.
void ProfileListClick(Session& s) {
  ShellState& sh = s.shell;
  const Control& list = s[C::ChkListProfil];
  auto ticked = [&](int entry) {  // entry from 1
    return entry >= 1 && entry <= static_cast<int>(list.ticks.size()) && list.ticks[entry - 1];
  };
  if (sh.diagramKind == K::profile) {
    sh.profileChosen = false;
    std::string title;
    // The entries are the Y file's columns (the profile draws them), so the Y header
    // names and counts them; with separate files the X header would name other columns
    // and could drop the ticks past its own count.
    const Forme& head = sh.axisHeaders[1];
    for (int k = 1; k <= head.elementCount; ++k) {
      // Each flag is written whether ticked or not, so an untick clears it. Ticking La and Ce
      // gives the title "La Ce "; with nothing ticked profileChosen stays false and READ does
      // nothing.
      sh.profileFlags[k] = ticked(k);
      if (sh.profileFlags[k]) {
        title += head.elementNames[k].str() + " ";
        sh.profileChosen = true;
      }
    }
    sh.axisTitle[1] = title;
  } else if (sh.diagramKind == K::spider) {
    SpiderListClick(s, ticked);
  }
}

// The chart is filled into the session's own plot state, so pointCount is set to match it. The
// status line is cleared because it told of the samples of the previous diagram.
void TestChartCommand(Session& s) {
  Canvas& canvas = ShowDiagramWindow(s);
  const int count = FillTestChart(s.plot, s.shell.plotWidth, s.shell.plotHeight);
  DrawTestChart(s.plot, canvas, count);
  s.shell.pointCount = static_cast<std::uint32_t>(count);
  s[C::lbDiagramStatus].caption.clear();
}

// Accepts whatever fits in one byte and otherwise keeps the old count. The narrower range of 1 to
// 50 is applied when ReadRangeEdits reads a linear Y axis: a typed 0 is stored here as 0 and
// becomes 1 there, and 60 becomes 50.
void BarbYChanged(Session& s) {
  long long value = 0;
  if (ParseWholeNumber(s[C::edBrbY].text, value) && value >= 0 && value <= 255)
    s.shell.barbY = static_cast<std::uint8_t>(value);
}

// Does nothing without an open page, so callers such as DiagramCommand need not check first.
void EndOpenPage(Session& s) {
  if (s.ps.pageOpen) EndPage(s.ps);
}

}  // namespace geo
