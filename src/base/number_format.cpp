#include "base/number_format.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace geo {

namespace {

// The exact products below: a double's 53-bit mantissa times a power of ten up to 10^19
// needs at most 117 bits.
__extension__ typedef unsigned __int128 Wide;

constexpr std::array<std::uint64_t, 20> kPow10 = [] {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

constexpr std::array<std::uint64_t, 28> kPow5 = [] {
  std::array<std::uint64_t, 28> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
  return p;
}();

constexpr std::uint64_t kLargestExactOdd = std::uint64_t{1} << 53;

// ax (finite, > 0, not subnormal) as m x 2^e with m the 53-bit mantissa.
bool Decompose(double ax, std::uint64_t& m, int& e) {
  const auto bits = std::bit_cast<std::uint64_t>(ax);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0) return false;
  m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  e = biased - 1075;
  return true;
}

// m x 2^e x 10^s computed exactly: `whole` its whole part, `up` when the part cut off is
// at least one half. False when the integers here cannot hold it, which for a few
// significant digits means a value below about 10^-15 or above 2^52 (4.5 x 10^15).
bool Scale(std::uint64_t m, int e, int s, std::uint64_t& whole, bool& up) {
  if (e >= 0 || e < -127) return false;
  const int shift = -e;
  if (s >= 0) {
    if (s >= static_cast<int>(kPow10.size())) return false;
    const Wide a = static_cast<Wide>(m) * kPow10[static_cast<std::size_t>(s)];
    const Wide q = a >> shift;
    if ((q >> 64) != 0) return false;
    whole = static_cast<std::uint64_t>(q);
    up = a - (q << shift) >= (static_cast<Wide>(1) << (shift - 1));
    return true;
  }
  const auto d = static_cast<std::size_t>(-s);
  if (d >= kPow10.size() || shift >= 64 || kPow10[d] > (UINT64_MAX >> shift)) return false;
  const std::uint64_t den = kPow10[d] << shift;
  whole = m / den;
  const std::uint64_t rest = m % den;
  up = rest >= den - rest;
  return true;
}

// True when ax is exactly n x 10^f, n odd: the odd part n x 5^f must be a double's
// mantissa, so only n and f small enough can meet it.
bool EqualsDecimal(double ax, std::uint64_t n, int f) {
  if (f >= 0) {
    if (f >= static_cast<int>(kPow5.size())) return false;
    const std::uint64_t p = kPow5[static_cast<std::size_t>(f)];
    if (n > kLargestExactOdd / p) return false;
    return std::ldexp(static_cast<double>(n * p), f) == ax;
  }
  if (-f >= static_cast<int>(kPow5.size())) return false;
  const std::uint64_t p = kPow5[static_cast<std::size_t>(-f)];
  if (n % p != 0 || n / p > kLargestExactOdd) return false;
  return std::ldexp(static_cast<double>(n / p), f) == ax;
}

// |x| rounded half away from zero to p significant digits (1 <= p <= 17): n has exactly
// p digits and stands for n x 10^(k - p + 1).
struct Significant {
  std::uint64_t n = 0;
  int k = 0;
};

// Values too large or too small for Scale, and the subnormals: the standard conversion
// rounds exactly, but a true half to even; such a half is found and rounded up instead.
Significant RoundSignificantSlow(double ax, int p) {
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, p - 1);
  Significant r;
  const char* c = buf;
  for (; c < res.ptr && *c != 'e'; ++c)
    if (*c != '.') r.n = r.n * 10 + static_cast<std::uint64_t>(*c - '0');
  if (c + 1 < res.ptr) std::from_chars(c + (c[1] == '+' ? 2 : 1), res.ptr, r.k);
  // Rounded down to an even last digit, so adding one carries nowhere.
  if (EqualsDecimal(ax, r.n * 10 + 5, r.k - p)) ++r.n;
  return r;
}

