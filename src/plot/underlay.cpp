/*
 * Splits a field name at its blanks, takes the longest word as the width, then packs the words
 * greedily into lines within it, so an empty or blank name gives no lines.
 */
#include "plot/underlay.h"

#include <algorithm>

namespace geo {

std::vector<std::string> NameLines(std::string_view name) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < name.size()) {
    while (i < name.size() && name[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < name.size() && name[i] != ' ') ++i;
    if (i > start) words.emplace_back(name.substr(start, i - start));
  }
  std::size_t longest = 0;
  for (const std::string& w : words) longest = std::max(longest, w.size());

  std::vector<std::string> lines;
  for (const std::string& w : words) {
    const bool joiner = w == "/" || w == "-";
    // The 1 counts the joining blank; a joiner skips the width test.
    if (!lines.empty() && (joiner || lines.back().size() + 1 + w.size() <= longest)) {
      lines.back() += ' ';
      lines.back() += w;
    } else {
      lines.push_back(w);
    }
  }
  return lines;
}

}  // namespace geo
