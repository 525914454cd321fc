// The TAS fields as the program carries them from the shipped template: read once, in
// the template's order, and the faults of a text that holds no sound field.
#include "geochem/tas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace geo {
namespace {

TEST(TasFields, TheProgramCarriesTheShippedTemplateWhole) {
  std::ifstream in(std::string(GEODRAW_RESOURCE_DIR) + "/classification/01_tas.txt", std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(ShippedTasTemplate(), file);
  const std::vector<TasFieldOutline>& fields = TasFieldOutlines();
  ASSERT_EQ(fields.size(), 15u);
  EXPECT_EQ(fields.front().code, "Pc");
  EXPECT_EQ(fields.front().name, "picrobasalt");
  EXPECT_EQ(fields.back().code, "F");
  ASSERT_EQ(fields.back().vertices.size(), 7u);
  EXPECT_EQ(fields.back().vertices[6], (Point2{30, 24.15}));
}

TEST(TasFields, APointGoesToTheLaterFieldOnASharedEdge) {
  struct Case {
    double silica, alkali;
    const char* code;  // empty: outside every field
  };
  const Case cases[] = {{48.9, 0.1, "B"}, {52, 2, "O1"}, {52, 5, "S2"}, {41, 5, "F"},
                        {25, 3, ""},     {50, 22, ""},  {50, -1, ""}, {NAN, 5, ""}};
  for (const Case& c : cases) {
    const int i = FindTasFieldIndex(c.silica, c.alkali);
    EXPECT_EQ(i < 0 ? std::string() : TasFieldOutlines()[static_cast<std::size_t>(i)].code, c.code)
        << c.silica << " " << c.alkali;
  }
}

TEST(TasFields, ATextWithoutSoundFieldsSaysWhy) {
  std::vector<TasFieldOutline> out;
  EXPECT_EQ(ReadTasFieldOutlines("template X\n", out), "no field");
  EXPECT_EQ(ReadTasFieldOutlines("field A\nname a\npoints 1 2; 3\n", out),
            "line 3: '3' is not a point: two numbers, x and y, points separated by ';'");
  EXPECT_EQ(ReadTasFieldOutlines("field A\npoints 1 2; 3 4\n", out), "field A needs 3 points or more");
  // The points of a line or a rule are no field's.
  EXPECT_EQ(ReadTasFieldOutlines("field A\npoints 0 0; 1 0; 1 1\nline\npoints 5 5; 6 6\n", out), "");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].vertices.size(), 3u);
}

}  // namespace
}  // namespace geo
