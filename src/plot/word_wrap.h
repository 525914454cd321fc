#pragma once
// Words set in lines: the names of the fields and the titles of the diagrams, on the
// screen, on the page and in the figures. Each of them measures a line its own way (in
// characters, in the page's font, on the canvas), but they break alike: a word goes on
// the line before while that line, with a blank and the word, still fits, and starts a
// line of its own otherwise, so that a word too long for any line stands alone.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace geo {

// The words of text: what stands between its blanks (' '; other characters belong to
// the words).
std::vector<std::string_view> WordsOf(std::string_view text);

// The words of text in lines; `fits(line, word)` says whether the line so far joined by
// a blank to the next word (`line`, the whole candidate) may stand. Blanks between the
// words become one; a text of blanks only has no lines.
std::vector<std::string> WrapWords(std::string_view text,
                                   const std::function<bool(const std::string& line, std::string_view word)>& fits);

}  // namespace geo
