// geodraw-manual: writes the manual page of geodraw or geodraw-script, made from the
// same texts that their --help prints. The build runs it; it is not installed.
#include <cstdio>
#include <string>

#include "base/atomic_file.h"
#include "base/io.h"
#include "shell/program_help.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: geodraw-manual geodraw|geodraw-script FILE\n");
    return 2;
  }
  const std::string program = argv[1];
  if (program != "geodraw" && program != "geodraw-script") {
    std::fprintf(stderr, "geodraw-manual: no program %s\n", argv[1]);
    return 2;
  }
  try {
    geo::AtomicFileWriter page(argv[2]);
    page.Write(geo::ManualPage(program == "geodraw" ? geo::HelpProgram::geodraw : geo::HelpProgram::script));
    page.Commit();
  } catch (const geo::IoError& e) {
    std::fprintf(stderr, "geodraw-manual: %s\n", e.what());
    return 1;
  }
  return 0;
}
