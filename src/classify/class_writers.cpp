#include "classify/class_writers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/text_utils.h"
#include "data/writers.h"

namespace geo {

namespace {

constexpr char kTab = '\t';
constexpr std::string_view kLineEnd = "\r\n";

// Every cell is followed by a TAB, the last of a line included.
void Cell(std::string& line, std::string_view text) {
  line += text;
  line += kTab;
}

// A text as a cell: the "." that pad FIELDS values removed, "_" for nothing, and no TAB
// or line end that would split the line.
// A text of the whole-data reading (whole) keeps its dots and may be empty, as read.
std::string TextCell(std::string_view text, bool whole = false) {
  std::string s(text);
  for (char& c : s)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  if (whole) return s;
  TrimRightChars(".", s);
  if (s.empty()) s = "_";
  return s;
}

std::string NumberCell(double v) { return std::isfinite(v) ? FormatGeneral5(v) : std::string("_"); }

// The shortest text that reads back as the same single float.
std::string ExactCell(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// "." and the first 6 characters of a FIELD name, as the program writes FIELDS headers;
// the whole name in the whole-data reading.
std::string FieldHeader(std::string_view name, bool whole) {
  if (whole) return "." + std::string(name);
  std::string s(name.substr(0, 6));
  TrimRightChars(".", s);
  return "." + s;
}

// The column a header's closing TAB makes when the file is read again: the reader names
// it "*." and no sample has a value in it.
bool EmptyColumn(std::string_view name, int part, std::size_t k, const SampleList& samples) {
  if (name != "*.") return false;
  for (const SampleNode* node = samples.head; node; node = node->next) {
    const ValueSpan* values = part == 0 ? &node->row.values : node->HasSecond() ? &node->secondValues : nullptr;
    if (values && (*values)[k] != kMissing) return false;
  }
  return true;
}

void EndLine(std::ostream& out, std::string& line) {
  line += kLineEnd;
  out << line;
  line.clear();
}

}  // namespace

std::string ClassResultFileName(const ClassTemplate& tpl) { return "CLASS_" + tpl.code + ".TXT"; }

void WriteClassResultHeader(std::ostream& out, const ClassTemplate& tpl, const Forme& fields) {
  const bool triangle = tpl.kind == TemplateKind::triangle;
  std::string line = "_" + TextCell(tpl.name) + ": ";
  if (triangle)
    line += "Xplot, Yplot, Zplot = parts in % of " + tpl.axes[0].expression.text + ", " +
            tpl.axes[1].expression.text + ", " + tpl.axes[2].expression.text;
  else
    line += "Xplot = " + tpl.axes[0].expression.text + ", Yplot = " + tpl.axes[1].expression.text;
  for (char& c : line)
    if (c == '\t') c = ' ';
  EndLine(out, line);

  Cell(line, FieldHeader(fields.fieldCount > 0 ? fields.fieldNames[1].view() : std::string_view("NAME"), fields.whole));
  for (const char* name : {".CLASS", ".NEXT", ".NOTE", "Xplot", "Yplot"}) Cell(line, name);
  if (triangle) Cell(line, "Zplot");
  Cell(line, "MARGIN");
  EndLine(out, line);
}

void WriteClassResultRow(std::ostream& out, const ClassTemplate& tpl, RowView sample,
                         const ClassResult& r, bool whole) {
  std::string line;
  const std::array<double, 3> plotted = PlottedValues(tpl, r);
  Cell(line, TextCell(RowStartName(sample.fields[1].view(), whole), whole));
  Cell(line, TextCell(r.classCode.view()));
  Cell(line, TextCell(r.next >= 0 ? std::string_view(tpl.fields[static_cast<std::size_t>(r.next)].code) : ""));
  Cell(line, TextCell(r.note.view()));
  for (int a = 0; a < tpl.AxisCount(); ++a) Cell(line, NumberCell(plotted[static_cast<std::size_t>(a)]));
  Cell(line, NumberCell(r.margin));
  EndLine(out, line);
}

void WriteClassResultEnd(std::ostream& out) {
  std::string line = "\xA7";
  EndLine(out, line);
}

void WriteClassResults(std::ostream& out, const ClassTemplate& tpl, const Forme& fields, const SampleList& samples,
                       const std::vector<ClassResult>& results) {
  WriteClassResultHeader(out, tpl, fields);
  std::size_t i = 0;
  for (const SampleNode* node = samples.head; node && i < results.size(); node = node->next, ++i)
    WriteClassResultRow(out, tpl, node->row, results[i], fields.whole);
  WriteClassResultEnd(out);
}

CopyOutcome WriteClassifiedCopy(std::ostream& out, const Forme& fields, const Forme* first, const Forme* second,
                                const SampleList& samples, const std::vector<ClassResult>& results,
                                Progress* progress) {
  CopyOutcome outcome;
  const int fieldCount = static_cast<int>(fields.fieldCount);
  const bool whole = fields.whole;
  if (!whole && fieldCount >= kMaxFields) return outcome;

  // The element columns written: where each comes from (0 first, 1 second) and its column.
  struct Column {
    int part;
    std::size_t k;
  };
  std::vector<Column> columns;
  std::string line;
  if (!fields.title.empty()) {
    line = fields.title;  // as read: up to its first TAB, on one line
    for (char& c : line)
      if (c == '\r' || c == '\n') c = ' ';
    EndLine(out, line);
  }
  for (int f = 1; f <= fieldCount; ++f)
    Cell(line, FieldHeader(fields.fieldNames[static_cast<std::size_t>(f)].view(), whole));
  Cell(line, ".CLASS");
  const Forme* parts[2] = {first, second};
  for (int part = 0; part < 2; ++part) {
    const Forme* forme = parts[part];
    if (!forme) continue;
    for (std::size_t k = 1; k <= static_cast<std::size_t>(forme->elementCount); ++k) {
      const std::string_view name = forme->elementNames[k].view();
      const bool repeated = part == 1 && std::any_of(columns.begin(), columns.end(), [&](const Column& c) {
                              return c.part == 0 && EqualsIgnoreCaseAZ(first->elementNames[c.k].view(), name);
                            });
      if (repeated || EmptyColumn(name, part, k, samples)) continue;
      if (!whole && columns.size() == static_cast<std::size_t>(kMaxElements)) {
        ++outcome.columnsLeftOut;
        continue;
      }
      columns.push_back({part, k});
      Cell(line, name);
    }
  }
  EndLine(out, line);

  NoProgress silent;
  ProgressTicker ticker(progress ? *progress : silent, "Writing the classified copy", samples.count);
  std::size_t i = 0;
  for (const SampleNode* node = samples.head; node; node = node->next, ++i, ticker.Step()) {
    for (int f = 1; f <= fieldCount; ++f) {
      const TextRef text = node->row.fields[static_cast<std::size_t>(f)];
      Cell(line, TextCell(f == 1 ? std::string_view(RowStartName(text.view(), whole)) : text.view(), whole));
    }
    Cell(line, TextCell(i < results.size() ? results[i].classCode.view() : std::string_view()));
    for (const Column& c : columns) {
      // The first part is the samples' own values, unless the mode reads only the second
      // file's (a list), in which case first is null and every column is the second's.
      const ValueSpan* values = c.part == 0 ? &node->row.values : node->HasSecond() ? &node->secondValues : nullptr;
      if (whole)
        Cell(line, values ? WholeValueText((*values)[c.k], &samples.censored) : std::string());
      else
        Cell(line, values ? ExactCell((*values)[c.k]) : std::string("_"));
    }
    EndLine(out, line);
  }
  line = "\xA7";
  EndLine(out, line);
  ticker.Finish();
  outcome.written = true;
  return outcome;
}

}  // namespace geo
