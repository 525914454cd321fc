#pragma once
// A normalisation of the spider file beside the program, for the parameters on
// normalised values (Eu/Eu*, (La/Yb)N, La_N in a formula). The values are read as the
// spider diagram reads them, so that a ratio of normalised values and the diagram divide
// by the same numbers.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/io.h"

namespace geo::calc {

// The normalisation the parameters use unless another is chosen.
inline constexpr std::string_view kDefaultNormalisation = "Chondrite CI (Sun & McDonough 1989)";

struct Normalisation {
  std::string name;
  // Element symbols ("La", "K", "Ti") with their values in ppm, in the file's order.
  // An element whose value is missing or not above 0 is left out.
  std::vector<std::pair<std::string, double>> values;

  // The value of an element, matched without regard to case; nothing when it has none.
  std::optional<double> Value(std::string_view element) const;
};

// The normalisation named `name` (as its name line reads) of the spider file text, or
// nothing when the file has no block of that name.
std::optional<Normalisation> ReadNormalisation(LineReader& file, std::string_view name);
std::optional<Normalisation> ReadNormalisation(const std::string& spidersFileName, std::string_view name);

// The element symbol a column name stands for, when it is an element or an oxide:
// "La" for La, "K" for K2O, "Fe" for Fe2O3T; empty for a name that is neither.
std::string ElementOfColumn(std::string_view name);

}  // namespace geo::calc
