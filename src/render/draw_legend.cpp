#include "render/draw_legend.h"

#include <algorithm>
#include <string>

#include "plot/codes.h"
#include "plot/plot_state.h"
#include "render/canvas.h"
#include "render/draw_frame.h"
#include "render/draw_symbols.h"

namespace geo {

namespace {

constexpr std::string_view kFontName = "Times New Roman";
constexpr int kLegendSymbolX = 12;
constexpr int kLegendTextX = 20;
constexpr int kLegendSymbolSize = 4;
// Room for a text in the legend window (100 pixels wide) right of its symbol.
constexpr int kLegendTextRoom = 78;

// text as it fits width pixels: whole, or its first characters and "..." (for the
// display only; the data set keeps the text whole).
std::string FitText(const Canvas& canvas, std::string_view text, int width) {
  if (canvas.TextWidth(text) <= width) return std::string(text);
  const int dots = canvas.TextWidth("...");
  std::size_t n = text.size();
  while (n > 1 && canvas.TextWidth(text.substr(0, n)) + dots > width) --n;
  return std::string(text.substr(0, n)) + "...";
}

int SlotCount(const SlotList& list) { return static_cast<int>(list.Count()); }

// Value b (from 1) of a list as it stands; empty past the end.
std::string_view Slot(const SlotList& list, int b) { return list.At(static_cast<std::size_t>(std::max(b, 0))); }

// The slot without its padding; a slot of padding only shows as "_". Legend texts are
// shown this way too: the "." that fill a name to 7 characters are no part of it. A
// whole value has no padding: it shows as it is.
std::string_view Stripped(const SlotList& list, std::string_view slot) {
  if (!list.Whole())
    while (!slot.empty() && slot.back() == '.') slot.remove_suffix(1);
  return slot.empty() ? std::string_view("_") : slot;
}

// One legend line: the symbol at (12, y), the text beside it, centred on it. A text longer
// than the classic 7 characters (whole data) is shortened to the window with "...".
void Entry(Canvas& canvas, int colour, int symbol, int y, int textHeight, std::string_view text) {
  DrawSymbol(canvas, colour, symbol, kLegendSymbolSize, kLegendSymbolX, y);
  canvas.SetBrushStyle(BrushStyle::clear);
  canvas.TextOut(kLegendTextX, y - textHeight / 2, text.size() > 7 ? FitText(canvas, text, kLegendTextRoom) : std::string(text));
}

void SeriesEntry(Canvas& canvas, int i, int symbol, std::string_view name, bool whole) {
  canvas.SetFontName(kFontName);
  const int h = canvas.TextHeight("A");
  const int y = (h + 4) * i + 8;
  const int colour = ((i - 1) % kColourCount + kColourCount) % kColourCount + 1;
  Entry(canvas, colour, symbol, y, h, whole ? name : name.substr(0, 7));
}

}  // namespace

int DrawFieldLegend(const PlotState& plot, Canvas& canvas, const LegendSections& sections) {
  canvas.SetFontName(kFontName);
  const int h = canvas.TextHeight("A");
  int d = 0;
  int below = 0;  // the row under the lowest entry
  auto entry = [&](Canvas& c, int colour, int symbol, int y, int textHeight, std::string_view text) {
    Entry(c, colour, symbol, y, textHeight, text);
    below = std::max(below, y + textHeight - textHeight / 2);
  };
  if (sections.codes) {
    for (int b = 1; b <= SlotCount(plot.codeValues); ++b) {
      const std::string_view v = Stripped(plot.codeValues, Slot(plot.codeValues, b));
      if (v.size() <= 2) continue;  // a colour letter without a symbol code
      const int colour = ColourFromLetter(v[0]);
      const int symbol = SymbolFromLetters(v[1], v[2]);
      entry(canvas, colour, symbol, (h + 3) * b + d, h, Stripped(plot.codeLabels, Slot(plot.codeLabels, b)));
    }
  }
  if (sections.automatic) {
    for (int i = 1; i <= SlotCount(plot.autoValues); ++i) {
      const std::string_view v = Stripped(plot.autoValues, Slot(plot.autoValues, i));
      entry(canvas, i % 8 + 1, 4 * (i / 8) + 1, (h + 3) * i + d, h, v);
    }
  }
  if (sections.symbols) {
    const int count = SlotCount(plot.symbolValues);
    for (int b = 1; b <= count; ++b) {
      const std::string_view slot = Slot(plot.symbolValues, b);
      entry(canvas, 1, slot.size() >= 2 ? SymbolFromLetters(slot[0], slot[1]) : 0, (h + 3) * b + d, h,
            Stripped(plot.symbolLabels, Slot(plot.symbolLabels, b)));
    }
    d += (h + 3) * (count + 1);
  }
  if (sections.colours) {
    for (int b = 1; b <= SlotCount(plot.colourValues); ++b) {
      const std::string_view slot = Slot(plot.colourValues, b);
      const int colour = slot.empty() ? 0 : ColourFromLetter(slot[0]);
      entry(canvas, colour, 1, (h + 4) * b + d, h, Stripped(plot.colourLabels, Slot(plot.colourLabels, b)));
    }
  }
  return below;
}

void DrawProfileLegend(Canvas& canvas, const Forme& dataSet, const PresentFlags& shown) {
  canvas.SetFontName(kFontName);
  const int h = canvas.TextHeight("A");
  const int n = static_cast<int>(dataSet.elementCount);
  // Names first, then the symbols over them, so that no name box hides a symbol.
  int k = 0;
  for (int i = 1; i <= n; ++i) {
    if (!shown[i]) continue;
    ++k;
    canvas.TextOut(kLegendTextX, (h + 4) * k - h / 2, dataSet.elementNames[i].view());
  }
  k = 0;
  for (int i = 1; i <= n; ++i) {
    if (!shown[i]) continue;
    ++k;
    DrawSymbol(canvas, (i - 1) % kColourCount + 1, (i - 1) % kSymbolCount + 1,
               kLegendSymbolSize, kLegendSymbolX, (h + 4) * k);
  }
}

void DrawSpiderLegendEntry(Canvas& canvas, int i, std::string_view name, bool whole) {
  SeriesEntry(canvas, i, SpiderSymbol(i), name, whole);
}

void DrawHistogramLegendEntry(Canvas& canvas, int i, std::string_view name, bool whole) {
  SeriesEntry(canvas, i, 1, name, whole);
}

void DrawTestChart(const PlotState& plot, Canvas& canvas, int count) {
  DrawXYFrame(plot, canvas, "numar", "belsat", 10, 10);
  DrawPoints(plot, canvas, count, {.clip = true, .size = 10});
}

}  // namespace geo
