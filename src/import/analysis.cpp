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
#include "import/reference_keys.h"
#include "import/whole_plan.h"

namespace geo {

bool EndsData(const std::vector<std::string_view>& cells, bool decimalComma) {
  for (std::size_t j = 1; j < cells.size(); ++j) {
    if (!TrimCell(cells[j]).empty()) return false;
  }
  const std::string_view first = cells.empty() ? std::string_view() : TrimCell(cells[0]);
  return first.empty() || !IsNumberText(first, decimalComma);
}

HeaderFound FindHeader(TableSource& source, std::vector<std::string_view>& cells, bool decimalComma) {
  HeaderFound h;
  std::size_t blankWidth = 0, blankPosition = 0;
  bool first = true;
  while (source.Next(cells)) {
    if (IsEmptyRecord(cells)) {
      if (first && cells.size() > 1) blankWidth = cells.size(), blankPosition = source.Position();
      first = false;
      continue;
    }
    h.found = true;
    h.width = cells.size();
    h.position = source.Position();
    if (blankWidth > 1 && std::any_of(cells.begin(), cells.end(), [&](std::string_view c) {
          return IsNumberText(TrimCell(c), decimalComma);
        })) {
      h.empty = true;
      h.width = std::max(blankWidth, cells.size());
      h.position = blankPosition;
    }
    return h;
  }
  return h;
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

// FNV-1a over the bytes of a sample name: the names are counted, not kept.
std::uint64_t NameHash(std::string_view s) {
  std::uint64_t h = 1469598103934665603ull;
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

// The footer blocks are kept up to these: a footer is a few hundred lines, and a table
// that goes on after its end is not kept whole in memory.
constexpr std::size_t kFooterLines = 100000;
constexpr std::size_t kFooterBytes = 16u << 20;

// A footer line after "References:": "[1021] INVENTED A., EXAMPLE B. (2003): ..." gives
// the key and the citation; after "Abbreviations:", the line itself.
void ReadFooter(TableSource& source, std::vector<std::string_view>& cells, bool utf8, TableAnalysis& a,
                std::string& scratch) {
  enum class Block { none, abbreviations, references } block = Block::none;
  std::size_t bytes = 0;
  bool first = true;
  do {
    if (!first) ++a.recordsAfterEnd;
    first = false;
    std::string line;
    for (std::string_view cell : cells) {
      const std::string& text = CleanText(cell, utf8, scratch, nullptr);
      if (text.empty()) continue;
      if (!line.empty()) line += ' ';
      line += text;
    }
    if (line.empty()) continue;
    if (EqualsIgnoreCaseAZ(line, "Abbreviations:")) {
      block = Block::abbreviations;
      continue;
    }
    if (EqualsIgnoreCaseAZ(line, "References:")) {
      block = Block::references;
      continue;
    }
    if (block == Block::none || a.abbreviations.size() + a.references.size() >= kFooterLines ||
        bytes + line.size() > kFooterBytes)
      continue;
    bytes += line.size();
    if (block == Block::abbreviations) {
      a.abbreviations.push_back(std::move(line));
      continue;
    }
    const std::size_t close = line.find(']');
    if (line[0] == '[' && close != std::string::npos && close > 1 &&
        line.find_first_not_of("0123456789", 1) == close) {
      a.references.emplace_back(line.substr(0, close + 1), std::string(TrimCell(std::string_view(line).substr(close + 1))));
    } else if (!a.references.empty()) {
      a.references.back().second += " " + line;  // a citation that goes on in the next record
    }
  } while (source.Next(cells));
}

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
  RecordsBelowHeader records(source, cells, dc);
  const HeaderFound& header = records.Header();
  if (!header.found) throw ImportError(sourceName + " is empty");
  a.headerPosition = header.position;
  a.emptyHeader = header.empty;

  std::string scratch;
  for (std::size_t j = 0; j < header.width; ++j) {
    ColumnInfo c;
    c.index = j;
    if (!header.empty) c.header = CleanText(cells[j], utf8, scratch, &a.headerReplacements);
    c.split = SplitUnit(c.header);
    // A column without a name is named by its place, as a spreadsheet names it.
    if (c.split.base.empty()) c.split.base = "C" + std::to_string(j + 1);
    c.kind = KindOfName(c.split.base);
    c.factor = UnitFactor(c.kind, c.split.unit);
    c.reading = ReadColumnName(c.header.empty() ? c.split.base : c.header);
    // A name the classic header rules cannot read for the mark or method after its unit
    // ("Ni (ppm*)", "Yb(ppm) ICP-MS") is read as the whole-data reading reads it: the
    // element in its unit, the method noted.
    const bool chemical = c.reading.kind == ColumnKind::oxide || c.reading.kind == ColumnKind::element;
    if (c.kind == ChemicalKind::other && chemical && !c.reading.method.empty() && c.reading.toUsualUnit > 0) {
      const SplitName read = SplitUnit(c.reading.name + (c.reading.unitStated ? " (" + c.reading.unitText + ")" : ""));
      c.split.base = read.base;
      c.split.unit = read.unit;
      c.split.unitText = read.unitText;
      c.split.method = c.reading.method;
      c.kind = KindOfName(c.split.base);
      c.factor = UnitFactor(c.kind, c.split.unit);
    }
    a.columns.push_back(std::move(c));
  }
  const std::size_t n = a.columns.size();

  // The sample name, by the header alone: its names are counted to find a long table.
  int bestRank = 99;
  for (const ColumnInfo& c : a.columns) {
    const int r = SampleNameRank(c.split.base);
    if (r >= 0 && r < bestRank) bestRank = r, a.sampleColumn = static_cast<long>(c.index);
  }
  std::vector<std::uint64_t> names;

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

  std::string unkeyed;
  // The counters of the pass, apart from the columns' descriptions: a few bytes a column
  // that stay in the nearest cache however wide the table is.
  struct Counts {
    std::size_t numbers = 0, texts = 0, markers = 0, empties = 0, keyed = 0, keyNumbers = 0, keysOnly = 0;
  };
  std::vector<Counts> counts(n);
  while (records.Next()) {
    if (EndsData(cells, dc)) {
      a.endPosition = source.Position();
      if (IsEmptyRecord(cells)) {
        a.endReason = "an empty record";
      } else {
        a.endReason = "\"" + CleanText(cells[0], utf8, scratch, nullptr) + "\" has text in its first cell only";
      }
      ReadFooter(source, cells, utf8, a, scratch);
      break;
    }
    ++a.rows;
    if (a.rows == 1) a.firstPosition = source.Position();
    a.lastPosition = source.Position();
    if (cells.size() > n) ++a.longRecords;
    if (a.sampleColumn >= 0) {
      const auto k = static_cast<std::size_t>(a.sampleColumn);
      const std::string_view name = k < cells.size() ? TrimCell(cells[k]) : std::string_view();
      names.push_back(NameHash(name));
      if (HasSampleMark(name)) ++a.columns[k].marked;
    }
    for (std::size_t j = 0; j < n; ++j) {
      Counts& c = counts[j];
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
      if (raw.find('[') != std::string_view::npos && HasReferenceKeys(raw)) {
        if (HoldsKeysOnly(raw)) {
          ++c.keysOnly;
        } else {
          ++c.keyed;
          // Only a cell that begins as a number can be one once its keys are off.
          const char f = raw[0];
          if ((f >= '0' && f <= '9') || f == '-' || f == '+' || f == '.' || f == ',' || f == '[') {
            unkeyed.clear();
            AppendWithoutKeys(unkeyed, raw);
            if (IsNumberText(unkeyed, dc)) ++c.keyNumbers;
          }
        }
      }
      std::vector<std::string>& firstTexts = a.columns[j].firstTexts;
      if (firstTexts.size() < kFirstTexts) {
        const std::string& text = CleanText(raw, utf8, scratch, nullptr);
        if (std::find(firstTexts.begin(), firstTexts.end(), text) == firstTexts.end()) firstTexts.push_back(text);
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
  for (std::size_t j = 0; j < n; ++j) {
    ColumnInfo& c = a.columns[j];
    const Counts& k = counts[j];
    c.numbers = k.numbers, c.texts = k.texts, c.markers = k.markers, c.empties = k.empties;
    c.keyed = k.keyed, c.keyNumbers = k.keyNumbers, c.keysOnly = k.keysOnly;
  }
  std::sort(names.begin(), names.end());
  a.distinctSamples = static_cast<std::size_t>(std::unique(names.begin(), names.end()) - names.begin());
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

  a.traceOrder = options.traceOrder;
  ProposeColumns(a, ImportChoices());
  return a;
}

namespace {

// Every column back to no role, before a proposal.
void ResetRoles(TableAnalysis& a) {
  for (ColumnInfo& c : a.columns) {
    c.role = ColumnRole::skipped;
    c.position = -1;
    c.reason.clear();
    c.name.clear();
  }
}

void ProposeClassic(TableAnalysis& a) {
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
  for (const std::string& code : a.traceOrder) order.push_back(UpperAZ(code));
  std::vector<std::tuple<int, long, long, std::size_t>> candidates;  // group, rank, -numbers, index
  for (ColumnInfo& c : a.columns) {
    if (!open(c)) continue;
    if (c.factor == 0) {
      c.reason = "unit " + c.split.unitText + " cannot be read with certainty as wt% or ppm: not guessed";
      c.role = ColumnRole::skipped;
      continue;
    }
    // Carbon monoxide (GEOROC's CO1(WT%), CO in wt %) would read as cobalt in the classic
    // reading, whose codes are the first two letters: it is left for the user to tick.
    if (c.reading.kind == ColumnKind::oxide && c.reading.element && c.reading.element->number == 6 &&
        c.reading.cations == 1 && c.reading.oxygens == 1) {
      c.reason = "carbon monoxide, which the classic reading would take as cobalt (Co): not proposed";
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
  std::vector<std::string> fieldNames;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    ColumnInfo& c = a.columns[fields[i]];
    c.role = ColumnRole::field;
    c.position = static_cast<int>(i);
    // Two FIELDS of one name could not be told apart in the FIELDS lists.
    c.name = UniqueName(FieldColumnName(c.split.base), true, fieldNames);
    fieldNames.push_back(c.name);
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
}

}  // namespace

ImportChoices DefaultChoices(const TableAnalysis& a) {
  ImportChoices c;
  c.wholeData = true;
  c.keysOff = a.HasKeys() || (a.sampleColumn >= 0 && a.columns[static_cast<std::size_t>(a.sampleColumn)].marked > 0);
  c.mergeRows = a.RepeatsSamples();
  return c;
}

void ProposeColumns(TableAnalysis& a, const ImportChoices& choices) {
  ResetRoles(a);
  a.choices = choices;
  if (choices.wholeData) {
    ProposeWhole(a);
  } else {
    a.choices = ImportChoices();
    ProposeClassic(a);
  }
}

ImportPlan DefaultPlan(const TableAnalysis& analysis) {
  ImportPlan plan;
  for (const ColumnInfo& c : analysis.columns) {
    if (c.role == ColumnRole::skipped) continue;
    auto& list = c.role == ColumnRole::field ? plan.fields : plan.elements;
    const auto at = static_cast<std::size_t>(c.position);
    if (list.size() <= at) list.resize(at + 1);
    list[at] = {c.index, c.name, c.role == ColumnRole::field ? 1.0 : ProposedFactor(analysis, c)};
  }
  plan.choices = analysis.choices;
  AddReferenceField(analysis, plan);
  return plan;
}

double ProposedFactor(const TableAnalysis& analysis, const ColumnInfo& c) {
  if (!analysis.choices.wholeData) return c.factor;
  return c.reading.toUsualUnit > 0 ? c.reading.toUsualUnit : 1.0;
}

void AddReferenceField(const TableAnalysis& analysis, ImportPlan& plan) {
  if (!plan.choices.keysOff || analysis.sampleColumn < 0 || plan.fields.empty()) return;
  const auto sample = static_cast<std::size_t>(analysis.sampleColumn);
  if (plan.fields[0].source != sample || analysis.columns[sample].keyed == 0) return;
  for (const PlanColumn& f : plan.fields)
    if (f.part == CellPart::keys) return;
  std::vector<std::string> taken;
  for (const PlanColumn& f : plan.fields) taken.push_back(f.name);
  PlanColumn refs{sample, UniqueName("REFS", !plan.choices.wholeData, taken), 1.0, CellPart::keys};
  plan.fields.insert(plan.fields.begin() + 1, refs);
}

std::string UniqueName(const std::string& name, bool classic, const std::vector<std::string>& taken) {
  auto isTaken = [&](const std::string& n) {
    return std::any_of(taken.begin(), taken.end(), [&](const std::string& t) { return EqualsIgnoreCaseAZ(t, n); });
  };
  if (!isTaken(name)) return name;
  for (std::size_t k = 2;; ++k) {
    const std::string number = std::to_string(k);
    const std::string candidate =
        classic ? name.substr(0, kTextWidth > number.size() ? kTextWidth - number.size() : 0) + number : name + " " + number;
    if (!isTaken(candidate)) return candidate;
  }
}

std::string CheckPlan(const TableAnalysis& analysis, const ImportPlan& plan) {
  const bool whole = plan.choices.wholeData;
  if (!whole && plan.fields.size() > static_cast<std::size_t>(kMaxFields)) return "At most 10 FIELDS can be chosen.";
  if (!whole && plan.elements.size() > static_cast<std::size_t>(kMaxElements))
    return "At most 60 element columns can be chosen.";
  if (plan.elements.empty()) return whole ? "Choose at least one column of numbers." : "Choose at least one element column.";
  std::set<std::size_t> used;
  for (const auto* list : {&plan.fields, &plan.elements}) {
    for (const PlanColumn& p : *list) {
      if (p.source >= analysis.columns.size()) return "A chosen column is not in the table.";
      const std::string& header = analysis.columns[p.source].header;
      if (p.part == CellPart::whole && !used.insert(p.source).second) return "Column " + header + " is chosen twice.";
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
