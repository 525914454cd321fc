/*
 * Turns the text of one template into a ClassTemplate, or into a message with the line of the
 * first fault. Parser takes the lines in order: header lines fill the template directly, and each
 * "field", "line" or "rule" opens a section that receives the lines after it. What depends on the
 * whole file, such as the frame, the outlines and the fields a rule names, waits for Finish. Until
 * then side records keep the line numbers, so that a late fault can still point at its line. Every
 * check reports through Fail, which throws, and ReadClassTemplate catches it.
 */
#include "classify/template_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "base/io.h"
#include "base/text_utils.h"
#include "classify/frame.h"
#include "geochem/geometry.h"
#include "geochem/point_list.h"
#include "classify/template_expression.h"

namespace geo {

namespace {

// Limits that keep a mistyped or hostile file from costing every sample a long walk.
constexpr std::size_t kMaxLines = 200;
constexpr std::size_t kMaxRules = 200;
// Counted for one outline or one line, over all of its "points" lines together.
constexpr std::size_t kMaxPoints = 2000;

// The parts of a triangle point are percentages; digitised vertices such as
// 8.333 / 0 / 91.667 sum to 100 only within their rounding.
constexpr double kTriangleSumTolerance = 0.05;

// The least span of a field, as a fraction of the frame's side: a thousand times the
// tolerance within which a point lies on an edge, far below any field a diagram draws.
constexpr double kSmallestField = 1e-6;

// Carries the first fault from any depth of the parser up to ReadClassTemplate, which adds the
// file name.
struct Fault {
  int line;
  std::string text;
};

// As it never returns, code after a failed check may rely on what was checked, for example read an
// optional that was tested for a value.
[[noreturn]] void Fail(int line, std::string text) { throw Fault{line, std::move(text)}; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Splits off the first blank-separated word.
std::string_view FirstWord(std::string_view& rest) {
  // rest is both input and output: from "points 1 2; 3 4" the word is "points" and rest becomes "1
  // 2; 3 4". A blank rest gives an empty word, which is what ends the loop in Words.
  rest = Trim(rest);
  std::size_t end = 0;
  while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
  const std::string_view word = rest.substr(0, end);
  rest = Trim(rest.substr(end));
  return word;
}

// The words are views into the text behind s and must not outlive it.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  for (std::string_view w = FirstWord(s); !w.empty(); w = FirstWord(s)) words.push_back(w);
  return words;
}

std::optional<double> Number(std::string_view s) { return TemplateNumber(s); }

// Compares with plain ASCII ranges, so the locale has no say. The set is wider than that of the
// template code, which becomes part of a file name and so may not hold '/' or '.'.
bool IsCodeCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
         c == '/' || c == '_' || c == '(' || c == ')' || c == '.';
}

// A field or rule code: a FIELDS value of the result file. A final "." would be lost,
// as the program trims the "." that pad FIELDS values.
void CheckClassCode(int line, std::string_view what, std::string_view code) {
  // Must come first, since the last check reads code.back(), which an empty text does not have.
  // Callers pass the whole rest of the line, so a code such as "A B" fails on its blank.
  if (code.empty()) Fail(line, std::string(what) + " has no code");
  if (code.size() > kMaxClassCodeLength)
    Fail(line, std::string(what) + " code '" + std::string(code) + "' is longer than 7 characters");
  for (char c : code)
    if (!IsCodeCharacter(c))
      Fail(line, std::string(what) + " code '" + std::string(code) +
                     "' may hold letters, digits and + - / _ ( ) . only");
  if (code.back() == '.') Fail(line, std::string(what) + " code '" + std::string(code) + "' ends with '.'");
}

const char* AxisLetter(std::size_t a) { return a == 0 ? "x" : (a == 1 ? "y" : "z"); }

// Serves one file: Line for each line in order, then Finish once, which moves the template out and
// leaves the parser spent. The three info lists run parallel to the fields, lines and rules of
// tpl_, so an index or back() means the same item in both.
class Parser {
 public:
  explicit Parser(const std::string& fileName) { tpl_.fileName = fileName; }

