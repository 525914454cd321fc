/*
 * Turns the note of one result into the sentence shown beside it: NoteText picks a wording by the
 * kind of note, Names spells out the inputs set in the bit mask and Verb makes the verb agree with
 * their number.
 */
#include "calc/cells.h"

#include <bit>

namespace geo::calc {

namespace {

// The inputs named by a bit mask: "Sm", "Sm and Gd", "La, Ce and Pr".
std::string Names(std::uint32_t inputs, std::span<const std::string> names) {
  std::vector<std::string_view> list;
  // A shift by 32 or more is undefined for a 32-bit mask, so later inputs are not looked at.
  for (std::size_t i = 0; i < names.size() && i < 32; ++i)
    if ((inputs >> i) & 1) list.push_back(names[i]);
  std::string text;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += i + 1 == list.size() ? " and " : ", ";
    text += list[i];
  }
  // A note on inputs beyond bit 31 carries an empty mask and reads "an input".
  return text.empty() ? std::string("an input") : text;
}

const char* Verb(std::uint32_t inputs) { return std::popcount(inputs) > 1 ? "are" : "is"; }

}  // namespace

std::string NoteText(const std::string& column, const Result& r, std::span<const std::string> inputNames) {
  const std::string who = Names(r.note.inputs, inputNames);
  switch (r.note.kind) {
    case NoteKind::none:
      return {};
    case NoteKind::missingInput:
      return column + ": no " + who;
    case NoteKind::noLimit:
      return column + ": " + who + " " + Verb(r.note.inputs) + " below detection with no limit given";
    case NoteKind::censored:
      // A state other than upper reads as a lower bound.
      return column + (r.state == ResultState::upper ? ": at most this, " : ": at least this, ") + who + " " +
             Verb(r.note.inputs) + " below detection";
    case NoteKind::mixedCensored:
      return column + ": no bound, " + who + " " + Verb(r.note.inputs) + " below detection";
    case NoteKind::tooManyCensored:
      return column + ": too many values below detection";
    case NoteKind::undefined:
      return column + ": not defined for these values";
    case NoteKind::tooFewRee:
      return column + ": fewer than five REE";
  }
  return {};
}

}  // namespace geo::calc
