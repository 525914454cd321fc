/*
 * Finds a data set's columns by name or element and reads one sample's values across one or two
 * joined files. Columns are numbered from 1 through both files, and 0 stands for no column, which
 * the lookups return and the gathering turns into NAN. SetSample comes before any read of values,
 * since a file without a row gives NAN throughout.
 */
#include "classify/sample_source.h"

#include <algorithm>
#include <cmath>

#include "chem/elements.h"
#include "base/text_utils.h"

namespace geo {

namespace {

std::string_view WithoutTrailingDots(std::string_view s) {
  while (!s.empty() && s.back() == '.') s.remove_suffix(1);
  return s;
}

int ElementCount(const Forme* forme) { return forme ? static_cast<int>(forme->elementCount) : 0; }

}  // namespace

void SampleSource::Gather(const int* columns, std::size_t n, double* out) const {
  for (std::size_t i = 0; i < n; ++i) out[i] = columns[i] ? Value(columns[i]) : NAN;
}

int FindColumn(const SampleSource& source, std::string_view name) {
  // Dots are cut from both sides, so "Y" finds a column stored as "Y.". A name of dots alone is
  // refused, as it would match a nameless column.
  const std::string_view key = WithoutTrailingDots(name);
  if (key.empty()) return 0;
  for (int k = 1; k <= source.ColumnCount(); ++k)
    if (EqualsIgnoreCaseAZ(WithoutTrailingDots(source.ColumnName(k)), key)) return k;
  return 0;
}

std::vector<int> ElementColumns(const SampleSource& source, std::string_view code) {
  std::vector<int> columns;
  const std::uint8_t element = FindElement(code);
  if (element == 0) return columns;
  for (int k = 1; k <= source.ColumnCount(); ++k)
    if (FindElement(ParseElementName(source.ColumnName(k)).code) == element) columns.push_back(k);
  return columns;
}

std::optional<double> ValueOf(const SampleSource& source, std::string_view name) {
  const int k = FindColumn(source, name);
  if (k == 0) return std::nullopt;
  const double v = source.Value(k);
  // Written as a negated test so that NaN fails too; -1 is missing, while a reported 0 is a value.
  if (!(v >= 0)) return std::nullopt;
  return v;
}

FormeSampleSource::FormeSampleSource(const Forme& first, const Forme* second)
    : firstForme_(first), secondForme_(second), firstCount_(ElementCount(&first)), secondCount_(ElementCount(second)) {}

// With 3 columns in the first file and 2 in the second, column 5 becomes column 2 of the second.
std::string_view FormeSampleSource::ColumnName(int column) const {
  if (column >= 1 && column <= firstCount_) return firstForme_.elementNames[static_cast<std::size_t>(column)];
  column -= firstCount_;
  if (secondForme_ && column >= 1 && column <= secondCount_)
    return secondForme_->elementNames[static_cast<std::size_t>(column)];
  return {};
}

bool FormeSampleSource::BelowDetection(int column) const {
  if (column >= 1 && column <= firstCount_) return first_ && IsCensored((*first_)[static_cast<std::size_t>(column)]);
  column -= firstCount_;
  if (column >= 1 && column <= secondCount_) return second_ && IsCensored((*second_)[static_cast<std::size_t>(column)]);
  return false;
}

double FormeSampleSource::Value(int column) const {
  if (column >= 1 && column <= firstCount_)
    return first_ ? static_cast<double>((*first_)[static_cast<std::size_t>(column)]) : NAN;
  column -= firstCount_;
  if (column >= 1 && column <= secondCount_)
    return second_ ? static_cast<double>((*second_)[static_cast<std::size_t>(column)]) : NAN;
  return NAN;
}

}  // namespace geo

namespace geo {

// Gives what Value gives for each column, without a virtual call apiece. With no second file
// secondCount_ is 0, so its branch is never taken.
void FormeSampleSource::Gather(const int* columns, std::size_t n, double* out) const {
  for (std::size_t i = 0; i < n; ++i) {
    const int k = columns[i];
    if (k >= 1 && k <= firstCount_)
      out[i] = first_ ? static_cast<double>((*first_)[static_cast<std::size_t>(k)]) : NAN;
    else if (k > firstCount_ && k <= firstCount_ + secondCount_)
      out[i] = second_ ? static_cast<double>((*second_)[static_cast<std::size_t>(k - firstCount_)]) : NAN;
    else
      out[i] = NAN;
  }
}

}  // namespace geo