  void Line(int number, std::string_view text) {
    std::string_view rest = Trim(text);
    // '#' starts a comment only as the first character of a line; further on it belongs to the
    // value.
    if (rest.empty() || rest[0] == '#') return;
    const std::string keyword = LowerAZ(FirstWord(rest));
    // Tested before the section is looked at, so a new section ends the one before it without a
    // closing keyword. It also means that header lines cannot follow once a section has begun.
    if (keyword == "field" || keyword == "line" || keyword == "rule") return StartSection(number, keyword, rest);
    switch (section_) {
      case Section::header: return Header(number, keyword, rest);
      case Section::field: return FieldLine(number, keyword, rest);
      case Section::line: return LineLine(number, keyword, rest);
      case Section::rule: return RuleLine(number, keyword, rest);
    }
  }

  // The order matters: the frame is built from the kind, ranges and scales that CheckHeader has
  // just checked, and the rules come after the fields whose codes they look up.
  ClassTemplate Finish(int lastLine) {
    CheckHeader(lastLine);
    const FrameMap frame(tpl_);
    for (std::size_t i = 0; i < tpl_.fields.size(); ++i) FinishField(frame, i);
    for (std::size_t i = 0; i < tpl_.lines.size(); ++i) FinishLine(i);
    for (std::size_t i = 0; i < tpl_.rules.size(); ++i) FinishRule(i);
    return std::move(tpl_);
  }

 private:
  enum class Section { header, field, line, rule };

  // Line numbers count from 1, so 0 stands for "not given"; Once and the Finish checks rely on it.
  struct FieldInfo {
    int start = 0, nameLine = 0, pointsLine = 0, labelLine = 0;
  };
  struct LineInfo {
    int start = 0, pointsLine = 0, styleLine = 0;
  };
  struct RuleInfo {
    int start = 0, nameLine = 0, fieldsLine = 0;
    // Kept as text until FinishRule, because a rule may stand above the fields it names.
    std::vector<std::string> fieldCodes;
  };

  // ---- header ----

  void Header(int n, const std::string& keyword, std::string_view value) {
    static constexpr std::string_view kRepeatable[] = {"source", "require"};
    bool repeatable = false;
    for (std::string_view k : kRepeatable) repeatable = repeatable || keyword == k;
    if (keyword == "name" || keyword == "template" || keyword == "kind" || keyword == "source" || keyword == "x" ||
        keyword == "y" || keyword == "z" || keyword == "xtitle" || keyword == "ytitle" || keyword == "ztitle" ||
        keyword == "xscale" || keyword == "yscale" || keyword == "xrange" || keyword == "yrange" ||
        keyword == "recalculate" || keyword == "require") {
      if (!repeatable && headerLines_.count(keyword)) Fail(n, "'" + keyword + "' is given twice");
      // emplace keeps the first line number when source or require is repeated. CheckHeader reads
      // this table both to see whether a keyword was given and to place its faults.
      headerLines_.emplace(keyword, n);
    } else {
      Fail(n, "unknown keyword '" + keyword + "'");
    }
    if (value.empty()) Fail(n, "'" + keyword + "' has no value");

    if (keyword == "template") {
      // Only stored here; CheckHeader checks its length and characters.
      tpl_.code = std::string(value);
      tpl_.codeLine = n;
    } else if (keyword == "name") {
      tpl_.name = std::string(value);
    } else if (keyword == "source") {
      // Several source lines become one text, joined by single blanks.
      if (!tpl_.source.empty()) tpl_.source += ' ';
      tpl_.source += value;
    } else if (keyword == "kind") {
      const std::string k = LowerAZ(value);
      if (k == "xy")
        tpl_.kind = TemplateKind::xy;
      else if (k == "triangle")
        tpl_.kind = TemplateKind::triangle;
      else
        Fail(n, "kind is xy or triangle, not '" + std::string(value) + "'");
    } else if (keyword.size() == 1) {
      // The keyword list above leaves only x, y and z with one letter, so the index is 0, 1 or 2;
      // for y it is 'y' - 'x' = 1.
      const std::size_t a = static_cast<std::size_t>(keyword[0] - 'x');
      // Axes, recalculate, require and rules share one operand table and refer to it by index, so
      // entries must not be removed or reordered while parsing.
      const std::string e = ParseTemplateExpression(value, ExpressionPlace::axis, tpl_.operands, tpl_.axes[a].expression);
      if (!e.empty()) Fail(n, keyword + ": " + e);
    } else if (keyword == "xtitle" || keyword == "ytitle" || keyword == "ztitle") {
      tpl_.axes[static_cast<std::size_t>(keyword[0] - 'x')].title = std::string(value);
    } else if (keyword == "xscale" || keyword == "yscale") {
      const std::string s = LowerAZ(value);
      TemplateAxis& axis = tpl_.axes[static_cast<std::size_t>(keyword[0] - 'x')];
      if (s == "linear")
        axis.scale = AxisScale::linear;
      else if (s == "log")
        axis.scale = AxisScale::log;
      else
        Fail(n, keyword + " is linear or log, not '" + std::string(value) + "'");
    } else if (keyword == "xrange" || keyword == "yrange") {
      const std::vector<std::string_view> w = Words(value);
      std::optional<double> lo, hi;
      if (w.size() == 2) {
        lo = Number(w[0]);
        hi = Number(w[1]);
      }
      if (!lo || !hi) Fail(n, keyword + " takes two numbers, the low and the high end");
      // Written as a negated "less than" so that equal ends, as in "45 45", are refused, and a
      // value that is not a number would be too.
      if (!(*lo < *hi)) Fail(n, keyword + ": the low end must be below the high end");
      // The frame is scaled by the width of the range, which must itself be a number.
      if (!std::isfinite(*hi - *lo))
        Fail(n, keyword + ": the range is out of bounds: the high end less the low end exceeds the largest number "
                          "(about 1.8e308)");
      TemplateAxis& axis = tpl_.axes[static_cast<std::size_t>(keyword[0] - 'x')];
      axis.min = *lo;
      axis.max = *hi;
    } else if (keyword == "recalculate") {
      for (std::string_view w : Words(value)) tpl_.recalculate.push_back(Operand(n, w, keyword));
    } else if (keyword == "require") {
      std::vector<int> group;
      std::string_view rest = value;
      // With "Na2O | K2O" the first pass takes "Na2O " up to the bar and leaves " K2O"; the second
      // finds no bar, takes the rest and stops. A leading, trailing or doubled bar gives a part
      // with no word and is a fault.
      while (true) {
        const std::size_t bar = rest.find('|');
        const std::vector<std::string_view> w = Words(rest.substr(0, bar));
        if (w.size() != 1) Fail(n, "require takes names separated by '|', as in Na2O | K2O");
        group.push_back(Operand(n, w[0], keyword));
        if (bar == std::string_view::npos) break;
        rest = rest.substr(bar + 1);
      }
      tpl_.requirements.push_back(std::move(group));
    }
  }

