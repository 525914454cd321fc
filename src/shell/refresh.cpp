// The refreshes: which menus and controls the main window shows for the state of the
// run (data set open or not, input mode, diagram kind), and the element lists.
#include <initializer_list>

#include "base/text_utils.h"
#include "shell/commands.h"
#include "shell/spider_controls.h"

namespace geo {
namespace {

using C = ControlId;
using M = MenuId;
using K = DiagramKind;

// True when the diagram chosen is one of those listed. The refreshes below describe a control's
// visibility by such a list, so a new diagram kind shows a control once it is added to that
// control's list.
bool KindIn(const Session& s, std::initializer_list<DiagramKind> kinds) {
  for (DiagramKind k : kinds)
    if (s.shell.diagramKind == k) return true;
  return false;
}

// Sets the flag alone and runs no handler, unlike SetChecked as RefreshControls uses it, so these
// calls can stand in any order among themselves.
void Show(Session& s, std::initializer_list<C> ids, bool visible) {
  for (C id : ids) s[id].visible = visible;
}

void ShowMenus(Session& s, std::initializer_list<M> ids, bool visible) {
  for (M id : ids) s[id].visible = visible;
}

// Keeps ticks the same length as items, one flag for each, and takes the selection off, since an
// old index could point at another item or past the end of the new list.
void SetItems(Control& list, std::vector<std::string> items) {
  list.items = std::move(items);
  list.ticks.assign(list.items.size(), false);
  list.selected = -1;
}

}  // namespace

// The state after a data set is opened or closed. The diagram kind still decides over Selections
// and the field list, whatever `opened` says.
void RefreshMenus(Session& s, bool opened) {
  const ShellState& sh = s.shell;
  s[WindowId::TMainForm].caption = sh.axisHeaders[0].title;
  ShowMenus(s, {M::mnDiagrams, M::mnSpider, M::mnXY, M::mnTriangle, M::mnHistogram}, opened);
  s[M::mnView].visible = opened;
  s[M::mnExportPlate].enabled = opened;
  s[M::mnProfile].visible = opened && sh.inputMode != InputMode::list;
  s[M::mnSelections].visible = KindIn(s, {K::xy, K::triangle, K::spider});
  s[M::mnConversion].visible = opened && sh.inputMode != InputMode::list;
  // Shown when the third field name of the first axis header contains MINERA anywhere; a data set
  // without that text hides the item even while it is open.
  s[M::mnStc].visible =
      opened && sh.axisHeaders[0].fieldNames[2].view().find("MINERA") != std::string_view::npos;
  Show(s, {C::btnDraw, C::btnSav, C::btnSavNew}, false);
  s[C::ListBoxField].visible = KindIn(s, {K::xy, K::triangle, K::spider});
  s[C::lbList].visible = s[C::ListBoxField].visible;
  Show(s, {C::ListBoxSelec, C::ChkListSelec}, false);
}

void RefreshKindMenus(Session& s) {
  const bool any = s.shell.diagramKind != K::none;
  s[M::mnSelections].visible = any;
  s[M::mnSelectSeries].visible = any;
  s[C::ListBoxField].visible = any;
  s[C::lbList].visible = s[C::ListBoxField].visible;
  s[C::lisBoxSpd].visible = KindIn(s, {K::spider});
  ShowMenus(s, {M::mnColorSymbol, M::mnAutomatic, M::mnNoSymbol, M::mnLabel}, KindIn(s, {K::xy, K::triangle, K::histogram}));
  ShowMenus(s, {M::mnSymbols, M::mnColors}, KindIn(s, {K::xy, K::triangle}));
  s[M::mnOutputSelections].visible = true;
}

// An edit is shown while its axis list is shown and the numerator is being edited, so the
// visibility of the lists must be set before this runs. With a plain expression the numerator test
// is true by itself.
void RefreshFactorEdits(Session& s) {
  const bool numerator = !s.plot.complexExpr || s.shell.numDenMode == NumDenMode::numerator;
  const C edits[3] = {C::FactX, C::FactY, C::FactZ};
  const C lists[3] = {C::ListBoxX, C::ListBoxY, C::ListBoxZ};
  for (int a = 0; a < 3; ++a) {
    s[edits[a]].visible = s[lists[a]].visible && numerator;
    s[edits[a]].text = FormatGeneral5(s.shell.axisFactor[a]);
  }
}

// Item k - 1 stands for element k. An element whose flag is off keeps its place as "__": with
// elements 1 and 3 flagged the list reads first name, "__", third name, and item 3 is still
// element 3. Leaving such entries out would shift the numbers of those after them.
void FillElementList(Session& s, int axis, const PresentFlags& flags, ControlId list) {
  std::vector<std::string> items;
  if (s.axisExpressions[axis].atom) {
    const Rec_Atom& atoms = s.axisAtoms[axis];
    for (int k = 1; k <= atoms.elementCount; ++k)
      items.push_back(flags[k] ? atoms.elementCode[k] : "__");
  } else {
    const Forme& head = s.shell.axisHeaders[axis];
    for (int k = 1; k <= head.elementCount; ++k)
      items.push_back(flags[k] ? head.elementNames[k].str() : "__");
  }
  SetItems(s[list], std::move(items));
}

// A kind that has no profile list gets an empty one, which also clears the ticks and the selection
// left by the diagram before.
void FillProfileList(Session& s) {
  if (s.shell.diagramKind == K::profile) {
    FillElementList(s, kAxisY, s.shell.yElementFlags, C::ChkListProfil);
  } else if (s.shell.diagramKind == K::spider) {
    SetItems(s[C::ChkListProfil], SpiderProfileItems(s));
  } else {
    SetItems(s[C::ChkListProfil], {});
  }
}

// Brings the whole window in line with the state after the diagram kind or its options changed.
// The rows depend on one another: visibility of the axis lists before their factor edits, log
// boxes before their up-downs, and the element lists at the end.
void RefreshControls(Session& s) {
  ShellState& sh = s.shell;
  PlotState& plot = s.plot;
  // A triangle has no log axes; the scales are cleared before the log boxes are set from them
  // further down.
  if (sh.diagramKind == K::triangle) plot.logScale = {false, false};
  RefreshKindMenus(s);
  RefreshFactorEdits(s);
  if (KindIn(s, {K::profile, K::spider})) FillProfileList(s);
  s[WindowId::TMainForm].caption =
      sh.diagramKind == K::spider ? "spd=" + sh.spiderNormName : sh.axisHeaders[0].title;

  // The table of the window, top to bottom; a box whose state changes runs its handler
  // at once, so later rows see what the handler did.
  Show(s, {C::ListBoxSelec, C::ChkListSelec}, false);
  Show(s, {C::ChkListProfil}, KindIn(s, {K::profile, K::spider}));
  Show(s, {C::cbProfil}, KindIn(s, {K::profile}));
  SetChecked(s, C::cbProfil, sh.profileTie);
  Show(s, {C::cbNorm}, KindIn(s, {K::profile}));
  SetChecked(s, C::cbNorm, sh.profileMax100);
  Show(s, {C::cbMuet}, KindIn(s, {K::xy, K::triangle}));
  // The stored flag is combined with the kind, so the box reads unticked for a diagram where it is
  // hidden.
  SetChecked(s, C::cbMuet, plot.mute && KindIn(s, {K::xy, K::triangle}));
  RefreshDensityBoxes(s);
  Show(s, {C::edXHih, C::edXLow, C::lb_Max, C::lb_Min, C::lbXmax, C::lbXMin, C::lbX, C::cbZeroOk},
       KindIn(s, {K::xy, K::triangle, K::profile, K::histogram}));
  SetChecked(s, C::cbZeroOk, s.zeroOk);
  Show(s, {C::edYHih, C::edYLow, C::lbYMax, C::lbYMin, C::lbY, C::LabelX, C::LabelY, C::cbAtomY},
       KindIn(s, {K::xy, K::triangle, K::profile}));
  SetChecked(s, C::cbAtomY, s.axisExpressions[kAxisY].atom);
  Show(s, {C::edBrbX, C::edBrbY, C::lb_Brb, C::updoBrbX, C::updoBrbY}, KindIn(s, {K::xy}));
  Show(s, {C::ListBoxX}, KindIn(s, {K::xy, K::triangle, K::profile, K::histogram, K::spider}));
  Show(s, {C::ListBoxY, C::Cur_Y}, KindIn(s, {K::xy, K::triangle}));
  Show(s, {C::ListBoxZ, C::Cur_Z, C::cbAtomZ, C::LabelZ, C::cbTrgDown}, KindIn(s, {K::triangle}));
  SetChecked(s, C::cbAtomZ, s.axisExpressions[kAxisZ].atom);
  SetChecked(s, C::cbTrgDown, plot.trgDown);
  // A second pass is needed: the first one near the top still saw the list visibility of the
  // previous diagram, and the three lists have just been set in the rows above.
  RefreshFactorEdits(s);
  Show(s, {C::cbAtomX, C::Cur_X, C::cbComplex}, KindIn(s, {K::xy, K::triangle, K::histogram}));
  SetChecked(s, C::cbAtomX, s.axisExpressions[kAxisX].atom);
  SetChecked(s, C::cbComplex, plot.complexExpr);
  Show(s, {C::cbLogX}, KindIn(s, {K::xy}));
  SetChecked(s, C::cbLogX, plot.logScale[0]);
  Show(s, {C::cbLogY}, KindIn(s, {K::xy, K::profile}));
  SetChecked(s, C::cbLogY, plot.logScale[1]);
  Show(s, {C::cbLogHis}, KindIn(s, {K::histogram}));
  SetChecked(s, C::cbLogHis, sh.logHisto);
  // These two follow the box as well as the edit beside it, so they come after SetChecked has
  // given cbLogX and cbLogY their new state. On a linear axis they stay hidden.
  s[C::updoEd2].visible = s[C::edXLow].visible && s[C::cbLogX].checked;
  s[C::updoEd4].visible = s[C::edYLow].visible && s[C::cbLogY].checked;
  Show(s, {C::rgpNumDen, C::Den_X}, KindIn(s, {K::xy, K::histogram}) && plot.complexExpr);
  Show(s, {C::Den_Y}, KindIn(s, {K::xy}) && plot.complexExpr);
  Show(s, {C::rgpComplex}, KindIn(s, {K::xy, K::triangle}) && plot.complexExpr);
  Show(s, {C::btnRead}, KindIn(s, {K::profile, K::spider}));
  Show(s, {C::btnDraw, C::btnSav, C::btnSavNew}, false);

  // The mode and the radio group that shows it go back to the numerator together, so that the
  // window and the state agree after a refresh.
  sh.numDenMode = NumDenMode::numerator;
  SetRadio(s, C::rgpNumDen, 0);
  SetRadio(s, C::rgpComplex, 0);

  if (KindIn(s, {K::xy, K::triangle})) {
    FillElementList(s, kAxisX, sh.xElementFlags, C::ListBoxX);
    FillElementList(s, kAxisY, sh.yElementFlags, C::ListBoxY);
  }
  if (KindIn(s, {K::triangle})) FillElementList(s, kAxisZ, sh.xElementFlags, C::ListBoxZ);
  if (KindIn(s, {K::histogram})) FillElementList(s, kAxisX, sh.xElementFlags, C::ListBoxX);
}

}  // namespace geo
