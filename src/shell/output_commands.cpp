// SAVE, Save New and the output options dialog: the drawn diagram written as a
// PostScript plot block, and the page layout chosen for the next ones.
#include <algorithm>

#include "ps/lib_ps.h"
#include "shell/commands.h"

namespace geo {
namespace {

using C = ControlId;

// The diagram as the PostScript writer needs it.
PsDiagram CurrentDiagram(const Session& s) {
  const ShellState& sh = s.shell;
  PsDiagram d;
  d.programFolder = sh.programFolder;
  d.diagramKind = sh.diagramKind;
  d.pointCount = sh.pointCount;
  d.legendCount = sh.legendCount;
  d.barbX = sh.barbX;
  d.barbY = sh.barbY;
  d.axisTitle = sh.axisTitle;
  d.axisCode = sh.axisCode;
  d.csFromOneField = sh.csFromOneField;
  d.autoSymbols = sh.autoSymbols;
  d.spiderNormName = sh.spiderNormName;
  d.profileHeader = sh.axisHeaders[1];
  d.profileFlags = sh.profileFlags;
  d.normHeader = s.spider.normHeader;
  d.normValues = s.spider.normValues;
  d.spiderFlags = sh.spiderFlags;
  d.seriesNames = s.spider.seriesNames;
  d.underlay = ChosenUnderlay(s);
  return d;
}

}  // namespace

std::string SaveCaption(const ShellState& sh) {
  std::string caption = "SAVE ";
  caption += static_cast<char>('0' + sh.psDiagramsOnPage + 1);
  caption += '/';
  caption += static_cast<char>('0' + sh.psDiagramsPerPage);
  return caption;
}

void SaveCommand(Session& s, bool newPage) {
  ShellState& sh = s.shell;
  if (newPage) {
    EndOpenPage(s);
    sh.psDiagramsOnPage = 0;
  }
  if (sh.pointCount > 0) {
    // The counter names the files; it stops at 99, and a new page whose number a file
    // of the folder already carries moves on to a free one (SaveDiagram).
    sh.psFileCounter = static_cast<std::uint8_t>(std::min(sh.psFileCounter + 1, 99));
    if (sh.psFilesPresent && sh.diagramKind != DiagramKind::none) {
      ++sh.psDiagramsOnPage;
      // A page legend of automatic symbols lists the automatic values as its codes; the
      // diagram keeps them as its code lists afterwards, also when the save failed later.
      auto keepAutomaticCaptions = [&s] {
        if (!s.ps.automaticCaptionsWritten) return;
        s.plot.codeValues = s.plot.autoValues;
        s.plot.codeLabels = s.plot.autoValues;
      };
      try {
        SaveDiagram(s.ps, sh, s.plot, CurrentDiagram(s), s.frontEnd.WorkProgress());
      } catch (const IoError&) {
        keepAutomaticCaptions();
        throw;
      }
      keepAutomaticCaptions();
    }
  }
  s[C::btnSav].visible = false;
  s[C::btnSavNew].visible = false;
}

void OutputOptionsCommand(Session& s) {
  ShellState& sh = s.shell;
  EndOpenPage(s);
  sh.psDiagramsOnPage = 0;
  // The items of the dialog are the styles in their order.
  s[C::rgpDiagramSize].selected = static_cast<int>(sh.psDiagramStyle) - 1;
  s[C::cbPsLabels].checked = sh.psWithLabels;
  s[C::cbPsGreyScale].checked = sh.psGreyScale;
  s[C::cbPsSymbol].checked = sh.psNoSymbols;
  s[C::cbPsFrame].checked = sh.psWithFrame;
  s[C::edX].text = sh.psTitleX;
  s[C::edY].text = sh.psTitleY;
  s[C::cbPsAllSamples].checked = sh.drawEverySample;
  s.modal = ModalState::OutputOptions;
  s[WindowId::TOutputForm].visible = true;
}

void ReadOutputOptions(Session& s) {
  ShellState& sh = s.shell;
  sh.psDiagramStyle = static_cast<PageStyle>(std::clamp(s[C::rgpDiagramSize].selected + 1, 1, 4));
  sh.psWithLabels = s[C::cbPsLabels].checked;
  sh.psGreyScale = s[C::cbPsGreyScale].checked;
  sh.psNoSymbols = s[C::cbPsSymbol].checked;
  sh.psWithFrame = s[C::cbPsFrame].checked;
  sh.psDiagramsPerPage = sh.psDiagramStyle == PageStyle::sixSmall ? 6 : 1;
  s[C::btnSav].caption = SaveCaption(sh);
  sh.psTitleX = s[C::edX].text;
  sh.psTitleY = s[C::edY].text;
  sh.psFileName = JoinPath(sh.programFolder, PageTemplateName(sh.psGreyScale));
  const bool every = s[C::cbPsAllSamples].checked;
  if (every != sh.drawEverySample) {
    sh.drawEverySample = every;
    // The diagram in hand is filled again under the new limit; a spider takes it with
    // its next batch.
    if (sh.diagramKind != DiagramKind::none && sh.diagramKind != DiagramKind::spider) RecomputePoints(s);
  }
}

}  // namespace geo
