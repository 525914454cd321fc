#include "minerals/mineral_run.h"

#include "base/io.h"

namespace geo {

namespace {

// Closes whatever a run left open when it ends early, without reporting: the error that
// ended it is the one the user sees.
class CloseOnExit {
 public:
  explicit CloseOnExit(MineralState& state) : state_(state) {}
  CloseOnExit(const CloseOnExit&) = delete;
  CloseOnExit& operator=(const CloseOnExit&) = delete;
  ~CloseOnExit() { state_.Reset(); }

 private:
  MineralState& state_;
};

}  // namespace

std::string RunMineralCalculation(MineralState& state, int kind, const Forme& dataSet,
                                  const SampleList& samples, const std::string& dataFolder,
                                  const std::string& stcFolder) {
  if (kind < kStructuralFormulas || kind > kPhosphateNorm) return {};
  state.Reset();
  CloseOnExit guard(state);
  const Forme header = dataSet;  // the calculations work on their own copy

  switch (kind) {
    case kStructuralFormulas:
      StartStructuralFormulas(state.stc, header, stcFolder);
      for (const SampleNode* n = samples.head; n; n = n->next) {
        SampleRow row = n->row;
        StructuralFormulaSample(state.stc, row);
      }
      FinishStructuralFormulas(state.stc);
      // The file was created as ALL.txt; the name is matched whatever its letter case.
      return ResolveFileName(stcFolder, "ALL.TXT");
    case kClayNorm:
      StartClayNorm(state.arg, header, dataFolder);
      for (const SampleNode* n = samples.head; n; n = n->next) {
        SampleRow row = n->row;
        ClayNormSample(state.arg, row);
      }
      FinishClayNorm(state.arg);
      return ResolveFileName(dataFolder, "ARGILE.TXT");
    default:
      StartPhosphateNorm(state.fos, header, dataFolder);
      for (const SampleNode* n = samples.head; n; n = n->next) {
        SampleRow row = n->row;
        PhosphateNormSample(state.fos, row);
      }
      FinishPhosphateNorm(state.fos);
      return ResolveFileName(dataFolder, "FOSFATE.TXT");
  }
}

}  // namespace geo
