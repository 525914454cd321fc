/*
 * Runs this program again as a child and measures its time and peak memory. RunSelf names a file
 * in the environment, the child writes its peak there through TellPeakToParent before exiting, and
 * the parent reads it after wait4.
 */
#include "support/process.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace geo::bench {

namespace {
constexpr const char* kPeakFile = "GEODRAW_BENCH_PEAK_FILE";
}  // namespace

void TellPeakToParent() {
  const char* path = std::getenv(kPeakFile);
  if (!path) return;
  std::ifstream status("/proc/self/status");
  std::string line;
  // From "VmHWM: 20480 kB" strtol skips the blanks, stops at the unit and gives 20480.
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) std::ofstream(path) << std::strtol(line.c_str() + 6, nullptr, 10);
}

ChildRun RunSelf(const std::vector<std::string>& args) {
  const std::string peakPath = "/tmp/geodraw-bench-peak-" + std::to_string(::getpid());
  setenv(kPeakFile, peakPath.c_str(), 1);
  // A leftover file could pass for this child's peak.
  std::remove(peakPath.c_str());
  std::vector<std::string> all{"/proc/self/exe"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers reach into the strings of all, which must stay unchanged until the spawn.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Stays 0 when the child wrote no file; ru_maxrss, in KB on Linux, is then used.
  long peakKB = 0;
  std::ifstream(peakPath) >> peakKB;
  std::remove(peakPath.c_str());
  run.peakMB = static_cast<double>(peakKB > 0 ? peakKB : usage.ru_maxrss) / 1024.0;
  // A child ended by a signal gives -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace geo::bench
