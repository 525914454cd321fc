#include "data/writers.h"

#include <algorithm>
#include <string>

#include "base/text_utils.h"
#include "data/reader.h"

namespace geo {

namespace {

constexpr char kTab = '\t';

int FieldCount(const Forme& forme) { return std::min<int>(forme.fieldCount, kMaxFields); }
int ElementCount(const Forme& forme) { return std::min<int>(forme.elementCount, kMaxElements); }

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
    line += TrimDots(forme.fieldNames[i].view().substr(0, 6));
    line += kTab;
  }
  return line;
}

void WriteFieldHeader(TextWriter& file, const Forme& forme) { file.Write(FieldHeaderText(forme)); }

void WriteHeader(TextWriter& file, const Forme& forme) {
  if (!forme.title.empty()) file.WriteLine(forme.title);
  WriteFieldHeader(file, forme);
  std::string line;
  for (int k = 1; k <= ElementCount(forme); ++k) {
    line += forme.elementNames[k].view();
    line += kTab;
  }
  file.WriteLine(line);
}

Text7 RowStartName(const Text7& name) {
  if (name.empty() || !(IsCommentLine(name.view()) || IsEndCharacter(name[0]))) return name;
  return Text7("_" + name.str());
}

std::string FieldValuesText(const Forme& forme, const SampleRow& row) {
  std::string line;
  for (int i = 1; i <= FieldCount(forme); ++i) {
    line += TrimDots(i == 1 ? RowStartName(row.fields[1]).view() : row.fields[i].view());
    line += kTab;
  }
  return line;
}

void WriteFieldValues(TextWriter& file, const Forme& forme, const SampleRow& row) {
  file.Write(FieldValuesText(forme, row));
}

void WriteValues(TextWriter& file, const Forme& forme, const PresentFlags& flags,
                 const Values& values) {
  std::string line;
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
              const SampleRow& row) {
  WriteFieldValues(file, forme, row);
  if (forme.elementCount > 0) WriteValues(file, forme, flags, row.values);
  file.WriteLine("");
}

void WriteEndLine(TextWriter& file) { file.WriteLine("\xA7"); }

PresentFlags AllFlags() {
  PresentFlags flags;
  flags.fill(true);
  return flags;
}

}  // namespace geo
