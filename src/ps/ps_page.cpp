// The page file around the plot blocks: copying the template, the plot block's head and
// tail, "showpage", the page layout of the four diagram styles and the save of a diagram.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "base/text_utils.h"
#include "ps/lib_ps.h"

namespace geo {

namespace {

constexpr std::int32_t kMarginM = 10;  // mm between the marks rectangle and the frame
constexpr std::int32_t kMarginN = 10;
constexpr const char* kSeparator = "%%%% %%%% %%%% %%%% %%%% %%%% %%%% %%%% %%%% %%%% %%%%";

std::string Int(long long v) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// Closes a page file left open by a failed step, without "showpage".
void DropPage(PsWriter& w) {
  w.pageOpen = false;
  if (!w.page.IsOpen()) return;
  try {
    w.page.Close();
  } catch (const IoError&) {
    // The file is abandoned either way; the failure that led here is the one reported.
  }
}

void CutAtFirstDot(std::string& s) {
  while (s.find('.') != std::string::npos) s.pop_back();
}

}  // namespace

namespace {

void ScaledSize(PsLayout& l) {
  l.wmm = static_cast<std::int32_t>(std::nearbyint(l.scale * l.width / 10.0));
  l.hmm = static_cast<std::int32_t>(std::nearbyint(l.scale * l.height / 10.0));
}

}  // namespace

PsLayout LayoutOfStyle(PageStyle style, std::uint8_t k) {
  PsLayout l;
  const int kk = k;
  switch (style) {
    case PageStyle::large:
      l = {1, 100, 100, 12, 70, 10, 0, 0, 0};
      ScaledSize(l);
      l.y = 290 - (l.hmm + 2 * kMarginN);
      return l;
    case PageStyle::medium:
      l = {1, 70, 70, 10, 100, 10, 0, 0, 0};
      ScaledSize(l);
      l.y = 290 - (l.hmm + 2 * kMarginN + 10) * kk;
      return l;
    case PageStyle::wide:
      l = {1, 80, 60, 12, 80, 10, 0, 0, 0};
      ScaledSize(l);
      l.y = 290 - (l.hmm + 2 * kMarginN) * kk;
      return l;
    case PageStyle::sixSmall:
      l = {6, 70, 70, 10, 100, 0, 0, 0, 0};
      ScaledSize(l);
      // Two columns, three rows: left then right, top row first.
      l.x = kk % 2 == 1 ? 5 : l.wmm + 2 * kMarginM + 5;
      l.y = 290 - (l.hmm + 2 * kMarginN) * ((kk - 1) / 2 + 1);
      return l;
  }
  // A number that names no style: the page keeps its capacity.
  l = {0, 100, 100, 12, 75, 10, 140, 0, 0};
  ScaledSize(l);
  return l;
}

std::string PlotName(std::uint8_t counter, DiagramKind diagramKind, const std::array<std::string, 3>& axisCode) {
  const int c = std::min<int>(counter, 99);
  std::string name{static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10)};
  switch (diagramKind) {
    case DiagramKind::xy:
      return name + axisCode[0] + axisCode[1];
    case DiagramKind::triangle:
      return name + axisCode[0] + axisCode[1] + axisCode[2];
    case DiagramKind::profile:
      return name + "PRO";
    case DiagramKind::histogram:
      return name + "HIS";
    case DiagramKind::spider:
      return name + "SPD";
    case DiagramKind::none:
      break;
  }
  return name;
}

