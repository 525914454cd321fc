#include "data/reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include <unordered_map>

#include "base/text_utils.h"
#include "chem/column_reading.h"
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
    // Most cells are a few characters (half the cells of a download are empty): they are
    // searched byte by byte, longer ones with the library's fast search.
    const std::size_t near = std::min<std::size_t>(rest_.size(), 16);
    for (std::size_t i = 0; i < near; ++i) {
      if (rest_[i] == '\t') {
        cell = rest_.substr(0, i);
        rest_.remove_prefix(i + 1);
        return true;
      }
    }
    const void* tab = near == rest_.size() ? nullptr : std::memchr(rest_.data() + near, '\t', rest_.size() - near);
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

namespace {

// The header of the whole-data reading: every column, every name whole.
bool ReadWholeHeader(std::string_view line, Forme& forme, bool fieldsOnly, std::vector<std::string>* notes) {
  std::vector<std::string_view> cells;
  CellSplitter splitter(line);
  std::string_view cell;
  while (splitter.Next(cell)) cells.push_back(TrimBlanks(cell));
  // Every line the program writes ends with a TAB: the empty cells at the end of a
  // header are no columns.
  while (!cells.empty() && cells.back().empty()) cells.pop_back();

  auto note = [&](std::string text) {
    if (notes) notes->push_back(std::move(text));
  };
  // Names already met, upper-cased, with the column that first had each.
  std::unordered_map<std::string, std::size_t> seen;
  std::size_t repeats = 0;
  constexpr std::size_t kRepeatsTold = 3;
  bool elements = false;
  for (std::size_t c = 1; c <= cells.size(); ++c) {
    std::string_view t = cells[c - 1];
    const bool field = !t.empty() && (t[0] == '.' || t[0] == '_');
    if (field) t.remove_prefix(1);
    std::string name(t);
    if (name.empty()) {
      name = "column " + std::to_string(c);
      note("Column " + std::to_string(c) + " of the header has no name: it is read as \"" + name + "\".");
    }
    const bool asField = field || (c == 1 && t.empty());
    if (asField) {
      if (elements) {
        note("The FIELD \"" + name + "\" (column " + std::to_string(c) +
             ") stands after the element columns: the rows could not be read under their names.");
        return false;
      }
    } else if (fieldsOnly) {
      continue;
    }
    const auto [it, added] = seen.try_emplace(UpperAZ(name), c);
    if (!added && ++repeats <= kRepeatsTold)
      note("Columns " + std::to_string(it->second) + " and " + std::to_string(c) + " of the header are both named \"" +
           name + "\": both are read, each in its place.");
    if (asField) {
      ++forme.fieldCount;
      forme.fieldNames[static_cast<std::size_t>(forme.fieldCount)] = Text(std::move(name));
    } else {
      elements = true;
      ++forme.elementCount;
      forme.codes += WholeColumnCode(name);
      forme.elementNames[static_cast<std::size_t>(forme.elementCount)] = Text(std::move(name));
    }
  }
  if (repeats > kRepeatsTold)
    note(std::to_string(repeats) + " names of the header are each shared by two columns or more; every column is read.");
  // A header of more columns than any table of analyses holds is most likely no header
  // of analyses: it is read all the same, and told.
  constexpr int kWideHeader = 10000;
  if (forme.elementCount > kWideHeader)
    note("The header has " + std::to_string(forme.elementCount) + " element columns: every one is read.");
  return true;
}

}  // namespace

