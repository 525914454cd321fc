#pragma once
// The driver of the three mineral calculations over the loaded data set.
#include <string>

#include "base/forme.h"
#include "minerals/lib_arg.h"
#include "minerals/lib_fos.h"
#include "minerals/lib_stc.h"

namespace geo {

// The calculation kinds of RunMineralCalculation.
inline constexpr int kStructuralFormulas = 1;
inline constexpr int kClayNorm = 2;
inline constexpr int kPhosphateNorm = 3;

// Per-run state of the three calculations, owned by the session. Each run resets it and
// leaves no file open when it returns, also when it ends in an error.
struct MineralState {
  StcState stc;
  ArgState arg;
  FosState fos;

  void Reset() {
    stc.Reset();
    arg.Reset();
    fos.Reset();
  }
};

// Runs calculation `kind` (1 structural formulas, 2 clay norm, 3 phosphate norm) over
// every sample of `samples` in list order, reading only each node's own row (never its
// second values). `dataSet` is the description of the single data file or of the X file;
// `dataFolder` and `stcFolder` end with a path separator. Returns the path of the result
// file to show (ALL.txt in stcFolder, ARGILE.TXT or FOSFATE.TXT in dataFolder), or an
// empty text for an unknown kind (nothing is done then). An input-output failure raises
// IoError, with every result file closed.
std::string RunMineralCalculation(MineralState& state, int kind, const Forme& dataSet,
                                  const SampleList& samples, const std::string& dataFolder,
                                  const std::string& stcFolder);

}  // namespace geo
