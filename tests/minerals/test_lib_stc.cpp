// The frame of the structural formulas: mineral codes, cation numbers, cells, headers.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "minerals/lib_stc.h"
#include "minerals/support_minerals.h"
#include "support/reference_formats.h"

namespace geo {
namespace {

using test::DataSet;
using test::ReadFile;
using test::ScratchFolder;

// A name without a match is no error: it gets number 0, a basis of 24 oxygens and the family
// others.
TEST(MineralCode, NamesAreMatchedOnFiveCharactersWithoutRegardToCase) {
  struct Case {
    const char* text;
    int number;
    int basis;
    StcFile family;
  };
  // Biotite matches by its first five letters, but "biot..." has a dot in fifth place and does
  // not. "CPX" and "CPX...." give the same entry, so a short name need not come padded with dots.
  const Case cases[] = {
      {"Biotite", 2, 11, StcFile::mica},      {"BIOTITE", 2, 11, StcFile::mica},
      {"CPX....", 14, 6, StcFile::pyroxene},  {"CPX", 14, 6, StcFile::pyroxene},
      {"MICA...", 31, 11, StcFile::mica},     {"biot...", 0, 24, StcFile::others},
      {"WHOLE..", 1, 0, StcFile::others},     {"PYROC..", 30, 24, StcFile::pyrochlore},
      {"z", 0, 24, StcFile::others},          {"_......", 0, 24, StcFile::others},
      {"RICHT..", 35, 23, StcFile::amphibole}, {"olivine", 17, 4, StcFile::others},
      {"Garnet.", 18, 12, StcFile::garnet},   {"GRENAT.", 19, 12, StcFile::garnet},
      {"apatite", 21, 26, StcFile::apatite},  {"magneti", 26, 4, StcFile::spinel},
      {"plagio.", 11, 8, StcFile::feldspar},  {"perovsk", 29, 3, StcFile::others},
      {"", 0, 24, StcFile::others},
  };
  for (const Case& c : cases) {
    const MineralCode code = LookUpMineralCode(c.text);
    EXPECT_EQ(code.number, c.number) << c.text;
    EXPECT_EQ(code.oxygenBasis, c.basis) << c.text;
    EXPECT_EQ(code.family, c.family) << c.text;
  }
}

TEST(CationCell, ThreeDecimalsRightAlignedInEightHalvesAwayFromZero) {
  // 0.0625 is exact in binary and so a true tie, which rounding half to even would turn into
  // 0.062. 12345.5 needs nine characters: the cell grows and loses no digits.
  const std::pair<float, const char*> cases[] = {
      {0.5f, "   0.500"},     {0.0f, "   0.000"},      {2.0f, "   2.000"},
      {12.25f, "  12.250"},   {0.0625f, "   0.063"},   {0.1875f, "   0.188"},
      {-0.0625f, "  -0.063"}, {1234.5f, "1234.500"},   {12345.5f, "12345.500"},
      {0.0004f, "   0.000"},  {9.9996f, "  10.000"},   {0.0015f, "   0.002"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatCationCell(value), text) << value;
}

TEST(CationCell, MatchesTheReferenceOnRandomAndExtremeFloats) {
#ifdef GEODRAW_SANITIZED
  constexpr long kRandom = 100000;
#else
  constexpr long kRandom = 2000000;
#endif
  std::vector<float> values;
  std::mt19937_64 random(11);
  // Random bit patterns: every exponent, the subnormals and NaNs included.
  for (long i = 0; i < kRandom; ++i) values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
  // The halves of a thousandth that a float holds exactly: odd sixteenths (0.0625 is 62.5
  // thousandths), and their neighbours.
  for (int odd = 1; odd < (1 << 20); odd += odd < 4096 ? 2 : 998) {
    const float half = std::ldexp(static_cast<float>(odd), -4);
    for (float f : {half, std::nextafter(half, 0.0f), std::nextafter(half, 1e30f)}) values.push_back(f);
  }
  for (float f : {0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                  1.8446744e16f, 1.8446746e16f, std::numeric_limits<float>::infinity(),
                  std::numeric_limits<float>::quiet_NaN()})
    values.push_back(f);
  long mismatches = 0;
  std::string examples;
  for (float v : values) {
    for (float x : {v, -v}) {
      // Exactly the room promised, so that the sanitizer build sees an overrun.
      char cell[kCationCellCapacity];
      const std::string fast(cell, WriteCationCell(cell, x));
      const std::string slow = reference::ReferenceCationCell(x);
      if (fast != slow && ++mismatches <= 10) examples += std::to_string(x) + ": " + fast + " instead of " + slow + "\n";
    }
  }
  EXPECT_EQ(mismatches, 0) << examples;
}

// Element data of a description read from a header line.
struct Atoms {
  StcState state;
  // The DataSet is gone when the constructor returns, so the state must not depend on it
  // afterwards.
  explicit Atoms(const std::string& header, const ScratchFolder& folder) {
    DataSet ds;
    test::LoadText(header + "\n\xA7\n", ds);
    StartStructuralFormulas(state, ds.forme, folder.Stc());
  }
};

CationValues ListValues(std::initializer_list<std::pair<int, float>> entries) {
  CationValues v{};
  for (const auto& [k, x] : entries) v[k] = x;
  return v;
}

TEST(ComputeCations, OxideAmountsOnTheOxygenBasis) {
  ScratchFolder folder;
  Atoms a(".NAME\t.MINERAL\tSiO2\tMgO\tAl2O3\tK2O", folder);
  // Forsterite: one SiO2 and two MgO make 4 oxygens.
  CationValues v = ComputeCations(a.state.atoms, ListValues({{stc::Si, 60.09f}, {stc::Mg, 80.62f}}), 4);
  // 60.09 / 60.09 = 1 SiO2 brings 2 oxygens and 80.62 / 40.31 = 2 MgO bring 2 more. The sum
  // already equals the basis of 4, so the factor is 1.
  EXPECT_NEAR(v[stc::Si], 1.0f, 1e-6);
  EXPECT_NEAR(v[stc::Mg], 2.0f, 1e-5);
  // Two cations per Al2O3 and K2O formula.
  v = ComputeCations(a.state.atoms,
                     ListValues({{stc::Al, 101.96f}, {stc::K, 94.2f}, {stc::Si, -1.0f}}), 8);
  EXPECT_NEAR(v[stc::Al], 4.0f, 1e-5);  // 3 + 1 oxygens on 8: factor 2, two Al per formula
  EXPECT_NEAR(v[stc::K], 4.0f, 1e-5);
  // The -1 must stay out of the oxygen sum as well: it would pull the sum below 4 and push Al and
  // K above 4.0.
  EXPECT_EQ(v[stc::Si], 0.0f);  // a missing value counts as 0
}

TEST(ComputeCations, NoOxygenOrBasisZeroGivesZeros) {
  ScratchFolder folder;
  Atoms a(".NAME\t.MINERAL\tSiO2\tBa\tF", folder);
  // Only columns without oxygen: the oxygen sum is 0.
  CationValues v = ComputeCations(a.state.atoms, ListValues({{stc::Ba, 500.0f}, {stc::F, 2.0f}}), 11);
  // Dividing the basis by an oxygen sum of 0 would give infinity or NaN; slot 0 is checked along
  // with the rest.
  for (int k = 0; k <= kMaxElements; ++k) EXPECT_EQ(v[k], 0.0f) << k;
  // WHOLE has basis 0.
  v = ComputeCations(a.state.atoms, ListValues({{stc::Si, 50.0f}, {stc::Ba, 500.0f}}), 0);
  // A basis of 0 gives zeros although SiO2 does bring oxygen here.
  EXPECT_EQ(v[stc::Si], 0.0f);
  EXPECT_EQ(v[stc::Ba], 0.0f);
}

TEST(StartStructuralFormulas, PresenceFlagsAndNamesFollowTheFirstColumnOfEachElement) {
  ScratchFolder folder;
  Atoms a(".NAME\t.MINERAL\tFeO\tFe2O3\tSiO2\tK2O\tLOI", folder);
  const StcState& s = a.state;
  // Checks the absent elements too, so a flag set by the second Fe column or by LOI in a wrong
  // place would be caught.
  for (int k = 1; k <= kStcElementCount; ++k)
    EXPECT_EQ(s.stcPresentFlags[k], k == stc::Fe || k == stc::Si || k == stc::K) << k;
  EXPECT_EQ(s.positionMap[stc::Fe], 1);  // FeO, the first Fe column
  // The oxygen count has to belong to the same column as the position: 1 for FeO, where Fe2O3
  // would give 3.
  EXPECT_EQ(s.atoms.oxygens[stc::Fe], 1);
  EXPECT_EQ(s.work.elementNames[stc::Fe].str(), "Fe");
  // A one-letter symbol is filled up to two characters with a dot.
  EXPECT_EQ(s.work.elementNames[stc::K].str(), "K.");
  EXPECT_EQ(s.work.elementNames[stc::Ti].str(), "Ti");  // absent, named by its code
  EXPECT_FALSE(s.stcPresentFlags[stc::Ti]);
}

TEST(OpenStcFile, HeaderColumnsOfEveryFile) {
  ScratchFolder folder;
  Atoms a(".NAME\t.MINERAL\tSiO2\tTiO2\tAl2O3\tFeO\tMgO\tK2O", folder);
  for (int i = static_cast<int>(StcFile::mica); i < kStcFileCount; ++i)
    ASSERT_TRUE(OpenStcFile(a.state, static_cast<StcFile>(i)));
  // The files are read back only after this call, which ends the writing.
  FinishStructuralFormulas(a.state);

  // Field names are cut to seven characters, so .MINERAL appears as .MINERA.
  const std::string fields = ".NAME\t.MINERA\t";
  // Just the elements with a column in the input, in the order of the files and not of the input,
  // which starts with SiO2.
  const std::string codes = "K.\tMg\tFe\tTi\tAl\tSi\t";
  // SPINEL and PIROCHL have fixed columns and leave the codes out: Mn and Ni stand in the spinel
  // header although the input has neither. The other files list the codes and, where a family has
  // them, its site columns.
  const std::pair<const char*, std::string> expected[] = {
      {"ALL", "_ALL\r\n" + fields + "OXY\t" + codes},
      {"OTHERS", "_OTHERS\r\n" + fields + "OXY\t" + codes},
      {"MICA", "_MICA\r\n" + fields + codes +
                   "K+Na\tOcta\tAl_Oc\tAl_Tt\tFe_Tt\tFe3_Oc\tFe2_Oc\tMg_Rt\tCharge\t"},
      {"AMPHIBO", "_AMPHIBO\r\n" + fields + codes + "A\tOcta\tAl_Oc\tAl_Tt\tSi\tMg_Rt\t"},
      {"PYROXEN", "_PYROXEN\r\n" + fields + codes + "Octa\tAl_Oc\tAl_Tt\tFe_2\tFe_3\tMg_Rt\t"},
      {"GARNET", "_GARNET\r\n" + fields + codes + "Octa\tAl_Oc\tAl_Tt\tFe_2\tFe_3\tMg_Rt\t"},
      {"FELSPAR", "_FELSPAR\r\n" + fields + codes},
      {"APAT", "_APAT\r\n" + fields + codes},
      {"SPINEL", "_SPINEL\r\n" + fields + "Mg\tFe_2\tMn\tNi\tCa\tTi\tAl\tFe_3\tCr\tV.\tMg_Rt\t"},
      {"PIROCHL", "_PIROCHL\r\n" + fields +
                      "Nb\tTa\tZr\tTi\tFe\tSi\tAl\tP.\tB_Sit\tNa\tK.\tCa\tMg\tMn\tSr\tBa\tLa\tCe\tY."
                      "\tTh\tU.\tA_Sit\t"},
  };
  // With no samples written, a file is its header, the line end and one empty line.
  for (const auto& [name, header] : expected)
    EXPECT_EQ(ReadFile(folder.Stc() + name + ".txt"), header + "\r\n\r\n") << name;
}

TEST(OpenStcFile, AFileThatCannotBeCreatedIsSkippedWithoutError) {
  ScratchFolder folder;
  Atoms a(".NAME\t.MINERAL\tSiO2", folder);
  std::filesystem::create_directory(folder.Stc() + "MICA.txt");  // a folder in the way
  // The failure comes back as false and not as an exception, so one blocked family file does not
  // stop the others.
  EXPECT_FALSE(OpenStcFile(a.state, StcFile::mica));
  EXPECT_FALSE(a.state.created[static_cast<int>(StcFile::mica)]);
  // Finishing has to cope with a family whose file was never opened.
  EXPECT_NO_THROW(FinishStructuralFormulas(a.state));
}

}  // namespace
}  // namespace geo
