// Reads arbitrary bytes as the file of the user's formulas; what it writes back must
// read as the same formulas.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "calc/formula_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace geo::calc;
  geo::LineReader reader;
  reader.OpenText(std::string(reinterpret_cast<const char*>(data), size));
  FormulaFile file = ReadFormulaFile(reader);
  file.Set({"added", "SiO2 / 2"});
  const std::string text = FormulaFileText(file);
  geo::LineReader again;
  again.OpenText(text);
  const FormulaFile back = ReadFormulaFile(again);
  if (back.Formulas() != file.Formulas()) std::abort();
  return 0;
}
