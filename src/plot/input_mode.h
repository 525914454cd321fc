#pragma once
// How the samples of a data set reach the three axes: one data file, a list file of
// FIELDS joined to a data file, or an X file and a Y file joined row by row.
// Kept in its own header so that the plot computation (which links before the shell)
// and the shell's environment both use the one definition.
#include <cstdint>

namespace geo {

enum class InputMode : std::uint8_t { single, list, separateXY };

}  // namespace geo
