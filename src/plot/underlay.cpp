/*
 * Breaks a field's name into lines by giving WrapWords a rule that measures each candidate line in
 * bytes against the longest word.
 */
#include "plot/underlay.h"

#include <algorithm>

#include "plot/word_wrap.h"

namespace geo {

std::vector<std::string> NameLines(std::string_view name) {
  std::size_t longest = 0;
  for (const std::string_view w : WordsOf(name)) longest = std::max(longest, w.size());
  return WrapWords(name, [longest](const std::string& line, std::string_view word) {
    return word == "/" || word == "-" || line.size() <= longest;
  });
}

}  // namespace geo
