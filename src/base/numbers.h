#pragma once
// Whole numbers and decimals as the user types them into the edits, as the environment
// file stores them and as a script writes them: one syntax for all of them, read without
// regard to the user's locale. (Data cells have a syntax of their own, with a decimal
// comma and a leading point: ReadValue of data/reader.h.)
#include <string_view>

namespace geo {

// A whole number: an optional sign, then one or more digits and nothing else (no blank).
// False when text is not one, or its value does not fit in a long long.
bool ParseWholeNumber(std::string_view text, long long& value);

// A decimal number: an optional sign, digits with an optional fractional part or a
// fractional part alone (".5"), then an optional exponent ("e-3"); nothing else. False
// when text is not one, or its value is not a finite double.
bool ParseDecimalNumber(std::string_view text, double& value);

}  // namespace geo
