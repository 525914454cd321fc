// The Selections menu and the FIELDS list: which FIELD gives the symbols, the colours,
// the labels and the selection of the samples.
#include <algorithm>

#include "base/text7.h"
#include "shell/commands.h"

namespace geo {
namespace {

using C = ControlId;
using M = MenuId;

std::vector<std::string> Slots(const std::string& list) {
  std::vector<std::string> slots;
  for (std::size_t i = 0; i + kTextWidth <= list.size(); i += kTextWidth)
    slots.push_back(list.substr(i, kTextWidth));
  return slots;
}

// A spider diagram takes its batches again from the first sample.
void RestartSpider(Session& s) {
  s.shell.spiderCursor = s.samples.head;
  s[C::btnRead].visible = true;
}

}  // namespace

void SelectionsCommand(Session& s, MenuId item) {
  ShellState& sh = s.shell;
  PlotState& plot = s.plot;
  std::string caption;
  switch (item) {
    case M::mnColorSymbol:
      caption = "FIELD for COLOR/SYMBOL";
      sh.fieldListMode = 1;
      sh.csFromOneField = true;
      sh.autoSymbols = false;
      plot.symbolField = plot.colourField = plot.autoField = 0;
      break;
    case M::mnSymbols:
      caption = "Choose FIELD for SYMBOLS";
      sh.fieldListMode = 2;
      sh.csFromOneField = false;
      break;
    case M::mnColors:
      caption = "Choose FIELD for COLORS";
      sh.fieldListMode = 3;
      sh.csFromOneField = false;
      break;
    case M::mnAutomatic:
      caption = "Choose FIELD for SYMBOLS";
      sh.fieldListMode = 4;
      sh.csFromOneField = false;
      plot.symbolField = plot.colourField = 0;
      break;
    case M::mnLabel:
      caption = "Choose FIELD for LABEL";
      sh.fieldListMode = 5;
      break;
    case M::mnSelectSeries:
      caption = "Choose FIELD for SELECTION";
      sh.fieldListMode = 6;
      break;
    case M::mnNoSymbol:
      caption = "FIELDS";
      sh.fieldListMode = 0;
      sh.csFromOneField = false;
      sh.autoSymbols = false;
      plot.symbolField = plot.colourField = plot.autoField = 0;
      break;
    default: return;
  }
  s[C::lbList].caption = caption;
}

void FieldListClick(Session& s, int field) {
  ShellState& sh = s.shell;
  PlotState& plot = s.plot;
  if (field < 1 || field > kMaxFields) return;
  const auto f = static_cast<std::uint8_t>(field);
  s[C::lisBoxSpd].visible = false;
  const std::string v = s.fieldValueLists[f];
  plot.autoField = 0;
  const int kind = sh.diagramKind;
  const int mode = sh.fieldListMode;
  if (mode >= 1 && mode <= 5) {
    s[C::ListBoxSelec].visible = true;
    s[C::ChkListSelec].visible = false;
    Control& list = s[C::ListBoxSelec];
    list.items = Slots(v);
    list.ticks.assign(list.items.size(), false);
    list.selected = -1;
    const auto next = static_cast<std::uint8_t>(f < sh.firstFieldCount ? f + 1 : f);
    switch (mode) {
      case 1:
        plot.codeField = f;
        plot.codeValues = v;
        plot.codeLabelField = next;
        plot.symbolField = plot.colourField = 0;
        sh.csFromOneField = true;
        sh.autoSymbols = false;
        break;
      case 2:
        plot.symbolField = f;
        plot.symbolValues = v;
        plot.symbolLabelField = next;
        sh.csFromOneField = false;
        sh.autoSymbols = false;
        break;
      case 3:
        plot.colourField = f;
        plot.colourValues = v;
        plot.colourLabelField = next;
        sh.csFromOneField = false;
        sh.autoSymbols = false;
        break;
      case 4:
        plot.autoField = f;
        plot.autoValues = v;
        plot.symbolField = plot.colourField = 0;
        sh.autoSymbols = true;
        sh.csFromOneField = false;
        break;
      default:
        plot.labelField = f;
        break;
    }
    if (kind == 1 || kind == 2) RecomputePoints(s);
    if (kind == 5) RestartSpider(s);
  } else if (mode == 6) {
    s[C::ListBoxSelec].visible = false;
    Control& list = s[C::ChkListSelec];
    list.visible = true;
    list.items = Slots(v);
    list.ticks.assign(list.items.size(), false);
    list.selected = -1;
    sh.selectionItemCount = static_cast<std::uint8_t>(std::min<std::size_t>(list.items.size(), 255));
    plot.selectionField = f;
    plot.selectionValues = v;
    if (kind >= 1 && kind <= 4) RecomputePoints(s);
    if (kind == 5) RestartSpider(s);
  }
}

void SelectionListClick(Session& s) {
  ShellState& sh = s.shell;
  PlotState& plot = s.plot;
  if (plot.selectionField > 0 && sh.fieldListMode == 6 && sh.selectionItemCount > 0) {
    const Control& list = s[C::ChkListSelec];
    std::string chosen;
    for (std::size_t i = 0; i < list.items.size(); ++i)
      if (list.ticks[i]) chosen += list.items[i];
    if (!chosen.empty()) plot.selectionValues = chosen;
  }
  const int kind = sh.diagramKind;
  if (kind >= 1 && kind <= 3) RecomputePoints(s);
  if (kind == 5) RestartSpider(s);
}

}  // namespace geo
