// The templates that ship with the program: they all load, and TAS names published
// analyses as the SINCLAS program named them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "classify/template_loader.h"
#include "classify/classify_test_support.h"
#include "support/shared_data.h"

namespace geo {
namespace {

using test::NamedSample;

TEST(ShippedTemplates, AllLoadWithoutAMessageInTheOrderOfTheMenu) {
  const TemplateCatalogue c = LoadClassTemplates(std::string(GEODRAW_RESOURCE_DIR) + "/classification");
  for (const std::string& m : c.messages) ADD_FAILURE() << m;
  std::vector<std::string> codes;
  for (const ClassTemplate& t : c.templates) {
    codes.push_back(t.code);
    EXPECT_FALSE(t.source.empty()) << t.code;
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"TAS", "IB-alk", "K2O-SiO2", "AFM", "FeOt-MgO", "Rb-YNb", "Nb-Y",
                                             "NbY-ZrTi", "Shand"}));
  ASSERT_FALSE(c.templates.empty());
  const ClassTemplate& tas = c.templates[0];
  EXPECT_EQ(tas.name, "TAS (Le Bas et al. 1986)");
  EXPECT_EQ(tas.fields.size(), 15u);
  EXPECT_EQ(tas.axes[0].min, 35);
  EXPECT_EQ(tas.axes[0].max, 80);
  EXPECT_EQ(tas.axes[1].min, 0);
  EXPECT_EQ(tas.axes[1].max, 16);
  EXPECT_EQ(tas.recalculate.size(), 11u);
  ASSERT_EQ(tas.lines.size(), 1u);
  EXPECT_TRUE(tas.lines[0].dashed);
  EXPECT_EQ(tas.lines[0].points.size(), 11u);
}

// Every field of every shipped template holds its own label, so that each name is
// written inside the outline it names.
TEST(ShippedTemplates, EveryLabelLiesInItsOwnField) {
  const TemplateCatalogue c = LoadClassTemplates(std::string(GEODRAW_RESOURCE_DIR) + "/classification");
  for (const ClassTemplate& t : c.templates) {
    const FrameMap frame(t);
    for (const TemplateField& f : t.fields) {
      Polygon2 outline;
      for (const TemplatePoint& p : f.outline) outline.push_back(*frame.ToUnit(p));
      const std::optional<Point2> label = frame.ToUnit(f.label);
      ASSERT_TRUE(label) << t.code << " " << f.code;
      EXPECT_TRUE(PolygonContains(outline, *label)) << t.code << " " << f.code;
      // and within the frame, where it can be seen
      EXPECT_TRUE(PolygonContains(frame.Window(), *label)) << t.code << " " << f.code;
    }
  }
}

// The ten analyses of the SINCLAS worked examples (Verma et al. 2003), after its iron
// adjustment and recalculation, with the CIPW norm it computed: TAS gives each the
// field of its SINCLAS name, and the sub-division where the name has one.
TEST(ShippedTemplates, TasNamesTheSinclasExamplesAsSinclasDid) {
  GEODRAW_NEEDS_SHARED_DATA("cipw/sinclas_examples.tsv");
  const ClassTemplate tas = test::Shipped("01_tas.txt");
  std::istringstream file(test::ReadText(test::SharedData("cipw/sinclas_examples.tsv")));
  std::string line;
  ASSERT_TRUE(std::getline(file, line));
  std::vector<std::string> header;
  {
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) header.push_back(cell);
  }
  auto column = [&](const std::string& name) {
    const auto it = std::find(header.begin(), header.end(), name);
    EXPECT_NE(it, header.end()) << name;
    return static_cast<std::size_t>(it - header.begin());
  };

  // SINCLAS name -> the class TAS gives; melanephelinite and nephelinite are names
  // within foidite that the diagram does not draw.
  const std::map<std::string, std::string> expected = {
      {"Basaltic andesite", "O1"},        {"Rhyolite", "R"},
      {"Subalkali basalt", "B-sub"},      {"PICRITE", "B-pic"},
      {"Basanite, basanite", "U1-bsn"},   {"Phonotephrite", "U2"},
      {"Peralkaline rhyolite", "R-pal"},  {"Foidite, melanephelinite", "F"},
      {"Foidite, nephelinite", "F"}};
  int rows = 0;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
    auto value = [&](const std::string& name) { return std::stod(cells[column(name)]); };
    std::vector<std::pair<std::string, double>> analysis;
    for (const char* oxide : {"SiO2", "TiO2", "Al2O3", "Fe2O3", "FeO", "MnO", "MgO", "CaO", "Na2O", "K2O", "P2O5"})
      analysis.emplace_back(oxide, value(std::string(oxide) + "_adj"));
    NormativeMinerals norm;
    norm.available = true;
    norm[NormMineral::q] = value("Q");
    norm[NormMineral::orthoclase] = value("OR");
    norm[NormMineral::albite] = value("AB");
    norm[NormMineral::anorthite] = value("AN");
    norm[NormMineral::nepheline] = value("NE");
    norm[NormMineral::olivine] = value("OL");

    const std::string name = cells[column("ROC_TAS")];
    const NamedSample sample(analysis);
    const ClassResult r = test::ClassifyOne(tas, sample, &norm);
    ASSERT_TRUE(expected.count(name)) << name;
    EXPECT_EQ(r.classCode.str(), expected.at(name)) << "sample " << cells[0] << " " << name;
    EXPECT_TRUE(r.note.empty()) << cells[0] << ": " << r.note.str();
    ++rows;
  }
  EXPECT_EQ(rows, 10);
}

// The Atacazo-Ninahuilca lavas (Hidalgo et al. 2008; whole-rock analyses with total iron
// as Fe2O3) are andesites and dacites: TAS names every one of them so, none left out.
TEST(ShippedTemplates, TasNamesTheAtacazoLavasAndesitesAndDacites) {
  GEODRAW_NEEDS_SHARED_DATA("checks/wholerock_atacazo.tsv");
  const ClassTemplate tas = test::Shipped("01_tas.txt");
  std::istringstream file(test::ReadText(test::SharedData("checks/wholerock_atacazo.tsv")));
  std::string line;
  ASSERT_TRUE(std::getline(file, line));
  std::vector<std::string> header;
  {
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) header.push_back(cell);
  }
  std::map<std::string, int> classes;
  int rows = 0;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::pair<std::string, double>> cells;
    std::istringstream in(line);
    std::size_t i = 0;
    for (std::string cell; std::getline(in, cell, '\t'); ++i) {
      if (i >= header.size()) break;
      char* end = nullptr;
      const double v = std::strtod(cell.c_str(), &end);
      cells.emplace_back(header[i], cell.empty() || *end ? -1.0 : v);
    }
    const ClassResult r = test::ClassifyOne(tas, NamedSample(cells));
    EXPECT_TRUE(r.note.empty()) << cells[0].first << " " << r.note.str();
    ++classes[r.classCode.str()];
    ++rows;
  }
  EXPECT_EQ(rows, 109);
  for (const auto& [code, count] : classes) EXPECT_TRUE(code == "O2" || code == "O3") << code << " " << count;
}

}  // namespace
}  // namespace geo
