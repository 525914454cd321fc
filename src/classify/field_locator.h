#pragma once
// Finds, for many points, the field that holds each point and the nearest other field.
// A grid over the unit frame remembers for each cell which fields can hold a point of it
// (none to test when one field covers the cell and no outline crosses it), and which
// fields, and which of their edges, can be the nearest to a point of it; a point is then
// measured against those few. Points beyond the frame are tested against every field.
#include <cstdint>
#include <vector>

#include "geochem/geometry.h"

namespace geo {

class FieldLocator {
 public:
  // The outlines in the unit frame, in template order.
  explicit FieldLocator(const std::vector<Polygon2>& outlines);

  struct Found {
    int field = -1;     // the last field that holds the point (its outline included)
    int next = -1;      // the nearest other field; on a tie (within kOnEdgeTolerance) the later
    double margin = 0;  // the distance to next; meaningless when next is -1
  };
  Found Locate(Point2 p) const;
  // The same without the grid: every outline tested. Tests compare the two.
  Found LocateEverywhere(Point2 p) const;

  bool HasGrid() const { return !cells_.empty(); }

 private:
  // Cells a side of the unit square: fine enough that few outlines pass near a cell,
  // coarse enough to build in a few milliseconds.
  static constexpr int kGrid = 64;
  // Outlines with more edges than this in all get no grid: building it would cost more
  // than it saves.
  static constexpr std::size_t kMaxGridEdges = 4000;

  struct Cell {
    int owner = -1;  // with no holders to test: the field covering the cell, -1 for none
    std::uint32_t firstHolder = 0;  // fields to test for the point, latest first
    std::uint32_t holderCount = 0;
    std::uint32_t first = 0;  // candidates for the nearest other field
    std::uint32_t count = 0;
  };
  // A field that may be the nearest to some point of a cell.
  enum class Reach : std::uint8_t {
    covers,  // it covers the whole cell: distance 0
    passes,  // an edge of it passes the cell: measured whole
    edges,   // it lies apart from the cell: only the listed edges can be the nearest
  };
  struct Candidate {
    std::uint16_t field = 0;
    Reach reach = Reach::edges;
    std::uint32_t firstEdge = 0;
    std::uint32_t edgeCount = 0;
  };

  void BuildGrid(const std::vector<Polygon2>& outlines);
  Found Nearest(Point2 p, int field, const std::uint16_t* fields, std::size_t n) const;
  Found NearestInCell(Point2 p, int field, const Cell& cell) const;
  int Holder(Point2 p) const;

  std::vector<PreparedPolygon> polygons_;
  std::vector<Cell> cells_;  // kGrid x kGrid, row by row; empty when there is no grid
  std::vector<std::uint16_t> holders_;
  std::vector<Candidate> candidates_;
  std::vector<std::uint16_t> edges_;  // the candidates' edges
  std::vector<std::uint16_t> all_;    // every field, for points the grid cannot help
};

}  // namespace geo
