#pragma once
// The fenced code blocks of a README section, for the tests that run the README's
// examples as written.
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace geo::test {

struct CodeBlock {
  std::string language;  // the word after the opening fence
  std::string text;      // its lines, each ending in LF
};

// The fenced blocks of the section that starts with the heading line `heading` ("## Batch
// and replay", "### The CIPW norm") and ends at the next heading of the same level or
// above. A line of a block that begins with "#" is no heading.
inline std::vector<CodeBlock> SectionBlocks(const std::string& readme, const std::string& heading) {
  const std::size_t level = heading.find_first_not_of('#');
  std::vector<CodeBlock> blocks;
  std::istringstream lines(readme);
  std::string line;
  bool inSection = false;
  CodeBlock* open = nullptr;
  while (std::getline(lines, line)) {
    const std::size_t hashes = line.find_first_not_of('#');
    const bool isHeading = open == nullptr && hashes > 0 && hashes != std::string::npos && line[hashes] == ' ';
    if (isHeading && (inSection ? hashes <= level : line == heading)) {
      if (inSection) break;
      inSection = true;
      continue;
    }
    if (!inSection) continue;
    if (line.rfind("```", 0) == 0) {
      if (open != nullptr) {
        open = nullptr;
      } else {
        blocks.push_back({line.substr(3), {}});
        open = &blocks.back();
      }
      continue;
    }
    if (open != nullptr) open->text += line + "\n";
  }
  return blocks;
}

}  // namespace geo::test
