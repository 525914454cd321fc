/*
 * Turns the text of axis expressions and rule conditions into weighted terms whose names are
 * indices into one operand table shared by the template. Text is first cut into tokens, then a
 * parser walks them once from left to right; conditions are split at "and" and at their comparison
 * before each side is parsed. Each step returns an error message, empty on success, and the first
 * message ends the work. After an error the outputs and the operand table may hold part of the
 * result.
 */
#include "classify/template_expression.h"

#include <charconv>
#include <cmath>
#include <cstddef>

#include "chem/elements.h"
#include "base/text_utils.h"
#include "geochem/iron.h"

namespace geo {

namespace {

enum class TokenKind { number, name, quoted, plus, minus, times, divide, open, close, compare, andWord };

// The text is kept for each kind because error messages quote it; for a quoted name it lacks the
// quotes. The number and the comparison mean something only for their own kinds.
struct Token {
  TokenKind kind;
  std::string text;
  double number = 0;
  Comparison comparison = Comparison::greater;
};

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Tokenise(std::string_view text, std::vector<Token>& tokens) {
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (IsDigit(c) || (c == '.' && i + 1 < text.size() && IsDigit(text[i + 1]))) {
      // The number ends where from_chars stops, so "2SiO2" gives 2 and then the name SiO2, which
      // the parser takes as a product. An exponent belongs to the number: 1e3 is 1000.
      Token t{TokenKind::number, {}};
      const auto r = std::from_chars(text.data() + i, text.data() + text.size(), t.number);
      if (r.ec != std::errc() || !std::isfinite(t.number))
        return "'" + std::string(text.substr(i, 12)) + "' is not a number";
      const auto end = static_cast<std::size_t>(r.ptr - text.data());
      t.text = std::string(text.substr(i, end - i));
      i = end;
      tokens.push_back(std::move(t));
    } else if (IsLetter(c)) {
      // Digits and dots may follow the first letter, which keeps Fe2O3 and "Y." whole. A '*' ends
      // the name, so FeO* becomes a name and a times sign, which Operand refuses; FeOt stays one
      // name.
      std::size_t j = i + 1;
      while (j < text.size() && (IsLetter(text[j]) || IsDigit(text[j]) || text[j] == '_' || text[j] == '.')) ++j;
      Token t{TokenKind::name, std::string(text.substr(i, j - i))};
      // The word is reserved in any case; a column of that name has to be quoted.
      if (EqualsIgnoreCaseAZ(t.text, "and")) t.kind = TokenKind::andWord;
      tokens.push_back(std::move(t));
      i = j;
    } else if (c == '"') {
      // There is no escape: the name runs to the next quote, with its spaces kept as written.
      const std::size_t close = text.find('"', i + 1);
      if (close == std::string_view::npos) return "a quoted column name has no closing '\"'";
      if (close == i + 1) return "an empty column name \"\"";
      tokens.push_back({TokenKind::quoted, std::string(text.substr(i + 1, close - i - 1))});
      i = close + 1;
    } else if (c == '<' || c == '>') {
      Token t{TokenKind::compare, std::string(1, c)};
      // The '=' must follow directly. In "> =" the comparison ends at '>' and the lone '=' is then
      // refused as unexpected.
      const bool orEqual = i + 1 < text.size() && text[i + 1] == '=';
      if (orEqual) t.text += '=';
      t.comparison = c == '<' ? (orEqual ? Comparison::lessOrEqual : Comparison::less)
                              : (orEqual ? Comparison::greaterOrEqual : Comparison::greater);
      i += orEqual ? 2 : 1;
      tokens.push_back(std::move(t));
    } else {
      TokenKind k;
      switch (c) {
        case '+': k = TokenKind::plus; break;
        case '-': k = TokenKind::minus; break;
        case '*': k = TokenKind::times; break;
        case '/': k = TokenKind::divide; break;
        case '(': k = TokenKind::open; break;
        case ')': k = TokenKind::close; break;
        default: {
          std::string shown(1, c);
          if (static_cast<unsigned char>(c) < 0x20) shown = "\\x" + std::to_string(static_cast<int>(c));
          return "unexpected '" + shown + "'";
        }
      }
      tokens.push_back({k, std::string(1, c)});
      ++i;
    }
  }
  return {};
}

// Sets mineral only when it returns true; callers must not read it otherwise.
bool IsNormName(std::string_view name, NormMineral& mineral) {
  static constexpr struct {
    std::string_view name;
    NormMineral mineral;
  } kNames[] = {{"Q", NormMineral::q},          {"Or", NormMineral::orthoclase}, {"Ab", NormMineral::albite},
                {"An", NormMineral::anorthite}, {"Ne", NormMineral::nepheline},  {"Ol", NormMineral::olivine}};
  for (const auto& n : kNames)
    if (EqualsIgnoreCaseAZ(name, n.name)) {
      mineral = n.mineral;
      return true;
    }
  return false;
}

// Reads an optional "molar" or "atoms", one side, and optionally '/' and a second side. It keeps
// references to the tokens and the operand table, so both must outlive it, and pos_ only moves
// forward, which makes a parser good for one expression.
class ExpressionParser {
 public:
  ExpressionParser(const std::vector<Token>& tokens, ExpressionPlace place, std::vector<TemplateOperand>& operands)
      : tokens_(tokens), place_(place), operands_(operands) {}

