#pragma once
// The published reference tables that the tests compare the program with sit beside the
// project, in ../shared/data/, and are read there in place. A checkout without that
// folder skips the tests that need it, with a message that names the folder; continuous
// integration (the environment variable CI set) has it, and fails instead of skipping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace geo::test {

// The folder of the reference tables, ending in "/".
inline std::string SharedDataFolder() { return std::string(GEODRAW_SOURCE_DIR) + "/../shared/data/"; }

// A file of it: "cipw/sinclas_examples.tsv".
inline std::string SharedData(const std::string& relative) { return SharedDataFolder() + relative; }

// Why the reference file `relative` cannot be read, or "" when it can.
inline std::string MissingSharedData(const std::string& relative) {
  std::error_code ec;
  if (!std::filesystem::is_directory(SharedDataFolder(), ec))
    return "the reference data folder " + SharedDataFolder() + " is absent (it sits beside the project as ../shared/data/)";
  if (!std::filesystem::is_regular_file(SharedData(relative), ec))
    return "the reference table " + SharedData(relative) + " is absent";
  return "";
}

}  // namespace geo::test

// Skips the test when the reference file is absent, or fails it under CI. In the body of
// a test only: both end the test function.
#define GEODRAW_NEEDS_SHARED_DATA(relative)                                            \
  do {                                                                                 \
    const std::string geodrawMissing_ = ::geo::test::MissingSharedData(relative);     \
    if (!geodrawMissing_.empty()) {                                                    \
      if (std::getenv("CI") != nullptr) FAIL() << geodrawMissing_;                     \
      GTEST_SKIP() << geodrawMissing_;                                                 \
    }                                                                                  \
  } while (false)
