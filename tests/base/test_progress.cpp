/*
 * Drives a ticker through counted work and records what reaches its Progress sink, to pin down how
 * many reports are sent and with which fractions.
 */
#include "base/progress.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace geo {
namespace {

class Recorder : public Progress {
 public:
  // Copies the text into a string, so the record does not depend on the storage behind the view.
  void Report(std::string_view work, double fraction) override { reports.emplace_back(std::string(work), fraction); }
  std::vector<std::pair<std::string, double>> reports;
};

TEST(ProgressTicker, ReportsEachShareOnceAndTheEnd) {
  Recorder r;
  ProgressTicker ticker(r, "Loading", 1000, 10);
  for (int i = 0; i < 1000; ++i) ticker.Step();
  ticker.Finish();
  // With 1000 steps in 10 shares, a report is due every 100 steps. Step 1000 already reports 1.0,
  // so Finish must not add an eleventh.
  ASSERT_EQ(r.reports.size(), 10u);
  for (std::size_t i = 0; i < r.reports.size(); ++i) {
    EXPECT_EQ(r.reports[i].first, "Loading");
    EXPECT_DOUBLE_EQ(r.reports[i].second, 0.1 * static_cast<double>(i + 1));
  }
  EXPECT_EQ(ticker.Done(), 1000u);
}

TEST(ProgressTicker, LargeStepsReportOnceAndNothingGoesBackOrBeyondTheEnd) {
  Recorder r;
  ProgressTicker ticker(r, "w", 100, 100);
  ticker.Advance(55);  // passes 55 shares at once
  // 55 + 1000 is held at the total of 100 and reported as 1.0; the Step and Finish after it stay
  // silent.
  ticker.Advance(1000);
  ticker.Step();
  ticker.Finish();
  ASSERT_EQ(r.reports.size(), 2u);
  EXPECT_DOUBLE_EQ(r.reports[0].second, 0.55);
  EXPECT_DOUBLE_EQ(r.reports[1].second, 1.0);
}

TEST(ProgressTicker, WorkOfNoStepsOrUnfinishedWork) {
  Recorder r;
  ProgressTicker empty(r, "none", 0);
  // With a total of 0 there is no fraction to report, so only Finish sends 1.0.
  empty.Step();
  EXPECT_TRUE(r.reports.empty());
  empty.Finish();
  ASSERT_EQ(r.reports.size(), 1u);
  EXPECT_DOUBLE_EQ(r.reports[0].second, 1.0);

  Recorder s;
  ProgressTicker few(s, "few", 3, 100);  // fewer steps than reports: one report a step
  few.Step();
  few.Step();
  ASSERT_EQ(s.reports.size(), 2u);
  EXPECT_NEAR(s.reports[1].second, 2.0 / 3.0, 1e-12);

  NoProgress quiet;
  ProgressTicker ignored(quiet, "quiet", 10);
  for (int i = 0; i < 10; ++i) ignored.Step();
  ignored.Finish();
  EXPECT_EQ(ignored.Done(), 10u);
}

}  // namespace
}  // namespace geo
