#pragma once
// The number formats as first written: every digit of the exact binary value spelled out
// in a string, then rounded half away from zero digit by digit. Slow and allocating, but
// plainly right, so the fast formats of base/number_format.h and the cation cell of the
// structural formulas are checked against them, text for text
// (tests/base/test_number_format.cpp, tests/minerals/test_lib_stc.cpp,
// bench/format_exhaustive.cpp).
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace geo::reference {

namespace detail {

// |x| = 0.d1 d2 d3 ... x 10^exp; digits without leading zeros, empty for zero.
struct Decimal {
  std::string digits;
  int exp = 0;
};

// Decimal digits of |x| (finite, non-zero). With `exact` every digit of the binary value
// (at most 767 significant digits for a double); otherwise 25 correctly rounded ones.
inline Decimal DecimalDigits(double ax, bool exact) {
  char buf[800];
  const int precision = exact ? 770 : 24;
  auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, precision);
  Decimal d;
  const char* p = buf;
  d.digits.reserve(static_cast<std::size_t>(precision) + 1);
  while (p < res.ptr && *p != 'e') {
    if (*p != '.') d.digits += *p;
    ++p;
  }
  int e10 = 0;
  if (p < res.ptr) std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, e10);
  d.exp = e10 + 1;
  return d;
}

// Rounds |x| (finite) half away from zero so that its last kept digit stands for
// 10^(lastPower), i.e. keeps `keep` significant digits where keep = exp - lastPower.
// `keepFor` gives the number of digits to keep from the decimal exponent.
template <typename KeepFor>
inline Decimal RoundAwayFromZero(double ax, KeepFor keepFor) {
  Decimal d;
  if (ax == 0) return d;
  for (int pass = 0; pass < 2; ++pass) {
    const bool exact = pass == 1;
    d = DecimalDigits(ax, exact);
    const int keep = keepFor(d.exp);
    if (keep < 0) return Decimal{};
    const auto k = static_cast<std::size_t>(keep);
    if (!exact) {
      // 25 rounded digits decide the rounding unless the part cut off reads as an exact
      // half (then only the full expansion tells a true tie from 0.4999...) or too few
      // digits are known.
      if (k + 1 >= d.digits.size()) continue;
      if (d.digits[k] == '5' && d.digits.find_first_not_of('0', k + 1) == std::string::npos) continue;
    }
    if (k >= d.digits.size()) break;  // nothing to cut
    const bool up = d.digits[k] >= '5';
    d.digits.resize(k);
    if (up) {
      std::size_t i = k;
      while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
      if (i == 0) {
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        if (d.digits.empty()) d.digits = "1";
        ++d.exp;
      } else {
        ++d.digits[i - 1];
      }
    }
    break;
  }
  const auto last = d.digits.find_last_not_of('0');
  if (last == std::string::npos) return Decimal{};
  d.digits.resize(last + 1);
  return d;
}

inline std::string NonFinite(double x) {
  if (std::isnan(x)) return "NAN";
  return x < 0 ? "-INF" : "INF";
}

// The general format with p significant digits: fixed notation for
// 0.0001 <= |x| < 10^p after rounding, scientific notation otherwise.
inline std::string FormatGeneral(double x, int p) {
  if (!std::isfinite(x)) return NonFinite(x);
  if (x == 0) return "0";
  const Decimal d = RoundAwayFromZero(std::fabs(x), [p](int) { return p; });
  if (d.digits.empty()) return "0";
  std::string t;
  if (x < 0) t += '-';
  const int e = d.exp;
  const auto n = static_cast<int>(d.digits.size());
  if (e >= -3 && e <= p) {
    if (e > 0) {
      for (int i = 0; i < e; ++i) t += i < n ? d.digits[static_cast<std::size_t>(i)] : '0';
      if (n > e) {
        t += '.';
        t.append(d.digits, static_cast<std::size_t>(e), std::string::npos);
      }
    } else {
      t += "0.";
      t.append(static_cast<std::size_t>(-e), '0');
      t += d.digits;
    }
  } else {
    t += d.digits[0];
    if (n > 1) {
      t += '.';
      t.append(d.digits, 1, std::string::npos);
    }
    t += 'E';
    t += std::to_string(e - 1);
  }
  return t;
}

