/*
 * Finds, removes or collects bracketed reference keys in one pass over a cell. All the public
 * functions here rest on KeyEnd, which recognises a key at a given place and returns the position
 * just after it. The two append functions only add to the caller's string and leave what it
 * already holds as it was.
 */
#include "import/reference_keys.h"

namespace geo {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The end of a key that begins at i ("[" digits "]"), or 0 when none begins there.
std::size_t KeyEnd(std::string_view s, std::size_t i) {
  if (i >= s.size() || s[i] != '[') return 0;
  std::size_t j = i + 1;
  while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
  // "[]" and "[12a]" are no keys. A real end is at least 3, so 0 is free to mean none.
  if (j == i + 1 || j >= s.size() || s[j] != ']') return 0;
  return j + 1;
}

}  // namespace

bool HasReferenceKeys(std::string_view cell) {
  for (std::size_t i = cell.find('['); i != std::string_view::npos; i = cell.find('[', i + 1)) {
    if (KeyEnd(cell, i) > 0) return true;
  }
  return false;
}

bool HoldsKeysOnly(std::string_view cell) {
  bool any = false;
  for (std::size_t i = 0; i < cell.size();) {
    if (IsBlank(cell[i])) {
      ++i;
    } else if (const std::size_t end = KeyEnd(cell, i)) {
      any = true;
      i = end;
    } else {
      return false;
    }
  }
  // An empty or blank cell holds no key and gives false.
  return any;
}

void AppendWithoutKeys(std::string& out, std::string_view cell) {
  if (HoldsKeysOnly(cell)) {
    out.append(cell);
    return;
  }
  const std::size_t start = out.size();
  bool afterKey = false;
  for (std::size_t i = 0; i < cell.size();) {
    if (cell[i] == '[') {
      if (const std::size_t end = KeyEnd(cell, i)) {
        afterKey = true;
        i = end;
        continue;
      }
    }
    if (afterKey) {
      // The blanks after a key count once with those before it.
      if (IsBlank(cell[i]) && (out.size() == start || IsBlank(out.back()))) {
        ++i;
        continue;
      }
      // Still set after a blank is copied, so that further blanks in the same run are dropped too.
      afterKey = IsBlank(cell[i]);
      out += cell[i++];
      continue;
    }
    // A run up to the next key is copied at once.
    std::size_t stop = cell.find('[', i + 1);
    // The search began past i, so a "[" that starts no key is copied as text and the loop moves
    // on.
    if (stop == std::string_view::npos) stop = cell.size();
    out.append(cell.substr(i, stop - i));
    i = stop;
  }
  while (out.size() > start && IsBlank(out.back())) out.pop_back();
  std::size_t first = start;
  while (first < out.size() && IsBlank(out[first])) ++first;
  out.erase(start, first - start);
}

void AppendKeys(std::string& out, std::string_view cell) {
  for (std::size_t i = cell.find('['); i != std::string_view::npos; i = cell.find('[', i + 1)) {
    if (const std::size_t end = KeyEnd(cell, i)) {
      out.append(cell.substr(i, end - i));
      // The loop searches from i + 1, which is then the key's end, so a key that follows directly
      // is found.
      i = end - 1;
    }
  }
}

}  // namespace geo
