// The sections of a PostScript plot block: marks, frames with barbules, symbols, joined
// lines, labels, legends and comments.
#include "ps/lib_ps.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "base/text_utils.h"
#include "plot/codes.h"

namespace geo {

namespace {

// Integers are written with to_chars so that no locale can group or localise them.
std::string Int(long long v) {
  // The longest 64-bit value takes 20 characters with its sign, so the buffer cannot run out and
  // the result needs no check.
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// Round halves to even into the 32-bit range; a position far beyond the page is kept
// far beyond it instead of wrapping round.
std::int32_t RoundToInt(double v) {
  // A NaN would pass both limit tests below, since comparisons with it are false, and casting it
  // to an integer is undefined.
  if (std::isnan(v)) return 0;
  // nearbyint follows the rounding mode in force; in the default one 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(v);
  constexpr double lo = static_cast<double>(std::numeric_limits<std::int32_t>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  // The limits are tested before the cast, because converting a double outside the 32-bit range is
  // undefined.
  if (r <= lo) return std::numeric_limits<std::int32_t>::min();
  if (r >= hi) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}

void PutText(PsWriter& w, std::string_view text) {
  // The check comes before any change, so a failed write leaves the page text and its flag as they
  // were.
  if (!w.pageOpen) throw IoError("No PostScript page is open");
  w.page.append(text);
  w.pageOnDisk = false;
}

void Line(PsWriter& w, std::string_view text) {
  PutText(w, text);
  // The line end is appended directly: PutText has already checked that the page is open and
  // cleared pageOnDisk.
  w.page.append("\r\n");
}

std::string Quoted(std::string_view text) { return "(" + PsEscape(text) + ")"; }

// colour counts from 1 and is not checked here; 0 would wrap to a huge index. Callers pass a
// number they have kept within 1 to 8, or a slot just found in ColourLetters.
char Letter(int colour) { return ColourLetters[static_cast<std::size_t>(colour - 1)]; }

// Value b (from 1) of a value list: a 7-wide slot, or a whole value; empty beyond its
// end.
std::string_view Slot(const SlotList& list, std::size_t b) { return list.At(b); }

std::size_t SlotCount(const SlotList& list) { return list.Count(); }

// Returns a view of the same characters, so nothing is copied; whole texts pass through at full
// length.
std::string_view Cut7(std::string_view s, bool whole) {
  return whole ? s : s.substr(0, std::min(s.size(), kTextWidth));
}

// Dots inside the text stay: "a.b.." gives "a.b". A text of dots only gives an empty string, which
// WriteLabel leaves out.
std::string WithoutTrailingDots(std::string_view s) {
  while (!s.empty() && s.back() == '.') s.remove_suffix(1);
  return std::string(s);
}


// Scales by psSpanX and psSpanY of the writer, so WriteFrame, WriteTriangleFrame or
// WriteLabelsOnly must have set them for this plot first.
PsPoint Project(const PsWriter& w, const PlotState& plot, bool triangle, std::uint32_t k) {
  const auto& xy = plot.pointXY[k];
  return triangle ? PsProjectTriangle(w, plot, xy[0], xy[1]) : PsProjectXY(w, plot, xy[0], xy[1]);
}

// How far beyond the high end of an axis, in frames, the page still places a point.
constexpr double kPageShareLimit = 3.2;

}  // namespace

// Entries are three characters wide and packed without separators: n = 1 starts at offset 0 and n
// = 3 at offset 6. A number outside the table gives an empty view.
std::string_view SymbolProcName(int n) {
  if (n < 1 || n > kSymbolCount) return {};
  return SymbolCodes.substr(static_cast<std::size_t>(3 * (n - 1)), 3);
}

std::string PsEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // These three characters have a meaning inside a PostScript string; a backslash in front makes
    // them plain text, so "a(b" is written as "a\(b". Other bytes pass unchanged.
    if (c == '\\' || c == '(' || c == ')') out += '\\';
    out += c;
  }
  return out;
}

std::string RangeText(double v) {
  // Infinity and NaN are turned away first because their text has no decimal point for the digit
  // work below to find.
  if (!std::isfinite(v)) return "0";
  // The exact decimal expansion of v, then the third decimal rounded half away from
  // zero on it, so that no binary-to-decimal step rounds twice.
  char buf[512];
  // The largest double has 309 digits before the point, so with the point and 40 decimals the text
  // stays well within the buffer. The sign is left out here and put back after rounding.
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, 40);
  std::string digits(buf, res.ptr);
  const std::size_t dot = digits.find('.');
  std::string intPart = digits.substr(0, dot);
  std::string frac = digits.substr(dot + 1, 3);
  // The fourth decimal alone decides: 2.0625 has a 5 there and becomes 2.063, where rounding to
  // even would give 2.062.
  const bool up = digits[dot + 4] >= '5';
  std::string all = intPart + frac;
  if (up) {
    // Carries the increment leftwards through the nines. For 9.9996 the digits 9999 turn into
    // 0000, the loop reaches the front and inserts a 1, and 10000 reads as 10.000.
    std::size_t i = all.size();
    while (i > 0) {
      --i;
      if (all[i] == '9') {
        all[i] = '0';
      } else {
        ++all[i];
        break;
      }
      if (i == 0) all.insert(all.begin(), '1');
    }
  }
  // The last three digits are the decimals, even after a carry has lengthened the number. Zeros
  // are then stripped before the point, so 100.000 shrinks to "100." and then to "100", keeping
  // its integer zeros.
  std::string text = all.substr(0, all.size() - 3) + "." + all.substr(all.size() - 3);
  // A negative value keeps its sign even when it rounds to zero.
  if (std::signbit(v) && v != 0) text = "-" + text;
  // The 8-wide field only pads; its leading blanks are removed again.
  while (!text.empty() && text.back() == '0') text.pop_back();
  while (!text.empty() && text.back() == '.') text.pop_back();
  if (text.size() > 7) text.resize(7);
  return text;
}

