/*
 * Turns text into runs with lowered and raised parts, and builds axis titles as plain strings.
 * ChemicalRuns cuts its text at the "_" and "^" marks and hands the stretches between them to
 * AddChemical, which picks out words and asks ReadFormula whether they are formulae; the results
 * gather in one RunBuilder. UnitOfColumn uses the same ReadFormula to choose a unit from a column
 * name. The title functions return strings without runs, and nothing is kept between calls.
 */
#include "render/pub_text.h"

#include <cmath>

#include "base/text_utils.h"
#include "chem/elements.h"

namespace geo {

namespace {

enum class Place : std::uint8_t { normal, lowered, raised };

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetterOrDigit(char c) { return IsUpper(c) || IsLower(c) || IsDigit(c); }

// Neighbouring pieces of equal size and rise join into one run: at size 10, "Si", "O" and a
// lowered "2" become "SiO" at 10 and "2" at 7 with rise -2. The exact comparison of doubles works
// because both sides come from the same expressions on the same size_.
class RunBuilder {
 public:
  explicit RunBuilder(double size) : size_(size) {}
  void Add(std::string_view text, Place place) {
    if (text.empty()) return;
    const double size = place == Place::normal ? size_ : size_ * kIndexScale;
    const double rise = place == Place::normal   ? 0
                        : place == Place::lowered ? -kSubscriptDrop * size_
                                                  : kSuperscriptRise * size_;
    if (!runs_.empty() && runs_.back().sizePoints == size && runs_.back().risePoints == rise) {
      runs_.back().text.append(text);
      return;
    }
    runs_.push_back({std::string(text), size, rise});
  }
  // Moves the runs out, so it comes last, after the final Add.
  std::vector<TextRun> Take() { return std::move(runs_); }

