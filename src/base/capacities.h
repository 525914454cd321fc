#pragma once
// The capacities of the classic reading: the limits of the program's first description,
// which that reading applies when it reads a data file, fills a slot list or a diagram.
// The data model itself has none (base/indexed.h): its lists start at these sizes and
// grow, and the whole-data reading keeps every column and every text whole.
#include <cstddef>

namespace geo {

inline constexpr int kMaxFields = 10;    // FIELDS columns of a data file
inline constexpr int kMaxElements = 60;  // element columns of a data file
inline constexpr int kMaxPoints = 800;   // points of one diagram (or of one spider batch)

// Characters of a FIELDS value, a FIELDS name, an element column name or a point label.
inline constexpr std::size_t kTextWidth = 7;

// Longest slot list kept: a list grows only while it is shorter than this minus the
// slot width (34 slots of 7 characters).
inline constexpr std::size_t kSlotListCapacity = 245;

}  // namespace geo
