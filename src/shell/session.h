#pragma once
// One run of the program: every record the commands read and write. There are no
// mutable globals; a test makes a fresh Session and gets a fresh program.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/forme.h"
#include "chem/atom_record.h"
#include "minerals/mineral_run.h"
#include "norms/cipw.h"
#include "plot/diagram_kind.h"
#include "plot/expression.h"
#include "plot/input_mode.h"
#include "plot/plot_state.h"
#include "plot/spider.h"
#include "ps/lib_ps.h"
#include "render/draw_density.h"
#include "render/draw_model_curve.h"
#include "shell/classification.h"
#include "shell/controls.h"
#include "shell/environment.h"
#include "shell/import_table.h"
#include "shell/recording.h"
#include "shell/figure.h"
#include "shell/identify.h"

namespace geo {

class FrontEnd;

// What a click in the FIELDS list chooses, set by the Selections menu.
enum class FieldListMode : std::uint8_t {
  none,          // nothing: "&No Symbol/ Color" or no choice yet
  colourSymbol,  // the FIELD of combined colour-and-symbol codes
  symbols,       // the FIELD of the symbols
  colours,       // the FIELD of the colours
  automatic,     // the FIELD whose values get automatic colours and symbols
  label,         // the FIELD of the point labels
  selection,     // the FIELD whose ticked values select the samples
};

// Which side of the ratio an element click adds its term to ("Num / Den").
enum class NumDenMode : std::uint8_t { numerator, denominator };

// How an element click changes the expression ("Expression"): the term replaces the
// expression, or is added to it, or subtracted from it.
enum class ComplexOp : std::uint8_t { reset, plus, minus };

// The shell's record: folders and files, input mode, diagram size and kind, the axis
// headers, titles and factors, PostScript options and counters, and the choices of the
// profile and spider diagrams.
// Its bases are the settings the environment file keeps (plotWidth, plotHeight,
// inputMode and the three file names) and the PostScript options and counters (style,
// diagrams per page and on the page, labels, grey scale, frame, no symbols, the axis
// title additions psTitleX and psTitleY, the template psFileName, psFileCounter and
// psFolder).
struct ShellState : EnvironmentSettings, PsOptions {
  // Start-up and environment file.
  std::string programFolder;  // ends with "/"
  std::string environmentFileName;
  std::string dataFolder;
  std::string stcFolder;
  std::string spidersFileName;
  bool psFilesPresent = false;
  DiagramKind diagramKind = DiagramKind::none;

  // Main window and command state.
  std::array<Forme, 3> axisHeaders{};
  int firstFieldCount = 0;
  PresentFlags xElementFlags{};
  PresentFlags yElementFlags{};
  std::array<std::string, 3> axisTitle{};
  std::array<std::string, 3> axisCode{};
  std::array<float, 3> axisFactor{1.0f, 1.0f, 1.0f};
  std::uint32_t pointCount = 0;
  bool xRangeAuto = true;
  bool yRangeAuto = true;
  FieldListMode fieldListMode = FieldListMode::none;
  NumDenMode numDenMode = NumDenMode::numerator;
  ComplexOp complexOp = ComplexOp::reset;
  bool csFromOneField = false;
  bool autoSymbols = false;
  bool profileTie = false;
  bool profileMax100 = false;
  bool profileChosen = false;
  PresentFlags profileFlags{};
  PresentFlags spiderFlags{};
  SampleCursor spiderCursor;
  std::string spiderNormName;
  std::uint8_t spiderNormCount = 0;
  std::uint8_t legendCount = 0;
  std::uint8_t barbX = 1;
  std::uint8_t barbY = 1;
  bool logHisto = false;
  bool xChosen = false;
  bool yChosen = false;
  bool zChosen = false;
  std::uint8_t selectionItemCount = 0;
};

// What closing the open modal window runs next.
enum class AfterModal : std::uint8_t { nothing, openSingle, openList, openSeparate };

class Session {
 public:
  explicit Session(FrontEnd& front) : frontEnd(front) {}

  FrontEnd& frontEnd;
  ShellState shell;

  // The data set.
  SampleList samples;
  FieldValueLists fieldValueLists{};
  bool zeroOk = true;

  // The axes.
  AxisExpressions axisExpressions{};
  AxisAtoms axisAtoms{};

  SpiderState spider;
  Rec_Atom workAtomRecord;  // atom record of the X header, rebuilt by the spider loading

  PlotState plot;
  PsWriter ps;
  MineralState minerals;
  // The options of the CIPW norm as last accepted, kept for the session, and the ratio as
  // the user typed it.
  CipwOptions cipwOptions;
  std::string cipwRatioText = "0.2";

  // The column chooser of File > "Import Table..." while it is open.
  ImportChooser importChooser;
  ClassificationState classification;

  // The windows, the modal state and the message boxes.
  ControlModel model = ControlModel::Defined();
  ModalState modal = ModalState::None;
  AfterModal afterModal = AfterModal::nothing;
  std::vector<std::string> pendingMessages;
  std::string lastMessage;
  bool quitDone = false;
  // Files of the import editor whose last save failed since it was opened.
  std::vector<std::string> editorNotSaved;

  // Every action since start-up as a script, and the file it is written to while the
  // session is recorded.
  SessionRecording recording;

  // The density of the points as DRAW last worked it out (empty when off).
  DensityLayer density;
  // The model curves laid over X-Y diagrams, and the sets of partition coefficients of
  // _kd.txt as the Model Curve window last read them.
  std::vector<DrawnModelCurve> modelCurves;
  std::vector<calc::KdSet> kdSets;

  // The diagram on the window (identify, export) and the export in progress.
  DiagramView view;
  ExportState exporting;
  FigureView figure;

  void ShowMessage(const std::string& text) {
    pendingMessages.push_back(text);
    lastMessage = text;
  }
  Control& operator[](ControlId id) { return model[id]; }
  MenuItem& operator[](MenuId id) { return model[id]; }
  WindowModel& operator[](WindowId id) { return model[id]; }
};

}  // namespace geo