  std::string Parse(TemplateExpression& out) {
    // Only an unquoted word counts as the keyword; a column called "molar" can still be read in
    // quotes.
    if (pos_ < tokens_.size() && tokens_[pos_].kind == TokenKind::name) {
      if (EqualsIgnoreCaseAZ(tokens_[pos_].text, "molar")) {
        out.proportion = Proportion::molar;
        ++pos_;
      } else if (EqualsIgnoreCaseAZ(tokens_[pos_].text, "atoms")) {
        out.proportion = Proportion::atoms;
        ++pos_;
      }
    }
    bool grouped = false;
    if (std::string e = Side(out.numerator, grouped); !e.empty()) return e;
    if (pos_ < tokens_.size() && tokens_[pos_].kind == TokenKind::divide) {
      // Without this, a + b / c would be read as (a + b) / c, against the usual precedence. A
      // single term such as 2 a / b needs no parentheses.
      if (!grouped && out.numerator.size() > 1) return "a sum divided by something goes in parentheses: (a + b) / c";
      ++pos_;
      if (std::string e = Side(out.denominator, grouped); !e.empty()) return e;
      if (!grouped && out.denominator.size() > 1) return "a sum below '/' goes in parentheses: a / (b + c)";
    }
    // Catches what the sides left over: a second '/', a stray ')', two names with no sign between
    // them, or the '+' in (a + b) + c.
    if (pos_ < tokens_.size()) return "unexpected '" + tokens_[pos_].text + "'";
    return CheckProportion(out);
  }

 private:
  // Parentheses may enclose a whole side only. A nested '(' reaches Term, which refuses it.
  std::string Side(std::vector<TemplateTerm>& terms, bool& grouped) {
    grouped = pos_ < tokens_.size() && tokens_[pos_].kind == TokenKind::open;
    if (grouped) ++pos_;
    if (std::string e = Sum(terms); !e.empty()) return e;
    if (grouped) {
      if (pos_ >= tokens_.size() || tokens_[pos_].kind != TokenKind::close) return "a '(' has no ')'";
      ++pos_;
    }
    return {};
  }

  // A sign is optional before the first term and required before later ones; the sum ends at the
  // first token that is not a sign. For -a + 2 b the factors are -1 and 2.
  std::string Sum(std::vector<TemplateTerm>& terms) {
    bool first = true;
    while (true) {
      double sign = 1;
      if (pos_ < tokens_.size() && (tokens_[pos_].kind == TokenKind::plus || tokens_[pos_].kind == TokenKind::minus)) {
        sign = tokens_[pos_].kind == TokenKind::minus ? -1 : 1;
        ++pos_;
      } else if (!first) {
        return {};
      }
      TemplateTerm term;
      if (std::string e = Term(term); !e.empty()) return e;
      term.factor *= sign;
      // The count is for this side alone, as the term lists start empty. The message spells out
      // the limit, so it has to change together with kMaxTemplateTerms.
      if (terms.size() == kMaxTemplateTerms) return "more than 6 terms in a sum";
      terms.push_back(term);
      first = false;
    }
  }

