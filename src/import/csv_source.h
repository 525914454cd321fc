#pragma once
// CSV, TSV and plain text tables as spreadsheets and databases write them:
// - the separator is a comma, a semicolon or a TAB, whichever gives the steadiest count
//   of cells a record (counted outside quotes) over the first records;
// - a cell in double quotes may hold separators, doubled quotes and line breaks; a line
//   break inside a cell becomes a blank;
// - records end in CR LF, LF or a bare CR, mixed as they come;
// - the text is UTF-8 (a byte-order mark is skipped) when every byte is valid UTF-8,
//   else Windows-1252; opening reads only the first piece of the input, and the rest is
//   checked while the first whole pass reads it, so that an import reads its table twice
//   and not three times;
// - with a semicolon or a TAB as separator, a value may have a decimal comma.
#include <memory>
#include <string>

#include "import/table_source.h"

namespace geo {

class CsvSource : public TableSource {
 public:
  // Reads the first piece of the input (1 MB) to check it and choose the separator and
  // the encoding; the encoding is final at once when that piece is the whole input or
  // holds bytes that are no UTF-8, else at the end of the first whole pass (see
  // TableSource::Encoding). Raises ImportError for an empty or binary input. name is the
  // file's name for messages.
  CsvSource(std::unique_ptr<ByteInput> input, std::string name);

  bool Next(std::vector<std::string_view>& cells) override;
  void Rewind() override;
  std::size_t Position() const override { return recordLine_; }
  std::string_view PositionWord() const override { return "line"; }
  TextEncoding Encoding() const override { return encoding_; }
  bool DecimalComma() const override { return separator_ != ','; }
  std::string Description() const override;
  std::uint64_t BytesRead() const override { return bytesRead_; }
  std::uint64_t TotalBytes() const override { return input_->Size(); }

  char Separator() const { return separator_; }
  bool HadByteOrderMark() const { return bom_; }

 private:
  struct Span {
    bool unquoted;  // in the read buffer; otherwise in quoted_
    std::size_t offset, length;
  };
  enum class Parse { record, needMore, end };
  Parse ParseRecord();
  void Probe();
  void Refill();
  // Refuses the table for the NUL byte at nul, in the bytes not yet parsed.
  [[noreturn]] void RefuseNul(const char* nul) const;

  std::unique_ptr<ByteInput> input_;
  std::string name_;
  char separator_ = ',';
  TextEncoding encoding_ = TextEncoding::windows1252;
  bool bom_ = false;
  bool encodingFinal_ = false;
  Utf8Check passCheck_;              // the bytes of the pass under way, until the encoding is final
  std::uint64_t bytesRead_ = 0;      // in the pass under way

  std::string buffer_;
  std::size_t begin_ = 0, end_ = 0;  // bytes not yet parsed
  bool eof_ = false;
  bool atStart_ = true;              // the byte-order mark is still to be skipped
  std::string quoted_;               // the unquoted text of quoted cells of this record
  std::vector<Span> spans_;
  std::size_t line_ = 1;             // line of the next byte to parse
  std::size_t recordLine_ = 0;
};

}  // namespace geo
