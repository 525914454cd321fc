#pragma once
// The field of the total-alkali-silica diagram a volcanic analysis falls in (Le Bas,
// Le Maitre, Streckeisen & Zanettin 1986, J. Petrol. 27, 745-750), as far as the iron
// adjustment of Middlemost (1989) needs it. The fields are those of the shipped TAS
// template (geochem/tas.h).
#include <cstdint>
#include <string_view>
#include <vector>

namespace geo {

enum class TasField : std::uint8_t {
  None,  // outside every field
  Picrobasalt,
  Basalt,
  BasalticAndesite,
  Andesite,
  Dacite,
  Rhyolite,
  Trachybasalt,
  BasalticTrachyandesite,
  Trachyandesite,
  TrachyteTrachydacite,
  TephriteBasanite,
  Phonotephrite,
  Tephriphonolite,
  Phonolite,
  Foidite,
};

// The field of SiO2 and Na2O + K2O (weight percent of an analysis recalculated to 100 %
// without volatiles). A point on an edge shared by two fields belongs to the field listed
// later in the table of the diagram. None outside every field.
TasField FindTasField(double silica, double alkali);

// The field's code in the diagram ("Pc", "B", "O1" ... "F"); empty for None.
std::string_view TasFieldCode(TasField field);

// The vertices of a field in order (SiO2, Na2O + K2O); none for None.
struct TasPoint {
  double silica, alkali;
};
std::vector<TasPoint> TasFieldVertices(TasField field);

// Fe2O3/FeO by mass for an analysis of this field and total alkali (Middlemost 1989,
// Chem. Geol. 77, 19-26); a negative number for None.
double MiddlemostFe2O3ToFeO(TasField field, double alkali);

}  // namespace geo
