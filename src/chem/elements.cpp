#include "chem/elements.h"

#include <algorithm>

#include "base/extended.h"
#include "base/text_utils.h"
#include "chem/column_reading.h"
#include "chem/periodic_table.h"

namespace geo {

// Atomic weights rounded as the program has always used them (H is 1, not 1.008), so
// that conversions give the same figures as before.
const std::array<float, kElementTableSize + 1> AtomicWeights = {
    1.0f,                                                      // 0: not in the table
    1.0f,    6.94f,   9.012f,  10.81f,  12.01f,  14.01f,  16.0f,   19.0f,    // H  .. F
    22.99f,  24.31f,  26.98f,  28.09f,  30.97f,  32.06f,  35.45f,  39.1f,    // Na .. K
    40.08f,  44.96f,  47.9f,   50.94f,  52.0f,   54.94f,  55.85f,  58.93f,   // Ca .. Co
    58.71f,  63.54f,  65.37f,  69.72f,  72.59f,  74.92f,  78.96f,  85.47f,   // Ni .. Rb
    87.62f,  88.9f,   91.22f,  92.91f,  95.94f,  107.9f,  112.4f,  114.8f,   // Sr .. In
    118.7f,  121.8f,  132.9f,  137.3f,  138.9f,  140.1f,  144.2f,  150.3f,   // Sn .. Sm
    152.0f,  157.2f,  158.9f,  162.5f,  164.9f,  167.3f,  173.0f,  175.0f,   // Eu .. Lu
    178.5f,  180.9f,  183.8f,  207.2f,  209.0f,  232.0f,  238.0f};           // Hf .. U

// Usual valence, which selects the default oxide; 0 for O, F and Cl (no oxide).
const std::array<std::uint8_t, kElementTableSize + 1> Valences = {
    1,                       // 0: not in the table
    1, 1, 2, 3, 4, 4, 0, 0,  // H  .. F
    1, 2, 3, 4, 5, 4, 0, 1,  // Na .. K
    2, 3, 4, 3, 3, 2, 3, 2,  // Ca .. Co
    2, 2, 2, 3, 3, 3, 3, 1,  // Ni .. Rb
    2, 3, 4, 5, 5, 1, 1, 1,  // Sr .. In
    4, 3, 1, 2, 3, 3, 3, 3,  // Sn .. Sm
    3, 3, 3, 3, 3, 3, 3, 3,  // Eu .. Lu
    4, 5, 6, 2, 2, 4, 4};    // Hf .. U

static_assert(ElementCodes.size() == 2 * kElementTableSize);

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int ClampCount(std::size_t n) { return static_cast<int>(n); }

}  // namespace

std::uint8_t FindElement(std::string_view code) {
  return static_cast<std::uint8_t>(FindSlot(2, code, ElementCodes));
}

float AtomicWeight(std::string_view code) {
  return AtomicWeights[FindElement(code.substr(0, std::min<std::size_t>(code.size(), 2)))];
}

bool ReadsAsOneLetterOxide(std::string_view name) {
  return name.size() >= 2 && (name[1] == 'O' || name[1] == 'o') &&
         std::string_view("PSUW").find(name[0]) != std::string_view::npos;
}

ElementFormula ParseElementName(std::string_view name) {
  ElementFormula f;
  std::string s(name.substr(0, std::min(name.size(), kTextWidth)));
  if (s.size() == 1) s += '.';
  // The volatile CO2 would otherwise read as cobalt.
  if (EqualsIgnoreCaseAZ(s, "CO2")) s = "C.O2";
  // One-letter elements whose oxide would read as a two-letter symbol (So3 is S O3).
  if (ReadsAsOneLetterOxide(s)) s.insert(1, 1, '.');

  f.code = "..";
  std::size_t pos = 0;
  for (int taken = 0; taken < 2 && pos < s.size() && (IsAsciiLetter(s[pos]) || s[pos] == '.');
       ++taken, ++pos)
    f.code[static_cast<std::size_t>(taken)] = UpperAZ(s[pos]);

  if (pos < s.size() && IsDigit(s[pos])) {
    f.cations = static_cast<std::uint8_t>(s[pos] - '0');
    ++pos;
  }
  if (pos < s.size() && (s[pos] == 'O' || s[pos] == 'o')) {
    f.oxygens = 1;
    ++pos;
  }
  if (pos < s.size() && IsDigit(s[pos])) {
    f.oxygens = static_cast<std::uint8_t>(s[pos] - '0');
  } else if (pos < s.size() && s[pos] == '_') {
    ++pos;
    f.suffix = s.substr(pos, 2);
  }
  f.code[1] = LowerAZ(f.code[1]);
  return f;
}

