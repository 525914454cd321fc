/*
 * Places a silica and alkali pair in a TAS field and gives the iron ratio of that field. The
 * outlines and the search come from geochem/tas.h; the table here translates between an outline's
 * text code and its TasField. A caller finds the field first, then passes it with the alkali total
 * to MiddlemostFe2O3ToFeO.
 */
#include "norms/tas_field.h"

#include <array>

#include "geochem/tas.h"

namespace geo {

namespace {

// The fields by their codes in the shipped TAS template (geochem/tas.h).
struct CodeOfField {
  TasField field;
  std::string_view code;
};
// The size must match the rows: a spare entry would pair None with an empty code.
constexpr std::array<CodeOfField, 15> kCodes = {{
    {TasField::Picrobasalt, "Pc"},
    {TasField::Basalt, "B"},
    {TasField::BasalticAndesite, "O1"},
    {TasField::Andesite, "O2"},
    {TasField::Dacite, "O3"},
    {TasField::Rhyolite, "R"},
    {TasField::Trachybasalt, "S1"},
    {TasField::BasalticTrachyandesite, "S2"},
    {TasField::Trachyandesite, "S3"},
    {TasField::TrachyteTrachydacite, "T"},
    {TasField::TephriteBasanite, "U1"},
    {TasField::Phonotephrite, "U2"},
    {TasField::Tephriphonolite, "U3"},
    {TasField::Phonolite, "Ph"},
    {TasField::Foidite, "F"},
}};

TasField FieldOfCode(std::string_view code) {
  for (const CodeOfField& c : kCodes)
    if (c.code == code) return c.field;
  return TasField::None;
}

}  // namespace

TasField FindTasField(double silica, double alkali) {
  const int i = FindTasFieldIndex(silica, alkali);
  // Tested before the cast, which would turn a negative index into a huge one.
  if (i < 0) return TasField::None;
  return FieldOfCode(TasFieldOutlines()[static_cast<std::size_t>(i)].code);
}

std::string_view TasFieldCode(TasField field) {
  for (const CodeOfField& c : kCodes)
    if (c.field == field) return c.code;
  return {};
}

// An outline whose code is not in kCodes also maps to None, so None is excluded explicitly.
std::vector<TasPoint> TasFieldVertices(TasField field) {
  std::vector<TasPoint> out;
  for (const TasFieldOutline& f : TasFieldOutlines())
    if (FieldOfCode(f.code) == field && field != TasField::None)
      for (const Point2& p : f.vertices) out.push_back({p.x, p.y});
  return out;
}

double MiddlemostFe2O3ToFeO(TasField field, double alkali) {
  switch (field) {
    case TasField::Picrobasalt:
      return 0.15;
    case TasField::Basalt:
      return 0.20;
    case TasField::TephriteBasanite:
      // Exactly 6.0 still gives 0.20.
      return alkali > 6.0 ? 0.30 : 0.20;
    case TasField::Trachybasalt:
    case TasField::BasalticAndesite:
      return 0.30;
    case TasField::BasalticTrachyandesite:
    case TasField::Phonotephrite:
    case TasField::Andesite:
      return 0.35;
    case TasField::Trachyandesite:
    case TasField::Tephriphonolite:
    case TasField::Dacite:
      return 0.40;
    case TasField::TrachyteTrachydacite:
    case TasField::Phonolite:
    case TasField::Rhyolite:
      return 0.50;
    case TasField::Foidite:
      // Foidites go by their total alkali alone; some implementations give 0.15 below 3.
      if (alkali < 3.0) return 0.10;
      // A limit belongs to the band above it: 3.0 gives 0.20, 7.0 gives 0.30.
      if (alkali < 7.0) return 0.20;
      if (alkali < 10.0) return 0.30;
      return 0.40;
    case TasField::None:
      break;
  }
  // Every real ratio is positive, so the sign alone tells a caller there is none.
  return -1.0;
}

}  // namespace geo
