#include "base/io.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/text_utils.h"

namespace geo {

namespace {

std::string ErrorText(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

// The reason of NotAFileReason for what stat found at a path.
std::string ReasonOfMode(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a pipe, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  return "it is not a regular file";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Regular files

std::string NotAFileReason(const std::string& path) {
  struct stat st {};
  // A name that cannot be looked at (missing, or a folder on the way that may not be
  // read) is left to the open, which tells why.
  if (::stat(path.c_str(), &st) != 0) return {};
  return ReasonOfMode(st.st_mode);
}

std::FILE* OpenRegularFile(const std::string& path, std::string& why) {
  why = NotAFileReason(path);
  if (!why.empty()) return nullptr;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  const bool stated = ::fstat(fd, &st) == 0;
  if (!stated || !S_ISREG(st.st_mode)) {
    const int err = errno;
    why = stated ? ReasonOfMode(st.st_mode) : std::string();
    ::close(fd);
    errno = err;
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    const int err = errno;
    ::close(fd);
    errno = err;
  }
  return f;
}

std::string ReadFileBytes(const std::string& path, std::size_t maxBytes) {
  std::string why;
  std::FILE* f = OpenRegularFile(path, why);
  if (!f) throw IoError(why.empty() ? ErrorText("Cannot read", path, errno) : "Cannot read " + path + ": " + why);
  std::string bytes;
  char chunk[1 << 16];
  bool over = false;
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, f);
    if (got > maxBytes - bytes.size()) {
      over = true;
      break;
    }
    bytes.append(chunk, got);
    if (got < sizeof chunk) break;
  }
  const bool failed = std::ferror(f) != 0;
  const int err = errno;
  std::fclose(f);
  if (over) throw IoError("Cannot read " + path + ": it holds more than " + std::to_string(maxBytes) + " bytes");
  if (failed) throw IoError(ErrorText("Cannot read", path, err));
  return bytes;
}

bool FileHolds(const std::string& path, std::string_view bytes) {
  try {
    return ReadFileBytes(path, bytes.size()) == bytes;
  } catch (const IoError&) {
    return false;
  }
}

// ---------------------------------------------------------------------------------------
// LineReader

namespace {

constexpr std::size_t kReadBlock = std::size_t{1} << 16;
static_assert(kReadBlock < kMaxLineLength, "a line within one block is never too long");

// run: the bytes since the last line end, carried from one block of a file to the next;
// false once they exceed kMaxLineLength. Lines wholly inside a block are shorter than
// the block, so only a line that runs over the edge of a block needs counting.
bool LinesWithin(const char* block, std::size_t size, std::size_t& run) {
  const char* end = block + size;
  const void* lf = std::memchr(block, '\n', size);
  const char* first = lf ? static_cast<const char*>(lf) : end;
  if (const void* cr = std::memchr(block, '\r', static_cast<std::size_t>(first - block)))
    first = static_cast<const char*>(cr);
  if (first == end) {
    run += size;
    return run <= kMaxLineLength;
  }
  if (run + static_cast<std::size_t>(first - block) > kMaxLineLength) return false;
  const char* last = end - 1;
  while (*last != '\n' && *last != '\r') --last;
  run = static_cast<std::size_t>(end - last - 1);
  return run <= kMaxLineLength;
}

}  // namespace

bool LineReader::Open(const std::string& path) {
  stream_.reset();
  text_.clear();
  pos_ = 0;
  refused_ = false;
  // A folder opens on some systems but never reads: it is a file that cannot be opened.
  // A device or a pipe may never end (/dev/zero) or never answer (a pipe with no writer):
  // it is refused before it is opened.
  std::string why;
  std::FILE* f = OpenRegularFile(path, why);
  if (!f) {
    std::error_code ec;
    refused_ = !why.empty() && !std::filesystem::is_directory(path, ec);
    return false;
  }
  // The whole file is read in one go: data sets of a million rows are then split in
  // memory without a system call per line.
  char chunk[kReadBlock];
  std::size_t run = 0;
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, f);
    if (got > 0 && !LinesWithin(chunk, got, run)) {
      refused_ = true;
      break;
    }
    text_.append(chunk, got);
    if (got < sizeof chunk) break;
  }
  const bool failed = std::ferror(f) != 0;
  const int err = errno;
  std::fclose(f);
  if (refused_) {
    std::string().swap(text_);
    return false;
  }
  if (failed) {
    text_.clear();
    throw IoError(ErrorText("Cannot read", path, err));
  }
  Start();
  return true;
}

