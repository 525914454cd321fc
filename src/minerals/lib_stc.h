#pragma once
// Structural formulas: each sample's oxide analysis recalculated into cations per
// formula unit on the oxygen basis of its mineral kind, written to ALL and handed to
// the routine of its mineral family (lib_stc_families.h), or written to OTHERS.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/forme.h"
#include "base/io.h"
#include "chem/atom_record.h"

namespace geo {

// The 27 elements the structural formulas work on, two characters each.
inline constexpr std::string_view kStcElementList =
    "NAK.CAMGMNFETIALSIP.F.CLS.V.CRNIZNSRBANBTAZRLACEY.THU.";
inline constexpr int kStcElementCount = 27;

// Positions of the list elements (1-based), named for the family rules.
namespace stc {
inline constexpr int Na = 1, K = 2, Ca = 3, Mg = 4, Mn = 5, Fe = 6, Ti = 7, Al = 8, Si = 9,
                     P = 10, F = 11, Cl = 12, S = 13, V = 14, Cr = 15, Ni = 16, Zn = 17,
                     Sr = 18, Ba = 19, Nb = 20, Ta = 21, Zr = 22, La = 23, Ce = 24, Y = 25,
                     Th = 26, U = 27;
}  // namespace stc

// The 35 mineral codes, five characters each; the code number is the 1-based position.
inline constexpr std::string_view kMineralCodes =
    "WHOLEBIOTIMUSCOCHLORAMPHIHBL..HORNBCORDIFELSPFELDSPLAGIKFELSPXN..CPX..OPX..PYROXOLIVI"
    "GARNEGRENASPHENAPATIEPIDOSILLIANDALSPINEMAGNEAEGIRHUMITPEROVPYROCMICA.DIOPSAUGITTITAN"
    "RICHT";
inline constexpr int kMineralCodeCount = 35;
// Oxygen basis of PYROC and of a mineral name that is not in the table.
inline constexpr int kDefaultOxygenBasis = 24;

// The result files of a run. Others and the families are in table order.
enum class StcFile : int { all, others, mica, amphibole, pyroxene, garnet, feldspar, apatite,
                           spinel, pyrochlore };
inline constexpr int kStcFileCount = 10;
// File names, without ".txt".
inline constexpr std::array<std::string_view, kStcFileCount> kStcFileNames = {
    "ALL", "OTHERS", "MICA", "AMPHIBO", "PYROXEN", "GARNET", "FELSPAR", "APAT", "SPINEL",
    "PIROCHL"};

struct MineralCode {
  int number = 0;      // 1 to 35, 0 when the name is unknown
  int oxygenBasis = kDefaultOxygenBasis;
  StcFile family = StcFile::others;  // the file that takes the sample besides ALL
};

// The code of a mineral name as it stands in a FIELD cell ("Biotite" and "BIOTITE" give
// BIOTI, "CPX" gives "CPX..").
MineralCode LookUpMineralCode(std::string_view fieldText);
// The code of a code number (0 = unknown).
MineralCode MineralCodeByNumber(int number);

// The 27 values of one sample in list order, entries 1 to 27 (entry 0 and the rest 0).
using CationValues = Values;

// Per-run state of the structural formulas. Reset at each run; the files close when the
// state is reset or destroyed.
struct StcState {
  std::string stcFolder;
  std::array<std::unique_ptr<TextWriter>, kStcFileCount> files;
  std::array<bool, kStcFileCount> created{};
  // Why a file could not be created in this run ("Cannot create PATH: reason"), the
  // first time it failed; empty for the files that never failed.
  std::array<std::string, kStcFileCount> failures{};
  Forme work;            // the 27 list elements, named by their element codes
  ColumnMap positionMap{};  // list position -> column of the data set (0: absent)
  Rec_Atom atoms;        // element data of the working description
  // Flag k on when the data set has a column for list element k (k = 1 to 27).
  std::array<bool, kStcElementCount + 1> stcPresentFlags{};
  int mineralField = 2;

  // Drops every file (closing it without reporting) and clears the state.
  void Reset();
};

// Prepares the run over a data set described by dataSet: working description, element
// data, presence flags, ALL and OTHERS with their headers. Raises IoError, with nothing
// left open, when ALL or OTHERS cannot be created (a folder that cannot be written).
void StartStructuralFormulas(StcState& state, const Forme& dataSet,
                             const std::string& stcFolder);
// Converts one sample and writes its lines (ALL, then its family or OTHERS).
void StructuralFormulaSample(StcState& state, RowView row);
// Ends every created file with an empty line and closes it: each file takes its name
// only now, whole. Raises IoError when one cannot be written; that file and the ones
// after it keep what an earlier run left in them.
void FinishStructuralFormulas(StcState& state);

// Creates one result file (name cut to 7 characters, + ".txt") and writes its two
// header lines. Returns the created flag; a file that cannot be created gives false
// and no message, its reason kept in `failures`.
bool OpenStcFile(StcState& state, StcFile file);
// Writes the cation numbers of the present list elements, each as FormatCationCell and
// a TAB.
void WriteCationCells(TextWriter& out, const StcState& state, const CationValues& v);

// The cation numbers of one sample: the analysis (27 values in list order) recalculated
// on basis oxygens with the element data of the working description. Non-positive
// values count as 0; an oxygen sum of 0 gives all zeros.
CationValues ComputeCations(const Rec_Atom& atoms, const CationValues& analysis, int basis);

// A cation number as it stands in a cell: 3 decimals (a half rounded away from zero),
// right-aligned in 8 characters, wider when the number needs it.
std::string FormatCationCell(float value);
// The same text written at out, which has room for kCationCellCapacity characters (the
// largest float has 39 digits before the point); returns the end of the text.
inline constexpr std::size_t kCationCellCapacity = 48;
char* WriteCationCell(char* out, float value);

}  // namespace geo
