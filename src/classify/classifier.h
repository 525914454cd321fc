#pragma once
// Names samples by a classification template: the axis values of each sample, the field
// that holds its point, the sub-division that names it further, its margin to the
// nearest other field and that field (the runner-up), or why it stays unclassified.
#include <array>
#include <cmath>
#include <vector>

#include "classify/frame.h"
#include "classify/geometry.h"
#include "classify/sample_source.h"
#include "classify/template.h"
#include "data/text7.h"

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
  std::array<double, 3> values{NAN, NAN, NAN};   // the axis expressions X, Y, Z
  std::array<double, 3> plotted{NAN, NAN, NAN};  // as drawn: the values, or a triangle's parts in percent
  bool placed = false;  // the point has a place in the diagram
  Point2 unit;          // that place in the frame scaled to a unit square (or the triangle of side 1)
  int field = -1;       // the field that holds the point, -1 for none
  int rule = -1;        // the rule that names it further, -1 for none
  int next = -1;        // the nearest field other than its own, -1 for none
  double margin = NAN;  // distance from the point to that field, in the unit frame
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

  // How operand i is read from the data set, in words ("TiO2 x 5995"), for messages
  // and tests: which column answers a name, and what is converted.
  std::string Describe(int operand) const;

 private:
  enum class Read : std::uint8_t { column, feo, fe2o3, totalFeO, totalFe2O3, norm, absent };
  struct Binding {
    Read read = Read::absent;
    int column = 0;
    double factor = 1;  // value = column value x factor
  };
  enum class Failure : std::uint8_t { none, missing, zeroDenominator };
  struct Evaluation {
    double value = NAN;
    Failure failure = Failure::none;
    int operand = -1;  // the missing operand
  };

  Evaluation Evaluate(const TemplateExpression& e, const double* v) const;
  double TermSum(const std::vector<TemplateTerm>& terms, Proportion p, const double* v, Evaluation& ev) const;
  void NameFurther(const double* v, ClassResult& out) const;
  void FindNext(ClassResult& out) const;
  Text7 MissingNote(int operand) const;

  const ClassTemplate& tpl_;
  FrameMap frame_;
  std::vector<Binding> bindings_;
  std::vector<double> molar_;  // per operand: moles of the formula per kilogram for one unit of value
  std::vector<double> atoms_;  // per operand: moles of the cation per kilogram for one unit of value
  bool needIron_ = false;
  int feoColumn_ = 0, fe2o3Column_ = 0, feoTotalColumn_ = 0, fe2o3TotalColumn_ = 0;
  std::vector<bool> recalculated_;  // per operand
  bool feoRecalculated_ = false, fe2o3Recalculated_ = false;
  std::vector<Polygon2> polygons_;
  std::vector<Box2> boxes_;
};

// The full name of what the result names: the rule's name, else the field's, else empty.
std::string ClassName(const ClassTemplate& tpl, const ClassResult& result);

}  // namespace geo
