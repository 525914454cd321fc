/*
 * Defines the program's controls, menus and windows in three constant tables, copies them into a
 * fresh ControlModel and answers lookups by name, caption or modal state. Each table is addressed
 * by the integer value of its id, so a row's position is as binding as its contents.
 * ControlModel::Defined adds what the tables have no columns for, such as radio items, check marks
 * and up-down ranges. From then on the model is the copy that may change while the tables stay
 * fixed: functions given a model see its present state, and free functions that take only a name
 * or an id read the tables.
 */
#include "shell/controls.h"

#include <initializer_list>
#include <iterator>
#include <tuple>

namespace geo {
namespace {

// One row of kControlDefs. Its pointers go to string literals, which last as long as the program,
// so a row owns nothing and the table can be constexpr. Items, selection, check marks, enabled
// state and up-down limits have no column here; Defined sets them by id.
struct ControlDef {
  // Must equal the row's index, because ControlName indexes the table with the id's integer value
  // and Defined copies row i into controls[i]. A new row goes where its enumerator stands in
  // ControlId, not beside its window's other rows: cbPsAllSamples of TOutputForm comes after the
  // rows of TCipwForm.
  ControlId id;
  // Not unique across the table: "BitBtnOK" stands in six windows and "BitBtnCancel" in five. It
  // may also differ from the enumerator, as with cbImportWholeData, which is named "cbWholeData",
  // so a name has to be looked up rather than derived from the id.
  const char* name;
  // Tells controls of the same name apart: the FindControl overload that takes a model compares it
  // with the preferred window.
  WindowId window;
  ControlKind kind;
  // For the one K::Table row the caption packs the column headings, separated by tabs:
  // "Column\tNo\tBecomes..." gives seven columns. A tab added or dropped there changes the number
  // of headings.
  const char* caption;
  // Starting content of an edit, kept as a string even when it is a number, such as "300" for a
  // resolution. Rows of other kinds leave it empty.
  const char* text;
  const char* hint;
  // Covers the control alone. Its window has a flag of its own, which Defined starts at false, so
  // true here does not yet put the control on screen.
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
    {C::lbCipwSource, "lbCipwSource", W::TCipwForm, K::Label,
     "Cross et al. (1902); defaults as SINCLAS (Verma et al. 2003)", "", "", true},
    {C::cbCipwRecalc, "cbCipwRecalc", W::TCipwForm, K::CheckBox, "Recalculate to 100 % without volatiles", "",
     "The eleven major oxides scaled to a sum of 100 before the norm", true},
    {C::rgpCipwIron, "rgpCipwIron", W::TCipwForm, K::RadioGroup, "Iron adjustment", "", "", true},
    {C::lbCipwRatio, "lbCipwRatio", W::TCipwForm, K::Label, "Fe2O3/FeO by mass", "", "", true},
    {C::edCipwRatio, "edCipwRatio", W::TCipwForm, K::Edit, "", "0.2", "Fe2O3/FeO by mass, 0 or more", true},
    {C::rgpCipwScope, "rgpCipwScope", W::TCipwForm, K::RadioGroup, "Adjust the iron of", "", "", true},
    {C::cbCipwMnO, "cbCipwMnO", W::TCipwForm, K::CheckBox, "MnO with FeO", "",
     "MnO counted with FeO in the Fe-bearing minerals", true},
    {C::cipwBitBtnOK, "BitBtnOK", W::TCipwForm, K::Button, "OK", "", "", true},
    {C::cipwBitBtnCancel, "BitBtnCancel", W::TCipwForm, K::Button, "Cancel", "", "", true},
    {C::cbPsAllSamples, "cbPsAllSamples", W::TOutputForm, K::CheckBox, "Draw every sample", "", "", true},
    {C::lbImportTable, "lbImportTable", W::TImportForm, K::Label, "", "", "", true},
    {C::lbImportSheet, "lbImportSheet", W::TImportForm, K::Label, "Sheet", "", "", false},
    {C::lbxImportSheets, "lbxImportSheets", W::TImportForm, K::List, "", "", "", false},
    {C::tblImportColumns, "tblImportColumns", W::TImportForm, K::Table,
     "Column\tNo\tBecomes\tName\tFactor\tNumbers\tProposed", "", "", true},
    {C::btnColumnUp, "btnColumnUp", W::TImportForm, K::Button, "Up", "", "Move the column up among its FIELDS or elements", true},
    {C::btnColumnDown, "btnColumnDown", W::TImportForm, K::Button, "Down", "", "Move the column down among its FIELDS or elements", true},
    {C::btnColumnsAll, "btnColumnsAll", W::TImportForm, K::Button, "Select All", "", "Tick every column that holds values, up to 10 FIELDS and 60 elements", true},
    {C::btnColumnsNone, "btnColumnsNone", W::TImportForm, K::Button, "Select None", "", "Untick every column", true},
    {C::rgpColumnRole, "rgpColumnRole", W::TImportForm, K::RadioGroup, "Role", "", "", true},
    {C::lbColumnName, "lbColumnName", W::TImportForm, K::Label, "Name", "", "", true},
    {C::edColumnName, "edColumnName", W::TImportForm, K::Edit, "", "", "The name of the column in the data file", true},
    {C::lbColumnFactor, "lbColumnFactor", W::TImportForm, K::Label, "Unit factor", "", "", true},
    {C::edColumnFactor, "edColumnFactor", W::TImportForm, K::Edit, "", "",
     "The values are multiplied by it: oxides in wt%, elements in ppm", true},
    {C::lbImportCounts, "lbImportCounts", W::TImportForm, K::Label, "", "", "", true},
    {C::lbImportName, "lbImportName", W::TImportForm, K::Label, "Data file", "", "", true},
    {C::edImportName, "edImportName", W::TImportForm, K::Edit, "", "", "Written into the program folder", true},
    {C::cbImportReplace, "cbImportReplace", W::TImportForm, K::CheckBox, "Replace the existing file", "", "", false},
    {C::cbImportWholeData, "cbWholeData", W::TImportForm, K::CheckBox, "Whole data", "",
     "Every column that holds a number and every text column, names whole; unticked, at most 10 FIELDS and 60 element columns with names of 7 characters", true},
    {C::cbImportKeysOff, "cbKeysOff", W::TImportForm, K::CheckBox, "Reference keys off", "",
     "Take GEOROC's reference keys [nnnn] off the cells (the sample names' keys go to the FIELD REFS) and s_ off the sample names", false},
    {C::cbImportMergeRows, "cbMergeRows", W::TImportForm, K::CheckBox, "Merge rows of one sample", "",
     "One row a sample: the rows that repeat a sample name are merged", false},
    {C::BitBtnImportOK, "BitBtnOK", W::TImportForm, K::Button, "OK", "", "", true},
    {C::BitBtnImportCancel, "BitBtnCancel", W::TImportForm, K::Button, "Cancel", "", "", true},
    {C::lbExportFile, "lbExportFile", W::TExportForm, K::Label, "", "", "", true},
    {C::lbExportWidth, "lbExportWidth", W::TExportForm, K::Label, "Width (mm)", "", "", true},
    {C::edExportWidth, "edExportWidth", W::TExportForm, K::Edit, "", "85",
     "Width of the figure in mm: 85 for one journal column, 180 for two", true},
    {C::lbExportDpi, "lbExportDpi", W::TExportForm, K::Label, "Resolution (dpi)", "", "", true},
    {C::edExportDpi, "edExportDpi", W::TExportForm, K::Edit, "", "300", "Pixels per inch of the PNG image", true},
    {C::btnExportOK, "BitBtnOK", W::TExportForm, K::Button, "OK", "", "", true},
    {C::btnExportCancel, "BitBtnCancel", W::TExportForm, K::Button, "Cancel", "", "", true},
    {C::cbDensity, "cbDensity", W::TMainForm, K::CheckBox, "Density", "",
     "Shade the density of the selected samples under the points", false},
    {C::cbDensityOnly, "cbDensityOnly", W::TMainForm, K::CheckBox, "Only", "", "The density without the points", false},
    {C::rgpModelKind, "rgpModelKind", W::TModelForm, K::RadioGroup, "Model", "", "", true},
    {C::lbModelAxes, "lbModelAxes", W::TModelForm, K::Label, "", "", "", true},
    {C::lbModelParent, "lbModelParent", W::TModelForm, K::Label, "Parent C0 (mixing: end member A)", "", "", true},
    {C::edModelParent, "edModelParent", W::TModelForm, K::Edit, "", "",
     "A sample's name, or values in ppm: Sr=400 Rb=50", true},
    {C::lbModelD, "lbModelD", W::TModelForm, K::Label, "Bulk D (mixing: end member B)", "", "", true},
    {C::edModelD, "edModelD", W::TModelForm, K::Edit, "", "",
     "Bulk D by element: Sr=2 Rb=0.1; with a set of partition coefficients, the modes: Pl=60 Kfs=30 Bt=10", true},
    {C::lbModelKdSet, "lbModelKdSet", W::TModelForm, K::Label, "", "", "", true},
    {C::rgpModelKdSet, "rgpModelKdSet", W::TModelForm, K::RadioGroup, "Bulk D from", "", "", true},
    {C::lbModelTicks, "lbModelTicks", W::TModelForm, K::Label, "Marks at F", "", "", true},
    {C::edModelTicks, "edModelTicks", W::TModelForm, K::Edit, "", "0.9 0.8 0.7 0.6 0.5 0.4 0.3 0.2 0.1",
     "Melt fractions F (mixing: shares of A) marked and labelled on the curve", true},
    {C::btnModelRemove, "btnModelRemove", W::TModelForm, K::Button, "Remove All", "", "Take every curve off the diagram", true},
    {C::btnModelOK, "BitBtnOK", W::TModelForm, K::Button, "OK", "", "", true},
    {C::btnModelCancel, "BitBtnCancel", W::TModelForm, K::Button, "Cancel", "", "", true},
    {C::rgpExportStyle, "rgpExportStyle", W::TExportForm, K::RadioGroup, "Style", "", "", true},
    {C::rgpExportLegend, "rgpExportLegend", W::TExportForm, K::RadioGroup, "Legend", "", "", true},
    {C::lbExportXTitle, "lbExportXTitle", W::TExportForm, K::Label, "X title", "", "", true},
    {C::edExportXTitle, "edExportXTitle", W::TExportForm, K::Edit, "", "",
     "Formulae take their subscripts (SiO2); _{...} lowers and ^{...} raises by hand", true},
    {C::lbExportYTitle, "lbExportYTitle", W::TExportForm, K::Label, "Y title", "", "", true},
    {C::edExportYTitle, "edExportYTitle", W::TExportForm, K::Edit, "", "",
     "Formulae take their subscripts (SiO2); _{...} lowers and ^{...} raises by hand", true},
    {C::lbExportZTitle, "lbExportZTitle", W::TExportForm, K::Label, "Z title", "", "", false},
    {C::edExportZTitle, "edExportZTitle", W::TExportForm, K::Edit, "", "",
     "Formulae take their subscripts (SiO2); _{...} lowers and ^{...} raises by hand", false},
    {C::cbExportGrid, "cbExportGrid", W::TExportForm, K::CheckBox, "10 % grid", "",
     "The 10 % lines of the triangle, labelled on its edges", false},
    {C::cbExportValues, "cbExportValues", W::TExportForm, K::CheckBox, "Normalising values", "",
     "The normalising value of each element under its name", false},
    {C::cbExportLabels, "cbExportLabels", W::TExportForm, K::CheckBox, "Point labels", "",
     "Each point's label beside it, where it covers no other text", true},
    {C::lbFigureStatus, "lbFigureStatus", W::TFigureForm, K::Label, "", "", "", true},
    {C::lbPlateFile, "lbPlateFile", W::TPlateForm, K::Label, "", "", "", true},
    {C::rgpPlateKind, "rgpPlateKind", W::TPlateForm, K::RadioGroup, "Plate", "", "", true},
    {C::ChkListPlateTemplates, "ChkListPlateTemplates", W::TPlateForm, K::CheckList, "", "",
     "The classification diagrams of the plate", false},
    {C::lbxPlateFields, "lbxPlateFields", W::TPlateForm, K::List, "", "", "A panel for each value of this FIELD", false},
    {C::lbPlateWidth, "lbPlateWidth", W::TPlateForm, K::Label, "Width (mm)", "", "", true},
    {C::edPlateWidth, "edPlateWidth", W::TPlateForm, K::Edit, "", "180",
     "Width of the plate in mm: 180 for two journal columns", true},
    {C::lbPlateDpi, "lbPlateDpi", W::TPlateForm, K::Label, "Resolution (dpi)", "", "", true},
    {C::edPlateDpi, "edPlateDpi", W::TPlateForm, K::Edit, "", "300", "Pixels per inch of the image", true},
    {C::btnPlateOK, "BitBtnOK", W::TPlateForm, K::Button, "OK", "", "", true},
    {C::btnPlateCancel, "BitBtnCancel", W::TPlateForm, K::Button, "Cancel", "", "", true},
};
// Stops the build when a control is added to the table but not to kControlCount, or the reverse,
// which keeps the copy loop in Defined inside the table. It compares counts only; two swapped rows
// would still pass, so the order has to be checked by hand.
static_assert(std::size(kControlDefs) == kControlCount);

// One row of kMenuDefs. The parent column alone gives the hierarchy, not the place in the table:
// mnImportTable follows the conversion entries yet belongs to mnFile.
struct MenuDef {
  // Must equal the row's index, as in ControlDef, since MenuName indexes the table with it. New
  // entries therefore follow the order of MenuId even when their parent stands far above.
  MenuId id;
  // The fixed key of an entry, matched by FindMenuByName. It stays the same when the model's
  // caption is replaced, as happens to the Classify items.
  const char* name;
  // Holds the '&' that marks the access key as part of the string, so "&Reload" and "Reload" are
  // different captions to FindMenuByCaption.
  const char* caption;
  const char* hint;
  // An int rather than a MenuId so that -1 can mean no parent. Zero is a real parent, since mnFile
  // is row 0, and Defined therefore tests for >= 0 and not for > 0.
  int parent;  // index of the parent MenuId, -1 for the menus of the bar
  // The entry's own flag only. Whether a user can reach the entry also depends on its ancestors,
  // which MenuOffered walks.
  bool visible;
  // Independent of visible: mnExportDiagram starts shown but disabled, mnStopRecording starts
  // enabled but hidden. MenuOffered wants both flags set.
  bool enabled;
};

using M = MenuId;
// Shortens the parent column of the table; a scoped enum does not convert to int by itself. It is
// constexpr because kMenuDefs is built at compile time.
constexpr int P(M m) { return static_cast<int>(m); }

// The pool of the Classify menu: hidden until a template names them.
constexpr const char* kClassifyItemNames[] = {
    "mnClassify1",  "mnClassify2",  "mnClassify3",  "mnClassify4",  "mnClassify5",  "mnClassify6",
    "mnClassify7",  "mnClassify8",  "mnClassify9",  "mnClassify10", "mnClassify11", "mnClassify12",
    "mnClassify13", "mnClassify14", "mnClassify15", "mnClassify16", "mnClassify17", "mnClassify18",
    "mnClassify19", "mnClassify20", "mnClassify21", "mnClassify22", "mnClassify23", "mnClassify24",
    "mnClassify25", "mnClassify26", "mnClassify27", "mnClassify28", "mnClassify29", "mnClassify30",
    "mnClassify31", "mnClassify32", "mnClassify33", "mnClassify34", "mnClassify35", "mnClassify36",
    "mnClassify37", "mnClassify38", "mnClassify39", "mnClassify40"};
// The names count from 1 and the indexes from 0, so "mnClassify1" is k = 0 and "mnClassify40" is k
// = 39. Enlarging the pool takes a new name here, another ClassifyDef call in kMenuDefs and the
// matching counts; this check and the one after kMenuDefs catch a step left out.
static_assert(std::size(kClassifyItemNames) == kClassifyItemCount);
// Builds the row of pool item k, which must be from 0 to kClassifyItemCount - 1. The caption and
// hint start empty and the row hidden but enabled, so an item that has been given its caption
// needs only its visible flag, and that of mnClassify, to be offered.
constexpr MenuDef ClassifyDef(int k) {
  return {ClassifyItem(k), kClassifyItemNames[k], "", "", P(M::mnClassify), false, true};
}

// The menus of the bar, those with parent -1, all start hidden, so nothing is offered in a fresh
// model even though most entries below them are marked visible. Parent chains must end at a bar
// menu and never loop, because MenuOffered follows them until there is no parent. In the hint with
// \xE9 the escapes end where they should because 'l' and 'm' are not hex digits; a letter from a
// to f straight after one would be read as part of the number.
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
    {M::mnCipw, "mnCipw", "CIPW Norm", "the CIPW norm of each sample, written to DAT/CIPW.TXT", P(M::mnConversion),
     true, true},
    {M::mnImportTable, "mnImportTable", "Import Table...",
     "Open a CSV, TSV or .xlsx table: choose its columns and write them as a data file", P(M::mnFile), true, true},
    {M::mnCheckHeader, "mnCheckHeader", "Check Header...", "How the program reads the columns of a data file",
     P(M::mnFile), true, true},
    // The Classify menu shows once a data set with element columns is open; its items
    // take the names of the templates at start-up.
    {M::mnClassify, "mnClassify", "&Classify", "classification diagrams", -1, false, true},
    ClassifyDef(0), ClassifyDef(1), ClassifyDef(2), ClassifyDef(3), ClassifyDef(4),
    ClassifyDef(5), ClassifyDef(6), ClassifyDef(7), ClassifyDef(8), ClassifyDef(9),
    ClassifyDef(10), ClassifyDef(11), ClassifyDef(12), ClassifyDef(13), ClassifyDef(14),
    ClassifyDef(15), ClassifyDef(16), ClassifyDef(17), ClassifyDef(18), ClassifyDef(19),
    ClassifyDef(20), ClassifyDef(21), ClassifyDef(22), ClassifyDef(23), ClassifyDef(24),
    ClassifyDef(25), ClassifyDef(26), ClassifyDef(27), ClassifyDef(28), ClassifyDef(29),
    ClassifyDef(30), ClassifyDef(31), ClassifyDef(32), ClassifyDef(33), ClassifyDef(34),
    ClassifyDef(35), ClassifyDef(36), ClassifyDef(37), ClassifyDef(38), ClassifyDef(39),
    {M::mnRecordSession, "mnRecordSession", "Record Session...", "write every action to a script that geodraw-script replays", P(M::mnFile), true, true},
    {M::mnStopRecording, "mnStopRecording", "Stop Recording", "end the script of the session", P(M::mnFile), false, true},
    // Offered while the diagram window shows the diagram as the settings stand.
    {M::mnExportDiagram, "mnExportDiagram", "Export Diagram...",
     "Write the diagram and its legend as a PDF, SVG or PNG figure", P(M::mnFile), true, false},
    // The View menu shows with the diagram commands.
    {M::mnView, "mnView", "&View", "", -1, false, true},
    {M::mnFigureWindow, "mnFigureWindow", "Figure Window",
     "The diagram as Export Diagram writes it: zoom with the wheel or a rectangle, pan, identify", P(M::mnView),
     true, true},
    {M::mnExportPlate, "mnExportPlate", "Export Plate...",
     "Several diagrams in one figure: a Harker plate, classification diagrams, a spider diagram per group",
     P(M::mnFile), true, false},
    {M::mnHelp, "mnHelp", "&Help", "", -1, false, true},
    {M::mnAbout, "mnAbout", "&About", "The version of the program and its folder", P(M::mnHelp), true, true},
    {M::mnModelCurve, "mnModelCurve", "Model Curve...",
     "Lay a crystallisation, melting or mixing curve over the X-Y diagram drawn", P(M::mnDiagrams), true, true},
    {M::mnWholeData, "mnWholeData", "Whole Data",
     "Read data sets whole: every column and every FIELD, names of any length, missing values left out",
     P(M::mnFile), true, true},
    // Offered with Whole Data on.
    {M::mnShowCensored, "mnShowCensored", "Show Below Detection",
     "Draw the cells below detection (<0.01) at their limit, hollow, with an arrow toward lower values",
     P(M::mnFile), false, true},
};
// Guards the menu loop in Defined against running past the table. As with the controls, it proves
// the number of rows and not their order, on which MenuName depends.
static_assert(std::size(kMenuDefs) == kMenuCount);

// One row of kWindowDefs, copied field by field into a WindowModel by Defined. There is no visible
// column because Defined starts all windows hidden.
struct WindowDef {
  // Must equal the row's index, since WindowClassName looks the row up by the id's integer value.
  WindowId id;
  // The key that FindWindow matches. The caption is a different string: the window with class name
  // "TMainForm" has the caption "MIRDAX", and searching for the latter finds nothing.
  const char* className;
  const char* caption;
  // The seven rows with true are the same windows that WindowTakingEvents can return for a modal
  // state. A new modal window needs its row here and also a case there, or events would still be
  // directed to the main form.
  bool modal;
  // Width and height are copied as they stand. Five of the modal windows have 0 x 0, so code that
  // reads the model must expect a zero size and not divide by it.
  int width;
  int height;
};

constexpr WindowDef kWindowDefs[] = {
    {W::TMainForm, "TMainForm", "MIRDAX", false, 277, 499},
    {W::TOutputForm, "TOutputForm", "OutputSelector", true, 0, 0},
    {W::TImageForm, "TImageForm", "Diagram", false, 400, 400},
    {W::TSymColForm, "TSymColForm", "SymColix", false, 100, 360},
    {W::TEditForm, "TEditForm", "Import Files", true, 550, 319},
    {W::TCipwForm, "TCipwForm", "CIPW Norm", true, 0, 0},
    {W::TImportForm, "TImportForm", "Import Table", true, 960, 600},
    {W::TExportForm, "TExportForm", "Export Diagram", true, 0, 0},
    {W::TModelForm, "TModelForm", "Model Curve", true, 0, 0},
    {W::TFigureForm, "TFigureForm", "Figure", false, 640, 520},
    {W::TPlateForm, "TPlateForm", "Export Plate", true, 0, 0},
};
// Ties the table to kWindowCount, the bound of the window loop in Defined. A window inserted here
// must take the same place in WindowId.
static_assert(std::size(kWindowDefs) == kWindowCount);

}  // namespace

