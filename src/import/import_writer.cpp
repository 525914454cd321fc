/*
 * Writes an analysed table as a TAB-separated data file: a line with the source name, a header
 * line, one row per record or per merged sample, and a closing mark. WriteImportedTable reads the
 * source a second time, so it first compares the header, and at the end the record count, with the
 * analysis that the plan's column numbers rest on. Rows go straight to RowWriter, or are collected
 * in RowMerger and written after the last record. RowWriter passes the text of each first field to
 * SampleNameClashes and counts rows, replacements and guarded cells in the shared ImportResult.
 */
#include "import/import_writer.h"

#include <cstdint>
#include <memory>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "base/text_utils.h"
#include "data/reader.h"
#include "import/cells.h"
#include "import/merge.h"
#include "import/reference_keys.h"

namespace geo {

namespace {

constexpr std::size_t kNamesPerClash = 5;

// The entry of a clash beyond those listed.
constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);

// A TAB or line end inside a name would start a new cell or row, so each becomes a blank.
void AppendName(std::string& line, std::string_view name) {
  for (char c : name) line += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
}

void Put(std::ostream& out, const std::string& line) {
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  if (!out) throw IoError("The data file cannot be written");
}

}  // namespace

// Names are grouped by their first kTextWidth bytes, packed into a number behind their length:
// "AB" gives 0x024142. The first name of a group goes into arena_, and a clash opens when a
// different full name arrives; repeats of the first name change nothing. Entry::clash is 0 before
// a clash, then the place in listed_ plus one, or kNotListed.
void SampleNameClashes::Add(std::string_view name, std::size_t position) {
  const std::string_view cut = name.substr(0, kTextWidth);
  std::uint64_t key = cut.size();
  for (char c : cut) key = (key << 8) | static_cast<unsigned char>(c);
  auto [it, added] = index_.try_emplace(key);
  Entry& e = it->second;
  if (added) {
    e.offset = arena_.size();
    e.length = name.size();
    e.position = position;
    arena_.append(name);
    return;
  }
  if (e.clash == kNotListed) return;
  const std::string_view first(arena_.data() + e.offset, e.length);
  if (first == name) return;
  if (e.clash == 0) {
    // With the list full, the group is marked as well as counted, so the early return above keeps
    // its later names from counting it again.
    if (listed_.size() == kListedClashes) {
      e.clash = kNotListed;
      ++notListed_;
      return;
    }
    listed_.push_back({std::string(cut), {std::string(first)}, {e.position}});
    e.clash = listed_.size();
  }
  NameClash& c = listed_[e.clash - 1];
  if (c.names.size() < kNamesPerClash && std::find(c.names.begin(), c.names.end(), name) == c.names.end()) {
    c.names.emplace_back(name);
    c.positions.push_back(position);
  }
}

namespace {

// Writes the rows of a plan, one a sample.
class RowWriter {
 public:
  RowWriter(const TableAnalysis& a, const ImportPlan& plan, bool decimalComma, ImportResult& result)
      : plan_(plan), utf8_(a.encoding == TextEncoding::utf8), dc_(decimalComma), result_(result),
        keysOff_(plan.choices.keysOff),
        sampleMark_(plan.choices.keysOff && !plan.fields.empty() && a.sampleColumn >= 0 &&
                    plan.fields[0].source == static_cast<std::size_t>(a.sampleColumn)) {}

  // A record shorter than the plan's columns gives empty cells, so every row keeps its full number
  // of TABs.
  void Write(const std::vector<std::string_view>& cells, std::size_t position, SampleNameClashes& names,
             std::ostream& out) {
    const std::string_view none;
    line_.clear();
    for (const PlanColumn& f : plan_.fields) {
      std::string_view cell = f.source < cells.size() ? cells[f.source] : none;
      const std::size_t start = line_.size();
      if (f.part == CellPart::keys) {
        AppendKeys(line_, cell);
      } else {
        cell = Unkeyed(TrimCell(cell));
        if (&f == &plan_.fields.front() && sampleMark_ && HasSampleMark(cell)) cell.remove_prefix(2);
        AppendCleanText(line_, cell, utf8_, &result_.replacements);
      }
      // This comes before the TAB is appended, because the view runs to the end of the line; the
      // name is compared as converted, without the "_" that may be put before it below.
      if (&f == &plan_.fields.front()) names.Add(std::string_view(line_).substr(start), position);
      line_ += '\t';
    }
    for (const PlanColumn& e : plan_.elements) {
      std::string_view cell = e.source < cells.size() ? TrimCell(cells[e.source]) : none;
      if (cell.empty()) {
        line_ += '\t';  // a missing value stays an empty cell
        continue;
      }
      // A number holds no key: only a text is looked at for keys.
      bool isNumber = IsNumberText(cell, dc_);
      if (!isNumber && keysOff_) {
        cell = Unkeyed(cell);
        isNumber = IsNumberText(cell, dc_);
      }
      if (isNumber) {
        // With decimal commas on, or a sign or point in front, even a factor of 1 goes through
        // AppendNumberText.
        if (e.factor == 1.0 && !dc_ && cell[0] >= '0' && cell[0] <= '9') {
          line_.append(cell);  // written as it stands: nothing to change
        } else if (e.factor == 1.0) {
          AppendNumberText(line_, cell);
        } else {
          AppendScaled(line_, cell, e.factor);
        }
      } else {
        const std::size_t start = line_.size();
        AppendCleanText(line_, cell, utf8_, &result_.replacements);
        const std::string_view text(line_.data() + start, line_.size() - start);
        // A number written with characters beyond ASCII (the minus sign U+2212).
        if (IsNumberText(text, dc_)) {
          // The text is a view into line_, so it is copied before the line is cut back and the
          // number is appended in its place.
          const std::string number(text);
          line_.resize(start);
          if (e.factor == 1.0) {
            AppendNumberText(line_, number);
          } else {
            AppendScaled(line_, number, e.factor);
          }
        }
      }
      line_ += '\t';
    }
    // A data row that starts like a comment or an end mark would be misread, so it gets a leading
    // "_".
    if (!line_.empty() && (IsCommentLine(line_) || IsEndCharacter(line_[0]))) {
      line_.insert(0, 1, '_');
      ++result_.guardedFirstCells;
    }
    line_ += "\r\n";
    Put(out, line_);
    ++result_.rows;
  }

