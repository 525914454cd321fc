#include "chem/column_reading.h"

#include <array>
#include <charconv>
#include <optional>

#include "base/text_utils.h"

namespace geo {

namespace {

// Inside a name being read, the Greek letters of isotope notation stand as one byte each
// (Windows-1252 has neither epsilon nor delta).
constexpr char kEpsilon = '\x01';
constexpr char kDelta = '\x02';

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\xA0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsLetter(char c) { return IsUpper(c) || IsLower(c); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The name with its UTF-8 characters of notation and units in their one-byte forms:
// epsilon and delta (small, and capital delta) as the markers above, the micro sign and
// the Greek mu as the Windows-1252 micro sign, per mille as its Windows-1252 byte, the
// minus sign as "-", no-break spaces as blanks.
std::string Normalize(std::string_view in) {
  static constexpr std::array<std::pair<std::string_view, char>, 8> kForms = {{
      {"\xCE\xB5", kEpsilon},
      {"\xCE\xB4", kDelta},
      {"\xCE\x94", kDelta},
      {"\xC2\xB5", '\xB5'},
      {"\xCE\xBC", '\xB5'},
      {"\xE2\x80\xB0", '\x89'},
      {"\xE2\x88\x92", '-'},
      {"\xC2\xA0", ' '},
  }};
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    bool replaced = false;
    if (static_cast<unsigned char>(in[i]) >= 0xC2) {
      for (const auto& [utf8, one] : kForms) {
        if (in.substr(i).starts_with(utf8)) {
          out += one;
          i += utf8.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += in[i++];
  }
  return std::string(Trim(out));
}

// Upper case without blanks and dots: "wt. %" is WT%, "µg / g" is µG/G.
std::string Key(std::string_view s) {
  std::string k;
  for (char c : s) {
    if (!IsBlank(c) && c != '.') k += UpperAZ(c);
  }
  return k;
}

// The unit a text names, or none. With `anyUnit`, also the units of other measures
// (ages, distances, ratios to air) that say a column is no concentration; without it
// (a last word such as "Rb ppm"), only the units of concentrations, so that a last word
// such as M or Y stays part of the name.
ColumnUnit UnitOf(std::string_view text, bool anyUnit) {
  const std::string k = Key(text);
  if (k.empty()) return ColumnUnit::none;
  static constexpr std::array<std::string_view, 6> kWt = {"WT%", "WEIGHT%", "MASS%", "WTPCT", "%M/M", "M/M%"};
  static constexpr std::array<std::string_view, 3> kPercent = {"%", "PCT", "PERCENT"};
  static constexpr std::array<std::string_view, 6> kPpm = {"PPM", "\xB5G/G", "UG/G", "MG/KG", "G/T", "\xB5GG"};
  static constexpr std::array<std::string_view, 5> kPpb = {"PPB", "NG/G", "UG/KG", "\xB5G/KG", "MG/T"};
  static constexpr std::array<std::string_view, 3> kPpt = {"PPT", "PG/G", "NG/KG"};
  for (auto u : kWt) if (k == u) return ColumnUnit::weightPercent;
  for (auto u : kPercent) if (k == u) return ColumnUnit::percent;
  for (auto u : kPpm) if (k == u) return ColumnUnit::ppm;
  for (auto u : kPpb) if (k == u) return ColumnUnit::ppb;
  for (auto u : kPpt) if (k == u) return ColumnUnit::ppt;
  // Units of concentrations the program does not convert from.
  static constexpr std::array<std::string_view, 10> kOtherConcentrations = {
      "MOL%", "MOL", "AT%", "ATOM%", "CPS", "PERMIL", "\x89", "MMOL/KG", "VOL%", "NORM"};
  for (auto u : kOtherConcentrations) if (k == u) return ColumnUnit::other;
  if (k.find('%') != std::string::npos || k.find('\x89') != std::string::npos) return ColumnUnit::other;
  if (!anyUnit) return ColumnUnit::none;
  static constexpr std::array<std::string_view, 14> kMeasures = {
      "MA", "KA", "GA", "YR", "YRS", "YEARS", "M", "KM", "CM", "MM", "DEG", "\xB0", "RA", "CCSTP/G"};
  for (auto u : kMeasures) if (k == u) return ColumnUnit::other;
  if (k.find('/') != std::string::npos) return ColumnUnit::other;
  return ColumnUnit::none;
}

bool IsTotalMark(std::string_view s) {
  const std::string k = Key(s);
  return k == "T" || k == "TOT" || k == "TOTAL";
}

// Where the group that opens at `open` closes, or npos.
std::size_t ClosingOf(std::string_view t, std::size_t open) {
  const char o = t[open], c = o == '(' ? ')' : ']';
  int depth = 0;
  for (std::size_t i = open; i < t.size(); ++i) {
    if (t[i] == o) ++depth;
    if (t[i] == c && --depth == 0) return i;
  }
  return std::string_view::npos;
}

void AddMethod(std::string& method, std::string_view more) {
  more = Trim(more);
  if (more.size() >= 2 && more.front() == '[' && more.back() == ']') more = Trim(more.substr(1, more.size() - 2));
  if (more.empty()) return;
  if (!method.empty()) method += ' ';
  method += more;
}

struct Parts {
  std::string base;
  ColumnUnit unit = ColumnUnit::none;
  std::string unitText;
  std::string method;
  bool disagree = false;  // two units that say different things
};

// A unit group's text: the unit, and a trailing "*" as a mark of its own ("ppm*").
ColumnUnit GroupUnit(std::string_view inside, bool& star) {
  inside = Trim(inside);
  star = !inside.empty() && inside.back() == '*';
  if (star) inside.remove_suffix(1);
  return UnitOf(inside, true);
}

// Takes unit and method off the name. The first group in parentheses or brackets that
// holds a unit is the unit; what follows it is the method. Without a unit group, brackets at the end hold a method
// and parentheses stay part of the name (LATITUDE (MIN.), 87Sr/86Sr(i)); a unit may then
// be a later word (Rb_ppm, "SiO2 wt%", "Yb ppm ICP-MS").
Parts SplitName(const std::string& s) {
  Parts p;
  std::string name;  // the name as read so far
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if ((c == '(' || c == '[') && i > 0) {
      const std::size_t close = ClosingOf(s, i);
      if (close == std::string::npos) {
        name.append(s, i, std::string::npos);
        break;
      }
      const std::string_view inside = std::string_view(s).substr(i + 1, close - i - 1);
      bool star = false;
      const ColumnUnit unit = GroupUnit(inside, star);
      if (unit != ColumnUnit::none) {
        p.unit = unit;
        p.unitText = std::string(Trim(inside));
        if (star) {
          p.unitText.pop_back();
          p.unitText = std::string(Trim(p.unitText));
          AddMethod(p.method, "*");
        }
        std::string_view rest = Trim(std::string_view(s).substr(close + 1));
        // A second unit group after the first: the same unit, or two that disagree.
        if (rest.size() >= 2 && (rest.front() == '(' || rest.front() == '[') && ClosingOf(rest, 0) == rest.size() - 1) {
          bool star2 = false;
          const ColumnUnit second = GroupUnit(rest.substr(1, rest.size() - 2), star2);
          if (second != ColumnUnit::none) {
            if (second != unit) p.disagree = true;
            rest = {};
          }
        }
        AddMethod(p.method, rest);
        p.base = std::string(Trim(name));
        return p;
      }
      name.append(s, i, close - i + 1);
      i = close + 1;
      continue;
    }
    name += c;
    ++i;
  }
  // No unit group: a bracket group at the end is a method.
  std::string_view t = Trim(name);
  if (t.size() > 2 && t.back() == ']') {
    int depth = 0;
    for (std::size_t k = t.size(); k-- > 0;) {
      if (t[k] == ']') ++depth;
      if (t[k] == '[' && --depth == 0) {
        if (k > 0) {
          AddMethod(p.method, t.substr(k));
          t = Trim(t.substr(0, k));
        }
        break;
      }
    }
  }
  // A later word that is a unit of concentration; the words after it are the method.
  for (std::size_t at = 0; at < t.size(); ++at) {
    if (!(IsBlank(t[at]) || t[at] == '_') || at == 0) continue;
    std::size_t end = at + 1;
    while (end < t.size() && !IsBlank(t[end]) && t[end] != '_') ++end;
    const std::string_view word = t.substr(at + 1, end - at - 1);
    bool star = false;
    const ColumnUnit unit = word.empty() ? ColumnUnit::none : GroupUnit(word, star);
    if (unit != ColumnUnit::none && UnitOf(word.substr(0, word.size() - (star ? 1 : 0)), false) != ColumnUnit::none) {
      p.unit = unit;
      p.unitText = std::string(word.substr(0, word.size() - (star ? 1 : 0)));
      if (star) AddMethod(p.method, "*");
      std::string method = p.method;
      p.method.clear();
      AddMethod(p.method, t.substr(end));
      AddMethod(p.method, method);
      p.base = std::string(Trim(t.substr(0, at)));
      return p;
    }
  }
  p.base = std::string(t);
  return p;
}

// ------------------------------------------------------------------------------------
// What the name without its unit stands for

// An element symbol at the start of t: two letters (any case) when they are one, else
// one; its length in len.
const ElementData* SymbolAt(std::string_view t, std::size_t& len, bool twoFirst = true) {
  if (twoFirst && t.size() >= 2 && IsLetter(t[0]) && IsLetter(t[1])) {
    if (const ElementData* e = FindElementSymbol(t.substr(0, 2))) {
      len = 2;
      return e;
    }
  }
  if (!t.empty() && IsLetter(t[0])) {
    if (const ElementData* e = FindElementSymbol(t.substr(0, 1))) {
      len = 1;
      return e;
    }
  }
  return nullptr;
}

// Digits at t[pos...], at most `most`; false when none. pos moves past them.
bool ReadNumber(std::string_view t, std::size_t& pos, int most, int& value) {
  std::size_t start = pos;
  value = 0;
  while (pos < t.size() && IsDigit(t[pos]) && static_cast<int>(pos - start) < most) value = value * 10 + (t[pos++] - '0');
  if (pos < t.size() && IsDigit(t[pos])) return false;  // too many digits for a formula
  return pos > start;
}

struct Formula {
  const ElementData* element = nullptr;
  int cations = 1, oxygens = 1;
};

// Symbol, cations, O, oxygens and nothing after: SIO2, AL2O3, FeO, CO1, Pr6O11.
std::optional<Formula> ParseOxide(std::string_view t) {
  for (bool twoFirst : {true, false}) {
    std::size_t len = 0;
    const ElementData* e = SymbolAt(t, len, twoFirst);
    if (!e) continue;
    std::size_t pos = len;
    Formula f;
    f.element = e;
    int n = 0;
    if (ReadNumber(t, pos, 2, n)) f.cations = n;
    if (pos >= t.size() || (t[pos] != 'O' && t[pos] != 'o')) continue;
    // Co, Mo, Ho are elements: their small o is no oxygen of C, M or H.
    if (t[pos] == 'o' && pos == 1 && FindElementSymbol(t.substr(0, 2))) continue;
    ++pos;
    if (ReadNumber(t, pos, 2, n)) f.oxygens = n;
    if (pos != t.size() || f.cations == 0 || f.oxygens == 0) continue;
    return f;
  }
  return std::nullopt;
}

// The element of a column name that is the element's symbol with the mass number of the
// isotope it was measured on: MO95, Pb208, 208Pb, B_11.
const ElementData* IsotopeOfElement(std::string_view t, int& mass) {
  std::size_t pos = 0, len = 0;
  if (!t.empty() && IsDigit(t[0])) {
    if (!ReadNumber(t, pos, 3, mass)) return nullptr;
    const ElementData* e = SymbolAt(t.substr(pos), len);
    return e && pos + len == t.size() ? e : nullptr;
  }
  const ElementData* e = SymbolAt(t, len);
  if (!e) return nullptr;
  pos = len;
  if (pos < t.size() && t[pos] == '_') ++pos;
  if (!ReadNumber(t, pos, 3, mass) || pos != t.size()) return nullptr;
  return e;
}

// One isotope of a ratio at the start of t: 87Sr, 87SR, SR87, Sr87; its length in len.
const ElementData* IsotopeAt(std::string_view t, std::size_t& len, int& mass) {
  std::size_t pos = 0, sym = 0;
  if (!t.empty() && IsDigit(t[0])) {
    if (!ReadNumber(t, pos, 3, mass)) return nullptr;
    const ElementData* e = SymbolAt(t.substr(pos), sym);
    if (!e) return nullptr;
    len = pos + sym;
    return e;
  }
  const ElementData* e = SymbolAt(t, sym);
  if (!e) return nullptr;
  pos = sym;
  if (!ReadNumber(t, pos, 3, mass)) return nullptr;
  len = pos;
  return e;
}

std::string IsotopeText(const ElementData& e, int mass) { return std::to_string(mass) + std::string(e.symbol); }

// What follows a ratio or a notation: nothing, or a mark of the initial, measured or
// age-corrected value. Returns its written form, or nullopt when it is something else.
std::optional<std::string> Suffix(std::string_view rest) {
  rest = Trim(rest);
  if (rest.empty()) return std::string();
  std::string_view core = rest;
  if (core.front() == '_' || core.front() == '-') core = Trim(core.substr(1));
  if (core.size() >= 2 && core.front() == '(' && core.back() == ')') core = Trim(core.substr(1, core.size() - 2));
  const std::string k = Key(core);
  if (k == "I" || k == "INI" || k == "INIT" || k == "INITIAL") return std::string("(i)");
  if (k == "T" || k == "M" || k == "0" || k == "MEAS" || k == "CHUR" || k == "CORR") return "(" + LowerAZ(core) + ")";
  if (rest.front() == '(' || rest.front() == '_' || rest.front() == ' ') return std::string(rest);
  return std::nullopt;
}

// 87Sr/86Sr, SR87_SR86, 143Nd/144Nd(i), (230Th/232Th), HE3_HE4.
bool ReadIsotopeRatio(std::string_view b, std::string& name) {
  std::string_view t = b, after;
  if (t.size() > 2 && t.front() == '(') {
    const std::size_t close = ClosingOf(t, 0);
    if (close == std::string_view::npos) return false;
    after = t.substr(close + 1);
    t = t.substr(1, close - 1);
  }
  std::size_t len1 = 0, len2 = 0;
  int m1 = 0, m2 = 0;
  const ElementData* a = IsotopeAt(t, len1, m1);
  if (!a || len1 >= t.size() || (t[len1] != '/' && t[len1] != '_')) return false;
  const std::string_view right = t.substr(len1 + 1);
  const ElementData* b2 = IsotopeAt(right, len2, m2);
  if (!b2) return false;
  std::string_view rest = right.substr(len2);
  if (!after.empty()) {
    if (!Trim(rest).empty()) return false;
    rest = after;
  }
  const auto suffix = Suffix(rest);
  if (!suffix) return false;
  name = IsotopeText(*a, m1) + "/" + IsotopeText(*b2, m2) + *suffix;
  return true;
}

bool StartsWithWord(std::string_view t, std::string_view word, std::size_t& len) {
  if (!StartsWithIgnoreCaseAZ(t, word)) return false;
  len = word.size();
  if (len < t.size() && (t[len] == '_' || t[len] == ' ' || t[len] == '-')) ++len;
  return true;
}

// Epsilon values: EPSILON_ND, EPSILON HF, εNd, eNd(t).
bool ReadEpsilon(std::string_view t, std::string& name, const ElementData*& of) {
  std::size_t start = 0;
  bool exactCase = false;
  if (!t.empty() && t[0] == kEpsilon) {
    start = 1;
  } else if (StartsWithWord(t, "EPSILON", start) || StartsWithWord(t, "EPS", start)) {
  } else if (t.size() >= 2 && t[0] == 'e' && IsUpper(t[1])) {
    start = 1;
    exactCase = true;  // eNd, but END or EU are no epsilon values
  } else {
    return false;
  }
  const std::string_view rest = t.substr(start);
  std::size_t len = 0;
  const ElementData* e = SymbolAt(rest, len);
  if (!e) return false;
  if (exactCase && rest.substr(0, len) != e->symbol) return false;
  const auto suffix = Suffix(rest.substr(len));
  if (!suffix) return false;
  name = "e" + std::string(e->symbol) + *suffix;
  of = e;
  return true;
}

// Delta values: D18O, δ18O, d13C, DELTA_O18, δD, DD.
bool ReadDelta(std::string_view t, std::string& name, std::string& isotope) {
  std::size_t start = 0;
  bool spelled = false;
  if (!t.empty() && t[0] == kDelta) {
    start = 1, spelled = true;
  } else if (StartsWithWord(t, "DELTA", start)) {
    spelled = true;
  } else if (t.size() >= 2 && (t[0] == 'd' || t[0] == 'D') && (IsDigit(t[1]) || t[1] == 'D')) {
    start = 1;
  } else {
    return false;
  }
  std::string_view rest = t.substr(start);
  // Deuterium: δD, dD, DD.
  if (!rest.empty() && (rest[0] == 'D' || (spelled && rest[0] == 'd'))) {
    const auto suffix = Suffix(rest.substr(1));
    if (suffix && (rest.size() == 1 || !IsLetter(rest[1]))) {
      name = "dD" + *suffix;
      isotope = "D";
      return true;
    }
  }
  std::size_t pos = 0, len = 0;
  int mass = 0;
  const ElementData* e = nullptr;
  if (!rest.empty() && IsDigit(rest[0])) {
    if (!ReadNumber(rest, pos, 3, mass)) return false;
    e = SymbolAt(rest.substr(pos), len);
    pos += len;
  } else if (spelled) {
    e = SymbolAt(rest, len);
    pos = len;
    if (pos < rest.size() && rest[pos] == '_') ++pos;
    if (!e || !ReadNumber(rest, pos, 3, mass)) return false;
  }
  if (!e) return false;
  const auto suffix = Suffix(rest.substr(pos));
  if (!suffix) return false;
  isotope = IsotopeText(*e, mass);
  name = "d" + isotope + *suffix;
  return true;
}

struct Volatile {
  std::string_view key, name, what;
};
// Keys without blanks, dots, "_" and "-" except where the sign is the name (H2O-).
constexpr std::array<Volatile, 20> kVolatiles = {{
    {"LOI", "LOI", "loss on ignition"},
    {"PF", "LOI", "loss on ignition (perte au feu)"},
    {"H2O", "H2O", "water"},
    {"H2O+", "H2O+", "structural water (H2O+)"},
    {"H2OP", "H2O+", "structural water (H2O+)"},
    {"H2OPLUS", "H2O+", "structural water (H2O+)"},
    {"H2O(+)", "H2O+", "structural water (H2O+)"},
    {"H2O-", "H2O-", "moisture (H2O-)"},
    {"H2OM", "H2O-", "moisture (H2O-)"},
    {"H2OMINUS", "H2O-", "moisture (H2O-)"},
    {"H2O(-)", "H2O-", "moisture (H2O-)"},
    {"H2OT", "H2OT", "total water"},
    {"H2O(T)", "H2OT", "total water"},
    {"H2O*", "H2OT", "total water"},
    {"H2OTOT", "H2OT", "total water"},
    {"H2OTOTAL", "H2OT", "total water"},
    {"CH4", "CH4", "methane"},
    {"VOLATILES", "VOLATILES", "volatiles"},
    {"H2OC", "H2OC", "water in the glass"},
    {"H2OMOL", "H2OMOL", "molecular water"},
}};

const Volatile* FindVolatile(std::string_view base) {
  std::string k;
  for (char c : base) {
    if (!IsBlank(c) && c != '.' && c != '_') k += UpperAZ(c);
  }
  for (const Volatile& v : kVolatiles) {
    if (k == v.key) return &v;
  }
  return nullptr;
}

bool IsAlkali(const ElementData& e) {
  for (int z : {1, 3, 11, 19, 37, 55, 87}) if (e.number == z) return true;
  return false;
}
bool IsNobleGas(const ElementData& e) {
  for (int z : {2, 10, 18, 36, 54, 86}) if (e.number == z) return true;
  return false;
}
bool IsMajorElement(const ElementData& e) {
  for (int z : {14, 22, 13, 26, 25, 12, 20, 11, 19, 15}) if (e.number == z) return true;
  return false;
}
bool IsPreciousMetal(const ElementData& e) {
  for (int z : {44, 45, 46, 76, 77, 78, 79}) if (e.number == z) return true;
  return false;
}

std::string OxideName(const ElementData& e, int cations, int oxygens, bool total) {
  std::string n(e.symbol);
  if (cations > 1) n += std::to_string(cations);
  n += 'O';
  if (oxygens > 1) n += std::to_string(oxygens);
  // CO, HO, PO would read as cobalt, holmium, polonium: the 1 keeps the formula.
  if (cations == 1 && oxygens == 1 && n.size() == 2 && FindElementSymbol(n)) n += '1';
  if (total) n += 'T';
  return n;
}

std::string FactorText(double f) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

double ToUsual(ColumnKind kind, ColumnUnit unit) {
  const bool mass = kind == ColumnKind::oxide || kind == ColumnKind::volatiles;  // to wt %
  switch (unit) {
    case ColumnUnit::none: return 1;
    case ColumnUnit::weightPercent:
    case ColumnUnit::percent: return mass ? 1 : 1e4;
    case ColumnUnit::ppm: return mass ? 1e-4 : 1;
    case ColumnUnit::ppb: return mass ? 1e-7 : 1e-3;
    case ColumnUnit::ppt: return mass ? 1e-10 : 1e-6;
    case ColumnUnit::other: return 0;
  }
  return 0;
}

// ", in ppm as written", ", given in wt%: x 10000 to ppm", ", no unit written: read as wt%".
std::string UnitClause(const ColumnReading& r) {
  const bool mass = r.kind == ColumnKind::oxide || r.kind == ColumnKind::volatiles;
  const char* usual = mass ? "wt%" : "ppm";
  if (!r.unitStated) return std::string(", no unit written: read as ") + usual;
  const std::string word = ColumnUnitWord(r);
  if (r.toUsualUnit == 0) return ", in " + word + ", which cannot be read as " + usual + ": not converted unless a factor is given";
  if (r.toUsualUnit == 1) return ", in " + word + " as written";
  return ", given in " + word + ": x " + FactorText(r.toUsualUnit) + " to " + usual;
}

std::string MethodClause(const ColumnReading& r) {
  return r.method.empty() ? std::string() : "; method " + r.method + " noted";
}

void SetUnit(ColumnReading& r, const Parts& p) {
  r.unitStated = p.unit != ColumnUnit::none;
  r.unitText = p.unitText;
  if (r.unitStated) {
    r.unit = p.disagree ? ColumnUnit::other : p.unit;
  } else if (r.kind == ColumnKind::oxide || r.kind == ColumnKind::volatiles) {
    r.unit = ColumnUnit::weightPercent;
  } else if (r.kind == ColumnKind::element) {
    r.unit = ColumnUnit::ppm;
  } else {
    r.unit = ColumnUnit::none;
  }
  const bool converted = r.kind == ColumnKind::oxide || r.kind == ColumnKind::element || r.kind == ColumnKind::volatiles;
  r.toUsualUnit = converted && r.unitStated ? ToUsual(r.kind, r.unit) : 1;
}

}  // namespace

std::string ColumnUnitWord(const ColumnReading& r) {
  switch (r.unit) {
    case ColumnUnit::none: return "";
    case ColumnUnit::weightPercent: return "wt%";
    case ColumnUnit::ppm: return "ppm";
    case ColumnUnit::ppb: return "ppb";
    case ColumnUnit::ppt: return "ppt";
    case ColumnUnit::percent: return "%";
    case ColumnUnit::other: return r.unitText;
  }
  return "";
}

ColumnReading ReadColumnName(std::string_view text) {
  ColumnReading r;
  const std::string s = Normalize(text);
  Parts p = SplitName(s);
  r.method = p.method;
  std::string_view b = Trim(p.base);
  auto plain = [&](std::string why) {
    r.kind = ColumnKind::plain;
    r.name = std::string(b);
    SetUnit(r, p);
    r.why = std::move(why) + MethodClause(r);
    return r;
  };
  if (b.empty()) return plain("a column without a name: a plain column");

  if (const Volatile* v = FindVolatile(b)) {
    r.kind = ColumnKind::volatiles;
    r.name = std::string(v->name);
    SetUnit(r, p);
    r.why = std::string("a volatile, ") + std::string(v->what) + UnitClause(r) + MethodClause(r);
    return r;
  }

  std::string name, isotope;
  const ElementData* of = nullptr;
  if (ReadEpsilon(b, name, of)) {
    r.kind = ColumnKind::isotopeNotation;
    r.name = name;
    SetUnit(r, p);
    r.why = "the epsilon value of " + std::string(of->symbol) + ": no element, never converted" + MethodClause(r);
    return r;
  }
  if (ReadDelta(b, name, isotope)) {
    r.kind = ColumnKind::isotopeNotation;
    r.name = name;
    SetUnit(r, p);
    r.why = "the delta value of " + isotope + ": no element, never converted" + MethodClause(r);
    return r;
  }
  if (ReadIsotopeRatio(b, name)) {
    r.kind = ColumnKind::isotopeRatio;
    r.name = name;
    SetUnit(r, p);
    r.why = "the isotope ratio " + name + ": no element, never converted" + MethodClause(r);
    return r;
  }

  // An element symbol alone. Written CO in capitals with a unit of weight percent, it is
  // carbon monoxide (or a column no one can tell), never cobalt, which analyses give in
  // ppm: GEOROC writes carbon monoxide as CO1(WT%).
  const bool weightUnit = p.unit == ColumnUnit::weightPercent || p.unit == ColumnUnit::percent;
  if (const ElementData* e = b.size() <= 2 ? FindElementSymbol(b) : nullptr;
      e && !(b == "CO" && weightUnit)) {
    r.kind = ColumnKind::element;
    r.element = e;
    r.cations = 1;
    r.name = std::string(e->symbol);
    SetUnit(r, p);
    r.unusualUnit = r.unitStated && IsPreciousMetal(*e) && weightUnit;
    r.why = "the element " + r.name + UnitClause(r);
    if (e->number == 19) r.why += " (potassium, not K2O)";
    r.why += MethodClause(r);
    return r;
  }

  // An oxide formula, total iron marked at its end: FeOT, FeO*, FeOt, Fe2O3T, FEO TOTAL.
  std::optional<Formula> f = ParseOxide(b);
  bool total = false;
  if (!f) {
    std::string_view t = b;
    const std::size_t open = t.empty() || t.back() != ')' ? std::string_view::npos : t.rfind('(');
    if (!t.empty() && t.back() == '*') {
      t.remove_suffix(1);
    } else if (open != std::string_view::npos && IsTotalMark(t.substr(open + 1, t.size() - open - 2))) {
      t = t.substr(0, open);  // FEO(T), Fe2O3 (tot)
    } else {
      std::size_t cut = 0;
      for (std::string_view tail : {"TOTAL", "TOT", "T"}) {
        if (t.size() > tail.size() && EqualsIgnoreCaseAZ(t.substr(t.size() - tail.size()), tail)) {
          cut = tail.size();
          break;
        }
      }
      t.remove_suffix(cut);
      if (cut == 0) t = {};
    }
    while (!t.empty() && (IsBlank(t.back()) || t.back() == '_' || t.back() == '-')) t.remove_suffix(1);
    if (!t.empty() && t.size() < b.size()) {
      f = ParseOxide(t);
      if (f && f->element->number != 26) f.reset();  // only iron is given as a total
      total = f.has_value();
    }
  }
  if (f) {
    const ElementData& e = *f->element;
    const bool carbonMonoxide = e.number == 6 && f->cations == 1 && f->oxygens == 1;
    if (e.number == 1 && f->cations == 2 && f->oxygens == 1 && !total) {
      r.kind = ColumnKind::volatiles;  // H2O written with its 1: water all the same
      r.name = "H2O";
      SetUnit(r, p);
      r.why = "a volatile, water" + UnitClause(r) + MethodClause(r);
      return r;
    }
    if (IsAlkali(e) && !(f->cations == 2 && f->oxygens == 1))
      return plain(std::string(b) + " is no formula of " + std::string(e.symbol) + " (" + std::string(e.symbol) +
                   "2O is): a plain column, never converted");
    if (IsNobleGas(e) || e.number == 8) return plain(std::string(b) + " names no oxide: a plain column");
    r.kind = ColumnKind::oxide;
    r.element = &e;
    r.cations = static_cast<std::uint8_t>(f->cations);
    r.oxygens = static_cast<std::uint8_t>(f->oxygens);
    r.totalIron = total;
    r.name = OxideName(e, f->cations, f->oxygens, total);
    SetUnit(r, p);
    const bool smallUnit = p.unit == ColumnUnit::ppb || p.unit == ColumnUnit::ppt;
    r.unusualUnit = carbonMonoxide || (smallUnit && IsMajorElement(e));
    if (carbonMonoxide) {
      r.why = std::string(b) + (r.unitStated ? " in " + ColumnUnitWord(r) : std::string()) +
              ": carbon monoxide, not cobalt (cobalt is Co, in ppm)" + MethodClause(r);
    } else if (total) {
      r.why = "total iron as " + OxideName(e, f->cations, f->oxygens, false) + UnitClause(r) + MethodClause(r);
    } else {
      r.why = "the oxide " + r.name + " of " + std::string(e.symbol) + UnitClause(r) + MethodClause(r);
    }
    return r;
  }

  // An element measured on one of its isotopes: MO95(PPM), Pb208 ppb. Without a unit of
  // concentration such a name is no concentration (B_11 may be a boron isotope value).
  int mass = 0;
  if (const ElementData* e = IsotopeOfElement(b, mass)) {
    const bool concentration = p.unit != ColumnUnit::none && p.unit != ColumnUnit::other;
    // A count below the atomic number is no mass number: CL2(WT%) is chlorine as Cl2.
    if (mass < e->number && concentration && !IsDigit(b[0])) {
      r.kind = ColumnKind::element;
      r.element = e;
      r.cations = static_cast<std::uint8_t>(mass);
      r.name = std::string(e->symbol);
      SetUnit(r, p);
      r.why = "the element " + r.name + " (written " + std::string(b) + ")" + UnitClause(r) + MethodClause(r);
      return r;
    }
    if (concentration && mass >= e->number && mass <= 3 * e->number + 4) {
      r.kind = ColumnKind::element;
      r.element = e;
      r.cations = 1;
      // Written with its unit, so that the name reads again as a concentration.
      r.name = std::string(e->symbol) + std::to_string(mass) + "(ppm)";
      SetUnit(r, p);
      r.why = "the element " + std::string(e->symbol) + " measured as " + IsotopeText(*e, mass) + UnitClause(r) +
              MethodClause(r);
      return r;
    }
    if (mass >= e->number && mass <= 3 * e->number + 4)
      return plain(std::string(b) + " names the isotope " + IsotopeText(*e, mass) +
                   " without a unit of concentration: a plain column, never an element");
  }
  return plain(std::string(b) + " names no element, oxide or isotope: a plain column, never an element");
}

}  // namespace geo
