#pragma once
// The commands, handlers and refreshes of the shell, each on the session it acts on.
// The Shell class dispatches the events of the windows to them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/data_reading.h"
#include "chem/elements.h"
#include "classify/classifier.h"
#include "render/canvas.h"
#include "render/draw_symbols.h"
#include "shell/session.h"

namespace geo {

// Changing a control's state from a command runs its click handler when the state
// changes, exactly as a click would: the toolkit the windows follow fires the handler
// whenever a check box or a radio group changes.
void SetChecked(Session& s, ControlId box, bool checked);
void SetRadio(Session& s, ControlId group, int item);
void SetVisible(Session& s, ControlId id, bool visible);

// Handlers of the controls (one per control that reacts).
void OnCheckBoxClick(Session& s, ControlId box);
void OnRadioChoice(Session& s, ControlId group);

// Start-up and quitting.
void StartUp(Session& s);
void QuitCommand(Session& s);

// Opening a data set.
void InputModeCommand(Session& s, InputMode mode);
void AfterImportEditor(Session& s);
// Opens the data set of the input mode and file names in place. Every file of the set is
// opened and its header read into a record of its own before anything changes; a file
// that cannot be opened or read, or whose header is refused, shows its message (both
// files of a pair are tried, each failure tells its own) and the opening is abandoned:
// the data set before, its headers, samples, menus, lists and captions stay. Returns the
// caption ("KORVEL " and the file names), or nothing when the opening was abandoned.
std::optional<std::string> TryOpenDataSet(Session& s);
// TryOpenDataSet for callers that want a caption either way: after an abandoned opening
// it is the main window's caption as it stands.
std::string OpenDataSet(Session& s);
enum class FileRole : std::uint8_t { first, list, second };
void PrepareAxes(Session& s);
void ResetDiagramSettings(Session& s);
void ReloadCommand(Session& s);
void TestCommand(Session& s);
// How the data sets are read, as File > "Whole Data" and "Show Below Detection" stand.
DataReading ReadingOf(const Session& s);
// File > "Whole Data": the setting turns over and the data set that is open is read
// again with it. When that reading refuses the data set, the setting turns back and the
// data set stays as it was, its message shown.
void WholeDataCommand(Session& s);
// File > "Show Below Detection": the setting turns over and the point set of the diagram
// is made again.
void ShowCensoredCommand(Session& s);
// The checks and the visibility of the two settings' menu items.
void RefreshReadingMenus(Session& s);
// A data file of the program's own format opened as a single file, from wherever it is
// (the program's command line); a file that cannot be opened changes nothing.
void OpenSingleFileCommand(Session& s, const std::string& path);
// Help > About: the program, its version and the program folder.
void AboutCommand(Session& s);

// Refreshes.
void RefreshMenus(Session& s, bool opened);
void RefreshControls(Session& s);
void RefreshKindMenus(Session& s);
void RefreshFactorEdits(Session& s);
void FillElementList(Session& s, int axis, const PresentFlags& flags, ControlId list);
void FillProfileList(Session& s);

// Diagram commands, READ and DRAW.
// keepPage leaves a page of several diagrams open for the next SAVE (one classification
// diagram after another fills a page); every menu command starts a new page.
void DiagramCommand(Session& s, DiagramKind kind, bool keepPage = false);
void RecomputePoints(Session& s);
// How the expressions take the samples' values: ZeroOk, and the whole-data reading's
// missing values and cells below detection.
ValueRules ValueRulesOf(const Session& s);
// The point sets keep the first 800 points, or every one with "Draw every sample" or in
// the whole-data reading.
void SetPointLimit(Session& s);
// The Diagram window's status line for the point set drawn: "800 of 3978 samples drawn"
// ("points" for a profile or a spider) when points were left out, else empty.
std::string DrawnStatus(const Session& s);
void ReadCommand(Session& s);
void DrawCommand(Session& s);
// The diagram and legend as DRAW last settled them, painted from the model alone, so that
// the windows and any exported figure come from one drawing path. LegendDrawn tells
// whether the current diagram has a legend.
void PaintDiagram(const Session& s, Canvas& canvas);
void PaintLegend(const Session& s, Canvas& legend);
bool LegendDrawn(const Session& s);
// How PaintDiagram draws the points of the current diagram; nothing when it draws none.
std::optional<PointOptions> DrawnPointOptions(const Session& s);
void ReadRangeEdits(Session& s);
// The density of an X-Y or triangle diagram (density_commands.cpp): the two boxes as the
// setting stands, a click on either, and the layer DRAW works out from every selected
// sample (not only the points kept), reporting its progress; an empty layer with the
// setting off or on another diagram.
void RefreshDensityBoxes(Session& s);
void DensityBoxClick(Session& s, ControlId box);
void UpdateDensity(Session& s);
// Diagrams > "Model Curve..." (model_commands.cpp): the window over an X-Y diagram of two
// elements or ratios, its OK (the curve computed and laid over the diagram, or a message
// and the window stays), Remove All, and the axes' captions the curves are matched by
// (empty when the diagram's axes are no element or ratio).
void ModelCurveCommand(Session& s);
void ModelCurveOk(Session& s);
void ModelCurveRemove(Session& s);
std::string ModelAxisCaption(const Session& s, int axis);
void ShowRange(Session& s, int axis);
std::int32_t IntFromEdit(Session& s, ControlId edit, char letter, std::int32_t current,
                         std::int32_t min, std::int32_t max);
float FloatFromEdit(Session& s, ControlId edit, char letter, float current, double min, double max);
void ProfileListClick(Session& s);
void TestChartCommand(Session& s);
void BarbYChanged(Session& s);

// Spider normalisations.
void SpiderCommand(Session& s);
void SpiderNormalisationClick(Session& s, int item);

// Expression controls.
void AddTerm(Session& s, int axis, std::uint32_t element, ControlId textEdit,
             ControlId denEdit, bool hasDenEdit);
void RefreshExpression(Session& s, int axis, ControlId textEdit, ControlId denEdit,
                       bool hasDenEdit);
void ElementListClick(Session& s, int axis, int item);
void AtomBoxClick(Session& s, int axis);
void ComplexBoxClick(Session& s);
void NumDenChoice(Session& s);
void ComplexChoice(Session& s);

// Selection, symbol, colour and label controls.
void SelectionsCommand(Session& s, MenuId item);
void FieldListClick(Session& s, int field);
void SelectionListClick(Session& s);

// PostScript output: SAVE (newPage false) and Save New (true), the options dialog and
// the reading back of its settings when it closes.
void SaveCommand(Session& s, bool newPage);
std::string SaveCaption(const ShellState& sh);
void OutputOptionsCommand(Session& s);
void ReadOutputOptions(Session& s);

// The Conversion menu: a converted data file, and the mineral calculations with their
// result window.
void ConvertCommand(Session& s, ConversionMode mode);
void MineralCommand(Session& s, MineralRun run);

// Conversion > "CIPW Norm": the options dialog filled from the options kept for the
// session; a choice of iron adjustment, which offers the ratio edit and the scope as
// they apply; its OK, which reads the options back (a ratio it cannot use is refused with
// a message and the dialog stays open) and runs the norm; the norm of every sample
// written whole to CIPW.TXT in the data folder and shown in the result window.
void CipwOptionsCommand(Session& s);
void CipwIronChoice(Session& s);
void CipwOkCommand(Session& s);
void CipwCommand(Session& s);

// Ends the open PostScript page, if any.
void EndOpenPage(Session& s);

// The Classify menu (classify_commands.cpp). LoadClassification reads the templates at
// start-up and names the menu's items after them (a message for each left out);
// ClassifyDataSetOpened shows the menu for a data set with element columns and drops the
// template chosen before; ClassifyCommand draws the diagram of template `item`, writes
// DAT/CLASS_<code>.TXT and the classified copy of the data set, and sums the classes up
// in a message. The diagram is an X-Y or triangle diagram with the template chosen:
// ChosenTemplate gives it (null when the diagram drawn is none), and any other diagram
// command drops it (DropClassification). RecomputeClassPoints makes its point set anew
// with the FIELDS colours, symbols and selection of the moment.
void LoadClassification(Session& s);
void ClassifyDataSetOpened(Session& s);
void ClassifyCommand(Session& s, int item);
const ClassTemplate* ChosenTemplate(const Session& s);
DiagramUnderlay ChosenUnderlay(const Session& s);
void DropClassification(Session& s);
void RecomputeClassPoints(Session& s);
// Where template tpl places every sample of the data set, in list order (the plates of
// classification diagrams draw them).
std::vector<ClassResult> ClassifyDataSet(const Session& s, const ClassTemplate& tpl);

// Import editor. Memo lines of a text: breaks at CR LF, LF or CR; a break at the very
// end starts no empty line.
std::vector<std::string> SplitMemoLines(std::string_view text);
void EditorPaste(Session& s);
void EditorSave(Session& s, const std::string& fileName);
// Closing the import editor: true when every save made in it reached its file. Otherwise
// says which files could not be written (the mode's files are then not opened, so the
// data set stays as it was) and forgets them.
bool EditorFilesSaved(Session& s);

// Recording the session: File > "Record Session..." asks for the script file and starts
// writing it; "Stop Recording" (and Quit) end it.
void RecordSessionCommand(Session& s);
void StopRecordingCommand(Session& s);
// The two menu items as the recording stands (it may stop on a write failure).
void ShowRecordingMenus(Session& s);

}  // namespace geo
