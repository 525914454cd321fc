#pragma once
// The model of every window, control, menu item and message box of the program.
//
// The shell owns this model and changes it in its commands; the windows only show it:
// after every event they forward the event to the shell, then apply the model (visible,
// enabled, checked, caption, text, hint, items, ticks, selected, position) to the real
// widgets, which carry the control's name as their object name.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace geo {

// The windows of the program, by class name.
enum class WindowId : std::uint8_t {
  TMainForm,    // the control panel with the menu bar
  TOutputForm,  // PostScript output options dialog "OutputSelector" (modal)
  TImageForm,   // diagram window "Diagram"
  TSymColForm,  // legend window "SymColix"
  TEditForm,    // import editor "Import Files" (modal), also the result window
  TCipwForm,    // options of the CIPW norm "CIPW Norm" (modal)
  TImportForm,  // column chooser "Import Table" of File > "Import Table..." (modal)
  TExportForm,  // the options of an exported figure "Export Diagram" (modal)
  TModelForm,   // a model curve over the X-Y diagram "Model Curve" (modal)
  TFigureForm,  // the Figure window: the diagram in the style of the figures for papers
  TPlateForm,   // the options of a plate of several diagrams "Export Plate" (modal)
};
inline constexpr std::size_t kWindowCount = static_cast<std::size_t>(WindowId::TPlateForm) + 1;

enum class ControlKind : std::uint8_t {
  Button,
  CheckBox,
  Edit,        // single line, with hint
  Memo,        // multi-line text area; its lines are `items`
  Label,
  List,        // list box; `items`
  CheckList,   // check-list box; `items` and `ticks`
  RadioGroup,  // `caption` is the group's title, `items` its choices, `selected` from 0
  UpDown,      // bound to the edit `associate`, `position` within [minimum, maximum]
  // Rows of cells (`items`, the cells of a row separated by TAB) under column titles
  // (`caption`, separated by TAB), each row with a tick (`ticks`); a click on a row
  // chooses it (`selected`, from 0), a click on its tick box ticks or unticks it.
  Table,
};

// Every control of every window. Names are those of the window definitions; a name is
// unique within its window, but the OK and cancel buttons of the modal windows share
// theirs (BitBtnOK, BitBtnCancel), so a name is looked up with the window that takes
// events first (FindControl).
enum class ControlId : std::uint8_t {
  // TMainForm: lists
  ListBoxField, lbList, ListBoxSelec, ChkListSelec,
  ListBoxX, ListBoxY, ListBoxZ, LabelX, LabelY, LabelZ,
  ChkListProfil, lisBoxSpd,
  // TMainForm: expression controls
  cbAtomX, cbAtomY, cbAtomZ, cbComplex,
  FactX, FactY, FactZ, Cur_X, Cur_Y, Cur_Z, Den_X, Den_Y,
  rgpNumDen, rgpComplex,
  // TMainForm: range controls
  edXHih, edXLow, edYHih, edYLow, edBrbX, edBrbY,
  updoEd2, updoEd4, updoBrbX, updoBrbY,
  lbX, lbY, lbXmax, lbXMin, lbYMax, lbYMin, lb_Max, lb_Min, lb_Brb,
  // TMainForm: option check boxes
  cbLogX, cbLogY, cbLogHis, cbTrgDown, cbProfil, cbNorm, cbMuet, cbZeroOk,
  // TMainForm: buttons
  btnRead, btnDraw, btnSav, btnSavNew,
  // TEditForm
  Memo, btnPaste, btnSavLXY, btnSavLis, btnSavDat, btnSavX, btnSavY, BitBtnOK,
  // TOutputForm
  rgpDiagramSize, cbPsGreyScale, cbPsFrame, cbPsSymbol, cbPsLabels, edX, edY, btnOK,
  // TImageForm: the status line under the diagram (samples left out, the sample clicked)
  lbDiagramStatus,
  // TCipwForm: the options of the CIPW norm; its OK and cancel buttons are named
  // BitBtnOK and BitBtnCancel in the window
  lbCipwSource, cbCipwRecalc, rgpCipwIron, lbCipwRatio, edCipwRatio, rgpCipwScope, cbCipwMnO,
  cipwBitBtnOK, cipwBitBtnCancel,
  // TOutputForm: "Draw every sample" (the point sets keep every sample, not the first 800)
  cbPsAllSamples,
  // TImportForm: the column chooser of a table from outside
  lbImportTable, lbImportSheet, lbxImportSheets, tblImportColumns,
  btnColumnUp, btnColumnDown, btnColumnsAll, btnColumnsNone,
  rgpColumnRole, lbColumnName, edColumnName, lbColumnFactor, edColumnFactor,
  lbImportCounts, lbImportName, edImportName, cbImportReplace,
  // the whole-data plan, GEOROC's reference keys off, the rows of one sample merged
  cbImportWholeData, cbImportKeysOff, cbImportMergeRows,
  BitBtnImportOK, BitBtnImportCancel,
  // TExportForm: the file, the figure's width and the PNG resolution, OK and cancel
  lbExportFile, lbExportWidth, edExportWidth, lbExportDpi, edExportDpi, btnExportOK, btnExportCancel,
  // TMainForm: the density of the points of an X-Y or triangle diagram, under them or alone
  cbDensity, cbDensityOnly,
  // TModelForm: the model, the diagram's axes, the parent (or end member A), the bulk D
  // (or end member B, or the modes of a set of partition coefficients), the marks at F,
  // OK, Remove All and Cancel
  rgpModelKind, lbModelAxes, lbModelParent, edModelParent, lbModelD, edModelD, lbModelKdSet, rgpModelKdSet,
  lbModelTicks, edModelTicks, btnModelRemove, btnModelOK, btnModelCancel,
  // TExportForm: the style of the figure, where its legend goes, the axis titles, and the
  // parts the publication style draws when asked
  rgpExportStyle, rgpExportLegend, lbExportXTitle, edExportXTitle, lbExportYTitle, edExportYTitle,
  lbExportZTitle, edExportZTitle, cbExportGrid, cbExportValues, cbExportLabels,
  // TFigureForm: the status line (the sample clicked, the zoom)
  lbFigureStatus,
  // TPlateForm: the file, the kind of plate, its templates or FIELD, width and resolution
  lbPlateFile, rgpPlateKind, ChkListPlateTemplates, lbxPlateFields, lbPlateWidth, edPlateWidth, lbPlateDpi,
  edPlateDpi, btnPlateOK, btnPlateCancel,
};
inline constexpr std::size_t kControlCount = static_cast<std::size_t>(ControlId::btnPlateCancel) + 1;

