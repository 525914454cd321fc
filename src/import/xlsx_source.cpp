/*
 * Opens an .xlsx workbook with libzip, reads its small XML parts with expat and hands out each
 * sheet as rows of text cells. Both constructors open the archive and then run Load, which fills
 * the XlsxArchive with the sheet list, shared strings, date styles and date system. OpenSheet
 * makes a source that shares this archive and pulls its sheet through the parser one row at a
 * time, so a sheet is never held whole. Load has to be complete before cells are read, because a
 * cell names its shared string and its style only by index. Refusals reach the caller as
 * ImportError; those found inside an expat callback are noted there and thrown once the parser has
 * returned.
 */
#include "import/xlsx_source.h"

#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace geo {

// ---------------------------------------------------------------------------------------
// The archive

struct XlsxArchive {
  std::string name;       // for messages
  // The zip source reads straight from this buffer without a copy, so it must not change or go
  // away while zip is open.
  std::string bytes;      // the workbook itself when it was given in memory
  zip_t* zip = nullptr;
  bool date1904 = false;  // serial numbers count from 1904-01-01 (old Macintosh workbooks)
  struct Sheet {
    std::string name;  // UTF-8
    std::string part;  // path of its XML inside the archive
  };
  // In the order of the workbook; the position here is the index that FindSheet returns and
  // OpenSheet takes.
  std::vector<Sheet> sheets;
  std::vector<std::string> sharedStrings;  // UTF-8
  // The position is the index a cell gives in its s attribute, so there must be one entry for each
  // xf of cellXfs, date or not.
  std::vector<bool> dateStyles;            // per cell style: a date or time format
  XlsxLimits limits;

  // Closes the archive without writing anything. The body runs before the members are destroyed,
  // so bytes is still there while libzip lets go of it.
  ~XlsxArchive() {
    if (zip) zip_discard(zip);
  }
  [[noreturn]] void Damaged(const std::string& what) const {
    throw ImportError(name + " is a damaged workbook: " + what);
  }
};

// The second mark is the record that closes a zip archive; an archive without entries begins with
// it.
bool LooksLikeZip(std::string_view head) { return head.starts_with("PK\x03\x04") || head.starts_with("PK\x05\x06"); }

namespace {

std::string ZipErrorTextOf(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string s = zip_error_strerror(&e);
  zip_error_fini(&e);
  return s;
}

// The first bytes of a compound file, the container of Office's older formats. A workbook
// saved with a password is one too, whatever its name: its zip archive is encrypted into
// a stream named "EncryptedPackage" ([MS-OFFCRYPTO] 2.3.4.4), and the names of the
// streams stand in the file in UTF-16LE.
constexpr std::string_view kCompoundFileHead = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
// The length is given because the text holds zero bytes, at which a plain literal would end: 16
// letters of two bytes each make 32.
constexpr std::string_view kEncryptedPackageName =
    std::string_view("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);

// Reads bytes into a buffer, as fread does; 0 at the end.
using ByteRead = std::function<std::size_t(char*, std::size_t)>;

// Why bytes in which libzip finds no archive are no workbook: an encrypted workbook, one
// of Excel 97-2003, a zip archive cut short before the table of contents at its end, or
// no archive at all. read gives the bytes from the start.
std::string NoArchiveReason(const std::string& name, const ByteRead& read) {
  char buf[1 << 16];
  std::string window(buf, read(buf, sizeof buf));
  if (std::string_view(window).starts_with(kCompoundFileHead)) {
    // The directory of the streams may stand anywhere in the file: it is searched to the end.
    for (;;) {
      // Tested before each further read, so the first block is searched too, and a name completed
      // by the last block is still found.
      if (window.find(kEncryptedPackageName) != std::string::npos)
        return name + " is an encrypted workbook: it was saved with a password; save it again without one";
      // Keeps the last 31 bytes, one less than the name, so that a name split between two reads is
      // found. If 20 of its bytes end one block and 12 begin the next, the 20 are still in the
      // window when the 12 are appended. A window shorter than that stays whole.
      window.erase(0, window.size() - std::min(window.size(), kEncryptedPackageName.size() - 1));
      const std::size_t got = read(buf, sizeof buf);
      if (got == 0) break;
      window.append(buf, got);
    }
    return name + " is an Excel 97-2003 workbook (.xls) under an .xlsx name: save it as .xlsx or as CSV";
  }
  // The archive begins as a zip file does, yet libzip found none: what it looks for stands at the
  // end, so the end is what is lacking.
  if (std::string_view(window).starts_with("PK\x03\x04"))
    return name + " is a truncated workbook: its zip archive ends before the table of contents that closes it "
                  "(the file was cut short); copy or download it again";
  return name + " is not a workbook: an .xlsx file is a zip archive, and this file is none";
}

}  // namespace

// Reads from the current position of file, which therefore has to stand at its start, and leaves
// the file open for the caller.
std::string NoWorkbookReason(const std::string& name, std::FILE* file) {
  return NoArchiveReason(name, [file](char* buf, std::size_t n) { return std::fread(buf, 1, n, file); });
}

namespace {

// The refusal of an archive libzip could not open with that error code.
[[noreturn]] void RefuseArchive(const std::string& name, int code, const ByteRead& read) {
  // The content is looked at only when libzip found no archive at all; any other code is told in
  // libzip's own words.
  if (code == ZIP_ER_NOZIP) throw ImportError(NoArchiveReason(name, read));
  throw ImportError(name + " cannot be opened as a workbook: " + ZipErrorTextOf(code));
}

// An entry of the archive, read piece by piece.
class ZipEntry {
 public:
  // An entry that is not in the archive is no error here: file_ stays null and the caller must ask
  // Found() before reading. The archive is held by reference and has to outlive the entry. When
  // the constructor throws, no file is open yet, so nothing is left behind although the destructor
  // does not run.
  ZipEntry(const XlsxArchive& a, const std::string& path) : archive_(a) {
    const zip_int64_t i = zip_name_locate(a.zip, path.c_str(), ZIP_FL_NOCASE);
    if (i < 0) return;
    file_ = zip_fopen_index(a.zip, static_cast<zip_uint64_t>(i), 0);
    if (!file_) {
      const int code = zip_error_code_zip(zip_get_error(a.zip));
      if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP)
        throw ImportError(a.name + " is an encrypted workbook: its parts are encrypted with a password; save it "
                                   "again without one");
      a.Damaged(path + " cannot be opened (" + zip_strerror(a.zip) + ")");
    }
    path_ = path;
    zip_stat_t st;
    zip_stat_init(&st);
    // The size is that of the unpacked part, the same measure that Read adds up, so the two can be
    // compared for progress.
    if (zip_stat_index(a.zip, static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) size_ = st.size;
  }
  ~ZipEntry() {
    if (file_) zip_fclose(file_);
  }
  ZipEntry(const ZipEntry&) = delete;
  ZipEntry& operator=(const ZipEntry&) = delete;
  bool Found() const { return file_ != nullptr; }
  // Returns 0 at the end of the part, which the parsing loops take as the sign to finish. A failed
  // read throws, so a caller never sees it as an end.
  std::size_t Read(char* buf, std::size_t n) {
    const zip_int64_t got = zip_fread(file_, buf, n);
    if (got < 0) archive_.Damaged(path_ + " cannot be read (" + zip_file_strerror(file_) + ")");
    read_ += static_cast<std::uint64_t>(got);
    return static_cast<std::size_t>(got);
  }
  // The bytes of the part read so far, and in all (0 when the archive does not say).
  std::uint64_t BytesRead() const { return read_; }
  std::uint64_t Size() const { return size_; }