Significant RoundSignificant(double ax, int p) {
  std::uint64_t m = 0;
  int e = 0;
  if (Decompose(ax, m, e)) {
    // floor(log10 2^(e + 52)): the decimal exponent of ax or one below it.
    int k = ((e + 52) * 78913) >> 18;
    const std::uint64_t low = kPow10[static_cast<std::size_t>(p - 1)];
    const std::uint64_t high = kPow10[static_cast<std::size_t>(p)];
    for (int tries = 0; tries < 3; ++tries) {
      std::uint64_t whole = 0;
      bool up = false;
      if (!Scale(m, e, p - 1 - k, whole, up)) break;
      if (whole >= high) {
        ++k;
      } else if (whole < low) {
        --k;
      } else {
        whole += up ? 1 : 0;
        if (whole == high) {
          whole = low;
          ++k;
        }
        return {whole, k};
      }
    }
  }
  return RoundSignificantSlow(ax, p);
}

// ax x 10^decimals rounded half away from zero, for the magnitudes that FormatFixed
// rounds (0.0001 <= ax < 100, at most 4 decimals), whose exact product Scale always holds.
std::uint64_t RoundToDecimals(double ax, int decimals) {
  std::uint64_t m = 0, whole = 0;
  int e = 0;
  bool up = false;
  if (Decompose(ax, m, e)) Scale(m, e, decimals, whole, up);
  return whole + (up ? 1 : 0);
}

char* Copy(char* out, const char* text) {
  while (*text) *out++ = *text++;
  return out;
}

char* WriteNonFinite(char* out, double x) {
  if (std::isnan(x)) return Copy(out, "NAN");
  return Copy(out, x < 0 ? "-INF" : "INF");
}

// The general format with p significant digits: fixed notation for
// 0.0001 <= |x| < 10^p after rounding, scientific notation otherwise, whose "E" is then
// at *exponent (null for fixed notation).
char* WriteGeneral(char* out, double x, int p, char** exponent = nullptr) {
  if (exponent) *exponent = nullptr;
  if (!std::isfinite(x)) return WriteNonFinite(out, x);
  if (x == 0) {
    *out++ = '0';
    return out;
  }
  const Significant r = RoundSignificant(std::fabs(x), p);
  char d[20];
  std::uint64_t v = r.n;
  for (int i = p - 1; i >= 0; --i, v /= 10) d[i] = static_cast<char>('0' + v % 10);
  int n = p;
  while (n > 1 && d[n - 1] == '0') --n;
  if (x < 0) *out++ = '-';
  const int k = r.k;
  if (k >= -4 && k < p) {
    if (k >= 0) {
      for (int i = 0; i <= k; ++i) *out++ = i < n ? d[i] : '0';
      if (n > k + 1) {
        *out++ = '.';
        for (int i = k + 1; i < n; ++i) *out++ = d[i];
      }
    } else {
      *out++ = '0';
      *out++ = '.';
      for (int i = 0; i < -k - 1; ++i) *out++ = '0';
      for (int i = 0; i < n; ++i) *out++ = d[i];
    }
  } else {
    *out++ = d[0];
    if (n > 1) {
      *out++ = '.';
      for (int i = 1; i < n; ++i) *out++ = d[i];
    }
    if (exponent) *exponent = out;
    *out++ = 'E';
    out = std::to_chars(out, out + 8, k).ptr;
  }
  return out;
}

// |x| with `decimals` decimals, rounded half away from zero; sign in front when x < 0.
char* WriteDecimals(char* out, double x, int decimals) {
  const std::uint64_t scaled = RoundToDecimals(std::fabs(x), decimals);
  const std::uint64_t unit = kPow10[static_cast<std::size_t>(decimals)];
  if (x < 0) *out++ = '-';
  out = std::to_chars(out, out + 20, scaled / unit).ptr;
  *out++ = '.';
  std::uint64_t fraction = scaled % unit;
  for (int i = decimals - 1; i >= 0; --i, fraction /= 10) out[i] = static_cast<char>('0' + fraction % 10);
  return out + decimals;
}