  // A bare number leaves operand at -1, which marks a constant, and a bare name leaves the factor
  // at 1. Both "2 * a" and "2 a" give factor 2.
  std::string Term(TemplateTerm& term) {
    if (pos_ >= tokens_.size()) return "a name or a number is missing at the end";
    const Token& t = tokens_[pos_];
    if (t.kind == TokenKind::number) {
      term.factor = t.number;
      ++pos_;
      const bool times = pos_ < tokens_.size() && tokens_[pos_].kind == TokenKind::times;
      if (times) ++pos_;
      if (pos_ < tokens_.size() && (tokens_[pos_].kind == TokenKind::name || tokens_[pos_].kind == TokenKind::quoted))
        return Operand(term);
      if (times) return "a name is missing after '*'";
      return {};
    }
    if (t.kind == TokenKind::name || t.kind == TokenKind::quoted) return Operand(term);
    return "expected a name or a number, found '" + t.text + "'";
  }

  std::string Operand(TemplateTerm& term) {
    const Token& t = tokens_[pos_++];
    const bool quoted = t.kind == TokenKind::quoted;
    // The proportion holds for both sides of the '/', so it cannot be switched part of the way
    // through.
    if (!quoted && (EqualsIgnoreCaseAZ(t.text, "molar") || EqualsIgnoreCaseAZ(t.text, "atoms")))
      return "'" + t.text + "' goes at the start of an expression";
    if (pos_ < tokens_.size() && tokens_[pos_].kind == TokenKind::times)
      return "a factor goes before its name: 2 " + t.text;
    NormMineral mineral;
    // Tested before AddOperand, so a refused mineral takes no place in the table. In quotes, "Q"
    // is an ordinary column and passes.
    if (!quoted && place_ == ExpressionPlace::axis && IsNormName(t.text, mineral))
      return "the normative mineral " + t.text + " can be read by sub-division rules only";
    term.operand = AddOperand(t.text, quoted, operands_);
    // The -1 of a full table must not stay in the term, where it would read as a constant.
    if (term.operand < 0) return "more than 64 different names in one template";
    return {};
  }

  // Moles need a formula mass, so quoted columns and normative minerals are refused here, as are
  // names the element table lacks. Constants have no mass to look up and are skipped.
  std::string CheckProportion(const TemplateExpression& out) const {
    if (out.proportion == Proportion::values) return {};
    for (const auto* side : {&out.numerator, &out.denominator})
      for (const TemplateTerm& term : *side) {
        if (term.operand < 0) continue;
        const TemplateOperand& op = operands_[static_cast<std::size_t>(term.operand)];
        OperandFormula f;
        if (!FormulaOfOperand(op, f))
          return (out.proportion == Proportion::molar ? "molar" : "atom") + std::string(" proportions of ") + op.name +
                 ": not a formula of the element table";
      }
    return {};
  }

  const std::vector<Token>& tokens_;
  ExpressionPlace place_;
  std::vector<TemplateOperand>& operands_;
  std::size_t pos_ = 0;
};

std::string ParseTokens(const std::vector<Token>& tokens, std::string_view text, ExpressionPlace place,
                        std::vector<TemplateOperand>& operands, TemplateExpression& out) {
  // Clears terms of an earlier use, which would otherwise count towards the term limit and join
  // the new sums.
  out = TemplateExpression{};
  std::string trimmed(text);
  while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.pop_back();
  std::size_t lead = 0;
  while (lead < trimmed.size() && (trimmed[lead] == ' ' || trimmed[lead] == '\t')) ++lead;
  out.text = trimmed.substr(lead);
  if (tokens.empty()) return "an expression is empty";
  ExpressionParser parser(tokens, place, operands);
  return parser.Parse(out);
}

}  // namespace

// Returns the index of the name, adding it when new, or -1 when the table is full. Entries are
// only appended, so indices already held by terms stay valid.
int AddOperand(std::string_view name, bool quoted, std::vector<TemplateOperand>& operands) {
  TemplateOperand op;
  op.name = std::string(name);
  NormMineral mineral;
  if (quoted) {
    op.kind = OperandKind::column;
  } else if (IsNormName(name, mineral)) {
    op.kind = OperandKind::norm;
    op.mineral = mineral;
  } else {
    switch (IronColumnOf(name)) {
      case IronColumn::feoTotal: op.kind = OperandKind::totalFeO; break;
      case IronColumn::fe2o3Total: op.kind = OperandKind::totalFe2O3; break;
      default: op.kind = OperandKind::formula; break;
    }
  }
  // The kind is compared as well, so Q and "Q" in quotes are two entries, while FeOt and FEOT
  // share one. Searching before the size test lets a full table still serve names it holds.
  for (std::size_t i = 0; i < operands.size(); ++i)
    if (operands[i].kind == op.kind && EqualsIgnoreCaseAZ(operands[i].name, op.name)) return static_cast<int>(i);
  if (operands.size() >= kMaxTemplateOperands) return -1;
  operands.push_back(std::move(op));
  return static_cast<int>(operands.size() - 1);
}

