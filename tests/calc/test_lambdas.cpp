#include "calc/lambdas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace geo::calc {
namespace {

using Pattern = std::array<Cell, kReeCount>;

// A basalt's REE in ppm, La to Lu.
Pattern Basalt() {
  const double ppm[kReeCount] = {10, 25, 3.5, 16, 4.5, 1.5, 5, 0.8, 5, 1, 2.8, 0.4, 2.6, 0.38};
  Pattern p;
  for (int i = 0; i < kReeCount; ++i) p[static_cast<std::size_t>(i)] = Cell::Of(ppm[i]);
  return p;
}

// The 13 radii of the REE without Eu.
std::vector<double> Radii() {
  std::vector<double> r;
  for (int i = 0; i < kReeCount; ++i)
    if (i != kEu) r.push_back(kRee[static_cast<std::size_t>(i)].radius);
  return r;
}

// Solves a small linear system by Gaussian elimination with partial pivoting.
std::vector<double> Solve(std::vector<std::vector<double>> a, std::vector<double> b) {
  const std::size_t n = b.size();
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t p = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    std::swap(a[c], a[p]);
    std::swap(b[c], b[p]);
    for (std::size_t r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      for (std::size_t k = c; k < n; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  std::vector<double> x(n);
  for (std::size_t c = n; c-- > 0;) {
    double s = b[c];
    for (std::size_t k = c + 1; k < n; ++k) s -= a[c][k] * x[k];
    x[c] = s / a[c][c];
  }
  return x;
}

// An independent construction of the polynomials: the monic polynomial of degree d,
// s^d + c(d-1) s^(d-1) + ... + c0 in s = (r - 1.05) / 0.1 (powers of r near 1 would
// make the system below hopelessly ill-conditioned), whose sum with every lower power of
// s over the 13 radii is 0, from that linear system; f(d)(r) is then 0.1^d times it.
// The fit is then solved from the normal equations.
struct Reference {
  std::vector<std::vector<double>> coefficients;  // by degree, lowest power first

  static double S(double r) { return (r - 1.05) / 0.1; }

  Reference() {
    std::vector<double> r = Radii();
    for (double& x : r) x = S(x);
    coefficients.push_back({1});
    for (int d = 1; d <= 4; ++d) {
      std::vector<std::vector<double>> a(static_cast<std::size_t>(d), std::vector<double>(static_cast<std::size_t>(d)));
      std::vector<double> b(static_cast<std::size_t>(d));
      for (int j = 0; j < d; ++j)
        for (double x : r) {
          for (int k = 0; k < d; ++k) a[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] += std::pow(x, j + k);
          b[static_cast<std::size_t>(j)] -= std::pow(x, j + d);
        }
      std::vector<double> c = Solve(a, b);
      c.push_back(1);
      coefficients.push_back(c);
    }
  }
  double Value(int d, double r) const {
    double v = 0;
    const auto& c = coefficients[static_cast<std::size_t>(d)];
    for (std::size_t k = 0; k < c.size(); ++k) v += c[k] * std::pow(S(r), static_cast<double>(k));
    return v * std::pow(0.1, d);
  }
  // lambda0 to lambda(degrees - 1) of the REE i listed.
  std::vector<double> Fit(const Pattern& p, const std::vector<int>& ree, int degrees) const {
    const auto n = static_cast<std::size_t>(degrees);
    std::vector<std::vector<double>> a(n, std::vector<double>(n));
    std::vector<double> b(n);
    for (int i : ree) {
      const auto& e = kRee[static_cast<std::size_t>(i)];
      const double y = std::log(p[static_cast<std::size_t>(i)].value / e.chondrite);
      for (int j = 0; j < degrees; ++j) {
        for (int k = 0; k < degrees; ++k)
          a[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] += Value(j, e.radius) * Value(k, e.radius);
        b[static_cast<std::size_t>(j)] += Value(j, e.radius) * y;
      }
    }
    return Solve(a, b);
  }
};

TEST(OrthogonalPolynomials, BetaAndOrthogonalityOverTheThirteenRee) {
  const OrthogonalPolynomials& p = OrthogonalPolynomials::Ree();
  ASSERT_EQ(p.Roots(1).size(), 1u);
  EXPECT_NEAR(p.Roots(1)[0], 1.05477, 5e-6);  // as O'Neill (2016) gives it
  EXPECT_EQ(p.Roots(2).size(), 2u);
  EXPECT_EQ(p.Roots(3).size(), 3u);
  EXPECT_EQ(p.Roots(4).size(), 4u);
  const std::vector<double> r = Radii();
  const Reference ref;
  for (int j = 0; j <= 4; ++j) {
    for (double x : r) EXPECT_NEAR(p.Value(j, x), ref.Value(j, x), 1e-9) << j;
    for (int k = 0; k < j; ++k) {
      double s = 0;
      for (double x : r) s += p.Value(j, x) * p.Value(k, x);
      EXPECT_NEAR(s, 0, 1e-13) << j << " " << k;
    }
  }
  // Monic: f2 = (r - gamma1)(r - gamma2).
  const auto g = p.Roots(2);
  EXPECT_NEAR(p.Value(2, 1.1), (1.1 - g[0]) * (1.1 - g[1]), 1e-14);
}

TEST(LambdaFitter, AgreesWithAnIndependentFit) {
  const Reference ref;
  const Pattern basalt = Basalt();
  std::vector<int> all;
  for (int i = 0; i < kReeCount; ++i)
    if (i != kEu) all.push_back(i);
  // The REE a typical older analysis reports: no Pr, Tb, Ho, Tm.
  const std::vector<int> some = {0, 1, 3, 4, 6, 8, 10, 12, 13};
  Pattern partial = basalt;
  for (int i : {2, 7, 9, 11}) partial[static_cast<std::size_t>(i)] = Cell::Missing();
  std::vector<int> noCe = all;
  noCe.erase(noCe.begin() + 1);
  const struct {
    const char* what;
    const Pattern& pattern;
    std::vector<int> ree;
    LambdaOptions options;
  } cases[] = {
      {"every REE", basalt, all, {}},
      {"some REE", partial, some, {}},
      {"lambda4", basalt, all, {.lambda4 = true}},
      {"without Ce", basalt, noCe, {.withoutCe = true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LambdaFitter fitter(c.options);
    const LambdaFit fit = fitter.Fit(c.pattern);
    const int degrees = c.options.lambda4 ? 5 : 4;
    const std::vector<double> expected = ref.Fit(c.pattern, c.ree, degrees);
    EXPECT_EQ(fit.fitted, static_cast<int>(c.ree.size()));
    for (int k = 0; k < degrees; ++k)
      EXPECT_NEAR(fit.lambda[static_cast<std::size_t>(k)], expected[static_cast<std::size_t>(k)],
                  1e-9 * std::max(1.0, std::fabs(expected[static_cast<std::size_t>(k)])))
          << k;
    if (!c.options.lambda4) {
      EXPECT_TRUE(std::isnan(fit.lambda[4]));
    }
    // The goodness of the fit from its residuals.
    double ss = 0;
    for (int i : c.ree) {
      const auto& e = kRee[static_cast<std::size_t>(i)];
      double model = 0;
      for (int k = 0; k < degrees; ++k) model += expected[static_cast<std::size_t>(k)] * ref.Value(k, e.radius);
      const double d = std::log(c.pattern[static_cast<std::size_t>(i)].value / e.chondrite) - model;
      ss += d * d;
    }
    EXPECT_NEAR(fit.rms, std::sqrt(ss / static_cast<double>(c.ree.size())), 1e-9);
    EXPECT_EQ(LambdaNoteText(fit), "");
  }
}

TEST(LambdaFitter, FlatPatternAndPatternsOfKnownCoefficients) {
  const OrthogonalPolynomials& poly = OrthogonalPolynomials::Ree();
  const struct {
    const char* what;
    std::array<double, 5> lambda;
    std::array<double, 4> tau;
    LambdaOptions options;
    std::vector<int> absent;
  } cases[] = {
      {"flat at 20 x chondrite", {std::log(20.0), 0, 0, 0, 0}, {}, {}, {}},
      {"known lambdas", {2.5, -12, 40, -150, 0}, {}, {}, {}},
      {"known lambdas, some REE", {2.5, -12, 40, -150, 0}, {}, {}, {2, 7, 9, 11, 13}},
      {"known lambda4", {1.5, 8, -30, 100, 2000}, {}, {.lambda4 = true}, {}},
      {"known tetrads", {2, -10, 30, 0, 0}, {0.1, 0.05, -0.08, 0.12}, {.tetrads = true}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pattern p;
    for (int i = 0; i < kReeCount; ++i) {
      const auto& e = kRee[static_cast<std::size_t>(i)];
      double ln = 0;
      for (int k = 0; k < 5; ++k) ln += c.lambda[static_cast<std::size_t>(k)] * poly.Value(k, e.radius);
      for (int k = 0; k < 4; ++k) ln += c.tau[static_cast<std::size_t>(k)] * TetradCurve(k, e.z);
      // Eu is never fitted: an anomaly there changes nothing.
      p[static_cast<std::size_t>(i)] = Cell::Of(e.chondrite * std::exp(ln) * (i == kEu ? 0.3 : 1.0));
    }
    for (int i : c.absent) p[static_cast<std::size_t>(i)] = Cell::Missing();
    const LambdaFit fit = LambdaFitter(c.options).Fit(p);
    const int degrees = c.options.lambda4 ? 5 : 4;
    for (int k = 0; k < degrees; ++k)
      EXPECT_NEAR(fit.lambda[static_cast<std::size_t>(k)], c.lambda[static_cast<std::size_t>(k)], 1e-7) << k;
    if (c.options.tetrads) {
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(fit.tau[static_cast<std::size_t>(k)], c.tau[static_cast<std::size_t>(k)], 1e-9) << k;
    }
    EXPECT_NEAR(fit.rms, 0, 1e-9);
  }
}

TEST(LambdaFitter, TooFewReeAndReeBelowDetection) {
  Pattern p = Basalt();
  for (int i : {2, 3, 7, 8, 9, 10, 11, 13}) p[static_cast<std::size_t>(i)] = Cell::Missing();
  // La, Ce, Sm, Gd and Yb: five, enough.
  const LambdaFitter fitter({});
  LambdaFit fit = fitter.Fit(p);
  EXPECT_FALSE(fit.tooFew);
  EXPECT_EQ(fit.fitted, 5);
  // Yb below detection leaves four: no lambdas.
  p[12] = Cell::Below(0.5);
  fit = fitter.Fit(p);
  EXPECT_TRUE(fit.tooFew);
  EXPECT_TRUE(std::isnan(fit.lambda[0]));
  EXPECT_TRUE(std::isnan(fit.rms));
  EXPECT_EQ(LambdaNoteText(fit), "lambdas: fewer than five REE");
  // Below detection in a full pattern: left out, and said so.
  Pattern q = Basalt();
  q[11] = Cell::Below(0.5);
  q[13] = Cell::Below(0.5);
  q[5] = Cell::Below(0.1);  // Eu is never fitted: no word about it
  fit = fitter.Fit(q);
  EXPECT_EQ(fit.fitted, 11);
  EXPECT_EQ(LambdaNoteText(fit), "lambdas: Tm and Lu are below detection, left out of the fit");
  // Tetrads need more REE than the lambdas: with six REE, lambdas without them.
  Pattern six = Basalt();
  for (int i : {1, 2, 3, 7, 9, 11, 13}) six[static_cast<std::size_t>(i)] = Cell::Missing();
  fit = LambdaFitter({.tetrads = true}).Fit(six);
  EXPECT_FALSE(fit.tooFew);
  EXPECT_FALSE(std::isnan(fit.lambda[3]));
  EXPECT_TRUE(std::isnan(fit.tau[0]));
  EXPECT_EQ(LambdaNoteText(fit), "lambdas: too few REE for the tetrads");
}

TEST(LambdaFitter, ColumnNames) {
  EXPECT_EQ(LambdaFitter({}).ColumnNames(),
            (std::vector<std::string>{"lambda0", "lambda1", "lambda2", "lambda3", "lambdaRMS"}));
  EXPECT_EQ(LambdaFitter({.lambda4 = true, .tetrads = true}).ColumnNames(),
            (std::vector<std::string>{"lambda0", "lambda1", "lambda2", "lambda3", "lambda4", "tau1", "tau2", "tau3",
                                      "tau4", "lambdaRMS"}));
}

}  // namespace
}  // namespace geo::calc