std::string WholeColumnCode(std::string_view name) {
  const ColumnReading r = ReadColumnName(name);
  switch (r.kind) {
    case ColumnKind::oxide:
    case ColumnKind::element:
      if (r.element) {
        const std::string_view symbol = r.element->symbol;
        return {UpperAZ(symbol[0]), symbol.size() > 1 ? LowerAZ(symbol[1]) : '.'};
      }
      break;
    case ColumnKind::volatiles:
      // The codes the classic reading gives these two, so that the re-ordered columns
      // keep them in their place after the majors.
      if (r.name == "LOI") return "Lo";
      if (r.name == "H2O-") return "Hu";
      break;
    case ColumnKind::isotopeRatio:
    case ColumnKind::isotopeNotation:
    case ColumnKind::plain:
      break;
  }
  return "..";
}

namespace {

// The formula of the usual oxide of e: "SiO2", "K2O", "Pr2O3"; the symbol alone when it
// has none.
std::string UsualOxideName(const ElementData& e) {
  std::string t(e.symbol);
  if (e.cations == 0) return t;
  if (e.cations > 1) t += static_cast<char>('0' + e.cations);
  t += 'O';
  if (e.oxygens > 1) t += std::to_string(e.oxygens);
  return t;
}

void BuildWholeAtomRecord(const Forme& forme, Rec_Atom& atoms) {
  const ElementData* oxygen = FindElementSymbol("O");
  const long double o = oxygen ? oxygen->weight : 15.999;
  const int n = std::max(forme.elementCount, 0);
  for (int k = 1; k <= n; ++k) {
    const std::string_view name = forme.elementNames[static_cast<std::size_t>(k)].view();
    const ColumnReading r = ReadColumnName(name);
    const std::string code = WholeColumnCode(name);
    atoms.codes += code;
    atoms.elementCode[k] = code;
    const bool element = (r.kind == ColumnKind::oxide || r.kind == ColumnKind::element) && r.element;
    if (!element) {
      atoms.noElement[k] = 1;
      atoms.weight[k] = 1.0f;
      atoms.cations[k] = 1;
      atoms.toPpm[k] = 1.0f;
      atoms.toOxide[k] = 1.0f;
      atoms.oxideName[k] = Text(name);
      continue;
    }
    const ElementData& e = *r.element;
    const long double weight = e.weight;
    atoms.weight[k] = static_cast<float>(weight);
    atoms.cations[k] = r.cations;
    atoms.oxygens[k] = r.oxygens;
    const long double mass = r.cations * weight + r.oxygens * o;
    atoms.formulaMass[k] = static_cast<float>(mass);
    // The factor of the stated unit takes the value to wt % (an oxide) or ppm (an
    // element); an unreadable unit (factor 0) is taken as the usual one.
    const long double unit = r.toUsualUnit > 0 ? r.toUsualUnit : 1.0L;
    atoms.toPpm[k] = static_cast<float>(
        r.oxygens != 0 && r.cations != 0 ? unit * r.cations * 10000.0L * weight / mass : unit);
    atoms.valence[k] = e.valence;
    atoms.toOxide[k] = e.cations > 0 ? static_cast<float>(OxideMassPerAtom(e) / weight * 0.0001L) : 1.0f;
    atoms.oxideName[k] = Text(UsualOxideName(e));
  }
}

}  // namespace

void BuildAtomRecord(const Forme& forme, Rec_Atom& atoms) {
  atoms = Rec_Atom{};
  if (forme.whole) {
    atoms.whole = true;
    atoms.elementCount = std::max(forme.elementCount, 0);
    BuildWholeAtomRecord(forme, atoms);
    return;
  }
  const int n = ClampCount(forme.elementCount);
  atoms.elementCount = n;
  for (int k = 1; k <= n; ++k) {
    ElementFormula f = ParseElementName(forme.elementNames[k].view());
    atoms.codes += f.code;
    atoms.weight[k] = AtomicWeight(f.code);
    atoms.cations[k] = f.cations;
    atoms.oxygens[k] = f.oxygens;
    atoms.elementCode[k] = std::move(f.code);
    atoms.suffix[k] = std::move(f.suffix);

    const long double cations = atoms.cations[k];
    const long double oxygens = atoms.oxygens[k];
    const long double weight = atoms.weight[k];
    const long double mass = cations * weight + oxygens * 16.0L;
    atoms.formulaMass[k] = static_cast<float>(mass);
    // A formula without oxygen names an element already given in ppm.
    atoms.toPpm[k] = (atoms.oxygens[k] != 0 && atoms.cations[k] != 0)
                         ? static_cast<float>(cations * 10000.0L * weight / mass)
                         : 1.0f;

    const std::uint8_t e = FindElement(atoms.elementCode[k]);
    if (e > 0) {
      atoms.valence[k] = Valences[e];
      const long double tableWeight = AtomicWeights[e];
      atoms.toOxide[k] =
          static_cast<float>((Valences[e] * 8.0L + tableWeight) / tableWeight * 0.0001L);
    } else {
      atoms.valence[k] = 0;
      atoms.toOxide[k] = 1.0f;
    }
  }
  BuildOxideNames(atoms);
}