// Every item of the main window's menu bar, the four menus included. Captions are
// unique, so a menu item is also found by its caption.
enum class MenuId : std::uint8_t {
  mnFile, mnInputData, mnSingleFile, mnListFiles, mnSeparateFiles,
  mnReload, mnTest, mnShowSymbols, mnQuit,
  mnDiagrams, mnXY, mnTriangle, mnProfile, mnHistogram, mnSpider,
  mnSelections, mnLabel, mnSelectSeries, mnNoSymbol, mnAutomatic, mnColorSymbol,
  mnSymbols, mnColors, mnOutputSelections,
  mnConversion, mnMetalToOxyde, mnOxydeToMetal, mnWeightToAtom, mnPermute,
  mnStc, mnClay, mnFos,
  // Conversion: the CIPW norm
  mnCipw,
  // File menu: tables from outside and the header check.
  mnImportTable, mnCheckHeader,
  // Classify: the menu, then a pool of items that the classification templates found at
  // start-up fill in their order (the rest stay hidden).
  mnClassify, mnClassifyFirst, mnClassifyLast = mnClassifyFirst + 39,
  // File: recording a session as a script (one of the two is shown at a time)
  mnRecordSession, mnStopRecording,
  mnExportDiagram,  // File: the diagram drawn as a PDF, SVG or PNG figure
  mnView, mnFigureWindow,  // View: the Figure window
  mnExportPlate,           // File: several diagrams in one figure
  mnHelp, mnAbout,  // Help > About: the program, its version and its folder
  mnModelCurve,     // Diagrams: a model curve over the X-Y diagram drawn
  // File: the whole-data reading of data sets, and the drawing of cells below detection
  // (checkable items)
  mnWholeData, mnShowCensored,
};
inline constexpr std::size_t kMenuCount = static_cast<std::size_t>(MenuId::mnShowCensored) + 1;
inline constexpr int kClassifyItemCount =
    static_cast<int>(MenuId::mnClassifyLast) - static_cast<int>(MenuId::mnClassifyFirst) + 1;
// Item k (from 0) of the Classify menu, and which item a menu id is (-1 for none).
constexpr MenuId ClassifyItem(int k) { return static_cast<MenuId>(static_cast<int>(MenuId::mnClassifyFirst) + k); }
constexpr int ClassifyItemIndex(MenuId id) {
  return id >= MenuId::mnClassifyFirst && id <= MenuId::mnClassifyLast
             ? static_cast<int>(id) - static_cast<int>(MenuId::mnClassifyFirst)
             : -1;
}

// The controls and menu items the program had before it grew new commands (table
// import, norms, classification, export, recording). New ones are added after these, at
// the end of their enums, so that the main window's dump of any session keeps its lines.
inline constexpr std::size_t kBaseMenuCount = static_cast<std::size_t>(MenuId::mnFos) + 1;
inline constexpr std::size_t kBaseControlCount = static_cast<std::size_t>(ControlId::lbDiagramStatus) + 1;

