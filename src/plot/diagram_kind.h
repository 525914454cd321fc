#pragma once
// The kinds of diagram. The shell's commands choose one, the point sets and the drawing
// follow it, and the PostScript writer names its plot blocks after it.
#include <cstdint>

namespace geo {

// The numbers are those the kinds have always had (0 for no diagram yet).
enum class DiagramKind : std::uint8_t { none = 0, xy = 1, triangle = 2, profile = 3, histogram = 4, spider = 5 };

}  // namespace geo