  // A name of a recalculate or require line: a formula, total iron or a quoted column.
  int Operand(int n, std::string_view word, const std::string& keyword) {
    bool quoted = false;
    // The length test keeps a lone quote from counting as both the opening and the closing one. A
    // pair with nothing between leaves an empty word, refused below.
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
      word = word.substr(1, word.size() - 2);
      quoted = true;
    }
    // The word is tried against a scratch table, so that a refused one adds nothing to the
    // template's operands. "Na2O+K2O" has two numerator terms and is not a name. The word is read
    // as in a rule, where normative minerals are allowed, so that they get the clearer message
    // further down.
    TemplateExpression probe;
    std::vector<TemplateOperand> scratch;
    if (word.empty() || (!quoted && !ParseTemplateExpression(word, ExpressionPlace::rule, scratch, probe).empty()) ||
        (!quoted && (probe.numerator.size() != 1 || probe.numerator[0].operand < 0)))
      Fail(n, keyword + ": '" + std::string(word) + "' is not a name");
    const int op = AddOperand(word, quoted, tpl_.operands);
    if (op < 0) Fail(n, "more than 64 different names in one template");
    if (tpl_.operands[static_cast<std::size_t>(op)].kind == OperandKind::norm)
      Fail(n, keyword + ": the normative mineral " + std::string(word) + " can be read by sub-division rules only");
    return op;
  }

