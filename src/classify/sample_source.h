#pragma once
// What a classification reads of a data set: the names of its element columns, and the
// values of one sample by column. A template finds its names among the columns once per
// data set (by exact column name, or by element code with a unit conversion), then reads
// every sample by column number.
#include <optional>
#include <string_view>
#include <vector>

#include "base/forme.h"

namespace geo {

class SampleSource {
 public:
  virtual ~SampleSource() = default;
  virtual int ColumnCount() const = 0;
  // Name of column 1 to ColumnCount(), as the data set stores it ("SiO2", "Y.").
  virtual std::string_view ColumnName(int column) const = 0;
  // The current sample's value of the column, in the column's own unit; a value below 0
  // or not a number is missing (the program stores -1 for a cell that is not a number).
  virtual double Value(int column) const = 0;
  // The values of n columns at once, for a caller that reads the same columns of many
  // samples; column 0 gives NAN. The default asks Value for each.
  virtual void Gather(const int* columns, std::size_t n, double* out) const;
  // The current sample's cell of the column was below detection (whole-data reading).
  virtual bool BelowDetection(int /*column*/) const { return false; }
};

// The column named exactly name, letters a to z without regard to case and a trailing
// "." ignored (the reader stores the column Y as "Y."); 0 when there is none.
int FindColumn(const SampleSource& source, std::string_view name);

// The columns whose name is a formula of the element code ("Ti" finds TiO2 and Ti), in
// column order.
std::vector<int> ElementColumns(const SampleSource& source, std::string_view code);

// The current sample's value of the column named exactly name; nothing when there is no
// such column or the value is missing.
std::optional<double> ValueOf(const SampleSource& source, std::string_view name);

// A SampleSource over the program's data set: the element columns of one data file, or
// of two joined by sample name (separate X and Y files), the second file's columns
// numbered after the first's.
class FormeSampleSource final : public SampleSource {
 public:
  explicit FormeSampleSource(const Forme& first, const Forme* second = nullptr);

  // The values of the sample to read; either may be null (that file has no row for it).
  void SetSample(const ValueSpan* first, const ValueSpan* second = nullptr) {
    first_ = first;
    second_ = second;
  }

  int ColumnCount() const override { return firstCount_ + secondCount_; }
  std::string_view ColumnName(int column) const override;
  double Value(int column) const override;
  void Gather(const int* columns, std::size_t n, double* out) const override;
  bool BelowDetection(int column) const override;

 private:
  const Forme& firstForme_;
  const Forme* secondForme_;
  int firstCount_;
  int secondCount_;
  const ValueSpan* first_ = nullptr;
  const ValueSpan* second_ = nullptr;
};

}  // namespace geo