char* CopyOut(char* out, const char* text, std::size_t size) {
  std::memcpy(out, text, size);
  return out + size;
}

// The texts are a few characters long: a loop beats a call of the library.
bool HasPoint(const char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    if (text[i] == '.') return true;
  return false;
}

}  // namespace

char* WriteGeneral3(char* out, double x) { return WriteGeneral(out, x, 3); }

char* WriteGeneral5(char* out, double x) {
  char t[kNumberTextCapacity];
  char* ePos = nullptr;
  const char* const end = WriteGeneral(t, x, 5, &ePos);
  const char* start = t;
  if (end - start >= 2 && t[0] == '0' && t[1] == '.') ++start;
  auto size = static_cast<std::size_t>(end - start);
  if (size > 7 && std::fabs(x) < 1 && !ePos) {
    // Fractions are cut, not rounded, to fit.
    size = 7;
  } else if (size > 7 && ePos) {
    // A long exponent form keeps its exponent and loses mantissa digits (cut, like the
    // fractions above); an emptied fraction loses its point too.
    const auto exponentSize = static_cast<std::size_t>(end - ePos);
    std::size_t mantissa = 7 - exponentSize;
    if (HasPoint(start, mantissa)) {
      while (start[mantissa - 1] == '0') --mantissa;
      if (start[mantissa - 1] == '.') --mantissa;
    }
    out = CopyOut(out, start, mantissa);
    return CopyOut(out, ePos, exponentSize);
  }
  return CopyOut(out, start, size > 7 ? 7 : size);
}

char* WriteFixed(char* out, double x) {
  // Beyond 32 000 000 (and for values that are no number at all) the column shows 0.
  if (!(std::fabs(x) / 1000 <= 32000)) x = 0;
  const double b = std::fabs(x);
  char t[kNumberTextCapacity];
  const char* start = t;
  char* end = t;
  if (b < 0.0001) {
    end = Copy(t, "0.");
  } else if (b < 0.001) {
    end = WriteDecimals(t, x, 4);
    if (x > 0) start = t + 1;  // past the whole part, 0 (0.0010 at most)
  } else if (b < 1) {
    end = WriteDecimals(t, x, 3);
    if (x > 0 && t[0] == '0') ++start;
  } else if (b < 10) {
    end = WriteDecimals(t, x, 2);
  } else if (b < 100) {
    end = WriteDecimals(t, x, 1);
  } else if (b < 100000) {
    end = std::to_chars(t, t + sizeof t, static_cast<long long>(std::trunc(x))).ptr;
  } else {
    end = std::to_chars(t, t + sizeof t, static_cast<long long>(std::trunc(x / 1000))).ptr;
    end = Copy(end, "E3");
  }
  auto size = static_cast<std::size_t>(end - start);
  if (HasPoint(start, size))
    while (start[size - 1] == '0') --size;
  return CopyOut(out, start, size > 7 ? 7 : size);
}

std::string FormatGeneral3(double x) {
  char t[kNumberTextCapacity];
  return std::string(t, WriteGeneral3(t, x));
}

std::string FormatGeneral5(double x) {
  char t[kNumberTextCapacity];
  return std::string(t, WriteGeneral5(t, x));
}

std::string FormatFixed(double x) {
  char t[kNumberTextCapacity];
  return std::string(t, WriteFixed(t, x));
}

void AppendGeneral3(std::string& s, double x) {
  char t[kNumberTextCapacity];
  s.append(t, WriteGeneral3(t, x));
}

void AppendGeneral5(std::string& s, double x) {
  char t[kNumberTextCapacity];
  s.append(t, WriteGeneral5(t, x));
}

void AppendFixed(std::string& s, double x) {
  char t[kNumberTextCapacity];
  s.append(t, WriteFixed(t, x));
}

}  // namespace geo
