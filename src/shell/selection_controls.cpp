// The Selections menu and the FIELDS list: which FIELD gives the symbols, the colours,
// the labels and the selection of the samples.
#include <algorithm>

#include "base/text7.h"
#include "data/loading.h"
#include "shell/commands.h"

namespace geo {
namespace {

using C = ControlId;
using M = MenuId;

// The list is read from 1 to Count(), so value i lands at index i - 1 of the result; an empty list
// gives an empty vector.
std::vector<std::string> Slots(const SlotList& list) {
  std::vector<std::string> slots;
  for (std::size_t i = 1; i <= list.Count(); ++i) slots.emplace_back(list.At(i));
  return slots;
}

// The values of the chosen FIELD in the single-choice list of the selection controls.
void ShowValueList(Session& s, const SlotList& values) {
  // The two lists of values take turns: showing this one hides the tick list, whose clicks the
  // shell then refuses because it is not visible.
  s[C::ListBoxSelec].visible = true;
  s[C::ChkListSelec].visible = false;
  Control& list = s[C::ListBoxSelec];
  list.items = Slots(values);
  // Keeps one tick for each item, and no item chosen, since marks left from another FIELD would
  // point at the wrong values.
  list.ticks.assign(list.items.size(), false);
  list.selected = -1;
}

// The name of FIELD field as the FIELDS list shows it.
std::string FieldListName(const Session& s, int field) {
  // FIELD numbers start at 1: with 3 items, field 3 reads items[2], while field 4 has no name and
  // comes back as "4".
  const std::vector<std::string>& items = s.model[C::ListBoxField].items;
  return field >= 1 && field <= static_cast<int>(items.size()) ? items[static_cast<std::size_t>(field - 1)]
                                                                : std::to_string(field);
}

// A spider diagram takes its batches again from the first sample.
void RestartSpider(Session& s) {
  // No points are computed here; the fresh cursor and the visible Read button leave it to the next
  // click of Read to fetch samples.
  s.shell.spiderCursor = SampleCursor(s.samples);
  s[C::btnRead].visible = true;
}

}  // namespace

// Sets only what the next click in the FIELDS list will mean; FieldListClick reads fieldListMode
// and stores the FIELD. An item without a case returns before the caption is touched.
void SelectionsCommand(Session& s, MenuId item) {
  ShellState& sh = s.shell;
  PlotState& plot = s.plot;
  std::string caption;
  switch (item) {
    case M::mnColorSymbol:
      caption = "FIELD for COLOR/SYMBOL";
      sh.fieldListMode = FieldListMode::colourSymbol;
      sh.csFromOneField = true;
      sh.autoSymbols = false;
      // 0 stands for no FIELD, since the numbers of the list start at 1.
      plot.symbolField = plot.colourField = plot.autoField = 0;
      break;
    case M::mnSymbols:
      caption = "Choose FIELD for SYMBOLS";
      sh.fieldListMode = FieldListMode::symbols;
      sh.csFromOneField = false;
      break;
    case M::mnColors:
      caption = "Choose FIELD for COLORS";
      sh.fieldListMode = FieldListMode::colours;
      sh.csFromOneField = false;
      break;
    case M::mnAutomatic:
      caption = "Choose FIELD for SYMBOLS";
      sh.fieldListMode = FieldListMode::automatic;
      sh.csFromOneField = false;
      plot.symbolField = plot.colourField = 0;
      break;
    case M::mnLabel:
      caption = "Choose FIELD for LABEL";
      sh.fieldListMode = FieldListMode::label;
      break;
    case M::mnSelectSeries:
      caption = "Choose FIELD for SELECTION";
      sh.fieldListMode = FieldListMode::selection;
      break;
    case M::mnNoSymbol:
      caption = "FIELDS";
      // In this mode FieldListClick returns before it stores a FIELD. The label FIELD and the
      // selection of samples are left as they were.
      sh.fieldListMode = FieldListMode::none;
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
  if (field < 1 || field > std::max<int>(kMaxFields, static_cast<int>(s[C::ListBoxField].items.size()))) return;
  const auto f = static_cast<std::uint32_t>(field);
  s[C::lisBoxSpd].visible = false;
  // The whole-data reading makes a FIELD's list of values when it is first chosen.
  if (s.shell.axisHeaders[0].whole && s.fieldValueLists[f].empty() &&
      !FillFieldValueList(s.samples, static_cast<int>(f), s.fieldValueLists[f]))
    s.ShowMessage("FIELD " + FieldListName(s, field) + " has more than " + std::to_string(SlotList::kWholeCapacity) +
                  " different values: its lists hold the first " + std::to_string(SlotList::kWholeCapacity) + ".");
  const SlotList v = s.fieldValueLists[f];
  plot.autoField = 0;
  const DiagramKind kind = sh.diagramKind;
  // The label FIELD of a colour, symbol or code FIELD is the one after it, if any.
  const auto next = static_cast<std::uint32_t>(static_cast<int>(f) < sh.firstFieldCount ? f + 1 : f);
  switch (sh.fieldListMode) {
    case FieldListMode::none:
      return;
    case FieldListMode::colourSymbol:
      ShowValueList(s, v);
      plot.codeField = f;
      plot.codeValues = v;
      // With firstFieldCount 5, FIELD 2 takes its labels from FIELD 3, but FIELD 5 has none after
      // it and is its own label FIELD.
      plot.codeLabelField = next;
      // One FIELD gives both colour and symbol here, so the separate choices are dropped.
      plot.symbolField = plot.colourField = 0;
      sh.csFromOneField = true;
      sh.autoSymbols = false;
      break;
    case FieldListMode::symbols:
      ShowValueList(s, v);
      // colourField is left alone, so symbols and colours can come from two different FIELDS
      // chosen one after the other.
      plot.symbolField = f;
      plot.symbolValues = v;
      plot.symbolLabelField = next;
      sh.csFromOneField = false;
      sh.autoSymbols = false;
      break;
    case FieldListMode::colours:
      ShowValueList(s, v);
      plot.colourField = f;
      plot.colourValues = v;
      plot.colourLabelField = next;
      sh.csFromOneField = false;
      sh.autoSymbols = false;
      break;
    case FieldListMode::automatic:
      ShowValueList(s, v);
      plot.autoField = f;
      plot.autoValues = v;
      plot.symbolField = plot.colourField = 0;
      sh.autoSymbols = true;
      sh.csFromOneField = false;
      break;
    case FieldListMode::label:
      ShowValueList(s, v);
      // Only the FIELD number is kept for labels; the values are shown in the list but not stored
      // in plot.
      plot.labelField = f;
      break;
    case FieldListMode::selection: {
      s[C::ListBoxSelec].visible = false;
      Control& list = s[C::ChkListSelec];
      list.visible = true;
      list.items = Slots(v);
      list.ticks.assign(list.items.size(), false);
      list.selected = -1;
      // The count is one byte, so it is held at 255: 300 items would otherwise wrap round to 44.
      sh.selectionItemCount = static_cast<std::uint8_t>(std::min<std::size_t>(list.items.size(), 255));
      plot.selectionField = f;
      // Until a value is ticked the selection holds the whole list of the FIELD, although its
      // ticks all start off.
      plot.selectionValues = v;
      // A selection changes which samples take part, so any chosen diagram other than a spider is
      // computed again, not just the two kinds tested after the switch.
      if (kind != DiagramKind::none && kind != DiagramKind::spider) RecomputePoints(s);
      if (kind == DiagramKind::spider) RestartSpider(s);
      return;
    }
  }
  if (kind == DiagramKind::xy || kind == DiagramKind::triangle) RecomputePoints(s);
  if (kind == DiagramKind::spider) RestartSpider(s);
}

// Rebuilds the selected values from all the ticks rather than from the item clicked, so the caller
// must have switched the tick first, as RunClickItem does.
void SelectionListClick(Session& s) {
  ShellState& sh = s.shell;
  PlotState& plot = s.plot;
  if (plot.selectionField > 0 && sh.fieldListMode == FieldListMode::selection && sh.selectionItemCount > 0) {
    const Control& list = s[C::ChkListSelec];
    SlotList chosen;
    // The new list takes over the Whole() setting of the old one, which then decides below how
    // each value is added.
    chosen.Reset(plot.selectionValues.Whole());
    for (std::size_t i = 0; i < list.items.size(); ++i)
      if (list.ticks[i]) {
        if (chosen.Whole())
          chosen.Push(list.items[i]);
        else
          chosen += list.items[i];
      }
    // With no tick left, the former selectionValues stay in force instead of being replaced by an
    // empty list.
    if (!chosen.empty()) plot.selectionValues = chosen;
  }
  const DiagramKind kind = sh.diagramKind;
  if (kind == DiagramKind::xy || kind == DiagramKind::triangle || kind == DiagramKind::profile) RecomputePoints(s);
  if (kind == DiagramKind::spider) RestartSpider(s);
}

}  // namespace geo