 private:
  double size_;
  std::vector<TextRun> runs_;
};

bool IsElement(std::string_view symbol) {
  // The table keeps one-letter symbols with a "." in place of their second letter.
  const std::string code = symbol.size() == 1 ? std::string(symbol) + "." : std::string(symbol);
  return FindElement(code) != 0;
}

// The pieces of a formula: element symbols and parentheses as they are, the digits that
// follow them lowered, and a total-iron suffix raised as T.
struct FormulaPiece {
  // A view into the word read, or the literal "T", so a piece must not outlive the text behind it.
  std::string_view text;
  Place place = Place::normal;
};

// Reads word as a formula; false when it is none (then pieces is left unspecified).
bool ReadFormula(std::string_view word, std::vector<FormulaPiece>& pieces) {
  pieces.clear();
  std::size_t i = 0;
  int depth = 0;
  // Set after a symbol or ")" and cleared after digits or "(", so a digit that opens the word or a
  // group rejects the word.
  bool afterSymbol = false;  // digits here are an index
  // Compares all that lies before and after the position, so the suffix must end the word and the
  // base must be the whole of the rest: "FeOt" passes, "MgFeOt" does not.
  const auto totalIron = [&](std::size_t at) {
    const std::string_view base = word.substr(0, at);
    const std::string_view rest = word.substr(at);
    return (base == "FeO" || base == "Fe2O3") && (rest == "t" || rest == "T" || rest == "*" || rest == "tot");
  };
  while (i < word.size()) {
    const char c = word[i];
    if (IsUpper(c)) {
      std::size_t n = 1;
      // Two letters win over one when the table knows the pair. In "FeOt" the pair "Ot" is no
      // symbol, so O stands alone and "t" is left for the total-iron test.
      if (i + 1 < word.size() && IsLower(word[i + 1]) && IsElement(word.substr(i, 2))) n = 2;
      if (!IsElement(word.substr(i, n))) {
        // A capital T enters this branch and not the last one, so the suffix is tested here too.
        // Neither base holds a parenthesis, so depth is 0 here.
        if (totalIron(i)) {
          pieces.push_back({"T", Place::raised});
          return true;
        }
        return false;
      }
      pieces.push_back({word.substr(i, n), Place::normal});
      i += n;
      afterSymbol = true;
    } else if (IsDigit(c) && afterSymbol) {
      std::size_t n = 0;
      while (i + n < word.size() && IsDigit(word[i + n])) ++n;
      pieces.push_back({word.substr(i, n), Place::lowered});
      i += n;
      afterSymbol = false;
    } else if (c == '(') {
      ++depth;
      pieces.push_back({word.substr(i, 1), Place::normal});
      ++i;
      afterSymbol = false;
    } else if (c == ')' && depth > 0) {
      --depth;
      pieces.push_back({word.substr(i, 1), Place::normal});
      ++i;
      // A closed group takes an index as a symbol does: the last 2 of "Ca3(PO4)2".
      afterSymbol = true;
    } else if (totalIron(i)) {
      pieces.push_back({"T", Place::raised});
      return depth == 0;
    } else {
      return false;
    }
  }
  return depth == 0 && !pieces.empty();
}

// Plain text with its formulae typeset.
void AddChemical(RunBuilder& out, std::string_view text) {
  std::vector<FormulaPiece> pieces;
  std::size_t i = 0;
  while (i < text.size()) {
    // A formula starts with a capital that no letter or digit precedes.
    const bool start = IsUpper(text[i]) && (i == 0 || !IsLetterOrDigit(text[i - 1]));
    if (start) {
      std::size_t end = i;
      while (end < text.size() && (IsLetterOrDigit(text[end]) || text[end] == '(' || text[end] == ')')) ++end;
      if (end < text.size() && text[end] == '*') ++end;
      // A parenthesis that closes what the word did not open belongs to the text around.
      std::string_view word = text.substr(i, end - i);
      // In "(MgO)" the word starts at M and is scanned as "MgO)". Depth falls below 0 at index 3,
      // so MgO is read and the ")" goes out as plain text. The group in "Ca3(PO4)2" balances and
      // stays whole.
      int depth = 0;
      std::size_t keep = word.size();
      for (std::size_t k = 0; k < word.size(); ++k) {
        if (word[k] == '(') ++depth;
        if (word[k] == ')' && --depth < 0) {
          keep = k;
          break;
        }
      }
      word = word.substr(0, keep);
      if (ReadFormula(word, pieces)) {
        for (const FormulaPiece& p : pieces) out.Add(p.text, p.place);
        i += word.size();
        continue;
      }
      // A failed ReadFormula may leave some pieces behind, so the word itself is added, unchanged.
      out.Add(word, Place::normal);
      i += word.size();
      continue;
    }
    // Starting at i + 1 consumes at least one character, so the outer loop moves on, and keeps
    // text[end - 1] in range.
    std::size_t end = i + 1;
    while (end < text.size() && !(IsUpper(text[end]) && !IsLetterOrDigit(text[end - 1]))) ++end;
    out.Add(text.substr(i, end - i), Place::normal);
    i = end;
  }
}

std::string Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// The size of the factor without its sign, which Side writes. A text that begins with a point gets
// a zero: ".5" becomes "0.5".
std::string FactorText(double f) {
  std::string t = FormatGeneral5(std::fabs(f));
  if (!t.empty() && t[0] == '.') t.insert(0, 1, '0');
  return t;
}

// A leading minus is written tight and later ones with blanks: factors -1 and -1 on CaO and K2O
// give "-CaO - K2O". Brackets appear for two terms or more.
std::string Side(const std::vector<TitleTerm>& terms, bool bracketed) {
  std::string out;
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const TitleTerm& t = terms[i];
    if (i > 0) out += t.factor < 0 ? " - " : " + ";
    else if (t.factor < 0) out += "-";
    if (std::fabs(t.factor) != 1) out += FactorText(t.factor) + " ";
    out += t.name;
  }
  if (bracketed && terms.size() > 1) return "(" + out + ")";
  return out;
}

}  // namespace

std::vector<TextRun> ChemicalRuns(std::string_view text, double sizePoints) {
  RunBuilder out(sizePoints);
  std::size_t i = 0;
  // Start of the text not yet passed on; it is flushed before each mark and once after the loop.
  std::size_t plainStart = 0;
  while (i < text.size()) {
    const char c = text[i];
    // A mark that ends the text has nothing to lower or raise and stays as a plain character.
    if ((c == '_' || c == '^') && i + 1 < text.size()) {
      AddChemical(out, text.substr(plainStart, i - plainStart));
      const Place place = c == '_' ? Place::lowered : Place::raised;
      if (text[i + 1] == '{') {
        const std::size_t close = text.find('}', i + 2);
        // Without a closing brace the rest of the text is lowered or raised.
        const std::size_t end = close == std::string_view::npos ? text.size() : close;
        out.Add(text.substr(i + 2, end - i - 2), place);
        i = close == std::string_view::npos ? text.size() : close + 1;
      } else {
        out.Add(text.substr(i + 1, 1), place);
        i += 2;
      }
      // The next stretch is read afresh, so in "^{87}Sr" the "Sr" counts as the start of a word
      // although a digit comes before it.
      plainStart = i;
      continue;
    }
    ++i;
  }
  AddChemical(out, text.substr(plainStart));
  return out.Take();
}

