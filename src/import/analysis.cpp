#include "import/analysis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <tuple>

#include "chem/elements.h"
#include "base/text_utils.h"
#include "base/forme.h"
#include "data/reader.h"
#include "import/cells.h"

namespace geo {

bool EndsData(const std::vector<std::string_view>& cells, bool decimalComma) {
  for (std::size_t j = 1; j < cells.size(); ++j) {
    if (!TrimCell(cells[j]).empty()) return false;
  }
  const std::string_view first = cells.empty() ? std::string_view() : TrimCell(cells[0]);
  return first.empty() || !IsNumberText(first, decimalComma);
}

std::string HeaderCode(const std::string& name) {
  Forme f;
  bool ok = true;
  AddHeaderColumn(name, 1, f, false, ok);
  return f.codes;
}

std::string StoredElementName(const std::string& name) {
  Forme f;
  bool ok = true;
  AddHeaderColumn(name, 1, f, false, ok);
  return f.elementCount > 0 ? f.elementNames[1].str() : name;
}

std::vector<std::string> ReadTraceOrder(const std::string& spidersPath) {
  LineReader file;
  std::vector<std::string> best;
  if (!file.Open(spidersPath)) return best;
  std::string line;
  while (file.ReadLine(line)) {
    if (line.empty() || line[0] != '.') continue;  // the header line of a block
    std::vector<std::string> codes;
    std::size_t start = 0;
    while (start <= line.size()) {
      std::size_t stop = line.find('\t', start);
      if (stop == std::string::npos) stop = line.size();
      const std::string cell(TrimCell(std::string_view(line).substr(start, stop - start)));
      if (!cell.empty() && cell[0] != '.' && cell[0] != '_')
        codes.push_back(ParseElementName(StoredElementName(cell)).code);
      start = stop + 1;
    }
    if (codes.size() > best.size()) best = codes;
  }
  return best;
}

namespace {

constexpr std::size_t kFirstTexts = 3;

// Equal values in two cells of repeated columns: both numbers and equal once brought to
// the program's units, or both without a number.
bool SameValue(std::string_view a, double fa, std::string_view b, double fb, bool decimalComma) {
  const bool na = IsNumberText(a, decimalComma), nb = IsNumberText(b, decimalComma);
  if (na != nb) return false;
  if (!na) return true;
  const double va = ParseNumber(a) * fa, vb = ParseNumber(b) * fb;
  return std::fabs(va - vb) <= 1e-9 * std::max(std::fabs(va), std::fabs(vb));
}

std::string Describe(const ColumnInfo& c) { return "column " + std::to_string(c.index + 1) + " (" + c.header + ")"; }

std::string FactorText(double f) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

// The unit note of an element column's reason.
std::string UnitNote(const ColumnInfo& c) {
  if (c.kind == ChemicalKind::other) return "";
  const std::string unit = UnitWord(c.split.unit, c.split.unitText);
  if (c.factor == 1.0) {
    if (c.split.unit == HeaderUnit::none)
      return c.kind == ChemicalKind::oxide ? "; no unit written: read as wt%" : "; no unit written: read as ppm";
    return "; " + unit;
  }
  return "; given in " + unit + ": x " + FactorText(c.factor);
}

}  // namespace

namespace {

// One pass over the whole table: the header, the counts of every column, the repeats,
// where the data end. The cells are read in the encoding the source gives at the start.
void CountColumns(TableSource& source, TableAnalysis& a, Progress& progress) {
  const bool utf8 = source.Encoding() == TextEncoding::utf8;
  const bool dc = source.DecimalComma();
  const std::string& sourceName = a.sourceName;

  source.Rewind();
  ProgressTicker ticker(progress, "Reading " + sourceName, source.TotalBytes());
  std::uint64_t reported = 0;
  auto tick = [&] {
    const std::uint64_t read = source.BytesRead();
    ticker.Advance(read - reported);
    reported = read;
  };
  std::vector<std::string_view> cells;
  bool found = false;
  while (source.Next(cells)) {
    if (!IsEmptyRecord(cells)) {
      found = true;
      break;
    }
  }
  if (!found) throw ImportError(sourceName + " is empty");
  a.headerPosition = source.Position();

  std::string scratch;
  for (std::size_t j = 0; j < cells.size(); ++j) {
    ColumnInfo c;
    c.index = j;
    c.header = CleanText(cells[j], utf8, scratch, &a.headerReplacements);
    c.split = SplitUnit(c.header);
    // A column without a name is named by its place, as a spreadsheet names it.
    if (c.split.base.empty()) c.split.base = "C" + std::to_string(j + 1);
    c.kind = KindOfName(c.split.base);
    c.factor = UnitFactor(c.kind, c.split.unit);
    a.columns.push_back(std::move(c));
  }
  const std::size_t n = a.columns.size();

  // Columns of the same name: each later one is compared with the first, row by row.
  std::vector<std::string> keys(n);
  for (std::size_t j = 0; j < n; ++j) {
    ColumnInfo& c = a.columns[j];
    // The whole name, not the 7 characters kept of it: LOCATION and LOCATION COMMENT differ.
    keys[j] = UpperAZ(ElementColumnName(c.split.base));
    for (std::size_t i = 0; i < j; ++i) {
      if (keys[i] == keys[j]) {
        c.repeatOf = static_cast<long>(i);
        c.repeatSameValues = true;
        break;
      }
    }
  }
  std::vector<std::size_t> repeats;
  for (std::size_t j = 0; j < n; ++j) {
    if (a.columns[j].repeatOf >= 0) repeats.push_back(j);
  }

  while (source.Next(cells)) {
    if (EndsData(cells, dc)) {
      a.endPosition = source.Position();
      if (IsEmptyRecord(cells)) {
        a.endReason = "an empty record";
      } else {
        a.endReason = "\"" + CleanText(cells[0], utf8, scratch, nullptr) + "\" has text in its first cell only";
      }
      while (source.Next(cells)) ++a.recordsAfterEnd;
      break;
    }
    ++a.rows;
    if (a.rows == 1) a.firstPosition = source.Position();
    a.lastPosition = source.Position();
    if (cells.size() > n) ++a.longRecords;
    for (std::size_t j = 0; j < n; ++j) {
      ColumnInfo& c = a.columns[j];
      const std::string_view raw = j < cells.size() ? TrimCell(cells[j]) : std::string_view();
      if (raw.empty()) {
        ++c.empties;
        continue;
      }
      if (IsNumberText(raw, dc)) {
        ++c.numbers;
        continue;
      }
      // Only a text beyond ASCII needs decoding (a number written with the minus sign
      // U+2212); plain texts are taken as they are, and copied only while the first few
      // are collected.
      if (utf8 && HasHighBytes(raw)) {
        const std::string& text = CleanText(raw, utf8, scratch, nullptr);
        if (IsNumberText(text, dc)) {
          ++c.numbers;
          continue;
        }
      }
      ++c.texts;
      if (IsMissingMarker(raw)) ++c.markers;
      if (c.firstTexts.size() < kFirstTexts) {
        const std::string& text = CleanText(raw, utf8, scratch, nullptr);
        if (std::find(c.firstTexts.begin(), c.firstTexts.end(), text) == c.firstTexts.end())
          c.firstTexts.push_back(text);
      }
    }
    for (std::size_t j : repeats) {
      ColumnInfo& c = a.columns[j];
      if (!c.repeatSameValues) continue;
      const auto i = static_cast<std::size_t>(c.repeatOf);
      const std::string_view x = i < cells.size() ? TrimCell(cells[i]) : std::string_view();
      const std::string_view y = j < cells.size() ? TrimCell(cells[j]) : std::string_view();
      const double fx = a.columns[i].factor > 0 ? a.columns[i].factor : 1.0;
      const double fy = c.factor > 0 ? c.factor : 1.0;
      if (!SameValue(x, fx, y, fy, dc)) c.repeatSameValues = false;
    }
    tick();
  }
  tick();
  ticker.Finish();
}

}  // namespace

TableAnalysis AnalyseTable(TableSource& source, const std::string& sourceName, const AnalysisOptions& options) {
  NoProgress silent;
  Progress& progress = options.progress ? *options.progress : silent;
  TableAnalysis a;
  // A table that turns out to be no UTF-8 late in the pass is counted again as
  // Windows-1252: its texts and replacements were read with the wrong encoding.
  for (;;) {
    a = TableAnalysis();
    a.sourceName = sourceName;
    a.positionWord = source.PositionWord();
    const TextEncoding before = source.Encoding();
    CountColumns(source, a, progress);
    if (source.Encoding() == before) break;
  }
  a.encoding = source.Encoding();
  a.description = source.Description();
  if (a.rows == 0) throw ImportError(sourceName + " holds no data below its header");

  // Roles. Repeats and columns without any value first.
  for (ColumnInfo& c : a.columns) {
    if (c.repeatOf >= 0) {
      c.reason = "repeats " + Describe(a.columns[static_cast<std::size_t>(c.repeatOf)]) +
                 (c.repeatSameValues ? " with the same values: counted once" : " with other values");
    } else if (c.numbers == 0 && c.texts == c.markers) {
      c.reason = c.texts == 0 ? "empty in every row" : "no value in any row";
    } else {
      continue;
    }
    c.role = ColumnRole::skipped;
  }
  auto open = [&](const ColumnInfo& c) { return c.reason.empty(); };

  // FIELDS: the sample name, then the text columns in file order.
  std::vector<std::size_t> fields;
  long sample = -1;
  int bestRank = 99;
  for (const ColumnInfo& c : a.columns) {
    const int r = SampleNameRank(c.split.base);
    if (open(c) && r >= 0 && r < bestRank) bestRank = r, sample = static_cast<long>(c.index);
  }
  if (sample >= 0) {
    a.columns[static_cast<std::size_t>(sample)].reason = "sample name";
    fields.push_back(static_cast<std::size_t>(sample));
  }
  for (ColumnInfo& c : a.columns) {
    if (!open(c) || c.Numeric()) continue;
    if (fields.size() < static_cast<std::size_t>(kMaxFields)) {
      c.reason = "text column";
      fields.push_back(c.index);
    } else {
      c.reason = "text column beyond the 10 FIELDS";
      c.role = ColumnRole::skipped;
    }
  }

  // Element columns: majors, trace elements in the multi-element order, then the rest by
  // their count of numbers.
  std::vector<std::string> order;
  for (const std::string& code : options.traceOrder) order.push_back(UpperAZ(code));
  std::vector<std::tuple<int, long, long, std::size_t>> candidates;  // group, rank, -numbers, index
  for (ColumnInfo& c : a.columns) {
    if (!open(c)) continue;
    if (c.factor == 0) {
      c.reason = "unit " + c.split.unitText + " cannot be read with certainty as wt% or ppm: not guessed";
      c.role = ColumnRole::skipped;
      continue;
    }
    if (c.kind == ChemicalKind::other) {
      // A numeric column that names no element or oxide (LATITUDE, AGE) still gets a code
      // from its first two letters as the program reads headers: La, Ag. Proposed as an
      // element column it would be drawn as that element in spider diagrams and converted
      // as it, so it is left for the user to tick, knowingly.
      const std::string code = ParseElementName(StoredElementName(ElementColumnName(c.split.base))).code;
      if (FindElement(code) > 0) {
        c.reason = "numeric column whose name would read as the element " + code + ": not proposed";
        c.role = ColumnRole::skipped;
        continue;
      }
    }
    const int major = c.kind == ChemicalKind::other ? -1 : MajorRank(c.split.base);
    long trace = -1;
    if (c.kind == ChemicalKind::element) {
      const std::string code = UpperAZ(ParseElementName(StoredElementName(ElementColumnName(c.split.base))).code);
      const auto it = std::find(order.begin(), order.end(), code);
      if (it != order.end()) trace = it - order.begin();
    }
    const int group = major >= 0 ? 0 : trace >= 0 ? 1 : 2;
    const long rank = major >= 0 ? major : trace >= 0 ? trace : 0;
    candidates.emplace_back(group, rank, -static_cast<long>(c.numbers), c.index);
  }
  std::sort(candidates.begin(), candidates.end());
  std::vector<std::size_t> elements;
  for (const auto& [group, rank, negNumbers, index] : candidates) {
    ColumnInfo& c = a.columns[index];
    if (elements.size() >= static_cast<std::size_t>(kMaxElements)) {
      c.reason = "numeric column beyond the 60 element columns";
      c.role = ColumnRole::skipped;
      continue;
    }
    c.reason = group == 0   ? "major oxide"
               : group == 1 ? "trace element, in the multi-element order"
                            : "numeric column, " + std::to_string(c.numbers) + " numbers";
    c.reason += UnitNote(c);
    elements.push_back(index);
  }

  // Names, for every column: the one it gets in its role, or would get if ticked.
  std::set<std::string> fieldNames;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    ColumnInfo& c = a.columns[fields[i]];
    c.role = ColumnRole::field;
    c.position = static_cast<int>(i);
    std::string name = FieldColumnName(c.split.base);
    // Two FIELDS of one name could not be told apart in the FIELDS lists.
    for (char d = '2'; fieldNames.count(UpperAZ(name)) && d <= '9'; ++d) {
      name = name.substr(0, kTextWidth - 1) + d;
    }
    fieldNames.insert(UpperAZ(name));
    c.name = name;
  }
  for (std::size_t i = 0; i < elements.size(); ++i) {
    ColumnInfo& c = a.columns[elements[i]];
    c.role = ColumnRole::element;
    c.position = static_cast<int>(i);
    c.name = StoredElementName(ElementColumnName(c.split.base));
  }
  for (ColumnInfo& c : a.columns) {
    if (c.role != ColumnRole::skipped) continue;
    c.name = c.Numeric() ? StoredElementName(ElementColumnName(c.split.base)) : FieldColumnName(c.split.base);
  }
  return a;
}

