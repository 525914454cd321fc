/*
 * Takes a spider diagram from the choice of a normalisation to its batches of points.
 * SpiderCommand fills the list, SpiderNormalisationClick loads the entry clicked and makes a new
 * sample cursor, and ReadSpiderBatch computes points from that cursor. The loaded normalisation
 * and the flags per element are shared through the session, so the load has to come before a batch
 * or the check-list.
 */
#include "shell/spider_controls.h"

#include "base/io.h"
#include "base/text_utils.h"
#include "plot/spider.h"
#include "render/lib_grf.h"
#include "shell/commands.h"

namespace geo {

using C = ControlId;

void SpiderCommand(Session& s) {
  ShellState& sh = s.shell;
  DropClassification(s);
  EndOpenPage(s);
  sh.psDiagramsOnPage = 0;
  RefreshControls(s);
  s[C::ListBoxX].visible = true;
  s[C::ListBoxY].visible = false;
  RefreshFactorEdits(s);
  Control& list = s[C::lisBoxSpd];
  list.visible = true;
  // The normalisations are read by a reader that opens regular files only; a pipe or a
  // device at the file's name is said, not waited on.
  if (const std::string why = NotAFileReason(sh.spidersFileName); !why.empty())
    s.ShowMessage(BaseName(sh.spidersFileName) + " is not read: " + why);
  list.items = ListSpiderNormalisations(sh.spidersFileName);
  list.ticks.assign(list.items.size(), false);
  list.selected = -1;
  // The count is held in one byte: 300 entries give 255, where a bare cast would give 44. Clicks
  // beyond it are ignored.
  sh.spiderNormCount = static_cast<std::uint8_t>(std::min<std::size_t>(list.items.size(), 255));
}

void SpiderNormalisationClick(Session& s, int item) {
  ShellState& sh = s.shell;
  if (item < 1 || item > sh.spiderNormCount) return;
  sh.legendCount = 0;
  sh.pointCount = 0;
  s.plot.selectionField = 0;
  s.plot.labelField = 1;
  sh.diagramKind = DiagramKind::spider;
  sh.spiderCursor = SampleCursor(s.samples);
  sh.spiderFlags.fill(true);
  // Elements count from 1, so slot 0 stays off.
  sh.spiderFlags[0] = false;
  LoadSpiderNormalisation(sh.spidersFileName, item, sh.axisHeaders[0], s.workAtomRecord, s.spider,
                          s.plot, sh.spiderNormName);
  RefreshControls(s);
}

std::vector<std::string> SpiderProfileItems(const Session& s) {
  std::vector<std::string> items;
  const Forme& head = s.spider.normHeader;
  for (int k = 1; k <= head.elementCount; ++k) {
    if (s.spider.spiderMap[k] == 0) continue;
    // The name part takes at most 9 characters, so a name of 8 or more loses its equals sign.
    std::string item = (head.elementNames[k].str() + " =").substr(0, 9);
    item += FormatGeneral5(s.spider.normValues[k]);
    items.push_back(item.substr(0, 16));
  }
  return items;
}

void ReadSpiderBatch(Session& s) {
  ShellState& sh = s.shell;
  const ValueRules rules = ValueRulesOf(s);
  const AxisInputs axes{s.axisExpressions, s.axisAtoms, sh.inputMode, s.zeroOk, rules.whole, rules.showCensored,
                        rules.censored};
  SetPointLimit(s);
  const SpiderBatch batch =
      ComputeSpiderPoints(s.plot, s.spider, sh.spiderCursor, axes,
                          {.codes = sh.csFromOneField, .automatic = sh.autoSymbols}, sh.spiderFlags);
  sh.pointCount = batch.pointCount;
  sh.legendCount = batch.legendCount;
}

// Finds the entry of an element by counting as SpiderProfileItems does. With spiderMap 0, 5, 0, 7
// for elements 1 to 4, element 1 keeps its flag, 2 and 3 follow entry 1, and 4 follows entry 2.
void SpiderListClick(Session& s, const std::function<bool(int)>& ticked) {
  const Forme& head = s.spider.normHeader;
  int n = 0;
  for (int k = 1; k <= head.elementCount; ++k) {
    if (s.spider.spiderMap[k] > 0) ++n;
    // An element the data set lacks takes the state of the entry before it; it is
    // never drawn, so that state does nothing.
    if (n >= 1) s.shell.spiderFlags[k] = !ticked(n);
  }
}

std::string SpiderWindowCaption(const Session& s) {
  return s.shell.spiderNormName + " " + s.spider.normLabel.str();
}

}  // namespace geo