// Turns the share along each axis into hundredths of a millimetre: a frame 100 mm wide has psSpanX
// 10000, so a share of 0.25 gives px 2500. Both axes must succeed before ok is set, and the
// negated comparison also refuses a NaN share.
PsPoint PsProjectXY(const PsWriter& w, const PlotState& plot, float x, float y) {
  PsPoint p;
  double s[2] = {0, 0};
  const float v[2] = {x, y};
  for (int i = 0; i < 2; ++i) {
    // The page keeps a point up to 3.2 frames beyond the high end and has no low bound:
    // the symbol and label writers then keep only what lies on the plot (up to 1.1 of
    // it), and the joined lines of a spider or profile run on towards such a point until
    // the clip path of their section cuts them at the frame's margin.
    if (!AxisShare(plot, i, v[i], s[i]) || !(s[i] <= kPageShareLimit)) return p;
  }
  p.px = RoundToInt(w.psSpanX * s[0]);
  p.py = RoundToInt(w.psSpanY * s[1]);
  p.ok = true;
  return p;
}

// Both shares are of the triangle's side, which is why WriteTriangleFrame gives the two spans the
// same length. No upper bound is added to what TriangleShare accepts.
PsPoint PsProjectTriangle(const PsWriter& w, const PlotState& plot, double x, double y) {
  PsPoint p;
  double across = 0;
  double up = 0;
  if (!TriangleShare(plot, x, y, across, up)) return p;
  p.px = RoundToInt(across * w.psSpanX);
  p.py = RoundToInt(up * w.psSpanY);
  p.ok = true;
  return p;
}

void WriteScale(PsWriter& w) {
  // psScale counts tenths: 10 is written as 1.0 and 15 as 1.5. Building the number from two
  // integers keeps a locale's decimal comma out of the page.
  const std::string f = Int(w.psScale / 10) + "." + Int(w.psScale % 10);
  Line(w, f + " " + f + " scale");
}

void WriteMarks(PsWriter& w, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  Line(w, "%%%%REPERES " + w.plotName);
  Line(w, "gsave 0.5 sl _colL");
  // The path goes up, right and down, and closepath supplies the bottom edge. height is widened
  // before it is negated, because the lowest 32-bit value has no positive counterpart in 32 bits.
  Line(w, "newpath " + Int(x) + " mm " + Int(y) + " mm moveto 0 mm " + Int(height) + " mm rlineto " +
              Int(width) + " mm 0 mm rlineto 0 mm " + Int(-static_cast<long long>(height)) +
              " mm rlineto closepath stroke");
  Line(w, "grestore");
  Line(w, "%%%%END REPERES " + w.plotName);
}

void WriteComment(PsWriter& w, std::uint16_t x, std::uint16_t y, std::uint8_t size, std::string_view text) {
  Line(w, "%%%%Plot Comment ");
  Line(w, "gsave");
  // size is an 8-bit type; passing it through Int writes it as a number, where appending it to the
  // string directly would add a single character.
  Line(w, "/Times-Roman findfont " + Int(size) + " scalefont setfont");
  Line(w, Int(x) + " mm " + Int(y) + " mm moveto " + Quoted(text) + " show");
  Line(w, "grestore");
  Line(w, "%%%%End Plot Comment " + w.plotName);
}

// Opens no gsave and chooses no font: the captions use the font in force, and black stays set
// after the last one.
void WriteProfileCaptions(PsWriter& w, std::int32_t x, std::int32_t y, const Forme& header,
                          const PresentFlags& shown) {
  const int n = static_cast<int>(header.elementCount);
  int k = 0;
  for (int i = 1; i <= n; ++i) {
    if (!shown[static_cast<std::size_t>(i)]) continue;
    // Rows follow k, the count of shown elements, while colour and symbol follow i, the element's
    // own number. With element 2 hidden, element 3 moves up to the second row, 12 mm below y, but
    // keeps the third colour and symbol.
    ++k;
    const std::string at = Int(x) + " mm " + Int(static_cast<long long>(y) - 6LL * k) + " mm ";
    Line(w, std::string("_col") + Letter(((i - 1) % 8) + 1) + " " + at +
                std::string(SymbolProcName(((i - 1) % kSymbolCount) + 1)));
    Line(w, "_colB " + at + "moveto " + Quoted(header.elementNames[static_cast<std::size_t>(i)].view()) +
                " show");
  }
}

