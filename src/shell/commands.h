#pragma once
// The commands, handlers and refreshes of the shell, each on the session it acts on.
// The Shell class dispatches the events of the windows to them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chem/elements.h"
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
std::string OpenDataSet(Session& s);
enum class FileRole : std::uint8_t { first, list, second };
bool OpenDataFile(Session& s, const std::string& path, FileRole role, Forme& header);
void PrepareAxes(Session& s);
void ResetDiagramSettings(Session& s);
void ReloadCommand(Session& s);
void TestCommand(Session& s);

// Refreshes.
void RefreshMenus(Session& s, bool opened);
void RefreshControls(Session& s);
void RefreshKindMenus(Session& s);
void RefreshFactorEdits(Session& s);
void FillElementList(Session& s, int axis, const PresentFlags& flags, ControlId list);
void FillProfileList(Session& s);

// Diagram commands, READ and DRAW.
void DiagramCommand(Session& s, DiagramKind kind);
void RecomputePoints(Session& s);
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
void AddTerm(Session& s, int axis, std::uint8_t element, ControlId textEdit,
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

// Ends the open PostScript page, if any.
void EndOpenPage(Session& s);

// Import editor. Memo lines of a text: breaks at CR LF, LF or CR; a break at the very
// end starts no empty line.
std::vector<std::string> SplitMemoLines(std::string_view text);
void EditorPaste(Session& s);
void EditorSave(Session& s, const std::string& fileName);

}  // namespace geo
