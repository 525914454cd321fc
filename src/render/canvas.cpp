/*
 * Paints a picture on canvases that have no images of their own, turning each run of equal pixels
 * in a row into one filled rectangle.
 */
#include "render/canvas.h"

namespace geo {

void Canvas::Image(int x1, int y1, int x2, int y2, int width, int height, std::span<const int> colours) {
  if (width <= 0 || height <= 0 || x2 <= x1 || y2 <= y1 ||
      colours.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return;
  // Multiplying before dividing lets neighbouring cells share an edge exactly: 3 columns over 0 to
  // 10 have edges 0, 3, 6 and 10.
  const auto edge = [](int a, int b, int k, int n) { return a + static_cast<int>((static_cast<long long>(b - a) * k) / n); };
  SetBrushStyle(BrushStyle::solid);
  for (int j = 0; j < height; ++j) {
    const int top = edge(y1, y2, j, height), bottom = edge(y1, y2, j + 1, height);
    // A row squeezed to less than a pixel can cover nothing.
    if (bottom <= top) continue;
    const int* row = &colours[static_cast<std::size_t>(j) * static_cast<std::size_t>(width)];
    for (int i = 0; i < width;) {
      int k = i + 1;
      while (k < width && row[k] == row[i]) ++k;
      if (row[i] != kTransparent) {
        SetPenColour(row[i]);
        SetBrushColour(row[i]);
        Rectangle(edge(x1, x2, i, width), top, edge(x1, x2, k, width), bottom);
      }
      i = k;
    }
  }
}

}  // namespace geo