void WriteSampleNames(PsWriter& w, bool histogram, std::int32_t x, std::int32_t y, std::uint8_t count,
                      const SeriesNames& names) {
  // The names are limited to the entries SeriesNames has; they are read from index 1.
  const int n = std::min<int>(count, kSeriesNameCount);
  Line(w, "%%%%SAMPLE NAMES " + w.plotName);
  Line(w, "gsave");
  Line(w, Int(x) + " mm " + Int(y) + " mm translate");
  Line(w, "/Times-Roman findfont 8 scalefont setfont");
  Line(w, "0.6 sl _colB");
  for (int i = 1; i <= n; ++i) {
    // A histogram's legend grows upwards from the origin and the other one downwards, in steps of
    // 5 mm.
    const int r = histogram ? 5 * i : -5 * i;
    // Colour and symbol repeat the rule ComputeSpiderPoints uses for samples without FIELD
    // colours, so the legend matches the lines only while both follow the same formula.
    const int symbol = histogram ? 1 : SpiderSymbol(i);
    Line(w, std::string("_col") + Letter(((i - 1) % 8) + 1) + " 5 mm " + Int(r) + " mm " +
                std::string(SymbolProcName(symbol)));
  }
  // The symbols leave the last sample's colour in force; black is restored once here and the names
  // are written in a second pass.
  Line(w, " _colB");
  for (int i = 1; i <= n; ++i) {
    const int r = histogram ? 5 * i : -5 * i;
    std::string t = names[static_cast<std::size_t>(i)].str();
    // Trimming works on a copy, so the stored series names stay as they are.
    TrimLeftChars("0_", t);
    TrimRightChars(" .", t);
    Line(w, "8 mm " + Int(r - 1) + " mm moveto " + Quoted(t) + " show");
  }
  Line(w, "grestore");
  Line(w, "%%%%END NAMES " + w.plotName);
}

void WriteCaptions(PsWriter& w, const PlotState& plot, std::int32_t x, std::int32_t y, std::uint8_t perColumn,
                   const LegendSections& sections) {
  Line(w, "%%%%CAPTIONS " + w.plotName);
  Line(w, "gsave");
  Line(w, Int(x) + " mm " + Int(y) + " mm translate");
  Line(w, "/Times-Roman findfont 8 scalefont setfont _colB 0.5 sl");
  if (sections.codes || sections.automatic) {
    // A legend of automatic symbols lists the automatic values as its codes and labels.
    const SlotList& codeValues = sections.automatic ? plot.autoValues : plot.codeValues;
    const SlotList& codeLabels = sections.automatic ? plot.autoValues : plot.codeLabels;
    if (sections.automatic) w.automaticCaptionsWritten = true;
    int c = 0;
    const std::size_t slots = SlotCount(codeValues);
    for (std::size_t i = 1; i <= slots; ++i) {
      int colour = 0;
      int symbol = 0;
      if (sections.codes) {
        // The first character of a code value chooses the colour; the second and third, with "_"
        // put in front, are looked up among the three-character entries of SymbolCodes. A value
        // too short for a symbol leaves symbol at 0 and is skipped below.
        const std::string_view v = Slot(codeValues, i);
        colour = v.empty() ? 0 : ColourFromLetter(v[0]);
        if (v.size() > 2) symbol = FindSlot(3, "_" + std::string(v.substr(1, 2)), SymbolCodes);
      } else {
        // Colours advance with each entry and symbols with every eighth: entry 1 gets colour 2 and
        // symbol 1, entry 7 colour 8 and symbol 1, entry 8 colour 1 and symbol 5.
        colour = static_cast<int>(i % 8) + 1;
        symbol = 4 * static_cast<int>(i / 8) + 1;
      }
      // Skipping happens before c is increased, so an entry that cannot be drawn leaves no empty
      // row.
      if (symbol < 1 || symbol > kSymbolCount || colour < 1 || colour > 8) continue;
      ++c;
      // perColumn 0 keeps every entry in one column.
      const int row = perColumn > 0 ? (c - 1) % perColumn : c - 1;
      const int r = -4 * row;
      // Labels from 7-wide slots lose the dots at their end, while whole labels are written as
      // stored. The text baseline lies 1 mm below the symbol's position.
      Line(w, std::string("_col") + Letter(colour) + " 5 mm " + Int(r) + " mm " +
                  std::string(SymbolProcName(symbol)) + " _colB 7 mm " + Int(r - 1) + " mm moveto " +
                  Quoted(codeLabels.Whole() ? std::string(Slot(codeLabels, i)) : WithoutTrailingDots(Slot(codeLabels, i))) +
                  " show");
      // Moving the origin starts the next column. With perColumn 3, entries 1 to 3 stand at 0, -4
      // and -8 mm, and entry 4 is back at 0, 20 mm further right.
      if (perColumn > 0 && c % perColumn == 0) Line(w, "20 mm 0 mm translate");
    }
  }
  if (sections.symbols) {
    const std::size_t slots = SlotCount(plot.symbolValues);
    for (std::size_t b = 1; b <= slots; ++b) {
      const int n = FindSlot(3, "_" + std::string(Slot(plot.symbolValues, b)), SymbolCodes);
      if (n < 1 || n > kSymbolCount) continue;
      // The row follows b, the slot number, so a symbol that was skipped leaves its row empty,
      // unlike in the code legend above.
      const long long r = -4LL * static_cast<long long>(b);
      Line(w, "5 mm " + Int(r) + " mm " + std::string(SymbolProcName(n)) + " ");
      Line(w, "7 mm " + Int(r - 1) + " mm moveto " + Quoted(Slot(plot.symbolLabels, b)) + " show");
    }
    Line(w, "20 mm 0 mm translate");
  }
  if (sections.colours) {
    const std::size_t slots = SlotCount(plot.colourValues);
    for (std::size_t b = 1; b <= slots; ++b) {
      // Only the first character of the slot is used; taking it with substr is valid for an empty
      // slot too.
      const int k = FindSlot(1, Slot(plot.colourValues, b).substr(0, 1), ColourLetters);
      const long long r = -4LL * static_cast<long long>(b);
      // An unknown colour letter keeps the colour in force for its square.
      const std::string colour = k > 0 ? std::string("_col") + Letter(k) : std::string();
      Line(w, colour + " 5 mm " + Int(r) + " mm _SF");
      Line(w, "7 mm " + Int(r - 1) + " mm moveto " + Quoted(Slot(plot.colourLabels, b)) + " show");
    }
  }
  // Also undoes the column shifts, so the next section starts from the origin the caller had.
  Line(w, "grestore");
  Line(w, "%%%%end captions " + w.plotName);
}

