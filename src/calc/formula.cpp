/*
 * Compiles a formula text into steps in postfix order and runs them for the samples of a data set.
 * Parse lets FormulaParser descend through the text by precedence; operands are emitted before
 * their operator, and the columns read go into a list of references. RunFormula then resolves the
 * references to columns, with a factor for normalised and molar readings, and hands every row to
 * EvaluateCells, which calls Evaluate with one number for each reference. The first problem found
 * stops the work, as a FormulaError or as the message of the calculation.
 */
#include "calc/formula.h"

#include <array>
#include <cmath>

#include "base/numbers.h"
#include "base/text_utils.h"
#include "calc/censoring.h"
#include "chem/column_reading.h"
#include "chem/periodic_table.h"

namespace geo::calc {

std::string FormulaError::Text() const {
  return position == 0 ? reason : "position " + std::to_string(position) + ": " + reason;
}

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) { return IsLetter(c) || IsDigitChar(c) || c == '_' || c == '.' || c == '#'; }

// Parentheses and function calls nested deeper than this are refused: no formula a
// petrologist writes comes near it, and the parser must not run out of stack on one.
constexpr int kMaxNesting = 64;

// A character as a message shows it.
std::string Shown(char c) {
  // The cast matters where char is signed: a byte of 0x80 or more would otherwise be negative and
  // count as a control character.
  if (static_cast<unsigned char>(c) < 0x20) return "a control character";
  return std::string("\"") + c + "\"";
}

constexpr std::string_view kValueExpected = "a number, a column name, a function or \"(\" expected";

}  // namespace

// Recursive descent, from the loosest binding to the tightest: Sum, Product, Unary, Power,
// Primary. Each of them starts at pos_, emits the steps of what it read and leaves pos_ behind it,
// so that the value of that part ends up on top of the stack. After a failure the formula is half
// filled and Parse drops it.
class FormulaParser {
 public:
  FormulaParser(std::string_view text, Formula& f) : s_(text), f_(f) {}

  bool Run(FormulaError& error) {
    Skip();
    if (pos_ >= s_.size()) return Fail(error, 0, "the formula is empty");
    if (!Sum(error)) return false;
    Skip();
    if (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (c == ')') return Fail(error, pos_, "\")\" without its \"(\"");
      // For "MgO CaO" the sum ends after MgO and the error is at position 5, the C.
      if (IsKnownStart(c)) return Fail(error, pos_, "an operator expected before " + Shown(c));
      return Fail(error, pos_, Shown(c) + " is no part of a formula");
    }
    return true;
  }

 private:
  using Op = Formula::Op;