 private:
  const XlsxArchive& archive_;
  zip_file_t* file_ = nullptr;
  std::string path_;
  std::uint64_t read_ = 0, size_ = 0;
};

// Cuts off a namespace prefix, so that x:row and row are both "row" whatever prefix the writer
// chose. The result points into expat's own text and holds only during the callback.
std::string_view LocalName(const XML_Char* name) {
  std::string_view s(name);
  const auto colon = s.rfind(':');
  return colon == std::string_view::npos ? s : s.substr(colon + 1);
}

// The value of the attribute of that local name, or null.
const XML_Char* Attribute(const XML_Char** atts, std::string_view local) {
  // expat passes names and values in turn, closed by a null, hence the steps of two. The whole
  // local name is compared: "id" finds r:id but not sheetId.
  for (; atts && atts[0]; atts += 2) {
    if (LocalName(atts[0]) == local) return atts[1];
  }
  return nullptr;
}

// A small XML part parsed whole through three callbacks.
struct XmlHandlers {
  // A callback left empty is skipped. They are called from within expat, so they must note an
  // error and return instead of throwing.
  std::function<void(std::string_view, const XML_Char**)> start;
  std::function<void(std::string_view)> end;
  std::function<void(std::string_view)> text;
};

// Feeds the part to expat in blocks of 64 KB. A missing part is an error only when required;
// otherwise the function returns without any callback, and the caller's defaults stand.
void ParsePart(const XlsxArchive& a, const std::string& path, XmlHandlers& h, bool required) {
  ZipEntry entry(a, path);
  if (!entry.Found()) {
    if (required) a.Damaged(path + " is missing");
    return;
  }
  XML_Parser p = XML_ParserCreate("UTF-8");
  XML_SetUserData(p, &h);
  XML_SetElementHandler(
      p,
      [](void* d, const XML_Char* n, const XML_Char** atts) {
        auto* hh = static_cast<XmlHandlers*>(d);
        if (hh->start) hh->start(LocalName(n), atts);
      },
      [](void* d, const XML_Char* n) {
        auto* hh = static_cast<XmlHandlers*>(d);
        if (hh->end) hh->end(LocalName(n));
      });
  XML_SetCharacterDataHandler(p, [](void* d, const XML_Char* s, int len) {
    auto* hh = static_cast<XmlHandlers*>(d);
    if (hh->text) hh->text(std::string_view(s, static_cast<std::size_t>(len)));
  });
  std::string message;
  try {
    for (;;) {
      void* buf = XML_GetBuffer(p, 1 << 16);
      if (!buf) a.Damaged("out of memory reading " + path);
      const std::size_t got = entry.Read(static_cast<char*>(buf), 1 << 16);
      // The empty block at the end is passed on as the final one; only then can expat report
      // elements left open by a part that was cut off.
      if (XML_ParseBuffer(p, static_cast<int>(got), got == 0) != XML_STATUS_OK) {
        message = path + ", line " + std::to_string(XML_GetCurrentLineNumber(p)) + ": " +
                  XML_ErrorString(XML_GetErrorCode(p));
        break;
      }
      if (got == 0) break;
    }
  } catch (...) {
    // A failed read leaves the loop by an exception, and the parser has no owner that would free
    // it.
    XML_ParserFree(p);
    throw;
  }
  XML_ParserFree(p);
  // Thrown only here, after the parser is freed; the message was composed before, while the parser
  // could still tell line and error.
  if (!message.empty()) a.Damaged(message);
}

// The path of a part named by a relationship target, relative to the folder of the part
// that refers to it.
std::string ResolveTarget(const std::string& folder, std::string target) {
  // A leading slash means the root of the package; names in the zip archive carry none, so it is
  // dropped.
  if (!target.empty() && target[0] == '/') return target.substr(1);
  std::string base = folder;
  while (target.starts_with("../")) {
    target.erase(0, 3);
    // Takes off the closing slash, after which the last folder name is cut: "../a.xml" seen from
    // "xl/worksheets/" becomes "xl/a.xml". The folder must therefore be empty or end in a slash.
    // Steps above the root stay at the root.
    if (!base.empty()) base.pop_back();
    base.erase(base.rfind('/') == std::string::npos ? 0 : base.rfind('/') + 1);
  }
  return base + target;
}

// For xl/workbook.xml this gives xl/_rels/workbook.xml.rels. It relies on FolderOf keeping the
// closing slash.
std::string RelsOf(const std::string& part) {
  return FolderOf(part) + "_rels/" + part.substr(FolderOf(part).size()) + ".rels";
}

// Relationship targets of a part by their id.
std::unordered_map<std::string, std::string> ReadRelationships(const XlsxArchive& a, const std::string& part,
                                                               bool required) {
  std::unordered_map<std::string, std::string> targets;
  XmlHandlers h;
  h.start = [&](std::string_view n, const XML_Char** atts) {
    if (n != "Relationship") return;
    const XML_Char* id = Attribute(atts, "Id");
    const XML_Char* target = Attribute(atts, "Target");
    // Entries without id or target are passed over; of two with the same id the later one stands.
    if (id && target) targets[id] = ResolveTarget(FolderOf(part), target);
  };
  ParsePart(a, RelsOf(part), h, required);
  return targets;
}

// A number format that shows a date or a time: it holds d, m, y, h or s outside quoted
// text, escaped characters and bracketed colours ("[Red]"), and is not "General".
bool IsDateFormatCode(std::string_view code) {
  // The characters that count are collected in plain, in small letters, and searched at the end.
  // The code 0.00" mass" leaves 0.00 and is a number; yyyy\-mm\-dd leaves yyyymmdd and is a date.
  bool quoted = false, bracket = false;
  std::string plain;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (quoted) {
      quoted = c != '"';
    } else if (bracket) {
      // Elapsed times ([h], [mm], [ss]) are times.
      if (c == 'h' || c == 'H' || c == 'm' || c == 'M' || c == 's' || c == 'S') plain += 'h';
      bracket = c != ']';
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[') {
      bracket = true;
    } else if (c == '\\' || c == '_' || c == '*') {
      // With 0\h only the 0 is kept, so the literal h does not turn the format into a time. At the
      // end of the code the extra step merely ends the loop.
      ++i;  // the next character is literal (or a padding character)
    } else {
      plain += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  for (std::size_t at; (at = plain.find("general")) != std::string::npos;) plain.erase(at, 7);
  return plain.find_first_of("dmyhs") != std::string::npos;
}

// The number formats built into every workbook that show dates and times (ECMA-376,
// Part 1, 18.8.30).
bool IsBuiltInDateFormat(long id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
         (id >= 50 && id <= 58);
}

// Gives the fallback for a missing attribute, for text that does not begin with a number and for
// one too large for long. Characters after the number are ignored.
long ToLong(const XML_Char* s, long fallback) {
  if (!s) return fallback;
  long v = fallback;
  const std::string_view t(s);
  const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
  return res.ec == std::errc() ? v : fallback;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The workbook

XlsxWorkbook::XlsxWorkbook(const std::string& path) : archive_(std::make_shared<XlsxArchive>()) {
  archive_->name = path;
  std::string why;
  std::FILE* f = OpenRegularFile(path, why);
  // An empty why means the system call failed, and errno holds the reason.
  if (!f) throw ImportError("Cannot read " + path + ": " + (why.empty() ? std::string(std::strerror(errno)) : why));
  // libzip reads the file opened here, never one put at its name afterwards.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_filep_create(f, 0, -1, &error);
  // The source owns f only once it exists; until then the file has to be closed here.
  if (!src) std::fclose(f);
  if (src) {
    archive_->zip = zip_open_from_source(src, ZIP_RDONLY, &error);
    // zip_open_from_source takes over the source only when it succeeds, so after a failure it is
    // still ours to free.
    if (!archive_->zip) zip_source_free(src);  // closes f
  }
  // Has to be taken before zip_error_fini clears the error.
  const int code = zip_error_code_zip(&error);
  zip_error_fini(&error);
  if (!archive_->zip) {
    struct Close {
      void operator()(std::FILE* file) const { std::fclose(file); }
    };
    // The first handle is closed by now, so the file is opened again to look at its content. If
    // that fails, the reader gives 0 bytes, and the reason becomes that of a file that is no zip
    // archive.
    const std::unique_ptr<std::FILE, Close> again(OpenRegularFile(path, why));
    RefuseArchive(path, code, [&](char* buf, std::size_t n) {
      return again ? std::fread(buf, 1, n, again.get()) : std::size_t{0};
    });
  }
  Load();
}

XlsxWorkbook::XlsxWorkbook(std::string bytes, const std::string& name, const XlsxLimits& limits)
    : archive_(std::make_shared<XlsxArchive>()) {
  archive_->name = name;
  archive_->limits = limits;
  // Moved into the archive before the source is made, because the source keeps the address of the
  // bytes; the 0 below tells libzip not to free them.
  archive_->bytes = std::move(bytes);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(archive_->bytes.data(), archive_->bytes.size(), 0, &error);
  if (src) {
    archive_->zip = zip_open_from_source(src, ZIP_RDONLY, &error);
    if (!archive_->zip) zip_source_free(src);
  }
  const int code = zip_error_code_zip(&error);
  zip_error_fini(&error);
  if (!archive_->zip) {
    std::size_t at = 0;
    const std::string& held = archive_->bytes;
    RefuseArchive(name, code, [&](char* buf, std::size_t n) {
      // At the end of the buffer this becomes 0, the end mark that stops the search in
      // NoArchiveReason.
      const std::size_t got = std::min(n, held.size() - at);
      std::memcpy(buf, held.data() + at, got);
      at += got;
      return got;
    });
  }
  Load();
}

XlsxWorkbook::~XlsxWorkbook() = default;

// Each step needs the one before: the package relationships name the workbook part, the workbook
// gives sheet names with relationship ids, and its own relationships turn the ids into paths.
// Requires an open zip.
void XlsxWorkbook::Load() {
  XlsxArchive& a = *archive_;
  // The workbook part is named by the package relationships; nearly always xl/workbook.xml.
  std::string workbook = "xl/workbook.xml";
  {
    XmlHandlers h;
    h.start = [&](std::string_view n, const XML_Char** atts) {
      if (n != "Relationship") return;
      const XML_Char* type = Attribute(atts, "Type");
      const XML_Char* target = Attribute(atts, "Target");
      // Only the end of the type is compared, as the strict and the transitional form of the
      // standard put different prefixes before it.
      if (type && target && std::string_view(type).ends_with("/officeDocument")) workbook = ResolveTarget("", target);
    };
    ParsePart(a, "_rels/.rels", h, false);
  }
  // Also catches an ordinary zip archive: without package relationships the default path stands,
  // and it is not found.
  if (zip_name_locate(a.zip, workbook.c_str(), ZIP_FL_NOCASE) < 0)
    throw ImportError(a.name + " is no workbook: it holds no " + workbook);

  // Kept apart until the relationships are read, and in a vector so that the order of the sheets
  // is preserved.
  std::vector<std::pair<std::string, std::string>> sheetIds;  // name, relationship id
  {
    XmlHandlers h;
    h.start = [&](std::string_view n, const XML_Char** atts) {
      if (n == "sheet") {
        const XML_Char* name = Attribute(atts, "name");
        const XML_Char* id = Attribute(atts, "id");
        if (name && id) sheetIds.emplace_back(name, id);
      } else if (n == "workbookPr") {
        const XML_Char* d = Attribute(atts, "date1904");
        // Without the attribute the 1900 system applies. Both spellings of an XML boolean are
        // accepted.
        a.date1904 = d && (std::string_view(d) == "1" || std::string_view(d) == "true");
      }
    };
    ParsePart(a, workbook, h, true);
  }
  const auto rels = ReadRelationships(a, workbook, true);
  std::string sharedPart, stylesPart;
  {
    // The same relationships are read a second time, now by type: ReadRelationships keeps only ids
    // and targets, while these two parts are recognised by their type.
    XmlHandlers h;
    h.start = [&](std::string_view n, const XML_Char** atts) {
      if (n != "Relationship") return;
      const XML_Char* type = Attribute(atts, "Type");
      const XML_Char* target = Attribute(atts, "Target");
      if (!type || !target) return;
      const std::string_view t(type);
      if (t.ends_with("/sharedStrings")) sharedPart = ResolveTarget(FolderOf(workbook), target);
      if (t.ends_with("/styles")) stylesPart = ResolveTarget(FolderOf(workbook), target);
    };
    ParsePart(a, RelsOf(workbook), h, true);
  }
  for (const auto& [name, id] : sheetIds) {
    const auto it = rels.find(id);
    if (it == rels.end()) a.Damaged("sheet " + name + " has no part");
    // The state of a sheet is not looked at, so hidden sheets are listed like the others.
    a.sheets.push_back({name, it->second});
  }
  if (a.sheets.empty()) a.Damaged("it lists no sheet");

  if (!sharedPart.empty()) {
    // Rich text is a list of runs whose texts join; phonetic runs (rPh) are no text.
    std::string current;
    // A phonetic run holds t elements of its own, so text counts only inside a t and outside any
    // rPh.
    int inT = 0, inPhonetic = 0;
    std::size_t bytes = 0;
    const XlsxLimits& limit = a.limits;
    // A limit passed is said once the part is read: an exception may not cross expat.
    std::string refusal;
    XmlHandlers h;
    h.start = [&](std::string_view n, const XML_Char**) {
      if (n == "si") current.clear();
      if (n == "rPh") ++inPhonetic;
      if (n == "t") ++inT;
    };
    h.end = [&](std::string_view n) {
      if (n == "si" && refusal.empty()) {
        bytes += current.size();
        // Tested before the string is added: a table with exactly the permitted number passes, and
        // the next string is refused.
        if (a.sharedStrings.size() >= limit.sharedStrings) {
          refusal = a.name + " holds more than " + std::to_string(limit.sharedStrings) +
                    " shared strings, the most the program reads from a workbook";
        } else if (bytes > limit.sharedBytes) {
          refusal = a.name + " holds more than " + std::to_string(limit.sharedBytes >> 20) +
                    " MB of shared strings, the most the program reads from a workbook";
        } else {
          // An empty string is added too; leaving it out would shift the index of all that follow.
          a.sharedStrings.push_back(current);
        }
        // Gives back the memory at once; the rest of the part is still parsed, but its texts are
        // dropped.
        if (!refusal.empty()) a.sharedStrings = {};
      }
      if (n == "rPh") --inPhonetic;
      if (n == "t") --inT;
    };
    h.text = [&](std::string_view s) {
      if (inT == 0 || inPhonetic > 0 || !refusal.empty()) return;
      // expat may deliver one text in several pieces, so the limit is tested on the sum, before
      // the piece is added.
      if (current.size() + s.size() > limit.cellBytes) {
        refusal = a.name + ": a shared string longer than " + std::to_string(limit.cellBytes >> 20) +
                  " MB; the program reads cells up to " + std::to_string(limit.cellBytes >> 20) + " MB";
        current.clear();
        return;
      }
      current += s;
    };
    // A workbook without this part is accepted; only a cell that names a shared string then fails,
    // in EndElement.
    ParsePart(a, sharedPart, h, false);
    if (!refusal.empty()) throw ImportError(refusal);
  }
  if (!stylesPart.empty()) {
    // Filled from the numFmt elements, which the styles part lists before cellXfs, so a format is
    // known when an xf refers to it.
    std::unordered_map<long, bool> customDate;
    // cellStyleXfs holds xf elements as well. Counting those would shift the indexes that cells
    // use.
    bool inCellXfs = false;
    XmlHandlers h;
    h.start = [&](std::string_view n, const XML_Char** atts) {
      if (n == "numFmt") {
        const XML_Char* code = Attribute(atts, "formatCode");
        customDate[ToLong(Attribute(atts, "numFmtId"), -1)] = code && IsDateFormatCode(code);
      } else if (n == "cellXfs") {
        inCellXfs = true;
      } else if (n == "xf" && inCellXfs) {
        const long id = ToLong(Attribute(atts, "numFmtId"), 0);
        const auto it = customDate.find(id);
        // A format defined in the workbook goes before the built-in meaning of its number. Number
        // 14 without a definition is a date, number 2 is not.
        a.dateStyles.push_back(it != customDate.end() ? it->second : IsBuiltInDateFormat(id));
      }
    };
    h.end = [&](std::string_view n) {
      if (n == "cellXfs") inCellXfs = false;
    };
    ParsePart(a, stylesPart, h, false);
  }
}

std::vector<std::string> XlsxWorkbook::SheetNames() const {
  std::vector<std::string> names;
  for (const auto& s : archive_->sheets) {
    std::string n;
    // The names go out in Windows-1252, while the archive keeps them in UTF-8.
    Utf8ToWindows1252(s.name, n, nullptr);
    names.push_back(n);
  }
  return names;
}

// Expects the name as SheetNames gives it, with the same case. If two names are alike the first is
// found; -1 means none and must be tested before the result is used as an index.
int XlsxWorkbook::FindSheet(const std::string& name) const {
  const auto names = SheetNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// ---------------------------------------------------------------------------------------
// One sheet

namespace {

constexpr long kMaxColumns = 16384;   // XFD, the last column of a sheet
constexpr long kMaxRows = 1048576;

// Days from 1970-01-01 to a civil date and back (H. Hinnant, "chrono-Compatible
// Low-Level Date Algorithms").
void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
  // Moves the start to 0000-03-01. With years that begin in March the leap day is the last day of
  // the year and needs no special case. Day 0 becomes 719468, which leads to era 4, year 369 of
  // it, day 306 and month 10 from March: 1970-01-01.
  z += 719468;
  // An era is 400 years, or 146097 days. The correction for negative values makes the division
  // round down instead of toward zero.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close a year that began in March, so they belong to the next civil year.
  if (m <= 2) ++y;
}

// A date serial number as text: 2019-05-14, 2019-05-14 13:45, 13:45:30 for a time alone.
std::string DateText(double serial, bool date1904) {
  // The empty result tells the caller that this is no date it can show; EndElement then writes the
  // plain number.
  if (!std::isfinite(serial) || serial < 0 || serial > 2958465) return {};  // up to 9999-12-31
  long long days = static_cast<long long>(std::floor(serial));
  long long seconds = std::llround((serial - static_cast<double>(days)) * 86400.0);
  // Rounding to whole seconds can reach a full day: 43599.999999 gives 86400 seconds and becomes
  // day 43600 at midnight rather than 24:00:00.
  if (seconds >= 86400) ++days, seconds -= 86400;
  char buf[40];
  std::string out;
  // Day 0 is a time without a date in the 1900 system, but a real date, 1904-01-01, in the other.
  if (days > 0 || date1904) {
    // The 1900 system counts a 29 February 1900 that never was (serial 60), as Lotus 1-2-3
    // did; serials from 61 on are days since 1899-12-30.
    long long fromEpoch = 0;
    if (date1904) {
      fromEpoch = days - 24107;  // 1904-01-01 is 24107 days before 1970-01-01
    } else if (days == 60) {
      out = "1900-02-29";
    } else {
      // Serial 1 gives -25567, which is 1900-01-01, and serial 61 gives -25508, which is
      // 1900-03-01; the different offsets step over the day that never was.
      fromEpoch = days - (days > 60 ? 25569 : 25568);
    }
    if (out.empty()) {
      long long y;
      unsigned m, d;
      CivilFromDays(fromEpoch, y, m, d);
      std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", y, m, d);
      out = buf;
    }
  }
  // A date at midnight stays a date alone, while a serial of 0 still yields 00:00:00 and not an
  // empty text.
  if (seconds > 0 || out.empty()) {
    const auto h = static_cast<int>(seconds / 3600), mi = static_cast<int>(seconds / 60 % 60),
               s = static_cast<int>(seconds % 60);
    // Seconds are left out only after a date and when they are zero: 43599.5 is 2019-05-14 12:00,
    // but 0.5 is 12:00:00.
    if (s != 0 || out.empty())
      std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, mi, s);
    else
      std::snprintf(buf, sizeof buf, "%02d:%02d", h, mi);
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

// The shortest text that reads back as the same number: what the workbook stores, without
// the 17-digit tails of some writers (49.899999999999999 is 49.9).
std::string NumberText(std::string_view stored) {
  std::string_view t = stored;
  while (!t.empty() && (t.front() == ' ')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ')) t.remove_suffix(1);
  double v = 0;
  const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
  // Text that is not a number from end to end, or is beyond the range of double, is returned
  // exactly as stored, blanks included.
  if (res.ec != std::errc() || res.ptr != t.data() + t.size() || !std::isfinite(v)) return std::string(stored);
  char buf[64];
  const auto out = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, out.ptr);
}

// Turns expat, which pushes events, into a source that is asked for rows: EndElement suspends the
// parser at each row end and Next resumes it. The views that Next hands out point into ready_ and
// hold only until the next call of Next or Rewind.
class XlsxSheetSource : public TableSource {
 public:
  // Shares ownership of the archive, so a source may outlive the XlsxWorkbook that opened it.
  XlsxSheetSource(std::shared_ptr<XlsxArchive> a, std::size_t sheet) : archive_(std::move(a)), sheet_(sheet) {
    Rewind();
  }
  ~XlsxSheetSource() override { Close(); }
  XlsxSheetSource(const XlsxSheetSource&) = delete;
  XlsxSheetSource& operator=(const XlsxSheetSource&) = delete;

  bool Next(std::vector<std::string_view>& cells) override;
  void Rewind() override;
  std::size_t Position() const override { return position_; }
  std::string_view PositionWord() const override { return "row"; }
  // Cells are passed on in the UTF-8 that expat delivers, unlike the sheet name in Description.
  TextEncoding Encoding() const override { return TextEncoding::utf8; }
  // A workbook stores its numbers with a decimal point, whatever the language of the program that
  // wrote it.
  bool DecimalComma() const override { return false; }
  std::string Description() const override {
    std::string n;
    Utf8ToWindows1252(archive_->sheets[sheet_].name, n, nullptr);
    return "sheet \"" + n + "\" of a workbook";
  }
  std::uint64_t BytesRead() const override { return entry_ ? entry_->BytesRead() : 0; }
  std::uint64_t TotalBytes() const override { return entry_ ? entry_->Size() : 0; }

 private:
  void Close() {
    if (parser_) XML_ParserFree(parser_);
    parser_ = nullptr;
    entry_.reset();
  }
  void StartElement(std::string_view n, const XML_Char** atts);
  void EndElement(std::string_view n);
  void Text(std::string_view s) {
    // Takes the value of a cell or its inline text. The text of a formula lies in another element
    // and is thus left out.
    if (!(inValue_ || (inT_ > 0 && inPhonetic_ == 0))) return;
    if (text_.size() + s.size() > archive_->limits.cellBytes) {
      tooLong_ = true;
      // XML_FALSE ends the parse for good. Next then receives an error status and uses tooLong_ to
      // tell this case from a damaged part.
      XML_StopParser(parser_, XML_FALSE);
      return;
    }
    text_ += s;
  }
  void Fail(const std::string& what) {
    // The noted text replaces expat's own message, which would only say that parsing was aborted.
    error_ = what;
    XML_StopParser(parser_, XML_FALSE);
  }

  std::shared_ptr<XlsxArchive> archive_;
  std::size_t sheet_;
  std::unique_ptr<ZipEntry> entry_;
  XML_Parser parser_ = nullptr;
  // suspended_ means expat still holds unread bytes and must be resumed before it takes new ones;
  // finalFed_ means the closing empty block was given; finished_ means that block was worked
  // through as well.
  bool suspended_ = false, finished_ = false, finalFed_ = false;
  std::string error_;
  bool tooLong_ = false;  // a cell beyond the limit: refused, as a record of a text table

  // The row being read and the row ready to hand out.
  std::vector<std::string> row_, ready_;
  // nextRow_ is the lowest number the next row may carry; all three count from 1, as the sheet
  // does.
  long rowNumber_ = 0, nextRow_ = 1, readyRow_ = 0;
  long gap_ = 0;          // empty rows still to hand out before ready_
  bool haveReady_ = false;
  std::size_t position_ = 0;

  // The cell being read.
  bool inSheetData_ = false, inCell_ = false, inValue_ = false;
  int inT_ = 0, inPhonetic_ = 0;
  // Columns count from 0 here. nextColumn_ is the place of a cell that gives no reference, and
  // style_ is an index into dateStyles.
  long column_ = 0, nextColumn_ = 0, style_ = 0;
  std::string type_, text_;
};

// An entry is read only forwards, so going back means opening it anew with a fresh parser. The
// fields of a cell that are not reset here are set at each c element.
void XlsxSheetSource::Rewind() {
  Close();
  const std::string& part = archive_->sheets[sheet_].part;
  entry_ = std::make_unique<ZipEntry>(*archive_, part);
  if (!entry_->Found()) archive_->Damaged("the part " + part + " of sheet " + archive_->sheets[sheet_].name + " is missing");
  parser_ = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(
      parser_,
      [](void* d, const XML_Char* n, const XML_Char** atts) { static_cast<XlsxSheetSource*>(d)->StartElement(LocalName(n), atts); },
      [](void* d, const XML_Char* n) { static_cast<XlsxSheetSource*>(d)->EndElement(LocalName(n)); });
  XML_SetCharacterDataHandler(parser_, [](void* d, const XML_Char* s, int len) {
    static_cast<XlsxSheetSource*>(d)->Text(std::string_view(s, static_cast<std::size_t>(len)));
  });
  suspended_ = finished_ = finalFed_ = haveReady_ = tooLong_ = false;
  error_.clear();
  row_.clear();
  ready_.clear();
  rowNumber_ = 0, nextRow_ = 1, readyRow_ = 0, gap_ = 0, position_ = 0;
  inSheetData_ = inCell_ = inValue_ = false;
  inT_ = inPhonetic_ = 0;
}

void XlsxSheetSource::StartElement(std::string_view n, const XML_Char** atts) {
  if (n == "sheetData") {
    inSheetData_ = true;
  } else if (!inSheetData_) {
    return;
  } else if (n == "row") {
    rowNumber_ = ToLong(Attribute(atts, "r"), nextRow_);
    // A repeated or earlier row would make the gap computed in EndElement negative. After row 5
    // the next may be 6 or higher.
    if (rowNumber_ < nextRow_ || rowNumber_ > kMaxRows) return Fail("row " + std::to_string(rowNumber_) + " is out of order");
    row_.clear();
    nextColumn_ = 0;
  } else if (n == "c") {
    inCell_ = true;
    column_ = nextColumn_;
    if (const XML_Char* ref = Attribute(atts, "r")) {
      long col = 0;
      const char* p = ref;
      // Reads the letters as a number in base 26 with A as 1: AB12 gives 1, then 28, so column_ is
      // 27, and XFD gives 16384. The bound in the loop keeps a long run of letters from
      // overflowing, and the digits of the row are not read.
      for (; *p >= 'A' && *p <= 'Z' && col <= kMaxColumns; ++p) col = col * 26 + (*p - 'A' + 1);
      if (col == 0 || col > kMaxColumns) return Fail(std::string("cell ") + ref + " has no valid column");
      column_ = col - 1;
    }
    nextColumn_ = column_ + 1;
    const XML_Char* t = Attribute(atts, "t");
    // A cell without a type is a number.
    type_ = t ? t : "n";
    style_ = ToLong(Attribute(atts, "s"), 0);
    text_.clear();
  } else if (inCell_ && n == "v") {
    inValue_ = true;
  } else if (inCell_ && n == "t") {
    ++inT_;
  } else if (inCell_ && n == "rPh") {
    ++inPhonetic_;
  }
}

void XlsxSheetSource::EndElement(std::string_view n) {
  if (!inSheetData_) return;
  if (n == "sheetData") {
    inSheetData_ = false;
  } else if (n == "v") {
    inValue_ = false;
  } else if (n == "t") {
    // A t outside a cell is not counted when it opens, so its end must not take the count below
    // zero.
    if (inT_ > 0) --inT_;
  } else if (n == "rPh") {
    if (inPhonetic_ > 0) --inPhonetic_;
  } else if (n == "c" && inCell_) {
    inCell_ = false;
    std::string value;
    if (type_ == "s") {
      long i = -1;
      const auto res = std::from_chars(text_.data(), text_.data() + text_.size(), i);
      // The index comes from the file and is tested before use; an empty or negative one is
      // refused as well.
      if (res.ec != std::errc() || i < 0 || static_cast<std::size_t>(i) >= archive_->sharedStrings.size())
        return Fail("a cell names shared string " + text_ + ", which the workbook lacks");
      value = archive_->sharedStrings[static_cast<std::size_t>(i)];
    } else if (type_ == "b") {
      value = text_ == "1" ? "TRUE" : text_ == "0" ? "FALSE" : text_;
    } else if (type_ == "n" && !text_.empty()) {
      // A style number outside the table counts as no date, so a workbook without styles gives
      // plain numbers.
      const bool date = style_ >= 0 && static_cast<std::size_t>(style_) < archive_->dateStyles.size() &&
                        archive_->dateStyles[static_cast<std::size_t>(style_)];
      double serial = 0;
      const auto res = std::from_chars(text_.data(), text_.data() + text_.size(), serial);
      std::string date_text;
      if (date && res.ec == std::errc()) date_text = DateText(serial, archive_->date1904);
      value = !date_text.empty() ? date_text : NumberText(text_);
    } else {
      value = text_;  // inline strings, formula strings, errors, ISO dates
    }
    // Columns the row leaves out become empty cells: with only A and D given, the row has four
    // cells. The row ends at its last cell, so rows differ in length, and of two cells in one
    // column the later stands.
    if (row_.size() <= static_cast<std::size_t>(column_)) row_.resize(static_cast<std::size_t>(column_) + 1);
    row_[static_cast<std::size_t>(column_)] = std::move(value);
  } else if (n == "row") {
    // Rows the sheet leaves out are empty rows.
    gap_ = rowNumber_ - nextRow_;
    nextRow_ = rowNumber_ + 1;
    // The swap lets the strings of the previous row be used again; row_ is cleared when the next
    // row begins.
    ready_.swap(row_);
    readyRow_ = rowNumber_;
    haveReady_ = true;
    // XML_TRUE allows the parse to be resumed. Without the stop, expat would run through the rest
    // of its block and later rows would replace ready_ before Next hands it out.
    XML_StopParser(parser_, XML_TRUE);
  }
}

bool XlsxSheetSource::Next(std::vector<std::string_view>& cells) {
  cells.clear();
  while (!haveReady_ && !finished_) {
    XML_Status status;
    // A block often holds many rows. The rest of it has to be worked off before a new one is read,
    // since expat accepts no input while suspended.
    if (suspended_) {
      status = XML_ResumeParser(parser_);
    } else {
      void* buf = XML_GetBuffer(parser_, 1 << 16);
      if (!buf) archive_->Damaged("out of memory");
      const std::size_t got = entry_->Read(static_cast<char*>(buf), 1 << 16);
      finalFed_ = got == 0;
      status = XML_ParseBuffer(parser_, static_cast<int>(got), finalFed_);
    }
    // Tested before the general case, because a cell that is too long also ends in an error status
    // but is no damage to the workbook.
    if (status == XML_STATUS_ERROR && tooLong_) {
      const std::size_t mb = archive_->limits.cellBytes >> 20;
      throw ImportError(archive_->name + ", row " + std::to_string(rowNumber_) + ": a cell longer than " +
                        std::to_string(mb) + " MB; the program reads cells up to " + std::to_string(mb) + " MB");
    }
    if (status == XML_STATUS_ERROR) {
      const std::string where = archive_->sheets[sheet_].part + ", line " + std::to_string(XML_GetCurrentLineNumber(parser_));
      archive_->Damaged(where + ": " + (error_.empty() ? std::string(XML_ErrorString(XML_GetErrorCode(parser_))) : error_));
    }
    suspended_ = status == XML_STATUS_SUSPENDED;
    // The last row can suspend the parser even in the final block; finalFed_ remains set, so the
    // resumed call that ends with OK still finishes the sheet.
    if (status == XML_STATUS_OK && finalFed_) finished_ = true;
  }
  if (gap_ > 0) {
    --gap_;
    // With row 9 ready after row 5, gap_ is 3, and the empty rows get the positions 6, 7 and 8.
    // haveReady_ stays set meanwhile, so nothing is parsed until row 9 has been handed out.
    position_ = static_cast<std::size_t>(readyRow_ - gap_ - 1);
    cells.emplace_back();
    return true;  // an empty row
  }
  if (!haveReady_) return false;
  haveReady_ = false;
  position_ = static_cast<std::size_t>(readyRow_);
  for (const std::string& s : ready_) cells.emplace_back(s);
  // A row element without cells looks like a left-out row: one empty cell, never an empty list.
  if (cells.empty()) cells.emplace_back();
  return true;
}

}  // namespace

// Each call gives an independent source that starts at the first row. Sources of one workbook read
// through the same zip handle, which libzip does not allow several threads to use at once.
std::unique_ptr<TableSource> XlsxWorkbook::OpenSheet(std::size_t i) const {
  if (i >= archive_->sheets.size()) throw ImportError(archive_->name + " has no sheet " + std::to_string(i + 1));
  return std::make_unique<XlsxSheetSource>(archive_, i);
}

}  // namespace geo