namespace {

// Places the marks of 1 to 9 in each decade by their logarithm. With 2 decades, no offset and a
// span of 10000, a decade takes 5000, so the mark for 2 falls at 0.30103 * 5000, rounded to 1505.
void WriteLogBarbules(PsWriter& w, const PlotState& plot, int axis, std::int32_t width, std::int32_t height) {
  const std::size_t a = static_cast<std::size_t>(axis);
  const int m = plot.modules[a];
  // Without a decade there is nothing to mark, and m divides below.
  if (m <= 0) return;
  const double span = axis == 0 ? w.psSpanX : w.psSpanY;
  const double o = LogOffset(plot, axis);
  // q runs up to m itself: without an offset this adds the mark at the very end of the axis, and
  // with one it fills the part of a decade shifted in there.
  for (int q = 0; q <= m; ++q) {
    for (int i = 1; i <= 9; ++i) {
      const double d = (std::log10(static_cast<double>(i)) + q - o) * span / m;
      // Drops the marks outside the frame; written as a negation, it drops a NaN position as well.
      if (!(d >= 0 && d <= span)) continue;
      const std::string r = Int(RoundToInt(d));
      // The start of a decade calls the procedure whose name has an extra "_".
      const char* u = i == 1 ? "_" : "";
      if (axis == 0) {
        Line(w, r + " ml 0 _barb_xlo" + u);
        Line(w, r + " ml " + Int(height) + " mm _barb_xhi" + u);
      } else {
        Line(w, "0 " + r + " ml _barb_ylef" + u);
        Line(w, Int(width) + " mm " + r + " ml _barb_yrit" + u);
      }
    }
  }
}

}  // namespace

