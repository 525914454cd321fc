#pragma once
// The look of the figures for papers: the font, the sizes of texts, lines and symbols
// at the width a figure is designed for, the colour-blind-safe palette of the groups and
// the point symbols as vector shapes.
#include <array>
#include <cstdint>

#include "render/canvas.h"

namespace geo {

// 0x00BBGGRR, as the Canvas takes its colours, from red, green and blue.
constexpr int Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Okabe, M. & Ito, K. (2008) Color Universal Design (CUD): how to make figures and
// presentations that are friendly to colorblind people. J*Fly Data Depository for
// Drosophila Researchers. The eight colours in the order groups take them: the strong
// ones first, the yellow (on white the faintest) last but for black.
inline constexpr std::array<int, 8> kOkabeItoColours = {
    Rgb(0x00, 0x72, 0xB2),  // blue
    Rgb(0xD5, 0x5E, 0x00),  // vermillion
    Rgb(0x00, 0x9E, 0x73),  // bluish green
    Rgb(0xE6, 0x9F, 0x00),  // orange
    Rgb(0xCC, 0x79, 0xA7),  // reddish purple
    Rgb(0x56, 0xB4, 0xE9),  // sky blue
    Rgb(0xF0, 0xE4, 0x42),  // yellow
    Rgb(0x00, 0x00, 0x00),  // black
};

// The shapes automatic groups take in turn (the shape letters of the symbol codes: circle,
// square, triangle, diamond, triangle down). Five shapes against eight colours: the
// first 40 groups each have a colour and shape of their own.
inline constexpr std::array<char, 5> kGroupShapes = {'C', 'S', 'A', 'D', 'V'};

// The font of the figures: Liberation Sans, or DejaVu Sans where it is missing (the
// painter's substitutes).
inline constexpr const char* kFigureFont = "Liberation Sans";

// Sizes in points at the width a figure is designed for (85 mm, one column; 180 mm for
// a plate); the whole figure scales with the width it is written at.
struct FigureSizes {
  double axisTitle = 8;
  double tick = 7;
  double legend = 7;
  double fieldName = 6.5;
  double panelLetter = 8;
  double frameLine = 0.75;
  double dataLine = 0.5;
  double fieldLine = 0.5;
  double gridLine = 0.35;
  double symbol = 5;          // across a circle
  double symbolOutline = 0.4;
  double majorTick = 3;
  double minorTick = 1.75;
  double margin = 2;          // white space around the figure
};

inline constexpr int kFieldGrey = Rgb(0x80, 0x80, 0x80);
inline constexpr int kFieldNameGrey = Rgb(0x55, 0x55, 0x55);
inline constexpr int kGridGrey = Rgb(0xC8, 0xC8, 0xC8);

// How a group's points look: the shape and fill letters of the symbol codes (S C D A V
// P Q X R W B U T; F filled, E empty, P with an upright cross, X with a diagonal one)
// and the colour.
struct PointMark {
  char shape = 'C';
  char fill = 'F';
  int colour = kOkabeItoColours[0];
  friend bool operator==(const PointMark&, const PointMark&) = default;
};

// The mark of automatic group i (from 0).
PointMark GroupMark(std::size_t i);

// The mark of symbol n (1 to 34) of the symbol codes in colour code c (1 to 8), as
// Color+Symbol gives them: their shapes, their colours.
PointMark CodeMark(int colourCode, int symbol);

// The vector symbol of mark, `size` pixels across a circle of its kind (the other
// shapes in proportion, as the screen draws them), with the outline `outline` points
// wide. Filled symbols have a dark outline, so that a yellow one shows on white; an
// empty one is outlined in its colour, darkened where it is too light to see.
MarkerShape MarkerOf(const PointMark& mark, double size, double outline);

// Whether a colour is too light to draw a thin line with on white.
bool IsLightColour(int colour);
// The colour darkened to `share` of its brightness.
int Darkened(int colour, double share);

}  // namespace geo
