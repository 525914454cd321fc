#include "calc/normalisation.h"

#include <cstdint>

#include "base/text_utils.h"
#include "chem/elements.h"
#include "data/reader.h"

namespace geo::calc {

std::optional<double> Normalisation::Value(std::string_view element) const {
  for (const auto& [e, v] : values)
    if (EqualsIgnoreCaseAZ(e, element)) return v;
  return std::nullopt;
}

std::optional<Normalisation> ReadNormalisation(LineReader& file, std::string_view name) {
  // The blocks as the spider diagram lists them: a name line, a header line and a row,
  // up to the end of the data.
  std::string line;
  while (file.ReadLine(line)) {
    if (EndsData(line)) return std::nullopt;
    Forme header;
    ReadHeader(file, header, false);
    SampleRow row = BlankRow();
    std::uint32_t counter = 0;
    bool end = false;
    ReadRow(file, header, row, counter, end, true);
    if (line != name) continue;
    Normalisation n;
    n.name = line;
    if (end) return n;
    const int count = header.elementCount;
    for (int k = 1; k <= count && k <= kMaxElements; ++k) {
      const auto ki = static_cast<std::size_t>(k);
      const std::string element = ElementOfColumn(header.elementNames[ki].view());
      if (element.empty() || !(row.values[ki] > 0)) continue;
      n.values.emplace_back(element, static_cast<double>(row.values[ki]));
    }
    return n;
  }
  return std::nullopt;
}

std::optional<Normalisation> ReadNormalisation(const std::string& spidersFileName, std::string_view name) {
  LineReader file;
  if (!file.Open(spidersFileName)) return std::nullopt;
  return ReadNormalisation(file, name);
}

namespace {

// The element symbols H to U. The program's element table lacks some that analyses
// report (Pr and Tm among the REE); a normalisation names them all.
constexpr std::string_view kSymbols[] = {
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",
    "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge",
    "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd",
    "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd",
    "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg",
    "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th", "Pa", "U"};

bool IsSymbol(std::string_view s) {
  for (const std::string_view k : kSymbols)
    if (k == s) return true;
  return false;
}

}  // namespace

std::string ElementOfColumn(std::string_view name) {
  // The formula as the program reads column names (CO2 is carbon, SO3 sulphur).
  const ElementFormula f = ParseElementName(name);
  if (f.code.size() != 2 || f.code[0] == '.') return {};
  const std::string two = f.code[1] == '.' ? f.code.substr(0, 1) : f.code;
  if (IsSymbol(two)) return two;
  const std::string one = f.code.substr(0, 1);
  return IsSymbol(one) ? one : std::string();
}

}  // namespace geo::calc
