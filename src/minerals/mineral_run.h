#pragma once
// The driver of the three mineral calculations over the loaded data set.
#include <cstdint>
#include <string>
#include <vector>

#include "base/forme.h"
#include "base/progress.h"
#include "minerals/lib_arg.h"
#include "minerals/lib_fos.h"
#include "minerals/lib_stc.h"

namespace geo {

// The calculations of RunMineralCalculation.
enum class MineralRun : std::uint8_t { structuralFormulas = 1, clayNorm = 2, phosphateNorm = 3 };
inline constexpr MineralRun kStructuralFormulas = MineralRun::structuralFormulas;
inline constexpr MineralRun kClayNorm = MineralRun::clayNorm;
inline constexpr MineralRun kPhosphateNorm = MineralRun::phosphateNorm;

// The result file a calculation shows, named in capitals as the calculations name their
// results: ALL.TXT (in the structural formula folder), ARGILE.TXT or FOSFATE.TXT (in the
// data folder).
std::string MineralResultName(MineralRun run);
// The folder of that file, of dataFolder and stcFolder.
const std::string& MineralResultFolder(MineralRun run, const std::string& dataFolder,
                                       const std::string& stcFolder);

// Per-run state of the three calculations, owned by the session. Each run resets it and
// leaves no file open when it returns, also when it ends in an error.
struct MineralState {
  StcState stc;
  ArgState arg;
  FosState fos;
  // The result files the last run could not make, each as "Cannot create PATH: reason"
  // (family files of the structural formulas, which the run goes on without). Kept after
  // the run for the caller to tell; Reset leaves it alone.
  std::vector<std::string> notWritten;

  void Reset() {
    stc.Reset();
    arg.Reset();
    fos.Reset();
  }
};

// Runs calculation `run` over every sample of `samples` in list order, reading only each
// node's own row (never its second values). `dataSet` is the description of the single
// data file or of the X file; `dataFolder` and `stcFolder` end with a path separator.
// Returns the path of the result file to show: the very file the run wrote (ALL.txt in
// stcFolder, ARGILE.TXT or FOSFATE.TXT in dataFolder), never another whose name differs
// only in letter case; an empty text for a number that names no calculation (nothing is
// done then). An input-output failure raises IoError, with every result file closed and
// the files of earlier runs as they were. Reports the samples done under the
// calculation's name ("Structural formulas").
std::string RunMineralCalculation(MineralState& state, MineralRun run, const Forme& dataSet,
                                  const SampleList& samples, const std::string& dataFolder,
                                  const std::string& stcFolder, Progress& progress = SilentProgress());

}  // namespace geo
