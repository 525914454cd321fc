#include "base/progress.h"

#include <algorithm>
#include <limits>

namespace geo {

Progress& SilentProgress() {
  static NoProgress silent;  // keeps no state, so one serves every caller
  return silent;
}

ProgressTicker::ProgressTicker(Progress& progress, std::string_view work, std::uint64_t total,
                               std::uint32_t reports)
    : progress_(progress),
      work_(work),
      total_(total),
      shareSize_(std::max<std::uint64_t>(1, total / std::max<std::uint32_t>(1, reports))) {
  // A work of no steps has no share to pass: it reports only when it finishes.
  next_ = total_ == 0 ? std::numeric_limits<std::uint64_t>::max() : shareSize_;
}

void ProgressTicker::Tick() {
  const double fraction = std::min(1.0, static_cast<double>(done_) / static_cast<double>(total_));
  // The next report comes at the first share boundary beyond the steps done, so that a
  // large Advance reports once, not once per share it passed.
  next_ = done_ >= total_ ? std::numeric_limits<std::uint64_t>::max() : (done_ / shareSize_ + 1) * shareSize_;
  if (fraction > lastReported_) {
    lastReported_ = fraction;
    progress_.Report(work_, fraction);
  }
}

void ProgressTicker::Finish() {
  if (lastReported_ < 1.0) {
    lastReported_ = 1.0;
    progress_.Report(work_, 1.0);
  }
  next_ = std::numeric_limits<std::uint64_t>::max();
}

}  // namespace geo