ImportPlan DefaultPlan(const TableAnalysis& analysis) {
  ImportPlan plan;
  for (const ColumnInfo& c : analysis.columns) {
    if (c.role == ColumnRole::skipped) continue;
    auto& list = c.role == ColumnRole::field ? plan.fields : plan.elements;
    const auto at = static_cast<std::size_t>(c.position);
    if (list.size() <= at) list.resize(at + 1);
    list[at] = {c.index, c.name, c.role == ColumnRole::field ? 1.0 : c.factor};
  }
  return plan;
}

std::string CheckPlan(const TableAnalysis& analysis, const ImportPlan& plan) {
  if (plan.fields.size() > static_cast<std::size_t>(kMaxFields)) return "At most 10 FIELDS can be chosen.";
  if (plan.elements.size() > static_cast<std::size_t>(kMaxElements)) return "At most 60 element columns can be chosen.";
  if (plan.elements.empty()) return "Choose at least one element column.";
  std::set<std::size_t> used;
  for (const auto* list : {&plan.fields, &plan.elements}) {
    for (const PlanColumn& p : *list) {
      if (p.source >= analysis.columns.size()) return "A chosen column is not in the table.";
      const std::string& header = analysis.columns[p.source].header;
      if (!used.insert(p.source).second) return "Column " + header + " is chosen twice.";
      if (TrimCell(p.name).empty()) return "Column " + header + " has no name.";
      if (p.name.find_first_of("\t\r\n") != std::string::npos) return "Column " + header + ": a name holds no TAB or line break.";
      if (list == &plan.elements) {
        if (p.name[0] == '.' || p.name[0] == '_') return "Element column " + p.name + ": a name beginning with . or _ is a FIELD.";
        if (!(p.factor > 0) || !std::isfinite(p.factor)) return "Element column " + p.name + " needs a unit factor above 0.";
      }
    }
  }
  return "";
}

}  // namespace geo