 private:
  // The cell without GEOROC's reference keys, when they are taken off.
  std::string_view Unkeyed(std::string_view cell) {
    if (!keysOff_ || cell.find('[') == std::string_view::npos) return cell;
    unkeyed_.clear();
    AppendWithoutKeys(unkeyed_, cell);
    return unkeyed_;
  }

  const ImportPlan& plan_;
  bool utf8_, dc_;
  ImportResult& result_;
  bool keysOff_, sampleMark_;
  std::string line_, unkeyed_;
};

}  // namespace

ImportResult WriteImportedTable(TableSource& source, const TableAnalysis& analysis, const ImportPlan& plan,
                                std::ostream& out, Progress* progress) {
  ImportResult result;
  result.replacements = analysis.headerReplacements;
  const bool dc = source.DecimalComma();

  std::string line = "_";
  line += analysis.sourceName;
  line += "\r\n";
  for (const PlanColumn& f : plan.fields) {
    line += '.';
    AppendName(line, f.name);
    line += '\t';
  }
  for (const PlanColumn& e : plan.elements) {
    AppendName(line, e.name);
    line += '\t';
  }
  line += "\r\n";
  Put(out, line);

  // The analysis has already read the source, so this pass must start again from the first byte.
  source.Rewind();
  NoProgress silent;
  ProgressTicker ticker(progress ? *progress : silent, "Importing " + analysis.sourceName,
                        source.TotalBytes());
  std::uint64_t reported = 0;
  std::vector<std::string_view> cells;
  RecordsBelowHeader records(source, cells, dc);
  const HeaderFound& header = records.Header();
  if (!header.found || header.width != analysis.columns.size() || header.empty != analysis.emptyHeader)
    throw ImportError(analysis.sourceName + " changed since it was read: import it again");

  SampleNameClashes names;
  RowWriter writer(analysis, plan, dc, result);
  const bool merge = plan.choices.mergeRows && analysis.sampleColumn >= 0;
  std::unique_ptr<RowMerger> merger;
  if (merge) {
    std::vector<bool> joined;
    for (const ColumnInfo& c : analysis.columns) joined.push_back(JoinsWhenMerged(c.header));
    merger = std::make_unique<RowMerger>(analysis.columns.size(), std::move(joined), dc);
  }
  const auto sample = static_cast<std::size_t>(std::max(0L, analysis.sampleColumn));
  while (records.Next()) {
    if (EndsData(cells, dc)) break;
    ++result.records;
    if (merger) {
      merger->Add(cells, sample < cells.size() ? cells[sample] : std::string_view(), source.Position());
    } else {
      writer.Write(cells, source.Position(), names, out);
    }
    // BytesRead is a running total for the pass, while the ticker is given only what was added
    // since the last record.
    const std::uint64_t read = source.BytesRead();
    ticker.Advance(read - reported);
    reported = read;
  }
  // Without merging, the rows are already in out when this throws, so the output counts as
  // complete only once the function returns.
  if (result.records != analysis.rows)
    throw ImportError(analysis.sourceName + " changed since it was read: import it again");
  if (merger) {
    for (std::size_t i = 0; i < merger->Samples(); ++i) {
      merger->Cells(i, cells);
      writer.Write(cells, merger->Position(i), names, out);
    }
    // Conflicts are held by column number, so j is kept with the entry when columns without
    // conflicts are left out.
    for (std::size_t j = 0; j < merger->Conflicts().size(); ++j) {
      const RowMerger::Conflict& k = merger->Conflicts()[j];
      if (k.samples > 0) result.conflicts.push_back({j, k.samples, k.examples});
    }
  }
  result.clashes = std::move(names.Listed());
  result.clashesNotListed = names.NotListed();
  ticker.Finish();
  Put(out, "\xA7\r\n");
  // Flushing before the last test lets a failure to write buffered bytes raise IoError too.
  out.flush();
  if (!out) throw IoError("The data file cannot be written");
  return result;
}

// Only a name that is valid UTF-8 with bytes beyond ASCII is converted to Windows-1252; any other
// is returned as it stands. Replaced characters are not counted here.
std::string SourceFileName(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  Utf8Check check;
  check.Feed(name);
  if (!check.Valid() || !check.SawNonAscii()) return name;
  std::string converted;
  Utf8ToWindows1252(name, converted, nullptr);
  return converted;
}

// The folder and only the last extension are dropped: "in/rocks.v2.csv" gives "rocks.v2.txt".
std::string DefaultImportName(const std::string& sourcePath) {
  return std::filesystem::path(sourcePath).stem().string() + ".txt";
}

// The folder is kept, so the report lands beside the data file: "out/rocks.txt" gives
// "out/rocks_check.txt".
std::string CheckReportName(const std::string& dataFileName) {
  const std::filesystem::path p(dataFileName);
  return (p.parent_path() / (p.stem().string() + "_check.txt")).string();
}

}  // namespace geo
