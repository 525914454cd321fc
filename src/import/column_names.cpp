/*
 * Takes the header names of an outside table apart and decides what each column is. SplitUnit
 * peels units, method notes and total marks off the end of a header and leaves a base name.
 * KindOfName and the ranking functions judge that base, and kind and unit together give UnitFactor
 * the number that brings oxides to wt% and elements to ppm. The rest shapes names for the data
 * file and recognises cells that stand for a missing value. Nothing is kept between calls except
 * constant tables.
 */
#include "import/column_names.h"

#include <array>
#include <vector>

#include "chem/elements.h"
#include "base/text_utils.h"

namespace geo {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Returns a view into s without copying, so the text behind s has to outlive the result.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Upper case with blanks and dots taken out: "wt. %" is WT%, "µg / g" is µG/G.
std::string UnitKey(std::string_view s) {
  std::string k;
  for (char c : s) {
    if (c != ' ' && c != '.') k += UpperAZ(c);
  }
  return k;
}

// The unit a text names, or none when it names no unit.
HeaderUnit UnitOf(std::string_view text) {
  const std::string k = UnitKey(text);
  // The exact lists come before the search for "%" and "/" further down, which would call WT% or
  // UG/G unreadable.
  static const std::array<std::string_view, 7> kWt = {"WT%", "%", "WEIGHT%", "MASS%", "PCT", "WTPCT", "%M/M"};
  static const std::array<std::string_view, 6> kPpm = {"PPM", "\xB5G/G", "UG/G", "MG/KG", "G/T", "\xB5GG"};
  static const std::array<std::string_view, 5> kPpb = {"PPB", "NG/G", "UG/KG", "\xB5G/KG", "MG/T"};
  for (auto u : kWt) if (k == u) return HeaderUnit::wtPercent;
  for (auto u : kPpm) if (k == u) return HeaderUnit::ppm;
  for (auto u : kPpb) if (k == u) return HeaderUnit::ppb;
  // Units that say what a column holds but that the program cannot convert from.
  static const std::array<std::string_view, 13> kOther = {
      "MOL%", "MOL", "AT%", "ATOM%", "PPT", "PG/G", "CPS", "PERMIL", "\x89", "MMOL/KG", "MOL/KG", "VOL%", "NORM"};
  for (auto u : kOther) if (k == u) return HeaderUnit::unreadable;
  // A text with one of these signs is taken for a unit that the lists do not know. Calling it none
  // would let its values pass with factor 1.
  if (k.find('%') != std::string::npos || k.find('/') != std::string::npos || k.find('\x89') != std::string::npos)
    return HeaderUnit::unreadable;
  return HeaderUnit::none;
}

bool IsTotalMark(std::string_view s) {
  const std::string k = UnitKey(s);
  return k == "T" || k == "TOT" || k == "TOTAL";
}

// Where the group that closes at the last character opens, or npos.
std::size_t OpeningOf(std::string_view t, char open, char close) {
  // Counts from the end so that nested groups are taken whole: for "A (B (C))" it returns the
  // place of the first parenthesis. The text has to end with close.
  int depth = 0;
  for (std::size_t i = t.size(); i-- > 0;) {
    if (t[i] == close) ++depth;
    if (t[i] == open && --depth == 0) return i;
  }
  return std::string_view::npos;
}

void SetUnit(SplitName& s, HeaderUnit unit, std::string_view text) {
  // Once two units disagree the result stays unreadable, whatever follows: ppb, wt%, then wt%
  // again does not become wt%.
  if (s.unit != HeaderUnit::none && s.unit != unit) {
    s.unit = HeaderUnit::unreadable;  // two units that disagree
  } else {
    s.unit = unit;
  }
  // Units are peeled from the right, so a newly found text goes in front: "Rb ppm (ppb)" gives
  // "ppm ppb".
  s.unitText = s.unitText.empty() ? std::string(text) : std::string(text) + " " + s.unitText;
}

std::string Upper(std::string_view s) { return UpperAZ(s); }

// A name with "*" or a total mark at its end reads as the same name ending in T.
std::string Canonical(std::string_view base) {
  std::string u = Upper(Trim(base));
  if (!u.empty() && u.back() == '*') u.back() = 'T';
  for (std::string_view tail : {"TOTAL", "TOT"}) {
    // At least three characters must stand before the tail, so a column named TOTAL keeps its
    // name, while FE2O3TOT becomes FE2O3T.
    if (u.size() > tail.size() + 2 && std::string_view(u).ends_with(tail) &&
        u.find('O') != std::string::npos)
      u.replace(u.size() - tail.size(), tail.size(), "T");
  }
  return u;
}

bool IsSymbol(std::string_view s) {
  if (s.empty() || s.size() > 2 || !IsLetter(s[0]) || (s.size() == 2 && !IsLetter(s[1]))) return false;
  return FindElement(s) > 0;
}

// Symbol, optional digit, O, optional digit, optional T: SIO2, AL2O3, FEO, FE2O3T, FEOT.
bool IsOxideFormula(std::string_view u) {
  // Two letters are tried before one. K2O fails with K2, which is no symbol, and fits with K, the
  // digit and O. The whole text must be used up, so a longer word that begins like an oxide is
  // refused.
  for (std::size_t n : {2u, 1u}) {
    if (u.size() <= n || !IsSymbol(u.substr(0, n))) continue;
    std::size_t i = n;
    if (i < u.size() && IsDigit(u[i])) ++i;
    if (i >= u.size() || u[i] != 'O') continue;
    ++i;
    if (i < u.size() && IsDigit(u[i])) ++i;
    if (i < u.size() && u[i] == 'T') ++i;
    if (i == u.size()) return true;
  }
  return false;
}

}  // namespace

