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
  std::string why;
  std::FILE* f = OpenRegularFile(path, why);
  if (!f) throw ImportError("Cannot read " + path + ": " + (why.empty() ? std::string(std::strerror(errno)) : why));
  char head[4] = {};
  const std::size_t got = std::fread(head, 1, sizeof head, f);
  const bool workbook = LooksLikeZip(std::string_view(head, got));
  std::string refusal;
  if (!workbook && EqualsIgnoreCaseAZ(std::filesystem::path(path).extension().string(), ".xlsx")) {
    std::rewind(f);
    refusal = got == 0 ? SourceFileName(path) + " is empty" : NoWorkbookReason(SourceFileName(path), f);
  }
  std::fclose(f);
  if (!refusal.empty()) throw ImportError(refusal);
  return workbook;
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
