#pragma once
// Opening a table from outside by its file: a workbook when the file is a zip archive,
// a CSV, TSV or text table otherwise. The first bytes decide, not the extension, so that
// a workbook saved under another name still opens; an .xlsx name on a file that is no zip
// archive is an error of its own.
#include <memory>
#include <string>
#include <vector>

#include "import/table_source.h"

namespace geo {

// The sheets of a workbook, in order (Windows-1252); empty for a text table. Raises
// ImportError when the file cannot be read or is a damaged workbook.
std::vector<std::string> TableSheets(const std::string& path);

// Opens the table of a file: sheet (0-based) of a workbook, or the text table. Raises
// ImportError with a message for the user when the file cannot be read, is empty, is
// binary, or is a damaged workbook.
std::unique_ptr<TableSource> OpenTable(const std::string& path, std::size_t sheet = 0);

}  // namespace geo