// Total iron takes the formula of the oxide it is expressed as, since a name such as FeOt is not
// itself a formula. The result is written only on success.
bool FormulaOfOperand(const TemplateOperand& operand, OperandFormula& formula) {
  std::string_view name = operand.name;
  switch (operand.kind) {
    case OperandKind::totalFeO: name = "FeO"; break;
    case OperandKind::totalFe2O3: name = "Fe2O3"; break;
    case OperandKind::formula: break;
    case OperandKind::column:
    case OperandKind::norm: return false;
  }
  const ElementFormula parsed = ParseElementName(name);
  if (FindElement(parsed.code) == 0) return false;
  formula.cations = parsed.cations;
  // For Fe2O3, with Fe at 55.85, this is 2 * 55.85 + 3 * 16, about 159.7. A name without oxygen is
  // an element, given in ppm rather than percent.
  formula.mass = parsed.cations * static_cast<double>(AtomicWeight(parsed.code)) + 16.0 * parsed.oxygens;
  formula.ppm = parsed.oxygens == 0;
  return true;
}

std::string ParseTemplateExpression(std::string_view text, ExpressionPlace place,
                                    std::vector<TemplateOperand>& operands, TemplateExpression& out) {
  std::vector<Token> tokens;
  if (std::string e = Tokenise(text, tokens); !e.empty()) return e;
  // The tokeniser also serves conditions, so their comparisons and "and" have to be turned away
  // here.
  for (const Token& t : tokens)
    if (t.kind == TokenKind::compare || t.kind == TokenKind::andWord) return "unexpected '" + t.text + "'";
  return ParseTokens(tokens, text, place, operands, out);
}

std::string ParseTemplateConditions(std::string_view text, std::vector<TemplateOperand>& operands,
                                    std::vector<TemplateCondition>& out) {
  std::vector<Token> tokens;
  if (std::string e = Tokenise(text, tokens); !e.empty()) return e;
  // Cut the line into comparisons at each "and", and each comparison at its operator.
  std::size_t start = 0;
  // The test is <= so that a trailing "and" leads to one more pass over no tokens, which fails for
  // want of a comparison; an empty line fails the same way.
  while (start <= tokens.size()) {
    std::size_t end = start;
    while (end < tokens.size() && tokens[end].kind != TokenKind::andWord) ++end;
    std::size_t op = tokens.size();
    int comparisons = 0;
    for (std::size_t i = start; i < end; ++i)
      if (tokens[i].kind == TokenKind::compare) {
        if (comparisons++ == 0) op = i;
      }
    // Also refuses a chain such as 1 < Q < 5, which has to be written as two conditions. Past this
    // point op is a real index, which the slices below rely on.
    if (comparisons != 1) return "each condition compares two sides with one of < <= > >=, as in Ol > 10";
    // In Ol > 10 and Q < 2 the first pass has start 0, op 1 and end 3, the second start 4, op 5
    // and end 7. A side with no tokens is reported by ParseTokens as empty.
    const std::vector<Token> left(tokens.begin() + static_cast<std::ptrdiff_t>(start),
                                  tokens.begin() + static_cast<std::ptrdiff_t>(op));
    const std::vector<Token> right(tokens.begin() + static_cast<std::ptrdiff_t>(op + 1),
                                   tokens.begin() + static_cast<std::ptrdiff_t>(end));
    TemplateCondition c;
    c.comparison = tokens[op].comparison;
    if (std::string e = ParseTokens(left, "", ExpressionPlace::rule, operands, c.left); !e.empty()) return e;
    if (std::string e = ParseTokens(right, "", ExpressionPlace::rule, operands, c.right); !e.empty()) return e;
    // Conditions are appended one by one, so those before a faulty one stay in out; only an empty
    // message means the list is complete.
    out.push_back(std::move(c));
    if (end == tokens.size()) break;
    start = end + 1;
  }
  return {};
}

}  // namespace geo
