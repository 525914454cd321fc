/*
 * Builds header and data lines as text, each cell followed by a TAB, and hands them to a
 * TextWriter. forme.whole picks the reading throughout: cut names and rounded values, or
 * everything at full length. WriteFieldHeader, WriteFieldValues and WriteValues leave the line
 * open, so more cells can follow; WriteHeader and WriteRow put the parts together in column order
 * and end the line. Columns count from 1, and entry 0 is not written.
 */
#include "data/writers.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "base/text_utils.h"
#include "data/reader.h"

namespace geo {

namespace {

constexpr char kTab = '\t';

int FieldCount(const Forme& forme) { return static_cast<int>(forme.fieldCount); }
int ElementCount(const Forme& forme) { return static_cast<int>(forme.elementCount); }

std::string TrimDots(std::string_view s) {
  std::string t(s);
  TrimRightChars(".", t);
  return t;
}

}  // namespace

std::string FieldHeaderText(const Forme& forme) {
  std::string line;
  for (int i = 1; i <= FieldCount(forme); ++i) {
    line += '.';
    if (forme.whole)
      line += forme.fieldNames[i].view();
    else
      line += TrimDots(forme.fieldNames[i].view().substr(0, 6));
    line += kTab;
  }
  return line;
}

void WriteFieldHeader(TextWriter& file, const Forme& forme) { file.Write(FieldHeaderText(forme)); }

void WriteHeader(TextWriter& file, const Forme& forme) {
  if (!forme.title.empty()) file.WriteLine(forme.title);
  WriteFieldHeader(file, forme);
  // The FIELDS cells already stand on the open line; these names complete it, and WriteLine ends
  // it even when there are no elements.
  std::string line;
  for (int k = 1; k <= ElementCount(forme); ++k) {
    line += forme.elementNames[k].view();
    line += kTab;
  }
  file.WriteLine(line);
}

std::string RowStartName(std::string_view name, bool whole) {
  // The empty test must come first, because name[0] is read after it. "*ABCDEF" becomes "_*ABCDEF"
  // when whole and "_*ABCDE" otherwise.
  if (name.empty() || !(IsCommentLine(name) || IsEndCharacter(name[0]))) return std::string(name);
  // The classic reading's names are 7 characters: the "_" takes the place of the last.
  if (whole) return "_" + std::string(name);
  return Text7("_" + std::string(name)).str();
}

std::string WholeValueText(float v, const CensoredCells* censored) {
  // IsNoValue holds for missing and below-detection values alike; only the lookup in censored
  // tells them apart, so without censored both give an empty cell.
  if (IsNoValue(v)) {
    const CensoredCell* c = censored ? censored->Find(v) : nullptr;
    return c ? c->text : std::string();
  }
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string FieldValuesText(const Forme& forme, RowView row) {
  std::string line;
  if (forme.whole) {
    for (int i = 1; i <= FieldCount(forme); ++i) {
      line += i == 1 ? RowStartName(row.fields[1].view(), true) : row.fields[i].str();
      line += kTab;
    }
    return line;
  }
  for (int i = 1; i <= FieldCount(forme); ++i) {
    // RowStartName returns a temporary here, and the view of it holds only to the end of this
    // statement; TrimDots has made its own copy by then.
    line += TrimDots(i == 1 ? std::string_view(RowStartName(row.fields[1].view())) : row.fields[i].view());
    line += kTab;
  }
  return line;
}

void WriteFieldValues(TextWriter& file, const Forme& forme, RowView row) {
  file.Write(FieldValuesText(forme, row));
}

void WriteValues(TextWriter& file, const Forme& forme, const PresentFlags& flags,
                 ValueSpan values, const CensoredCells* censored) {
  std::string line;
  if (forme.whole) {
    for (int k = 1; k <= ElementCount(forme); ++k) {
      // The TAB is written even when the flag is cleared, so the later values stay under their own
      // headers.
      if (flags[k]) line += WholeValueText(values[k], censored);
      line += kTab;
    }
    file.Write(line);
    return;
  }
  for (int k = 1; k <= ElementCount(forme); ++k) {
    if (flags[k])
      AppendGeneral3(line, values[k]);
    else
      line += '_';
    line += kTab;
  }
  file.Write(line);
}

void WriteRow(TextWriter& file, const Forme& forme, const PresentFlags& flags,
              RowView row, const CensoredCells* censored) {
  WriteFieldValues(file, forme, row);
  if (forme.elementCount > 0) WriteValues(file, forme, flags, row.values, censored);
  file.WriteLine("");
}

void WriteEndLine(TextWriter& file) { file.WriteLine("\xA7"); }

PresentFlags AllFlags(std::size_t n) {
  // Small n still gives kMaxElements + 1 entries, so flags[k] is valid for each k from 1 to
  // kMaxElements.
  PresentFlags flags(std::max<std::size_t>(n, kMaxElements + 1));
  flags.fill(true);
  return flags;
}

}  // namespace geo
