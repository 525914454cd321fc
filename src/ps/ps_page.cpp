// The page file around the plot blocks: copying the template, the plot block's head and
// tail, "showpage", the page layout of the four diagram styles and the save of a diagram.
#include <array>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/atomic_file.h"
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

// Forgets the open page. Its file holds what the last write of it put there, a complete
// page, or is absent when no write of it succeeded.
void DropPage(PsWriter& w) {
  w.pageOpen = false;
  w.pageOnDisk = false;
  std::string().swap(w.page);  // a page of a million points gives its memory back
  w.pagePath.clear();
}

// Makes the folder of the pages with its missing parents, or says which folder cannot be
// made and why.
void MakeFolder(const std::string& dir) {
  if (dir.empty()) throw IoError("No folder is set for the PostScript pages");
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return;
  fs::create_directories(dir, ec);
  const std::error_code made = ec;
  if (fs::is_directory(dir, ec)) return;
  const fs::path bare = fs::path(dir).parent_path();  // the folder itself, without its "/"
  const fs::file_status own = fs::symlink_status(bare, ec);
  std::string reason = made ? made.message() : std::string("it cannot be made");
  if (fs::is_symlink(own) && !fs::exists(bare, ec)) {
    reason = "it is a link to nothing";
  } else if (fs::exists(own) && !fs::is_directory(bare, ec)) {
    reason = "a file stands in its place";
  }
  throw IoError("Cannot save in the folder " + dir + ": " + reason);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

namespace {

void PageLine(PsWriter& w, std::string_view text) {
  if (!w.pageOpen) throw IoError("No PostScript page is open");
  w.page.append(text).append("\r\n");
  w.pageOnDisk = false;
}

}  // namespace

bool BeginPlot(PsWriter& w, const std::string& folder, const std::string& templatePath,
               const std::string& name, std::int32_t x, std::int32_t y, std::string_view selection) {
  const std::string dir = WithSeparator(folder);
  try {
    MakeFolder(dir);
  } catch (const IoError&) {
    DropPage(w);
    throw;
  }
  if (!w.pageOpen) {
    LineReader prolog;
    if (!prolog.Open(templatePath)) throw IoError("Cannot read the page template " + templatePath);
    DropPage(w);
    w.pagePath = dir + name + ".ps";
    w.pageOpen = true;
    // The prolog ends at its "%END" line; a template without one is copied whole.
    std::string line;
    while (prolog.ReadLine(line)) {
      PageLine(w, line);
      if (line.rfind("%END", 0) == 0) break;
    }
  }
  PageLine(w, kSeparator);
  PageLine(w, "%%%%Sample File= _");
  PageLine(w, "%%%%X-Data File= _");
  PageLine(w, "%%%%Y-Data File= _");
  PageLine(w, "%%%%Selection  = " + std::string(selection));
  PageLine(w, "%%%%BEGIN PLOT " + name);
  PageLine(w, "gsave");
  PageLine(w, Int(x) + " mm " + Int(y) + " mm translate %absolute coordinates of plot (mm)");
  w.plotName = name;
  return true;
}

void EndPlot(PsWriter& w) {
  PageLine(w, "grestore");
  PageLine(w, "%%%%END PLOT " + w.plotName);
  PageLine(w, kSeparator);
}

void WritePage(PsWriter& w) {
  if (!w.pageOpen) throw IoError("No PostScript page is open");
  AtomicFileWriter out(w.pagePath);
  out.Write(w.page);
  out.WriteLine("showpage");
  out.Commit();
  w.pageOnDisk = true;
}

void EndPage(PsWriter& w) {
  if (!w.pageOpen) {
    DropPage(w);
    return;
  }
  try {
    if (!w.pageOnDisk) WritePage(w);
  } catch (const IoError&) {
    DropPage(w);
    throw;
  }
  DropPage(w);
}

std::optional<std::uint8_t> FreePageNumber(const std::string& folder, std::uint8_t from) {
  namespace fs = std::filesystem;
  std::array<bool, 100> taken{};
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
  for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::string_view name;
    const std::string file = it->path().filename().string();
    name = file;
    if (StartsWithIgnoreCaseAZ(name, "lab_") || StartsWithIgnoreCaseAZ(name, "leg_")) name.remove_prefix(4);
    if (name.size() < 5 || !IsDigit(name[0]) || !IsDigit(name[1])) continue;
    if (!EqualsIgnoreCaseAZ(name.substr(name.size() - 3), ".ps")) continue;
    taken[static_cast<std::size_t>((name[0] - '0') * 10 + (name[1] - '0'))] = true;
  }
  for (int n = from; n <= 99; ++n)
    if (!taken[static_cast<std::size_t>(n)]) return static_cast<std::uint8_t>(n);
  return std::nullopt;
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
  if (!w.pageOpen) {
    // A new page takes a number that no page of the folder carries yet, so that the
    // pages of an earlier run stay as they are.
    const std::optional<std::uint8_t> number = FreePageNumber(options.psFolder, options.psFileCounter);
    if (!number) {
      throw IoError("Cannot save the diagram: the page numbers " + PlotName(options.psFileCounter, DiagramKind::none, {}) +
                    " to 99 are all taken in " + WithSeparator(options.psFolder));
    }
    options.psFileCounter = *number;
  }
  const std::string name = PlotName(options.psFileCounter, kind, d.axisCode);
  const std::string selection = plot.selectionValues.Listed();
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
      // The key of a classification to the right of the diagram, within the A4 page.
      if (!d.underlay.Empty())
        WriteUnderlayKey(w, 2 * M + l.wmm + 5, 2 * N + l.hmm - 5, 200 - (l.x + 2 * M + l.wmm + 5), d.underlay);
      EndPage(w);
    }
  }

  BeginPlot(w, options.psFolder, options.psFileName, name, l.x, l.y, selection);
  WriteMarks(w, 0, 0, marksW, marksH);
  switch (kind) {
    case DiagramKind::xy:
      WriteFrame(w, plot, {.boxed = options.psWithFrame}, M, N, l.width, l.height, d.barbX, d.barbY,
                 d.axisTitle[0] + options.psTitleX, d.axisTitle[1] + options.psTitleY);
      if (!d.underlay.Empty()) WriteUnderlay(w, d.underlay, M, N, {});
      WriteSymbols(w, plot, false, d.pointCount, 1.1f);
      break;
    case DiagramKind::triangle:
      WriteTriangleFrame(w, plot, l.triangleFactor, M, N, l.wmm, d.axisTitle[0], d.axisTitle[1], d.axisTitle[2]);
      if (!d.underlay.Empty()) WriteUnderlay(w, d.underlay, M, N, {.triangle = true, .down = plot.trgDown});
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
  // The page goes to disk complete at every save, also when it has room for more.
  WritePage(w);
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
    // starts a page of its own at the first place. Its file keeps the diagrams saved on
    // it before, as a complete page.
    DropPage(w);
    options.psDiagramsOnPage = 0;
    throw;
  }
}

}  // namespace geo
