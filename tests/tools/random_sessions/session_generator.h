#pragma once
// Random sessions of geodraw-script. From a seed the generator writes a script of
// plausible user actions and lists the files that the session's program folder holds
// before it runs: the files beside the program, the example, and data files and tables
// of tests/fixtures under the names the commands open. The same seed gives the same
// session on every machine and with every compiler: the random numbers are our own
// integer arithmetic, never a standard distribution, whose results differ between
// libraries.
//
// The driver stops at the first line it cannot run (a control that is hidden, an item
// that is not there), so the generator keeps a rough model of what the windows offer and
// writes mostly lines that run; the user's mistakes it makes are those the program
// answers with a message: ranges it cannot read, a ratio below 0, a figure too narrow,
// a table without element columns, a file that is not there.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace geo::sessions {

// A file of the program folder before the session runs, by its name there ("_xy.txt",
// "classification/01_tas.txt").
struct FolderFile {
  std::string name;
  std::string bytes;
};

struct Session {
  std::uint64_t seed = 0;
  std::string script;  // one action a line, each ending in LF
  std::vector<FolderFile> files;
};

// Where the generator takes the files it lays: the folder of the files that sit beside
// the program (resources/) and the fixtures of the tests.
struct Sources {
  std::string resourceDir;
  std::string fixtureDir;
};

class Generator {
 public:
  // Reads every file it may lay; throws std::runtime_error naming a file it cannot read.
  explicit Generator(const Sources& sources);
  ~Generator();
  Generator(const Generator&) = delete;
  Generator& operator=(const Generator&) = delete;

  Session Generate(std::uint64_t seed) const;

  struct Library;

 private:
  std::unique_ptr<Library> library_;
};

}  // namespace geo::sessions
