// Arbitrary bytes as the environment file: reading never fails and gives a size from 400
// to 800; what is written back reads back the same after one round (names come back
// upper-cased, so the first round may change their case).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/environment.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

const std::string& Folder() {
  static const std::string folder = [] {
    // The process id keeps fuzzers running side by side out of each other's environment file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("geo_fuzz_environment_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    // The handler rebuilds the path because it cannot capture, and because folder, whose
    // initialisation finishes after this registration, is destroyed before the handler runs.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                      ("geo_fuzz_environment_" + std::to_string(::getpid())),
                                  ec);
    });
    return path.string() + "/";
  }();
  return folder;
}

// Only the file names that the input mode uses are compared, so a difference in the list name does
// not count in single mode.
bool Same(const geo::EnvironmentSettings& a, const geo::EnvironmentSettings& b) {
  if (a.plotWidth != b.plotWidth || a.plotHeight != b.plotHeight || a.inputMode != b.inputMode ||
      a.xFileName != b.xFileName) {
    return false;
  }
  switch (a.inputMode) {
    case geo::InputMode::list: return a.listFileName == b.listFileName;
    case geo::InputMode::separateXY: return a.yFileName == b.yFileName;
    case geo::InputMode::single: return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& folder = Folder();
  {
    std::FILE* f = std::fopen(geo::EnvironmentFileName(folder).c_str(), "wb");
    Check(f != nullptr);
    std::fwrite(data, 1, size, f);
    // Closing flushes the bytes, so ReadEnvironment below sees the whole input.
    std::fclose(f);
  }
  geo::EnvironmentSettings first;
  geo::ReadEnvironment(folder, first);
  Check(first.plotWidth == first.plotHeight);
  Check(first.plotWidth >= geo::kMinPlotSize && first.plotWidth <= geo::kMaxPlotSize);

  geo::WriteEnvironment(folder, first);
  geo::EnvironmentSettings second;
  geo::ReadEnvironment(folder, second);
  geo::WriteEnvironment(folder, second);
  geo::EnvironmentSettings third;
  geo::ReadEnvironment(folder, third);
  // The first result is left out because its names may still change case; from the second on, a
  // round must change nothing.
  Check(Same(second, third));
  // The plot size has no such allowance and must already survive the first round.
  Check(second.plotWidth == first.plotWidth);
  return 0;
}