bool BeginPlot(PsWriter& w, const std::string& folder, const std::string& templatePath,
               const std::string& name, std::int32_t x, std::int32_t y, std::string_view selection) {
  const std::string dir = WithSeparator(folder);
  if (dir.empty() || !EnsureFolder(dir)) {
    DropPage(w);
    return false;
  }
  if (!w.pageOpen) {
    LineReader prolog;
    if (!prolog.Open(templatePath)) throw IoError("Cannot read the page template " + templatePath);
    DropPage(w);
    w.page.Create(dir + name + ".ps");
    // The prolog ends at its "%END" line; a template without one is copied whole.
    std::string line;
    while (prolog.ReadLine(line)) {
      w.page.WriteLine(line);
      if (line.rfind("%END", 0) == 0) break;
    }
    w.pageOpen = true;
  }
  w.page.WriteLine(kSeparator);
  w.page.WriteLine("%%%%Sample File= _");
  w.page.WriteLine("%%%%X-Data File= _");
  w.page.WriteLine("%%%%Y-Data File= _");
  w.page.WriteLine("%%%%Selection  = " + std::string(selection));
  w.page.WriteLine("%%%%BEGIN PLOT " + name);
  w.page.WriteLine("gsave");
  w.page.WriteLine(Int(x) + " mm " + Int(y) + " mm translate %absolute coordinates of plot (mm)");
  w.plotName = name;
  return true;
}

void EndPlot(PsWriter& w) {
  if (!w.page.IsOpen()) throw IoError("No PostScript page is open");
  w.page.WriteLine("grestore");
  w.page.WriteLine("%%%%END PLOT " + w.plotName);
  w.page.WriteLine(kSeparator);
}

void EndPage(PsWriter& w) {
  if (!w.pageOpen) {
    DropPage(w);
    return;
  }
  w.pageOpen = false;
  w.page.WriteLine("showpage");
  w.page.Close();
}