  bool Fail(FormulaError& error, std::size_t at, std::string reason) {
    // Offsets count from 0 and positions from 1; 0 is kept for the empty formula, which has no
    // place to point at.
    error.position = at == 0 && reason == "the formula is empty" ? 0 : at + 1;
    error.reason = std::move(reason);
    return false;
  }
  void Skip() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
  }
  // Moves past blanks even when the answer is no, so after it pos_ is on the next character to
  // read.
  bool Peek(char c) {
    Skip();
    return pos_ < s_.size() && s_[pos_] == c;
  }
  static bool IsKnownStart(char c) { return IsLetter(c) || IsDigitChar(c) || c == '.' || c == '"' || c == '('; }

  // depth_ follows the stack as Evaluate will fill it, and its largest value becomes the formula's
  // depth_, the room Evaluate reserves: a + b * c is emitted as a b c * +, with a depth of 3.
  void Emit(Op op, double number = 0, std::uint32_t reference = 0) {
    f_.steps_.push_back({op, reference, number});
    // Operands push one value, operators take two and give one, functions keep one.
    if (op == Op::number || op == Op::reference) {
      if (++depth_ > f_.depth_) f_.depth_ = depth_;
    } else if (op != Op::negate && op != Op::sqrt && op != Op::log10 && op != Op::ln && op != Op::exp) {
      --depth_;
    }
  }

  bool Sum(FormulaError& error) {
    if (!Product(error)) return false;
    // The operator is emitted inside the loop, which groups from the left: 8 - 3 - 2 becomes 8 3 -
    // 2 -, or 3.
    while (Peek('+') || Peek('-')) {
      const Op op = s_[pos_++] == '+' ? Op::add : Op::subtract;
      if (!Product(error)) return false;
      Emit(op);
    }
    return true;
  }
  bool Product(FormulaError& error) {
    if (!Unary(error)) return false;
    while (Peek('*') || Peek('/')) {
      const Op op = s_[pos_++] == '*' ? Op::multiply : Op::divide;
      if (!Unary(error)) return false;
      Emit(op);
    }
    return true;
  }
  // A sign binds more loosely than a power, so -2^2 is -4.
  bool Unary(FormulaError& error) {
    if (Peek('-') || Peek('+')) {
      const bool minus = s_[pos_] == '-';
      // Signs count as nesting because each one is a further call of Unary.
      if (!Enter(error, pos_++)) return false;
      const bool ok = Unary(error);
      --nesting_;
      if (!ok) return false;
      if (minus) Emit(Op::negate);
      return true;
    }
    return Power(error);
  }
  bool Power(FormulaError& error) {
    if (!Primary(error)) return false;
    if (Peek('^')) {
      if (!Enter(error, pos_++)) return false;
      // Reading the exponent with Unary allows 2^-1 and groups from the right: 2^3^2 is 2^9 = 512.
      const bool ok = Unary(error);
      --nesting_;
      if (!ok) return false;
      Emit(Op::power);
    }
    return true;
  }
  // One level deeper at the character at.
  bool Enter(FormulaError& error, std::size_t at) {
    if (++nesting_ > kMaxNesting) return Fail(error, at, "the formula is nested too deeply");
    return true;
  }

  bool Primary(FormulaError& error) {
    Skip();
    if (pos_ >= s_.size()) return Fail(error, pos_, std::string(kValueExpected) + " at the end");
    const char c = s_[pos_];
    if (IsDigitChar(c) || c == '.') return Number(error);
    if (c == '(') {
      const std::size_t open = pos_++;
      if (!Enter(error, open)) return false;
      if (!Sum(error)) return false;
      --nesting_;
      if (!Peek(')')) return Fail(error, pos_, "\")\" expected to close the \"(\" of position " + std::to_string(open + 1));
      ++pos_;
      return true;
    }
    if (c == '"') return Quoted(error);
    if (IsLetter(c)) return Name(error);
    if (c == ')') return Fail(error, pos_, std::string(kValueExpected) + ", not \")\"");
    return Fail(error, pos_, Shown(c) + " is no part of a formula");
  }

  bool Number(FormulaError& error) {
    const std::size_t start = pos_;
    while (pos_ < s_.size() && IsDigitChar(s_[pos_])) ++pos_;
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      while (pos_ < s_.size() && IsDigitChar(s_[pos_])) ++pos_;
    }
    // An exponent only where digits follow: "2Er" is 2 times Er, "2e-3" a number.
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      std::size_t e = pos_ + 1;
      if (e < s_.size() && (s_[e] == '+' || s_[e] == '-')) ++e;
      if (e < s_.size() && IsDigitChar(s_[e])) {
        pos_ = e;
        while (pos_ < s_.size() && IsDigitChar(s_[pos_])) ++pos_;
      }
    }
    double v = 0;
    if (!ParseDecimalNumber(s_.substr(start, pos_ - start), v)) return Fail(error, start, "no number");
    Emit(Op::number, v);
    // A number before a term multiplies it, as the program's captions write "2 CaO".
    Skip();
    if (pos_ < s_.size() && (IsLetter(s_[pos_]) || s_[pos_] == '"' || s_[pos_] == '(')) {
      // Called before the multiplication is emitted, so the term takes its own exponent and the
      // product is complete before an operator outside sees it: 2 CaO^2 is 2 * (CaO^2), and 6 / 2
      // CaO is 6 / (2 * CaO).
      if (!Power(error)) return false;
      Emit(Op::multiply);
    }
    return true;
  }

  bool Quoted(FormulaError& error) {
    const std::size_t start = pos_++;
    const std::size_t close = s_.find('"', pos_);
    if (close == std::string_view::npos) return Fail(error, start, "the name in quotes has no closing quote");
    std::string name(s_.substr(pos_, close - pos_));
    if (name.empty()) return Fail(error, start, "an empty name in quotes");
    pos_ = close + 1;
    Formula::Use use = Formula::Use::value;
    // The suffix has to touch the closing quote and end there: "La"_N is normalised, while the _Nb
    // of "La"_Nb is not taken as a suffix.
    if (s_.substr(pos_, 2) == "_N" && (pos_ + 2 >= s_.size() || !IsNameChar(s_[pos_ + 2]))) {
      use = Formula::Use::normalised;
      pos_ += 2;
    }
    Emit(Op::reference, 0, Reference(std::move(name), use, start));
    return true;
  }

  bool Name(FormulaError& error) {
    const std::size_t start = pos_;
    while (pos_ < s_.size() && IsNameChar(s_[pos_])) ++pos_;
    std::string name(s_.substr(start, pos_ - start));
    // A "(" makes the name a function even after a blank, so CaO (MgO) is an error and not a
    // product.
    if (Peek('(')) return Function(error, name, start);
    Formula::Use use = Formula::Use::value;
    // La_N becomes La, normalised. Quoted takes the name between the quotes whole, so a column
    // really named La_N can be read as "La_N".
    if (name.size() > 2 && name.compare(name.size() - 2, 2, "_N") == 0) {
      name.resize(name.size() - 2);
      use = Formula::Use::normalised;
    }
    Emit(Op::reference, 0, Reference(std::move(name), use, start));
    return true;
  }

  bool Function(FormulaError& error, const std::string& name, std::size_t start) {
    static constexpr std::array<std::pair<std::string_view, Op>, 4> functions = {
        {{"sqrt", Op::sqrt}, {"log10", Op::log10}, {"ln", Op::ln}, {"exp", Op::exp}}};
    const std::size_t open = pos_++;
    // mol stands apart from the table because its argument is a column name, not an expression: it
    // gives a reference with a molar use and no step of its own for the function.
    if (name == "mol") {
      Skip();
      const std::size_t at = pos_;
      std::string column;
      if (pos_ < s_.size() && s_[pos_] == '"') {
        const std::size_t close = s_.find('"', pos_ + 1);
        if (close == std::string_view::npos) return Fail(error, pos_, "the name in quotes has no closing quote");
        column = std::string(s_.substr(pos_ + 1, close - pos_ - 1));
        pos_ = close + 1;
      } else {
        while (pos_ < s_.size() && IsNameChar(s_[pos_])) ++pos_;
        column = std::string(s_.substr(at, pos_ - at));
      }
      if (column.empty() || !Peek(')')) return Fail(error, start, "mol takes one column name, as in mol(MgO)");
      ++pos_;
      Emit(Op::reference, 0, Reference(std::move(column), Formula::Use::molar, at));
      return true;
    }
    for (const auto& [fname, op] : functions) {
      if (name != fname) continue;
      if (!Enter(error, open)) return false;
      if (!Sum(error)) return false;
      --nesting_;
      if (!Peek(')'))
        return Fail(error, pos_, "\")\" expected to close the \"(\" of position " + std::to_string(open + 1));
      ++pos_;
      Emit(op);
      return true;
    }
    return Fail(error, start, "no function \"" + name + "\": the functions are sqrt, log10, ln, exp and mol");
  }

  // A name and use read again get their first entry and keep its position: La + La_N + La makes
  // two entries, read as 0, 1, 0.
  std::uint32_t Reference(std::string name, Formula::Use use, std::size_t at) {
    auto& refs = f_.references_;
    for (std::size_t i = 0; i < refs.size(); ++i)
      if (refs[i].name == name && refs[i].use == use) return static_cast<std::uint32_t>(i);
    refs.push_back({std::move(name), use, at + 1});
    return static_cast<std::uint32_t>(refs.size() - 1);
  }

  std::string_view s_;
  Formula& f_;
  std::size_t pos_ = 0;
  std::size_t depth_ = 0;
  int nesting_ = 0;
};