// Builds the starting state in passes: the control rows, the settings particular to single
// controls, the menu rows, the two checkable entries, then the windows. The model is returned by
// value, so each call gives a fresh one and changes to it never reach the tables.
ControlModel ControlModel::Defined() {
  ControlModel m;
  // Row i fills slot i, so the model keeps the table's order. FindControl relies on that order
  // when it falls back to the first control of a given name.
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
  // From here single controls are addressed by id. A selected value is a zero-based index into the
  // items set beside it, so reordering or inserting items can change the default without any
  // error.
  m[C::rgpNumDen].items = {"Numerat.", "Denominat."};
  m[C::rgpNumDen].selected = 0;
  m[C::rgpComplex].items = {"Reset", "PLUS", "MINUS"};
  m[C::rgpComplex].selected = 0;
  m[C::rgpDiagramSize].items = {"1 Diagram, 160 x 160 mm", "1 Diagram, 90 x 90 mm",
                                "1 Diagram, 100 x 75 mm", "1 to 6 Diagrams 75 x 75 mm"};
  // Index 1 picks the second entry, "1 Diagram, 90 x 90 mm", not the first as in most of the
  // groups here.
  m[C::rgpDiagramSize].selected = 1;
  // The only group given items here without a selection, so selected keeps the value a new Control
  // has.
  m[C::rgpColumnRole].items = {"FIELD", "Element", "Skipped"};
  m[C::rgpExportStyle].items = {"Publication", "As on screen"};
  m[C::rgpExportStyle].selected = 0;
  m[C::rgpExportLegend].items = {"Right", "Below", "Inside"};
  m[C::rgpExportLegend].selected = 0;
  m[C::rgpPlateKind].items = {"Harker diagrams", "Classification diagrams", "Spider diagram per group"};
  m[C::rgpPlateKind].selected = 0;
  m[C::cbZeroOk].checked = true;
  m[C::cbPsFrame].checked = true;
  // The CIPW options as SINCLAS has them (CipwOptions' defaults); the ratio edit serves
  // the fixed ratio only, and the scope every adjustment but none.
  m[C::cbCipwRecalc].checked = true;
  // Copied from a constant list shared through the header, so the wording is kept in one place.
  // The default on the next line is a position in that list and has to be looked at again when its
  // order changes.
  m[C::rgpCipwIron].items = {kCipwIronItems.begin(), kCipwIronItems.end()};
  m[C::rgpCipwIron].selected = 1;
  // The label and its edit are disabled as a pair to agree with the starting iron adjustment. If
  // the default selection becomes the fixed ratio, both must start enabled.
  m[C::lbCipwRatio].enabled = false;
  m[C::edCipwRatio].enabled = false;
  m[C::rgpCipwScope].items = {kCipwScopeItems.begin(), kCipwScopeItems.end()};
  m[C::rgpCipwScope].selected = 0;
  m[C::cbCipwMnO].checked = true;
  // Couples each up-down with the edit it steps and gives it its limits: updoEd2 runs edXLow from
  // 1 to 5, updoBrbX runs edBrbX from 0 to 100. The four tuples must have the same element types,
  // or the braced list cannot form one initializer_list.
  for (auto [updo, edit, lo, hi] :
       {std::tuple{C::updoEd2, C::edXLow, 1, 5}, std::tuple{C::updoEd4, C::edYLow, 1, 5},
        std::tuple{C::updoBrbX, C::edBrbX, 0, 100}, std::tuple{C::updoBrbY, C::edBrbY, 0, 100}}) {
    m[updo].associate = edit;
    m[updo].minimum = lo;
    m[updo].maximum = hi;
    // One start value serves all four because 1 lies within both 1 to 5 and 0 to 100, and it
    // agrees with the text "1" that the four edits have in kControlDefs. A new pair with another
    // starting text would need its own position.
    m[updo].position = 1;
  }
  // Copies the menus by index in the same way. Since captions and flags are copied, a template can
  // rename or show an item in the model while kMenuDefs keeps the starting values.
  for (std::size_t i = 0; i < kMenuCount; ++i) {
    const MenuDef& d = kMenuDefs[i];
    MenuItem& item = m.menus[i];
    item.id = d.id;
    item.name = d.name;
    item.caption = d.caption;
    item.hint = d.hint;
    // For -1 the parent is left untouched instead of casting -1 to a MenuId, which would give
    // MenuOffered an id with no entry behind it.
    if (d.parent >= 0) item.parent = static_cast<MenuId>(d.parent);
    item.visible = d.visible;
    item.enabled = d.enabled;
  }
  // MenuDef has no column for this, so the two entries that can carry a check mark are marked by
  // id after the loop.
  m[M::mnWholeData].checkable = true;
  m[M::mnShowCensored].checkable = true;
  for (std::size_t i = 0; i < kWindowCount; ++i) {
    const WindowDef& d = kWindowDefs[i];
    WindowModel& w = m.windows[i];
    w.id = d.id;
    w.className = d.className;
    w.caption = d.caption;
    w.modal = d.modal;
    w.width = d.width;
    w.height = d.height;
    // The main form is no exception: a model straight from Defined has no window showing, and
    // whoever uses it has to set visible.
    w.visible = false;
  }
  return m;
}

