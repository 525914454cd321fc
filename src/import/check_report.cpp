/*
 * Builds the report that tells how each column of a table was understood, and prints it as
 * TAB-separated text. Three ways lead to one HeaderCheck: CheckImport describes an import from its
 * analysis, plan and result and hands whole-data imports to CheckWholeImport, while CheckDataFile
 * reads a data file itself and counts its cells. They walk the source columns in order, so skipped
 * ones are listed as well, and gather facts and doubtful readings beside them. WriteHeaderCheck
 * then prints whichever was built, leaving out the sections that its flags and lists do not call
 * for.
 */
#include "import/check_report.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "chem/elements.h"
#include "base/text_utils.h"
#include "data/reader.h"
#include "import/cells.h"

namespace geo {

namespace {

// 10000, 0.0001, 0.001: unit factors as a geochemist writes them.
std::string FactorText(double f) {
  // Twelve decimals in fixed form, then the zeros at the end go: 0.0001 is first 0.000100000000,
  // and 1e-7 ends as 0.0000001. A factor that rounds to zero at twelve decimals prints as 0.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed, 12);
  std::string s(buf, r.ptr);
  while (s.back() == '0') s.pop_back();
  // The point is what stopped the loop above for a whole number: 10000.000000000000 shrinks to
  // "10000." and then loses the point, so the zeros of 10000 itself stay.
  if (s.back() == '.') s.pop_back();
  return s;
}

// Spells a code the way a chemical symbol is written: LA becomes La, and a dot is left out, so
// "K." becomes K.
std::string Symbol(std::string_view code) {
  std::string s;
  for (char c : code) {
    if (c != '.') s += s.empty() ? UpperAZ(c) : LowerAZ(c);
  }
  return s;
}

// Notes of the element columns: the readings of each, and a code met before.
void AddReadings(HeaderCheck& check, const std::vector<std::pair<std::string, bool>>& columns) {
  // Keyed by the code in capitals, so codes that differ in case alone meet. The value is the first
  // column's stored name, which try_emplace leaves as it is afterwards: a third La column is
  // reported against the first, not the second. The columns must therefore arrive in their order
  // in the data file, because the note says which one is taken.
  std::map<std::string, std::string> firstOfCode;
  for (const auto& [stored, chemical] : columns) {
    for (std::string& note : ElementReadings(stored, chemical)) check.readings.push_back({stored, std::move(note)});
    const std::string code = ParseElementName(stored).code;
    // Columns whose code is no element may share it without a note, since the warning concerns a
    // lookup by element.
    if (FindElement(code) == 0) continue;
    auto [it, added] = firstOfCode.try_emplace(UpperAZ(code), stored);
    if (!added)
      check.readings.push_back({stored, "code " + code + " is also that of the column " + it->second +
                                            ": a diagram or calculation that looks for " + Symbol(code) +
                                            " takes the first"});
  }
}

}  // namespace

// Works on the formula that ParseElementName reads from the stored name. The first three cases
// exclude each other; the one-letter note is tested apart and can follow the third, so a name may
// get two notes or none.
std::vector<std::string> ElementReadings(const std::string& storedName, bool chemical) {
  std::vector<std::string> notes;
  const ElementFormula f = ParseElementName(storedName);
  const bool element = FindElement(f.code) > 0;
  if (EqualsIgnoreCaseAZ(f.code, "Ko")) {
    // KO looks like potassium's oxide but is no formula of it (K2O is), so its code is
    // Ko, no element: a geochemist would expect potassium here.
    notes.push_back("code Ko is no element: not potassium (K2O is), never converted or used in a calculation");
  } else if (!element) {
    // In this branch LoI and Hum get no note. The comparison is exact, so another spelling such as
    // LOI does get one.
    if (storedName != "LoI" && storedName != "Hum")
      notes.push_back("code " + f.code + " is no element: drawn as it is, never converted or used in a calculation");
  } else if (!chemical) {
    // The name yields an element's code without being a formula, so the column enters diagrams as
    // that element; the note is what tells the user.
    notes.push_back("no element or oxide name, but it carries the code " + f.code +
                    ": diagrams and calculations take it as " + Symbol(f.code));
  }
  // Two characters with a dot in second place are a one-letter name: "U." is read as U, and Symbol
  // takes the dot off for the note.
  if (element && storedName.size() == 2 && storedName[1] == '.')
    notes.push_back("one letter: read as the element " + Symbol(f.code) + " in ppm");
  return notes;
}

namespace {

// What a column of numbers of a whole-data file is, for the report's Code column.
std::string KindWord(const ColumnReading& r) {
  // The element pointer may be null, and the cell then stays empty. There is no default case, so
  // the return after the switch serves values outside the listed kinds.
  switch (r.kind) {
    case ColumnKind::oxide:
    case ColumnKind::element: return r.element ? std::string(r.element->symbol) : std::string();
    case ColumnKind::isotopeRatio: return "isotope ratio";
    case ColumnKind::isotopeNotation: return "isotope notation";
    case ColumnKind::volatiles: return "volatile";
    case ColumnKind::plain: return "";
  }
  return "";
}

// The facts of what was read, as both readings report them: how, the header, the
// samples, where the data ended and the records longer than the header.
void AddReadFacts(HeaderCheck& check, const TableAnalysis& a, const std::string& readAs, const std::string& headerNote,
                  const char* afterEnd) {
  // Used in the singular and, with an s added, for the range of samples, so a new position word
  // must form its plural that way.
  const std::string& w = a.positionWord;
  check.facts.push_back({"Read as", readAs});
  check.facts.push_back({"Header", w + " " + std::to_string(a.headerPosition) + headerNote});
  check.facts.push_back({"Samples", std::to_string(a.rows) + ", " + w + "s " + std::to_string(a.firstPosition) +
                                        " to " + std::to_string(a.lastPosition)});
  // An empty endReason leaves this fact out. Otherwise afterEnd finishes the sentence, as in "12
  // records after it not read", and has to be worded to fit.
  if (!a.endReason.empty()) {
    check.facts.push_back({"End of data", w + " " + std::to_string(a.endPosition) + ": " + a.endReason + "; " +
                                              std::to_string(a.recordsAfterEnd) + " records after it " + afterEnd});
  }
  if (a.longRecords > 0)
    check.facts.push_back({"Long records", std::to_string(a.longRecords) +
                                               " samples have more cells than the header: the extra cells are not read"});
}

// The facts of what was written: the data file, and the rows whose first cell was guarded.
void AddWrittenFacts(HeaderCheck& check, const ImportPlan& plan, const ImportResult& result,
                     const std::string& dataFileName, const char* columnsWord) {
  // The numbers of columns come from the plan but the number of samples from the result, since
  // merging can write fewer rows than were read.
  check.facts.push_back({"Written", dataFileName + ": " + std::to_string(plan.fields.size()) + " FIELDS, " +
                                        std::to_string(plan.elements.size()) + " " + columnsWord + ", " +
                                        std::to_string(result.rows) + " samples"});
  if (result.guardedFirstCells > 0)
    check.facts.push_back({"First cells", std::to_string(result.guardedFirstCells) +
                                              (result.guardedFirstCells == 1 ? " row begins" : " rows begin") +
                                              " with \"_\" added: the first cell began with a character that "
                                              "makes a comment line or ends the data"});
}

// The name a column gets in the classic reading, in capitals: 7 characters of it.
std::string ClassicName(const ColumnInfo& c, bool field) {
  // Capitals make names that differ in case alone compare equal. The result serves as a key for
  // comparison; the note shown to the user is built again with the letters as written.
  return UpperAZ(field ? FieldColumnName(c.split.base) : StoredElementName(ElementColumnName(c.split.base)));
}

// The whole-data report: the facts, then one entry for each source column, then what the import
// met. Facts are printed in the order in which they are added here.
HeaderCheck CheckWholeImport(const TableAnalysis& a, const ImportPlan& plan, const ImportResult& result,
                             const std::string& dataFileName) {
  HeaderCheck check;
  check.wholeData = true;
  check.title = "Header check of " + a.sourceName;
  check.positionWord = a.positionWord;
  AddReadFacts(check, a, a.description + "; whole data",
               a.emptyHeader ? ": no column has a name; they are named C1, C2, ..." : "", "not read as samples");
  // Merging needs a sample column to group by, so the choice alone does not make a merged report.
  // The flag also decides whether WriteHeaderCheck prints the section of differing values.
  check.merged = plan.choices.mergeRows && a.sampleColumn >= 0;
  if (check.merged)
    check.facts.push_back({"Merged rows", std::to_string(result.records) + " rows of " + std::to_string(result.rows) +
                                              " samples, merged into one row a sample"});
  if (plan.choices.keysOff)
    check.facts.push_back({"Reference keys", "taken off every cell but those of keys only; the sample names' keys are in REFS"});
  AddWrittenFacts(check, plan, result, dataFileName, "columns of numbers");

  // From the index of a source column to its label in the report and its plan entry. The pointers
  // reach into plan, which must not change while the map is in use.
  std::map<std::size_t, std::pair<std::string, const PlanColumn*>> chosen;
  // The index i counts the planned fields, but a field made from part of a cell is passed over:
  // with whole, part, whole, the third is still FIELD 3, as in the written file.
  for (std::size_t i = 0; i < plan.fields.size(); ++i) {
    if (plan.fields[i].part == CellPart::whole)
      chosen[plan.fields[i].source] = {"FIELD " + std::to_string(i + 1), &plan.fields[i]};
  }
  // Entered after the fields, so a source column planned as both appears as a column of numbers.
  for (std::size_t i = 0; i < plan.elements.size(); ++i)
    chosen[plan.elements[i].source] = {"column " + std::to_string(i + 1), &plan.elements[i]};

  // Names that meet in the classic reading, and units to check.
  std::map<std::string, std::string> firstOfClassic;
  for (const ColumnInfo& c : a.columns) {
    CheckColumn r;
    r.number = c.index + 1;
    r.source = c.header;
    // With the reference keys taken off, the cells counted in keyNumbers count as numbers too.
    r.numbers = c.numbers + (plan.choices.keysOff ? c.keyNumbers : 0);
    r.texts = c.firstTexts;
    const auto it = chosen.find(c.index);
    if (it == chosen.end()) {
      r.became = "skipped";
      // There are two ways to be left out: the analysis skipped the column and gives its reason,
      // or it was usable but the plan does not hold it.
      r.why = c.role == ColumnRole::skipped ? c.reason : "not chosen";
      r.missing = a.rows - c.numbers;
      check.columns.push_back(std::move(r));
      continue;
    }
    const PlanColumn& p = *it->second.second;
    // The label made above tells the two kinds apart, so its first word has to stay FIELD for
    // fields.
    const bool field = it->second.first.starts_with("FIELD");
    r.became = it->second.first;
    r.name = p.name;
    if (!field) {
      r.code = KindWord(c.reading);
      r.unit = ColumnUnitWord(c.reading);
      r.factor = FactorText(p.factor);
      r.missing = a.rows - r.numbers;
    } else {
      // In a field a text is content, so empty cells alone are missing there; in a column of
      // numbers a text counts as missing too.
      r.missing = c.empties;
    }
    // The reason of a skipped column says why it was left out, which no longer fits once the plan
    // has taken it.
    r.why = c.role == ColumnRole::skipped ? "chosen" : c.reason;
    check.columns.push_back(std::move(r));

    // r has been moved into the report by now, so the lines from here on read p and c.
    const std::string classic = ClassicName(c, field);
    // The classic reading cuts names, so columns that are distinct in this file may become one
    // there: Rock type and Rock group are both cut to ROCK. The first name stays in the map, and
    // each later one is reported against it.
    const auto [first, added] = firstOfClassic.try_emplace(classic, p.name);
    if (!added)
      check.readings.push_back({p.name, "meets " + first->second + " in the classic reading: both read as " +
                                            std::string(field ? FieldColumnName(c.split.base)
                                                              : StoredElementName(ElementColumnName(c.split.base)))});
    if (!field && c.reading.unusualUnit) check.readings.push_back({p.name, "an unusual unit: " + c.reading.why});
  }
  for (const MergeConflict& k : result.conflicts) {
    // A conflict may lie in a column that is not in the map, such as one planned in parts; its
    // source header then stands for the name.
    const auto it = chosen.find(k.column);
    check.conflicts.push_back({it != chosen.end() ? it->second.second->name : a.columns[k.column].header, k});
  }
  check.references = a.references;
  check.abbreviations = a.abbreviations;
  check.clashes = result.clashes;
  check.clashesNotListed = result.clashesNotListed;
  check.replacements = result.replacements;
  return check;
}

}  // namespace

// Whole-data plans go to their own builder and return at once. What follows is for the classic
// reading, where a source column becomes a FIELD, an element column or nothing.
HeaderCheck CheckImport(const TableAnalysis& a, const ImportPlan& plan, const ImportResult& result,
                        const std::string& dataFileName) {
  if (plan.choices.wholeData) return CheckWholeImport(a, plan, result, dataFileName);
  HeaderCheck check;
  check.title = "Header check of " + a.sourceName;
  check.positionWord = a.positionWord;
  AddReadFacts(check, a, a.description, "", "not read");
  AddWrittenFacts(check, plan, result, dataFileName, "element columns");

  // The same kind of map as in CheckWholeImport. The place of an element column is read back from
  // its label further down, so the wording and the blank in "element 3" matter.
  std::map<std::size_t, std::pair<std::string, const PlanColumn*>> chosen;
  for (std::size_t i = 0; i < plan.fields.size(); ++i)
    chosen[plan.fields[i].source] = {"FIELD " + std::to_string(i + 1), &plan.fields[i]};
  for (std::size_t i = 0; i < plan.elements.size(); ++i)
    chosen[plan.elements[i].source] = {"element " + std::to_string(i + 1), &plan.elements[i]};

  // Gathered in source order but needed in plan order, so each name carries its place along.
  std::vector<std::pair<std::size_t, std::pair<std::string, bool>>> elementNames;  // place, (name, chemical)
  for (const ColumnInfo& c : a.columns) {
    CheckColumn r;
    r.number = c.index + 1;
    r.source = c.header;
    r.numbers = c.numbers;
    r.texts = c.firstTexts;
    const auto it = chosen.find(c.index);
    if (it == chosen.end()) {
      r.became = "skipped";
      r.why = c.role == ColumnRole::skipped ? c.reason : "not chosen";
      r.missing = a.rows - c.numbers;
    } else {
      const PlanColumn& p = *it->second.second;
      r.became = it->second.first;
      r.name = p.name;
      const bool isElement = r.became.starts_with("element");
      if (isElement) {
        // The report shows the name as stored, while the code is worked out from the planned name.
        r.name = StoredElementName(p.name);
        r.code = HeaderCode(p.name);
        r.unit = UnitWord(c.split.unit, c.split.unitText);
        r.factor = FactorText(p.factor);
        r.missing = a.rows - c.numbers;
        // "element " has 8 characters, so the number begins at position 8: "element 12" gives 12.
        // std::stoi throws when it finds no number there.
        elementNames.push_back({static_cast<std::size_t>(std::stoi(r.became.substr(8))),
                                {r.name, c.kind != ChemicalKind::other}});
      } else {
        r.missing = c.empties;
      }
      r.why = c.role == ColumnRole::skipped ? "chosen" : c.reason;
      // A factor that differs from the one the analysis proposed is told after the reason, as in
      // "oxide; factor set to 0.0001". For a column the analysis had skipped there is no proposal
      // worth comparing, and the reason stays "chosen".
      if (isElement && p.factor != c.factor && c.role != ColumnRole::skipped) r.why += "; factor set to " + r.factor;
    }
    check.columns.push_back(std::move(r));
  }
  // AddReadings takes the first name of a code as the one used, so the names must be in data file
  // order. The places are numbers, not texts, so element 10 comes after element 2.
  std::sort(elementNames.begin(), elementNames.end());
  std::vector<std::pair<std::string, bool>> names;
  for (const auto& e : elementNames) names.push_back(e.second);
  AddReadings(check, names);
  check.clashes = result.clashes;
  check.clashesNotListed = result.clashesNotListed;
  check.replacements = result.replacements;
  return check;
}

// Reads file from its first line up to the end of its data, so the caller cannot go on reading
// rows from it afterwards.
HeaderCheck CheckDataFile(LineReader& file, const std::string& name) {
  HeaderCheck check;
  check.title = "Header check of " + name;
  check.facts.push_back({"Read as", "a data file of the program: TAB-separated Windows-1252 text"});

  // The header line is split here as well, to list every cell, the ignored ones too.
  std::string title, header;
  LineReader copy;  // ReadHeader leaves file at the first row; the header is read again here
  bool have = file.ReadLine(header);
  std::size_t headerLine = 1;
  if (have && !header.empty() && header[0] == '_') {
    title = header.substr(0, header.find('\t'));
    have = file.ReadLine(header);
    headerLine = 2;
  }
  // Receives what the program's own header reader makes of the line. Its counts, names and codes
  // decide below which columns are in use.
  Forme forme;
  {
    LineReader h;
    // Both lines are put together again as text for a reader of their own, since file has moved
    // past them. The title is joined only when there is one, or an empty line would stand before
    // the header.
    h.OpenText((title.empty() ? "" : title + "\r\n") + header + "\r\n");
    // A refusal is reported as a fact and does not stop the report: the columns are still listed.
    if (!ReadHeader(h, forme, false))
      check.facts.push_back({"Header", "refused: more than 10 FIELDS, or a FIELD after an element column"});
  }
  if (!title.empty()) check.facts.push_back({"Title", title});
  check.facts.push_back({"Header", "line " + std::to_string(headerLine)});

  std::vector<std::string> cells;
  {
    std::size_t start = 0;
    // The comparison includes header.size() so that a TAB at the end yields one more, empty cell:
    // "A", TAB, "B", TAB gives three. Without a header line nothing is split, and the report has
    // no columns.
    while (have && start <= header.size()) {
      std::size_t stop = header.find('\t', start);
      if (stop == std::string::npos) stop = header.size();
      cells.push_back(header.substr(start, stop - start));
      start = stop + 1;
    }
  }
  const std::size_t n = cells.size();
  // One counter or list for each header cell. The loop over a row keeps c below n, so extra cells
  // of a longer row are passed over and cannot reach past the end.
  std::vector<std::size_t> numbers(n), missing(n);
  std::vector<std::vector<std::string>> texts(n);
  SampleNameClashes clashes;
  std::size_t rows = 0, line = headerLine;
  std::string_view row;
  while (file.ReadLineView(row)) {
    // Counted before the tests, comment lines included, so that the position given for a clash is
    // the number of the line in the file.
    ++line;
    // Tested before the end of the data, so a comment line neither counts as a sample nor ends the
    // reading.
    if (IsCommentLine(row)) continue;
    if (EndsData(row)) break;
    ++rows;
    std::size_t start = 0, c = 0;
    while (start <= row.size() && c < n) {
      std::size_t stop = row.find('\t', start);
      if (stop == std::string_view::npos) stop = row.size();
      const std::string_view cell = TrimCell(row.substr(start, stop - start));
      // Names are compared only when the header has a FIELD to hold them and forme.numbered is not
      // set.
      if (c == 0 && forme.fieldCount > 0 && !forme.numbered) clashes.Add(cell, line);
      if (IsNumberText(cell, true)) {
        ++numbers[c];
      } else {
        ++missing[c];
        // An empty cell counts as missing but is not listed. Of the others the first three
        // different texts are kept, copied out of the row: cells n.d., n.d. and <1 list n.d. and
        // <1.
        if (!cell.empty() && texts[c].size() < 3 &&
            std::find(texts[c].begin(), texts[c].end(), cell) == texts[c].end())
          texts[c].emplace_back(cell);
      }
      start = stop + 1;
      ++c;
    }
    // With 5 header cells and a row of 3, c stands at 3 here, and the last two columns count one
    // missing value each.
    for (; c < n; ++c) ++missing[c];  // a short row: the program reads 0 there
  }
  check.facts.push_back({"Samples", std::to_string(rows)});

  std::size_t fields = 0, elements = 0;
  std::vector<std::pair<std::string, bool>> names;
  for (std::size_t c = 0; c < n; ++c) {
    CheckColumn r;
    r.number = c + 1;
    r.source = cells[c];
    r.numbers = numbers[c];
    r.texts = texts[c];
    // An empty header cell gets a mark in its place so that t[0] exists: the first reads as a text
    // column, a later one as a column of numbers.
    const std::string_view t = cells[c].empty() ? std::string_view(c == 0 ? "_" : "*") : std::string_view(cells[c]);
    if (t[0] == '.' || t[0] == '_') {
      // A FIELD counts while the FIELDS run unbroken from the first column, where c equals the
      // number met so far. After _Name and SiO2 the cell .Rock stands at c = 2 with fields = 1,
      // and is skipped.
      if (fields < static_cast<std::size_t>(kMaxFields) && c == fields) {
        ++fields;
        r.became = "FIELD " + std::to_string(fields);
        r.name = std::string(t.substr(1, kTextWidth));
        r.why = c == 0 ? "sample name" : "text column";
        // The count in missing[c] is of cells that are no number, which says nothing about a text
        // column.
        r.missing = 0;
      } else {
        r.became = "skipped";
        r.why = fields >= static_cast<std::size_t>(kMaxFields) ? "beyond the 10 FIELDS" : "a FIELD after an element column";
      }
    } else if (elements < static_cast<std::size_t>(kMaxElements) && elements < static_cast<std::size_t>(forme.elementCount)) {
      // Raised before use because elementNames counts from 1, while codes is one string with two
      // characters for each element: the third has elementNames[3] and the codes from position 4.
      ++elements;
      r.became = "element " + std::to_string(elements);
      r.name = forme.elementNames[elements].str();
      r.code = forme.codes.substr(2 * (elements - 1), 2);
      const ChemicalKind kind = KindOfName(t);
      // Nothing is converted here, so the unit follows from the kind of name alone and the factor
      // is 1.
      r.unit = kind == ChemicalKind::oxide ? "wt%" : kind == ChemicalKind::element ? "ppm" : "";
      r.factor = "1";
      r.missing = missing[c];
      r.why = kind == ChemicalKind::oxide ? "oxide" : kind == ChemicalKind::element ? "element" : "numeric column";
      names.push_back({r.name, kind != ChemicalKind::other});
    } else {
      r.became = "skipped";
      r.why = "beyond the 60 element columns";
      r.missing = missing[c];
    }
    check.columns.push_back(std::move(r));
  }
  // Filled from left to right, so names already has the order that AddReadings relies on.
  AddReadings(check, names);
  check.clashes = std::move(clashes.Listed());
  check.clashesNotListed = clashes.NotListed();
  check.facts.push_back({"Characters", "none replaced: the file is read as Windows-1252"});
  return check;
}

// The whole report is built in s and written in one go. s holds CR LF itself, so on Windows the
// stream has to be a binary one, or a second CR would be added to each line.
void WriteHeaderCheck(const HeaderCheck& check, std::ostream& out) {
  std::string s;
  // A TAB or line break inside a text becomes a blank, for either would push what follows into
  // another column or line.
  auto cell = [&](std::string_view t) {
    for (char c : t) s += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    s += '\t';
  };
  auto end = [&] { s += "\r\n"; };
  // A list's heading on a line of its own, and "none" under it when it is empty.
  auto heading = [&](std::string_view title, bool empty) {
    cell(title);
    end();
    if (empty) {
      cell("none");
      end();
    }
  };
  cell(check.title);
  end();
  end();
  for (const auto& [what, fact] : check.facts) {
    cell(what);
    cell(fact);
    end();
  }
  end();
  cell("Columns");
  end();
  // These eleven headings and the eleven cells written for each column below must keep the same
  // number and order.
  for (auto h : {"No", "Column", "Became", "Name", "Code", "Unit", "Factor", "Numbers", "Missing", "Texts met", "Why"}) cell(h);
  end();
  for (const CheckColumn& c : check.columns) {
    cell(std::to_string(c.number));
    cell(c.source);
    cell(c.became);
    cell(c.name);
    cell(c.code);
    cell(c.unit);
    cell(c.factor);
    cell(std::to_string(c.numbers));
    cell(std::to_string(c.missing));
    std::string texts;
    // Joined into a single cell with a bar between, as in "n.d. | <1"; no texts give an empty
    // cell.
    for (const std::string& t : c.texts) texts += (texts.empty() ? "" : " | ") + t;
    cell(texts);
    cell(c.why);
    end();
  }
  end();
  heading("Readings to check", check.readings.empty());
  for (const CheckReading& r : check.readings) {
    cell(r.column);
    cell(r.note);
    end();
  }
  end();
  // Without merging the section is left out altogether; the word "none" would suggest that rows
  // had been compared.
  if (check.merged) {
    heading("Values that differ between the merged rows of a sample: the first is kept", check.conflicts.empty());
    for (const auto& [name, k] : check.conflicts) {
      cell(name);
      cell(std::to_string(k.samples) + (k.samples == 1 ? " sample" : " samples"));
      std::string examples;
      for (const std::string& e : k.examples) examples += (examples.empty() ? "" : ", ") + e;
      // When more samples differ than there are examples, the dots say so: 5 samples with 3
      // examples end in ", ...".
      if (k.samples > k.examples.size()) examples += ", ...";
      cell(examples);
      end();
    }
    end();
  }
  heading("Sample names not unique in their first 7 characters", check.clashes.empty());
  for (const NameClash& k : check.clashes) {
    cell(k.cut);
    for (std::size_t i = 0; i < k.names.size(); ++i)
      cell(k.names[i] + " (" + check.positionWord + " " + std::to_string(k.positions[i]) + ")");
    end();
  }
  if (check.clashesNotListed > 0) {
    cell("and " + std::to_string(check.clashesNotListed) + " more, not listed: the report lists the first " +
         std::to_string(check.clashes.size()));
    end();
  }
  end();
  heading("Characters replaced in the conversion to Windows-1252", check.replacements.empty());
  for (const auto& [cp, r] : check.replacements) {
    cell(CodePointName(cp));
    // An empty replacement means that the character was dropped, which quotes with nothing between
    // them would not make plain.
    cell(r.with.empty() ? std::string("(removed)") : "\"" + r.with + "\"");
    cell(std::to_string(r.count) + (r.count == 1 ? " time" : " times"));
    end();
  }
  // One of the two lists is enough to open this section, so the heading for references stands even
  // above abbreviations alone.
  if (check.wholeData && (!check.references.empty() || !check.abbreviations.empty())) {
    end();
    cell("References of the download");
    end();
    for (const auto& [key, citation] : check.references) {
      cell(key);
      cell(citation);
      end();
    }
    if (!check.abbreviations.empty()) {
      end();
      cell("Abbreviations of the download");
      end();
      for (const std::string& line : check.abbreviations) {
        cell(line);
        end();
      }
    }
  }
  out.write(s.data(), static_cast<std::streamsize>(s.size()));
  out.flush();
  // Tested after the flush, so that an error in emptying the stream's buffer is caught here as
  // well, not just one in write.
  if (!out) throw IoError("The header check report cannot be written");
}

}  // namespace geo
