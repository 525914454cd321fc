#include "import/cells.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "base/text_utils.h"

namespace geo {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

bool HasHighBytes(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

bool IsEmptyRecord(const std::vector<std::string_view>& cells) {
  for (std::string_view c : cells) {
    if (!Trim(c).empty()) return false;
  }
  return true;
}

void AppendCleanText(std::string& out, std::string_view cell, bool utf8, ReplacementLog* log) {
  cell = Trim(cell);
  const std::size_t start = out.size();
  if (!(utf8 && HasHighBytes(cell))) {
    // The text as it is: its ends are trimmed already, and a TAB or line break inside it
    // becomes a blank that is no end.
    out.append(cell);
    for (std::size_t i = start; i < out.size(); ++i) {
      if (out[i] == '\t' || out[i] == '\r' || out[i] == '\n') out[i] = ' ';
    }
    return;
  }
  Utf8ToWindows1252(cell, out, log);
  for (std::size_t i = start; i < out.size(); ++i) {
    if (out[i] == '\t' || out[i] == '\r' || out[i] == '\n') out[i] = ' ';
  }
  // A replacement may have left blanks at the ends (a no-break space, a zero-width one).
  std::size_t end = out.size();
  while (end > start && IsBlankOrControl(out[end - 1])) --end;
  std::size_t first = start;
  while (first < end && IsBlankOrControl(out[first])) ++first;
  out.resize(end);
  out.erase(start, first - start);
}

// The result is scratch itself, overwritten by the next call that uses the same string; cell must
// not view scratch.
const std::string& CleanText(std::string_view cell, bool utf8, std::string& scratch, ReplacementLog* log) {
  scratch.clear();
  AppendCleanText(scratch, cell, utf8, log);
  return scratch;
}

double ParseNumber(std::string_view text) {
  char buf[64];
  std::string big;
  std::string_view t = text;
  // from_chars accepts a leading "-" but no "+".
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  const std::size_t comma = t.find(',');
  if (comma != std::string_view::npos) {
    if (t.size() <= sizeof buf) {
      std::memcpy(buf, t.data(), t.size());
      buf[comma] = '.';
      t = std::string_view(buf, t.size());
    } else {
      big.assign(t);
      big[comma] = '.';
      t = big;
    }
  }
  double v = 0;
  std::from_chars(t.data(), t.data() + t.size(), v);
  return v;
}

void AppendNumberText(std::string& out, std::string_view text) {
  // Number texts are short: a plain loop looks for the comma sooner than a call would.
  bool comma = false;
  for (char c : text) comma |= c == ',';
  if (!text.empty() && text[0] >= '0' && text[0] <= '9' && !comma) {
    out.append(text);  // the common case: nothing to change
    return;
  }
  std::size_t i = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) out += text[i++];
  if (i < text.size() && (text[i] == '.' || text[i] == ',')) out += '0';
  for (; i < text.size(); ++i) out += text[i] == ',' ? '.' : text[i];
}

void AppendScaled(std::string& out, std::string_view text, double factor) {
  int digits = 0;
  bool leading = true;
  for (char c : text) {
    if (c == 'e' || c == 'E') break;
    if (c < '0' || c > '9') continue;
    // Leading zeros do not count as significant but later ones do: "0.0120" has 3 digits.
    if (leading && c == '0') continue;
    leading = false;
    ++digits;
  }
  const double x = ParseNumber(text) * factor;
  if (!std::isfinite(x)) {
    out.append(text);  // too large to scale: left as written, the program reads it as missing
    return;
  }
  char buf[64];
  // Rounding to the digits of the source hides multiplication noise: "1.23" times 10000 becomes
  // "1.23e+04", is read back as 12300 and written in its shortest form, "12300".
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, std::max(digits, 1));
  double rounded = x;
  std::from_chars(buf, r.ptr, rounded);
  r = std::to_chars(buf, buf + sizeof buf, rounded);
  out.append(buf, r.ptr);
}

}  // namespace geo