// Tells whether an entry can be reached now: it and its ancestors up to the bar must all be
// visible and enabled. For mnSingleFile the walk goes to mnInputData and then mnFile; in a fresh
// model mnFile is hidden, so the answer is false although the first two pass.
bool ControlModel::MenuOffered(MenuId id) const {
  std::optional<MenuId> cur = id;
  while (cur) {
    const MenuItem& item = (*this)[*cur];
    // One hidden or disabled ancestor settles the matter, so the walk stops there. Hiding a bar
    // menu thus withdraws its whole subtree without touching the flags of the entries in it.
    if (!item.visible || !item.enabled) return false;
    // A bar menu has no parent, which empties cur and ends the loop with true.
    cur = item.parent;
  }
  return true;
}

// Maps the modal state to the window that events belong to. Two states share TEditForm, so the
// window alone does not tell which of them is active; code that needs to know must look at the
// ModalState.
WindowId WindowTakingEvents(ModalState modal) {
  switch (modal) {
    case ModalState::ImportEditor:
    case ModalState::ResultWindow: return WindowId::TEditForm;
    case ModalState::OutputOptions: return WindowId::TOutputForm;
    case ModalState::CipwOptions: return WindowId::TCipwForm;
    case ModalState::ColumnChooser: return WindowId::TImportForm;
    case ModalState::ExportOptions: return WindowId::TExportForm;
    case ModalState::ModelCurve: return WindowId::TModelForm;
    case ModalState::PlateOptions: return WindowId::TPlateForm;
    // None leaves the switch for the return of the main form below. With no default label, a
    // compiler that checks enum switches can report a ModalState added without a case.
    case ModalState::None: break;
  }
  return WindowId::TMainForm;
}