  void CheckHeader(int lastLine) {
    // A line that is absent has no number of its own, so the fault is put at the last line of the
    // file. Since Header refuses a keyword without a value, a recorded keyword also has one.
    auto missing = [&](const char* keyword, const char* why) {
      if (!headerLines_.count(keyword)) Fail(lastLine, std::string("no '") + keyword + "' line: " + why);
    };
    missing("template", "the template code names the result file CLASS_<code>.TXT");
    missing("name", "the name shown in the menu");
    missing("source", "the published source of the diagram");
    missing("kind", "xy or triangle");
    const int codeLine = headerLines_["template"];
    if (tpl_.code.size() > kMaxTemplateCodeLength) Fail(codeLine, "the template code is longer than 12 characters");
    for (char c : tpl_.code)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
        Fail(codeLine, "the template code '" + tpl_.code + "' may hold letters, digits, '_' and '-' only");

    const bool triangle = tpl_.kind == TemplateKind::triangle;
    for (std::size_t a = 0; a < 3; ++a) {
      const std::string letter = AxisLetter(a);
      if (a < static_cast<std::size_t>(tpl_.AxisCount())) {
        missing(letter.c_str(), triangle ? "a triangle reads three expressions x, y and z" : "the expression of an axis");
        // An axis without a title line shows the text of its expression.
        if (tpl_.axes[a].title.empty()) tpl_.axes[a].title = tpl_.axes[a].expression.text;
      } else if (headerLines_.count(letter) || headerLines_.count(letter + "title")) {
        // Points at the z expression if there is one, otherwise at the title.
        const int line = headerLines_.count(letter) ? headerLines_[letter] : headerLines_[letter + "title"];
        Fail(line, "an X-Y diagram has no z axis");
      }
    }
    for (const char* k : {"xrange", "yrange", "xscale", "yscale"}) {
      if (triangle && headerLines_.count(k)) Fail(headerLines_[k], std::string("a triangle has no '") + k + "'");
    }
    // The log check waits until here because the scale and range lines may come in either order. A
    // range from 0 is refused as well, since 0 has no logarithm.
    if (!triangle) {
      missing("xrange", "the frame of the X axis");
      missing("yrange", "the frame of the Y axis");
      for (std::size_t a = 0; a < 2; ++a)
        if (tpl_.axes[a].scale == AxisScale::log && !(tpl_.axes[a].min > 0))
          Fail(headerLines_[std::string(AxisLetter(a)) + "range"],
               std::string("a logarithmic axis starts above 0 (") + AxisLetter(a) + "range)");
    }

    // Total iron and the oxides it is made of would count the same iron twice.
    bool total = false, oxide = false;
    // FeO and Fe2O3 together are fine, as they are different iron; only a total iron beside either
    // of them is a fault.
    for (int op : tpl_.recalculate) {
      const TemplateOperand& o = tpl_.operands[static_cast<std::size_t>(op)];
      total = total || o.kind == OperandKind::totalFeO || o.kind == OperandKind::totalFe2O3;
      oxide = oxide || (o.kind == OperandKind::formula &&
                        (EqualsIgnoreCaseAZ(o.name, "FeO") || EqualsIgnoreCaseAZ(o.name, "Fe2O3")));
    }
    if (total && oxide) Fail(headerLines_["recalculate"], "recalculate counts iron twice: a total iron and FeO or Fe2O3");
    for (int op : tpl_.recalculate)
      if (tpl_.operands[static_cast<std::size_t>(op)].kind == OperandKind::norm)
        Fail(headerLines_["recalculate"], "recalculate takes oxides, not normative minerals");

    if (tpl_.fields.empty()) Fail(lastLine, "the template has no field");
  }

  // ---- sections ----

  void StartSection(int n, const std::string& keyword, std::string_view rest) {
    // Points reads two or three numbers depending on the kind, so the kind has to be known before
    // any section can hold points.
    if (!headerLines_.count("kind")) Fail(n, "'kind' (xy or triangle) comes before the first " + keyword);
    if (keyword == "field") {
      if (tpl_.fields.size() == kMaxTemplateFields) Fail(n, "more than 200 fields");
      const std::string code(rest);
      CheckClassCode(n, "a field", code);
      // Codes differing only in letter case count as the same, which gives a code on a rule's
      // "fields" line at most one match in FinishRule.
      for (const TemplateField& f : tpl_.fields)
        if (EqualsIgnoreCaseAZ(f.code, code)) Fail(n, "field " + code + " is given twice");
      TemplateField f;
      f.code = code;
      f.line = n;
      tpl_.fields.push_back(std::move(f));
      // Sets start and leaves the other line numbers at 0. It must be added together with the
      // field, or the two lists fall out of step.
      fieldInfo_.push_back({n});
      section_ = Section::field;
    } else if (keyword == "line") {
      if (tpl_.lines.size() == kMaxLines) Fail(n, "more than 200 lines");
      if (!rest.empty()) Fail(n, "'line' takes nothing after it; its name goes on a 'name' line");
      tpl_.lines.emplace_back();
      lineInfo_.push_back({n});
      section_ = Section::line;
    } else {
      if (tpl_.rules.size() == kMaxRules) Fail(n, "more than 200 rules");
      const std::string code(rest);
      CheckClassCode(n, "a rule", code);
      TemplateRule r;
      r.code = code;
      tpl_.rules.push_back(std::move(r));
      RuleInfo info;
      info.start = n;
      ruleInfo_.push_back(std::move(info));
      section_ = Section::rule;
    }
  }

