#include "shell/controls.h"

#include <initializer_list>
#include <iterator>
#include <tuple>

namespace geo {
namespace {

struct ControlDef {
  ControlId id;
  const char* name;
  WindowId window;
  ControlKind kind;
  const char* caption;
  const char* text;
  const char* hint;
  bool visible;
};

using K = ControlKind;
using W = WindowId;
using C = ControlId;

// Captions, texts and hints as the windows define them; `visible` is the state before
// any refresh.
constexpr ControlDef kControlDefs[] = {
    {C::ListBoxField, "ListBoxField", W::TMainForm, K::List, "", "", "", true},
    {C::lbList, "lbList", W::TMainForm, K::Label, "FIELDS", "", "", false},
    {C::ListBoxSelec, "ListBoxSelec", W::TMainForm, K::List, "", "", "", true},
    {C::ChkListSelec, "ChkListSelec", W::TMainForm, K::CheckList, "", "", "", true},
    {C::ListBoxX, "ListBoxX", W::TMainForm, K::List, "", "", "", false},
    {C::ListBoxY, "ListBoxY", W::TMainForm, K::List, "", "", "", false},
    {C::ListBoxZ, "ListBoxZ", W::TMainForm, K::List, "", "", "", false},
    {C::LabelX, "LabelX", W::TMainForm, K::Label, "X", "", "", true},
    {C::LabelY, "LabelY", W::TMainForm, K::Label, "Y", "", "", true},
    {C::LabelZ, "LabelZ", W::TMainForm, K::Label, "Z", "", "", true},
    {C::ChkListProfil, "ChkListProfil", W::TMainForm, K::CheckList, "", "", "", true},
    {C::lisBoxSpd, "lisBoxSpd", W::TMainForm, K::List, "", "", "", false},
    {C::cbAtomX, "cbAtomX", W::TMainForm, K::CheckBox, "Atom", "", "", true},
    {C::cbAtomY, "cbAtomY", W::TMainForm, K::CheckBox, "Atom", "", "", true},
    {C::cbAtomZ, "cbAtomZ", W::TMainForm, K::CheckBox, "Atom", "", "", true},
    {C::cbComplex, "cbComplex", W::TMainForm, K::CheckBox, "Complexe", "", "", true},
    {C::FactX, "FactX", W::TMainForm, K::Edit, "", "", "", true},
    {C::FactY, "FactY", W::TMainForm, K::Edit, "", "", "", true},
    {C::FactZ, "FactZ", W::TMainForm, K::Edit, "", "", "", true},
    {C::Cur_X, "Cur_X", W::TMainForm, K::Edit, "", "", "", true},
    {C::Cur_Y, "Cur_Y", W::TMainForm, K::Edit, "", "", "", true},
    {C::Cur_Z, "Cur_Z", W::TMainForm, K::Edit, "", "", "", true},
    {C::Den_X, "Den_X", W::TMainForm, K::Edit, "", "", "", true},
    {C::Den_Y, "Den_Y", W::TMainForm, K::Edit, "", "", "", true},
    {C::rgpNumDen, "rgpNumDen", W::TMainForm, K::RadioGroup, "Num / Den", "", "", true},
    {C::rgpComplex, "rgpComplex", W::TMainForm, K::RadioGroup, "Expression", "", "", true},
    {C::edXHih, "edXHih", W::TMainForm, K::Edit, "", "100", "Range", true},
    {C::edXLow, "edXLow", W::TMainForm, K::Edit, "", "1", "Xmin/XMod", true},
    {C::edYHih, "edYHih", W::TMainForm, K::Edit, "", "100", "Ymax", true},
    {C::edYLow, "edYLow", W::TMainForm, K::Edit, "", "1", "Ymin/YMod", true},
    {C::edBrbX, "edBrbX", W::TMainForm, K::Edit, "", "1", "", false},
    {C::edBrbY, "edBrbY", W::TMainForm, K::Edit, "", "1", "", true},
    {C::updoEd2, "updoEd2", W::TMainForm, K::UpDown, "", "", "", false},
    {C::updoEd4, "updoEd4", W::TMainForm, K::UpDown, "", "", "", false},
    {C::updoBrbX, "updoBrbX", W::TMainForm, K::UpDown, "", "", "", true},
    {C::updoBrbY, "updoBrbY", W::TMainForm, K::UpDown, "", "", "", true},
    {C::lbX, "lbX", W::TMainForm, K::Label, "X", "", "", true},
    {C::lbY, "lbY", W::TMainForm, K::Label, "Y", "", "", true},
    {C::lbXmax, "lbXmax", W::TMainForm, K::Label, "X Max", "", "", true},
    {C::lbXMin, "lbXMin", W::TMainForm, K::Label, "X Min", "", "", true},
    {C::lbYMax, "lbYMax", W::TMainForm, K::Label, "Y Max", "", "", true},
    {C::lbYMin, "lbYMin", W::TMainForm, K::Label, "Y Min", "", "", true},
    {C::lb_Max, "lb_Max", W::TMainForm, K::Label, "Max", "", "", false},
    {C::lb_Min, "lb_Min", W::TMainForm, K::Label, "Min", "", "", false},
    {C::lb_Brb, "lb_Brb", W::TMainForm, K::Label, "Barb", "", "", true},
    {C::cbLogX, "cbLogX", W::TMainForm, K::CheckBox, "LogX", "", "", true},
    {C::cbLogY, "cbLogY", W::TMainForm, K::CheckBox, "LogY", "", "", true},
    {C::cbLogHis, "cbLogHis", W::TMainForm, K::CheckBox, "Log", "", "", true},
    {C::cbTrgDown, "cbTrgDown", W::TMainForm, K::CheckBox, "Rotate Triangle", "", "", false},
    {C::cbProfil, "cbProfil", W::TMainForm, K::CheckBox, "Profil", "", "Tie the Points", true},
    {C::cbNorm, "cbNorm", W::TMainForm, K::CheckBox, "Max=100", "", "", true},
    {C::cbMuet, "cbMuet", W::TMainForm, K::CheckBox, "&Mute", "", "Without Labels", true},
    {C::cbZeroOk, "cbZeroOk", W::TMainForm, K::CheckBox, "ZeroOk", "", "Accept Zero As Input", true},
    {C::btnRead, "btnRead", W::TMainForm, K::Button, "&READ", "", "", true},
    {C::btnDraw, "btnDraw", W::TMainForm, K::Button, "DRA&W", "", "", true},
    {C::btnSav, "btnSav", W::TMainForm, K::Button, "SA&VE", "", "Save as PostScript Files", true},
    {C::btnSavNew, "btnSavNew", W::TMainForm, K::Button, "Save New", "", "Save on New PostScript Page", true},
    {C::Memo, "Memo", W::TEditForm, K::Memo, "", "", "", true},
    {C::btnPaste, "btnPaste", W::TEditForm, K::Button, "Coller", "", "", true},
    {C::btnSavLXY, "btnSavLXY", W::TEditForm, K::Button, "Save As Single File", "", "", true},
    {C::btnSavLis, "btnSavLis", W::TEditForm, K::Button, "Save As List", "", "", true},
    {C::btnSavDat, "btnSavDat", W::TEditForm, K::Button, "Save As Data", "", "", true},
    {C::btnSavX, "btnSavX", W::TEditForm, K::Button, "Save As X Data", "", "", true},
    {C::btnSavY, "btnSavY", W::TEditForm, K::Button, "Save as Y Data", "", "", true},
    {C::BitBtnOK, "BitBtnOK", W::TEditForm, K::Button, "OK", "", "", true},
    {C::rgpDiagramSize, "rgpDiagramSize", W::TOutputForm, K::RadioGroup, "Diagram Style", "", "", true},
    {C::cbPsGreyScale, "cbPsGreyScale", W::TOutputForm, K::CheckBox, "Grey Scale", "", "", true},
    {C::cbPsFrame, "cbPsFrame", W::TOutputForm, K::CheckBox, "With Frame", "", "", true},
    {C::cbPsSymbol, "cbPsSymbol", W::TOutputForm, K::CheckBox, "No Symbols", "", "", true},
    {C::cbPsLabels, "cbPsLabels", W::TOutputForm, K::CheckBox, "With Labels", "", "", false},
    {C::edX, "edX", W::TOutputForm, K::Edit, "", "X", "", true},
    {C::edY, "edY", W::TOutputForm, K::Edit, "", "Y", "", true},
    {C::btnOK, "btnOK", W::TOutputForm, K::Button, "OK", "", "", true},
    {C::lbDiagramStatus, "lbDiagramStatus", W::TImageForm, K::Label, "", "", "", true},
    {C::lbExportFile, "lbExportFile", W::TExportForm, K::Label, "", "", "", true},
    {C::lbExportWidth, "lbExportWidth", W::TExportForm, K::Label, "Width (mm)", "", "", true},
    {C::edExportWidth, "edExportWidth", W::TExportForm, K::Edit, "", "85",
     "Width of the figure in mm: 85 for one journal column, 180 for two", true},
    {C::lbExportDpi, "lbExportDpi", W::TExportForm, K::Label, "Resolution (dpi)", "", "", true},
    {C::edExportDpi, "edExportDpi", W::TExportForm, K::Edit, "", "300", "Pixels per inch of the PNG image", true},
    {C::btnExportOK, "BitBtnOK", W::TExportForm, K::Button, "OK", "", "", true},
    {C::btnExportCancel, "BitBtnCancel", W::TExportForm, K::Button, "Cancel", "", "", true},
};
static_assert(std::size(kControlDefs) == kControlCount);

struct MenuDef {
  MenuId id;
  const char* name;
  const char* caption;
  const char* hint;
  int parent;  // index of the parent MenuId, -1 for the menus of the bar
  bool visible;
  bool enabled;
};

using M = MenuId;
constexpr int P(M m) { return static_cast<int>(m); }

constexpr MenuDef kMenuDefs[] = {
    {M::mnFile, "mnFile", "&File", "", -1, false, true},
    {M::mnInputData, "mnInputData", "Input Data", "", P(M::mnFile), true, true},
    {M::mnSingleFile, "mnSingleFile", "Single File", "", P(M::mnInputData), true, true},
    {M::mnListFiles, "mnListFiles", "List / Data Files", "", P(M::mnInputData), true, true},
    {M::mnSeparateFiles, "mnSeparateFiles", "Separate X Y Files", "", P(M::mnInputData), true, true},
    {M::mnReload, "mnReload", "&Reload", "", P(M::mnFile), true, true},
    {M::mnTest, "mnTest", "&Test", "", P(M::mnFile), true, true},
    {M::mnShowSymbols, "mnShowSymbols", "Show Symbols/Colors", "", P(M::mnFile), true, true},
    {M::mnQuit, "mnQuit", "&Quit", "", P(M::mnFile), true, true},
    {M::mnDiagrams, "mnDiagrams", "&Diagrams", "", -1, false, true},
    {M::mnXY, "mnXY", "&X-Y draw", "", P(M::mnDiagrams), true, true},
    {M::mnTriangle, "mnTriangle", "&Triangle ", "", P(M::mnDiagrams), true, true},
    {M::mnProfile, "mnProfile", "&Profile", "", P(M::mnDiagrams), true, true},
    {M::mnHistogram, "mnHistogram", "&Histogram", "draw histograms", P(M::mnDiagrams), true, true},
    {M::mnSpider, "mnSpider", "&Spiderman", "", P(M::mnDiagrams), true, true},
    {M::mnSelections, "mnSelections", "&Selections", "", -1, false, true},
    {M::mnLabel, "mnLabel", "&Label", "", P(M::mnSelections), true, true},
    {M::mnSelectSeries, "mnSelectSeries", "&Select Series", "", P(M::mnSelections), true, true},
    {M::mnNoSymbol, "mnNoSymbol", "&No Symbol/ Color", "", P(M::mnSelections), true, true},
    {M::mnAutomatic, "mnAutomatic", "Automatic", "", P(M::mnSelections), true, true},
    {M::mnColorSymbol, "mnColorSymbol", "C&olor+Symbol", "format CSS for color/symbol", P(M::mnSelections), true, true},
    {M::mnSymbols, "mnSymbols", "S&ymbols", "", P(M::mnSelections), true, true},
    {M::mnColors, "mnColors", "&Colors", "select one of the FIELDS for color selection", P(M::mnSelections), true, true},
    {M::mnOutputSelections, "mnOutputSelections", "&OutputSelections", "", P(M::mnSelections), true, true},
    {M::mnConversion, "mnConversion", "&Conversion", "", -1, false, true},
    {M::mnMetalToOxyde, "mnMetalToOxyde", "METAL.to.OXYDE", "convertit metal ppm en oxydes wt%", P(M::mnConversion), true, true},
    {M::mnOxydeToMetal, "mnOxydeToMetal", "OXYDE.to.METAL", "convertit les oxydes wt% en metal wt%", P(M::mnConversion), true, true},
    {M::mnWeightToAtom, "mnWeightToAtom", "WEIGHT.to.ATOM", "convertit en nombres d'atomes / 1000 g", P(M::mnConversion), true, true},
    // "Ordonne les \xE9l\xE9ments": the accented letters are Windows-1252 bytes.
    {M::mnPermute, "mnPermute", "PERMUTE.ELEMENTS", "Ordonne les \xE9l\xE9ments", P(M::mnConversion), true, true},
    {M::mnStc, "mnStc", "STRUCTURAL.FORMULAS", "", P(M::mnConversion), true, true},
    {M::mnClay, "mnClay", "NORMATIVE.CLAY", "projection.to.normative.clay.minerals", P(M::mnConversion), true, true},
    {M::mnFos, "mnFos", "NORMATIVE.PHOSPHATE", "copmpute.apatite,crandallite...", P(M::mnConversion), false, false},
    // Offered while the diagram window shows the diagram as the settings stand.
    {M::mnExportDiagram, "mnExportDiagram", "Export Diagram...",
     "Write the diagram and its legend as a PDF, SVG or PNG figure", P(M::mnFile), true, false},
};
static_assert(std::size(kMenuDefs) == kMenuCount);

struct WindowDef {
  WindowId id;
  const char* className;
  const char* caption;
  bool modal;
  int width;
  int height;
};

constexpr WindowDef kWindowDefs[] = {
    {W::TMainForm, "TMainForm", "MIRDAX", false, 277, 499},
    {W::TOutputForm, "TOutputForm", "OutputSelector", true, 0, 0},
    {W::TImageForm, "TImageForm", "Diagram", false, 400, 400},
    {W::TSymColForm, "TSymColForm", "SymColix", false, 100, 360},
    {W::TEditForm, "TEditForm", "Import Files", true, 550, 319},
    {W::TExportForm, "TExportForm", "Export Diagram", true, 0, 0},
};
static_assert(std::size(kWindowDefs) == kWindowCount);

}  // namespace

ControlModel ControlModel::Defined() {
  ControlModel m;
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const ControlDef& d = kControlDefs[i];
    Control& c = m.controls[i];
    c.id = d.id;
    c.name = d.name;
    c.window = d.window;
    c.kind = d.kind;
    c.caption = d.caption;
    c.text = d.text;
    c.hint = d.hint;
    c.visible = d.visible;
  }
  m[C::rgpNumDen].items = {"Numerat.", "Denominat."};
  m[C::rgpNumDen].selected = 0;
  m[C::rgpComplex].items = {"Reset", "PLUS", "MINUS"};
  m[C::rgpComplex].selected = 0;
  m[C::rgpDiagramSize].items = {"1 Diagram, 160 x 160 mm", "1 Diagram, 90 x 90 mm",
                                "1 Diagram, 100 x 75 mm", "1 to 6 Diagrams 75 x 75 mm"};
  m[C::rgpDiagramSize].selected = 1;
  m[C::cbZeroOk].checked = true;
  m[C::cbPsFrame].checked = true;
  for (auto [updo, edit, lo, hi] :
       {std::tuple{C::updoEd2, C::edXLow, 1, 5}, std::tuple{C::updoEd4, C::edYLow, 1, 5},
        std::tuple{C::updoBrbX, C::edBrbX, 0, 100}, std::tuple{C::updoBrbY, C::edBrbY, 0, 100}}) {
    m[updo].associate = edit;
    m[updo].minimum = lo;
    m[updo].maximum = hi;
    m[updo].position = 1;
  }
  for (std::size_t i = 0; i < kMenuCount; ++i) {
    const MenuDef& d = kMenuDefs[i];
    MenuItem& item = m.menus[i];
    item.id = d.id;
    item.name = d.name;
    item.caption = d.caption;
    item.hint = d.hint;
    if (d.parent >= 0) item.parent = static_cast<MenuId>(d.parent);
    item.visible = d.visible;
    item.enabled = d.enabled;
  }
  for (std::size_t i = 0; i < kWindowCount; ++i) {
    const WindowDef& d = kWindowDefs[i];
    WindowModel& w = m.windows[i];
    w.id = d.id;
    w.className = d.className;
    w.caption = d.caption;
    w.modal = d.modal;
    w.width = d.width;
    w.height = d.height;
    w.visible = false;
  }
  return m;
}

