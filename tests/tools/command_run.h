#pragma once
// Running a shell command line from a test of the tools: its exit code and what it
// wrote (the command line redirects standard error where it wants it).
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace geo::test {

struct CommandRun {
  int code = -1;    // the exit code, -1 when the command did not end normally
  std::string out;  // standard output
};

inline CommandRun RunCommand(const std::string& command) {
  CommandRun r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer;
  std::size_t got;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), got);
  const int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace geo::test
