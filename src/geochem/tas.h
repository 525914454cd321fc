#pragma once
// The fields of the total-alkali-silica diagram (Le Bas, Le Maitre, Streckeisen &
// Zanettin 1986, J. Petrol. 27, 745-750) as the shipped template
// resources/classification/01_tas.txt gives them. The template is the one copy of the
// vertices: the build puts its text into the program, and the fields are read from that
// text once, so that the norms' iron adjustment by TAS field and the TAS diagram place an
// analysis in the same field.
#include <string>
#include <string_view>
#include <vector>

#include "geochem/geometry.h"

namespace geo {

struct TasFieldOutline {
  std::string code;       // "Pc", "B", "O1" ... "F"
  std::string name;       // "picrobasalt"
  Polygon2 vertices;      // x SiO2, y Na2O + K2O, weight percent
};

// The text of the shipped TAS template, as built into the program.
std::string_view ShippedTasTemplate();

// The fields in the order of the template (a point on an edge shared by two fields
// belongs to the later one). Read at the first call.
const std::vector<TasFieldOutline>& TasFieldOutlines();

// The fields of a template text: each "field CODE" with its "name" and "points" lines
// (x y; ...). Other lines are passed over; a section that is no field ends the one
// before. Returns the fault, or an empty text. The shipped text reads without one.
std::string ReadTasFieldOutlines(std::string_view text, std::vector<TasFieldOutline>& out);

// The index in TasFieldOutlines() of the field holding (SiO2, Na2O + K2O) of an analysis
// recalculated to 100 % without volatiles, its outline included; the later field on a
// shared edge; -1 outside every field or when a value is not finite.
int FindTasFieldIndex(double silica, double alkali);

}  // namespace geo