std::optional<Formula> Formula::Parse(std::string_view text, FormulaError& error) {
  Formula f;
  f.text_ = std::string(text);
  FormulaParser parser(text, f);
  if (!parser.Run(error)) return std::nullopt;
  return f;
}

// values[i] is the number for reference i, already scaled by the caller.
double Formula::Evaluate(const double* values) const {
  // Short formulas (nearly all) evaluate on the stack, long ones on the heap.
  std::array<double, 32> small{};
  std::vector<double> large;
  double* stack = small.data();
  // depth_ is the highest the steps stack up, so the pushes below need no test.
  if (depth_ > small.size()) {
    large.resize(depth_);
    stack = large.data();
  }
  std::size_t top = 0;
  for (const Step& s : steps_) {
    switch (s.op) {
      case Op::number: stack[top++] = s.number; break;
      case Op::reference: stack[top++] = values[s.reference]; break;
      case Op::add: --top; stack[top - 1] += stack[top]; break;
      case Op::subtract: --top; stack[top - 1] -= stack[top]; break;
      case Op::multiply: --top; stack[top - 1] *= stack[top]; break;
      case Op::divide: --top; stack[top - 1] /= stack[top]; break;
      case Op::power: --top; stack[top - 1] = std::pow(stack[top - 1], stack[top]); break;
      case Op::negate: stack[top - 1] = -stack[top - 1]; break;
      case Op::sqrt: stack[top - 1] = std::sqrt(stack[top - 1]); break;
      case Op::log10: stack[top - 1] = std::log10(stack[top - 1]); break;
      case Op::ln: stack[top - 1] = std::log(stack[top - 1]); break;
      case Op::exp: stack[top - 1] = std::exp(stack[top - 1]); break;
    }
  }
  return top == 1 ? stack[0] : NAN;
}

