// The TAS field test of the Middlemost adjustment: its vertices against the published
// table, the fields of the SINCLAS examples, shared edges, and the ratios by field.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "norms/support_norms.h"
#include "norms/tas_field.h"

namespace geo {
namespace {

// The 15 fields without None. A field added to the enumeration must be added here too, or
// FieldOfCode cannot find it and the vertex test does not reach it.
const std::vector<TasField>& AllFields() {
  static const std::vector<TasField> fields = {
      TasField::Picrobasalt,      TasField::Basalt,          TasField::BasalticAndesite,
      TasField::Andesite,         TasField::Dacite,          TasField::Rhyolite,
      TasField::Trachybasalt,     TasField::BasalticTrachyandesite, TasField::Trachyandesite,
      TasField::TrachyteTrachydacite, TasField::TephriteBasanite, TasField::Phonotephrite,
      TasField::Tephriphonolite,  TasField::Phonolite,       TasField::Foidite};
  return fields;
}

// The inverse of TasFieldCode by plain search. An unknown code gives None, and so does an empty
// one, because None itself is not in the list.
TasField FieldOfCode(const std::string& code) {
  for (TasField f : AllFields())
    if (TasFieldCode(f) == code) return f;
  return TasField::None;
}

TEST(TasField, VerticesAreThoseOfThePublishedTable) {
  GEODRAW_NEEDS_SHARED_DATA("classification/tas_lebas1986.tsv");
  const test::Table t = test::ReadTable(test::SharedData("classification/tas_lebas1986.tsv"));
  // Equal counts, together with the lookup of each code below, tie the rows of the table to the
  // fields of the program.
  ASSERT_EQ(t.rows.size(), AllFields().size());
  for (const auto& row : t.rows) {
    const std::string code = row.at("code");
    SCOPED_TRACE(code);
    const TasField field = FieldOfCode(code);
    ASSERT_NE(field, TasField::None);
    std::vector<TasPoint> published;
    // The cell is cut at each ";" and the two numbers of a piece are read by >>, which skips the
    // blank after the separator.
    std::istringstream in(row.at("vertices (x y; x y; ...)"));
    std::string vertex;
    while (std::getline(in, vertex, ';')) {
      std::istringstream xy(vertex);
      TasPoint p{};
      xy >> p.silica >> p.alkali;
      published.push_back(p);
    }
    const std::vector<TasPoint> ours = TasFieldVertices(field);
    ASSERT_EQ(ours.size(), published.size());
    // Vertices are compared by position, so the program must list them from the same starting
    // corner and in the same direction as the table.
    for (std::size_t i = 0; i < ours.size(); ++i) {
      EXPECT_DOUBLE_EQ(ours[i].silica, published[i].silica) << "vertex " << i;
      EXPECT_DOUBLE_EQ(ours[i].alkali, published[i].alkali) << "vertex " << i;
    }
    // The mean of the vertices lies in the field itself.
    TasPoint mean{0, 0};
    for (const TasPoint& p : ours) {
      mean.silica += p.silica / static_cast<double>(ours.size());
      mean.alkali += p.alkali / static_cast<double>(ours.size());
    }
    // This ties the outline to the search: correct vertices are of no use if FindTasField gives
    // their middle to another field.
    EXPECT_EQ(FindTasField(mean.silica, mean.alkali), field);
  }
}

TEST(TasField, SinclasExamplesFallInTheFieldOfTheirName) {
  GEODRAW_NEEDS_SHARED_DATA("cipw/sinclas_examples.tsv");
  const test::Table t = test::ReadTable(test::SharedData("cipw/sinclas_examples.tsv"));
  // SINCLAS's names, by sample: the picrite is a high-Mg rock of the basalt field.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"11", "O1"}, {"43", "R"}, {"34", "B"},  {"46", "B"},  {"1", "U1"},
      {"88", "U2"}, {"174", "R"}, {"135", "F"}, {"312", "F"}, {"213", "F"}};
  // The expected names are matched by position, so the number of rows is checked here and the
  // sample number of each row before its field.
  ASSERT_EQ(t.rows.size(), expected.size());
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    ASSERT_EQ(t.rows[i].at("CONSECUT"), expected[i].first);
    // The field is looked up with the adjusted oxides of the table, and the second coordinate is
    // the sum of Na2O and K2O.
    const TasField f = FindTasField(t.Number(i, "SiO2_adj"), t.Number(i, "Na2O_adj") + t.Number(i, "K2O_adj"));
    EXPECT_EQ(TasFieldCode(f), expected[i].second) << t.rows[i].at("ROC_TAS");
  }
}

// A point on an edge belongs to two or more polygons, so the order of the fields decides. At (52,
// 5) four of them meet, and BasalticTrachyandesite wins as the last of the four in the order of
// AllFields.
TEST(TasField, SharedEdgesGoToTheLaterFieldAndTheOutsideToNone) {
  EXPECT_EQ(FindTasField(52, 2), TasField::BasalticAndesite);  // edge B | O1
  EXPECT_EQ(FindTasField(45, 1.5), TasField::Basalt);          // edge Pc | B
  EXPECT_EQ(FindTasField(52, 5), TasField::BasalticTrachyandesite);  // corner of B, O1, S1, S2
  EXPECT_EQ(FindTasField(41, 5), TasField::Foidite);  // edge U1 | F
  EXPECT_EQ(FindTasField(48.9, 0.1), TasField::Basalt);
  EXPECT_EQ(FindTasField(25, 3), TasField::None);
  EXPECT_EQ(FindTasField(50, 22), TasField::None);  // above the phonolite field
  EXPECT_EQ(FindTasField(50, -1), TasField::None);
  EXPECT_EQ(TasFieldCode(TasField::None), "");
}

// The ratio is Fe2O3/FeO, so 0.20 means an FeO share of 1 / 1.2. In these cases the alkali sum
// changes the ratio only for TephriteBasanite and Foidite.
TEST(TasField, MiddlemostRatiosByFieldAndAlkali) {
  struct Case {
    TasField field;
    double alkali;
    double ratio;
  };
  // The limits are closed on different sides: TephriteBasanite still has 0.20 at exactly 6, while
  // Foidite already has 0.20 at exactly 3 after 0.10 at 2.9. None gives -1, which cannot be a real
  // ratio and so marks that there is none.
  const Case cases[] = {
      {TasField::Picrobasalt, 2, 0.15},          {TasField::Basalt, 3, 0.20},
      {TasField::TephriteBasanite, 6, 0.20},     {TasField::TephriteBasanite, 6.5, 0.30},
      {TasField::Trachybasalt, 6, 0.30},         {TasField::BasalticAndesite, 3, 0.30},
      {TasField::BasalticTrachyandesite, 7, 0.35}, {TasField::Phonotephrite, 9, 0.35},
      {TasField::Andesite, 5, 0.35},             {TasField::Trachyandesite, 9, 0.40},
      {TasField::Tephriphonolite, 11, 0.40},     {TasField::Dacite, 6, 0.40},
      {TasField::TrachyteTrachydacite, 11, 0.50}, {TasField::Phonolite, 14, 0.50},
      {TasField::Rhyolite, 8, 0.50},             {TasField::Foidite, 2.9, 0.10},
      {TasField::Foidite, 3, 0.20},              {TasField::Foidite, 7, 0.30},
      {TasField::Foidite, 10, 0.40},             {TasField::None, 5, -1.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(MiddlemostFe2O3ToFeO(c.field, c.alkali), c.ratio)
        << TasFieldCode(c.field) << " " << c.alkali;
}

}  // namespace
}  // namespace geo