// Works from the end inwards, one group a turn. "SiO2 (wt%) [XRF]" first loses [XRF], which is no
// unit and goes to method, then (wt%), which sets the unit, and leaves SiO2 as the base.
SplitName SplitUnit(std::string_view header) {
  SplitName s;
  std::string t(Trim(header));
  for (;;) {
    const std::string_view v(t);
    if (v.ends_with("]")) {
      const std::size_t open = OpeningOf(v, '[', ']');
      // A group without an opening, or one that is the whole name, is left in place; cutting it
      // would leave no base.
      if (open == std::string_view::npos || open == 0) break;
      const std::string_view inside = Trim(v.substr(open + 1, v.size() - open - 2));
      const HeaderUnit unit = UnitOf(inside);
      if (unit != HeaderUnit::none) {
        SetUnit(s, unit, inside);
      } else {
        s.method = s.method.empty() ? std::string(inside) : std::string(inside) + " " + s.method;
      }
      // v and inside look into the text of t, so a new string is built before t is replaced, and
      // neither is used after it.
      t = std::string(Trim(v.substr(0, open)));
    } else if (v.ends_with(")")) {
      const std::size_t open = OpeningOf(v, '(', ')');
      if (open == std::string_view::npos || open == 0) break;
      const std::string_view inside = Trim(v.substr(open + 1, v.size() - open - 2));
      const std::string before(Trim(v.substr(0, open)));
      if (IsTotalMark(inside)) {
        // The mark becomes part of the name and the loop goes on: "Fe2O3 (T)" gives Fe2O3T, which
        // MajorRank keeps apart from Fe2O3.
        t = before + "T";
        continue;
      }
      const HeaderUnit unit = UnitOf(inside);
      // Parentheses that hold no unit are part of the name: LATITUDE (MIN.) and
      // LATITUDE (MAX.) are two columns.
      if (unit == HeaderUnit::none) break;
      SetUnit(s, unit, inside);
      t = before;
    } else {
      break;
    }
  }
  // A unit as the last word: Rb_ppm, SiO2 wt%.
  const std::size_t cut = t.find_last_of("_ ");
  // For Rb_ppm the cut is at 2, ppm is the unit and Rb the base. A name such as _ppm has its cut
  // at 0 and stays whole.
  if (cut != std::string::npos && cut > 0) {
    const std::string_view word = std::string_view(t).substr(cut + 1);
    const HeaderUnit unit = UnitOf(word);
    if (unit != HeaderUnit::none && !word.empty()) {
      SetUnit(s, unit, word);
      t = std::string(Trim(std::string_view(t).substr(0, cut)));
    }
  }
  s.base = t;
  return s;
}

ChemicalKind KindOfName(std::string_view base) {
  const std::string u = Canonical(base);
  static const std::array<std::string_view, 9> kVolatiles = {"LOI", "PF", "H2O", "H2O+", "H2O-",
                                                             "H2OP", "H2OM", "H2OT", "CO2"};
  // Tested first because names such as LOI, PF and H2O+ fit neither the symbol nor the formula
  // test.
  for (auto v : kVolatiles) if (u == v) return ChemicalKind::oxide;
  // Symbols go before formulas: CO also has the pattern of an oxide, and this order makes it
  // cobalt.
  if (IsSymbol(u)) return ChemicalKind::element;
  if (IsOxideFormula(u)) return ChemicalKind::oxide;
  return ChemicalKind::other;
}

double UnitFactor(ChemicalKind kind, HeaderUnit unit) {
  if (kind == ChemicalKind::other) return 1.0;
  // The 0 marks values that cannot be converted and is not meant as a multiplier. Names of no
  // chemical kind have already left with 1, whatever their unit.
  if (unit == HeaderUnit::unreadable) return 0.0;
  if (kind == ChemicalKind::oxide) {
    switch (unit) {
      // 1 wt% is 10000 ppm, so 250 ppm of an oxide is 0.025 wt%. A header without a unit falls to
      // the default and is taken as wt% already.
      case HeaderUnit::ppm: return 1e-4;
      case HeaderUnit::ppb: return 1e-7;
      default: return 1.0;
    }
  }
  switch (unit) {
    // For elements the target is ppm: 0.05 wt% becomes 500, and no unit counts as ppm.
    case HeaderUnit::wtPercent: return 1e4;
    case HeaderUnit::ppb: return 1e-3;
    default: return 1.0;
  }
}

