#pragma once
// A table from outside read record by record: a CSV or TSV text file or one sheet of a
// workbook. The import reads a table twice (once to see what its columns hold, once to
// write the chosen columns), so a source can start again from its first record; it never
// holds more than the record being read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/io.h"
#include "import/encoding.h"

namespace geo {

// A table that cannot be read: the message says why, in words for the user.
class ImportError : public IoError {
 public:
  using IoError::IoError;
};

class TableSource {
 public:
  virtual ~TableSource() = default;
  // The next record's cells, valid until the next call; false after the last record.
  virtual bool Next(std::vector<std::string_view>& cells) = 0;
  // Back to the first record.
  virtual void Rewind() = 0;
  // Line (text files) or row (sheets) where the last record read begins, 1-based.
  virtual std::size_t Position() const = 0;
  // "line" or "row": what Position counts.
  virtual std::string_view PositionWord() const = 0;
  // The encoding of the cells' bytes. A text table larger than the piece read on opening
  // is known to be UTF-8 only once every byte has been read: until the end of the first
  // whole pass this is the encoding of the bytes seen so far, and it may then change
  // from UTF-8 to Windows-1252 (AnalyseTable reads such a table again when it does).
  virtual TextEncoding Encoding() const = 0;
  // True when a value may be written with a decimal comma (12,5).
  virtual bool DecimalComma() const = 0;
  // How the table was read, for the header check ("comma-separated text, UTF-8").
  virtual std::string Description() const = 0;
  // How far the reading has got, for a progress report: the bytes read since the first
  // record, and the bytes of the whole table (0 when unknown).
  virtual std::uint64_t BytesRead() const { return 0; }
  virtual std::uint64_t TotalBytes() const { return 0; }
};

// The bytes of a file or of a text in memory, read piece by piece.
class ByteInput {
 public:
  virtual ~ByteInput() = default;
  // Up to n bytes into buf; 0 at the end. Raises ImportError on a read failure.
  virtual std::size_t Read(char* buf, std::size_t n) = 0;
  virtual void Rewind() = 0;
  // The size of the whole input in bytes (0 when unknown).
  virtual std::uint64_t Size() const = 0;
};

// A file, opened at once; ImportError when it cannot be opened.
std::unique_ptr<ByteInput> OpenFileInput(const std::string& path);
// Bytes held in memory (tests, fuzzing).
std::unique_ptr<ByteInput> MemoryInput(std::string bytes);

}  // namespace geo
