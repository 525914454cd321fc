// Reading template files: a user's own template loads and classifies; every fault is
// refused with a message that names the file, the line and the fault.
#include "classify/template_reader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "classify/classify_test_support.h"
#include "classify/template_expression.h"

namespace geo {
namespace {

// A user's triangle: X below or above half, Y at the top, no closure needed.
const char* kHalves =
    "# two halves of a triangle\r\n"
    "template Halves\r\n"
    "name     Halves of X (a test)\r\n"
    "source   Nobody (2024) Halves. Journal of Tests 1, 1-2.\r\n"
    "kind     triangle\r\n"
    "x        CaO\r\n"
    "y        2 MgO\r\n"
    "z        Na2O + K2O\r\n"
    "ztitle   alkalis\r\n"
    "\r\n"
    "field lowX\r\n"
    "  name   little X\r\n"
    "  points 0 100 0; 0 0 100; 50 0 50; 50 50 0\r\n"
    "field highX\r\n"
    "  name   much X\r\n"
    "  label  70 15 15\r\n"
    "  points 50 0 50; 100 0 0; 50 50 0\r\n"
    "rule m\n"
    "  name   magnesian\n"
    "  fields lowX highX\n"
    "  when   molar MgO / (MgO + FeO) > 0.5 and Ab >= 1\n";

// kHalves ends its first lines with CR LF and the lines of its rule with LF alone, so this load
// also shows that both line ends are taken within one file and that no CR is left on a name or a
// title.
TEST(TemplateReader, AUsersTriangleLoadsAndClassifies) {
  const ClassTemplate t = test::Sound(kHalves);
  EXPECT_EQ(t.code, "Halves");
  EXPECT_EQ(t.name, "Halves of X (a test)");
  EXPECT_EQ(t.kind, TemplateKind::triangle);
  // The factor stays with the term rather than in the title or the operand, so MgO counts twice
  // wherever Y is worked out.
  EXPECT_EQ(t.axes[1].expression.numerator[0].factor, 2);
  EXPECT_EQ(t.axes[0].title, "CaO");  // no title given: the expression
  EXPECT_EQ(t.axes[2].title, "alkalis");
  ASSERT_EQ(t.fields.size(), 2u);
  EXPECT_EQ(t.fields[1].label, (TemplatePoint{70, 15, 15}));
  // The label of lowX, not given, is placed inside it.
  const FrameMap frame(t);
  // The outline and the label are compared as unit-plane points, because a triangle point holds
  // three parts and PolygonContains works on a Polygon2.
  Polygon2 low;
  for (const TemplatePoint& p : t.fields[0].outline) low.push_back(*frame.ToUnit(p));
  EXPECT_TRUE(PolygonContains(low, *frame.ToUnit(t.fields[0].label)));
  ASSERT_EQ(t.rules.size(), 1u);
  // The one "when" line splits at "and": the molar ratio is the first condition, Ab >= 1 the
  // second.
  EXPECT_EQ(t.rules[0].conditions.size(), 2u);

  // CaO 40, MgO 15 (y 30), alkalis 30: 40 % X, 10 % from the line X = 50 %, which is
  // parallel to the opposite side; in the triangle of side 1 that is 0.1 of its height.
  NormativeMinerals norm;
  // The rule reads Ab from the norm. Albite at exactly 1 sits on the limit, which >= still
  // accepts.
  norm.available = true;
  norm[NormMineral::albite] = 1;
  // The three axis sums are 40, 2 x 15 = 30 and 20 + 10 = 30. They make 100 together, so the parts
  // equal the percentages checked below. FeO enters no axis and serves the rule alone: in moles
  // MgO is about 0.372 and FeO about 0.014, a ratio near 0.96, above 0.5.
  const test::NamedSample sample({{"CaO", 40}, {"MgO", 15}, {"Na2O", 20}, {"K2O", 10}, {"FeO", 1}});
  const ClassResult r = test::ClassifyOne(t, sample, &norm);
  // The class code is the code of the field, a hyphen and the code of the rule that holds.
  EXPECT_EQ(r.classCode.str(), "lowX-m");
  EXPECT_EQ(test::FieldCode(t, r.next), "highX");
  // An equilateral triangle of side 1 is sqrt(3) / 2 high, so the margin is about 0.0866.
  EXPECT_NEAR(r.margin, 0.1 * std::sqrt(3.0) / 2, 1e-12);
  EXPECT_NEAR(PlottedValues(t, r)[0], 40, 1e-12);
  // The plotted Y shows the doubled MgO, 30, and not the 15 of the sample.
  EXPECT_NEAR(PlottedValues(t, r)[1], 30, 1e-12);
  EXPECT_NEAR(PlottedValues(t, r)[2], 30, 1e-12);
}

TEST(TemplateReader, ExpressionsAsTheProgramWritesThem) {
  // One operand list serves all the parses of this test. A name met again gets the index it
  // already has, which the check on al2o3 relies on: Al2O3 comes first in the first expression and
  // so holds index 0. Putting another parse ahead of it would shift that index.
  std::vector<TemplateOperand> ops;
  TemplateExpression e;
  ASSERT_EQ(ParseTemplateExpression("molar Al2O3 / (CaO + Na2O + K2O)", ExpressionPlace::axis, ops, e), "");
  EXPECT_EQ(e.proportion, Proportion::molar);
  EXPECT_EQ(e.numerator.size(), 1u);
  EXPECT_EQ(e.denominator.size(), 3u);
  // The same e is passed again and ends with three numerator terms, not four, so a parse replaces
  // the earlier terms instead of adding to them.
  ASSERT_EQ(ParseTemplateExpression("2 CaO - 1.5*al2o3 + 3", ExpressionPlace::axis, ops, e), "");
  ASSERT_EQ(e.numerator.size(), 3u);
  // A minus sign is folded into the factor of its term, so a sum is evaluated by adding alone.
  EXPECT_EQ(e.numerator[1].factor, -1.5);
  EXPECT_EQ(e.numerator[1].operand, 0);  // al2o3 is the Al2O3 already read
  // A bare number is a term without an operand: the index is -1 and the factor carries the value.
  // Code that looks up ops must test for this first.
  EXPECT_EQ(e.numerator[2].operand, -1);
  EXPECT_EQ(e.numerator[2].factor, 3);
  // The text is kept as typed, lower case included. It stands in as the axis title when none is
  // given.
  EXPECT_EQ(e.text, "2 CaO - 1.5*al2o3 + 3");
  ASSERT_EQ(ParseTemplateExpression("FeOt / MgO", ExpressionPlace::axis, ops, e), "");
  EXPECT_EQ(ops[static_cast<std::size_t>(e.numerator[0].operand)].kind, OperandKind::totalFeO);
  // The quotes make a name a data column, so it need not be a formula. That is also why the molar
  // and atom forms in the table below refuse Mg# and LOI.
  EXPECT_EQ(ParseTemplateExpression("\"Mg#\" + \"LOI\"", ExpressionPlace::axis, ops, e), "");
  EXPECT_EQ(ops[static_cast<std::size_t>(e.numerator[0].operand)].kind, OperandKind::column);

  // The parser returns its fault as text, and empty text means success. The texts are compared
  // whole, so rewording a message in the parser means changing it here too. The seven letters a to
  // g are one term over the limit of 6.
  const struct {
    const char* text;
    const char* fault;
  } faults[] = {
      {"", "an expression is empty"},
      {"Na2O + K2O / Al2O3", "a sum divided by something goes in parentheses: (a + b) / c"},
      {"Al2O3 / CaO + Na2O", "a sum below '/' goes in parentheses: a / (b + c)"},
      {"(Na2O + K2O", "a '(' has no ')'"},
      {"SiO2 +", "a name or a number is missing at the end"},
      {"SiO2 * 2", "a factor goes before its name: 2 SiO2"},
      {"a + b + c + d + e + f + g", "more than 6 terms in a sum"},
      {"SiO2 % 2", "unexpected '%'"},
      {"Ol", "the normative mineral Ol can be read by sub-division rules only"},
      {"molar \"Mg#\" / SiO2", "molar proportions of Mg#: not a formula of the element table"},
      {"atoms LOI", "atom proportions of LOI: not a formula of the element table"},
      {"SiO2 > 3", "unexpected '>'"},
  };
  for (const auto& f : faults) EXPECT_EQ(ParseTemplateExpression(f.text, ExpressionPlace::axis, ops, e), f.fault) << f.text;

  std::vector<TemplateCondition> conditions;
  // Q, Or, Ab and An are accepted here although the axis parser refuses normative minerals:
  // conditions belong to rules, which may read the norm. The second condition also needs >= to be
  // taken as one sign, not as > followed by a stray =.
  EXPECT_EQ(ParseTemplateConditions("100 Q / (Q + Or + Ab + An) > 20 and Na2O - 2 >= K2O", ops, conditions), "");
  ASSERT_EQ(conditions.size(), 2u);
  EXPECT_EQ(conditions[0].comparison, Comparison::greater);
  EXPECT_EQ(conditions[1].comparison, Comparison::greaterOrEqual);
  // The constant in "Na2O - 2" is a term like the others, so its sign and value are both in the
  // factor.
  EXPECT_EQ(conditions[1].left.numerator[1].factor, -2);
  // The next three inputs miss the form in different ways and share one message: no comparison
  // sign, nothing after "and", and two signs in one condition.
  EXPECT_EQ(ParseTemplateConditions("Ol 10", ops, conditions),
            "each condition compares two sides with one of < <= > >=, as in Ol > 10");
  EXPECT_EQ(ParseTemplateConditions("Ol > 10 and", ops, conditions),
            "each condition compares two sides with one of < <= > >=, as in Ol > 10");
  EXPECT_EQ(ParseTemplateConditions("1 < Ol < 10", ops, conditions),
            "each condition compares two sides with one of < <= > >=, as in Ol > 10");
}

// A sound X-Y template of 14 lines; each case changes one line (or adds some) and must
// be refused with its message.
std::vector<std::string> GoodLines() {
  return {"template T1",    "name Test",    "source Nobody (2024)",   "kind xy",
          "x SiO2",         "y Na2O + K2O", "xrange 35 80",           "yrange 0 16",
          "field A",        "name low",     "points 35 0; 80 0; 80 8; 35 8",
          "field B",        "name high",    "points 35 8; 80 8; 80 16; 35 16"};
}

// The last line is ended too, so text appended to the list starts on a line of its own.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

TEST(TemplateReader, AFaultNamesTheFileTheLineAndTheFault) {
  // The unchanged template must load first; otherwise a refusal below could come from something
  // other than the changed line.
  ASSERT_TRUE(ReadClassTemplate(Join(GoodLines()), "test.txt").ok);
  struct Case {
    std::size_t line;     // 1-based line replaced; 0: the lines are appended
    const char* text;     // the new line (several lines separated by \n)
    // What follows the file name and the comma in the full message.
    const char* message;
  } cases[] = {
      {9, "feild A", "line 9: unknown keyword 'feild'"},
      {3, "# no source", "line 14: no 'source' line: the published source of the diagram"},
      {1, "template T 1", "line 1: the template code 'T 1' may hold letters, digits, '_' and '-' only"},
      {1, "template ABCDEFGHIJKLM", "line 1: the template code is longer than 12 characters"},
      {4, "kind square", "line 4: kind is xy or triangle, not 'square'"},
      {4, "# no kind", "line 9: 'kind' (xy or triangle) comes before the first field"},
      {7, "xrange 80 35", "line 7: xrange: the low end must be below the high end"},
      {7, "xrange 35", "line 7: xrange takes two numbers, the low and the high end"},
      {7, "xrange 0 80\nxscale log", "line 7: a logarithmic axis starts above 0 (xrange)"},
      {7, "xrange -1e308 1e308",
       "line 7: xrange: the range is out of bounds: the high end less the low end exceeds the largest number (about "
       "1.8e308)"},
      {7, "xrange 0 1e-307", "line 11: field A: a point is out of bounds: it lies too far outside the frame to be placed"},
      {8, "# no yrange", "line 14: no 'yrange' line: the frame of the Y axis"},
      {6, "y Na2O + K2O / Al2O3", "line 6: y: a sum divided by something goes in parentheses: (a + b) / c"},
      {5, "x Q", "line 5: x: the normative mineral Q can be read by sub-division rules only"},
      {5, "x SiO2\nz MgO", "line 6: an X-Y diagram has no z axis"},
      {6, "y K2O\ny Na2O", "line 7: 'y' is given twice"},
      {9, "field ABCDEFGH", "line 9: a field code 'ABCDEFGH' is longer than 7 characters"},
      {9, "field A.", "line 9: a field code 'A.' ends with '.'"},
      {9, "field A;B", "line 9: a field code 'A;B' may hold letters, digits and + - / _ ( ) . only"},
      {12, "field a", "line 12: field a is given twice"},
      {10, "# no name", "line 9: field A has no name"},
      {11, "points 35 0; 80 0", "line 11: field A needs 3 points or more"},
      {11, "points 35 0; 80 8; 80 0; 35 8", "line 11: field A: the outline crosses or touches itself"},
      {11, "points 35 0; 80 0; 80 0; 35 8", "line 11: field A: point 3 repeats the point before it"},
      {11, "points 50 5; 50.0000000001 5; 50 5.0000000001", "line 11: field A is too small: it spans less than a millionth of the frame"},
      {11, "points 50 5; 50 5; 50 5", "line 11: field A is too small: it spans less than a millionth of the frame"},
      {11, "points 35 0 1; 80 0; 80 8", "line 11: '35 0 1' is not a point: two numbers, x and y, points separated by ';'"},
      {11, "points 35 0; 80 x; 80 8", "line 11: 'x' is not a number"},
      {11, "points 35 0; 80 0; 80 8; 35 8\nxrange 35 80", "line 12: 'xrange' belongs before the first field, line or rule"},
      {11, "points 35 0; 80 0; 80 8; 35 8\nstyle dashed", "line 12: unknown keyword 'style' in a field (it takes name, points and label)"},
      {11, "points 35 0; 80 0; 80 8; 35 8\nlabel 40", "line 12: '40' is not a point: two numbers, x and y, points separated by ';'"},
      {0, "rule up\nname upper\nfields C", "line 17: rule up: there is no field C"},
      {0, "rule up\nfields A", "line 15: rule up has no name"},
      {0, "rule up\nname upper", "line 15: rule up names no fields (fields * for all)"},
      {0, "rule uppers\nname upper\nfields *", "line 15: rule uppers: the class A-uppers of field A is longer than 7 characters"},
      {0, "rule up\nname upper\nfields B\nwhen Ol 10", "line 18: when: each condition compares two sides with one of < <= > >=, as in Ol > 10"},
      {0, "line\nname a line\npoints 40 1", "line 17: a line needs 2 points or more"},
      {0, "line\nstyle dotted", "line 16: style is solid or dashed, not 'dotted'"},
      {0, "line extra", "line 15: 'line' takes nothing after it; its name goes on a 'name' line"},
      {0, "recalculate SiO2 FeOt FeO", "line 15: 'recalculate' belongs before the first field, line or rule"},
      {8, "yrange 0 16\nrecalculate SiO2 FeOt FeO", "line 9: recalculate counts iron twice: a total iron and FeO or Fe2O3"},
      {8, "yrange 0 16\nrequire Na2O |", "line 9: require takes names separated by '|', as in Na2O | K2O"},
      {8, "yrange 0 16\nrequire Ol", "line 9: require: the normative mineral Ol can be read by sub-division rules only"},
      {2, "name", "line 2: 'name' has no value"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one fault from carrying over into the next.
    std::vector<std::string> lines = GoodLines();
    if (c.line == 0)
      lines.push_back(c.text);
    else
      lines[c.line - 1] = c.text;
    const TemplateReadResult r = ReadClassTemplate(Join(lines), "classification/mine.txt");
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.message, std::string("classification/mine.txt, ") + c.message) << c.text;
  }
  // Text without a single line still gets a line number, 1, so the message keeps its usual form.
  EXPECT_EQ(ReadClassTemplate("", "empty.txt").message,
            "empty.txt, line 1: no 'template' line: the template code names the result file CLASS_<code>.TXT");
  // One byte over the limit. The text is one long # comment with no template line, so the message
  // also shows that the size is checked before the content.
  const std::string huge(kMaxTemplateFileSize + 1, '#');
  EXPECT_EQ(ReadClassTemplate(huge, "huge.txt").message,
            "huge.txt, line 1: the file is larger than 1 MB; a template is a page of text");
}

TEST(TemplateReader, TrianglePointsAndLogarithmicOutlines) {
  std::string text(kHalves);
  const std::string good = "points 50 0 50; 100 0 0; 50 50 0";
  auto with = [&](const std::string& points) {
    std::string t = text;
    t.replace(t.find(good), good.size(), points);
    return ReadClassTemplate(t, "halves.txt").message;
  };
  // The parts sum to 90.
  EXPECT_EQ(with("points 50 0 50; 100 0 0; 50 40 0"),
            "halves.txt, line 17: '50 40 0': the parts of a triangle point sum to 100");
  // These parts do sum to 100, so it is the check on each part that refuses them.
  EXPECT_EQ(with("points 50 0 50; 100 0 0; 150 -50 0"),
            "halves.txt, line 17: '150 -50 0': the parts of a triangle point lie between 0 and 100");
  EXPECT_EQ(with("points 50 0 50; 100 0 0; 50 50"),
            "halves.txt, line 17: '50 50' is not a point: three numbers, the parts of x, y and z, points separated by ';'");
  // Digitised parts such as 8.333 / 0 / 91.667 sum to 100 within their rounding.
  EXPECT_EQ(with("points 50 0 50; 91.667 0 8.333; 50 50 0"), "");
  // The corners differ, so no point repeats another, but they lie about 1e-10 apart on a scale of
  // 100. That is 1e-12 of the frame, far below a millionth.
  EXPECT_EQ(with("points 50 0 50; 50.0000000001 0 49.9999999999; 50 0.0000000001 49.9999999999"),
            "halves.txt, line 17: field highX is too small: it spans less than a millionth of the frame");
  EXPECT_EQ(ReadClassTemplate(std::string(kHalves) + "xrange 0 1\n", "h.txt").message,
            "h.txt, line 22: 'xrange' belongs before the first field, line or rule");

  // A field that is small in the values but not in its frame is as sound as any.
  std::vector<std::string> small = GoodLines();
  // These points are refused as too small in the frame from 35 to 80. Here the frame is 1e-9 wide
  // and the corners 1e-10 apart, a tenth of it. Field B keeps its old points, up to about 3e10
  // frame widths away, and does not stop the load: lying outside the frame is no fault while the
  // position can still be computed.
  small[6] = "xrange 50 50.000000001";
  small[7] = "yrange 5 5.000000001";
  small[10] = "points 50 5; 50.0000000001 5; 50 5.0000000001";
  EXPECT_TRUE(ReadClassTemplate(Join(small), "small.txt").ok) << ReadClassTemplate(Join(small), "small.txt").message;

  std::vector<std::string> lines = GoodLines();
  lines.insert(lines.begin() + 8, "yscale log");
  // The low end is raised above 0 so that the range suits a logarithmic axis; what remains at
  // fault is the corner of field A at y = 0.
  lines[7] = "yrange 0.1 16";
  EXPECT_EQ(ReadClassTemplate(Join(lines), "log.txt").message,
            "log.txt, line 12: field A: a point on a logarithmic axis is not above 0");
}

}  // namespace
}  // namespace geo
