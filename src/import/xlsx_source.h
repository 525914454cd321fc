#pragma once
// Workbooks of Excel and its kin (.xlsx, Office Open XML): the list of sheets and the
// cells of one sheet, record by record. Numbers come as stored (the shortest text that
// gives the same number back), shared and inline strings as text, cells whose style is a
// date format as dates in text (2019-05-14, with the time when it has one), booleans as
// TRUE and FALSE, errors as written (#N/A). An empty row of the sheet is an empty record.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "import/table_source.h"

namespace geo {

struct XlsxArchive;  // the open zip archive, shared by the workbook and its sheets

// What a workbook may hold before it is refused: a cell of at most 64 MB, as a record
// of a text table; shared strings (the texts a workbook keeps once for all its cells,
// which are held in memory while a sheet is read) up to ten million, and 1 GB in all.
struct XlsxLimits {
  std::size_t cellBytes = 64u << 20;
  std::size_t sharedStrings = 10000000;
  std::size_t sharedBytes = 1u << 30;
};

class XlsxWorkbook {
 public:
  // Opens a workbook file. Raises ImportError when it is not a zip archive, is no
  // workbook, or is damaged.
  explicit XlsxWorkbook(const std::string& path);
  // A workbook held in memory (tests, fuzzing); name is used in messages.
  XlsxWorkbook(std::string bytes, const std::string& name, const XlsxLimits& limits = {});
  ~XlsxWorkbook();
  XlsxWorkbook(const XlsxWorkbook&) = delete;
  XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

  // The names of the sheets in workbook order, in Windows-1252.
  std::vector<std::string> SheetNames() const;
  // Index of the sheet of that name (Windows-1252), or -1.
  int FindSheet(const std::string& name) const;
  // Reads sheet i (0-based). Raises ImportError when the sheet cannot be found.
  std::unique_ptr<TableSource> OpenSheet(std::size_t i) const;

 private:
  void Load();
  std::shared_ptr<XlsxArchive> archive_;
};

// True when the bytes begin like a zip archive (as every .xlsx workbook does).
bool LooksLikeZip(std::string_view head);

// Why a file in which there is no zip archive is no workbook: an encrypted workbook (a
// compound file that holds the encrypted archive), one of Excel 97-2003, a zip archive
// cut short, or no archive at all. file is read from where it stands: its start.
std::string NoWorkbookReason(const std::string& name, std::FILE* file);

}  // namespace geo
