// random_session: the sessions of the regression harness outside the test, for a look at
// one of them or a comparison of two builds (compare_builds.sh).
//   random_session lay SEED DIR
//       lays session SEED under DIR: its program folder DIR/program and its script
//       DIR/session.gds, as the test lays them
//   random_session digest DRIVER SEED DIR
//       lays session SEED under DIR, runs DRIVER (a geodraw-script) on it and prints the
//       digests of its outputs as lines of the golden file
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "session_generator.h"
#include "session_outputs.h"

namespace {

namespace fs = std::filesystem;
using namespace geo::sessions;

int Usage() {
  std::cerr << "usage: random_session lay SEED DIR\n"
               "       random_session digest DRIVER SEED DIR\n";
  return 2;
}

bool ReadSeed(const std::string& text, std::uint64_t& seed) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  seed = std::stoull(text);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string verb = argv[1];
  try {
    const Generator generator({GEODRAW_RESOURCE_DIR, GEODRAW_FIXTURE_DIR});
    std::uint64_t seed = 0;
    if (verb == "lay" && argc == 4 && ReadSeed(argv[2], seed)) {
      const SessionPaths paths{fs::absolute(argv[3])};
      LaySession(generator.Generate(seed), paths);
      return 0;
    }
    if (verb == "digest" && argc == 5 && ReadSeed(argv[3], seed)) {
      const SessionPaths paths{fs::absolute(argv[4])};
      const Session session = generator.Generate(seed);
      LaySession(session, paths);
      const fs::path runtime = paths.dir / "runtime";
      fs::create_directories(runtime);
      fs::permissions(runtime, fs::perms::owner_all);
      const int code = RunDriver(fs::absolute(argv[2]).string(), paths, runtime);
      fs::remove_all(runtime);
      std::cout << GoldenLines(seed, CollectOutputs(session, paths, code));
      return 0;
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return Usage();
}
