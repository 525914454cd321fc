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
  TExportForm,  // the options of an exported figure "Export Diagram" (modal)
};
inline constexpr std::size_t kWindowCount = 6;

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
  // TExportForm: the file, the figure's width and the PNG resolution, OK and cancel
  lbExportFile, lbExportWidth, edExportWidth, lbExportDpi, edExportDpi, btnExportOK, btnExportCancel,
};
inline constexpr std::size_t kControlCount = static_cast<std::size_t>(ControlId::btnExportCancel) + 1;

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
  mnExportDiagram,  // File: the diagram drawn as a PDF, SVG or PNG figure
};
inline constexpr std::size_t kMenuCount = static_cast<std::size_t>(MenuId::mnExportDiagram) + 1;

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
  ExportOptions,  // TExportForm; OK writes the figure, cancel or the close box nothing
};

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
