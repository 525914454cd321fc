// The expression controls: element clicks add terms to the axis expressions, the factor
// edits weigh them, "Complexe" allows sums and a denominator, "Atom" switches an axis
// to atom proportions.
#include <algorithm>

#include "plot/sort.h"
#include "shell/commands.h"

namespace geo {
namespace {

using C = ControlId;

// Code of the first numerator term, as the PostScript file names use it: a one-letter
// element's "." becomes "_" ("K_").
std::string AxisCode(const Expression& e, const Rec_Atom& atoms) {
  // Terms are counted from 1, so slot 1 holds the first term; a negative index there means no
  // element and gives an empty code.
  const int k = e.numElements[1];
  std::string code = (k >= 0) ? atoms.elementCode[k].substr(0, 2) : "";
  // Only a two-character code ending in a dot changes: "K." becomes "K_", while "Si" stays as it
  // is.
  if (code.size() == 2 && code[1] == '.') code[1] = '_';
  return code;
}

// With hasDenEdit false, denEdit is never touched, so a caller without a denominator edit can pass
// any id there.
void ShowTexts(Session& s, int axis, ControlId textEdit, ControlId denEdit, bool hasDenEdit) {
  const Expression& e = s.axisExpressions[axis];
  s.shell.axisCode[axis] = AxisCode(e, s.axisAtoms[axis]);
  s[textEdit].text = e.numCaption;
  // Outside complex mode the denominator edit is emptied, whatever caption the expression holds.
  if (hasDenEdit) s[denEdit].text = s.plot.complexExpr ? e.denCaption : "";
}

// The place of a new term: the first with Reset, the next one with PLUS or MINUS, up to
// the sixth.
std::uint8_t TermPlace(std::uint8_t count, ComplexOp op) {
  switch (op) {
    case ComplexOp::reset:
      return 1;
    case ComplexOp::plus:
    case ComplexOp::minus:
      // An empty list goes from 0 to 1, so PLUS also works for a first term. Once the list is full
      // the count stays at kMaxTerms, and each further click overwrites the last term.
      return static_cast<std::uint8_t>(std::min(count + 1, kMaxTerms));
  }
  return 1;
}

}  // namespace

// Puts the element into the side chosen by numDenMode, then rebuilds captions, title and edits
// from the whole expression. The caller must have set axisFactor for the axis beforehand and must
// recompute the points itself where they are needed.
void AddTerm(Session& s, int axis, std::uint32_t element, ControlId textEdit, ControlId denEdit,
             bool hasDenEdit) {
  ShellState& sh = s.shell;
  Expression& e = s.axisExpressions[axis];
  const bool minus = sh.complexOp == ComplexOp::minus;
  switch (sh.numDenMode) {
    case NumDenMode::numerator: {
      // The count is updated first because it is also the index of the new term. Reset brings it
      // back to 1, which leaves older terms in their slots but beyond the count.
      e.numCount = TermPlace(e.numCount, sh.complexOp);
      const float f = sh.axisFactor[axis];
      // The sign of a MINUS term is kept in its factor: a factor of 2 is stored as -2.
      e.numFactors[e.numCount] = minus ? -f : f;
      e.numElements[e.numCount] = element;
      break;
    }
    case NumDenMode::denominator:
      // A denominator term takes no factor.
      e.denCount = TermPlace(e.denCount, sh.complexOp);
      e.denFactors[e.denCount] = minus ? -1.0f : 1.0f;
      e.denElements[e.denCount] = element;
      break;
  }
  BuildCaptions(e, sh.axisHeaders[axis], s.axisAtoms[axis]);
  // Leading blanks are cut from the title; a caption of blanks alone gives an empty one.
  const std::size_t first = e.caption.find_first_not_of(' ');
  sh.axisTitle[axis] = first == std::string::npos ? std::string() : e.caption.substr(first);
  // The X title has just been rebuilt when X is clicked, so the prefix does not pile up over
  // repeated clicks.
  if (sh.diagramKind == DiagramKind::histogram && sh.logHisto) sh.axisTitle[0] = "LOG " + sh.axisTitle[0];
  ShowTexts(s, axis, textEdit, denEdit, hasDenEdit);
}

void RefreshExpression(Session& s, int axis, ControlId textEdit, ControlId denEdit, bool hasDenEdit) {
  Expression& e = s.axisExpressions[axis];
  BuildCaptions(e, s.shell.axisHeaders[axis], s.axisAtoms[axis]);
  s.shell.axisTitle[axis] = e.caption;
  ShowTexts(s, axis, textEdit, denEdit, hasDenEdit);
}

void ElementListClick(Session& s, int axis, int item) {
  ShellState& sh = s.shell;
  const auto element = static_cast<std::uint32_t>(item);
  s[C::btnSav].visible = false;
  s[C::btnSavNew].visible = false;
  switch (axis) {
    case kAxisX:
      // The factor has to be read before AddTerm, which takes it from axisFactor.
      sh.axisFactor[0] = FloatFromEdit(s, C::FactX, 'X', 1.0f, 0.0, 10000.0);
      if (sh.diagramKind == DiagramKind::profile) {
        // The profile's X axis is the sample order: sort by the clicked element first.
        SortSamples(s.samples, 0, element);
        AddTerm(s, kAxisX, element, C::Cur_X, C::Den_X, true);
      } else {
        AddTerm(s, kAxisX, element, C::Cur_X, C::Den_X, true);
        sh.xRangeAuto = true;
        RecomputePoints(s);
      }
      sh.xChosen = true;
      if (sh.diagramKind == DiagramKind::histogram) s[C::btnDraw].visible = true;
      if (sh.diagramKind == DiagramKind::xy) s[C::btnDraw].visible = sh.yChosen;
      // A triangle needs all three axes, in whatever order they are clicked: with X and Y chosen,
      // the button stays hidden until Z is.
      if (sh.diagramKind == DiagramKind::triangle) s[C::btnDraw].visible = sh.yChosen && sh.zChosen;
      break;
    case kAxisY:
      sh.axisFactor[1] = FloatFromEdit(s, C::FactY, 'Y', 1.0f, 0.0, 10000.0);
      AddTerm(s, kAxisY, element, C::Cur_Y, C::Den_Y, true);
      sh.yRangeAuto = true;
      RecomputePoints(s);
      sh.yChosen = true;
      if (sh.diagramKind == DiagramKind::xy) s[C::btnDraw].visible = sh.xChosen;
      if (sh.diagramKind == DiagramKind::triangle) s[C::btnDraw].visible = sh.xChosen && sh.zChosen;
      break;
    default:
      sh.axisFactor[2] = FloatFromEdit(s, C::FactZ, 'Z', 1.0f, 0.0, 10000.0);
      // Z has no denominator edit; Cur_Z only fills the parameter, and the false keeps it from
      // being overwritten with a denominator.
      AddTerm(s, kAxisZ, element, C::Cur_Z, C::Cur_Z, false);
      RecomputePoints(s);
      sh.zChosen = true;
      s[C::btnDraw].visible = sh.xChosen && sh.yChosen;
      break;
  }
}

// Starts the axis over: its terms are dropped and the operation returns to Reset, so the next
// element clicked becomes term 1 with the atom setting of the box.
void AtomBoxClick(Session& s, int axis) {
  ShellState& sh = s.shell;
  const C boxes[3] = {C::cbAtomX, C::cbAtomY, C::cbAtomZ};
  sh.complexOp = ComplexOp::reset;
  SetRadio(s, C::rgpComplex, 0);
  sh.axisFactor[axis] = 1.0f;
  s.axisExpressions[axis] = BlankExpression();
  // This must follow the blank expression, which would otherwise wipe the flag.
  s.axisExpressions[axis].atom = s[boxes[axis]].checked;
  switch (axis) {
    case kAxisX:
      FillElementList(s, kAxisX, sh.xElementFlags, C::ListBoxX);
      RefreshExpression(s, kAxisX, C::Cur_X, C::Den_X, true);
      RecomputePoints(s);
      break;
    case kAxisY:
      if (sh.diagramKind == DiagramKind::xy || sh.diagramKind == DiagramKind::triangle) {
        FillElementList(s, kAxisY, sh.yElementFlags, C::ListBoxY);
        RefreshExpression(s, kAxisY, C::Cur_Y, C::Den_Y, true);
        RecomputePoints(s);
      } else if (sh.diagramKind == DiagramKind::profile) {
        FillProfileList(s);
      }
      break;
    default:
      FillElementList(s, kAxisZ, sh.xElementFlags, C::ListBoxZ);
      RefreshExpression(s, kAxisZ, C::Cur_Z, C::Cur_Z, false);
      RecomputePoints(s);
      break;
  }
}

void ComplexBoxClick(Session& s) {
  ShellState& sh = s.shell;
  const bool on = s[C::cbComplex].checked;
  const DiagramKind kind = sh.diagramKind;
  // Ratios are offered on the X-Y diagram (both axes) and the histogram (its X axis).
  const bool ratios = kind == DiagramKind::xy || kind == DiagramKind::histogram;
  // Set before the expressions are refreshed below, since ShowTexts reads it to decide whether
  // denominators are shown.
  s.plot.complexExpr = on;
  s[C::rgpComplex].visible = on;
  s[C::rgpNumDen].visible = on && ratios;
  s[C::Den_X].visible = on && ratios;
  s[C::Den_Y].visible = on && kind == DiagramKind::xy;
  if (!on) {
    sh.complexOp = ComplexOp::reset;
    SetRadio(s, C::rgpComplex, 0);
    // All three axes fall back to their first numerator term with its factor: a sum of two terms
    // over a denominator becomes the first term alone.
    for (Expression& e : s.axisExpressions) {
      e.numCount = 1;
      e.denCount = 0;
    }
    sh.numDenMode = NumDenMode::numerator;
    SetRadio(s, C::rgpNumDen, 0);
  } else {
    // Entering complex mode sets the first term's factor back to 1 on every axis, so a term
    // weighted by 2 loses that weight.
    for (int a = 0; a < 3; ++a) {
      sh.axisFactor[a] = 1.0f;
      s.axisExpressions[a].numFactors[1] = 1.0f;
    }
  }
  RefreshFactorEdits(s);
  RefreshExpression(s, kAxisX, C::Cur_X, C::Den_X, true);
  RefreshExpression(s, kAxisY, C::Cur_Y, C::Den_Y, true);
  RecomputePoints(s);
}

void NumDenChoice(Session& s) {
  // The items are "Numerat." and "Denominat.", in this order.
  s.shell.numDenMode = s[C::rgpNumDen].selected > 0 ? NumDenMode::denominator : NumDenMode::numerator;
  // The first click after changing sides therefore starts that side at term 1, while the other
  // side keeps its terms: a numerator of two terms stays whole as the denominator is begun.
  s.shell.complexOp = ComplexOp::reset;
  SetRadio(s, C::rgpComplex, 0);
  RefreshFactorEdits(s);
}

// Changes no expression by itself; the choice takes effect at the next element click, through
// AddTerm. The clamp keeps the cast within the enum, so a selection of -1 counts as Reset.
void ComplexChoice(Session& s) {
  // The items are "Reset", "PLUS" and "MINUS", in the order of ComplexOp.
  s.shell.complexOp = static_cast<ComplexOp>(std::clamp(s[C::rgpComplex].selected, 0, 2));
}

}  // namespace geo