// |x| with `decimals` decimals, rounded half away from zero; sign in front when x < 0.
inline std::string FixedDecimals(double x, int decimals) {
  const Decimal d = RoundAwayFromZero(std::fabs(x), [decimals](int exp) { return exp + decimals; });
  std::string t;
  if (x < 0) t += '-';
  const auto n = static_cast<int>(d.digits.size());
  auto digitAt = [&](int i) { return (i >= 0 && i < n) ? d.digits[static_cast<std::size_t>(i)] : '0'; };
  if (d.digits.empty() || d.exp <= 0) {
    t += '0';
  } else {
    for (int i = 0; i < d.exp; ++i) t += digitAt(i);
  }
  if (decimals > 0) {
    t += '.';
    const int firstFraction = d.digits.empty() ? 0 : d.exp;
    for (int i = 0; i < decimals; ++i) t += d.digits.empty() ? '0' : digitAt(firstFraction + i);
  }
  return t;
}

}  // namespace detail

inline std::string ReferenceGeneral3(double x) { return detail::FormatGeneral(x, 3); }

inline std::string ReferenceGeneral5(double x) {
  std::string t = detail::FormatGeneral(x, 5);
  if (t.size() >= 2 && t[1] == '.' && t[0] == '0') t.erase(0, 1);
  const auto ePos = t.find('E');
  if (t.size() > 7 && std::fabs(x) < 1 && ePos == std::string::npos) {
    // Fractions are cut, not rounded, to fit.
    t.resize(7);
  } else if (t.size() > 7 && ePos != std::string::npos) {
    // A long exponent form keeps its exponent and loses mantissa digits (cut, like the
    // fractions above); an emptied fraction loses its point too.
    const std::string exponent = t.substr(ePos);
    std::string mantissa = t.substr(0, ePos);
    mantissa.resize(7 - exponent.size());
    if (mantissa.find('.') != std::string::npos) {
      while (mantissa.back() == '0') mantissa.pop_back();
      if (mantissa.back() == '.') mantissa.pop_back();
    }
    t = mantissa + exponent;
  }
  if (t.size() > 7) t.resize(7);
  return t;
}

inline std::string ReferenceFixed(double x) {
  // Beyond 32 000 000 (and for values that are no number at all) the column shows 0.
  if (!(std::fabs(x) / 1000 <= 32000)) x = 0;
  const double b = std::fabs(x);
  std::string t;
  if (b < 0.0001) {
    t = "0.0";
  } else if (b < 0.001) {
    t = detail::FixedDecimals(x, 4);
    if (x > 0) t.erase(0, t.find('.'));
  } else if (b < 1) {
    t = detail::FixedDecimals(x, 3);
    if (x > 0 && t[0] == '0') t.erase(0, 1);
  } else if (b < 10) {
    t = detail::FixedDecimals(x, 2);
  } else if (b < 100) {
    t = detail::FixedDecimals(x, 1);
  } else if (b < 100000) {
    t = std::to_string(static_cast<long long>(std::trunc(x)));
  } else {
    t = std::to_string(static_cast<long long>(std::trunc(x / 1000))) + "E3";
  }
  while (t.find('.') != std::string::npos && t.back() == '0') t.pop_back();
  if (t.size() > 7) t.resize(7);
  return t;
}

// The cation cell of the structural formulas: 3 decimals, right-aligned in 8 characters.
inline std::string ReferenceCationCell(float value) {
  std::string text;
  if (!std::isfinite(value)) {
    text = std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
  } else {
    // A float times 1000 is exact in double (24 + 10 bits), so std::round decides a
    // half on the stored value itself and rounds it away from zero.
    const double thousandths = std::round(std::fabs(static_cast<double>(value)) * 1000.0);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, thousandths, std::chars_format::fixed, 0);
    std::string digits(buf, res.ptr);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    if (value < 0 && thousandths != 0.0) text = "-";
    text += digits.substr(0, digits.size() - 3) + "." + digits.substr(digits.size() - 3);
  }
  if (text.size() < 8) text.insert(0, 8 - text.size(), ' ');
  return text;
}

}  // namespace geo::reference
