#pragma once
// The texts of the figures for papers, as runs of the Canvas: chemical formulae with
// their subscripts (SiO2 as Si, O and a lowered 2), total iron with its raised T (FeOt,
// Fe2O3T, FeO*), exponents of ten, and the titles of the axes made from the program's
// axis expressions (Na2O + K2O (wt %), Zr/Ti, Sample / CI chondrite ...).
#include <string>
#include <string_view>
#include <vector>

#include "render/canvas.h"

namespace geo {

// Subscripts and exponents are 70 % of the text's size, lowered by a fifth of it or
// raised by two fifths, as type for chemistry sets them.
inline constexpr double kIndexScale = 0.7;
inline constexpr double kSubscriptDrop = 0.2;
inline constexpr double kSuperscriptRise = 0.4;

// The runs of text at sizePoints. Words that read as chemical formulae take their
// subscripts: an element symbol of the program's table (or a closing parenthesis)
// followed by digits ("Al2O3", "Ca3(PO4)2"), and FeO or Fe2O3 followed by t, T, * or
// tot take a raised T for total iron. A word is what lies between blanks and the signs
// + - / , ; : = ( ) when they stand apart. The marks "_{...}" and "^{...}" (or "_x"
// and "^x" for one character) lower or raise what they hold, for a title typed by hand.
// Sample names, field codes and other names are not formulae: they go through
// PlainRuns.
std::vector<TextRun> ChemicalRuns(std::string_view text, double sizePoints);

// The text as it stands, one run.
std::vector<TextRun> PlainRuns(std::string_view text, double sizePoints);

// "10" and a raised exponent: a label of a logarithmic axis beyond the decades written
// out in full.
std::vector<TextRun> PowerOfTenRuns(int exponent, double sizePoints);

// The runs joined back into a text (subscripts and exponents as plain characters), for
// messages and the tests.
std::string RunsText(const std::vector<TextRun>& runs);

// What a term of an axis is read in, for the unit of its title.
enum class TitleUnit : std::uint8_t { none, weightPercent, ppm, atoms, molar };

// One term of an axis title: its factor (1 is not written) and its name.
struct TitleTerm {
  double factor = 1;
  std::string name;
};

// The title of an axis from its expression: the terms of the numerator joined by " + "
// (or " - " for a negative factor), over those of the denominator ("Zr/Ti", or
// "(CaO + Na2O)/Al2O3" when a side has several terms), and the unit in parentheses when
// the terms share one: "Na2O + K2O (wt %)", "Rb (ppm)". A ratio of two quantities of one
// unit has none; atom proportions and molar proportions are named as such.
std::string AxisTitleText(const std::vector<TitleTerm>& numerator, const std::vector<TitleTerm>& denominator,
                          TitleUnit unit);

// The unit a column name is read in: an oxide (SiO2, Fe2O3, K2O, P2O5, FeOt) in weight
// percent, an element (Rb, La, Y) in ppm; none for anything else (LOI, Mg#).
TitleUnit UnitOfColumn(std::string_view name);

// The title of a spider diagram's Y axis from the name of its normalisation as the
// normalisation file gives it: "Chondrite CI, REE (Sun & McDonough 1989)" becomes
// "Sample / CI chondrite (Sun & McDonough 1989)", "Primitive mantle (McDonough & Sun
// 1995)" becomes "Sample / primitive mantle (McDonough & Sun 1995)".
std::string SpiderTitleText(std::string_view normalisation);

}  // namespace geo