// Searches the model for a name, preferring the window given in first. "BitBtnOK" with TPlateForm
// passes five namesakes and returns btnPlateOK; with TMainForm, which has none, it returns the
// first in table order, the one in TEditForm. An unknown name gives an empty result. The
// comparison is exact, including case.
std::optional<ControlId> FindControl(const ControlModel& model, std::string_view name, WindowId first) {
  std::optional<ControlId> other;
  for (const Control& c : model.controls) {
    if (name != c.name) continue;
    // A match in the preferred window ends the search at once, even when a namesake from another
    // window has already been noted.
    if (c.window == first) return c.id;
    // Keeps the earliest namesake only; without the test, later ones would overwrite it and the
    // fallback would become the last in the table.
    if (!other) other = c.id;
  }
  return other;
}

// Needs no model, but cannot choose between windows: the first row with the name wins, so
// "BitBtnCancel" always gives the one in TCipwForm. Use the overload with a window for names that
// occur more than once.
std::optional<ControlId> FindControl(std::string_view name) {
  for (const ControlDef& d : kControlDefs)
    if (name == d.name) return d.id;
  return std::nullopt;
}

// Searches the model and not the table because captions can change at run time. The text must
// match in full, with '&' and any trailing blank, as in "&Triangle ". The first match wins: in a
// fresh model an empty caption finds the first unnamed item of the Classify pool.
std::optional<MenuId> FindMenuByCaption(const ControlModel& model, std::string_view caption) {
  for (const MenuItem& item : model.menus)
    if (item.caption == caption) return item.id;
  return std::nullopt;
}

// Reads the fixed table, so the result does not depend on captions or on what is visible. Finding
// an entry does not mean it can be used; MenuOffered answers that.
std::optional<MenuId> FindMenuByName(std::string_view name) {
  for (const MenuDef& d : kMenuDefs)
    if (name == d.name) return d.id;
  return std::nullopt;
}

// Matches the class name exactly and returns an empty optional for an unknown one, so the caller
// has to test the result before using it.
std::optional<WindowId> FindWindow(std::string_view className) {
  for (const WindowDef& d : kWindowDefs)
    if (className == d.className) return d.id;
  return std::nullopt;
}

// These three index their tables directly with no range check, so the id must be a real enumerator
// and the rows must stand in enum order. The pointer returned is to a string literal: it stays
// valid for the whole run and must not be freed.
const char* ControlName(ControlId id) { return kControlDefs[static_cast<std::size_t>(id)].name; }
const char* MenuName(MenuId id) { return kMenuDefs[static_cast<std::size_t>(id)].name; }
const char* WindowClassName(WindowId id) { return kWindowDefs[static_cast<std::size_t>(id)].className; }

}  // namespace geo
