/*
 * Splits text at its blanks and refills the words into lines greedily, the caller's test deciding
 * each join.
 */
#include "plot/word_wrap.h"

namespace geo {

std::vector<std::string_view> WordsOf(std::string_view text) {
  // The words are views into text, so they last only as long as the caller's characters do.
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::vector<std::string> WrapWords(std::string_view text,
                                   const std::function<bool(const std::string& line, std::string_view word)>& fits) {
  std::vector<std::string> lines;
  for (const std::string_view word : WordsOf(text)) {
    if (!lines.empty()) {
      std::string joined = lines.back();
      joined += ' ';
      joined += word;
      if (fits(joined, word)) {
        lines.back() = std::move(joined);
        continue;
      }
    }
    // The first word comes here untested, so fits is only asked about joins.
    lines.emplace_back(word);
  }
  return lines;
}

}  // namespace geo
