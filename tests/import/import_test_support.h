#pragma once
// Helpers of the import tests: reading a fixture table whole, and a whole import run in
// memory (analysis, default plan, data file and header check report).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "data/chem_test_support.h"
#include "import/analysis.h"
#include "import/check_report.h"
#include "import/csv_source.h"
#include "import/import_writer.h"
#include "import/open_table.h"

namespace geo::testing_support {

// Every record of a table, its cells copied.
inline std::vector<std::vector<std::string>> Records(TableSource& source) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string_view> cells;
  source.Rewind();
  while (source.Next(cells)) records.emplace_back(cells.begin(), cells.end());
  return records;
}

inline CsvSource TextTable(const std::string& bytes) { return CsvSource(MemoryInput(bytes), "test.csv"); }

inline AnalysisOptions SpiderOrder() {
  AnalysisOptions o;
  o.traceOrder = ReadTraceOrder(std::string(GEODRAW_RESOURCE_DIR) + "/_spiders.txt");
  return o;
}

struct ImportRun {
  TableAnalysis analysis;
  ImportPlan plan;
  ImportResult result;
  std::string data;    // the data file written
  std::string report;  // the header check report
};

// The analysis of the table with the plan as the chooser sets it (its first choices, or
// those given) or, with no chooser, the classic default plan; then the data file and the
// report, written in memory.
inline ImportRun RunPlannedImport(TableSource& source, const std::string& name, bool chooser,
                                  const ImportChoices* choices) {
  ImportRun run;
  run.analysis = AnalyseTable(source, name, SpiderOrder());
  if (chooser) ProposeColumns(run.analysis, choices ? *choices : DefaultChoices(run.analysis));
  run.plan = DefaultPlan(run.analysis);
  EXPECT_EQ(CheckPlan(run.analysis, run.plan), "");
  std::ostringstream data, report;
  run.result = WriteImportedTable(source, run.analysis, run.plan, data);
  WriteHeaderCheck(CheckImport(run.analysis, run.plan, run.result, DefaultImportName(name)), report);
  run.data = data.str();
  run.report = report.str();
  return run;
}

inline ImportRun RunImport(TableSource& source, const std::string& name) {
  return RunPlannedImport(source, name, false, nullptr);
}

inline ImportRun RunImportOfFixture(const std::string& fixture) {
  auto source = OpenTable(Fixture(fixture));
  return RunImport(*source, fixture);
}

// An import with the chooser's first choices (whole data, reference keys off when there
// are any, rows merged when names repeat), or with the choices given.
inline ImportRun RunWholeImport(TableSource& source, const std::string& name, const ImportChoices* choices = nullptr) {
  return RunPlannedImport(source, name, true, choices);
}

inline ImportRun RunWholeImportOfFixture(const std::string& fixture, const ImportChoices* choices = nullptr) {
  auto source = OpenTable(Fixture(fixture));
  return RunWholeImport(*source, fixture, choices);
}

// The cells of each line of a written file (TAB after every cell, CR LF line ends).
inline std::vector<std::vector<std::string>> Lines(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t stop = text.find("\r\n", start);
    if (stop == std::string::npos) stop = text.size();
    std::vector<std::string> cells;
    std::string line = text.substr(start, stop - start);
    std::size_t s = 0;
    for (std::size_t tab; (tab = line.find('\t', s)) != std::string::npos; s = tab + 1) cells.push_back(line.substr(s, tab - s));
    if (s < line.size()) cells.push_back(line.substr(s));
    lines.push_back(cells);
    start = stop + 2;
  }
  return lines;
}

}  // namespace geo::testing_support
