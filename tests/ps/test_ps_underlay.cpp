// The fields of a classification on the page: the outlines and open lines in the frame's
// hundredths of a millimetre, names where Times-Roman lets them fit and codes where it
// does not, the diagram's name over the frame, and the key on the legend page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ps/lib_ps.h"
#include "ps/ps_test_support.h"

namespace geo {
namespace {

using pstest::Lines;
using pstest::ReadFile;
using pstest::TempFolder;

DiagramUnderlay Fields() {
  DiagramUnderlay u;
  u.lines.push_back({0, 0, 0.5, 0.5, false});
  u.lines.push_back({0, 0.5, 1, 0.5, true});
  u.lines.push_back({0.5, 0.5, 0.5, 1, false});
  u.labels.push_back({0.5, 0.5, "basaltic andesite", "O1", 0.1, 0.1});
  u.labels.push_back({0.5, 0.75, "trachybasalt", "S1", 0.05, 0.1});
  u.title = "TAS (Le Bas et al. 1986)";
  u.key = {{"Pc", "picrobasalt"}, {"S2", "basaltic trachyandesite"}, {"F", "foidite"}};
  return u;
}

std::vector<std::string> Written(const std::function<void(PsWriter&)>& write) {
  // The plot block is gathered in the open page's text, which a save puts on disk whole.
  PsWriter w;
  w.pageOpen = true;
  w.plotName = "02TAS";
  w.psSpanX = 7000;
  w.psSpanY = 7000;
  write(w);
  return Lines(w.page);
}

std::size_t Find(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

TEST(WriteUnderlay, LinesNamesAndTitleInTheFrame) {
  const auto lines = Written([](PsWriter& w) { WriteUnderlay(w, Fields(), 10, 10, {}); });
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "%%%%FIELDS 02TAS");
  EXPECT_EQ(lines[2], "10 mm 10 mm translate");
  EXPECT_EQ(lines[3], "1.0 1.0 scale");
  EXPECT_EQ(lines.back(), "%%%%END FIELDS 02TAS");
  // Solid lines first, then the dashed ones after their dash pattern.
  const std::size_t solid = Find(lines, "newpath 0 ml 0 ml moveto 3500 ml 3500 ml lineto stroke");
  const std::size_t dash = Find(lines, "[1.5 mm 1 mm] 0 setdash");
  const std::size_t dashed = Find(lines, "newpath 0 ml 3500 ml moveto 7000 ml 3500 ml lineto stroke");
  ASSERT_LT(dashed, lines.size());
  EXPECT_LT(solid, dash);
  EXPECT_LT(Find(lines, "newpath 3500 ml 3500 ml moveto 3500 ml 7000 ml lineto stroke"), dash);
  EXPECT_LT(dash, dashed);
  EXPECT_LT(dashed, Find(lines, "[] 0 setdash 0 sg"));

  // "basaltic" (539) and "andesite" (578 hundredths of a mm at 5 points) fit the 700 of
  // their field: two lines centred on the label point. "trachybasalt" (852) does not.
  EXPECT_LT(Find(lines, "3500 ml 3571 ml moveto (basaltic) dup stringwidth pop -2 div 0 rmoveto show"), lines.size());
  EXPECT_LT(Find(lines, "3500 ml 3368 ml moveto (andesite) dup stringwidth pop -2 div 0 rmoveto show"), lines.size());
  EXPECT_LT(Find(lines, "3500 ml 5219 ml moveto (S1) dup stringwidth pop -2 div 0 rmoveto show"), lines.size());
  for (const std::string& l : lines) EXPECT_EQ(l.find("(trachybasalt)"), std::string::npos);
  // The name of the diagram over the right end of the frame, its brackets escaped.
  EXPECT_LT(Find(lines, "7000 ml 7300 ml moveto (TAS \\(Le Bas et al. 1986\\)) dup stringwidth pop neg 0 rmoveto show"),
            lines.size());
}

TEST(WriteUnderlay, TheTitleStandsBesideATriangleUprightOrUpsideDown) {
  const auto up = Written([](PsWriter& w) { WriteUnderlay(w, Fields(), 10, 10, {.triangle = true}); });
  EXPECT_LT(Find(up, "0 6362 ml moveto (TAS \\(Le Bas et al. 1986\\)) show"), up.size());
  const auto down =
      Written([](PsWriter& w) { WriteUnderlay(w, Fields(), 10, 10, {.triangle = true, .down = true}); });
  EXPECT_LT(Find(down, "7000 ml 0 ml moveto (TAS \\(Le Bas et al. 1986\\)) dup stringwidth pop neg 0 rmoveto show"),
            down.size());
}

TEST(WriteUnderlayKey, NameAndFieldsWrappedToTheRoomLeft) {
  const auto lines = Written([](PsWriter& w) { WriteUnderlayKey(w, 100, 250, 25, Fields()); });
  const std::vector<std::string> expected = {
      "%%%%FIELD NAMES 02TAS",
      "gsave",
      "100 mm 250 mm translate _colB",
      "/Times-Roman findfont 8 scalefont setfont",
      "0 0 ml moveto (TAS \\(Le Bas et al.) show",
      "0 -400 ml moveto (1986\\)) show",
      "/Times-Roman findfont 7 scalefont setfont",
      "0 -950 ml moveto (Pc) show",
      "461 ml -950 ml moveto (picrobasalt) show",
      "0 -1270 ml moveto (S2) show",
      "461 ml -1270 ml moveto (basaltic) show",
      "461 ml -1590 ml moveto (trachyandesite) show",
      "0 -1910 ml moveto (F) show",
      "461 ml -1910 ml moveto (foidite) show",
      "grestore",
      "%%%%END FIELD NAMES 02TAS",
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace geo