void WriteFrame(PsWriter& w, const PlotState& plot, const FrameOptions& frame, std::int32_t m, std::int32_t n,
                std::int32_t width, std::int32_t height, std::uint8_t barbX, std::uint8_t barbY,
                std::string_view xTitle, std::string_view yTitle) {
  // The spans are in hundredths of a millimetre and stay in the writer after this call: the
  // symbols, lines and element names that follow are placed with them, so the frame comes first.
  w.psSpanX = 100 * width;
  w.psSpanY = 100 * height;
  const std::string W = Int(width), H = Int(height);
  Line(w, "%%%%FRAME " + w.plotName);
  Line(w, "gsave");
  // The translation precedes the scale, so m and n are not scaled themselves and the frame's
  // corner stays put whatever psScale is.
  Line(w, Int(m) + " mm " + Int(n) + " mm translate");
  Line(w, "1 sl 1 sg");
  WriteScale(w);
  Line(w, "_colB");
  // An open frame is the left and bottom edges only; a boxed one goes on to the upper right
  // corner, and closepath draws the top edge.
  Line(w, "newpath 0 " + H + " mm moveto 0 0 lineto " + W + " mm 0 lineto " +
              (frame.boxed ? W + " mm " + H + " mm lineto closepath stroke" : std::string(" stroke")));
  Line(w, Int(width / 2) + " mm -6 mm moveto " + Quoted(xTitle) + " show");
  Line(w, "-4 mm " + Int(height + 4) + " mm moveto " + Quoted(yTitle) + " show");
  std::string ends[2][2];  // [axis][low, high]
  for (std::size_t a = 0; a < 2; ++a) {
    if (plot.logScale[a]) {
      // A logarithmic axis stores its top and its number of decades, so the low end is derived: a
      // top of 1000 with 3 decades starts at 1.
      const double top = plot.logMax[a];
      ends[a][0] = RangeText(top / std::pow(10.0, plot.modules[a]));
      ends[a][1] = RangeText(top);
    } else {
      ends[a][0] = RangeText(plot.axisMin[a]);
      ends[a][1] = RangeText(plot.axisMax[a]);
    }
  }
  // A spider's X axis carries elements instead of numbers; WriteElementNames writes below it.
  if (!frame.spider) {
    Line(w, "0 -4 mm moveto " + Quoted(ends[0][0]) + " show");
    Line(w, Int(width - 4) + " mm -4 mm moveto " + Quoted(ends[0][1]) + " show");
  }
  Line(w, Int(width + 1) + " mm 1 mm moveto " + Quoted(ends[1][0]) + " show");
  Line(w, Int(width + 1) + " mm " + Int(height + 1) + " mm moveto " + Quoted(ends[1][1]) + " show");
  Line(w, "%%%%BARBULES " + w.plotName);
  Line(w, "0.5 sl 0.2 sg");
  // Linear barbules point into a boxed frame and out of an open one.
  if (plot.logScale[0]) {
    WriteLogBarbules(w, plot, 0, width, height);
  } else if (barbX > 0) {
    // Both ends are included, so barbX intervals give barbX + 1 pairs: 5 over a span of 10000
    // stand at 0, 2000 and so on up to 10000. The test above keeps 0 out of the division.
    for (int q = 0; q <= barbX; ++q) {
      const std::string r = Int(RoundToInt(static_cast<double>(q) * w.psSpanX / barbX));
      Line(w, r + " ml 0 " + (frame.boxed ? "_barb_xhi" : "_barb_xlo"));
      Line(w, r + " ml " + H + " mm " + (frame.boxed ? "_barb_xlo" : "_barb_xhi"));
    }
  }
  if (plot.logScale[1]) {
    WriteLogBarbules(w, plot, 1, width, height);
  } else if (barbY > 0) {
    for (int q = 0; q <= barbY; ++q) {
      const std::string r = Int(RoundToInt(static_cast<double>(q) * w.psSpanY / barbY));
      Line(w, "0 " + r + " ml " + (frame.boxed ? "_barb_yrit" : "_barb_ylef"));
      Line(w, W + " mm " + r + " ml " + (frame.boxed ? "_barb_ylef" : "_barb_yrit"));
    }
  }
  Line(w, "grestore");
  Line(w, "%%%%end barbules " + w.plotName);
}

