/*
 * Fits the logarithms of a sample's REE over chondrite with polynomials in the ionic radius and,
 * when asked, with tetrad curves. Fit turns the sample into logarithms and a bit mask of the
 * usable REE; SolverFor gives the least-squares matrix for that mask, built at first use from the
 * polynomials, TetradCurve and PseudoInverse. The coefficients are then a plain matrix product, so
 * samples with the same REE share the costly part. ColumnNames and ColumnValues lay a fit out as
 * columns, and LambdaNoteText words what was left out.
 */
#include "calc/lambdas.h"

#include <bit>
#include <cmath>

namespace geo::calc {

// Only the recurrence coefficients are kept, not the polynomials' values at the points. The points
// 1, 2, 3 give a(0) = 2, so p1 is -1, 0, 1 there; then norm = 2 and moment = 4 give a(1) = 2 and
// b(1) = 2/3. maxDegree must not exceed the number of distinct points, or norm reaches zero and is
// divided by.
OrthogonalPolynomials::OrthogonalPolynomials(const std::vector<double>& points, int maxDegree) {
  const std::size_t n = points.size();
  std::vector<long double> prev(n, 0.0L), cur(n, 1.0L), next(n);
  long double prevNorm = 1;
  for (int k = 0; k < maxDegree; ++k) {
    long double norm = 0, moment = 0;
    for (std::size_t i = 0; i < n; ++i) {
      norm += cur[i] * cur[i];
      moment += points[i] * cur[i] * cur[i];
    }
    const long double a = moment / norm, b = k == 0 ? 0.0L : norm / prevNorm;
    a_.push_back(static_cast<double>(a));
    b_.push_back(static_cast<double>(b));
    for (std::size_t i = 0; i < n; ++i) next[i] = (points[i] - a) * cur[i] - b * prev[i];
    // After the two swaps prev and cur have moved up one degree, and next holds old values that
    // the following pass overwrites.
    prev.swap(cur);
    cur.swap(next);
    prevNorm = norm;
  }
}

const OrthogonalPolynomials& OrthogonalPolynomials::Ree() {
  static const OrthogonalPolynomials p = [] {
    std::vector<double> radii;
    for (int i = 0; i < kReeCount; ++i)
      if (i != kEu) radii.push_back(kRee[static_cast<std::size_t>(i)].radius);
    // Degree 4 is the highest that SolverFor asks for, when lambda4 is fitted.
    return OrthogonalPolynomials(radii, 4);
  }();
  return p;
}

double OrthogonalPolynomials::Value(int degree, double r) const {
  long double prev = 0, cur = 1;
  // Degree 0 runs no pass and gives 1; a degree above MaxDegree gives the value of the highest
  // polynomial.
  for (int k = 0; k < degree && k < MaxDegree(); ++k) {
    const auto ki = static_cast<std::size_t>(k);
    const long double next = (r - a_[ki]) * cur - b_[ki] * prev;
    prev = cur;
    cur = next;
  }
  return static_cast<double>(cur);
}

std::vector<double> OrthogonalPolynomials::Roots(int degree) const {
  // The roots are real, simple and lie between the smallest and largest points; the
  // recurrence gives them as the eigenvalues of a tridiagonal matrix, but for four
  // polynomials of low degree a fine scan with bisection is plainer.
  std::vector<double> roots;
  if (degree < 1 || degree > MaxDegree()) return roots;
  double lo = a_[0], hi = a_[0];
  for (int k = 0; k < degree; ++k) {
    // b(0) is 0, so for degree 1 the small constant alone keeps the scanned interval from having
    // no width.
    const double spread = 2 * std::sqrt(b_[static_cast<std::size_t>(k)]) + 1e-9;
    lo = std::min(lo, a_[static_cast<std::size_t>(k)] - 4 * spread);
    hi = std::max(hi, a_[static_cast<std::size_t>(k)] + 4 * spread);
  }
  const int steps = 20000;
  double x0 = lo, v0 = Value(degree, x0);
  for (int s = 1; s <= steps; ++s) {
    const double x1 = lo + (hi - lo) * s / steps, v1 = Value(degree, x1);
    // A scan point exactly on a root is taken here, one step later; the strict signs below keep it
    // from being counted twice.
    if (v0 == 0) roots.push_back(x0);
    if ((v0 < 0 && v1 > 0) || (v0 > 0 && v1 < 0)) {
      double a = x0, b = x1, va = v0;
      // A hundred halvings bring the interval down to the resolution of a double.
      for (int it = 0; it < 100; ++it) {
        const double m = (a + b) / 2, vm = Value(degree, m);
        if ((vm < 0) == (va < 0)) {
          a = m;
          va = vm;
        } else {
          b = m;
        }
      }
      roots.push_back((a + b) / 2);
    }
    x0 = x1;
    v0 = v1;
  }
  return roots;
}

double TetradCurve(int k, double z) {
  static constexpr double centres[] = {58.75, 62.25, 65.75, 69.25};
  if (k < 0 || k > 3) return 0;
  const double g = (z - centres[k]) / 1.75;
  // For k = 0 and z = 58, g is -0.75 / 1.75 and the curve 0.816; at z = 57 it is just 0.
  // Neighbouring curves meet at zero (60.5, 64, 67.5), so no element feels two of them.
  return g * g < 1 ? 1 - g * g : 0;
}

// The part of a fit that depends only on which REE are present. Unless ok is set, the matrices and
// even the column tables may be empty and must not be read.
struct LambdaFitter::Solver {
  bool ok = false;
  bool noTetrads = false;
  std::vector<int> rows;                // the REE fitted (indices into kRee)
  std::vector<int> lambdaColumn;        // column of lambda k, -1 when not fitted
  std::vector<int> tauColumn;           // column of tau k, -1 when not fitted
  std::size_t p = 0;                    // columns
  std::vector<double> design;           // m x p, row major
  std::vector<double> pseudoInverse;    // p x m, row major
};

namespace {

// The least-squares solution (A^T A)^-1 A^T of an m x p design matrix, by the Cholesky
// factors of the normal equations in extended precision; false when they are singular.
bool PseudoInverse(const std::vector<double>& a, std::size_t m, std::size_t p, std::vector<double>& out) {
  std::vector<long double> n(p * p, 0.0L), l(p * p, 0.0L);
  for (std::size_t i = 0; i < p; ++i)
    for (std::size_t j = 0; j < p; ++j)
      for (std::size_t r = 0; r < m; ++r) n[i * p + j] += static_cast<long double>(a[r * p + i]) * a[r * p + j];
  for (std::size_t j = 0; j < p; ++j) {
    long double d = n[j * p + j];
    // What remains in d is the squared length of column j after its share along the earlier
    // columns is taken out.
    for (std::size_t k = 0; k < j; ++k) d -= l[j * p + k] * l[j * p + k];
    // The limit is relative to the column's own squared length, so its units do not matter.
    // Columns (1, 1) and (2, 2) leave d = 8 - 8 = 0 and are refused; written with "!", the test
    // refuses a NaN too.
    if (!(d > 1e-24L * n[j * p + j]) || !(d > 0)) return false;
    l[j * p + j] = std::sqrt(d);
    for (std::size_t i = j + 1; i < p; ++i) {
      long double s = n[i * p + j];
      for (std::size_t k = 0; k < j; ++k) s -= l[i * p + k] * l[j * p + k];
      l[i * p + j] = s / l[j * p + j];
    }
  }
  out.assign(p * m, 0.0);
  std::vector<long double> col(p);
  for (std::size_t r = 0; r < m; ++r) {
    // Solves L L^T x = (row r of A)^T.
    for (std::size_t i = 0; i < p; ++i) {
      long double s = a[r * p + i];
      for (std::size_t k = 0; k < i; ++k) s -= l[i * p + k] * col[k];
      col[i] = s / l[i * p + i];
    }
    // Counts down to 0 without wrapping the unsigned index. L is read transposed, and col already
    // holds the solution above i and still the first pass's result up to i.
    for (std::size_t i = p; i-- > 0;) {
      long double s = col[i];
      for (std::size_t k = i + 1; k < p; ++k) s -= l[k * p + i] * col[k];
      col[i] = s / l[i * p + i];
    }
    for (std::size_t i = 0; i < p; ++i) out[i * m + r] = static_cast<double>(col[i]);
  }
  return true;
}

// Also no less than the five columns of a fit with lambda4, so a fit without tetrads never has
// more columns than REE.
constexpr int kMinRee = 5;

}  // namespace

LambdaFitter::LambdaFitter(LambdaOptions options) : options_(options), solvers_(std::size_t{1} << kReeCount) {}
// Defined here, where Solver is complete, because unique_ptr needs the whole type to delete it.
LambdaFitter::~LambdaFitter() = default;

// Masks that cannot be solved are kept as well, with ok false, and are not tried again. The cache
// is filled in a const call without a lock, so calls on one fitter must not overlap.
const LambdaFitter::Solver& LambdaFitter::SolverFor(std::uint16_t mask) const {
  std::unique_ptr<Solver>& slot = solvers_[mask];
  if (slot) return *slot;
  slot = std::make_unique<Solver>();
  Solver& s = *slot;
  for (int i = 0; i < kReeCount; ++i)
    if ((mask >> i) & 1) s.rows.push_back(i);
  const std::size_t m = s.rows.size();
  if (m < kMinRee) return s;
  const OrthogonalPolynomials& poly = OrthogonalPolynomials::Ree();
  const int degrees = options_.lambda4 ? 5 : 4;
  // The first pass has the tetrads if asked for, the second does without them. Seven REE with all
  // four tetrads and four lambdas would need 8 columns, so they fall back to the lambdas alone.
  for (bool tetrads : {options_.tetrads, false}) {
    s.lambdaColumn.assign(5, -1);
    s.tauColumn.assign(4, -1);
    std::vector<std::vector<double>> columns;
    for (int k = 0; k < degrees; ++k) {
      std::vector<double> c;
      for (int i : s.rows) c.push_back(poly.Value(k, kRee[static_cast<std::size_t>(i)].radius));
      s.lambdaColumn[static_cast<std::size_t>(k)] = static_cast<int>(columns.size());
      columns.push_back(std::move(c));
    }
    if (tetrads) {
      for (int k = 0; k < 4; ++k) {
        std::vector<double> c;
        // An all-zero column would make the normal equations singular and cost the sample its
        // other tetrads too.
        bool any = false;
        for (int i : s.rows) {
          c.push_back(TetradCurve(k, kRee[static_cast<std::size_t>(i)].z));
          any = any || c.back() != 0;
        }
        // A tetrad none of whose REE is fitted has no coefficient.
        if (!any) continue;
        s.tauColumn[static_cast<std::size_t>(k)] = static_cast<int>(columns.size());
        columns.push_back(std::move(c));
      }
    }
    s.p = columns.size();
    if (s.p > m) {
      s.noTetrads = true;
      continue;
    }
    s.design.assign(m * s.p, 0.0);
    for (std::size_t r = 0; r < m; ++r)
      for (std::size_t j = 0; j < s.p; ++j) s.design[r * s.p + j] = columns[j][r];
    if (PseudoInverse(s.design, m, s.p, s.pseudoInverse)) {
      // noTetrads is left alone here: after a fallback it still says that the first pass failed.
      s.ok = true;
      return s;
    }
    s.noTetrads = tetrads;
  }
  return s;
}

LambdaFit LambdaFitter::Fit(const std::array<Cell, kReeCount>& ppm) const {
  LambdaFit fit;
  std::uint16_t mask = 0;
  std::array<double, kReeCount> y{};
  for (int i = 0; i < kReeCount; ++i) {
    // Skipped before the detection test, so Eu and an excluded Ce do not appear in below.
    if (i == kEu || (options_.withoutCe && i == kCe)) continue;
    const auto ii = static_cast<std::size_t>(i);
    const Cell& c = ppm[ii];
    if (c.state == CellState::below) fit.below |= static_cast<std::uint16_t>(1u << i);
    // Zero, negative and NaN values have no usable logarithm and count as missing.
    if (c.state != CellState::value || !(c.value > 0)) continue;
    mask |= static_cast<std::uint16_t>(1u << i);
    y[ii] = std::log(c.value / kRee[ii].chondrite);
  }
  const Solver& s = SolverFor(mask);
  fit.fitted = static_cast<int>(s.rows.size());
  // The coefficients and rms keep their NaN, while fitted still tells how many REE there were.
  if (!s.ok) {
    fit.tooFew = true;
    return fit;
  }
  fit.noTetrads = options_.tetrads && s.noTetrads;
  const std::size_t m = s.rows.size();
  // Room for the most columns there can be, five lambdas and four taus.
  std::array<double, 9> coef{};
  for (std::size_t j = 0; j < s.p; ++j) {
    double v = 0;
    for (std::size_t r = 0; r < m; ++r) v += s.pseudoInverse[j * m + r] * y[static_cast<std::size_t>(s.rows[r])];
    coef[j] = v;
  }
  // Coefficients without a column stay NaN rather than 0.
  for (std::size_t k = 0; k < 5; ++k)
    if (s.lambdaColumn[k] >= 0) fit.lambda[k] = coef[static_cast<std::size_t>(s.lambdaColumn[k])];
  for (std::size_t k = 0; k < 4; ++k)
    if (s.tauColumn[k] >= 0) fit.tau[k] = coef[static_cast<std::size_t>(s.tauColumn[k])];
  double ss = 0;
  for (std::size_t r = 0; r < m; ++r) {
    double e = y[static_cast<std::size_t>(s.rows[r])];
    for (std::size_t j = 0; j < s.p; ++j) e -= s.design[r * s.p + j] * coef[j];
    ss += e * e;
  }
  // Divides by the number of REE, not by the degrees of freedom; m is at least kMinRee here.
  fit.rms = std::sqrt(ss / static_cast<double>(m));
  return fit;
}

std::vector<std::string> LambdaFitter::ColumnNames() const {
  std::vector<std::string> names;
  for (int k = 0; k < (options_.lambda4 ? 5 : 4); ++k) names.push_back("lambda" + std::to_string(k));
  if (options_.tetrads)
    for (int k = 1; k <= 4; ++k) names.push_back("tau" + std::to_string(k));
  names.emplace_back("lambdaRMS");
  return names;
}

// Must follow the same options in the same order as ColumnNames. The options alone set the number
// of columns, so a sample whose tetrads were dropped still gets four tau values, all NaN.
std::vector<double> LambdaFitter::ColumnValues(const LambdaFit& fit) const {
  std::vector<double> v;
  for (std::size_t k = 0; k < (options_.lambda4 ? 5u : 4u); ++k) v.push_back(fit.lambda[k]);
  if (options_.tetrads) v.insert(v.end(), fit.tau.begin(), fit.tau.end());
  v.push_back(fit.rms);
  return v;
}

std::string LambdaNoteText(const LambdaFit& fit) {
  if (fit.tooFew) return "lambdas: fewer than five REE";
  std::string text;
  if (fit.below != 0) {
    std::string list;
    const int n = std::popcount(fit.below);
    int seen = 0;
    for (int i = 0; i < kReeCount; ++i) {
      if (!((fit.below >> i) & 1)) continue;
      // With three symbols the second is preceded by ", " and the third, where seen + 1 is 3, by "
      // and ".
      if (seen > 0) list += seen + 1 == n ? " and " : ", ";
      list += kRee[static_cast<std::size_t>(i)].symbol;
      ++seen;
    }
    text = "lambdas: " + list + (n > 1 ? " are" : " is") + " below detection, left out of the fit";
  }
  if (fit.noTetrads) text += std::string(text.empty() ? "lambdas: " : "; ") + "too few REE for the tetrads";
  return text;
}

}  // namespace geo::calc
