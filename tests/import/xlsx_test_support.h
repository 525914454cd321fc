/*
 * Builds zip archives in memory, so a test can hand the bytes of a workbook straight to a reader
 * or write them to a file first. Zip packs a map of part names and contents. SimpleWorkbook
 * generates the XML parts from plain rows and passes them to Zip; it writes neither styles nor
 * shared strings, so its texts stand inline in the cells.
 */
#pragma once
// Workbooks for the tests, built with libzip from their XML parts.
#include <zip.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace geo::testing_support {

using Parts = std::map<std::string, std::string>;

// A zip archive of the parts, in memory.
inline std::string Zip(const Parts& parts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  // zip_close gives up the archive's reference to the buffer. This extra one keeps the finished
  // bytes readable until zip_source_free.
  zip_source_keep(buffer);
  for (const auto& [name, text] : parts) {
    // With 0 as the last argument libzip does not free the text, and it reads it when zip_close
    // writes the archive. So text must refer to the caller's map and not to a copy made in the
    // loop.
    zip_source_t* s = zip_source_buffer(z, text.data(), text.size(), 0);
    zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE);
  }
  zip_close(z);
  zip_source_open(buffer);
  zip_source_seek(buffer, 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(buffer);
  zip_source_seek(buffer, 0, SEEK_SET);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size));
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

// A workbook of sheets, each given by its name and its rows of cells (inline strings for
// texts, numbers as stored for the cells that read as numbers).
inline std::string SimpleWorkbook(const std::vector<std::pair<std::string, std::vector<std::vector<std::string>>>>& sheets) {
  const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
  Parts parts;
  parts["_rels/.rels"] = "<?xml version=\"1.0\"?><Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel +
                         "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
  std::string book = "<?xml version=\"1.0\"?><workbook " + ns + " xmlns:r=\"" + rel + "\"><sheets>";
  std::string rels = "<?xml version=\"1.0\"?><Relationships xmlns=\"" + pkg + "\">";
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    // This number, counted from 1, ties the sheet entry, its relationship and its part name
    // together; all three must agree for the sheet to be found.
    const std::string n = std::to_string(i + 1);
    book += "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    std::string xml = "<?xml version=\"1.0\"?><worksheet " + ns + "><sheetData>";
    for (std::size_t r = 0; r < sheets[i].second.size(); ++r) {
      xml += "<row r=\"" + std::to_string(r + 1) + "\">";
      const auto& cells = sheets[i].second[r];
      for (std::size_t c = 0; c < cells.size(); ++c) {
        // The column is a single letter, so a row has room for 26 cells, A to Z.
        const std::string ref = std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 1);
        const std::string& v = cells[c];
        // An empty cell needs its own check, since find_first_not_of returns npos for it too and
        // it would pass as a number. 1.2E-02 is stored as a number, n.d. as text.
        const bool number = !v.empty() && v.find_first_not_of("0123456789.-E") == std::string::npos;
        xml += number ? "<c r=\"" + ref + "\"><v>" + v + "</v></c>"
                      : "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + v + "</t></is></c>";
      }
      xml += "</row>";
    }
    parts["xl/worksheets/sheet" + n + ".xml"] = xml + "</sheetData></worksheet>";
  }
  parts["xl/workbook.xml"] = book + "</sheets></workbook>";
  parts["xl/_rels/workbook.xml.rels"] = rels + "</Relationships>";
  return Zip(parts);
}

}  // namespace geo::testing_support
