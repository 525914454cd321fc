#pragma once
// Helpers of the classification tests: the shipped templates read from the source tree,
// a sample made of named values, and the classification of one such sample.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "classify/classifier.h"
#include "classify/sample_source.h"
#include "classify/template_reader.h"

namespace geo::test {

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A shipped template, read from resources/classification/.
inline ClassTemplate Shipped(const std::string& file) {
  const std::string path = std::string(GEODRAW_RESOURCE_DIR) + "/classification/" + file;
  const std::string text = ReadText(path);
  EXPECT_FALSE(text.empty()) << path;
  TemplateReadResult r = ReadClassTemplate(text, file);
  EXPECT_TRUE(r.ok) << r.message;
  return r.tpl;
}

// A template read from text that must be sound.
inline ClassTemplate Sound(const std::string& text) {
  TemplateReadResult r = ReadClassTemplate(text, "test.txt");
  EXPECT_TRUE(r.ok) << r.message;
  return r.tpl;
}

// One sample given as column names and values: columns are numbered in the order given.
// A value of NAN (or below 0) is missing.
class NamedSample final : public SampleSource {
 public:
  NamedSample(std::initializer_list<std::pair<std::string, double>> cells) : cells_(cells) {}
  explicit NamedSample(std::vector<std::pair<std::string, double>> cells) : cells_(std::move(cells)) {}
  int ColumnCount() const override { return static_cast<int>(cells_.size()); }
  std::string_view ColumnName(int k) const override { return cells_[static_cast<std::size_t>(k - 1)].first; }
  double Value(int k) const override { return cells_[static_cast<std::size_t>(k - 1)].second; }

 private:
  std::vector<std::pair<std::string, double>> cells_;
};

// A major-element analysis summing to 100 whose TAS point is (silica, alkalis): the
// alkalis split Na2O : K2O = 2 : 1 unless given, the rest made of Al2O3, FeO, MgO and CaO.
inline NamedSample TasAnalysis(double silica, double alkalis, double mgo = 6, double tio2 = 1) {
  const double na = alkalis * 2 / 3;
  const double k = alkalis - na;
  const double rest = 100 - silica - alkalis - mgo - tio2;
  return NamedSample({{"SiO2", silica},
                      {"TiO2", tio2},
                      {"Al2O3", rest * 0.5},
                      {"FeO", rest * 0.25},
                      {"MgO", mgo},
                      {"CaO", rest * 0.25},
                      {"Na2O", na},
                      {"K2O", k}});
}

inline ClassResult ClassifyOne(const ClassTemplate& tpl, const SampleSource& sample,
                               const NormativeMinerals* norm = nullptr) {
  const Classifier classifier(tpl, sample);
  return classifier.Classify(sample, norm);
}

inline std::string FieldCode(const ClassTemplate& tpl, int field) {
  return field < 0 ? std::string("(none)") : tpl.fields[static_cast<std::size_t>(field)].code;
}

}  // namespace geo::test