void WriteTriangleFrame(PsWriter& w, const PlotState& plot, std::uint8_t t, std::int32_t m, std::int32_t n,
                        std::int32_t wmm, std::string_view xName, std::string_view yName,
                        std::string_view zName) {
  const std::int32_t s = static_cast<std::int32_t>(t) * wmm;
  w.psSpanX = s;
  w.psSpanY = s;
  const std::int32_t v = RoundToInt(kTriangleHeight * s);
  const std::int32_t half = RoundToInt(s / 2.0);
  const bool down = plot.trgDown;
  struct Corner {
    std::int32_t x, y;
  };
  // Upright, Z is the left and X the right end of the base with Y at the top. Turned down, Z is
  // the lower tip, and Y and X are the left and right ends of the upper edge.
  const Corner Z = down ? Corner{half, 0} : Corner{0, 0};
  const Corner X = down ? Corner{s, v} : Corner{s, 0};
  const Corner Y = down ? Corner{0, v} : Corner{half, v};
  // The largest share Z can reach once X and Y are at their minimums: with 20 and 30 it is 50, and
  // the label gets "[50]". A corner that reaches 100 shows its bare name.
  const int zValue = 100 - plot.triXMin - plot.triYMin;
  const std::string xLabel = std::string(xName) + (plot.triXMax < 100 ? "[" + Int(plot.triXMax) + "]" : "");
  const std::string yLabel = std::string(yName) + (plot.triYMax < 100 ? "[" + Int(plot.triYMax) + "]" : "");
  const std::string zLabel = std::string(zName) + (zValue < 100 ? "[" + Int(zValue) + "]" : "");
  auto at = [](std::int32_t x, std::int32_t y) { return Int(x) + " ml " + Int(y) + " ml "; };

  Line(w, "%%%%FRAME " + w.plotName);
  Line(w, "gsave " + Int(m) + " mm " + Int(n) + " mm translate _colB ");
  WriteScale(w);
  Line(w, "newpath " + at(Z.x, Z.y) + "moveto " + at(X.x, X.y) + "lineto");
  Line(w, at(Y.x, Y.y) + "lineto " + at(Z.x, Z.y) + "lineto stroke");
  Line(w, at(Z.x, Z.y - 500) + "moveto " + Quoted(zLabel) + " show");
  Line(w, at(X.x - 1000, down ? X.y + 500 : X.y - 500) + "moveto " + Quoted(xLabel) + " show");
  Line(w, at(Y.x, down ? Y.y + 500 : Y.y) + "moveto " + Quoted(yLabel) + " show");
  Line(w, "grestore");
  Line(w, "%%%%END FRAME " + w.plotName);

  Line(w, "%%%%barbules " + w.plotName);
  Line(w, "gsave 10 mm 10 mm translate 0.5 sl 0.2 sg _colL");
  WriteScale(w);
  // One pair per inner 10 % step of the zoomed range; a range narrower than 20 has no
  // inner step (and one narrower than 10 would divide by zero), so it gets none.
  const int k = (static_cast<int>(plot.triXMax) - static_cast<int>(plot.triXMin)) / 10 - 1;
  // A range of 100 gives k = 9 and one of 30 gives k = 2: the side is cut into k + 1 steps, with
  // marks at the k points between them.
  if (k >= 1) {
    // h is half a step along the side and vs the rise of a full step. One step up a slanting edge
    // moves h sideways and vs upwards, while one along the horizontal edge moves 2 * h. With s =
    // 10000 and k = 9, h is 500.
    const std::int32_t h = RoundToInt(static_cast<double>(s) / (k + 1) / 2);
    const std::int32_t vs = RoundToInt(2 * kTriangleHeight * s / (k + 1) / 2);
    const std::int32_t baseY = down ? v : 0;
    for (int j = 1; j <= k; ++j) {
      const std::string p = at(2 * h * j, baseY);
      // The two strokes leave the horizontal edge at 60 degrees, 5 across and 8.7 up making a
      // length of about 10. A triangle turned down has this edge on top, so its strokes point
      // down.
      Line(w, "newpath " + p + "moveto " + (down ? "5 -8.7 rlineto " : "5 8.7 rlineto "));
      Line(w, p + "moveto " + (down ? "-5 -8.7 rlineto stroke" : "-5 8.7 rlineto stroke"));
    }
    for (int j = 1; j <= k; ++j) {
      // The left edge, followed from the bottom: it leans right from the corner Z when upright,
      // and left from the lower tip when turned down.
      const std::string p = at(down ? half - h * j : h * j, vs * j);
      Line(w, "newpath " + p + "moveto 10 0 rlineto stroke");
      Line(w, "newpath " + p + "moveto " + (down ? "5 8.7 rlineto stroke" : "5 -8.7 rlineto stroke"));
    }
    for (int j = 1; j <= k; ++j) {
      // The right edge, the mirror image of the left one; its strokes point left, into the
      // triangle.
      const std::string p = at(down ? half + h * j : s - h * j, vs * j);
      Line(w, "newpath " + p + "moveto -10 0 rlineto stroke");
      Line(w, "newpath " + p + "moveto " + (down ? "-5 8.7 rlineto stroke" : "-5 -8.7 rlineto stroke"));
    }
  }
  Line(w, "grestore");
  Line(w, "%%%%END BARBLES " + w.plotName);
}

// Spreads the elements evenly over psSpanX, matching the axis of SetSpiderAxes, where element k
// stands at k - 1 and the last at n - 1. Five elements over 10000 stand 2500 apart. The span must
// already have been set by the frame.
void WriteElementNames(PsWriter& w, const Forme& header, const PresentFlags& shown,
                       const NormValues& normValues) {
  const int n = static_cast<int>(header.elementCount);
  Line(w, "%%%%elements names spd " + w.plotName);
  Line(w, "gsave");
  Line(w, "10 mm 10 mm translate");
  Line(w, "0.5 sl 1 sg _colB");
  Line(w, "/Times-Roman findfont 6 scalefont setfont");
  WriteScale(w);
  for (int k = 1; k <= n; ++k) {
    // A single element has no spacing to divide; it stands at the left end.
    const std::int32_t x =
        n > 1 ? RoundToInt(static_cast<double>(k - 1) * w.psSpanX / (n - 1)) : 0;
    // The mark is written before the test of shown, so a hidden element keeps its mark and its
    // place and loses only its texts.
    Line(w, Int(x) + " ml 0 _barb_xlo");
    const auto e = static_cast<std::size_t>(k);
    if (!shown[e]) continue;
    const std::string_view name = header.elementNames[e].view();
    Line(w, Int(x - 200LL) + " ml -10 moveto " + Quoted(name.substr(0, std::min<std::size_t>(2, name.size()))) +
                " show");
    // Normalising values alternate between two heights, odd elements above even ones, so that
    // neighbouring numbers do not share a line.
    Line(w, Int(x - 200LL) + (k % 2 == 1 ? " ml -16 moveto " : " ml -22 moveto ") +
                Quoted(FormatGeneral5(normValues[e])) + " show");
  }
  Line(w, "grestore");
  Line(w, "%%%%end element names " + w.plotName);
}

