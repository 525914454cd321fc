#include "data/reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "base/text_utils.h"
#include "chem/elements.h"

namespace geo {

bool IsEndCharacter(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 0x21:  // "!"
    case 0xA3:  // pound sign, Windows
    case 0x9C:  // pound sign, DOS
    case 0xA7:  // section sign, Windows
    case 0xF5:  // section sign, DOS
      return true;
    default:
      return false;
  }
}

bool IsCommentLine(std::string_view line) {
  return !line.empty() && (line[0] == '$' || line[0] == '*' || line[0] == '.');
}

bool EndsData(std::string_view line) {
  if (line.empty() || IsEndCharacter(line[0])) return true;
  if (line.substr(0, 2) != "\xC2\xA7") return false;
  line.remove_prefix(2);
  return std::all_of(line.begin(), line.end(), IsBlankOrControl);
}

namespace {

// Splits a line into the texts between TABs, one at a time, without copying.
class CellSplitter {
 public:
  explicit CellSplitter(std::string_view line) : rest_(line) {}
  bool Next(std::string_view& cell) {
    if (done_) return false;
    const void* tab = std::memchr(rest_.data(), '\t', rest_.size());
    if (!tab) {
      cell = rest_;
      done_ = true;
      return true;
    }
    const auto n = static_cast<std::size_t>(static_cast<const char*>(tab) - rest_.data());
    cell = rest_.substr(0, n);
    rest_.remove_prefix(n + 1);
    return true;
  }

