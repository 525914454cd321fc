// Reads arbitrary bytes as the file of partition coefficients and works out a bulk D
// from every set it finds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "calc/models.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace geo::calc;
  geo::LineReader reader;
  reader.OpenText(std::string(reinterpret_cast<const char*>(data), size));
  const KdFile file = ReadKdFile(reader);
  for (const KdSet& set : file.sets) {
    std::vector<std::pair<std::string, double>> modes;
    for (const std::string& m : set.minerals) modes.emplace_back(m, 1.0);
    std::string error;
    for (const auto& [element, kd] : set.elements) BulkD(set, modes, element, error);
  }
  return 0;
}
