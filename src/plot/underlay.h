#pragma once
// What a classification diagram draws behind its points: the outlines of its fields and
// its open lines, the names of the fields, and the key of the legend. Everything is
// placed as shares of the frame drawn (the screen and the page scale the same shares to
// their own frames), already cut to the frame, so that both renderers only draw it.
//
// Shares: on an X-Y diagram x runs from 0 at the left of the frame to 1 at its right
// and y from 0 at its bottom to 1 at its top (AxisShare); on a triangle x is the share
// of the triangle's side across from its left corner and y the share of the side up
// from its base (TriangleShare).
#include <string>
#include <string_view>
#include <vector>

namespace geo {

struct UnderlayLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool dashed = false;  // an open line, which names no field
};

// The name of a field, centred at (x, y). It is written where it fits in the room of
// its field around that point, the code otherwise.
struct UnderlayLabel {
  double x = 0, y = 0;
  std::string name;
  std::string code;
  double roomWidth = 0;   // the width and height (shares) the name may take, centred at (x, y)
  double roomHeight = 0;
};

// One entry of the legend: a field's code and its full name.
struct UnderlayKeyEntry {
  std::string code;
  std::string name;
};

struct DiagramUnderlay {
  std::vector<UnderlayLine> lines;
  std::vector<UnderlayLabel> labels;
  std::string title;  // the name of the diagram, as its menu item reads
  std::vector<UnderlayKeyEntry> key;

  bool Empty() const { return lines.empty() && labels.empty() && title.empty() && key.empty(); }
};

// The lines a field's name is written in: broken at its blanks so that words join on a
// line only while it stays within the longest word, a lone "/" or "-" kept at the end of
// the line before it ("tephrite /", "basanite").
std::vector<std::string> NameLines(std::string_view name);

}  // namespace geo
