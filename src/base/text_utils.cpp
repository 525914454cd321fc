/*
 * Works on strings through plain byte loops and folds only ASCII letters, so results do not depend
 * on the locale. The case-insensitive comparison is the base for the prefix test and the slot
 * search, and the slot search in turn guards the append against duplicates. Label cleaning is
 * written once for std::string, and the fixed and free-length text types go through a copy of it.
 * Nothing is kept between calls.
 */
#include "base/text_utils.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace geo {

std::string UpperAZ(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperAZ(c);
  return out;
}

std::string LowerAZ(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerAZ(c);
  return out;
}

bool EqualsIgnoreCaseAZ(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAZ(a[i]) != UpperAZ(b[i])) return false;
  }
  return true;
}

bool StartsWithIgnoreCaseAZ(std::string_view s, std::string_view prefix) {
  // The size test comes first, so substr never yields a piece shorter than the prefix; an empty
  // prefix matches every text.
  return s.size() >= prefix.size() && EqualsIgnoreCaseAZ(s.substr(0, prefix.size()), prefix);
}

// ---------------------------------------------------------------------------------------
// Slot lists

int FindSlot(int width, std::string_view key, std::string_view list) {
  // A negative width would turn into a huge size_t in the cast below.
  if (width < 0) return 0;
  const auto w = static_cast<std::size_t>(width);
  // The key as a slot: cut or padded with "." to the width, upper-cased; on the stack for
  // the short widths of every list (a million samples look their FIELDS up at loading).
  char small[16];
  std::string large;
  char* k = small;
  if (w > sizeof small) {
    large.resize(w);
    k = large.data();
  }
  for (std::size_t i = 0; i < w; ++i) k[i] = i < key.size() ? UpperAZ(key[i]) : '.';
  // Only the second character is treated so: with width 2, "K " becomes "K." and finds that slot.
  if (w >= 2 && key.size() >= 2 && key[1] == ' ') k[1] = '.';
  const std::string_view padded(k, w);
  int n = 1;
  for (;;) {
    // A final slot shorter than the width never equals the padded key.
    if (list.size() >= w && EqualsIgnoreCaseAZ(list.substr(0, w), padded)) return n;
    if (list.empty() || w == 0) return 0;
    // The min lets a short last slot be consumed, so the list becomes empty and the loop ends.
    list.remove_prefix(std::min(w, list.size()));
    ++n;
  }
}

void AddSlot(int width, std::string_view value, std::string& list) {
  if (width < 0) return;
  const auto w = static_cast<std::size_t>(width);
  // The width is tested first, so that the unsigned subtraction cannot wrap round.
  if (w >= kSlotListCapacity || list.size() >= kSlotListCapacity - w) return;
  if (FindSlot(width, value, list) != 0) return;
  list += UpperAZ(PadRight('.', value, width));
}

// ---------------------------------------------------------------------------------------
// Padding and trimming

std::string PadLeft(char c, std::string_view s, int w) {
  const std::size_t width = w < 0 ? 0 : static_cast<std::size_t>(w);
  std::string out;
  if (s.size() < width) out.assign(width - s.size(), c);
  out += s;
  // This cuts from the right: "12" at width 8 becomes "______12", but "12345" at width 3 becomes
  // "123".
  out.resize(width);
  return out;
}

std::string PadRight(char c, std::string_view s, int w) {
  const std::size_t width = w < 0 ? 0 : static_cast<std::size_t>(w);
  std::string out(s.substr(0, width));
  out.resize(width, c);
  return out;
}

void TrimRightChars(std::string_view set, std::string& s) {
  while (s.size() > 1 && set.find(s.back()) != std::string_view::npos) s.pop_back();
}

void TrimLeftChars(std::string_view set, std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && set.find(s[i]) != std::string_view::npos) ++i;
  s.erase(0, i);
  if (s.empty()) s = "_";
}

void CleanLabel(std::string& label) {
  std::size_t first = 0;
  while (first < label.size() && (label[first] == '0' || label[first] == '_')) ++first;
  // Only leading zeros go, so "010." becomes "10".
  label.erase(0, first);
  while (!label.empty() && label.back() == '.') label.pop_back();
  if (label.empty()) label = "_";
}

void CleanLabel(Text7& label) {
  std::string s(label.view());
  CleanLabel(s);
  label.assign(s);
}

void CleanLabel(Text& label) {
  std::string s(label.view());
  CleanLabel(s);
  label.assign(s);
}

double Log10(double x) { return std::log(x) / std::log(10.0); }

bool EnsureFolder(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return true;
  std::filesystem::create_directories(path, ec);
  // The folder is tested again because create_directories also returns false when it made nothing
  // new, for instance when another process was quicker.
  return std::filesystem::is_directory(path, ec);
}

}  // namespace geo
