/*
 * Makes blank records; both loops start at 1, so entry 0 of the texts keeps its initial value.
 */
#include "base/forme.h"

namespace geo {

SampleRow BlankRow() {
  SampleRow row;
  for (int i = 1; i <= kMaxFields; ++i) row.fields[static_cast<std::size_t>(i)] = "z";
  row.values.fill(0.0f);
  return row;
}

FieldTexts BlankFieldNames() {
  FieldTexts names{};
  for (int i = 1; i <= kMaxFields; ++i) names[static_cast<std::size_t>(i)] = "z";
  return names;
}

}  // namespace geo