  // seen is the line number kept for the keyword: 0 before its first use, set here, and any other
  // value means a repeat.
  void Once(int n, int& seen, const std::string& keyword, const char* section) {
    if (seen) Fail(n, "'" + keyword + "' is given twice in one " + section);
    seen = n;
  }

  void FieldLine(int n, const std::string& keyword, std::string_view value) {
    // The section becomes field only after StartSection has added one, so back() has an element to
    // give.
    TemplateField& f = tpl_.fields.back();
    FieldInfo& info = fieldInfo_.back();
    if (value.empty()) Fail(n, "'" + keyword + "' has no value");
    if (keyword == "name") {
      Once(n, info.nameLine, keyword, "field");
      f.name = std::string(value);
    } else if (keyword == "points") {
      // An outline may run over several "points" lines; the later ones append, and faults of the
      // whole outline name the first.
      if (!info.pointsLine) info.pointsLine = n;
      Points(n, value, f.outline);
    } else if (keyword == "label") {
      Once(n, info.labelLine, keyword, "field");
      // Read into a list of its own so that a label passes the same checks as an outline point
      // without being added to the outline.
      std::vector<TemplatePoint> p;
      Points(n, value, p);
      if (p.size() != 1) Fail(n, "label takes one point");
      f.label = p[0];
    } else {
      Misplaced(n, keyword, "field", "name, points and label");
    }
  }

  void LineLine(int n, const std::string& keyword, std::string_view value) {
    TemplateLine& l = tpl_.lines.back();
    LineInfo& info = lineInfo_.back();
    if (value.empty()) Fail(n, "'" + keyword + "' has no value");
    if (keyword == "name") {
      // The name itself serves as the mark of a first use, which works because an empty value has
      // been refused above.
      if (!l.name.empty()) Fail(n, "'name' is given twice in one line");
      l.name = std::string(value);
    } else if (keyword == "points") {
      if (!info.pointsLine) info.pointsLine = n;
      Points(n, value, l.points);
    } else if (keyword == "style") {
      Once(n, info.styleLine, keyword, "line");
      const std::string s = LowerAZ(value);
      if (s != "solid" && s != "dashed") Fail(n, "style is solid or dashed, not '" + std::string(value) + "'");
      l.dashed = s == "dashed";
    } else {
      Misplaced(n, keyword, "line", "name, points and style");
    }
  }

  void RuleLine(int n, const std::string& keyword, std::string_view value) {
    TemplateRule& r = tpl_.rules.back();
    RuleInfo& info = ruleInfo_.back();
    if (value.empty()) Fail(n, "'" + keyword + "' has no value");
    if (keyword == "name") {
      Once(n, info.nameLine, keyword, "rule");
      r.name = std::string(value);
    } else if (keyword == "fields") {
      Once(n, info.fieldsLine, keyword, "rule");
      for (std::string_view w : Words(value)) info.fieldCodes.emplace_back(w);
    } else if (keyword == "when") {
      // A further "when" line adds its comparisons to those already there.
      const std::string e = ParseTemplateConditions(value, tpl_.operands, r.conditions);
      if (!e.empty()) Fail(n, "when: " + e);
    } else {
      Misplaced(n, keyword, "rule", "name, fields and when");
    }
  }

