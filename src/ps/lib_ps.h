#pragma once
// LibPs: the PostScript writer. A page file starts with a copy of a page template (the
// prolog that defines mm, ml, the colours, the symbol and barbule procedures); each
// saved diagram then adds one plot block made of the sections below, and "showpage" ends
// the page when it is full. Coordinates are written in millimetres ("mm") or hundredths
// of a millimetre ("ml") relative to the plot's lower-left corner, numbers as plain
// decimal integers, every line ending in CR LF, whatever the user's locale.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/forme.h"
#include "base/io.h"
#include "base/progress.h"
#include "base/text7.h"
#include "plot/diagram_kind.h"
#include "plot/plot_state.h"
#include "plot/underlay.h"

namespace geo {

// The two page templates beside the program: colours, and shades of grey.
inline constexpr const char* kPageTemplateColour = "_korvel.ps";
inline constexpr const char* kPageTemplateGrey = "_korvelgrey.ps";
inline constexpr const char* PageTemplateName(bool greyScale) {
  return greyScale ? kPageTemplateGrey : kPageTemplateColour;
}

inline constexpr int kSeriesNameCount = 12;  // legend names of spider samples or histogram series
using SeriesNames = std::array<Text, kSeriesNameCount + 1>;  // entry 0 unused
using NormValues = Values;  // entry 0 unused

// The writer state shared by every section of a plot block.
//
// The open page is kept as text: the sections append to it, and each save puts the page
// on disk whole, with "showpage" after the plot blocks so far, through a temporary file
// that takes the page's name only once every byte of it is written. The page file is
// thus always a complete document, however a save ends; the next save of the page
// writes it again with one more block.
struct PsWriter {
  bool pageOpen = false;     // the template has been copied and no "showpage" written yet
  std::string page;          // the open page: the copied template and the plot blocks
  std::string pagePath;      // the file of the open page
  bool pageOnDisk = false;   // the page file holds the open page as it stands, completed
  std::uint8_t psScale = 10;  // scale of the plot in tenths (10 or 12)
  std::string plotName;      // repeated in the section comments
  std::uint8_t lastColour = 0;
  std::uint8_t lastSymbol = 0;
  // The last save wrote a legend of automatic colours and symbols: its codes and labels
  // were the automatic values, which the shell then keeps as the code lists it shows.
  bool automaticCaptionsWritten = false;
  std::int32_t psSpanX = 10000;  // plot width in hundredths of a millimetre
  std::int32_t psSpanY = 10000;
  // The save under way, told of each point written; none outside SaveDiagram.
  ProgressTicker* progress = nullptr;
};

// The four page layouts of the "Diagram Style" of the options dialog, in the order of
// its items.
enum class PageStyle : std::uint8_t {
  large = 1,     // "1 Diagram, 160 x 160 mm"
  medium = 2,    // "1 Diagram, 90 x 90 mm"
  wide = 3,      // "1 Diagram, 100 x 75 mm"
  sixSmall = 4,  // "1 to 6 Diagrams 75 x 75 mm"
};

// The shell's PostScript settings and counters that a save reads and updates.
struct PsOptions {
  PageStyle psDiagramStyle = PageStyle::medium;
  std::uint8_t psDiagramsPerPage = 1;  // 1, or 6 for style 4
  std::uint8_t psDiagramsOnPage = 0;   // place of the diagram being saved on its page
  bool psWithLabels = false;           // stored, changes nothing in the output
  bool psGreyScale = false;
  bool psWithFrame = true;
  bool psNoSymbols = false;
  std::string psTitleX;
  std::string psTitleY;
  std::string psFileName;  // the template copied by the last save
  std::uint8_t psFileCounter = 0;
  std::string psFolder;  // where the page files go
};

// The diagram a save writes: the values of the shell and of the spider state it uses.
struct PsDiagram {
  std::string programFolder;  // where the two templates are
  DiagramKind diagramKind = DiagramKind::none;
  std::uint32_t pointCount = 0;
  std::uint8_t legendCount = 0;
  std::uint8_t barbX = 1;
  std::uint8_t barbY = 1;
  std::array<std::string, 3> axisTitle{};
  std::array<std::string, 3> axisCode{};
  bool csFromOneField = false;
  bool autoSymbols = false;
  std::string spiderNormName;
  Forme profileHeader{};          // the Y axis header, whose elements a profile shows
  PresentFlags profileFlags{};    // ticked profile elements
  Forme normHeader{};             // the spider normalisation's header
  NormValues normValues{};        // its normalising values
  PresentFlags spiderFlags{};     // spider elements whose names are printed
  SeriesNames seriesNames{};      // legend names of spider samples / histogram series
  // The fields of a classification drawn behind an X-Y or triangle diagram; empty for
  // any other diagram, whose page then stays as it always was.
  DiagramUnderlay underlay{};
};

// A point placed in hundredths of a millimetre; ok false when it cannot be placed.
struct PsPoint {
  std::int32_t px = 0;
  std::int32_t py = 0;
  bool ok = false;
};

// Procedure name of symbol n (1 to 34), "_SF" ... "_UE"; empty for other numbers.
std::string_view SymbolProcName(int n);

// Text made fit to stand between "(" and ")": "\", "(" and ")" get a backslash.
std::string PsEscape(std::string_view text);

// The number text of an axis end: 3 decimals, trailing zeros and point removed, at most
// 7 characters (100, 0.5, 0, 12.25, 1234567 for 12345678.9).
std::string RangeText(double v);

PsPoint PsProjectXY(const PsWriter& w, const PlotState& plot, float x, float y);
PsPoint PsProjectTriangle(const PsWriter& w, const PlotState& plot, double x, double y);

// Sections of a plot block; each writes to the open page (IoError when none is open or
// the writing fails).
void WriteScale(PsWriter& w);
void WriteMarks(PsWriter& w, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
void WriteComment(PsWriter& w, std::uint16_t x, std::uint16_t y, std::uint8_t size, std::string_view text);
void WriteProfileCaptions(PsWriter& w, std::int32_t x, std::int32_t y, const Forme& header,
                          const PresentFlags& shown);
// names: legend names 1 to 12; count is cut to 12.
void WriteSampleNames(PsWriter& w, bool histogram, std::int32_t x, std::int32_t y, std::uint8_t count,
                      const SeriesNames& names);
// The legend sections of a page. With `automatic` the codes and their labels are the
// automatic values of plot (and automaticCaptionsWritten is set). perColumn 0 never
// starts a new column.
void WriteCaptions(PsWriter& w, const PlotState& plot, std::int32_t x, std::int32_t y, std::uint8_t perColumn,
                   const LegendSections& sections);
// How WriteFrame draws a frame.
struct FrameOptions {
  bool spider = false;  // the frame of a spider: no X axis ends (its elements stand there)
  bool boxed = true;    // a closed box with barbules pointing in; else two axes, barbules out
};
void WriteFrame(PsWriter& w, const PlotState& plot, const FrameOptions& frame, std::int32_t m, std::int32_t n,
                std::int32_t width, std::int32_t height, std::uint8_t barbX, std::uint8_t barbY,
                std::string_view xTitle, std::string_view yTitle);
void WriteTriangleFrame(PsWriter& w, const PlotState& plot, std::uint8_t t, std::int32_t m, std::int32_t n,
                        std::int32_t wmm, std::string_view xName, std::string_view yName,
                        std::string_view zName);
void WriteElementNames(PsWriter& w, const Forme& header, const PresentFlags& shown,
                       const NormValues& normValues);
void WriteSymbols(PsWriter& w, const PlotState& plot, bool triangle, std::uint32_t count, float limit);
void WriteLines(PsWriter& w, const PlotState& plot, std::int32_t m, std::int32_t n, std::int32_t width,
                std::int32_t height, std::uint32_t count);
// triangleSpan > 0: the span of the triangle the labels belong to (T x Wmm), so that
// they land on their symbols; otherwise the span is 100 width by 100 height.
void WriteLabelsOnly(PsWriter& w, const PlotState& plot, std::int32_t m, std::int32_t n, std::int32_t width,
                     std::int32_t height, bool triangle, std::uint32_t count, std::int32_t triangleSpan = 0);
// A label is cut to the classic 7 characters unless whole (the whole-data reading).
void WriteSymbol(PsWriter& w, std::int32_t px, std::int32_t py, std::uint8_t symbol, float limit,
                 std::uint8_t colour, std::string_view label, bool whole = false);
void WriteLabel(PsWriter& w, std::int32_t px, std::int32_t py, std::string_view label, bool whole = false);

// The fields of a classification (ps_underlay.cpp): their outlines, open lines (dashed)
// and names in the frame the last WriteFrame or WriteTriangleFrame set, with the
// diagram's name over the frame's top right; a name is written where it fits its field,
// its code otherwise. On the legend page: the diagram's name and each field's code and
// name, from (x, y) mm down, wrapped to width mm.
struct UnderlayPlace {
  bool triangle = false;  // the frame is the triangle's
  bool down = false;      // the triangle stands on its apex
};
void WriteUnderlay(PsWriter& w, const DiagramUnderlay& underlay, std::int32_t m, std::int32_t n,
                   const UnderlayPlace& place);
void WriteUnderlayKey(PsWriter& w, std::int32_t x, std::int32_t y, std::int32_t width, const DiagramUnderlay& underlay);

// Page layout of a diagram style for the k-th diagram on its page; a value outside the
// four styles keeps the page capacity (perPage 0).
struct PsLayout {
  std::uint8_t perPage = 0;  // 0: unchanged
  std::int32_t width = 100;  // plot size in mm before scaling
  std::int32_t height = 100;
  std::uint8_t scale = 12;  // tenths
  std::uint8_t triangleFactor = 75;
  std::int32_t x = 10;  // lower-left corner on the page, mm
  std::int32_t y = 140;
  std::int32_t wmm = 120;  // scaled size, mm
  std::int32_t hmm = 120;
};
PsLayout LayoutOfStyle(PageStyle style, std::uint8_t k);

// Two digits of counter and the axis codes (X-Y: X Y; triangle: X Y Z) or PRO, HIS, SPD.
std::string PlotName(std::uint8_t counter, DiagramKind diagramKind, const std::array<std::string, 3>& axisCode);

// Opens a page in folder (created when missing) if none is open, copying template up to
// its first line beginning with "%END", and starts a plot block; true when it has begun.
// IoError when the folder cannot be made (naming it and why) or the template cannot be
// read.
bool BeginPlot(PsWriter& w, const std::string& folder, const std::string& templatePath,
               const std::string& name, std::int32_t x, std::int32_t y, std::string_view selection);
void EndPlot(PsWriter& w);
// Puts the open page on disk as it stands, completed by "showpage", replacing the page
// file whole (a temporary beside it takes its name once written). IoError when it cannot
// be written; the page file then keeps its previous complete version, if any.
void WritePage(PsWriter& w);
// Ends the open page: writes it with "showpage" unless the page file already holds it so,
// and closes it; nothing when no page is open. The page is closed also when the write
// fails (IoError).
void EndPage(PsWriter& w);

// The page numbers of the PostScript folder: a number is taken when a file of the folder
// is named after it ("07SiMg.ps", "lab_07SiMg.ps", "leg_07SiMg.ps", in any letter case).
// The first number from `from` to 99 that no file takes; none when every one is taken.
// A folder that is missing or cannot be listed takes no number.
std::optional<std::uint8_t> FreePageNumber(const std::string& folder, std::uint8_t from);

// Appends the diagram to the output: the lab_ and leg_ companions of a one-diagram page
// of an X-Y or triangle diagram, then the plot block; ends the page when it is full
// (psDiagramsOnPage then 0). Each file is on disk, complete, when the save returns.
// Sets psDiagramsPerPage, psFileName and cuts psTitleX and psTitleY at their first
// ".". The caller has advanced psFileCounter and psDiagramsOnPage. A diagram that starts
// a page never writes over a page of an earlier run: psFileCounter moves on to the next
// number that no file of the folder takes (FreePageNumber). IoError when the folder
// cannot be made, when no number is left (nothing is written), or on a read or write
// failure; the page it interrupted is then given up, its file keeping the diagrams
// saved before, and psDiagramsOnPage is 0. Reports as "Saving PostScript" the points
// written.
void SaveDiagram(PsWriter& w, PsOptions& options, const PlotState& plot, const PsDiagram& diagram,
                 Progress& progress = SilentProgress());

}  // namespace geo