namespace {

void WriteDiagram(PsWriter& w, PsOptions& options, const PlotState& plot, const PsDiagram& d, Progress& progress) {
  options.psFileName = JoinPath(d.programFolder, PageTemplateName(options.psGreyScale));
  CutAtFirstDot(options.psTitleX);
  CutAtFirstDot(options.psTitleY);

  const PsLayout l = LayoutOfStyle(options.psDiagramStyle, options.psDiagramsOnPage);
  if (l.perPage > 0) options.psDiagramsPerPage = l.perPage;
  w.psScale = l.scale;
  const std::int32_t M = kMarginM, N = kMarginN;
  const std::int32_t marksW = 2 * M + l.wmm, marksH = 2 * N + l.hmm;
  const DiagramKind kind = d.diagramKind;
  if (kind == DiagramKind::none) return;
  const std::string name = PlotName(options.psFileCounter, kind, d.axisCode);
  const std::string& selection = plot.selectionValues;
  const bool triangle = kind == DiagramKind::triangle;
  // The way is the points written: the labels page of a one-diagram page, the lines of a
  // profile or spider, the symbols.
  const bool labelsPage = options.psDiagramsPerPage == 1 && (kind == DiagramKind::xy || triangle);
  const bool lines = kind == DiagramKind::profile || kind == DiagramKind::spider;
  const bool symbols = kind != DiagramKind::spider || !options.psNoSymbols;
  const std::uint64_t passes = std::uint64_t{labelsPage} + std::uint64_t{lines} + std::uint64_t{symbols};
  ProgressTicker ticker(progress, "Saving PostScript", passes * static_cast<std::uint64_t>(std::min<int>(d.pointCount, kMaxPoints)));
  w.progress = &ticker;
  struct Detach {
    PsWriter& w;
    ~Detach() { w.progress = nullptr; }
  } detach{w};

  if (options.psDiagramsPerPage == 1 && (kind == DiagramKind::xy || triangle)) {
    if (BeginPlot(w, options.psFolder, options.psFileName, "lab_" + name, l.x, l.y, selection)) {
      WriteMarks(w, 0, 0, marksW, marksH);
      WriteLabelsOnly(w, plot, M, N, l.width, l.height, triangle, d.pointCount,
                      triangle ? static_cast<std::int32_t>(l.triangleFactor) * l.wmm : 0);
      EndPage(w);
    }
    if (BeginPlot(w, options.psFolder, options.psFileName, "leg_" + name, l.x, l.y, selection)) {
      WriteCaptions(w, plot, 5, 2 * N + l.hmm - 10, 20,
                    {.codes = d.csFromOneField, .automatic = d.autoSymbols, .symbols = plot.symbolField > 0,
                     .colours = plot.colourField > 0});
      EndPage(w);
    }
  }

  if (!BeginPlot(w, options.psFolder, options.psFileName, name, l.x, l.y, selection)) {
    // No page is open any more: the next save starts a page of its own at the first
    // place, rather than counting places on a page that was never written.
    options.psDiagramsOnPage = 0;
    return;
  }
  WriteMarks(w, 0, 0, marksW, marksH);
  switch (kind) {
    case DiagramKind::xy:
      WriteFrame(w, plot, {.boxed = options.psWithFrame}, M, N, l.width, l.height, d.barbX, d.barbY,
                 d.axisTitle[0] + options.psTitleX, d.axisTitle[1] + options.psTitleY);
      WriteSymbols(w, plot, false, d.pointCount, 1.1f);
      break;
    case DiagramKind::triangle:
      WriteTriangleFrame(w, plot, l.triangleFactor, M, N, l.wmm, d.axisTitle[0], d.axisTitle[1], d.axisTitle[2]);
      WriteSymbols(w, plot, true, d.pointCount, 1.0f);
      break;
    case DiagramKind::profile:
      WriteProfileCaptions(w, 2 * M + l.wmm + 5, 2 * N + l.hmm - 5, d.profileHeader, d.profileFlags);
      WriteFrame(w, plot, {.boxed = options.psWithFrame}, M, N, l.width, l.height, d.barbX, d.barbY,
                 d.axisTitle[0], "");
      WriteLines(w, plot, M, N, l.width, l.height, d.pointCount);
      WriteSymbols(w, plot, false, d.pointCount, 1.0f);
      break;
    case DiagramKind::histogram:
      WriteFrame(w, plot, {.boxed = options.psWithFrame}, M, N, l.width, l.height, d.barbX, d.barbY,
                 d.axisTitle[0], "Nr.Cases");
      WriteSymbols(w, plot, false, d.pointCount, 1.0f);
      WriteSampleNames(w, true, 2 * M + l.wmm + 5, N, d.legendCount, d.seriesNames);
      break;
    case DiagramKind::spider:
      if (options.psDiagramsPerPage <= 3)
        WriteComment(w, 5, static_cast<std::uint16_t>(2 * N + l.hmm - 5), 8,
                     "Spd=" + d.spiderNormName + "/" + selection);
      WriteFrame(w, plot, {.spider = true, .boxed = true}, M, N, l.width, l.height, 0, 1, "", "");
      WriteElementNames(w, d.normHeader, d.spiderFlags, d.normValues);
      WriteLines(w, plot, M, N, l.wmm, l.hmm, d.pointCount);
      if (!options.psNoSymbols) WriteSymbols(w, plot, false, d.pointCount, 1.0f);
      // FIELD colours and symbols are explained by the legend file, not by sample place.
      if (!d.csFromOneField && !d.autoSymbols)
        WriteSampleNames(w, false, 2 * M + l.wmm + 5, 2 * N + l.hmm - 5, d.legendCount, d.seriesNames);
      break;
    case DiagramKind::none:
      break;
  }
  EndPlot(w);
  if (options.psDiagramsOnPage == options.psDiagramsPerPage) {
    EndPage(w);
    options.psDiagramsOnPage = 0;
  }
  ticker.Finish();
}

}  // namespace

void SaveDiagram(PsWriter& w, PsOptions& options, const PlotState& plot, const PsDiagram& d, Progress& progress) {
  w.automaticCaptionsWritten = false;
  try {
    WriteDiagram(w, options, plot, d, progress);
  } catch (const IoError&) {
    // A page the error interrupted is given up, and so is its place count: the next save
    // starts a page of its own at the first place.
    DropPage(w);
    options.psDiagramsOnPage = 0;
    throw;
  }
}

}  // namespace geo
