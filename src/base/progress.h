#pragma once
// How long work tells how far it has got: loading a million rows, a conversion, a mineral
// run. The work reports through a Progress it is given; the windows show the reports,
// the driver prints them when asked, and everything else passes NoProgress. Plain C++:
// no window toolkit is needed to report or to listen.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace geo {

class Progress {
 public:
  virtual ~Progress() = default;
  // The work named `work` has done `fraction` of its way, 0 to 1.
  virtual void Report(std::string_view work, double fraction) = 0;

 protected:
  Progress() = default;
  Progress(const Progress&) = default;
  Progress& operator=(const Progress&) = default;
};

// The listener of work whose progress nobody follows.
class NoProgress final : public Progress {
 public:
  void Report(std::string_view, double) override {}
};

// The listener that default arguments give work whose caller follows nothing:
// `Progress& progress = SilentProgress()`.
Progress& SilentProgress();

// Passes the reports of a work on under another name: the loader reports "Loading", the
// shell shows "Opening _xy.txt".
class RenamedProgress final : public Progress {
 public:
  RenamedProgress(Progress& to, std::string name) : to_(to), name_(std::move(name)) {}
  void Report(std::string_view, double fraction) override { to_.Report(name_, fraction); }

 private:
  Progress& to_;
  std::string name_;
};

// Reports the progress of a work of `total` steps only now and then: when it passes each
// of `reports` equal shares of its way (and at Finish), so that a loop of a million
// steps costs a counter and one comparison a step and a hundred reports in all.
class ProgressTicker {
 public:
  ProgressTicker(Progress& progress, std::string_view work, std::uint64_t total, std::uint32_t reports = 100);

  // One more step done.
  void Step() {
    if (++done_ >= next_) Tick();
  }
  // `steps` more steps done.
  void Advance(std::uint64_t steps) {
    done_ += steps;
    if (done_ >= next_) Tick();
  }
  // The whole way done: reports 1 unless that was reported already.
  void Finish();

  std::uint64_t Done() const { return done_; }

 private:
  void Tick();

  Progress& progress_;
  std::string work_;
  std::uint64_t total_;
  std::uint64_t done_ = 0;
  std::uint64_t next_ = 0;    // the step count of the next report
  std::uint64_t shareSize_;   // steps between two reports, at least 1
  double lastReported_ = -1;  // the last fraction reported
};

}  // namespace geo