std::vector<TextRun> PlainRuns(std::string_view text, double sizePoints) {
  if (text.empty()) return {};
  return {TextRun{std::string(text), sizePoints, 0}};
}

std::vector<TextRun> PowerOfTenRuns(int exponent, double sizePoints) {
  RunBuilder out(sizePoints);
  out.Add("10", Place::normal);
  out.Add(std::to_string(exponent), Place::raised);
  return out.Take();
}

std::string RunsText(const std::vector<TextRun>& runs) {
  std::string out;
  for (const TextRun& r : runs) out += r.text;
  return out;
}

TitleUnit UnitOfColumn(std::string_view name) {
  while (!name.empty() && name.back() == '.') name.remove_suffix(1);
  // "SiO2" gives two symbols with oxygen, so weight percent; "Rb" gives one without, so ppm; "O"
  // alone and "CaF2" get no unit.
  std::vector<FormulaPiece> pieces;
  if (name.empty() || !ReadFormula(name, pieces)) return TitleUnit::none;
  int symbols = 0;
  bool oxygen = false;
  for (const FormulaPiece& p : pieces) {
    // Skips indices and the raised T by their place, so "FeOt" counts as Fe and O.
    if (p.place != Place::normal || p.text == "(" || p.text == ")") continue;
    ++symbols;
    if (p.text == "O") oxygen = true;
  }
  if (symbols == 1 && !oxygen) return TitleUnit::ppm;
  if (oxygen && symbols >= 2) return TitleUnit::weightPercent;
  return TitleUnit::none;
}

std::string AxisTitleText(const std::vector<TitleTerm>& numerator, const std::vector<TitleTerm>& denominator,
                          TitleUnit unit) {
  std::string title;
  if (denominator.empty()) {
    title = Side(numerator, false);
  } else {
    title = Side(numerator, true) + "/" + Side(denominator, true);
  }
  switch (unit) {
    case TitleUnit::none: break;
    case TitleUnit::weightPercent:
      if (denominator.empty()) title += " (wt %)";
      break;
    case TitleUnit::ppm:
      if (denominator.empty()) title += " (ppm)";
      break;
    // Unlike the two units above, these are also written after a ratio: "Zr/Ti (molar)".
    case TitleUnit::atoms: title += " (atom proportions)"; break;
    case TitleUnit::molar: title += " (molar)"; break;
  }
  return title;
}

std::string SpiderTitleText(std::string_view normalisation) {
  std::string reference(normalisation);
  std::string source;
  // The source is cut off before the comma is looked for, so a comma inside the source does no
  // harm. open + 1 skips the blank and keeps the parenthesis.
  const std::size_t open = reference.rfind(" (");
  if (open != std::string::npos && !reference.empty() && reference.back() == ')') {
    source = reference.substr(open + 1);
    reference.erase(open);
  }
  // The qualifier after a comma names the elements the set gives ("REE"), not what the
  // samples are divided by.
  const std::size_t comma = reference.find(',');
  if (comma != std::string::npos) reference.erase(comma);
  // Trimmed first, because the word test below counts blanks.
  reference = Trimmed(reference);
  // "Chondrite CI": a name followed by its abbreviation reads "CI chondrite".
  const std::size_t blank = reference.find(' ');
  // Applies to exactly two words, the second of two or more capitals or digits: "Chondrite CI"
  // becomes "CI Chondrite", and the loop below makes it "CI chondrite". "Primitive mantle" keeps
  // its order.
  if (blank != std::string::npos && reference.find(' ', blank + 1) == std::string::npos) {
    const std::string last = reference.substr(blank + 1);
    bool capitals = last.size() >= 2;
    for (char c : last) capitals = capitals && (IsUpper(c) || IsDigit(c));
    if (capitals) reference = last + " " + reference.substr(0, blank);
  }
  // A common noun takes a small letter after "Sample /" (Chondrite, Primitive); an
  // abbreviation (CI, N-MORB, OIB) keeps its capitals.
  for (std::size_t w = 0; w < reference.size();) {
    std::size_t end = w;
    while (end < reference.size() && reference[end] != ' ') ++end;
    // At least two characters, a capital and then small letters throughout. An empty word between
    // two blanks fails at IsUpper.
    bool common = IsUpper(reference[w]) && end - w >= 2;
    for (std::size_t k = w + 1; k < end; ++k) common = common && IsLower(reference[k]);
    if (common) reference[w] = static_cast<char>(reference[w] - 'A' + 'a');
    w = end + 1;
  }
  std::string title = "Sample / " + reference;
  if (!source.empty()) title += " " + source;
  return title;
}

}  // namespace geo