void WriteSymbol(PsWriter& w, std::int32_t px, std::int32_t py, std::uint8_t symbol, float limit,
                 std::uint8_t colour, std::string_view label, bool whole) {
  label = Cut7(label, whole);
  // colour works only as a switch here: 0 draws nothing. Setting the colour on the page is left to
  // the caller.
  const int k = colour == 0 ? 0 : ((colour - 1) % 8) + 1;
  if (px < 0 || py < 0 || k == 0) return;
  // limit is in frames: 1.1 with a span of 10000 keeps positions up to 11000. This is where the
  // points that PsProjectXY lets through further out, or below zero, are dropped.
  if (px > static_cast<double>(w.psSpanX) * limit || py > static_cast<double>(w.psSpanY) * limit) return;
  const std::string at = Int(px) + " ml " + Int(py) + " ml ";
  if (symbol == 0) {
    Line(w, at + "__X");
    return;
  }
  // A number beyond the table has no procedure to call.
  if (symbol > kSymbolCount) return;
  // The label follows a percent sign, so PostScript takes it as a comment: it identifies the point
  // in the file and prints nothing.
  Line(w, at + std::string(SymbolProcName(symbol)) + " %" + std::string(label));
}

void WriteLabel(PsWriter& w, std::int32_t px, std::int32_t py, std::string_view label, bool whole) {
  label = Cut7(label, whole);
  if (px < 0 || py < 0) return;
  if (px > 1.1 * w.psSpanX || py > 1.1 * w.psSpanY) return;
  // Dots are removed after the cut to the slot width, and a label with nothing left writes no line
  // at all.
  const std::string text = WithoutTrailingDots(label);
  if (text.empty()) return;
  const std::string at = Int(px) + " ml " + Int(py) + " ml ";
  Line(w, at + "__P " + at + "moveto " + Quoted(text) + "show");
}

namespace {

// The arrows of a point at a limit of detection: 2.5 mm toward lower values, down for Y
// and left for X, from just beyond the symbol.
void WriteBelowDetectionArrows(PsWriter& w, std::int32_t px, std::int32_t py, std::uint8_t bits) {
  // The two bits are tested separately, so a point at its limit on both axes gets both arrows. The
  // offsets are added in 64 bits, as a position may lie at the edge of the 32-bit range.
  if (bits & kCensoredY)
    Line(w, "newpath " + Int(px) + " ml " + Int(py - 120LL) + " ml moveto 0 ml -250 ml rlineto -80 ml 80 ml rlineto "
            "80 ml -80 ml rmoveto 80 ml 80 ml rlineto stroke");
  if (bits & kCensoredX)
    Line(w, "newpath " + Int(px - 120LL) + " ml " + Int(py) + " ml moveto -250 ml 0 ml rlineto 80 ml 80 ml rlineto "
            "-80 ml -80 ml rmoveto 80 ml -80 ml rlineto stroke");
}

}  // namespace

void WriteSymbols(PsWriter& w, const PlotState& plot, bool triangle, std::uint32_t count, float limit) {
  // No colour number is 0, so the first point with a colour from 1 to 8 writes its colour command
  // instead of relying on what an earlier section left.
  w.lastColour = 0;
  w.lastSymbol = 0;
  Line(w, "%%%%SYMBOLS " + w.plotName);
  Line(w, "gsave");
  Line(w, "10 mm 10 mm translate");
  Line(w, "0.5 sl 0.2 sg");
  WriteScale(w);
  Line(w, "%%%%Write Symbols " + w.plotName);
  // The loop is bounded by what StoredPoints returns, not by count itself; points are numbered
  // from 1.
  const std::uint32_t n = StoredPoints(plot, count);
  for (std::uint32_t k = 1; k <= n; ++k) {
    if (w.progress) w.progress->Step();
    const PsPoint p = Project(w, plot, triangle, k);
    if (!p.ok) continue;
    const std::size_t e = k;
    const std::uint8_t c = plot.pointColour[e];
    const std::uint8_t symbol = plot.pointSymbol[e];
    const std::string_view label = plot.pointLabel[e].view();
    if (c != w.lastColour && c >= 1 && c <= 8) Line(w, std::string("_col") + Letter(c));
    // A point at a limit of detection is drawn hollow (the outline that follows a filled
    // symbol in the table), with its arrows toward lower values as on the screen.
    const std::uint8_t below = PointCensored(plot, k);
    if (below != 0) {
      // In a triangle the point is still drawn hollow but gets no arrows, since they stand for the
      // X and Y directions of a rectangular frame.
      const bool filled = SymbolFill(symbol) == 'F';
      WriteSymbol(w, p.px, p.py, static_cast<std::uint8_t>(filled ? symbol + 1 : symbol), limit, c, label,
                  plot.wholeTexts);
      if (!triangle) WriteBelowDetectionArrows(w, p.px, p.py, below);
      w.lastColour = c;
      w.lastSymbol = symbol;
      continue;
    }
    WriteSymbol(w, p.px, p.py, symbol, limit, c, label, plot.wholeTexts);
    // A coloured filled symbol gets its outline drawn again in black over it.
    if (c > 1 && SymbolFill(symbol) == 'F') {
      // Written without a line end, so the command and the outline share a line. If WriteSymbol
      // then drops the point, the command simply precedes the next line.
      PutText(w, "_colB ");
      WriteSymbol(w, p.px, p.py, static_cast<std::uint8_t>(symbol + 1), limit, 1, label, plot.wholeTexts);
      // Records that black is now in force. Without it, a second point of colour 3 in a row would
      // find its colour unchanged, write no command and come out black.
      w.lastColour = 1;
    } else {
      w.lastColour = c;
    }
    w.lastSymbol = symbol;
  }
  Line(w, "%%%%End Symbols " + w.plotName);
  Line(w, "grestore");
  Line(w, "%%%%END SYMBOLS " + w.plotName);
}

