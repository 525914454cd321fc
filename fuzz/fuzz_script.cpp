// The script reader and runner over arbitrary text: every line is tokenized, and the
// script runs against a fresh shell. Actions that write files named by the script
// (dump, save-diagram, save-legend) are left out so that the fuzzer writes nothing
// outside its own folder.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_shell_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const geo::fuzz::FuzzFolder folder;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string script;
  std::vector<geo::ScriptToken> tokens;
  for (const std::string& line : geo::SplitScriptLines(text)) {
    if (!geo::TokenizeScriptLine(line, tokens) && !tokens.empty() && !tokens[0].quoted) {
      const std::string& verb = tokens[0].text;
      if (verb == "dump" || verb == "save-diagram" || verb == "save-legend") continue;
    }
    script += line;
    script += '\n';
  }
  folder.Reset();
  geo::fuzz::FuzzHost host;
  geo::Shell shell(folder.folder(), host);
  shell.Start();
  std::ostringstream out, err;
  const int code = geo::RunScript(shell, host, script, out, err);
  if (code < 0 || code > 2) __builtin_trap();
  geo::DumpMainWindow(shell);
  return 0;
}