std::string UnitWord(HeaderUnit unit, std::string_view written) {
  switch (unit) {
    case HeaderUnit::wtPercent: return "wt%";
    case HeaderUnit::ppm: return "ppm";
    case HeaderUnit::ppb: return "ppb";
    default: return std::string(written);
  }
}

int MajorRank(std::string_view base) {
  // The row number is the rank, so moving a row changes the order. Names in one row share a rank:
  // LOI and PF are both 15.
  static const std::vector<std::vector<std::string_view>> kMajors = {
      {"SIO2"}, {"TIO2"}, {"AL2O3"}, {"FE2O3"}, {"FE2O3T"}, {"FEO"}, {"FEOT"}, {"MNO"},
      {"MGO"}, {"CAO"}, {"NA2O"}, {"K2O"}, {"P2O5"},
      {"H2O", "H2OT", "H2O+", "H2O-", "H2OP", "H2OM"}, {"CO2"}, {"LOI", "PF"}};
  const std::string u = Canonical(base);
  for (std::size_t r = 0; r < kMajors.size(); ++r) {
    for (auto name : kMajors[r]) if (u == name) return static_cast<int>(r);
  }
  return -1;
}

// Compares letters and digits alone, and the whole name: "Sample_Name" and "sample name" both give
// 0, "Sample type" gives -1.
int SampleNameRank(std::string_view base) {
  std::string k;
  for (char c : base) {
    if (IsLetter(c) || IsDigit(c)) k += UpperAZ(c);
  }
  static const std::array<std::string_view, 4> kNames = {"SAMPLENAME", "SAMPLEID", "SAMPLE", "NAME"};
  for (std::size_t r = 0; r < kNames.size(); ++r) {
    if (k == kNames[r]) return static_cast<int>(r);
  }
  return -1;
}

// Leading dots and underscores are taken off because in a data file's header they would mark the
// column as a FIELD.
std::string ElementColumnName(std::string_view base) {
  while (!base.empty() && (base.front() == '.' || base.front() == '_')) base.remove_prefix(1);
  return base.empty() ? std::string("X") : std::string(base);
}

std::string FieldColumnName(std::string_view base) {
  while (!base.empty() && (base.front() == '.' || base.front() == '_' || IsBlank(base.front()))) base.remove_prefix(1);
  std::string joined;
  for (char c : base) {
    if (IsBlank(c)) {
      // A run of blanks gives a single underscore, and none is added after one that is already
      // there.
      if (!joined.empty() && joined.back() != '_') joined += '_';
    } else {
      joined += c;
    }
  }
  while (!joined.empty() && joined.back() == '_') joined.pop_back();
  if (joined.empty()) return "F";
  if (joined.size() <= kTextWidth) return joined;
  const std::size_t word = joined.find_first_of("_-/");
  // A name that is too long is cut at its first separator, unless fewer than two characters would
  // remain: Rock_type becomes Rock, but X_coordinate is cut at the full width.
  if (word != std::string::npos && word >= 2) return joined.substr(0, std::min(word, kTextWidth));
  return joined.substr(0, kTextWidth);
}

bool IsMissingMarker(std::string_view cell) {
  cell = Trim(cell);
  if (cell.empty()) return false;
  if (cell[0] == '<' || cell[0] == '>') return true;
  // This bound also protects buf, which has 12 places: the two have to change together.
  if (cell.size() > 12) return false;  // longer than any of the words below with its dots
  // Every word below begins with n, b or l: a text that begins with another letter is none.
  const char f = LowerAZ(cell[0]);
  if (IsLetter(cell[0]) && f != 'n' && f != 'b' && f != 'l') return false;
  // Stays true while the cell holds nothing but hyphens or the en and em dashes of Windows-1252.
  bool dashes = true;
  char buf[12];
  std::size_t n = 0;
  for (char c : cell) {
    if (c != '-' && c != '\x96' && c != '\x97') dashes = false;
    // A digit rules out a marker, so -5 stays a value. Other signs are passed over, which makes
    // n.d. and n/a read as nd and na.
    if (IsDigit(c)) return false;
    if (IsLetter(c)) buf[n++] = LowerAZ(c);
  }
  const std::string_view key(buf, n);
  if (dashes) return true;
  static const std::array<std::string_view, 12> kWords = {"nd", "na", "bdl", "bd", "bld", "null",
                                                          "nan", "none", "lod", "nm", "ns", "nr"};
  for (auto w : kWords) if (key == w) return true;
  return false;
}

}  // namespace geo
