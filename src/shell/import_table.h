#pragma once
// File > "Import Table...", its column chooser and File > "Check Header...".
//
// A table from outside (CSV, TSV or text, or a sheet of an .xlsx workbook) is read by the
// import library, which proposes a role for every column. The column chooser (TImportForm,
// a modal state of the shell) shows one row a source column; the user ticks, orders and
// names the FIELDS and element columns, and chooses the sheet of a workbook. OK writes
// the data file into the program folder and its header check report beside it, opens the
// data file as a single-file data set and shows the report in the result window.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "import/analysis.h"
#include "import/table_source.h"
#include "shell/controls.h"

namespace geo {

class Session;

// What the column chooser holds while it is open.
struct ImportChooser {
  struct Choice {
    ColumnRole role = ColumnRole::skipped;
    std::string name;        // the name it is written under
    double factor = 1;       // the unit factor of an element column; 0 when unknown
    bool nameTyped = false;  // typed by the user: it stays when the role changes
  };

  std::string path;                 // the table's file, as the file system names it
  std::vector<std::string> sheets;  // a workbook's sheets (Windows-1252); none for a text table
  std::size_t sheet = 0;
  std::unique_ptr<TableSource> source;  // kept open: the writing pass reads it again
  TableAnalysis analysis;
  std::vector<Choice> columns;                // one a source column
  std::vector<std::size_t> fields, elements;  // source columns, in the order written
  std::vector<std::size_t> rows;              // source column of each row shown
  long chosen = -1;                           // source column of the chosen row, -1 none
  ImportChoices choices;                      // the ticks Whole data, Reference keys off, Merge rows
};

// True for the names the dialog and a drop on the main window offer to import: .csv,
// .tsv, .txt and .xlsx, whatever their letter case.
bool IsTableFileName(const std::string& path);

// File > "Import Table...": asks for the file, then ImportTableFile.
void ImportTableCommand(Session& s);
// Reads the table at path (the first sheet that holds one, for a workbook) and opens the
// column chooser with the proposed columns. A table that cannot be read is a message and
// opens nothing.
void ImportTableFile(Session& s, const std::string& path);

// The chooser's controls.
void ChooserRowClick(Session& s, int row);   // row from 1: chooses it
void ChooserRowTick(Session& s, int row);    // ticks or unticks it
void ChooserSheetClick(Session& s, int item);
void ChooserRoleChoice(Session& s);
void ChooserMove(Session& s, int direction);  // -1 up, +1 down
void ChooserTickAll(Session& s, bool all);
void ChooserTextChanged(Session& s, ControlId edit);
// Whole data, Reference keys off or Merge rows ticked or unticked: the columns are
// proposed anew for the choices (names typed and roles chosen before are dropped).
void ChooserChoicesChanged(Session& s);
// OK: writes the data file and its report, opens the data set and shows the report.
void ChooserOk(Session& s);
// Opens the data file the import wrote (in the program folder) as a single-file data
// set. A whole-data file is to be opened in the whole-data reading, with Whole Data on.
void OpenImportedDataSet(Session& s, const std::string& name, bool wholeData);
// Cancel or the close box: nothing is written.
void CloseChooser(Session& s);

// File > "Check Header...": asks for a data file of the program's format, writes its
// report beside it (NAME_check.txt) and shows the report in the result window.
void CheckHeaderCommand(Session& s);

}  // namespace geo
