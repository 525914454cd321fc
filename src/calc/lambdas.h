#pragma once
// The shape coefficients of chondrite-normalised REE patterns (O'Neill 2016, J. Petrol.
// 57, 1463-1508): ln(REE/CI) fitted by least squares with polynomials in the ionic
// radius r that are orthogonal over the REE,
//   ln(REE/CI) = lambda0 + lambda1 f1(r) + lambda2 f2(r) + lambda3 f3(r) (+ lambda4 f4(r)),
// with f0 = 1, f1 = r - beta, f2 = (r - gamma1)(r - gamma2), f3 = (r - delta1)(r -
// delta2)(r - delta3), each monic and orthogonal to the others over the 13 REE La to Lu
// without Pm and Eu (which gives beta = 1.05477 as in the paper). Eu, often out of line
// through its Eu2+, is never fitted; Ce, for its Ce4+, is left out when asked. With the
// tetrads, the four tetrad curves of Anenburg & Williams (2022, Math. Geosci. 54, 47-70)
// are fitted at the same time, their coefficients tau1 to tau4.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calc/cells.h"
#include "calc/ree.h"

namespace geo::calc {

// Monic polynomials orthogonal over a set of points, by the three-term recurrence
// p(k+1) = (r - a(k)) p(k) - b(k) p(k-1) (Stieltjes; Forsythe 1957, J. SIAM 5, 74-88).
class OrthogonalPolynomials {
 public:
  OrthogonalPolynomials(const std::vector<double>& points, int maxDegree);
  // The polynomials over the radii of the 13 REE La to Lu without Pm and Eu.
  static const OrthogonalPolynomials& Ree();

  int MaxDegree() const { return static_cast<int>(a_.size()); }
  double Value(int degree, double r) const;
  // The roots of the polynomial of that degree, smallest first (beta; gamma1, gamma2; ...).
  std::vector<double> Roots(int degree) const;

 private:
  std::vector<double> a_, b_;
};

// The tetrad curve k (0 to 3) at atomic number z: a parabola over its four elements,
// 1 - ((z - centre) / 1.75)^2 where that is positive, centred at 58.75, 62.25, 65.75 and
// 69.25 (Anenburg & Williams 2022).
double TetradCurve(int k, double z);

struct LambdaOptions {
  bool withoutCe = false;
  bool lambda4 = false;
  bool tetrads = false;
};

struct LambdaFit {
  std::array<double, 5> lambda{NAN, NAN, NAN, NAN, NAN};
  std::array<double, 4> tau{NAN, NAN, NAN, NAN};
  // The root mean square of the residuals in ln units, the goodness of the fit.
  double rms = NAN;
  int fitted = 0;            // REE fitted
  std::uint16_t below = 0;   // REE below detection, left out (bit i for kRee[i])
  bool tooFew = false;       // fewer than five REE: no coefficients
  bool noTetrads = false;    // the tetrads were asked for but the REE do not settle them
};

// Fits many samples: the least-squares solution for each set of REE present is worked
// out once and kept.
class LambdaFitter {
 public:
  explicit LambdaFitter(LambdaOptions options);
  ~LambdaFitter();
  LambdaFitter(const LambdaFitter&) = delete;
  LambdaFitter& operator=(const LambdaFitter&) = delete;

  // ppm holds the sample's REE in the order of kRee; missing ones are left out, and so
  // are those below detection.
  LambdaFit Fit(const std::array<Cell, kReeCount>& ppm) const;

  // The column names of the fit: lambda0 to lambda3 (lambda4), tau1 to tau4 when asked,
  // then lambdaRMS.
  std::vector<std::string> ColumnNames() const;
  // The values of a fit in the order of ColumnNames.
  std::vector<double> ColumnValues(const LambdaFit& fit) const;

 private:
  struct Solver;
  const Solver& SolverFor(std::uint16_t mask) const;
  LambdaOptions options_;
  mutable std::vector<std::unique_ptr<Solver>> solvers_;  // by mask of the REE fitted
};

// The NOTE of a fit: empty when every REE present was fitted; otherwise what was left
// out, or why there are no coefficients.
std::string LambdaNoteText(const LambdaFit& fit);

}  // namespace geo::calc
