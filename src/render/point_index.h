#pragma once
// Which drawn point lies under the pointer. The points are kept by the pixel they were
// drawn at, in a grid of square cells over the image, so that a look-up reads only the
// few cells around the pointer however many points the diagram holds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace geo {

struct IndexedPixel {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

class PointIndex {
 public:
  // Farthest a pointer may be from a point's pixel and still find it; a symbol drawn at
  // the largest size reaches 11 pixels from its centre.
  static constexpr int kMaxReach = 12;

  PointIndex() = default;
  // Indexes `points` (in drawing order) as they lie on an image of width x height pixels.
  // Points farther than kMaxReach outside the image cannot be pointed at and are left out.
  PointIndex(std::span<const IndexedPixel> points, int width, int height);

  // The place in the building order of the point nearest (x, y), if it is no farther
  // than `reach` pixels (clamped to 0 .. kMaxReach). Of equally near points the one drawn
  // last wins: it covers the others on the image.
  std::optional<std::size_t> Nearest(int x, int y, int reach) const;

  // Points indexed.
  std::size_t size() const { return items_.size(); }

 private:
  struct Item {
    std::int32_t x;
    std::int32_t y;
    std::uint32_t order;
  };

  int cell_ = 8;     // side of a cell, pixels
  int originX_ = 0;  // pixel at the top-left corner of cell (0, 0)
  int originY_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::uint32_t> cellStart_;  // items of cell c: [cellStart_[c], cellStart_[c + 1])
  std::vector<Item> items_;               // by cell, in drawing order within a cell
};

}  // namespace geo
