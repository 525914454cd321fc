/*
 * Writes an analysed table as a TAB-separated data file: a line with the source's name, a line of
 * column names, the rows and an end line. WriteImportedTable makes its own pass over the source
 * and relies on the earlier analysis for the encoding and for the column and row counts, raising
 * ImportError when the counts no longer fit. While the rows go out, sample names that agree in
 * their first characters are gathered as clashes, and replaced characters are counted. The
 * functions at the end derive names from file paths.
 */
#include "import/import_writer.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "base/text_utils.h"
#include "data/reader.h"
#include "import/cells.h"

namespace geo {

namespace {

constexpr std::size_t kNamesPerClash = 5;

// Tracks the sample names by their first 7 characters. Only the first full name of each
// is kept, in one arena, so that a million samples cost some tens of bytes each.
class NameIndex {
 public:
  void Add(std::string_view name, std::size_t position, std::vector<NameClash>& clashes) {
    const std::string_view cut = name.substr(0, kTextWidth);
    // The length goes in front of the characters, so names of different lengths cannot share a
    // key: "A" gives 0x0141. Seven characters and the length just fill the 64 bits; a larger
    // kTextWidth would push the length out.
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
    // This view into the arena holds for the rest of the call, since the arena grows only in the
    // branch above, which returns.
    const std::string_view first(arena_.data() + e.offset, e.length);
    if (first == name) return;
    // clash is the index in clashes plus one, with 0 for none yet. "BASALT-1" and then "BASALT-2"
    // open a clash under "BASALT-" that lists both names.
    if (e.clash == 0) {
      clashes.push_back({std::string(cut), {std::string(first)}, {e.position}});
      e.clash = clashes.size();
    }
    NameClash& c = clashes[e.clash - 1];
    // Further names beyond the limit are dropped; names and positions grow together, so equal
    // indexes belong together.
    if (c.names.size() < kNamesPerClash &&
        std::find(c.names.begin(), c.names.end(), name) == c.names.end()) {
      c.names.emplace_back(name);
      c.positions.push_back(position);
    }
  }

 private:
  struct Entry {
    std::size_t offset = 0, length = 0, position = 0, clash = 0;
  };
  std::unordered_map<std::uint64_t, Entry> index_;
  std::string arena_;
};

void AppendName(std::string& line, std::string_view name) {
  // A TAB or line break inside a name would shift the columns or split the header line.
  for (char c : name) line += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
}

void Put(std::ostream& out, const std::string& line) {
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  if (!out) throw IoError("The data file cannot be written");
}

}  // namespace

ImportResult WriteImportedTable(TableSource& source, const TableAnalysis& analysis, const ImportPlan& plan,
                                std::ostream& out, Progress* progress) {
  ImportResult result;
  result.replacements = analysis.headerReplacements;
  const bool utf8 = analysis.encoding == TextEncoding::utf8;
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

  source.Rewind();
  NoProgress silent;
  ProgressTicker ticker(progress ? *progress : silent, "Importing " + analysis.sourceName,
                        source.TotalBytes());
  std::uint64_t reported = 0;
  std::vector<std::string_view> cells;
  bool found = false;
  // Skips empty records and stops at the header record, which is used up here and not written: the
  // names from the plan have already taken its place.
  while (source.Next(cells)) {
    if (!IsEmptyRecord(cells)) {
      found = true;
      break;
    }
  }
  if (!found || cells.size() != analysis.columns.size())
    throw ImportError(analysis.sourceName + " changed since it was read: import it again");

  NameIndex names;
  const std::string_view none;
  while (source.Next(cells)) {
    if (EndsData(cells, dc)) break;
    ++result.rows;
    line.clear();
    for (const PlanColumn& f : plan.fields) {
      // A record may be shorter than the header; its missing cells are written empty.
      const std::string_view cell = f.source < cells.size() ? cells[f.source] : none;
      const std::size_t start = line.size();
      AppendCleanText(line, cell, utf8, &result.replacements);
      if (&f == &plan.fields.front()) {
        // The index gets the name as cleaned for the file, so names that differ only in what the
        // cleaning changes count as the same.
        names.Add(std::string_view(line).substr(start), source.Position(), result.clashes);
      }
      line += '\t';
    }
    for (const PlanColumn& e : plan.elements) {
      const std::string_view cell = e.source < cells.size() ? TrimCell(cells[e.source]) : none;
      if (IsNumberText(cell, dc)) {
        if (e.factor == 1.0) {
          AppendNumberText(line, cell);
        } else {
          AppendScaled(line, cell, e.factor);
        }
      } else {
        const std::size_t start = line.size();
        AppendCleanText(line, cell, utf8, &result.replacements);
        const std::string_view text(line.data() + start, line.size() - start);
        // A number written with characters beyond ASCII (the minus sign U+2212).
        if (IsNumberText(text, dc)) {
          // Copied because text is a view into line, whose tail is cut off and written over next.
          const std::string number(text);
          line.resize(start);
          if (e.factor == 1.0) {
            AppendNumberText(line, number);
          } else {
            AppendScaled(line, number, e.factor);
          }
        }
      }
      line += '\t';
    }
    // A row that would read as a comment or as the end of the data gets "_" in front. This waits
    // until the row is whole, as IsCommentLine looks at the line and not at one cell.
    if (!line.empty() && (IsCommentLine(line) || IsEndCharacter(line[0]))) {
      line.insert(0, 1, '_');
      ++result.guardedFirstCells;
    }
    line += "\r\n";
    Put(out, line);
    const std::uint64_t read = source.BytesRead();
    // BytesRead is a running total for the pass, while the ticker takes steps; the first step also
    // covers the header.
    ticker.Advance(read - reported);
    reported = read;
  }
  ticker.Finish();
  // The rows are already in out when this raises, but the end line is not.
  if (result.rows != analysis.rows)
    throw ImportError(analysis.sourceName + " changed since it was read: import it again");
  Put(out, "\xA7\r\n");
  // Buffered bytes may fail only when they are flushed, so the stream is checked once more.
  out.flush();
  if (!out) throw IoError("The data file cannot be written");
  return result;
}

std::string SourceFileName(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  Utf8Check check;
  check.Feed(name);
  // Bytes that are no valid UTF-8 are kept as they are, and pure ASCII needs no conversion. A name
  // holding C3 BC is converted to the single byte FC.
  if (!check.Valid() || !check.SawNonAscii()) return name;
  std::string converted;
  Utf8ToWindows1252(name, converted, nullptr);
  return converted;
}

std::string DefaultImportName(const std::string& sourcePath) {
  // Drops the folder and only the last extension: "in/a.b.csv" gives "a.b.txt".
  return std::filesystem::path(sourcePath).stem().string() + ".txt";
}

std::string CheckReportName(const std::string& dataFileName) {
  const std::filesystem::path p(dataFileName);
  // Keeps the folder, so the report lands beside the data file: "out/rocks.txt" gives
  // "out/rocks_check.txt".
  return (p.parent_path() / (p.stem().string() + "_check.txt")).string();
}

}  // namespace geo
