/*
 * Sorts drawn points into square cells once, then answers each look-up from the cells around a
 * position. The constructor fixes the grid and fills cellStart_ and items_ in two passes over the
 * points, which must agree on the points kept and on their cells; Nearest only reads the result.
 * The pixels are copied, so a changed drawing needs a new index.
 */
#include "render/point_index.h"

#include <algorithm>
#include <limits>

namespace geo {

namespace {

// The grid never holds more cells than this; a larger image gets larger cells.
constexpr long long kMaxCells = 1 << 20;

}  // namespace

PointIndex::PointIndex(std::span<const IndexedPixel> points, int width, int height) {
  // Places in the drawing order are kept in 32 bits; no diagram comes near that many.
  constexpr std::size_t kMaxPoints32 = std::numeric_limits<std::uint32_t>::max();
  if (points.size() > kMaxPoints32) points = points.first(kMaxPoints32);
  // The grid starts kMaxReach before the image, so a point just outside its edge has a cell: pixel
  // -12 lies in column 0, and pixel 0 in column 1 with cells of 8.
  originX_ = -kMaxReach;
  originY_ = -kMaxReach;
  const long long spanX = std::max(width, 0) + 2LL * kMaxReach;
  const long long spanY = std::max(height, 0) + 2LL * kMaxReach;
  // Rounds up, so a partial last cell counts: width 800 spans 824 pixels, or 103 cells of 8. It
  // reads cell_ at each call, so the loop below sees every doubling.
  auto count = [&](long long span) { return static_cast<int>((span + cell_ - 1) / cell_); };
  while (static_cast<long long>(count(spanX)) * count(spanY) > kMaxCells) cell_ *= 2;
  columns_ = count(spanX);
  rows_ = count(spanY);

  // Counting sort by cell: counts, then starts, then the items in drawing order.
  const auto inside = [&](const IndexedPixel& p) {
    return p.x >= originX_ && p.y >= originY_ && p.x - originX_ < spanX && p.y - originY_ < spanY;
  };
  const auto cellOf = [&](const IndexedPixel& p) {
    return static_cast<std::size_t>((p.y - originY_) / cell_) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>((p.x - originX_) / cell_);
  };
  const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  // Counts are stored one place further on, so that the running sum turns them into starts: cells
  // holding 2, 0 and 3 points give 0, 2, 0, 3 and then 0, 2, 2, 5. The last entry is the total.
  cellStart_.assign(cells + 1, 0);
  for (const IndexedPixel& p : points)
    if (inside(p)) ++cellStart_[cellOf(p) + 1];
  for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  items_.resize(cellStart_[cells]);
  // A moving copy of the starts; cellStart_ itself must stay as it is for Nearest.
  std::vector<std::uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const IndexedPixel& p = points[i];
    if (!inside(p)) continue;
    // i counts the skipped points too, so the order handed back by Nearest fits the caller's own
    // list.
    items_[next[cellOf(p)]++] = Item{p.x, p.y, static_cast<std::uint32_t>(i)};
  }
}

std::optional<std::size_t> PointIndex::Nearest(int x, int y, int reach) const {
  // This also catches a default-built index, whose cellStart_ has no entries to read.
  if (items_.empty()) return std::nullopt;
  reach = std::clamp(reach, 0, kMaxReach);
  // The cells that the square of side 2 reach around (x, y) touches, within the grid.
  const auto cellIndex = [&](long long v, int origin) {
    const long long d = v - origin;
    // Division rounds toward zero, so -3 / 8 would pass for cell 0. With -1 a square wholly left
    // of or above the grid gives an empty range.
    return d < 0 ? -1 : d / cell_;
  };
  const long long c0 = std::max<long long>(0, cellIndex(static_cast<long long>(x) - reach, originX_));
  const long long c1 = std::min<long long>(columns_ - 1, cellIndex(static_cast<long long>(x) + reach, originX_));
  const long long r0 = std::max<long long>(0, cellIndex(static_cast<long long>(y) - reach, originY_));
  const long long r1 = std::min<long long>(rows_ - 1, cellIndex(static_cast<long long>(y) + reach, originY_));
  const long long limit = static_cast<long long>(reach) * reach;
  // One above the limit lets a point at exactly reach through: with reach 5, a point 3 across and
  // 4 down has 25 < 26.
  long long best = limit + 1;
  std::optional<std::uint32_t> found;
  for (long long r = r0; r <= r1; ++r) {
    for (long long c = c0; c <= c1; ++c) {
      const std::size_t cell = static_cast<std::size_t>(r * columns_ + c);
      for (std::uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
        const Item& item = items_[i];
        const long long dx = static_cast<long long>(item.x) - x;
        const long long dy = static_cast<long long>(item.y) - y;
        const long long d = dx * dx + dy * dy;
        // Cells are visited by row and column, not in drawing order, so a tie needs the order
        // compared. Testing found keeps out a point whose distance merely equals the starting
        // value.
        if (d < best || (d == best && found && item.order > *found)) {
          best = d;
          found = item.order;
        }
      }
    }
  }
  if (!found) return std::nullopt;
  return static_cast<std::size_t>(*found);
}

}  // namespace geo