  void Misplaced(int n, const std::string& keyword, const char* section, const char* allowed) {
    // Tells a header keyword in the wrong place from an unknown one, so that the user learns to
    // move the line rather than to look for a typing error. Both ways end in Fail.
    if (headerLines_.count(keyword) || keyword == "template" || keyword == "kind" || keyword == "source" ||
        keyword == "x" || keyword == "y" || keyword == "z" || keyword.ends_with("title") || keyword.ends_with("scale") ||
        keyword.ends_with("range") || keyword == "recalculate" || keyword == "require")
      Fail(n, "'" + keyword + "' belongs before the first field, line or rule");
    Fail(n, "unknown keyword '" + keyword + "' in a " + section + " (it takes " + allowed + ")");
  }

  // "x y; x y; ..." (triangles: "x y z; ..."), appended to points.
  void Points(int n, std::string_view value, std::vector<TemplatePoint>& points) {
    const std::size_t parts = tpl_.kind == TemplateKind::triangle ? 3 : 2;
    std::vector<PointParts> read;
    std::vector<std::string_view> texts;
    // read and texts run side by side: texts[k] is the point as typed, quoted in the messages
    // below.
    const std::string fault = ParsePointList(
        value, parts, parts == 3 ? "three numbers, the parts of x, y and z" : "two numbers, x and y", read, &texts);
    if (!fault.empty()) Fail(n, fault);
    for (std::size_t k = 0; k < read.size(); ++k) {
      const PointParts& v = read[k];
      if (parts == 3) {
        for (std::size_t i = 0; i < 3; ++i)
          if (v[i] < -kTriangleSumTolerance || v[i] > 100 + kTriangleSumTolerance)
            Fail(n, "'" + std::string(texts[k]) + "': the parts of a triangle point lie between 0 and 100");
        // "33.33 33.33 33.33" sums to 99.99, off by 0.01, and passes; "33.3 33.3 33.3" sums to
        // 99.9, off by 0.1, and is refused.
        if (std::fabs(v[0] + v[1] + v[2] - 100) > kTriangleSumTolerance)
          Fail(n, "'" + std::string(texts[k]) + "': the parts of a triangle point sum to 100");
      }
      if (points.size() == kMaxPoints) Fail(n, "more than 2000 points");
      points.push_back({v[0], v[1], v[2]});
    }
  }

  // ---- checks once the frame is known ----

  Point2 Place(const FrameMap& frame, int line, const std::string& what, const TemplatePoint& p) {
    // A point outside the frame is allowed as long as its place is a finite number; the size,
    // crossing and label steps compute with these coordinates.
    const std::optional<Point2> u = frame.ToUnit(p);
    if (!u) Fail(line, what + ": a point on a logarithmic axis is not above 0");
    if (!std::isfinite(u->x) || !std::isfinite(u->y))
      Fail(line, what + ": a point is out of bounds: it lies too far outside the frame to be placed");
    return *u;
  }

  // Checks the outline in the frame's unit coordinates, where one tolerance suits every diagram,
  // whether an axis runs from 0 to 1 or from 0 to 5000. The outline stored in the template keeps
  // the numbers of the file.
  void FinishField(const FrameMap& frame, std::size_t i) {
    TemplateField& f = tpl_.fields[i];
    const FieldInfo& info = fieldInfo_[i];
    const std::string what = "field " + f.code;
    if (f.name.empty()) Fail(info.start, what + " has no name");
    // Without a "points" line there is no line to name, so the fault goes to the line that opens
    // the field.
    if (f.outline.size() < 3) Fail(info.pointsLine ? info.pointsLine : info.start, what + " needs 3 points or more");
    Polygon2 outline;
    for (const TemplatePoint& p : f.outline) outline.push_back(Place(frame, info.pointsLine, what, p));
    // A field spanning less than this can be told neither from a point nor from its own
    // outline, which counts as touched within kOnEdgeTolerance.
    const Box2 box = BoundingBox(outline);
    // Only the longer side counts: a field 0.5 wide and 1e-8 high gets past this check, one of
    // 1e-7 by 1e-7 does not.
    if (std::max(box.maxX - box.minX, box.maxY - box.minY) < kSmallestField)
      Fail(info.pointsLine, what + " is too small: it spans less than a millionth of the frame");
    // The index wraps round, so the last point is compared with the first: the outline closes by
    // itself and must not repeat its start. With four points, k = 3 compares points 4 and 1 and
    // the message names point (3 + 1) % 4 + 1 = 1.
    for (std::size_t k = 0; k < outline.size(); ++k)
      if (outline[k] == outline[(k + 1) % outline.size()])
        Fail(info.pointsLine, what + ": point " + std::to_string((k + 1) % outline.size() + 1) +
                                  " repeats the point before it");
    if (SelfIntersects(outline)) Fail(info.pointsLine, what + ": the outline crosses or touches itself");
    if (info.labelLine) {
      // Called for its checks alone; the label stays as the user wrote it.
      Place(frame, info.labelLine, what, f.label);
    } else {
      // Placed inside the part of the field within the frame: closures beyond the frame
      // would otherwise pull the name off the diagram.
      Polygon2 visible = ClipPolygon(outline, frame.Window());
      // No area is left when the field lies wholly outside the frame; the label is then placed
      // from the full outline.
      if (std::fabs(TwiceSignedArea(visible)) <= 0) visible = outline;
      // Turned back from unit coordinates, so that a computed label is in the same numbers as one
      // read from the file.
      f.label = frame.FromUnit(LabelPoint(visible));
    }
  }