namespace {

// Moles in 100 g per unit of the column: 1 / formula mass for an oxide in wt %, 1e-4 /
// atomic mass for an element in ppm (standard atomic weights of the element table);
// nothing when the name is no oxide or element.
std::optional<double> MolarFactor(std::string_view name) {
  const ColumnReading r = ReadColumnName(name);
  if ((r.kind != ColumnKind::oxide && r.kind != ColumnKind::element) || r.element == nullptr) return std::nullopt;
  // 1 ppm is 1e-4 g in 100 g.
  if (r.kind == ColumnKind::element || r.oxygens == 0) return 1e-4 / r.element->weight;
  static const double oxygen = FindElementSymbol("O")->weight;
  // For Al2O3: 1 / (2 * 26.98 + 3 * 16.00), about 0.0098 mol for 1 wt %.
  return 1.0 / (r.cations * r.element->weight + r.oxygens * oxygen);
}

}  // namespace

Calculation RunFormula(const std::string& name, const Formula& formula, const ColumnSource& data,
                       const Normalisation& normalisation) {
  Calculation calc;
  const auto& refs = formula.References();
  // columns has one entry per distinct column, in step with calc.inputNames, so bit i of a note
  // stands for inputNames[i]; input[r] is the column and scale[r] the factor of reference r.
  std::vector<std::optional<CellColumn>> columns;
  std::vector<std::size_t> input(refs.size());
  std::vector<double> scale(refs.size(), 1.0);
  for (std::size_t r = 0; r < refs.size(); ++r) {
    const Formula::Reference& ref = refs[r];
    const auto where = [&](const std::string& reason) {
      calc.message = name + ": " + FormulaError{ref.position, reason}.Text();
    };
    const std::optional<CellColumn> column = data.Find(ref.name);
    if (!column) {
      where("no column \"" + ref.name + "\" in the data set");
      return calc;
    }
    if (ref.use == Formula::Use::normalised) {
      const std::string element = ElementOfColumn(ref.name);
      const std::optional<double> v = element.empty() ? std::nullopt : normalisation.Value(element);
      if (!v) {
        where("no value for " + (element.empty() ? ref.name : element) + " in the normalisation \"" +
              normalisation.name + "\"");
        return calc;
      }
      // Normalising divides: a value of 0.25 gives a factor of 4.
      scale[r] = 1.0 / *v;
    } else if (ref.use == Formula::Use::molar) {
      const std::optional<double> m = MolarFactor(ref.name);
      if (!m) {
        where("mol(" + ref.name + "): no element or oxide the program knows the weight of");
        return calc;
      }
      scale[r] = *m;
    }
    // One input a column, however many times and ways the formula reads it, so that a
    // value below detection takes one value at a time in every place.
    std::size_t i = 0;
    while (i < columns.size() && columns[i]->data() != column->data()) ++i;
    // Columns are the same when their cells begin at the same address, so two spellings that Find
    // resolves to one column share an input, under the name read first.
    if (i == columns.size()) {
      // EvaluateCells reads no more than kMaxInputs cells, and the array of cells below has that
      // size.
      if (columns.size() == kMaxInputs) {
        calc.message = name + ": the formula reads more than " + std::to_string(kMaxInputs) + " columns";
        return calc;
      }
      columns.push_back(column);
      calc.inputNames.push_back(ref.name);
    }
    input[r] = i;
  }
  ResultColumn out;
  out.name = name;
  const std::size_t rows = data.Rows(), n = columns.size();
  out.rows.resize(rows);
  // Shared by the calls of f, which can run 1024 times for one row.
  std::vector<double> values(refs.size());
  std::array<Cell, kMaxInputs> cells{};
  const auto f = [&](const double* x) {
    // x has one number per column, values one per reference: La / La_N reads one cell twice, with
    // different factors.
    for (std::size_t r = 0; r < values.size(); ++r) values[r] = x[input[r]] * scale[r];
    return formula.Evaluate(values.data());
  };
  for (std::size_t row = 0; row < rows; ++row) {
    // A column shorter than the data set counts as missing for the rest of the rows.
    for (std::size_t i = 0; i < n; ++i) cells[i] = row < columns[i]->size() ? (*columns[i])[row] : Cell::Missing();
    out.rows[row] = EvaluateCells(std::span<const Cell>(cells.data(), n), f);
  }
  calc.columns.push_back(std::move(out));
  return calc;
}

}  // namespace geo::calc