void WriteLines(PsWriter& w, const PlotState& plot, std::int32_t m, std::int32_t n, std::int32_t width,
                std::int32_t height, std::uint32_t count) {
  w.lastColour = 0;
  w.lastSymbol = 0;
  std::int32_t previousX = -1;
  Line(w, "%%%%SPIDERS " + w.plotName);
  Line(w, "gsave");
  Line(w, Int(m) + " mm " + Int(n) + " mm translate");
  WriteScale(w);
  const std::string right = Int(width + 5LL) + " mm ";
  const std::string top = Int(height + 5LL) + " mm ";
  // The clip rectangle leaves a margin of 5 mm at the left, right and top, and none below the
  // axis.
  Line(w, "newpath -5 mm 0 moveto " + right + "0 lineto " + right + top + "lineto -5 mm " + top +
              "lineto closepath");
  Line(w, " clip");
  Line(w, "0.6 sl");
  // clip keeps the rectangle as the current path; newpath discards it, or the first stroke would
  // draw it.
  PutText(w, "newpath");
  // No line has been started yet, so the first placed point always starts one: a
  // "lineto" without a current point would stop the page.
  bool broken = true;
  const std::uint32_t count2 = StoredPoints(plot, count);
  for (std::uint32_t k = 1; k <= count2; ++k) {
    if (w.progress) w.progress->Step();
    const PsPoint p = PsProjectXY(w, plot, plot.pointXY[k][0], plot.pointXY[k][1]);
    if (!p.ok) {
      // A point that cannot be placed leaves a gap: the next one starts a new line instead of
      // being joined across it.
      broken = true;
      continue;
    }
    const std::size_t e = k;
    const std::uint8_t c = plot.pointColour[e];
    const std::uint8_t symbol = plot.pointSymbol[e];
    // A step back in x marks the next sample even when its colour and symbol equal the last one's:
    // after a sample ending at 10000, one starting at 0 begins its own line. Equal x values stay
    // joined.
    if (broken || c != w.lastColour || symbol != w.lastSymbol || p.px < previousX) {
      // The finished line is stroked before the colour changes, because stroke paints the whole
      // path in the colour then in force.
      Line(w, " stroke");
      if (c != w.lastColour && c >= 1 && c <= 8) Line(w, std::string("_col") + Letter(c));
      Line(w, "newpath " + Int(p.px) + " ml " + Int(p.py) + " ml moveto ");
    } else {
      Line(w, Int(p.px) + " ml " + Int(p.py) + " ml lineto");
    }
    broken = false;
    w.lastSymbol = symbol;
    w.lastColour = c;
    previousX = p.px;
  }
  Line(w, " stroke grestore");
  Line(w, "%%%%END SPIDERS " + w.plotName);
}

void WriteLabelsOnly(PsWriter& w, const PlotState& plot, std::int32_t m, std::int32_t n, std::int32_t width,
                     std::int32_t height, bool triangle, std::uint32_t count, std::int32_t triangleSpan) {
  // Sets the spans itself, so the labels can be written without a frame before them; later
  // sections then use these spans. A positive triangleSpan serves both directions, being the side
  // of the triangle.
  w.psSpanX = triangleSpan > 0 ? triangleSpan : 100 * width;
  w.psSpanY = triangleSpan > 0 ? triangleSpan : 100 * height;
  Line(w, "%%%%LABELS ONLY " + w.plotName);
  Line(w, "gsave");
  Line(w, Int(m) + " mm " + Int(n) + " mm translate 0.5 sl 0.2 sg _colB");
  WriteScale(w);
  // With the next path this draws only two opposite corners, lower left and upper right, with arms
  // of 10 mm, in place of a frame.
  Line(w, "newpath 10 mm 0 moveto 0 0 lineto 0 10 mm lineto stroke");
  Line(w, "newpath " + Int(width - 10LL) + " mm " + Int(height) + " mm moveto " + Int(width) + " mm " +
              Int(height) + " mm lineto " + Int(width) + " mm " + Int(height - 10LL) + " mm lineto stroke");
  Line(w, "/Times-Roman findfont 6 scalefont setfont");
  const std::uint32_t total = StoredPoints(plot, count);
  for (std::uint32_t k = 1; k <= total; ++k) {
    if (w.progress) w.progress->Step();
    const PsPoint p = Project(w, plot, triangle, k);
    // WriteLabel drops the labels beyond 1.1 frames or below zero, so only points without a
    // position are skipped here.
    if (p.ok) WriteLabel(w, p.px, p.py, plot.pointLabel[k].view(), plot.wholeTexts);
  }
  Line(w, "grestore");
  Line(w, "%%%%END LABELS " + w.plotName);
}

}  // namespace geo
