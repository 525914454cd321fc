#pragma once
// A classification diagram as read from its template file: identity and citation, the
// axes and frame, the fields that name the samples, the open lines drawn beside them and
// the rules that name a field's samples further. docs/classification_templates.md
// describes the file; template_reader.h reads it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace geo {

// The template code names the result file CLASS_<code>.TXT, so it stays short and safe
// in a file name: letters, digits, "_" and "-".
inline constexpr std::size_t kMaxTemplateCodeLength = 12;
// Field codes, rule codes and the classes they make are FIELDS values of the result file.
inline constexpr std::size_t kMaxClassCodeLength = 7;
// A term count as the program's own axis expressions allow, per numerator and denominator.
inline constexpr std::size_t kMaxTemplateTerms = 6;
// Distinct names one template may read: every sample fills a table of this many values.
inline constexpr std::size_t kMaxTemplateOperands = 64;
// Fields of one template: far more than any published diagram draws, few enough that
// every sample can afford a look at each.
inline constexpr std::size_t kMaxTemplateFields = 200;

enum class TemplateKind : std::uint8_t { xy, triangle };
enum class AxisScale : std::uint8_t { linear, log };

// What the terms of an expression are taken on: the values (weight percent of an oxide,
// ppm of an element), moles of the formula per kilogram (molar), or moles of its cation
// per kilogram (atoms, as the program's Atom option).
enum class Proportion : std::uint8_t { values, molar, atoms };

// The normative minerals (CIPW, weight percent) that sub-division rules may read. The
// caller supplies them per sample.
enum class NormMineral : std::uint8_t { q, orthoclase, albite, anorthite, nepheline, olivine };
inline constexpr std::size_t kNormMineralCount = 6;

// A name a template reads.
enum class OperandKind : std::uint8_t {
  formula,     // an oxide in weight percent (SiO2) or an element in ppm (Rb)
  column,      // "a column name" in quotes: that column's values as read
  totalFeO,    // FeOt: total iron as FeO
  totalFe2O3,  // Fe2O3t: total iron as Fe2O3
  norm,        // a normative mineral: Q, Or, Ab, An, Ne, Ol
};

struct TemplateOperand {
  std::string name;  // as written, without quotes
  OperandKind kind = OperandKind::formula;
  NormMineral mineral = NormMineral::q;  // for kind norm
};

// factor x operand; operand -1 is the constant factor alone.
struct TemplateTerm {
  double factor = 1;
  int operand = -1;
};

// A weighted sum, optionally divided by another, as the program's axis expressions.
struct TemplateExpression {
  std::string text;  // as written
  Proportion proportion = Proportion::values;
  std::vector<TemplateTerm> numerator;
  std::vector<TemplateTerm> denominator;  // empty: no denominator
};

enum class Comparison : std::uint8_t { less, lessOrEqual, greater, greaterOrEqual };

struct TemplateCondition {
  TemplateExpression left;
  Comparison comparison = Comparison::greater;
  TemplateExpression right;
};

// A point of the diagram in its own units: x and y on an X-Y diagram; on a triangle the
// three parts of X, Y and Z in percent (summing to 100).
struct TemplatePoint {
  double x = 0;
  double y = 0;
  double z = 0;
  friend bool operator==(const TemplatePoint&, const TemplatePoint&) = default;
};

struct TemplateAxis {
  TemplateExpression expression;
  std::string title;  // the axis or apex caption; the expression as written when not given
  AxisScale scale = AxisScale::linear;
  double min = 0;     // the frame (X-Y diagrams only)
  double max = 0;
};

struct TemplateField {
  std::string code;  // at most 7 characters: a FIELDS value
  std::string name;  // the full name
  std::vector<TemplatePoint> outline;
  TemplatePoint label;  // where its name is written; given, or placed inside the field
  int line = 0;         // line of the template file where the field starts
};

// A line drawn on the diagram that names no field (the Irvine & Baragar alkaline line).
struct TemplateLine {
  std::string name;
  std::vector<TemplatePoint> points;
  bool dashed = false;
};

// Names the samples of some fields further. Rules are tried in template order; the
// first whose conditions all hold names the sample.
struct TemplateRule {
  std::string code;         // the class is the field code, "-" and this
  std::string name;         // the full name of the samples it names
  bool allFields = false;   // "fields *"
  std::vector<int> fields;  // indices into ClassTemplate::fields
  std::vector<TemplateCondition> conditions;  // none: always holds
};

struct ClassTemplate {
  std::string fileName;  // the file it was read from, for messages
  int codeLine = 0;      // the line of its code, for messages
  std::string code;      // TAS
  std::string name;      // TAS (Le Bas et al. 1986), shown in the menu
  std::string source;    // the full citation
  TemplateKind kind = TemplateKind::xy;
  std::array<TemplateAxis, 3> axes{};  // X, Y and (triangles) Z
  // Operands recalculated to 100 % before anything is read; empty: none.
  std::vector<int> recalculate;
  // Each entry: the sample is left out unless one of these operands has a value.
  std::vector<std::vector<int>> requirements;
  std::vector<TemplateField> fields;
  std::vector<TemplateLine> lines;
  std::vector<TemplateRule> rules;
  std::vector<TemplateOperand> operands;  // every name read, once

  int AxisCount() const { return kind == TemplateKind::triangle ? 3 : 2; }
};

// The class a rule gives to the samples of a field: "U1-bsn".
std::string ClassCode(const TemplateField& field, const TemplateRule& rule);

// True when the rule names samples of field number f.
bool RuleApplies(const TemplateRule& rule, int f);

}  // namespace geo
