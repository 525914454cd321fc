// Workbooks built here with libzip: two sheets, shared strings (one of rich text runs),
// an inline string, a date, numbers as stored, a row left out; then files that are no
// workbook or a damaged one.
#include "import/xlsx_source.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <map>

#include "import/import_test_support.h"
#include "import/xlsx_test_support.h"

namespace geo {
namespace {

using testing_support::Records;
using testing_support::TempFolder;
using testing_support::WriteFile;
using testing_support::Parts;
using testing_support::Zip;

// The map from part name to XML lets a test replace or erase a single part before zipping.
Parts Workbook() {
  const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  // Several entries catch a reader that takes shortcuts. The target of sheet2.xml is a path from
  // the archive root, that of sheet1.xml is relative to xl/. The phonetic text x inside rPh must
  // not join Rb (ppm). The s attribute counts within cellXfs alone, so s=1 gives format 164, a
  // date. If the cellStyleXfs entry were counted too, s=1 would land on format 0 and s=2 on 164,
  // turning 49.9 into a date. The dimension ends at row 4 although row 5 exists.
  return {
      {"_rels/.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook " + ns + " xmlns:r=\"" + rel + "\"><sheets>"
                          "<sheet name=\"Notes\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"D\xC3\xA9" "bits\" sheetId=\"2\" r:id=\"rId2\"/>"
                          "</sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                     "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                     "<Relationship Id=\"rId2\" Type=\"" + rel + "/worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/>"
                                     "<Relationship Id=\"rId3\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                                     "<Relationship Id=\"rId4\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/></Relationships>"},
      {"xl/sharedStrings.xml", "<?xml version=\"1.0\"?><sst " + ns + "><si><t>SAMPLE</t></si><si><t>SIO2(WT%)</t></si>"
                               "<si><r><rPr><b/></rPr><t>Rb</t></r><r><t xml:space=\"preserve\"> (ppm)</t></r><rPh><t>x</t></rPh></si>"
                               "<si><t>S&amp;1</t></si><si><t>DATE</t></si><si><t>note</t></si></sst>"},
      {"xl/styles.xml", "<?xml version=\"1.0\"?><styleSheet " + ns + "><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/></numFmts>"
                        "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
                        "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"2\"/></cellXfs></styleSheet>"},
      {"xl/worksheets/sheet1.xml", "<?xml version=\"1.0\"?><worksheet " + ns + "><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row></sheetData></worksheet>"},
      {"xl/worksheets/sheet2.xml",
       "<?xml version=\"1.0\"?><worksheet " + ns + "><dimension ref=\"A1:E4\"/><sheetData>"
       "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"E1\" t=\"s\"><v>4</v></c></row>"
       "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>3</v></c><c r=\"B2\" s=\"2\"><v>49.899999999999999</v></c><c r=\"C2\"><v>12</v></c>"
       "<c r=\"E2\" s=\"1\"><v>43599</v></c></row>"
       "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>S-2 \xE2\x88\x92 b</t></is></c><c r=\"B3\"><f>B2+1</f><v>50.9</v></c>"
       "<c r=\"C3\" t=\"str\"><v>n.d.</v></c><c r=\"D3\" t=\"b\"><v>1</v></c><c r=\"E3\" s=\"1\"><v>60.5</v></c></row>"
       "<row r=\"5\"><c r=\"A5\" t=\"inlineStr\"><is><t>after a gap</t></is></c></row>"
       "</sheetData></worksheet>"},
  };
}

TEST(Xlsx, SheetsAndCells) {
  XlsxWorkbook book(Zip(Workbook()), "book.xlsx");
  // The XML holds the name in UTF-8, and it comes back in Windows-1252. The literal is split after
  // \xE9 because the b of bits is a hex digit and would be taken into the escape.
  EXPECT_EQ(book.SheetNames(), (std::vector<std::string>{"Notes", "D\xE9" "bits"}));
  EXPECT_EQ(book.FindSheet("D\xE9" "bits"), 1);
  EXPECT_EQ(book.FindSheet("Other"), -1);
  auto sheet = book.OpenSheet(1);
  EXPECT_EQ(sheet->Description(), "sheet \"D\xE9" "bits\" of a workbook");
  const auto rows = Records(*sheet);
  ASSERT_EQ(rows.size(), 5u);
  // The sheet has no cell D1. Only the reference E1 after C1 shows the gap, and an empty cell must
  // fill it to keep DATE in the fifth column.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"SAMPLE", "SIO2(WT%)", "Rb (ppm)", "", "DATE"}));
  // Stored numbers in their shortest form, a date format as a date, and serial 60 the
  // 29 February 1900 that the 1900 date system counts.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"S&1", "49.9", "12", "", "2019-05-14"}));
  // B3 gives the stored result of its formula. Serial 60.5 is day 60 and half a day, hence 12:00.
  // The minus sign is still UTF-8 here; it is replaced only in the import.
  EXPECT_EQ(rows[2], (std::vector<std::string>{"S-2 \xE2\x88\x92 b", "50.9", "n.d.", "TRUE", "1900-02-29 12:00"}));
  // The missing row comes back as a record with one empty cell, so the index plus one remains the
  // row number.
  EXPECT_EQ(rows[3], (std::vector<std::string>{""}));  // row 4 is left out of the sheet
  EXPECT_EQ(rows[4], (std::vector<std::string>{"after a gap"}));
  // Read twice, the same.
  EXPECT_EQ(Records(*sheet), rows);
  EXPECT_EQ(Records(*book.OpenSheet(0)), (std::vector<std::vector<std::string>>{{"note"}}));
}

TEST(Xlsx, ImportOfASheet) {
  TempFolder dir;
  WriteFile(dir.File("book.xlsx"), Zip(Workbook()));
  EXPECT_EQ(TableSheets(dir.File("book.xlsx")).size(), 2u);
  auto sheet = OpenTable(dir.File("book.xlsx"), 1);
  // Text columns are written before the chemical ones, so DATE moves ahead of SiO2. Column D has
  // no header but holds TRUE in row 3, and is named .C4 after its position.
  const auto run = testing_support::RunImport(*sheet, "book.xlsx");
  // The data end at the left-out row; the minus sign of the inline string is replaced.
  EXPECT_EQ(run.data, "_book.xlsx\r\n.SAMPLE\t.C4\t.DATE\tSiO2\tRb\t\r\nS&1\t\t2019-05-14\t49.9\t12\t\r\n"
                      "S-2 - b\tTRUE\t1900-02-29 12:00\t50.9\tn.d.\t\r\n\xA7\r\n");
  EXPECT_EQ(run.result.replacements.at(0x2212).count, 1u);
  // Positions are row numbers from 1: row 4 ends the data, and row 5 behind it is not imported.
  EXPECT_EQ(run.analysis.endPosition, 4u);
}

TEST(Xlsx, FilesThatAreNoWorkbookOrDamagedOnes) {
  TempFolder dir;
  WriteFile(dir.File("text.xlsx"), "SAMPLE,SIO2\r\nA,50\r\n");
  WriteFile(dir.File("empty.xlsx"), "");
  try {
    OpenTable(dir.File("text.xlsx"));
    // Without this line the test would pass when nothing is thrown, because the catch block with
    // the comparison would be skipped.
    ADD_FAILURE();
  } catch (const ImportError& e) {
    EXPECT_EQ(std::string(e.what()), "text.xlsx is not a workbook: an .xlsx file is a zip archive, and this file is none");
  }
  EXPECT_THROW(OpenTable(dir.File("empty.xlsx")), ImportError);

  // Apart from the first, each case spoils one part of the intact workbook, which ties the message
  // to that part. The shared strings have the indexes 0 to 5, so 99 is out of range.
  struct Case {
    std::string what;
    Parts parts;
    std::string message;
  } cases[] = {
      {"no workbook part", {{"readme.txt", "hello"}}, "book.xlsx is no workbook: it holds no xl/workbook.xml"},
      {"bad XML", [] { Parts p = Workbook(); p["xl/workbook.xml"] = "<workbook><sheets>"; return p; }(),
       "book.xlsx is a damaged workbook: xl/workbook.xml, line 1: no element found"},
      {"missing shared string", [] { Parts p = Workbook(); p["xl/worksheets/sheet1.xml"] =
         "<worksheet><sheetData><row><c t=\"s\"><v>99</v></c></row></sheetData></worksheet>"; return p; }(),
       "book.xlsx is a damaged workbook: xl/worksheets/sheet1.xml, line 1: a cell names shared string 99, which the workbook lacks"},
      {"missing sheet part", [] { Parts p = Workbook(); p.erase("xl/worksheets/sheet1.xml"); return p; }(),
       "book.xlsx is a damaged workbook: the part xl/worksheets/sheet1.xml of sheet Notes is missing"},
  };
  for (const Case& c : cases) {
    try {
      XlsxWorkbook book(Zip(c.parts), "book.xlsx");
      // Opening the workbook, opening the sheet and reading it all stand inside the try, so a case
      // holds whichever step finds the damage. The last two cases spoil the part of sheet 0.
      Records(*book.OpenSheet(0));
      ADD_FAILURE() << c.what;
    } catch (const ImportError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.what;
    }
  }
  // A zip archive cut short.
  std::string cut = Zip(Workbook());
  // A zip archive keeps its central directory at the end, so the first half has lost the index of
  // its entries.
  cut.resize(cut.size() / 2);
  EXPECT_THROW(XlsxWorkbook(cut, "book.xlsx"), ImportError);
}

// A zip archive whose every part is encrypted with a password (as some archivers save a
// workbook when told to).
std::string EncryptedZip(const Parts& parts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  zip_source_keep(buffer);
  for (const auto& [name, text] : parts) {
    const zip_int64_t i = zip_file_add(z, name.c_str(), zip_source_buffer(z, text.data(), text.size(), 0), 0);
    EXPECT_EQ(zip_file_set_encryption(z, static_cast<zip_uint64_t>(i), ZIP_EM_TRAD_PKWARE, "secret"), 0);
  }
  EXPECT_EQ(zip_close(z), 0);
  zip_source_open(buffer);
  zip_source_seek(buffer, 0, SEEK_END);
  std::string bytes(static_cast<std::size_t>(zip_source_tell(buffer)), '\0');
  zip_source_seek(buffer, 0, SEEK_SET);
  zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

// A compound file of Office: its signature, then filler, with the name of a stream (in
// UTF-16LE) put across the edge of the first 64 KB that are read at once.
std::string CompoundFile(std::string_view stream) {
  std::string bytes = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(200000, '\xFF');
  std::string name;
  for (char c : stream) name += std::string{c, '\0'};
  bytes.replace((1 << 16) - 9, name.size(), name);
  return bytes;
}

// A workbook that is not what its name says tells what it is instead: cut short, saved
// with a password (Office then keeps the encrypted archive in a compound file), or an old
// workbook under the new name. The same whether it is read from a file or from memory.
TEST(Xlsx, TruncatedEncryptedAndOldWorkbooksSaySo) {
  std::string cut = Zip(Workbook());
  cut.resize(cut.size() - 30);
  struct Case {
    std::string what, bytes, reason;
  } cases[] = {
      {"cut short", cut,
       "is a truncated workbook: its zip archive ends before the table of contents that closes it (the file was "
       "cut short); copy or download it again"},
      {"saved with a password", CompoundFile("EncryptedPackage"),
       "is an encrypted workbook: it was saved with a password; save it again without one"},
      {"of Excel 97-2003", CompoundFile("Workbook"),
       "is an Excel 97-2003 workbook (.xls) under an .xlsx name: save it as .xlsx or as CSV"},
      {"parts encrypted in the archive", EncryptedZip(Workbook()),
       "is an encrypted workbook: its parts are encrypted with a password; save it again without one"},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    try {
      XlsxWorkbook book(c.bytes, "book.xlsx");
      Records(*book.OpenSheet(0));
      ADD_FAILURE() << c.what;
    } catch (const ImportError& e) {
      EXPECT_EQ(std::string(e.what()), "book.xlsx " + c.reason) << c.what;
    }
    WriteFile(dir.File("book.xlsx"), c.bytes);
    try {
      Records(*OpenTable(dir.File("book.xlsx")));
      ADD_FAILURE() << c.what;
    } catch (const ImportError& e) {
      EXPECT_TRUE(std::string(e.what()).ends_with("book.xlsx " + c.reason)) << c.what << ": " << e.what();
    }
  }
}

// The seed of the workbook fuzzer keeps its parts stored, not deflated, so that the
// fuzzer's changes reach the XML readers: every part is stored and the sheet reads.
TEST(Xlsx, TheFuzzSeedIsStoredAndReadsAsATable) {
  const std::string seed = std::string(GEODRAW_SOURCE_DIR) + "/fuzz/corpus/xlsx/small.xlsx";
  int error = 0;
  zip_t* z = zip_open(seed.c_str(), ZIP_RDONLY, &error);
  ASSERT_NE(z, nullptr) << seed;
  const zip_int64_t parts = zip_get_num_entries(z, 0);
  EXPECT_GT(parts, 4);
  for (zip_int64_t i = 0; i < parts; ++i) {
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st), 0);
    EXPECT_EQ(st.comp_method, ZIP_CM_STORE) << st.name;
  }
  zip_discard(z);
  XlsxWorkbook book(seed);
  EXPECT_EQ(Records(*book.OpenSheet(0)), (std::vector<std::vector<std::string>>{
                                             {"SAMPLE", "SIO2(WT%)"}, {"S-1", "49.9", "2019-05-14"}}));
}

// What a workbook may hold is bounded, as a text table's records are: a cell of a sheet
// or a shared string over 64 MB, and more shared strings than the limit, are refused with
// a message that names the limit.
TEST(Xlsx, CellsAndSharedStringsBeyondTheLimitsAreRefused) {
  using testing_support::SimpleWorkbook;
  const std::string big((64u << 20) + 1, 'x');
  try {
    XlsxWorkbook book(SimpleWorkbook({{"Data", {{"SAMPLE", "SIO2"}, {big, "50"}}}}), "big.xlsx");
    Records(*book.OpenSheet(0));
    ADD_FAILURE();
  } catch (const ImportError& e) {
    EXPECT_EQ(std::string(e.what()), "big.xlsx, row 2: a cell longer than 64 MB; the program reads cells up to 64 MB");
  }
  Parts parts = Workbook();
  parts["xl/sharedStrings.xml"] = "<?xml version=\"1.0\"?><sst><si><t>SAMPLE</t></si><si><t>" + big + "</t></si></sst>";
  try {
    XlsxWorkbook book(Zip(parts), "book.xlsx");
    ADD_FAILURE();
  } catch (const ImportError& e) {
    EXPECT_EQ(std::string(e.what()), "book.xlsx: a shared string longer than 64 MB; the program reads cells up to 64 MB");
  }
  XlsxLimits few;
  few.sharedStrings = 5;
  try {
    XlsxWorkbook book(Zip(Workbook()), "book.xlsx", few);  // it holds six
    ADD_FAILURE();
  } catch (const ImportError& e) {
    EXPECT_EQ(std::string(e.what()), "book.xlsx holds more than 5 shared strings, the most the program reads from a workbook");
  }
  few.sharedStrings = 6;
  EXPECT_NO_THROW(XlsxWorkbook(Zip(Workbook()), "book.xlsx", few));
}

}  // namespace
}  // namespace geo
