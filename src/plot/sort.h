#pragma once
// Ordering of the sample list.
#include <cstdint>

#include "base/forme.h"

namespace geo {

// Orders the sample list ascending by FIELD field (field > 0, the 7-character texts
// compared byte by byte) or, when field is 0, by the value of element column element.
// Stable: samples with equal keys keep their order. The nodes themselves are re-linked,
// so their second-file values travel with them. Nothing happens when both are 0 or a
// number is beyond its fixed capacity.
void SortSamples(SampleList& list, int field, int element);

}  // namespace geo
