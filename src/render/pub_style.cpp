/*
 * Turns a group number or a symbol code into a mark of shape, fill and colour, and a mark into
 * vector geometry for the canvas. GroupMark and CodeMark choose the mark; MarkerOf then has
 * AddShape lay out the outline on the screen's grid and scales it to the size asked for. The
 * colour helpers take packed colours apart to pick outlines that show on white. Nothing is kept
 * between calls.
 */
#include "render/pub_style.h"

#include <cmath>
#include <initializer_list>

#include "plot/codes.h"

namespace geo {

namespace {

// The symbols as the screen draws them at size 4 (draw_symbols.cpp), in its pixels about
// the centre; scaled to the figure's size. The arrowheads and three-armed stars have
// one size only on the screen, and keep their proportion to the others here.
constexpr double kScreenSize = 4;

std::vector<CanvasPointF> Points(std::initializer_list<CanvasPointF> points, double scale) {
  std::vector<CanvasPointF> out;
  for (const CanvasPointF& p : points) out.push_back({p.x * scale, p.y * scale});
  return out;
}

// Here s is 4 and t is 2, and y grows downwards, so 'A' has its apex at -s. The factors beside
// scale adjust single shapes against the circle: at scale 0.625 the circle's radius is 2.5 and the
// square's half side 4 * 0.625 * 0.9 = 2.25.
void AddShape(MarkerShape& m, char shape, double scale) {
  const double s = kScreenSize, t = s - 2;
  switch (shape) {
    case 'S': m.outlines.push_back(Points({{-s, -s}, {s, -s}, {s, s}, {-s, s}}, scale * 0.9)); break;
    case 'C': m.circleRadius = s * scale; break;
    case 'D': m.outlines.push_back(Points({{0, -s}, {s, 0}, {0, s}, {-s, 0}}, scale * 1.2)); break;
    case 'A': m.outlines.push_back(Points({{0, -s}, {-s, s}, {s, s}}, scale)); break;
    case 'V': m.outlines.push_back(Points({{0, s}, {-s, -s}, {s, -s}}, scale)); break;
    case 'P': {
      const double u = 2 * t;
      m.outlines.push_back(Points({{t, u}, {t, t}, {u, t}, {u, -t}, {t, -t}, {t, -u}, {-t, -u}, {-t, -t}, {-u, -t},
                                   {-u, t}, {-t, t}, {-t, u}},
                                  scale));
      break;
    }
    case 'Q': {
      const double u = 3 * t;
      m.outlines.push_back(
          Points({{u, 0}, {t, t}, {0, u}, {-t, t}, {-u, 0}, {-t, -t}, {0, -u}, {t, -t}}, scale * 0.8));
      break;
    }
    case 'X': {
      const double u = 3 * t;
      m.outlines.push_back(
          Points({{t, 0}, {u, u}, {0, t}, {-u, u}, {-t, 0}, {-u, -u}, {0, -t}, {u, -u}}, scale * 0.7));
      break;
    }
    case 'R': {
      // The inner corners lie at 4 instead of the 2 of 'X', which makes the arms of this star
      // thicker.
      const double v = 2 * t, u = 3 * t;
      m.outlines.push_back(
          Points({{v, 0}, {u, u}, {0, v}, {-u, u}, {-v, 0}, {-u, -u}, {0, -v}, {u, -u}}, scale * 0.7));
      break;
    }
    case 'W':
      m.outlines.push_back(Points({{0, 8}, {2, 1}, {7, -4}, {0, -2}, {-7, -4}, {-2, 1}}, scale * 0.6));
      break;
    case 'B':
      // The corners of 'W' with y negated; 'T' mirrors 'U' in the same way.
      m.outlines.push_back(Points({{0, 2}, {7, 4}, {2, -1}, {0, -8}, {-2, -1}, {-7, 4}}, scale * 0.6));
      break;
    case 'U':
      m.outlines.push_back(Points({{0, 1}, {4, 3}, {5, 2}, {1, -1}, {1, -5}, {-1, -5}, {-1, -1}, {-5, 2}, {-4, 3}},
                                  scale * 0.85));
      break;
    case 'T':
      m.outlines.push_back(Points({{1, 5}, {1, 1}, {5, -2}, {4, -3}, {0, -1}, {-4, -3}, {-5, -2}, {-1, 1}, {-1, 5}},
                                  scale * 0.85));
      break;
    default:  // "_": the crosses alone
      break;
  }
}

int Channel(int colour, int shift) { return (colour >> shift) & 0xFF; }

}  // namespace

// Shape and colour cycle separately: group 9 gets shape 9 % 5 = 4, 'V', and colour 9 % 8 = 1,
// vermillion. Group 40 looks like group 0 again.
PointMark GroupMark(std::size_t i) {
  return {kGroupShapes[i % kGroupShapes.size()], 'F', kOkabeItoColours[i % kOkabeItoColours.size()]};
}

PointMark CodeMark(int colourCode, int symbol) {
  PointMark m;
  m.shape = SymbolShape(symbol);
  m.fill = SymbolFill(symbol);
  if (m.shape == '\0') {  // the dot: a small filled circle
    m.shape = 'C';
    m.fill = 'F';
  }
  const std::uint8_t c = NormaliseColour(colourCode);
  // Entry 0 is never used for a mark; a code that normalises to 0 takes colour 1.
  m.colour = ColourValues[c == 0 ? 1 : c];
  return m;
}

bool IsLightColour(int colour) {
  // Relative luminance of the sRGB primaries, roughly (ITU-R BT.709 weights).
  const double y = 0.2126 * Channel(colour, 0) + 0.7152 * Channel(colour, 8) + 0.0722 * Channel(colour, 16);
  // The limit is 153. The palette's yellow gives about 219 and counts as light, its blue about 94
  // and does not.
  return y > 0.6 * 255;
}

// The share must lie between 0 and 1, or a channel would run over into its neighbour. A quarter of
// yellow (240, 228, 66) is (60, 57, 17).
int Darkened(int colour, double share) {
  const auto d = [&](int shift) { return static_cast<int>(std::lround(Channel(colour, shift) * share)); };
  return Rgb(d(0), d(8), d(16));
}

MarkerShape MarkerOf(const PointMark& mark, double size, double outline) {
  MarkerShape m;
  // Size is a diameter and kScreenSize a radius: size 5 gives 0.625, and so a circle of radius
  // 2.5.
  const double scale = size / 2 / kScreenSize;
  AddShape(m, mark.shape, scale);
  const bool crossed = mark.fill == 'P' || mark.fill == 'X';
  const int ink = IsLightColour(mark.colour) ? Darkened(mark.colour, 0.6) : mark.colour;
  if (mark.fill == 'F') {
    m.filled = true;
    m.fillColour = mark.colour;
    m.lineColour = Darkened(mark.colour, 0.25);
    m.lineWidthPoints = outline;
  } else {
    // An empty symbol is its outline alone, drawn as strongly as a filled one shows.
    m.filled = false;
    m.fillColour = kColourWhite;
    m.lineColour = ink;
    m.lineWidthPoints = outline * 2;
  }
  if (crossed) {
    // The upright cross reaches the circle's radius; the diagonal one ends at half of it along
    // each axis, 1.25 for size 5.
    const double r = kScreenSize * scale;
    const double t = (kScreenSize - 2) * scale;
    if (mark.fill == 'P') {
      m.strokes = {{{0, -r}, {0, r}}, {{-r, 0}, {r, 0}}};
    } else {
      m.strokes = {{{-t, -t}, {t, t}}, {{t, -t}, {-t, t}}};
    }
    m.strokeColour = ink;
  }
  return m;
}

}  // namespace geo