void BuildOxideNames(Rec_Atom& atoms) {
  if (atoms.whole) return;  // named from the element table as the record is built
  const int n = ClampCount(atoms.elementCount);
  for (int k = 1; k <= n; ++k) {
    std::string t = atoms.elementCode[k];
    if (t.size() >= 2 && t[1] == '.') t.resize(1);
    if (t.size() >= 2) t[1] = LowerAZ(t[1]);
    const std::uint8_t v = atoms.valence[k];
    if (v < OxideSuffixes.size()) t += OxideSuffixes[v];
    atoms.oxideName[k] = Text(t);
  }
}

void ConvertValues(ConversionMode mode, const Rec_Atom& atoms, std::size_t n, Values& values) {
  const int count = ClampCount(n);
  for (int k = 1; k <= count; ++k) {
    if (atoms.whole && (IsNoValue(values[k]) || atoms.noElement[k])) continue;
    if (!(values[k] > 0.0f)) {
      values[k] = 0.0f;
      continue;
    }
    const long double v = values[k];
    switch (mode) {
      case ConversionMode::oxide:
        if (atoms.valence[k] > 0)
          values[k] = static_cast<float>(v * atoms.toPpm[k] * atoms.toOxide[k]);
        break;
      case ConversionMode::ppm:
        values[k] = static_cast<float>(v * atoms.toPpm[k]);
        break;
      case ConversionMode::atom: {
        const long double cations = atoms.cations[k];
        const long double mass =
            atoms.whole ? atoms.formulaMass[k] : cations * atoms.weight[k] + atoms.oxygens[k] * 16.0L;
        // A formula with neither cation nor oxygen (a name such as X0) has no mass;
        // it gives no atoms rather than a value that is not a number.
        values[k] = mass > 0.0L ? static_cast<float>(10.0L * cations * v / mass) : 0.0f;
        break;
      }
      case ConversionMode::permute:
        break;
    }
  }
}

void ReorderValues(const ColumnMap& map, Values& values) {
  Values r(std::max(map.size(), std::size_t{kMaxElements + 1}));
  r.fill(0.0f);
  const Values& from = values;
  for (std::size_t i = 1; i < map.size(); ++i)
    if (map[i] > 0) r[i] = from[map[i]];
  values = std::move(r);
}

namespace {

// Step shared by both selections: dest takes the columns named by the pairs of order,
// looked up in the slot list codes.
void ApplyOrder(const Forme& source, Forme& dest, const std::string& order,
                std::string_view codes, ColumnMap& map) {
  // An order names at most the element columns of the classic capacity.
  const int n = std::min(ClampCount(order.size() / 2), kMaxElements);
  dest.elementCount = n;
  for (int b = 1; b <= n; ++b) {
    const std::string_view c = std::string_view(order).substr(2 * (b - 1), 2);
    const auto p = static_cast<std::uint32_t>(std::max(FindSlot(2, c, codes), 0));
    map[b] = p;
    dest.elementNames[b] = p > 0 ? source.elementNames[p] : Text(c);
  }
}

void IdentityMap(ColumnMap& map) {
  for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<std::uint32_t>(i);
}

}  // namespace

void SelectElements(const Forme& source, Forme& dest, std::string& order, ColumnMap& map,
                    Rec_Atom& workAtomRecord) {
  dest = source;
  map.Reserve(static_cast<std::size_t>(source.elementCount) + 1);
  IdentityMap(map);
  BuildAtomRecord(source, workAtomRecord);
  if (order.empty()) {
    order = source.codes;
    return;
  }
  ApplyOrder(source, dest, order, source.codes, map);
}

void SelectPresentElements(const Forme& source, Forme& dest, std::string& order,
                           ColumnMap& map, Rec_Atom& workAtomRecord) {
  dest = source;
  map.Reserve(static_cast<std::size_t>(source.elementCount) + 1);
  IdentityMap(map);
  BuildAtomRecord(source, workAtomRecord);
  const std::string& codes = workAtomRecord.codes;
  std::string present;
  for (std::size_t i = 0; i + 2 <= order.size(); i += 2) {
    const std::string_view c = std::string_view(order).substr(i, 2);
    if (FindSlot(2, c, codes) > 0) present += c;
  }
  order = present;
  if (order.empty()) {
    order = codes;
    return;
  }
  ApplyOrder(source, dest, order, codes, map);
}

}  // namespace geo