bool ControlModel::MenuOffered(MenuId id) const {
  std::optional<MenuId> cur = id;
  while (cur) {
    const MenuItem& item = (*this)[*cur];
    if (!item.visible || !item.enabled) return false;
    cur = item.parent;
  }
  return true;
}

WindowId WindowTakingEvents(ModalState modal) {
  switch (modal) {
    case ModalState::ImportEditor:
    case ModalState::ResultWindow: return WindowId::TEditForm;
    case ModalState::OutputOptions: return WindowId::TOutputForm;
    case ModalState::ExportOptions: return WindowId::TExportForm;
    case ModalState::None: break;
  }
  return WindowId::TMainForm;
}

std::optional<ControlId> FindControl(const ControlModel& model, std::string_view name, WindowId first) {
  std::optional<ControlId> other;
  for (const Control& c : model.controls) {
    if (name != c.name) continue;
    if (c.window == first) return c.id;
    if (!other) other = c.id;
  }
  return other;
}

std::optional<ControlId> FindControl(std::string_view name) {
  for (const ControlDef& d : kControlDefs)
    if (name == d.name) return d.id;
  return std::nullopt;
}

std::optional<MenuId> FindMenuByCaption(const ControlModel& model, std::string_view caption) {
  for (const MenuItem& item : model.menus)
    if (item.caption == caption) return item.id;
  return std::nullopt;
}

std::optional<MenuId> FindMenuByName(std::string_view name) {
  for (const MenuDef& d : kMenuDefs)
    if (name == d.name) return d.id;
  return std::nullopt;
}

std::optional<WindowId> FindWindow(std::string_view className) {
  for (const WindowDef& d : kWindowDefs)
    if (className == d.className) return d.id;
  return std::nullopt;
}

const char* ControlName(ControlId id) { return kControlDefs[static_cast<std::size_t>(id)].name; }
const char* MenuName(MenuId id) { return kMenuDefs[static_cast<std::size_t>(id)].name; }
const char* WindowClassName(WindowId id) { return kWindowDefs[static_cast<std::size_t>(id)].className; }

}  // namespace geo