 private:
  std::string_view rest_;
  bool done_ = false;
};

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Header

void AddHeaderColumn(std::string_view t, std::size_t c, Forme& forme, bool fieldsOnly, bool& ok) {
  if (!t.empty() && (t[0] == '.' || t[0] == '_')) {
    t.remove_prefix(1);
    if (forme.fieldCount < kMaxFields) {
      // The rows are read positionally, FIELDS first: a FIELDS column that stands after
      // an element column could never be read under its name, so the header is refused.
      if (c != static_cast<std::size_t>(forme.fieldCount) + 1) {
        ok = false;
        return;
      }
      ++forme.fieldCount;
      forme.fieldNames[forme.fieldCount] = Text7(t);
    } else if (!fieldsOnly) {
      ok = false;
    }
    return;
  }

  std::string name(t);
  TrimRightChars(".", name);
  if (name.size() == 1) name += '.';
  if (name == "PF" || name == "H2O+") {
    name = "LOI";
  } else if (name == "H2O-") {
    name = "Hum";
  }
  // The column number alone keeps a header within 60 element columns; the count is
  // checked too, so that no call with a column number out of step can pass the arrays.
  if (fieldsOnly || c < static_cast<std::size_t>(forme.fieldCount) || c - static_cast<std::size_t>(forme.fieldCount) > kMaxElements ||
      forme.elementCount >= kMaxElements) {
    return;
  }
  ++forme.elementCount;
  if (name.size() >= 2) name[1] = LowerAZ(name[1]);
  forme.elementNames[forme.elementCount] = Text7(name);

  std::string code;
  if (EqualsIgnoreCaseAZ(name, "CO2")) {
    code = "C.";
  } else if (name.size() < 2) {
    code = PadRight('.', name, 2);  // only an empty name gets here
  } else if (IsDigit(name[1])) {
    code = {name[0], '.'};
  } else if (ReadsAsOneLetterOxide(name)) {
    code = {name[0], '.'};
  } else {
    code = name.substr(0, 2);
  }
  forme.codes += code;
}

bool ReadHeader(LineReader& file, Forme& forme, bool fieldsOnly) {
  bool ok = true;
  forme.fieldCount = 0;
  forme.elementCount = 0;
  forme.numbered = false;
  forme.fieldNames = BlankFieldNames();
  forme.title.clear();
  forme.codes.clear();

  std::string line;
  // A last line with no line end after it is a line like any other: a header written
  // without a final line end is still read.
  bool have = file.ReadLine(line);
  if (have && !line.empty() && line[0] == '_') {
    forme.title = line.substr(0, line.find('\t'));
    have = file.ReadLine(line);
  }
  if (have && !EndsData(line)) {
    CellSplitter cells(line);
    std::string_view cell;
    std::size_t c = 0;
    while (cells.Next(cell)) {
      ++c;
      if (cell.empty()) cell = c == 1 ? "_" : "*";
      AddHeaderColumn(cell, c, forme, fieldsOnly, ok);
    }
  }
  if (forme.fieldCount == 0) {
    forme.numbered = true;
    forme.fieldCount = 1;
    forme.fieldNames[1] = "NUM";
  } else {
    forme.numbered = false;
  }
  return ok;
}

// ---------------------------------------------------------------------------------------
// Rows

namespace {

// The whole syntax of a value cell, checked before the number reader sees it (the reader
// itself would also take "inf", "nan" and the like, which are no values here).
float ReadValueChecked(std::string_view cell) {
  // Only the first "," counts as the decimal point: any comma that passes the check below
  // stands where the point stands, and so is the first one.
  std::size_t comma = std::string_view::npos;
  const std::size_t n = cell.size();
  std::size_t i = 0;
  bool negative = false;
  if (i < n && (cell[i] == '+' || cell[i] == '-')) {
    negative = cell[i] == '-';
    ++i;
  }
  const std::size_t intStart = i;
  while (i < n && IsDigit(cell[i])) ++i;
  const std::size_t intDigits = i - intStart;
  std::size_t fracStart = i, fracDigits = 0;
  if (i < n && (cell[i] == '.' || cell[i] == ',')) {
    if (cell[i] == ',') comma = i;
    fracStart = ++i;
    while (i < n && IsDigit(cell[i])) ++i;
    fracDigits = i - fracStart;
  }
  // A cell that begins with its point (or the comma standing for it) gets a "0" in front
  // before it is read, so "." alone is "0.", the same as "5." is 5.
  const bool leadingPoint = n > 0 && (cell[0] == '.' || cell[0] == ',');
  if (intDigits == 0 && fracDigits == 0 && !leadingPoint) return kMissing;
  long long exponent = 0;
  if (i < n && (cell[i] == 'e' || cell[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < n && (cell[i] == '+' || cell[i] == '-')) {
      expNegative = cell[i] == '-';
      ++i;
    }
    const std::size_t expStart = i;
    while (i < n && IsDigit(cell[i])) {
      if (exponent < 1000000000) exponent = exponent * 10 + (cell[i] - '0');
      ++i;
    }
    if (i == expStart) return kMissing;
    if (expNegative) exponent = -exponent;
  }
  if (i != n) return kMissing;
  if (intDigits == 0 && fracDigits == 0) return 0.0f;  // "0." with any exponent

  // The number reader takes no "+" and wants "." for the decimal comma.
  std::string_view digits = cell.substr(cell[0] == '+' ? 1 : 0);
  char small[64];
  std::string large;
  if (comma != std::string_view::npos) {
    if (digits.size() <= sizeof small) {
      std::copy(digits.begin(), digits.end(), small);
      small[comma - (n - digits.size())] = '.';
      digits = std::string_view(small, digits.size());
    } else {
      large.assign(digits);
      large[comma - (n - digits.size())] = '.';
      digits = large;
    }
  }
  float value = 0;
  const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large for a float is missing; too small is zero. Which one it is follows from
    // where the first significant digit stands.
    long long order = exponent;
    std::size_t k = intStart;
    while (k < intStart + intDigits && cell[k] == '0') ++k;
    if (k < intStart + intDigits) {
      order += static_cast<long long>(intStart + intDigits - k);
    } else {
      std::size_t f = fracStart;
      while (f < fracStart + fracDigits && cell[f] == '0') ++f;
      order -= static_cast<long long>(f - fracStart);
    }
    if (order > 0) return kMissing;
    value = negative ? -0.0f : 0.0f;
  } else if (res.ec != std::errc() || res.ptr != digits.data() + digits.size()) {
    return kMissing;
  }
  return value;
}

}  // namespace

float ReadValue(std::string_view cell, bool zeroOk) {
  // Most cells are plain numbers that the number reader takes whole; its syntax then is
  // exactly that of a value cell, except for the texts of infinity and NaN. Everything
  // else (a "+" sign, a decimal comma, a number out of the float range, no number at
  // all) goes through the full check.
  float value = 0;
  const char* end = cell.data() + cell.size();
  const auto res = cell.empty() || cell[0] == '+' ? std::from_chars_result{cell.data(), std::errc::invalid_argument}
                                                  : std::from_chars(cell.data(), end, value);
  if (res.ec != std::errc() || res.ptr != end || !std::isfinite(value)) value = ReadValueChecked(cell);
  if (!zeroOk && value < 0) return kMissing;
  return value;
}

void ReadRow(LineReader& file, const Forme& forme, SampleRow& row, std::uint32_t& counter,
             bool& end, bool zeroOk, std::string_view* name) {
  static const SampleRow kBlankRow = BlankRow();
  row = kBlankRow;

  std::string_view line;
  // A last row with no line end after it is read like any other row: only an empty line,
  // a line beginning with an end character or nothing left at all ends the data.
  bool have = file.ReadLineView(line);
  while (have && IsCommentLine(line)) have = file.ReadLineView(line);
  end = !have || EndsData(line);
  if (end) return;

  ++counter;
  const std::size_t fieldCount = std::min<std::size_t>(forme.fieldCount, kMaxFields);
  const std::size_t elementCount = std::min<std::size_t>(forme.elementCount, kMaxElements);
  const std::size_t last = fieldCount + elementCount;
  std::size_t j = 0;
  if (forme.numbered) {
    char digits[16];
    const auto res = std::to_chars(digits, digits + sizeof digits, counter);
    row.fields[1] = PadLeft('_', std::string_view(digits, static_cast<std::size_t>(res.ptr - digits)),
                            static_cast<int>(kTextWidth));
    j = 1;
  }

  if (name) *name = row.fields[1].view();  // the number of a numbered file, or "z"
  CellSplitter cells(line);
  std::string_view cell;
  while (j < last && cells.Next(cell)) {
    ++j;
    // Only a cell with nothing between its TABs reads as "_"; a cell of blanks trims to
    // nothing.
    const std::string_view text = cell.empty() ? std::string_view("_") : TrimBlanks(cell);
    if (j <= fieldCount) {
      if (j == 1 && name) *name = text;
      char padded[kTextWidth];
      const std::size_t used = std::min(text.size(), kTextWidth);
      std::copy_n(text.data(), used, padded);
      std::fill(padded + used, padded + kTextWidth, '.');
      row.fields[j] = std::string_view(padded, kTextWidth);
    } else {
      row.values[j - fieldCount] = ReadValue(text, zeroOk);
    }
  }
  row.values[0] = 0;
}

}  // namespace geo