struct Control {
  ControlId id{};
  const char* name = "";  // object name of the widget
  WindowId window = WindowId::TMainForm;
  ControlKind kind = ControlKind::Label;
  bool visible = true;
  bool enabled = true;
  bool checked = false;       // check box
  std::string caption;        // button, label, check box, radio group title
  std::string text;           // edit
  std::string hint;
  bool readOnly = false;      // edit, memo: its text is shown and can be copied, not typed into
  std::vector<std::string> items;  // list, check-list, radio group choices, memo lines
  std::vector<bool> ticks;         // check-list, one per item
  int selected = -1;               // radio group: chosen item from 0, -1 none
  int position = 0;                // up-down
  int minimum = 0;                 // up-down
  int maximum = 0;                 // up-down
  std::optional<ControlId> associate;  // up-down: its edit
};

struct MenuItem {
  MenuId id{};
  const char* name = "";
  std::string caption;  // "&" marks the accelerator letter
  std::string hint;
  std::optional<MenuId> parent;  // none for the four menus of the bar
  bool visible = true;
  bool enabled = true;
  bool checkable = false;  // an item that is ticked or not, as a setting
  bool checked = false;
};

struct WindowModel {
  WindowId id{};
  const char* className = "";
  std::string caption;
  bool visible = false;
  bool modal = false;  // shown modally while the shell's modal state names it
  int width = 0;       // client or image size, pixels
  int height = 0;
};

// Which modal window is open. While one is, only its own controls take events.
enum class ModalState : std::uint8_t {
  None,
  ImportEditor,   // TEditForm for an input-mode command; closing it opens the files
  ResultWindow,   // TEditForm showing a result file; closing it ends the command
  OutputOptions,  // TOutputForm
  CipwOptions,    // TCipwForm; its OK runs the norm
  ColumnChooser,  // TImportForm: the columns of a table from outside; OK writes and opens it
  ExportOptions,  // TExportForm; OK writes the figure, cancel or the close box nothing
  ModelCurve,     // TModelForm; OK lays the curve over the diagram, cancel or the close box nothing
  PlateOptions,   // TPlateForm; OK writes the plate, cancel or the close box nothing
};

// The choices of the CIPW options dialog: the iron adjustments in the order of
// IronAdjustment (norms/cipw.h), each with its source, and the scopes in the order of
// IronScope.
inline constexpr std::array<const char*, 5> kCipwIronItems = {
    "None: FeO and Fe2O3 as analysed", "Le Maitre (1976) volcanic", "Le Maitre (1976) plutonic",
    "Middlemost (1989) by TAS field", "Fixed Fe2O3/FeO ratio"};
inline constexpr std::array<const char*, 2> kCipwScopeItems = {"Every sample",
                                                               "Samples reporting one iron oxide"};

// The state of all windows as the shell defines it.
struct ControlModel {
  std::array<Control, kControlCount> controls;
  std::array<MenuItem, kMenuCount> menus;
  std::array<WindowModel, kWindowCount> windows;

  // The model of a freshly created set of windows, every value as defined.
  static ControlModel Defined();

  Control& operator[](ControlId id) { return controls[static_cast<std::size_t>(id)]; }
  const Control& operator[](ControlId id) const { return controls[static_cast<std::size_t>(id)]; }
  MenuItem& operator[](MenuId id) { return menus[static_cast<std::size_t>(id)]; }
  const MenuItem& operator[](MenuId id) const { return menus[static_cast<std::size_t>(id)]; }
  WindowModel& operator[](WindowId id) { return windows[static_cast<std::size_t>(id)]; }
  const WindowModel& operator[](WindowId id) const { return windows[static_cast<std::size_t>(id)]; }

  // A menu item is offered when it and every menu above it are visible and enabled.
  bool MenuOffered(MenuId id) const;
};

// The window whose controls take events: the open modal window, else the main window.
WindowId WindowTakingEvents(ModalState modal);

// Look-ups by the names used in scripts and by the windows.
// The control named `name`, looked for in window `first` before the others (in their
// order of definition): with a modal window open, BitBtnOK is that window's OK button.
std::optional<ControlId> FindControl(const ControlModel& model, std::string_view name, WindowId first);
// The first control so named in the order of definition, whatever window is open.
std::optional<ControlId> FindControl(std::string_view name);
std::optional<MenuId> FindMenuByCaption(const ControlModel& model, std::string_view caption);
std::optional<MenuId> FindMenuByName(std::string_view name);
std::optional<WindowId> FindWindow(std::string_view className);
const char* ControlName(ControlId id);
const char* MenuName(MenuId id);
const char* WindowClassName(WindowId id);

}  // namespace geo
