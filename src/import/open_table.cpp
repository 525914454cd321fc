/*
 * Sorts an input file by its first four bytes and hands it to the workbook reader or the text
 * table reader. IsWorkbook makes that choice for both public functions; it closes the file again,
 * so the chosen reader opens it afresh from the start.
 */
#include "import/open_table.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/text_utils.h"
#include "import/csv_source.h"
#include "import/import_writer.h"
#include "import/xlsx_source.h"

namespace geo {

namespace {

// True when the file is a zip archive, that is a workbook; an .xlsx name on anything
// else is refused here with its reason.
bool IsWorkbook(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw ImportError("Cannot read " + path + ": it is a folder");
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw ImportError("Cannot read " + path + ": " + std::strerror(errno));
  char head[4] = {};
  const std::size_t got = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  // The view covers just the bytes really read, so a file shorter than four bytes is no archive
  // and goes on to the extension test.
  if (LooksLikeZip(std::string_view(head, got))) return true;
  if (EqualsIgnoreCaseAZ(std::filesystem::path(path).extension().string(), ".xlsx")) {
    if (got == 0) throw ImportError(SourceFileName(path) + " is empty");
    throw ImportError(SourceFileName(path) +
                      " is not a workbook: an .xlsx file is a zip archive, and this file is none");
  }
  return false;
}

}  // namespace

std::vector<std::string> TableSheets(const std::string& path) {
  if (!IsWorkbook(path)) return {};
  return XlsxWorkbook(path).SheetNames();
}

std::unique_ptr<TableSource> OpenTable(const std::string& path, std::size_t sheet) {
  // The workbook is a temporary; the sheet source shares its archive, which therefore stays open.
  if (IsWorkbook(path)) return XlsxWorkbook(path).OpenSheet(sheet);
  return std::make_unique<CsvSource>(OpenFileInput(path), SourceFileName(path));
}

}  // namespace geo