void LineReader::OpenText(std::string text) {
  stream_.reset();
  // Swapped, not moved: a move of a short text into text_ would keep text_'s storage,
  // and OpenText({}) is how a loader gives back the text of a file it has read.
  text_.swap(text);
  refused_ = false;
  Start();
}

bool LineReader::OpenStream(const std::string& path, std::size_t piece) {
  stream_.reset();
  std::string().swap(text_);
  pos_ = end_ = base_ = streamSize_ = 0;
  eof_ = false;
  refused_ = false;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) return false;
  if (!std::filesystem::is_regular_file(status)) {
    refused_ = true;
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  stream_.reset(f);
  streamPath_ = path;
  streamSize_ = static_cast<std::size_t>(std::filesystem::file_size(path, ec));
  if (ec) streamSize_ = 0;
  text_.resize(std::max<std::size_t>(piece, 1));
  Refill();
  // A UTF-8 byte-order mark is no part of the first line.
  while (end_ < 3 && !eof_ && Refill()) {
  }
  if (std::string_view(text_.data(), end_).substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
  return true;
}

bool LineReader::Refill() {
  if (eof_) return false;
  // The unread bytes go to the front; a piece holding only part of one line grows.
  if (pos_ > 0) {
    std::memmove(text_.data(), text_.data() + pos_, end_ - pos_);
    base_ += pos_;
    end_ -= pos_;
    pos_ = 0;
  }
  if (end_ == text_.size()) text_.resize(2 * text_.size());
  const std::size_t wanted = text_.size() - end_;
  const std::size_t got = std::fread(text_.data() + end_, 1, wanted, stream_.get());
  end_ += got;
  if (got < wanted) {
    if (std::ferror(stream_.get())) throw IoError(ErrorText("Cannot read", streamPath_, errno));
    eof_ = true;
  }
  return got > 0;
}

bool LineReader::ReadStreamLine(std::string_view& line) {
  std::size_t searched = pos_;
  for (;;) {
    const char* begin = text_.data() + pos_;
    const char* from = text_.data() + searched;
    const char* end = text_.data() + end_;
    const void* lf = std::memchr(from, '\n', static_cast<std::size_t>(end - from));
    const char* p = lf ? static_cast<const char*>(lf) : end;
    const void* cr = std::memchr(from, '\r', static_cast<std::size_t>(p - from));
    if (cr) p = static_cast<const char*>(cr);
    // A CR at the end of the piece may be the first half of a CR LF.
    if (p < end && !(*p == '\r' && p + 1 == end && !eof_)) {
      line = std::string_view(begin, static_cast<std::size_t>(p - begin));
      pos_ = static_cast<std::size_t>(p - text_.data()) + (*p == '\r' && p + 1 < end && p[1] == '\n' ? 2 : 1);
      return true;
    }
    if (eof_) {
      if (pos_ >= end_) {
        line = {};
        return false;
      }
      line = std::string_view(begin, static_cast<std::size_t>(end - begin));
      pos_ = end_;
      return true;
    }
    // No line end yet (or a CR last): read on, and search again from where this search
    // stopped, the CR included, once the line's first bytes stand at the front.
    const std::size_t done = static_cast<std::size_t>(p - begin);
    Refill();
    searched = pos_ + done;
  }
}

void LineReader::Start() {
  pos_ = text_.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
}

bool LineReader::ReadLine(std::string& line) {
  std::string_view view;
  const bool read = ReadLineView(view);
  line.assign(view);
  return read;
}

bool LineReader::ReadLineView(std::string_view& line) {
  if (stream_) return ReadStreamLine(line);
  const std::size_t size = text_.size();
  if (pos_ >= size) {
    line = {};
    return false;
  }
  const char* begin = text_.data() + pos_;
  const char* end = text_.data() + size;
  // The first CR or LF, found with two fast byte searches rather than a loop.
  const void* lf = std::memchr(begin, '\n', static_cast<std::size_t>(end - begin));
  const char* p = lf ? static_cast<const char*>(lf) : end;
  const void* cr = std::memchr(begin, '\r', static_cast<std::size_t>(p - begin));
  if (cr) p = static_cast<const char*>(cr);
  line = std::string_view(begin, static_cast<std::size_t>(p - begin));
  if (p == end) {
    pos_ = size;
  } else if (*p == '\r' && p + 1 < end && p[1] == '\n') {
    pos_ = static_cast<std::size_t>(p - text_.data()) + 2;
  } else {
    pos_ = static_cast<std::size_t>(p - text_.data()) + 1;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// TextWriter

TextWriter::~TextWriter() {
  if (file_) std::fclose(file_);
}

void TextWriter::Create(const std::string& path) {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  whole_.Abandon();
  path_ = path;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) throw IoError(ErrorText("Cannot create", path, errno));
}

void TextWriter::Append(const std::string& path) {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  whole_.Abandon();
  path_ = path;
  file_ = std::fopen(path.c_str(), "ab");
  if (!file_) throw IoError(ErrorText("Cannot open", path, errno));
}

void TextWriter::Replace(const std::string& path) {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  path_ = path;
  // A folder standing at the name would refuse the rename only once every byte has been
  // written: it is told at once instead.
  std::error_code ec;
  if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec)))
    throw IoError(ErrorText("Cannot create", path, EISDIR));
  whole_.Open(path);
}

