#include "minerals/mineral_run.h"

#include "base/io.h"
#include "base/text_utils.h"

namespace geo {

namespace {

// Closes whatever a run left open when it ends early, without reporting: the error that
// ended it is the one the user sees.
class CloseOnExit {
 public:
  explicit CloseOnExit(MineralState& state) : state_(state) {}
  CloseOnExit(const CloseOnExit&) = delete;
  CloseOnExit& operator=(const CloseOnExit&) = delete;
  // Runs on a normal return as well as on an exception; notWritten survives because Reset does not
  // touch it.
  ~CloseOnExit() { state_.Reset(); }

 private:
  MineralState& state_;
};

// The calculation as a progress dialog names it.
const char* MineralWorkName(MineralRun run) {
  switch (run) {
    case MineralRun::structuralFormulas: return "Structural formulas";
    case MineralRun::clayNorm: return "Normative clay minerals";
    case MineralRun::phosphateNorm: return "Normative phosphates";
  }
  return "";
}

// Hands each sample of the list to one calculation, in list order, with its own row only
// (never its second values), and counts it done.
template <class Sample>
void EachSample(const SampleList& samples, ProgressTicker& ticker, Sample sample) {
  for (const SampleNode* n = samples.head; n; n = n->next) {
    sample(n->row);
    ticker.Step();
  }
}

}  // namespace

std::string MineralResultName(MineralRun run) {
  switch (run) {
    case MineralRun::structuralFormulas:
      return UpperAZ(kStcFileNames[static_cast<std::size_t>(StcFile::all)]) + ".TXT";
    case MineralRun::clayNorm:
      return kClayResultFile;
    case MineralRun::phosphateNorm:
      return kPhosphateResultFile;
  }
  return {};
}

const std::string& MineralResultFolder(MineralRun run, const std::string& dataFolder,
                                       const std::string& stcFolder) {
  // The returned reference is one of the two arguments, so it lives no longer than the string
  // passed in.
  return run == MineralRun::structuralFormulas ? stcFolder : dataFolder;
}

std::string RunMineralCalculation(MineralState& state, MineralRun run, const Forme& dataSet,
                                  const SampleList& samples, const std::string& dataFolder,
                                  const std::string& stcFolder, Progress& progress) {
  if (run != MineralRun::structuralFormulas && run != MineralRun::clayNorm && run != MineralRun::phosphateNorm)
    return {};
  state.Reset();
  state.notWritten.clear();
  CloseOnExit guard(state);
  const Forme header = dataSet;  // the calculations work on their own copy
  ProgressTicker ticker(progress, MineralWorkName(run), samples.count);

  switch (run) {
    case MineralRun::structuralFormulas:
      StartStructuralFormulas(state.stc, header, stcFolder);
      EachSample(samples, ticker, [&](RowView row) { StructuralFormulaSample(state.stc, row); });
      FinishStructuralFormulas(state.stc);
      for (int i = 0; i < kStcFileCount; ++i)
        if (!state.stc.failures[static_cast<std::size_t>(i)].empty())
          state.notWritten.push_back(state.stc.failures[static_cast<std::size_t>(i)]);
      ticker.Finish();
      return JoinPath(stcFolder, std::string(kStcFileNames[static_cast<std::size_t>(StcFile::all)]) + ".txt");
    case MineralRun::clayNorm:
      StartClayNorm(state.arg, header, dataFolder);
      EachSample(samples, ticker, [&](RowView row) { ClayNormSample(state.arg, row); });
      FinishClayNorm(state.arg);
      break;
    case MineralRun::phosphateNorm:
      StartPhosphateNorm(state.fos, header, dataFolder);
      EachSample(samples, ticker, [&](RowView row) { PhosphateNormSample(state.fos, row); });
      FinishPhosphateNorm(state.fos);
      break;
  }
  ticker.Finish();
  return JoinPath(MineralResultFolder(run, dataFolder, stcFolder), MineralResultName(run));
}

}  // namespace geo
