#pragma once
// Names samples by a classification template: the axis values of each sample, the field
// that holds its point, the sub-division that names it further, its margin to the
// nearest other field and that field (the runner-up), or why it stays unclassified.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "classify/field_locator.h"
#include "classify/frame.h"
#include "geochem/geometry.h"
#include "classify/sample_source.h"
#include "classify/template.h"
#include "base/text7.h"

namespace geo {

// The normative minerals of one sample (CIPW norm, weight percent), as the caller
// computed them; not available when the norm could not be computed.
struct NormativeMinerals {
  bool available = false;
  std::array<double, kNormMineralCount> wt{};  // indexed by NormMineral

  double& operator[](NormMineral m) { return wt[static_cast<std::size_t>(m)]; }
  double operator[](NormMineral m) const { return wt[static_cast<std::size_t>(m)]; }
};

struct ClassResult {
  std::array<double, 3> values{NAN, NAN, NAN};  // the axis expressions X, Y, Z
  double margin = NAN;  // distance from the point to the runner-up, in the unit frame
  int field = -1;       // the field that holds the point, -1 for none
  int rule = -1;        // the rule that names it further, -1 for none
  int next = -1;        // the runner-up: the nearest field other than its own, -1 for none
  bool placed = false;  // the point has a place in the diagram (Frame().ToUnit of the values)
  Text7 classCode;      // the field code, or field and rule ("U1-bsn"); empty when unclassified
  Text7 note;           // why it is unclassified or not named further; empty otherwise
};

// A template bound to the columns of one data set.
class Classifier {
 public:
  // Finds the template's names among the columns of source (only their names are read).
  // The template must outlive the classifier.
  Classifier(const ClassTemplate& tpl, const SampleSource& columns);

  // Classifies the sample that source shows now. norm is null when the caller has no
  // norm; rules that read normative minerals then leave the sample named by its field.
  ClassResult Classify(const SampleSource& sample, const NormativeMinerals* norm) const;
  void Classify(const SampleSource& sample, const NormativeMinerals* norm, ClassResult& out) const;

  const ClassTemplate& Template() const { return tpl_; }
  const FrameMap& Frame() const { return frame_; }

  // How operand i is read from the data set, in words ("Ti from column 2 x 5995"): which
  // column answers a name, and what is converted.
  std::string Describe(int operand) const;

 private:
  enum class Read : std::uint8_t { column, feo, fe2o3, totalFeO, totalFe2O3, norm, absent };
  struct Binding {
    Read read = Read::absent;
    int column = 0;
    std::size_t slot = 0;  // where the column's value is gathered
    double factor = 1;     // value = column value x factor
  };
  // factor x the value in slot operand of the sample's table; the slot after the last
  // operand always holds 1, for constants. Molar and atom proportions are folded into
  // the factor.
  struct Term {
    std::size_t operand;
    double factor;
  };
  // terms_[first, first + num) over terms_[first + num, first + num + den).
  struct Compiled {
    std::size_t first = 0;
    std::size_t num = 0;
    std::size_t den = 0;
  };
  struct Condition {
    Compiled left;
    Comparison comparison;
    Compiled right;
    // A name against a number (SiO2 < 52), the commonest condition, tested directly:
    // factor x v[operand] against constant.
    bool simple = false;
    std::size_t operand = 0;
    double factor = 0;
    double constant = 0;
  };
  struct Rule {
    int index;
    std::size_t first;  // ruleConditions_[first, first + count)
    std::size_t count;
    Text7 classCode;    // of the field it is listed under
  };
  // How each operand is read of a sample, by kind, so that the reading of a sample walks
  // plain lists.
  struct ColumnRead {
    std::size_t operand;
    std::size_t slot;
    double factor;
  };
  struct OtherRead {
    std::size_t operand;
    Read read;
  };
  enum class Failure : std::uint8_t { none, missing, zeroDenominator };
  struct Evaluation {
    double value = NAN;
    Failure failure = Failure::none;
    int operand = -1;  // the missing operand
  };

  void Bind(const SampleSource& columns);
  Compiled Compile(const TemplateExpression& e);
  bool SameCondition(const Condition& a, const Condition& b) const;
  Evaluation Evaluate(const Compiled& e, const double* v) const;
  void NameFurther(const double* v, ClassResult& out, const SampleSource& sample) const;
  Text7 MissingNote(int operand, const SampleSource& sample) const;

  const ClassTemplate& tpl_;
  FrameMap frame_;
  FieldLocator locator_;
  std::vector<Binding> bindings_;
  std::vector<double> molar_;  // per operand: moles of the formula per kilogram for one unit of value
  std::vector<double> atoms_;  // per operand: moles of the cation per kilogram for one unit of value
  bool needIron_ = false;
  int feoColumn_ = 0, fe2o3Column_ = 0, feoTotalColumn_ = 0, fe2o3TotalColumn_ = 0;
  // The columns read of every sample, in one call: the four iron columns, then the rest.
  std::vector<int> gather_;
  std::vector<std::uint64_t> requirements_;  // per requirement, the bits of its operands
  std::vector<std::size_t> recalculated_;    // the operands recalculated to 100 %
  std::uint64_t recalculatedBits_ = 0;
  bool feoRecalculated_ = false, fe2o3Recalculated_ = false;
  std::vector<ColumnRead> columnReads_;
  std::vector<OtherRead> otherReads_;  // iron, total iron and normative minerals
  std::vector<OtherRead> totalsAfter_;  // total iron read beside recalculated FeO and Fe2O3
  std::vector<std::size_t> absent_;    // operands the data set cannot give
  std::vector<Term> terms_;
  std::array<Compiled, 3> axes_{};
  // Each distinct condition once: rules that share one (SiO2 < 52) test it once a sample.
  std::vector<Condition> conditions_;
  std::vector<std::size_t> ruleConditions_;
  std::vector<std::vector<Rule>> rulesOf_;  // per field, the rules that name its samples, in order
  std::vector<Text7> fieldCodes_;
};

// The values as the diagram shows them: the axis values of an X-Y diagram, the parts in
// percent of a triangle's; NAN where the sample has none.
std::array<double, 3> PlottedValues(const ClassTemplate& tpl, const ClassResult& result);

// The full name of what the result names: the rule's name, else the field's, else empty.
std::string ClassName(const ClassTemplate& tpl, const ClassResult& result);

}  // namespace geo