void TextWriter::Write(std::string_view text) {
  if (whole_.IsOpen()) {
    whole_.Write(text);
    return;
  }
  if (!file_) throw IoError("Cannot write " + path_ + ": file not open");
  if (text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
    throw IoError(ErrorText("Cannot write", path_, errno));
  }
}

void TextWriter::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void TextWriter::Close() {
  if (whole_.IsOpen()) {
    whole_.Commit();
    return;
  }
  if (!file_) return;
  const bool failed = std::ferror(file_) != 0;
  const int closed = std::fclose(file_);
  const int err = errno;
  file_ = nullptr;
  if (failed || closed != 0) throw IoError(ErrorText("Cannot write", path_, err));
}

// ---------------------------------------------------------------------------------------
// File names

namespace {

// The entry of folder whose name equals part without regard to a-z letter case; the
// exact name when it exists; empty when none matches. Of several matches the smallest
// name is taken, so the choice does not depend on the order of the folder listing.
std::string MatchEntry(const std::string& folder, const std::string& part) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
  if (fs::exists(dir / part, ec)) return part;
  std::string best;
  fs::directory_iterator it(dir, ec);
  if (ec) return {};
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (EqualsIgnoreCaseAZ(name, part) && (best.empty() || name < best)) best = name;
  }
  return best;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  return WithSeparator(folder) + name;
}

std::string ResolveFileName(const std::string& folder, const std::string& name) {
  // The folders of the program end with their separator; one given without it is still
  // taken as a folder.
  // A name from the root (a data file opened from elsewhere) stands on its own.
  const bool fromRoot = !name.empty() && name[0] == '/';
  const std::string base = fromRoot ? std::string("/") : WithSeparator(folder);
  const std::string whole = fromRoot ? name : base + name;
  std::error_code ec;
  if (name.empty() || std::filesystem::exists(whole, ec)) return whole;
  // Names may hold sub-folders ("DAT/OXY.TXT"): each part is matched in turn.
  std::string resolved = base;
  std::size_t start = fromRoot ? 1 : 0;
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    const std::string part = name.substr(start, slash - start);
    if (!part.empty()) {
      const std::string found = MatchEntry(resolved, part);
      if (found.empty()) return whole;
      resolved += found;
    }
    if (slash < name.size()) resolved += '/';
    start = slash + 1;
  }
  return resolved;
}

}  // namespace geo
