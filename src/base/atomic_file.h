#pragma once
// A file written whole or not at all. The text goes to a temporary file in the same
// folder; only when every byte of it has reached the disk (written, flushed with fsync,
// closed without error) does it take the file's name, in one rename. A write that fails
// (a full disk, a folder that cannot be written, a quota) leaves the file as it was and
// removes the temporary, and the error names the file and the reason. The new version
// keeps the permissions of the file it replaces; a symbolic link standing at the file's
// name is replaced by the file, not written through.
#include <string>
#include <string_view>

namespace geo {

class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  // Starts a new version of path (see Open).
  explicit AtomicFileWriter(const std::string& path) { Open(path); }
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  // A version not committed is abandoned: its temporary is removed, the file untouched.
  ~AtomicFileWriter();

  // Starts a new version of path: creates its temporary (an earlier version still open
  // is abandoned). Raises IoError ("Cannot create PATH: reason") when it cannot.
  void Open(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

  // Appends text (no line end); appends text and CR LF. The text is gathered in a buffer
  // and written in large blocks, so a million short rows cost a few hundred writes.
  // Raises IoError ("Cannot write PATH: reason") when a block cannot be written; the
  // version is then abandoned.
  void Write(std::string_view text) {
    if (fd_ < 0 || buffer_.size() + text.size() > kBufferSize) Spill(text);
    else buffer_.append(text);
  }
  void WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
  }
  AtomicFileWriter& operator<<(std::string_view text) {
    Write(text);
    return *this;
  }
  AtomicFileWriter& operator<<(char c) {
    Write(std::string_view(&c, 1));
    return *this;
  }

  // Writes what is left, forces it to the disk, closes the temporary and gives it the
  // file's name. Raises IoError when any of that fails: the file is then as it was
  // before Open and the temporary is gone.
  void Commit();
  // Commit in two steps, for files that belong together (a figure and its notes): Prepare
  // writes what is left, forces it to the disk and closes the temporary, which keeps its
  // own name; Publish gives it the file's name. A write that fails in Prepare leaves
  // every file as it was; so the new versions take their names only once all of them
  // are whole. Each raises IoError as Commit does; Publish without Prepare is refused.
  void Prepare();
  void Publish();
  bool Prepared() const { return prepared_; }
  // Gives the version up: the temporary is removed, the file untouched.
  void Abandon();

 private:
  static constexpr std::size_t kBufferSize = std::size_t{1} << 16;

  void Spill(std::string_view text);
  void WriteAll(const char* data, std::size_t size);
  [[noreturn]] void Fail(const char* what, int err);

  std::string path_;
  std::string temporary_;
  std::string buffer_;
  int fd_ = -1;
  bool prepared_ = false;  // closed whole; the temporary waits for Publish
};

}  // namespace geo
