#pragma once
// Whole-process measures: a benchmark runs its own executable again as a child that does
// one piece of work and exits, and reads the child's wall time and peak memory (the
// figures a user sees of the program, start-up and freeing included).
#include <string>
#include <vector>

namespace geo::bench {

struct ChildRun {
  double seconds = 0;  // wall time from the start of the child to its end
  double peakMB = 0;   // the child's largest resident set, MB
  int status = -1;     // its exit status; 0 when the work was done
};

// Runs /proc/self/exe with args and waits for it. The child's peak memory is the one it
// tells with TellPeakToParent (the system's own count would include the parent's memory
// up to the child's start).
ChildRun RunSelf(const std::vector<std::string>& args);

// In a child of RunSelf, at the end of its work: its largest resident set since it
// started (VmHWM), for the parent to read.
void TellPeakToParent();

}  // namespace geo::bench