bool ReadHeader(LineReader& file, Forme& forme, bool fieldsOnly, const DataReading& reading,
                std::vector<std::string>* notes) {
  bool ok = true;
  forme.fieldCount = 0;
  forme.elementCount = 0;
  forme.numbered = false;
  forme.whole = reading.whole;
  forme.fieldNames = BlankFieldNames();
  if (reading.whole) forme.elementNames = ElementTexts();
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
  if (reading.whole) {
    if (have && !EndsData(line)) ok = ReadWholeHeader(line, forme, fieldsOnly, notes);
  } else if (have && !EndsData(line)) {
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
// itself would also take "inf", "nan" and the like, which are no values here). kMissing
// for a cell that holds no value.
float ReadValueChecked(std::string_view cell, bool& isNumber) {
  isNumber = false;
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
  if (intDigits == 0 && fracDigits == 0) {
    isNumber = true;
    return 0.0f;  // "0." with any exponent
  }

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
  isNumber = true;
  return value;
}

// The number of a cell, as ReadValue reads it; false for a cell that holds none.
bool ParseNumber(std::string_view cell, float& value) {
  value = 0;
  const char* end = cell.data() + cell.size();
  const auto res = cell.empty() || cell[0] == '+' ? std::from_chars_result{cell.data(), std::errc::invalid_argument}
                                                  : std::from_chars(cell.data(), end, value);
  if (res.ec == std::errc() && res.ptr == end && std::isfinite(value)) return true;
  bool isNumber = false;
  value = ReadValueChecked(cell, isNumber);
  return isNumber;
}

// A cell's text folded for the comparison with the words of below detection and missing:
// a to z in lower case, without dots and blanks ("B.D.L." is "bdl").
std::string Folded(std::string_view cell) {
  std::string s;
  for (char c : cell)
    if (c != '.' && !IsBlankOrControl(c)) s += LowerAZ(c);
  return s;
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
  if (res.ec != std::errc() || res.ptr != end || !std::isfinite(value)) {
    bool isNumber = false;
    value = ReadValueChecked(cell, isNumber);
  }
  if (!zeroOk && value < 0) return kMissing;
  return value;
}

float ReadWholeValue(std::string_view cell, CensoredCells& censored) {
  // Half the cells of a download are empty: they are told first.
  if (cell.empty()) return MissingValue();
  float value = 0;
  if (ParseNumber(cell, value)) return value;
  if (cell[0] == '<') {
    // "<0.01", "< 0.25", "<0,5": below detection, the limit given. "<dl", "<LOD": below
    // detection, no limit given.
    const std::string_view limit = TrimBlanks(cell.substr(1));
    if (ParseNumber(limit, value)) return censored.Add(cell, value);
    const std::string word = Folded(limit);
    if (word == "dl" || word == "lod" || word == "ld" || word == "loq" || word == "ql")
      return censored.Add(cell, MissingValue());
    return MissingValue();
  }
  const std::string word = Folded(cell);
  if (word == "bdl" || word == "bd" || word == "bld" || word == "belowdetection")
    return censored.Add(cell, MissingValue());
  return MissingValue();
}

namespace {

// A row of the whole-data reading: every FIELD and every value of the header.
void ReadWholeRow(std::string_view line, const Forme& forme, SampleRow& row, std::uint32_t counter,
                  std::string_view* name, CensoredCells& censored) {
  const auto fieldCount = static_cast<std::size_t>(std::max(forme.fieldCount, 0));
  const auto elementCount = static_cast<std::size_t>(std::max(forme.elementCount, 0));
  row.fields.Reserve(fieldCount + 1);
  row.values.Reserve(elementCount + 1);
  std::fill_n(row.values.data(), row.values.size(), MissingValue());
  row.values[0] = 0;

  const std::size_t last = fieldCount + elementCount;
  std::size_t j = 0;
  if (forme.numbered) {
    row.fields[1] = Text(std::to_string(counter));
    j = 1;
  }
  if (name) *name = row.fields[1].view();
  CellSplitter cells(line);
  std::string_view cell;
  float* values = row.values.data();
  Text* fields = row.fields.data();
  while (j < last && cells.Next(cell)) {
    ++j;
    if (j <= fieldCount) {
      fields[j].assign(TrimBlanks(cell));
      if (j == 1 && name) *name = fields[1].view();
      continue;
    }
    // Most value cells are empty or a plain number, which the number reader takes
    // whole; every other cell goes the long way.
    float& v = values[j - fieldCount];
    if (cell.empty()) continue;  // missing, as the row starts
    const char* end = cell.data() + cell.size();
    const auto res = cell[0] == '+' ? std::from_chars_result{cell.data(), std::errc::invalid_argument}
                                    : std::from_chars(cell.data(), end, v);
    if (res.ec != std::errc() || res.ptr != end || !std::isfinite(v)) v = ReadWholeValue(TrimBlanks(cell), censored);
  }
  // The FIELDS a short row lacks are empty.
  for (std::size_t f = j + 1; f <= fieldCount; ++f) fields[f].assign({});
}

}  // namespace

void ReadRow(LineReader& file, const Forme& forme, SampleRow& row, std::uint32_t& counter,
             bool& end, bool zeroOk, std::string_view* name, CensoredCells* censored) {
  std::string_view line;
  // A last row with no line end after it is read like any other row: only an empty line,
  // a line beginning with an end character or nothing left at all ends the data.
  bool have = file.ReadLineView(line);
  while (have && IsCommentLine(line)) have = file.ReadLineView(line);
  end = !have || EndsData(line);
  if (forme.whole) {
    if (end) return;
    ++counter;
    CensoredCells unkept;  // for a caller that keeps no cells below detection
    ReadWholeRow(line, forme, row, counter, name, censored ? *censored : unkept);
    return;
  }
  static const SampleRow kBlankRow = BlankRow();
  // The row starts blank: "z" in its FIELDS, 0 in its values. A row of the classic sizes
  // is made so in place (the FIELDS the row sets are set below).
  const bool classicSizes = row.fields.size() == kBlankRow.fields.size() && row.values.size() == kBlankRow.values.size();
  if (classicSizes)
    std::fill_n(row.values.data(), row.values.size(), 0.0f);
  else
    row = kBlankRow;
  const auto blankFields = [&](std::size_t from) {
    if (!classicSizes) return;
    if (from == 0) row.fields[0].assign({});
    for (std::size_t f = std::max<std::size_t>(from, 1); f <= static_cast<std::size_t>(kMaxFields); ++f)
      if (!(row.fields[f] == "z")) row.fields[f].assign("z");
  };
  if (end) {
    blankFields(0);
    return;
  }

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
      row.fields[j].assign(std::string_view(padded, kTextWidth));
    } else {
      // A plain number, which the number reader takes whole, is read here; every other
      // cell the long way (ReadValue).
      float v = 0;
      const char* stop = text.data() + text.size();
      const auto res = text.empty() || text[0] == '+' ? std::from_chars_result{text.data(), std::errc::invalid_argument}
                                                      : std::from_chars(text.data(), stop, v);
      if (res.ec != std::errc() || res.ptr != stop || !std::isfinite(v)) v = ReadValue(text, zeroOk);
      if (!zeroOk && v < 0) v = kMissing;
      row.values[j - fieldCount] = v;
    }
  }
  blankFields(std::min(j, fieldCount) + 1);
  row.values[0] = 0;
}

}  // namespace geo
