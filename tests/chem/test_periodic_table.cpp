// The element table of the whole-data reading: every element from H to U, the weights
// against an independent table (Debian's python3-periodictable), and the look-up.
#include "chem/periodic_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace geo {
namespace {

// Runs a Python interpreter that has the periodictable module (Debian's own python3
// first: a python3 of another installation on the PATH does not see Debian's modules)
// and returns what it printed, or "" when none has it.
std::string RunPeriodicTable() {
  const char* script =
      "import periodictable as pt\n"
      "for z in range(1, 93):\n"
      "    e = pt.elements[z]\n"
      "    print(z, e.symbol, repr(float(e.mass)))\n";
  for (const char* python : {"/usr/bin/python3", "python3"}) {
    const std::string command = std::string(python) + " -c '" + script + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) continue;
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    if (pclose(pipe) == 0 && !out.empty()) return out;
  }
  return "";
}

TEST(PeriodicTable, WeightsAgreeWithAnIndependentTable) {
  const std::string out = RunPeriodicTable();
  if (out.empty()) {
    if (std::getenv("CI")) FAIL() << "python3 with the module periodictable is missing: install python3-periodictable";
    GTEST_SKIP() << "python3-periodictable is not installed";
  }
  std::istringstream in(out);
  int z = 0, seen = 0;
  std::string symbol;
  double mass = 0;
  // Older tables differ from the IUPAC 2021 weights by up to 0.03 (Zn 65.409 for 65.38);
  // the elements without a stable isotope carry the same mass numbers in both.
  while (in >> z >> symbol >> mass) {
    const ElementData* e = ElementOfNumber(z);
    ASSERT_NE(e, nullptr) << z;
    EXPECT_EQ(e->symbol, symbol) << z;
    EXPECT_NEAR(e->weight, mass, 0.05) << symbol;
    ++seen;
  }
  EXPECT_EQ(seen, 92);
}

TEST(PeriodicTable, EveryElementFromHydrogenToUraniumInOrder) {
  const auto table = PeriodicTable();
  ASSERT_EQ(table.size(), 92u);
  std::set<std::string_view> symbols;
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].number, i + 1);
    EXPECT_TRUE(symbols.insert(table[i].symbol).second) << table[i].symbol;
    // The weights rise with Z but for the four pairs Ar-K, Co-Ni, Te-I and Th-Pa.
    const bool dip = table[i].number == 19 || table[i].number == 28 || table[i].number == 53 || table[i].number == 91;
    if (i > 0 && !dip) {
      EXPECT_GT(table[i].weight, table[i - 1].weight) << table[i].symbol;
    }
  }
  // The rare earths and platinum-group elements that a REE pattern or a PGE profile needs.
  for (const char* s : {"Pr", "Tm", "Pm", "Ru", "Rh", "Pd", "Os", "Ir", "Pt", "Au", "Re"})
    EXPECT_NE(FindElementSymbol(s), nullptr) << s;
}

TEST(PeriodicTable, SymbolsInAnyLetterCase) {
  struct Case {
    const char* symbol;
    int number;
  } cases[] = {{"Si", 14}, {"SI", 14}, {"si", 14}, {"K", 19}, {"k", 19}, {"TM", 69}, {"pr", 59}, {"U", 92}, {"Co", 27}};
  for (const Case& c : cases) {
    const ElementData* e = FindElementSymbol(c.symbol);
    ASSERT_NE(e, nullptr) << c.symbol;
    EXPECT_EQ(e->number, c.number) << c.symbol;
  }
  for (const char* none : {"", "Xx", "Np", "Pu", "Sii", "S.", "1"}) EXPECT_EQ(FindElementSymbol(none), nullptr) << none;
  EXPECT_EQ(ElementOfNumber(0), nullptr);
  EXPECT_EQ(ElementOfNumber(93), nullptr);
}

TEST(PeriodicTable, UsualOxides) {
  struct Case {
    const char* symbol;
    int cations, oxygens;
    double massPerAtom;  // of the oxide per atom of the element
  } cases[] = {
      {"Si", 1, 2, 60.083}, {"K", 2, 1, 47.0975}, {"Fe", 2, 3, 79.8435}, {"Mn", 1, 1, 70.937},
      {"Pr", 2, 3, 164.9085}, {"C", 1, 2, 44.009}, {"Cl", 0, 0, 35.45}, {"Ar", 0, 0, 39.95},
  };
  for (const Case& c : cases) {
    const ElementData* e = FindElementSymbol(c.symbol);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->cations, c.cations) << c.symbol;
    EXPECT_EQ(e->oxygens, c.oxygens) << c.symbol;
    EXPECT_NEAR(OxideMassPerAtom(*e), c.massPerAtom, 1e-9) << c.symbol;
  }
}

}  // namespace
}  // namespace geo