  void FinishLine(std::size_t i) {
    const TemplateLine& l = tpl_.lines[i];
    const LineInfo& info = lineInfo_[i];
    if (l.points.size() < 2) Fail(info.pointsLine ? info.pointsLine : info.start, "a line needs 2 points or more");
    const FrameMap frame(tpl_);
    // Only the checks of Place are wanted here. Unlike an outline, a line may cross itself or
    // repeat a point.
    for (const TemplatePoint& p : l.points) Place(frame, info.pointsLine, "line", p);
  }

  void FinishRule(std::size_t i) {
    TemplateRule& r = tpl_.rules[i];
    const RuleInfo& info = ruleInfo_[i];
    const std::string what = "rule " + r.code;
    if (r.name.empty()) Fail(info.start, what + " has no name");
    if (!info.fieldsLine) Fail(info.start, what + " names no fields (fields * for all)");
    for (const std::string& code : info.fieldCodes) {
      // '*' may stand beside codes; those are still looked up, so a mistyped one is reported even
      // when the rule covers all fields.
      if (code == "*") {
        r.allFields = true;
        continue;
      }
      int found = -1;
      for (std::size_t f = 0; f < tpl_.fields.size(); ++f)
        if (EqualsIgnoreCaseAZ(tpl_.fields[f].code, code)) found = static_cast<int>(f);
      if (found < 0) Fail(info.fieldsLine, what + ": there is no field " + code);
      r.fields.push_back(found);
    }
    // The field code and the rule code each fit by themselves, but the class code made from both
    // may not, so it is tried for every field the rule applies to. The fault is put at the rule,
    // not at the field.
    for (std::size_t f = 0; f < tpl_.fields.size(); ++f) {
      if (!RuleApplies(r, static_cast<int>(f))) continue;
      const std::string c = ClassCode(tpl_.fields[f], r);
      if (c.size() > kMaxClassCodeLength)
        Fail(info.start, what + ": the class " + c + " of field " + tpl_.fields[f].code + " is longer than 7 characters");
    }
  }

  ClassTemplate tpl_;
  Section section_ = Section::header;
  std::map<std::string, int> headerLines_;
  std::vector<FieldInfo> fieldInfo_;
  std::vector<LineInfo> lineInfo_;
  std::vector<RuleInfo> ruleInfo_;
};

}  // namespace

TemplateReadResult ReadClassTemplate(std::string_view text, const std::string& fileName) {
  TemplateReadResult result;
  // Repeated for callers that pass a text without having looked at a file's size.
  if (text.size() > kMaxTemplateFileSize) {
    result.message = fileName + ", line 1: the file is larger than 1 MB; a template is a page of text";
    return result;
  }
  // A byte-order mark left by an editor that saved the file as UTF-8.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  LineReader reader;
  reader.OpenText(std::string(text));
  Parser parser(fileName);
  int n = 0;
  try {
    std::string_view line;
    while (reader.ReadLineView(line)) parser.Line(++n, line);
    result.tpl = parser.Finish(std::max(n, 1));
    // Reached only when no check has thrown; after a fault result.tpl has not been assigned and
    // holds nothing of the half-read template.
    result.ok = true;
  } catch (const Fault& f) {
    result.message = fileName + ", line " + std::to_string(f.line) + ": " + f.text;
  }
  return result;
}

}  // namespace geo
