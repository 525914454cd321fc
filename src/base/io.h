#pragma once
// File access shared by every module: the one input-output error type, line reading
// with any line end, CR LF writing, and file names found whatever their letter case.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/atomic_file.h"

namespace geo {

// An input-output failure of a command; caught at the command's edge and shown.
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The longest line a text file of the program may hold. No data row, header or setting
// comes near it (61 cells of a few characters); a file with a longer line is no data file
// (a binary file, or a device that never ends a line) and is refused before it can fill
// the memory.
inline constexpr std::size_t kMaxLineLength = std::size_t{64} << 20;  // 64 MiB

// Why the program does not read path as a file, to follow "Cannot read PATH: ": "it is a
// folder", or "it is a pipe (a device, a socket), not a regular file"; empty when path
// names a regular file, or nothing at all (each reader tells a missing file in its own
// words). A device may never end (/dev/zero) and a pipe may never answer (one with no
// writer blocks whoever opens it), so every reader asks this before it opens a file.
std::string NotAFileReason(const std::string& path);

// Opens path for reading ("rb") when it names a regular file. Otherwise nullptr, with
// why holding NotAFileReason's text; why is empty when the file could not be opened
// (errno tells why). The open never waits: a pipe put at the name after the question is
// still refused.
std::FILE* OpenRegularFile(const std::string& path, std::string& why);

// The bytes of a regular file. Raises IoError ("Cannot read PATH: reason") when path
// names nothing or no regular file (NotAFileReason), when the file holds more than
// maxBytes, or when it cannot be read; no more than maxBytes and one byte are read.
std::string ReadFileBytes(const std::string& path, std::size_t maxBytes = static_cast<std::size_t>(-1));

// True when path is a regular file that holds exactly bytes; a longer file is read no
// further than one byte past them.
bool FileHolds(const std::string& path, std::string_view bytes);

// Reads single-byte text line by line; a line ends at CR LF, LF or CR. A UTF-8
// byte-order mark at the start of the text (a spreadsheet or editor saving as UTF-8 puts
// one there) is no part of the first line and is skipped.
class LineReader {
 public:
  // Reads the whole file; false (and no error) when it cannot be opened for reading, or
  // when it is no text file the program can read: not a regular file (a device such as
  // /dev/zero, a pipe), or a file with a line longer than kMaxLineLength. Refused()
  // tells the second case from the first. Reading stops as soon as such a line shows, so
  // the memory used stays within about kMaxLineLength.
  bool Open(const std::string& path);
  // Opens the file to be read a piece at a time (16 MiB, or the longest line), so that
  // the text of a file of a million samples is never held whole beside its samples: the
  // whole-data reading opens its data files so. False, as Open, when the file cannot be
  // opened or is no regular file (Refused); a line of any length is read. The view of
  // ReadLineView then holds until the next read; a failure to read raises IoError.
  static constexpr std::size_t kStreamPiece = std::size_t{16} << 20;
  bool OpenStream(const std::string& path, std::size_t piece = kStreamPiece);
  // The last Open found the file but refused it: not a regular file, or a line too long.
  bool Refused() const { return refused_; }
  // Reads from text held in memory.
  void OpenText(std::string text);
  // Next line without its line end. False when nothing is left to read.
  bool ReadLine(std::string& line);
  // The same without a copy: a view into the text read, valid until the next Open or
  // OpenText (the data reader takes a million rows this way).
  bool ReadLineView(std::string_view& line);
  // True when the last read reached the end of the text (no line end followed it, or
  // nothing at all followed it).
  bool AtEnd() const { return stream_ ? eof_ && pos_ >= end_ : pos_ >= text_.size(); }
  // How far the reading has got, in bytes of the text: a loader's progress.
  std::size_t Offset() const { return stream_ ? base_ + pos_ : pos_; }
  std::size_t Size() const { return stream_ ? streamSize_ : text_.size(); }

 private:
  // Starts reading text_ from its beginning, after a byte-order mark.
  void Start();
  // Streaming: moves the unread bytes to the front of text_ and reads more after them;
  // false at the end of the file.
  bool Refill();
  bool ReadStreamLine(std::string_view& line);

  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::string text_;
  std::size_t pos_ = 0;
  bool refused_ = false;
  // Streaming: the file, the bytes of text_ read from it (end_), the file offset of
  // text_'s first byte (base_), the file's size and whether its end was read.
  std::unique_ptr<std::FILE, Closer> stream_;
  std::string streamPath_;
  std::size_t end_ = 0;
  std::size_t base_ = 0;
  std::size_t streamSize_ = 0;
  bool eof_ = false;
};

// Writes single-byte text; every line ends in CR LF. Failures raise IoError.
class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter();
  // Creates (or empties) the file; raises IoError when it cannot.
  void Create(const std::string& path);
  // Opens for appending; raises IoError when it cannot.
  void Append(const std::string& path);
  // Starts a new version of a file the user may already have, written whole or not at
  // all (AtomicFileWriter): the text goes to a temporary file beside it and takes the
  // file's name at Close. A version that is not closed, or whose Close fails, is given
  // up and the file stays as it was. Raises IoError ("Cannot create PATH: reason") when
  // the temporary cannot be made or a folder stands at the file's name.
  void Replace(const std::string& path);
  bool IsOpen() const { return file_ != nullptr || whole_.IsOpen(); }
  void Write(std::string_view text);      // no line end
  void WriteLine(std::string_view text);  // text, then CR LF
  void Close();                           // raises IoError if the data could not be written
  const std::string& Path() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  AtomicFileWriter whole_;  // the version started by Replace
  std::string path_;
};

// The folder with its separator: "/" added unless it ends with one; an empty folder (the
// current one) stays empty. The folders of the program are kept this way.
std::string WithSeparator(std::string folder);

// A file name within a folder: the folder with its separator, then the name.
std::string JoinPath(const std::string& folder, const std::string& name);

// The folder of a path with its final "/" ("DAT/OXY.TXT" gives "DAT/", "/a.txt" gives
// "/"); empty when the path names no folder.
std::string FolderOf(const std::string& path);

// The last part of a path, after its last "/" ("DAT/OXY.TXT" gives "OXY.TXT").
std::string BaseName(const std::string& path);

// JoinPath (folder, name), where name is matched to an existing entry of folder whatever
// its letter case (the environment file stores names upper-cased); when no entry
// matches, JoinPath (folder, name) as given. A name that begins with "/" is a path from
// the root, matched in the same way and not joined to the folder.
std::string ResolveFileName(const std::string& folder, const std::string& name);

}  // namespace geo
